/*
 * Draws a header caption in the theme's header colours and font, then paints border bands for the
 * chosen sides over it.
 */
#include "views/grids/RowHeaderLabel.h"

#include "core/Theme.h"

#include <QPainter>

RowHeaderLabel::RowHeaderLabel(const QRect &frame, QWidget *parent)
    : AutofitLabel(parent)
{
    // An invalid frame leaves the geometry to the parent or layout.
    if (frame.isValid())
        setGeometry(frame);
    const Theme *theme = Theme::current();
    setBackgroundColor(theme->RowLabelHeaderBackColor());
    setTextColor(theme->RowLabelHeaderForeColor());
    setFont(theme->RowLabelHeaderFont());
    m_borderColor = theme->RowBorderColor();
    m_borderWidth = theme->RowBorderWidth();
}

void RowHeaderLabel::paintEvent(QPaintEvent *event)
{
    // The label is painted first, so the border bands lie on top of the text and background.
    AutofitLabel::paintEvent(event);
    QPainter painter(this);
    const QRectF r(rect());
    const qreal w = m_borderWidth;
    if (m_sides & Top)
        painter.fillRect(QRectF(r.left(), r.top(), r.width(), w), m_borderColor);
    if (m_sides & Left)
        painter.fillRect(QRectF(r.left(), r.top(), w, r.height()), m_borderColor);
    if (m_sides & Right)
        painter.fillRect(QRectF(r.right() - w, r.top(), w, r.height()), m_borderColor);
    if (m_sides & Bottom)
        painter.fillRect(QRectF(r.left(), r.bottom() + 1 - w, r.width(), w), m_borderColor);
}
