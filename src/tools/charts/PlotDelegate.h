#pragma once

#include <QtGlobal>

class BarPlot;
class PiePlot;
class Plot;
class ScatterPlot;

// Taps on a plot's parts, with the index of the record tapped. Each is
// optional; the base does nothing. A delegate that takes data-label taps
// hears of a tap on a record's data label instead of the part under it.
//
// Implemented by the chart kinds that react to taps; plots hold their
// delegate without owning it. Main thread only.
class PlotDelegate
{
public:
    virtual ~PlotDelegate() = default;

    virtual void pieSliceWasSelected(PiePlot *plot, qsizetype index)
    {
        Q_UNUSED(plot)
        Q_UNUSED(index)
    }
    virtual void barWasSelected(BarPlot *plot, qsizetype index)
    {
        Q_UNUSED(plot)
        Q_UNUSED(index)
    }
    virtual void scatterSymbolWasSelected(ScatterPlot *plot, qsizetype index)
    {
        Q_UNUSED(plot)
        Q_UNUSED(index)
    }
    virtual bool takesDataLabelTaps() const { return false; }
    virtual void dataLabelWasSelected(Plot *plot, qsizetype index)
    {
        Q_UNUSED(plot)
        Q_UNUSED(index)
    }
};
