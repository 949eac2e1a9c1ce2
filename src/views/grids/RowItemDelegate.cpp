/*
 * Paints row cells for a presenter and routes user input to it. Text is inset and elided to one
 * line, and the keyboard focus is outlined. The static handlers let a view send a left-button tap
 * on a tappable part, or Return/Enter on the current row, to the presenter. Each handler returns
 * false when the event is not its own, so the view can handle it instead.
 */
#include "views/grids/RowItemDelegate.h"

#include "core/TextFit.h"
#include "views/grids/RowViewContoller.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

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
    // A size given by the model's SizeHintRole wins over the style's size.
    const QSize size = index.data(Qt::SizeHintRole).toSize();
    return size.isValid() ? size : QStyledItemDelegate::sizeHint(option, index);
}

QRectF RowItemDelegate::textRect(const QRectF &frame)
{
    // The inset is capped at a quarter of the frame, so a narrow cell keeps at least half its
    // width for text; a 20-wide frame gets at most 5 on each side.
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
    // Text wider than the area is elided to fit, and is always drawn on one line.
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
    // Tag 0 means the point is on no tappable part.
    if (tag == 0)
        return false;
    event->accept();
    // Both the press and the release are taken for a part, but only the release calls tapOnPart,
    // so one click taps once.
    if (event->type() == QEvent::MouseButtonRelease)
        delegate->m_presenter->tapOnPart(quint64(index.row()), tag);
    return true;
}

bool RowItemDelegate::handleKey(QAbstractItemView *view, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // The keypad Enter counts, but any other modifier held leaves the key to the view.
    if (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return false;
    auto *delegate = qobject_cast<RowItemDelegate *>(view->itemDelegate());
    const QModelIndex current = view->currentIndex();
    if (!delegate || !delegate->m_presenter || !current.isValid())
        return false;
    // When the presenter does not open the row, the key is left unaccepted.
    if (!delegate->m_presenter->openRow(quint64(current.row())))
        return false;
    event->accept();
    return true;
}

void RowItemDelegate::drawFocus(
    QPainter *painter, const QStyleOptionViewItem &option, const QRectF &frame)
{
    // The outline is drawn only when focus came from the keyboard, not on mouse clicks.
    if (!(option.state & QStyle::State_HasFocus)
        || !(option.state & QStyle::State_KeyboardFocusChange))
        return;
    // Dark and light together show on any tile colour, the selected one's
    // included.
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 1));
    // The half-pixel insets put each 1-pixel line on whole pixels, with the white line just inside
    // the black one.
    painter->drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    painter->setPen(QPen(Qt::white, 1));
    painter->drawRect(frame.adjusted(1.5, 1.5, -1.5, -1.5));
    painter->restore();
}
