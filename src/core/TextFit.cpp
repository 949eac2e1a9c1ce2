/*
 * Shrinks a font one pixel at a time until a text fits a width, not below a clamped minimum, and
 * cuts text at its right end.
 */
#include "core/TextFit.h"

#include <QFontMetricsF>

qreal TextFit::pixelSize(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // Points convert at 96/72, so 12 pt gives 16 px; 12 px is assumed when the metrics report no
    // height.
    return QFontMetricsF(font).height() > 0 ? font.pointSizeF() * 96.0 / 72.0 : 12.0;
}

QFont TextFit::fittedFont(
    const QFont &font, const QString &text, qreal width, qreal minimumPixelSize)
{
    QFont fitted = font;
    if (text.isEmpty() || width <= 0 || QFontMetricsF(font).horizontalAdvance(text) <= width)
        return fitted;
    qreal size = pixelSize(font);
    // The minimum is at least 1 and at most the current size, so with size 16 and minimum 10 the
    // loop tries 15, 14 and so on down to 10.
    const qreal minimum = qMin(size, qMax(1.0, minimumPixelSize));
    // Pixel sizes are whole numbers in QFont; shrink a step at a time.
    while (size > minimum) {
        size = qMax(minimum, size - 1.0);
        fitted.setPixelSize(qMax(1, qRound(size)));
        if (QFontMetricsF(fitted).horizontalAdvance(text) <= width)
            break;
    }
    return fitted;
}

QString TextFit::elidedText(const QFont &font, const QString &text, qreal width)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, qMax(0.0, width));
}
