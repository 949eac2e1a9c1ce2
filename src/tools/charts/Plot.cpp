/*
 * Implements the base plot's shared behaviour. Setters hand changes to the subclass hooks.
 * Reloading asks the data source for the record count before the subclass fills its series. Every
 * series can be tied to a pair of axes.
 */
#include "tools/charts/Plot.h"

#include "tools/charts/ChartGraph.h"
#include "tools/charts/PlotDataSource.h"

#include <QAbstractSeries>
#include <QValueAxis>

Plot::Plot(QObject *parent)
    : QObject(parent)
{
}

Plot::~Plot() = default;

void Plot::setHidden(bool hidden)
{
    // Setting the value it already has fires no hook.
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    hiddenChanged();
}

void Plot::setLabelOffset(double offset)
{
    m_labelOffset = offset;
    // Unlike setHidden, the label setters fire the hook even when the value is unchanged.
    labelPlacementChanged();
}

void Plot::setLabelRotation(double radians)
{
    m_labelRotation = radians;
    labelPlacementChanged();
}

void Plot::reloadData()
{
    // With no data source, or a negative answer such as -3, the count is 0, so loadRecords(0)
    // empties the series.
    m_recordCount
        = m_dataSource ? std::max<qsizetype>(0, m_dataSource->numberOfRecordsForPlot(this)) : 0;
    loadRecords(m_recordCount);
    // The legend's entries may have changed; the layout says so to whatever
    // is drawn over the plots.
    if (m_graph)
        m_graph->relayout();
}

qsizetype Plot::dataLabelIndexAt(const QPointF &) const
{
    return -1;
}

std::optional<ChartRange> Plot::plotRange(Qt::Orientation) const
{
    return std::nullopt;
}

void Plot::attachAxes(QValueAxis *xAxis, QValueAxis *yAxis)
{
    for (QAbstractSeries *one : series()) {
        // Every axis is detached first, so calling again moves the series rather than adding axes;
        // a null axis leaves that direction unattached.
        for (QAbstractAxis *axis : one->attachedAxes())
            one->detachAxis(axis);
        if (xAxis)
            one->attachAxis(xAxis);
        if (yAxis)
            one->attachAxis(yAxis);
    }
}
