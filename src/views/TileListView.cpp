/*
 * A list view that lays out equal-size tiles left to right and wraps them into rows, laying them
 * out again when the view is resized. Every mouse press, release and double click goes first to
 * the row delegate's part-tap handling, and only reaches normal list behaviour when that handling
 * declines it.
 */
#include "views/TileListView.h"

#include "views/RowItemDelegate.h"

#include <QMouseEvent>

TileListView::TileListView(QWidget *parent)
    : QListView(parent)
{
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(0);
    setAutoFillBackground(true);
}

void TileListView::setInset(int inset)
{
    m_inset = inset;
    // The inset is applied to the left and top margins only.
    setViewportMargins(inset, inset, 0, 0);
}

void TileListView::mousePressEvent(QMouseEvent *event)
{
    if (!RowItemDelegate::handlePartTap(this, event))
        QListView::mousePressEvent(event);
}

void TileListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!RowItemDelegate::handlePartTap(this, event))
        QListView::mouseReleaseEvent(event);
}

void TileListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!RowItemDelegate::handlePartTap(this, event))
        QListView::mouseDoubleClickEvent(event);
}
