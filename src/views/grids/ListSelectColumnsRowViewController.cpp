/*
 * A column grid presenter that only overrides pageSize, to return -1.
 */
#include "views/grids/ListSelectColumnsRowViewController.h"

ListSelectColumnsRowViewController::ListSelectColumnsRowViewController(QObject *gridViewController)
    : ColumnsRowViewController(gridViewController)
{
}

std::optional<qint64> ListSelectColumnsRowViewController::pageSize()
{
    return -1;
}
