#pragma once

#include "tools/charts/ChartTextStyle.h"

#include <QBrush>
#include <QString>

#include <optional>

class Plot;

// What a plot asks of whoever holds its data each time it reloads: how many
// records it has, the number for each field of a record, and optionally a
// record's data label, fill, radial offset (pie slices) and legend title.
// An answer left as the default means "none": no label, the theme's fill, no
// offset, no legend title.
//
// Implemented by the chart kinds; plots hold their data source without
// owning it. Main thread only.
class PlotDataSource
{
public:
    enum class Field { SliceWidth, BarLocation, BarTip, X, Y };

    // A data label: its text (always shown as plain text), its style and
    // the fill behind it (none by default).
    struct DataLabel
    {
        QString text;
        ChartTextStyle style;
        QBrush background = Qt::NoBrush;
    };

    virtual ~PlotDataSource() = default;

    virtual qsizetype numberOfRecordsForPlot(Plot *plot) = 0;
    virtual double numberForPlot(Plot *plot, Field field, qsizetype index) = 0;
    virtual std::optional<DataLabel> dataLabelForPlot(Plot *plot, qsizetype index)
    {
        Q_UNUSED(plot)
        Q_UNUSED(index)
        return std::nullopt;
    }
    virtual std::optional<QBrush> fillForRecord(Plot *plot, qsizetype index)
    {
        Q_UNUSED(plot)
        Q_UNUSED(index)
        return std::nullopt;
    }
    virtual double radialOffsetForSlice(Plot *plot, qsizetype index)
    {
        Q_UNUSED(plot)
        Q_UNUSED(index)
        return 0;
    }
    virtual std::optional<QString> legendTitleForSlice(Plot *plot, qsizetype index)
    {
        Q_UNUSED(plot)
        Q_UNUSED(index)
        return std::nullopt;
    }
};
