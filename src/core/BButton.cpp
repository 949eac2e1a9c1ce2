/*
 * The themed flat push button. Both constructors end in initStyle, which copies the theme's font
 * and title colour into the widget and into m_tint. paintEvent draws only the title, shrunk and
 * elided to fit, plus a dotted frame when the button has focus. The title constructor also fixes
 * m_titleSize, which the size hints prefer over QPushButton's.
 */
#include "core/BButton.h"

#include "core/TextFit.h"
#include "core/Theme.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

BButton::BButton(QWidget *parent)
    : QPushButton(parent)
{
    initStyle();
}

BButton::BButton(const QString &title, QWidget *parent)
    : QPushButton(parent)
{
    const QFont font = Theme::current()->buttonTitleFont();
    // Example: a title 62.3 pixels wide gives 72.3, rounded up to a size of 73 by 27.
    const float width = float(QFontMetricsF(font).horizontalAdvance(title)) + 10.0f;
    m_titleSize = QSize(int(std::ceil(width)), 27);
    setGeometry(0, 0, m_titleSize.width(), m_titleSize.height());
    initStyle();
    setText(title);
}

void BButton::initStyle()
{
    const Theme *theme = Theme::current();
    setFont(theme->buttonTitleFont());
    m_tint = theme->buttonTitleColor();
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText, m_tint);
    colours.setColor(QPalette::Button, Qt::transparent);
    setPalette(colours);
    setFlat(true);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

QImage BButton::backgroundImage() const
{
    return {};
}

QSize BButton::sizeHint() const
{
    return m_titleSize.isValid() ? m_titleSize : QPushButton::sizeHint();
}

QSize BButton::minimumSizeHint() const
{
    return m_titleSize.isValid() ? m_titleSize : QPushButton::minimumSizeHint();
}

void BButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(2, 0, -2, 0);
    // The 2-pixel side insets keep the title off the edges. The font may shrink to a size of 9
    // before the text is elided.
    const QFont fitted = TextFit::fittedFont(font(), text(), area.width(), 9);
    painter.setFont(fitted);
    QColor colour = palette().color(QPalette::ButtonText);
    // Disabled and pressed buttons both draw the title at 40% opacity.
    if (!isEnabled() || isDown())
        colour.setAlphaF(0.4f);
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine,
        TextFit::elidedText(fitted, text(), area.width()));
    if (hasFocus()) {
        painter.setPen(QPen(m_tint, 1, Qt::DotLine));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
