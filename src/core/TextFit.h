#pragma once

#include <QFont>
#include <QString>

// The shrink-to-fit rule of the app's labels and button titles: the font is
// made smaller, down to a minimum size, until the text fits the width; text
// that still does not fit is cut at the end. Class methods only; any thread.
class TextFit
{
public:
    TextFit() = delete;

    // `font` reduced (in pixel steps of 0.5) until `text` fits `width`, but
    // not below `minimumPixelSize`; `font` itself when it fits already.
    static QFont fittedFont(
        const QFont &font, const QString &text, qreal width, qreal minimumPixelSize);
    // `text` cut with an ellipsis at the end to fit `width` in `font`.
    static QString elidedText(const QFont &font, const QString &text, qreal width);
    // The font's size in pixels, whether it was given in points or pixels.
    static qreal pixelSize(const QFont &font);
};
