/*
 * Holds the list picker's rows, handler, images and bridge parameters, and makes a tap on a row
 * choose it at once.
 */
#include "views/grids/ListSelectViewController.h"

ListSelectViewController::ListSelectViewController(QObject *parent)
    : MainCollectionViewController(parent)
{
}

ListSelectViewController::ListSelectViewController(
    const QStringList &rows, const ListSelectHandler &handler, QObject *parent)
    : MainCollectionViewController(parent)
    , m_rows(rows)
    , m_listSelectHandler(handler)
{
}

ListSelectViewController::~ListSelectViewController() = default;

void ListSelectViewController::tapOnItem(qint64 index)
{
    // This calls the base disclosure tap directly rather than this class's override, so the row is
    // chosen even though the tap just made it the selected one.
    MainCollectionViewController::tapOnItem(index);
    MainCollectionViewController::tapOnDisclosure(index);
}

void ListSelectViewController::tapOnDisclosure(qint64 index)
{
    // A tap on the disclosure selects the row first, which chose it already.
    if (index != selectedRow())
        MainCollectionViewController::tapOnDisclosure(index);
}
