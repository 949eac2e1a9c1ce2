#include "views/grids/RowItemDelegate.h"

#include "core/TextFit.h"
#include "views/grids/RowViewContoller.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

RowItemDelegate::RowItemDelegate(RowViewContoller *presenter)
    : QStyledItemDelegate(presenter)
    , m_presenter(presenter)
{
}

RowViewContoller *RowItemDelegate::presenter() const
{
    return m_presenter;
}

QSize RowItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize size = index.data(Qt::SizeHintRole).toSize();
    return size.isValid() ? size : QStyledItemDelegate::sizeHint(option, index);
}

QRectF RowItemDelegate::textRect(const QRectF &frame)
{
    const qreal inset = qMin(TextInset, frame.width() / 4);
    return frame.adjusted(inset, 0, -inset, 0);
}

void RowItemDelegate::drawText(QPainter *painter, const QRectF &frame, const QString &text,
    const QFont &font, const QColor &colour, Qt::Alignment alignment)
{
    if (text.isEmpty())
        return;
    const QRectF area = textRect(frame);
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(
        area, int(alignment) | Qt::TextSingleLine, TextFit::elidedText(font, text, area.width()));
}

bool RowItemDelegate::handlePartTap(QAbstractItemView *view, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    auto *delegate = qobject_cast<RowItemDelegate *>(view->itemDelegate());
    if (!delegate || !delegate->m_presenter)
        return false;
    const QPoint position = event->position().toPoint();
    const QModelIndex index = view->indexAt(position);
    if (!index.isValid())
        return false;
    const int tag = delegate->tappablePartAt(index, view->visualRect(index), position);
    if (tag == 0)
        return false;
    event->accept();
    if (event->type() == QEvent::MouseButtonRelease)
        delegate->m_presenter->tapOnPart(quint64(index.row()), tag);
    return true;
}
