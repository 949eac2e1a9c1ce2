#pragma once

#include "views/grids/RowItemDelegate.h"

class RowViewContoller;
struct RowPart;

// Paints a tile presenter's rows from the parts its createRow() answers and
// finds its tagged parts (disclosure, edit, delete) for taps. Keeps no state
// per row. Owned by its presenter; main thread only.
class TileItemDelegate : public RowItemDelegate
{
    Q_OBJECT
public:
    explicit TileItemDelegate(RowViewContoller *presenter);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

    int tappablePartAt(
        const QModelIndex &index, const QRect &itemRect, const QPoint &position) const override;

    // The tile within an item: the item less the gap on its right and
    // bottom.
    QRect tileRect(const QRect &item) const;
    // Draws one part (also used by the column grid for its cells); on a
    // highlighted row an image part shows its highlighted image.
    static void paintPart(
        QPainter *painter, const RowPart &part, const QPointF &origin, bool highlighted = false);
    // True while the row shows a flash or the selection.
    static bool isHighlighted(const RowViewContoller *presenter, const QModelIndex &index);
    // The colour of a row: a flash, the selection, else its own.
    static QColor rowColor(
        const RowViewContoller *presenter, const QModelIndex &index, const QColor &own);
};
