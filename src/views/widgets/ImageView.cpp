/*
 * Paints its image stretched over the whole widget and emits clicked when a left-button release
 * lands inside it. Its size hint follows the image and is zero when there is none.
 */
#include "views/widgets/ImageView.h"

#include "core/UIImage.h"

#include <QMouseEvent>
#include <QPainter>

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
}

ImageView::ImageView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    if (frame.isValid())
        setGeometry(frame);
}

void ImageView::setImage(const QImage &image)
{
    m_image = image;
    // A new image can change the size hint, so layouts are told to ask again.
    updateGeometry();
    update();
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : UIImage::pointSize(m_image).toSize();
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    UIImage::drawResizableImage(painter, QRectF(rect()), m_image);
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the widget, as after dragging off it, does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
