/*
 * Backs the list picker: rows come from the picker's captions and single image, a tap hands the
 * chosen row and its index to the picker's handler, and search filters rows with the menu search
 * test.
 */
#include "screens/ListSelectDataController.h"

#include "screens/ListSelectScreen.h"

ListSelectDataController::ListSelectDataController(QObject *parent)
    : TableDataController(parent)
{
}

ListSelectScreen *ListSelectDataController::listSelectViewController() const
{
    // Null when the view controller is not a picker.
    return dynamic_cast<ListSelectScreen *>(viewController());
}

void ListSelectDataController::loadData(Parent *)
{
    ListSelectScreen *picker = listSelectViewController();
    if (picker && !picker->rows().isEmpty())
        setRows(buildContentMenu(picker->rows(), picker->image()));
}

void ListSelectDataController::tapOnDisclosure(qint64 index)
{
    ListSelectScreen *picker = listSelectViewController();
    const ListSelectScreen::ListSelectHandler handler
        = picker ? picker->listSelectHandler() : nullptr;
    if (handler)
        handler(getRowData(index), index);
}

void ListSelectDataController::searchData(const QString &text)
{
    filterRows(text, getMenuSearchBlock(text));
}
