#pragma once

#include <QColor>
#include <QPen>

// A line's width in points and its colour, as the charts hand them to the
// graph for grid lines, axis lines, outlines and data lines. A plain value.
class ChartLineStyle
{
public:
    ChartLineStyle() = default;
    ChartLineStyle(double width, const QColor &colour)
        : lineWidth(width)
        , lineColor(colour)
    {
    }

    ChartLineStyle withWidth(double width) const { return ChartLineStyle(width, lineColor); }
    QPen pen() const
    {
        QPen pen(lineColor, lineWidth);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }
    bool operator==(const ChartLineStyle &other) const = default;

    double lineWidth = 1.0;
    QColor lineColor = Qt::black;
};
