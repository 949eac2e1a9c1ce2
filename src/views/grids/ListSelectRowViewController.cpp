/*
 * A tile presenter that only overrides pageSize, to return -1.
 */
#include "views/grids/ListSelectRowViewController.h"

ListSelectRowViewController::ListSelectRowViewController(QObject *gridViewController)
    : GenericRowViewController(gridViewController)
{
}

std::optional<qint64> ListSelectRowViewController::pageSize()
{
    return -1;
}
