/*
 * Paints a push button as a rounded vertical gradient from a lighter top colour down to the base
 * colour, with a darker outline and a title drawn twice, first as a shadow one pixel higher.
 * setColor derives the title, shadow, palette text and top colours from the base colour, and
 * paintEvent reads those fields on every repaint. Pressing flips the gradient, so both pressed and
 * released ask for a repaint.
 */
#include "views/widgets/GradientButton.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

GradientButton::GradientButton(QWidget *parent)
    : QPushButton(parent)
{
    setup();
}

GradientButton::GradientButton(const QRect &frame, QWidget *parent)
    : QPushButton(parent)
{
    setGeometry(frame);
    setup();
}

void GradientButton::setup()
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFlat(true);
    // The same base colour that setType falls back to for a type outside its table.
    setColor(QColor::fromRgbF(0.0f, 0.33f, 0.8f));
    // A pressed button redraws its gradient upside down.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

void GradientButton::setColor(const QColor &color)
{
    m_color = color.toRgb();
    // Example: light grey at 0.85 per channel averages 0.85, above 0.8, so it gets a black title
    // with a white shadow; the default blue averages about 0.38 and gets a white title.
    if (isLightColor(m_color)) {
        m_titleColor = Qt::black;
        m_titleShadowColor = QColor::fromRgbF(1, 1, 1, 0.6f);
    } else {
        m_titleColor = Qt::white;
        m_titleShadowColor = QColor::fromRgbF(0, 0, 0, 0.6f);
    }
    // Keeps the palette's button text in step with the title colour, although paintEvent draws the
    // title itself.
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText, m_titleColor);
    setPalette(colours);
    m_top = lightenColor(m_color, 0.12f);
    update();
}

void GradientButton::setType(int type)
{
    static const float table[][3] = { { 0.85f, 0.85f, 0.85f }, { 0.0f, 0.33f, 0.8f },
        { 0.18f, 0.59f, 0.71f }, { 0.32f, 0.64f, 0.32f }, { 0.97f, 0.58f, 0.02f },
        { 0.74f, 0.21f, 0.18f }, { 0.13f, 0.13f, 0.13f } };
    // Indices outside 0..6 would read past the table, so they take the blue row.
    const float *rgb = type >= 0 && type <= 6 ? table[type] : table[1];
    setColor(QColor::fromRgbF(rgb[0], rgb[1], rgb[2]));
}

QColor GradientButton::lightenColor(const QColor &color, float value)
{
    const QColor rgb = color.toRgb();
    // Each channel is clamped on its own, so lightening white by 0.12 leaves it white; darkenColor
    // is this with the sign flipped.
    return QColor::fromRgbF(std::clamp(rgb.redF() + value, 0.0f, 1.0f),
        std::clamp(rgb.greenF() + value, 0.0f, 1.0f), std::clamp(rgb.blueF() + value, 0.0f, 1.0f),
        rgb.alphaF());
}

QColor GradientButton::darkenColor(const QColor &color, float value)
{
    return lightenColor(color, -value);
}

bool GradientButton::isLightColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return (rgb.redF() + rgb.greenF() + rgb.blueF()) / 3.0f > 0.8f;
}

void GradientButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal h = height();
    const QColor dark = darkenColor(m_color, 0.06f);
    // Example with the default blue: darkening by 0.06 gives 0.0/0.27/0.74, and lightening that by
    // 0.5 gives 0.5/0.77/1.0 for the highlight line.
    const QColor light = lightenColor(dark, 0.5f);
    const bool highlighted = isDown();

    QPainterPath outline;
    // The half-pixel inset puts the 1-pixel outline on whole pixels inside the widget.
    outline.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 6, 6);

    painter.save();
    painter.setClipPath(outline);
    // Pressed swaps the end points, so the lighter top colour moves to the bottom.
    QLinearGradient gradient(0, highlighted ? h - 0.5 : 0.5, 0, highlighted ? 0.5 : h - 0.5);
    gradient.setColorAt(0, m_top);
    gradient.setColorAt(1, m_color);
    painter.fillRect(rect(), gradient);
    if (!highlighted) {
        // The thin highlight along the top inside edge.
        painter.setPen(QPen(light, 1));
        painter.drawLine(QPointF(6, 1.6), QPointF(w - 6, 1.6));
    }
    // Restoring first lets the outline be drawn unclipped over the edge of the fill.
    painter.restore();

    painter.setPen(QPen(dark, 1));
    painter.drawPath(outline);

    painter.setFont(font());
    painter.setPen(m_titleShadowColor);
    painter.drawText(QRectF(rect()).translated(0, -1), Qt::AlignCenter, text());
    // A disabled title keeps its colour at alpha 110 of 255.
    painter.setPen(isEnabled()
            ? m_titleColor
            : QColor(m_titleColor.red(), m_titleColor.green(), m_titleColor.blue(), 110));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
}
