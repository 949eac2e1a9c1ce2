/*
 * Paints each tile row by asking the presenter for the row's parts at the cell's size, then
 * drawing them in order over a background colour. Left clicks on the disclosure, edit and delete
 * parts become taps sent back to the presenter. Painting and hit testing both rebuild the row
 * through createRow at the same cell size, so a click is tested against the same part frames that
 * were drawn. Parts are laid out in cell coordinates: they are shifted by the cell's top-left when
 * drawn, and clicks are shifted back by that amount before the hit test.
 */
#include "TileItemDelegate.h"

#include "GridViewControllerProtocol.h"
#include "RowPart.h"
#include "RowViewContoller.h"
#include "RowsModel.h"
#include "TextFit.h"
#include "Theme.h"
#include "ViewTag.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Only these three tags take taps; a click on any other part is left to the view.
bool isTappable(int tag)
{
    return tag == ViewTag::Disclosure || tag == ViewTag::EditButton
           || tag == ViewTag::DeleteButton;
}

} // namespace

TileItemDelegate::TileItemDelegate(RowViewContoller *presenter)
    : QStyledItemDelegate(presenter), m_presenter(presenter)
{
}

QColor TileItemDelegate::rowColor(const RowViewContoller *presenter, const QModelIndex &index,
                                  const QColor &own)
{
    // A flash wins over the selection highlight. An invalid colour from the model means no flash
    // is set.
    const QColor flash = index.data(RowsModel::FlashColorRole).value<QColor>();
    if (flash.isValid())
        return flash;
    // With no presenter or no grid owner there is no selection to check, so the row keeps its own
    // colour.
    const GridViewControllerProtocol *owner = presenter ? presenter->grid() : nullptr;
    if (owner && owner->selectedRow() == index.row())
        return Theme::current()->RowHighLightColor();
    return own;
}

void TileItemDelegate::paintPart(QPainter *painter, const RowPart &part, const QPointF &origin)
{
    // Hidden parts and parts with an empty frame draw nothing, not even their background.
    if (part.hidden || part.frame.isEmpty())
        return;
    const QRectF frame = part.frame.translated(origin);
    // A fully transparent background is skipped rather than filled.
    if (part.background.isValid() && part.background.alpha() > 0)
        painter->fillRect(frame, part.background);
    if (!part.image.isNull()) {
        // Aspect fit, centred, as the image views show their images.
        QSizeF size = part.image.deviceIndependentSize();
        // For example, a 200×100 image in an 80×80 frame scales to 80×40. Centred, its top sits 20
        // below the frame's top.
        size.scale(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center() - QPointF(size.width() / 2, size.height() / 2),
                            size);
        painter->drawImage(target, part.image);
    }
    if (!part.text.isEmpty()) {
        // Autofit shrinks the font toward minimumFontSize to fit the frame width. The text is then
        // elided in case it still does not fit.
        const QFont font = part.autofit ? TextFit::fittedFont(part.font, part.text, frame.width(),
                                                              part.minimumFontSize)
                                        : part.font;
        painter->setFont(font);
        painter->setPen(part.foreground);
        painter->drawText(frame, int(part.alignment) | Qt::TextSingleLine,
                          TextFit::elidedText(font, part.text, frame.width()));
    }
}

void TileItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    if (!m_presenter)
        return;
    // The row is rebuilt on every paint at the cell's current size, so the layout always follows
    // the cell.
    const RowContent content = m_presenter->createRow(quint64(index.row()),
                                                      option.rect.size());
    // Save and restore keep the clip, font and pen set here from leaking into the next cell's
    // painting.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The clip keeps parts whose frames overflow the cell from drawing over neighbouring tiles.
    painter->setClipRect(option.rect);
    painter->fillRect(option.rect, rowColor(m_presenter, index, content.background));
    for (const RowPart &part : content.parts)
        paintPart(painter, part, option.rect.topLeft());
    painter->restore();
}

QSize TileItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The model's size hint is used when it is valid; otherwise the base delegate computes one.
    const QSize size = index.data(Qt::SizeHintRole).toSize();
    return size.isValid() ? size : QStyledItemDelegate::sizeHint(option, index);
}

int TileItemDelegate::tappablePartAt(const QModelIndex &index, const QSizeF &cellSize,
                                     const QPointF &position) const
{
    // Without a presenter, or for an invalid index, no part is tappable.
    if (!m_presenter || !index.isValid())
        return 0;
    const RowContent content = m_presenter->createRow(quint64(index.row()), cellSize);
    // Front-most first: the buttons are added after the disclosure.
    for (auto part = content.parts.crbegin(); part != content.parts.crend(); ++part) {
        if (!part->hidden && isTappable(part->tag) && part->frame.contains(position))
            return part->tag;
    }
    return 0;
}

bool TileItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only presses and releases are handled here; every other event goes to the base delegate.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Other mouse buttons are declined without reaching the base delegate.
    if (mouse->button() != Qt::LeftButton)
        return false;
    // The click is converted into cell coordinates, the same space the part frames use.
    const QPointF position = mouse->position() - QPointF(option.rect.topLeft());
    const int tag = tappablePartAt(index, option.rect.size(), position);
    // Clicks outside any tappable part are not consumed, so the view can select the row as usual.
    if (tag == 0)
        return false;
    // The press is taken too, so the view does not select the row on its
    // own before the handler selects it.
    if (event->type() == QEvent::MouseButtonRelease && m_presenter)
        m_presenter->tapOnPart(quint64(index.row()), tag);
    // Both the press and the release are consumed, but the tap is sent only on release.
    return true;
}
