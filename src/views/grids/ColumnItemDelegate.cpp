/*
 * Paints one cell of a column grid, either as an image cell or as a text cell. Every cell first
 * gets the row's colour from TileItemDelegate::rowColor. Any cell whose model gives a valid
 * decoration is drawn as an image fitted to 30 x 30 at its top-left corner. Any other cell gets
 * the theme background and its text. The focus frame goes on last. tappablePartAt reports a part
 * only for cells tagged as disclosure.
 */
#include "views/grids/ColumnItemDelegate.h"

#include "core/Theme.h"
#include "core/ViewTag.h"
#include "views/grids/RowViewContoller.h"
#include "views/grids/RowsModel.h"
#include "views/grids/TileItemDelegate.h"

#include <QPainter>

ColumnItemDelegate::ColumnItemDelegate(RowViewContoller *presenter)
    : RowItemDelegate(presenter)
{
    // The theme is read only here, so a theme change after construction reaches only delegates
    // made later.
    const Theme *theme = Theme::current();
    m_font = theme->RowLabelFont();
    m_foreground = theme->RowLabelForeColor();
    m_background = theme->RowLabelBackColor();
}

void ColumnItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRectF cell(option.rect);
    painter->save();
    painter->fillRect(cell,
        TileItemDelegate::rowColor(
            presenter(), index, index.data(Qt::BackgroundRole).value<QColor>()));
    // A valid decoration means an image cell even when the image turns out null; such a cell shows
    // only the row colour and no text.
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.isValid()) {
        const QImage image = decoration.value<QImage>();
        if (!image.isNull()) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            const QRectF frame(cell.left(), cell.top(), 30, 30);
            QSizeF size = image.deviceIndependentSize();
            // The image keeps its aspect and is centred in the frame; for example, a 60 x 40 image
            // becomes 30 x 20 and is drawn at (left, top + 5).
            size.scale(frame.size(), Qt::KeepAspectRatio);
            // Clipping keeps the 30-point frame from painting into the next cell when this cell is
            // narrower than 30.
            painter->setClipRect(cell);
            painter->drawImage(
                QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size),
                image);
        }
    } else {
        // An invalid or fully transparent theme background is skipped, so the row colour painted
        // above stays visible.
        if (m_background.isValid() && m_background.alpha() > 0)
            painter->fillRect(cell, m_background);
        drawText(painter, cell, index.data(Qt::DisplayRole).toString(), m_font, m_foreground,
            Qt::AlignLeft | Qt::AlignVCenter);
    }
    drawFocus(painter, option, cell);
    painter->restore();
}

int ColumnItemDelegate::tappablePartAt(
    const QModelIndex &index, const QRect &itemRect, const QPoint &position) const
{
    // 0 means no tappable part: the point lies outside the cell, or the cell is not tagged as
    // disclosure.
    if (!itemRect.contains(position)
        || index.data(RowsModel::TagRole).toInt() != ViewTag::Disclosure)
        return 0;
    return ViewTag::Disclosure;
}
