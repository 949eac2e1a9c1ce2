#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <algorithm>
#include <cmath>

// A text's font (family and size in points, which are device-independent
// pixels here) and colour, as the charts hand them
// to the graph for titles, tick labels and data labels. A plain value.
class ChartTextStyle
{
public:
    ChartTextStyle() = default;
    ChartTextStyle(const QString &family, double size, const QColor &colour)
        : fontName(family)
        , fontSize(size)
        , color(colour)
    {
    }
    // The family and size of `font`, in `colour`.
    static ChartTextStyle fromFont(const QFont &font, const QColor &colour)
    {
        const double size = font.pixelSize() > 0 ? font.pixelSize()
            : font.pointSizeF() > 0              ? font.pointSizeF() * 96.0 / 72.0
                                                 : 12.0;
        return ChartTextStyle(font.family(), size, colour);
    }

    ChartTextStyle withColor(const QColor &colour) const
    {
        return ChartTextStyle(fontName, fontSize, colour);
    }
    // A name with the suffix "-Bold" ("Helvetica-Bold") is the bold face of
    // the family before it.
    QFont font() const
    {
        const bool bold = fontName.endsWith(QLatin1String("-Bold"));
        QFont font(bold ? fontName.chopped(5) : fontName);
        font.setBold(bold);
        font.setPixelSize(std::max(1, int(std::lround(fontSize > 0 ? fontSize : 12.0))));
        return font;
    }
    bool operator==(const ChartTextStyle &other) const = default;

    QString fontName = QStringLiteral("Helvetica");
    double fontSize = 12.0;
    QColor color = Qt::black;
};
