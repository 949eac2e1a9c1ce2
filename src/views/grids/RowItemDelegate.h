#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QColor;
class QFont;
class QKeyEvent;
class QMouseEvent;
class RowViewContoller;

// The common ground of the grid delegates: they paint a presenter's rows and
// know which tagged part (disclosure 2000, edit 2001, delete 2002) lies under
// a point. The grid views ask before they handle a mouse press, so a tap on a
// part reaches the presenter alone: it neither selects the row on its own nor
// emits the view's clicked(). Owned by its presenter; main thread only.
class RowItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit RowItemDelegate(RowViewContoller *presenter);

    RowViewContoller *presenter() const;
    // The size the presenter gives the cell, else the style's.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The tag of the tappable part of `index` under `position` (viewport
    // coordinates) in an item drawn at `itemRect`; 0 for none.
    virtual int tappablePartAt(
        const QModelIndex &index, const QRect &itemRect, const QPoint &position) const = 0;

    // For the views' mouse handlers: true when the event lands on a tappable
    // part and was handled (the release taps it); false to let the view
    // handle it as usual.
    static bool handlePartTap(QAbstractItemView *view, QMouseEvent *event);
    // For the views' key handlers: Return or Enter on the current row does
    // what a tap on its disclosure does; true when the key was used.
    static bool handleKey(QAbstractItemView *view, QKeyEvent *event);
    // A frame around the item that has the keyboard, once the user moves
    // the keyboard focus (as Qt's own views show it).
    static void drawFocus(
        QPainter *painter, const QStyleOptionViewItem &option, const QRectF &frame);

    // Text keeps this distance from the left and right edges of its label,
    // so that it never touches the edge of a tile, a cell or a header.
    static constexpr qreal TextInset = 6;
    // The part of a label's frame that its text may use.
    static QRectF textRect(const QRectF &frame);
    // One line of text in a label's frame, inset, cut with an ellipsis when
    // it does not fit.
    static void drawText(QPainter *painter, const QRectF &frame, const QString &text,
        const QFont &font, const QColor &colour, Qt::Alignment alignment);

private:
    QPointer<RowViewContoller> m_presenter;
};
