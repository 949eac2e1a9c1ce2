/*
 * Draws one menu entry as a button. showItem takes the entry and its style, tints the image once
 * and shrinks it if it is too large, and records the cell as the entry's view. paintEvent then
 * draws the background, the image, a press tint, the text and a focus frame, in that order,
 * placing them with imageRect and labelRect.
 */
#include "views/navigation/MenuItemCell.h"

#include "core/UIImage.h"
#include "screens/MenuItem.h"

#include <QPainter>

MenuItemCell::MenuItemCell(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

MenuItemCell::~MenuItemCell() = default;

void MenuItemCell::showItem(const std::shared_ptr<MenuItem> &item, const Style &style)
{
    m_item = item;
    m_style = style;
    // The old image is cleared first, so an entry without an image, or a null entry, never shows
    // the previous one.
    m_image = QImage();
    const QString text = item ? item->text() : QString();
    const QString imageName = item ? item->image() : QString();
    if (!imageName.isEmpty()) {
        m_image = UIImage::maskImage(imageName, style.textColor);
        const QSizeF size = UIImage::pointSize(m_image);
        const double largest = style.largestImage;
        // Example: with largestImage 24, a 40 x 20 image is too wide (40 > 24) and becomes a 24 x
        // 24 square. With largestImage 0 the check is skipped and every image keeps its size.
        if (!m_image.isNull() && largest > 0
            && (size.width() > largest || size.height() > largest))
            m_image = UIImage::resizeImage(m_image, QSizeF(largest, largest));
    }
    setText(text);
    setAccessibleName(text.isEmpty() ? imageName : text);
    if (item)
        item->setView(this);
    update();
}

QRectF MenuItemCell::imageRect() const
{
    if (m_image.isNull())
        return {};
    const QSizeF size = UIImage::pointSize(m_image);
    // Centred in the 30-point square: a 20 x 10 image sits at (5, 10).
    return QRectF(QPointF((ImageSide - size.width()) / 2, (ImageSide - size.height()) / 2), size);
}

QRectF MenuItemCell::labelRect() const
{
    // This goes by the entry's image name, not by whether tinting produced an image, so the text
    // keeps its offset of 30 even when the image is null.
    const bool hasImage = m_item && !m_item->image().isEmpty();
    const double x = hasImage ? ImageSide : 0;
    return QRectF(x, 0, width() - x, height());
}

void MenuItemCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_style.background);
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(imageRect(), m_image);
    }
    if (isDown()) {
        // The press shows as the title colour laid thinly over the cell.
        QColor press = m_style.textColor;
        press.setAlphaF(0.2);
        painter.fillRect(rect(), press);
    }
    painter.setFont(m_style.font);
    painter.setPen(m_style.textColor);
    painter.drawText(labelRect(), int(m_style.alignment | Qt::AlignVCenter), text());
    if (hasFocus()) {
        painter.setPen(QPen(m_style.textColor, 1, Qt::DotLine));
        // Shrunk by one so the right and bottom edges of the dotted frame fall inside the cell.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
