/*
 * Paints each tile of a list by asking the presenter for the row's parts and drawing them inside
 * the tile, clipped to it. A tile is the item rect less the presenter's spacing on the right and
 * bottom. Tap hit-testing builds the row again in the same way and looks for a tagged part under
 * the point. The static helpers choose the row colour and the highlight state. The column grid
 * shares them with this delegate.
 */
#include "views/grids/TileItemDelegate.h"

#include "core/TextFit.h"
#include "core/Theme.h"
#include "core/ViewTag.h"
#include "utilities/ExceptionGuard.h"
#include "views/grids/GridViewControllerProtocol.h"
#include "views/grids/RowPart.h"
#include "views/grids/RowViewContoller.h"
#include "views/grids/RowsModel.h"

#include <QPainter>

namespace {

// Only these three tags answer taps. Every other part, even a tagged one, lets the press fall
// through to selection.
bool isTappable(int tag)
{
    return tag == ViewTag::Disclosure || tag == ViewTag::EditButton
        || tag == ViewTag::DeleteButton;
}

} // namespace

TileItemDelegate::TileItemDelegate(RowViewContoller *presenter)
    : RowItemDelegate(presenter)
{
}

bool TileItemDelegate::isHighlighted(const RowViewContoller *presenter, const QModelIndex &index)
{
    // A valid flash colour on the row counts as a highlight, even when the row is not selected.
    if (index.data(RowsModel::FlashColorRole).value<QColor>().isValid())
        return true;
    // Without a presenter or a grid, only a flash can highlight.
    const GridViewControllerProtocol *owner = presenter ? presenter->grid() : nullptr;
    return owner && owner->selectedRow() == index.row();
}

QColor TileItemDelegate::rowColor(
    const RowViewContoller *presenter, const QModelIndex &index, const QColor &own)
{
    // A flash wins over the selection colour, which wins over the row's own colour.
    const QColor flash = index.data(RowsModel::FlashColorRole).value<QColor>();
    if (flash.isValid())
        return flash;
    if (isHighlighted(presenter, index))
        return Theme::current()->RowHighLightColor();
    return own;
}

void TileItemDelegate::paintPart(
    QPainter *painter, const RowPart &part, const QPointF &origin, bool highlighted)
{
    // A hidden part, or one with an empty frame, draws nothing at all: no background, image or
    // text.
    if (part.hidden || part.frame.isEmpty())
        return;
    const QRectF frame = part.frame.translated(origin);
    // A fully transparent background is skipped, not filled.
    if (part.background.isValid() && part.background.alpha() > 0)
        painter->fillRect(frame, part.background);
    // The highlighted image is used only when the row is highlighted and that image is not null.
    // Otherwise the normal image is drawn.
    const QImage &image
        = highlighted && !part.highlightedImage.isNull() ? part.highlightedImage : part.image;
    if (!image.isNull()) {
        // Aspect fit, centred, as the image views show their images.
        QSizeF size = image.deviceIndependentSize();
        // Example: a 100x50 image in a 40x40 frame scales to 40x20. It is then placed 10 below the
        // frame's top, centred.
        size.scale(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter->drawImage(target, image);
    }
    if (!part.text.isEmpty()) {
        // Autofit shrinks the part's font until the text fits the text area's width, down to the
        // part's minimum size. Otherwise the font is used as given.
        const QFont font = part.autofit ? TextFit::fittedFont(
                               part.font, part.text, textRect(frame).width(), part.minimumFontSize)
                                        : part.font;
        drawText(painter, frame, part.text, font, part.foreground, part.alignment);
    }
}

void TileItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!presenter())
        return;
    // The whole paint, and the size passed to createRow, use the tile, not the full item. This
    // leaves the gap unpainted.
    const QRect tile = tileRect(option.rect);
    // Painting: a failure is logged and reported once, never shown mid-paint.
    const RowContent content = presenter()->model()->quietly(
        RowContent(), [&] { return presenter()->createRow(quint64(index.row()), tile.size()); });
    // save/restore keeps the clip and hints from leaking into other items painted with the same
    // painter.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Clipping keeps parts whose frames run past the tile out of the spacing gap and out of
    // neighbouring tiles.
    painter->setClipRect(tile);
    painter->fillRect(tile, rowColor(presenter(), index, content.background));
    // Worked out once per row so every image part picks the same image.
    const bool highlighted = isHighlighted(presenter(), index);
    for (const RowPart &part : content.parts)
        paintPart(painter, part, tile.topLeft(), highlighted);
    drawFocus(painter, option, tile);
    painter->restore();
}

QRect TileItemDelegate::tileRect(const QRect &item) const
{
    // Example: a 110x110 item with spacing 10 gives a 100x100 tile at the same top-left corner.
    const int gap = presenter() ? presenter()->getSpacing() : 0;
    return item.adjusted(0, 0, -gap, -gap);
}

int TileItemDelegate::tappablePartAt(
    const QModelIndex &index, const QRect &itemRect, const QPoint &position) const
{
    if (!presenter() || !index.isValid())
        return 0;
    const QRect tile = tileRect(itemRect);
    // Part frames are relative to the tile's corner, so the press point is moved into the same
    // coordinates.
    const QPointF inTile = QPointF(position - tile.topLeft());
    // The row is built again here rather than cached, since the delegate keeps no row state. A
    // failure yields no parts, so no tap.
    const RowContent content = guardedValue(
        RowContent(), [&] { return presenter()->createRow(quint64(index.row()), tile.size()); });
    // Front-most first: the buttons are added after the disclosure.
    for (auto part = content.parts.crbegin(); part != content.parts.crend(); ++part) {
        // Hidden parts never take taps, even where they overlap a visible one.
        if (!part->hidden && isTappable(part->tag) && part->frame.contains(inTile))
            return part->tag;
    }
    // 0 means no tappable part is under the point, and the view handles the press itself.
    return 0;
}
