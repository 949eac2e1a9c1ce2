/*
 * Connects a table controller to the list picker that owns it. Each method reaches the picker
 * through the view controller cast to ListSelectScreen. When the view is some other kind, or there
 * is none, the method does nothing or gives an empty answer.
 */
#include "modules/visualstudio/AddReferenceDataController.h"

#include "screens/ListSelectScreen.h"

AddReferenceDataController::AddReferenceDataController(QObject *parent)
    : TableDataController(parent)
{
}

ListSelectScreen *AddReferenceDataController::listSelectViewController() const
{
    return dynamic_cast<ListSelectScreen *>(viewController());
}

void AddReferenceDataController::tapOnDisclosure(qint64 index)
{
    ListSelectScreen *picker = listSelectViewController();
    const ListSelectScreen::ListSelectHandler handler
        = picker ? picker->listSelectHandler() : nullptr;
    if (handler)
        handler(getRowData(index), index);
}

QVariantList AddReferenceDataController::getReferenceParameters()
{
    ListSelectScreen *picker = listSelectViewController();
    return picker ? picker->bridgeParameters() : QVariantList();
}

std::optional<GMGridData> AddReferenceDataController::getGMGridData(qint64 index)
{
    // A row that the base controller has no cell for stays empty; only a present cell gets the
    // picker's image.
    std::optional<GMGridData> cell = TableDataController::getGMGridData(index);
    if (cell) {
        if (ListSelectScreen *picker = listSelectViewController())
            cell->setImage(picker->image());
    }
    return cell;
}
