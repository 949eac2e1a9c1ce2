/*
 * An item delegate tied to a row presenter, with a static hook that turns a left click on a
 * tappable part of a cell into the presenter's tapOnPart call with the row and the part's tag.
 */
#include "RowItemDelegate.h"

#include "RowViewContoller.h"

#include <QAbstractItemView>
#include <QMouseEvent>

RowItemDelegate::RowItemDelegate(RowViewContoller *presenter)
    : QStyledItemDelegate(presenter)
    , m_presenter(presenter)
{
}

RowViewContoller *RowItemDelegate::presenter() const
{
    return m_presenter;
}

bool RowItemDelegate::handlePartTap(QAbstractItemView *view, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    // The hook works only when the view's delegate is a RowItemDelegate that still has its
    // presenter.
    auto *delegate = qobject_cast<RowItemDelegate *>(view->itemDelegate());
    if (!delegate || !delegate->m_presenter)
        return false;
    const QPoint position = event->position().toPoint();
    const QModelIndex index = view->indexAt(position);
    if (!index.isValid())
        return false;
    const int tag = delegate->tappablePartAt(index, view->visualRect(index), position);
    // A tag of 0 is treated as no tappable part at that point, and the event is left to the view.
    if (tag == 0)
        return false;
    event->accept();
    // Press and release are both accepted and answer true, but only the release calls tapOnPart,
    // so one click reports one tap.
    if (event->type() == QEvent::MouseButtonRelease)
        delegate->m_presenter->tapOnPart(quint64(index.row()), tag);
    return true;
}
