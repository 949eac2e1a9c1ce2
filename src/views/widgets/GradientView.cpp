/*
 * Paints a left-to-right gradient through at least two colours spaced evenly across the width.
 * setColors stores a new list and schedules a repaint, and paintEvent rebuilds the gradient from
 * that list each time.
 */
#include "views/widgets/GradientView.h"

#include <QLinearGradient>
#include <QPainter>

GradientView::GradientView(QWidget *parent)
    : QWidget(parent)
{
}

void GradientView::setColors(const QList<QColor> &colors)
{
    if (colors == m_colors || colors.size() < 2)
        return;
    m_colors = colors;
    update();
}

void GradientView::paintEvent(QPaintEvent *)
{
    if (m_colors.size() < 2)
        return;
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), 0));
    gradient.setSpread(QGradient::PadSpread);
    const qsizetype last = m_colors.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        // Any colour space reads as RGB here, always opaque.
        const QColor rgb = m_colors.at(i).toRgb();
        // Stop i sits at i/last, so three colours land at 0, 0.5 and 1.
        gradient.setColorAt(double(i) / double(last), QColor(rgb.red(), rgb.green(), rgb.blue()));
    }
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.fillRect(rect(), gradient);
}
