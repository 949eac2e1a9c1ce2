/*
 * Sets up an internal-move drag on the tile list and turns a drop into a presenter-driven move.
 * The dragged row is remembered only while startDrag runs, because Qt's drag loop delivers the
 * drop before startDrag returns. moveItem brackets a reload with the presenter's Will and Did
 * calls.
 */
#include "views/grids/OrderableTileView.h"

#include "views/grids/RowViewContoller.h"
#include "views/grids/RowsModel.h"

#include <QDropEvent>

OrderableTileView::OrderableTileView(RowViewContoller *presenter, QWidget *parent)
    : TileListView(parent)
    , m_presenter(presenter)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
}

void OrderableTileView::moveItem(int from, int to)
{
    if (!m_presenter || from < 0 || to < 0 || from == to || from >= model()->rowCount()
        || to >= model()->rowCount())
        return;
    m_presenter->WillMoveItemFromIndex(from, to);
    // The presenter is held through a QPointer, so it is checked again in case it was destroyed
    // inside WillMoveItemFromIndex.
    if (!m_presenter)
        return;
    // The reload makes the view show the new order before DidMoveItemFromIndex runs.
    m_presenter->reloadData();
    m_presenter->DidMoveItemFromIndex(from, to);
}

void OrderableTileView::startDrag(Qt::DropActions supportedActions)
{
    m_dragRow = currentIndex().row();
    TileListView::startDrag(supportedActions);
    m_dragRow = -1;
}

void OrderableTileView::dropEvent(QDropEvent *event)
{
    // Drops from another widget, or without a drag started here, are refused.
    if (event->source() != this || m_dragRow < 0) {
        event->ignore();
        return;
    }
    QModelIndex target = indexAt(event->position().toPoint());
    // A drop on empty space goes to the last row; with 5 rows, to is 4.
    const int to = target.isValid() ? target.row() : model()->rowCount() - 1;
    const int from = m_dragRow;
    // Qt must not move or remove rows itself: the presenter moves the row
    // object and the model is reset.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    moveItem(from, to);
}
