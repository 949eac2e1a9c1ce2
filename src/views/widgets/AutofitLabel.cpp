/*
 * Draws a single line itself. paintEvent fills the optional background, then draws displayedText
 * in displayedFont; both come from the current contents width through TextFit, so the painting
 * matches what the two getters report. Pixmaps, empty text and word-wrapped labels keep QLabel's
 * own painting.
 */
#include "views/widgets/AutofitLabel.h"

#include "core/TextFit.h"

#include <QPainter>

AutofitLabel::AutofitLabel(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void AutofitLabel::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjusts = adjusts;
    // Repainting makes the next paint refit with the new setting; the same holds for the other
    // setters.
    update();
}

void AutofitLabel::setMinimumFontSize(qreal size)
{
    m_minimumFontSize = size;
    update();
}

void AutofitLabel::setTextColor(const QColor &color)
{
    // The colour goes in the WindowText role, which QLabel's own painting also uses, so both paint
    // paths agree.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

QColor AutofitLabel::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void AutofitLabel::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

QFont AutofitLabel::displayedFont() const
{
    if (!m_adjusts)
        return font();
    return TextFit::fittedFont(font(), text(), contentsRect().width(), m_minimumFontSize);
}

QString AutofitLabel::displayedText() const
{
    return TextFit::elidedText(displayedFont(), text(), contentsRect().width());
}

void AutofitLabel::paintEvent(QPaintEvent *event)
{
    if (!pixmap().isNull() || text().isEmpty() || wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The default transparent background skips the fill.
    if (m_background.alpha() > 0)
        painter.fillRect(rect(), m_background);
    painter.setFont(displayedFont());
    painter.setPen(textColor());
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, displayedText());
}
