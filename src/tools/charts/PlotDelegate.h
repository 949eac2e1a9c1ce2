#pragma once

#include <QtGlobal>

class BarPlot;
class PiePlot;
class ScatterPlot;

// Taps on a plot's parts, with the index of the record tapped. Each is
// optional; the base does nothing.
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
};
