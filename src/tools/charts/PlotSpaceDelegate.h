#pragma once

#include "tools/charts/ChartRange.h"

#include <QPointF>
#include <Qt>

class ChartGraph;

// Presses, drags and releases in a graph that allows user interaction, in
// the graph's own coordinates, and the say over every change of a plot
// range. An event answered true is taken; false lets it go on to the plots.
// The base takes nothing and lets every range through.
//
// Implemented by the chart kinds that follow the finger; a graph holds its
// delegate without owning it. Main thread only.
class PlotSpaceDelegate
{
public:
    virtual ~PlotSpaceDelegate() = default;

    virtual bool plotSpaceDownEvent(ChartGraph *graph, const QPointF &point)
    {
        Q_UNUSED(graph)
        Q_UNUSED(point)
        return false;
    }
    virtual bool plotSpaceDraggedEvent(ChartGraph *graph, const QPointF &point)
    {
        Q_UNUSED(graph)
        Q_UNUSED(point)
        return false;
    }
    virtual bool plotSpaceUpEvent(ChartGraph *graph, const QPointF &point)
    {
        Q_UNUSED(graph)
        Q_UNUSED(point)
        return false;
    }
    // The range the graph takes instead of `newRange` for that coordinate.
    virtual ChartRange willChangePlotRange(
        ChartGraph *graph, const ChartRange &newRange, Qt::Orientation coordinate)
    {
        Q_UNUSED(graph)
        Q_UNUSED(coordinate)
        return newRange;
    }
};
