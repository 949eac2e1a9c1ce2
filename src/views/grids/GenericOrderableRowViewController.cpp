/*
 * Swaps in the orderable tile view and applies each drag to the data controller's rows.
 * WillMoveItemFromIndex moves the row object within the list. DidMoveItemFromIndex then selects
 * the dropped row and either reloads or redraws.
 */
#include "views/grids/GenericOrderableRowViewController.h"

#include "screens/BaseDataController.h"
#include "screens/DataControllerPtotocol.h"
#include "utilities/ExceptionGuard.h"
#include "views/grids/GridViewControllerProtocol.h"
#include "views/grids/OrderableTileView.h"

GenericOrderableRowViewController::GenericOrderableRowViewController(QObject *gridViewController)
    : GenericRowViewController(gridViewController)
{
}

QAbstractItemView *GenericOrderableRowViewController::makeListView(QWidget *parent)
{
    return new OrderableTileView(this, parent);
}

void GenericOrderableRowViewController::WillMoveItemFromIndex(int from, int to)
{
    guarded([&] {
        BaseDataController *controller = dataController();
        // No reordering while a search is active or without a data controller.
        if (!controller || controller->isSearchActive())
            return;
        QVariantList rows = controller->rows();
        // Out-of-range or unchanged positions leave the rows as they are.
        if (from < 0 || from >= rows.size() || to < 0 || to >= rows.size() || from == to)
            return;
        // Moving from 0 to 2 in [a, b, c] takes a out and inserts it at 2, giving [b, c, a].
        const QVariant row = rows.takeAt(from);
        rows.insert(to, row);
        controller->setRows(rows);
    });
}

void GenericOrderableRowViewController::DidMoveItemFromIndex(int, int to)
{
    guarded([&] {
        GridViewControllerProtocol *owner = grid();
        if (!owner)
            return;
        BaseDataController *controller = dataController();
        // If the data controller handles itemsReorderd, the whole view is refreshed; otherwise
        // only the grid redraws. The dropped row is selected in both cases.
        if (controller && DataControllerPtotocol::invoke(controller, "itemsReorderd")) {
            owner->setSelectedRow(to);
            owner->refreshView();
        } else {
            owner->setSelectedRow(to);
            owner->refreshGrid();
        }
    });
}
