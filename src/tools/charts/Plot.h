#pragma once

#include "tools/charts/ChartGraph.h"
#include "tools/charts/ChartRange.h"
#include "tools/charts/ChartTextStyle.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class PlotDataSource;
class PlotDelegate;
class QAbstractSeries;
class QValueAxis;

// The base of the plots a graph holds: a pie, bars, or points joined by a
// line. A plot asks its data source for its records whenever it (re)loads
// and fills its Qt Charts series from the answers; it reports taps on its
// parts to its delegate. Identified by a name the chart kinds look it up by.
//
// Owned by its graph once added; the data source and the delegate are not
// owned (the graph's owner clears them before they go). Main thread only.
class Plot : public QObject
{
    Q_OBJECT
public:
    explicit Plot(QObject *parent = nullptr);
    ~Plot() override;

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }
    PlotDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(PlotDataSource *source) { m_dataSource = source; }
    PlotDelegate *delegate() const { return m_delegate; }
    void setDelegate(PlotDelegate *delegate) { m_delegate = delegate; }
    ChartGraph *graph() const { return m_graph; }

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);

    // Data labels: how far from their anchor (points, away from the plot's
    // part), their rotation (radians, counter-clockwise) and the style of a
    // label that brings none.
    double labelOffset() const { return m_labelOffset; }
    void setLabelOffset(double offset);
    double labelRotation() const { return m_labelRotation; }
    void setLabelRotation(double radians);
    ChartTextStyle labelTextStyle() const { return m_labelTextStyle; }
    void setLabelTextStyle(const ChartTextStyle &style) { m_labelTextStyle = style; }

    // The records as the data source gave them at the last load.
    qsizetype numberOfRecords() const { return m_recordCount; }
    // The record whose data label is drawn at a point of the graph; -1 for
    // none.
    virtual qsizetype dataLabelIndexAt(const QPointF &graphPoint) const;
    // Asks the data source again for everything.
    void reloadData();

    // The Qt Charts series the plot draws with (empty until added).
    virtual QList<QAbstractSeries *> series() const = 0;
    // The span of the records along one coordinate; none without records
    // or for a plot that has no coordinates.
    virtual std::optional<ChartRange> plotRange(Qt::Orientation coordinate) const;

protected:
    friend class ChartGraph;
    // Makes the series and puts them into the graph.
    virtual void attachToGraph(ChartGraph *graph) = 0;
    // Ties the series to the graph's axes.
    void attachAxes(QValueAxis *xAxis, QValueAxis *yAxis);
    // Fills the series with `count` records from the data source (which
    // is there when count > 0).
    virtual void loadRecords(qsizetype count) = 0;
    // The plot area or the ranges changed.
    virtual void graphGeometryChanged() { }
    virtual void hiddenChanged() { }
    virtual void labelPlacementChanged() { }
    void setGraph(ChartGraph *graph) { m_graph = graph; }

private:
    QString m_identifier;
    PlotDataSource *m_dataSource = nullptr;
    PlotDelegate *m_delegate = nullptr;
    QPointer<ChartGraph> m_graph;
    bool m_hidden = false;
    double m_labelOffset = 0;
    double m_labelRotation = 0;
    ChartTextStyle m_labelTextStyle;
    qsizetype m_recordCount = 0;
};
