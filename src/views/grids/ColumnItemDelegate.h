#pragma once

#include "views/grids/RowItemDelegate.h"

#include <QColor>
#include <QFont>

class RowViewContoller;

// Paints the cells of a column grid: the row's colour (alternating, or the
// selection), then a text cell in the theme's row font and colours, or a 30
// x 30 image (disclosure, row image, image columns). The disclosure cell is
// the one tappable part. Reads the theme once, when made. Owned by its
// presenter; main thread only.
class ColumnItemDelegate : public RowItemDelegate
{
    Q_OBJECT
public:
    explicit ColumnItemDelegate(RowViewContoller *presenter);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    // The disclosure cell is tappable as a whole.
    int tappablePartAt(
        const QModelIndex &index, const QRect &itemRect, const QPoint &position) const override;

private:
    QFont m_font;
    QColor m_foreground;
    QColor m_background;
};
