#pragma once

#include <QChartView>
#include <QPointer>

#include "tools/charts/ChartGraph.h"

// The view a chart item draws into: a Qt Charts view that hosts one graph,
// fills its parent and follows the parent's size, draws antialiased, and
// hands presses, drags and releases to the graph's plot space before the
// plots see them.
//
// Owned by the view it was put into (and by the chart item that made it,
// which takes it out again); owns the hosted graph. Main thread only.
class ChartHostingView : public QChartView
{
    Q_OBJECT
public:
    explicit ChartHostingView(QWidget *parent = nullptr);
    ~ChartHostingView() override;

    ChartGraph *hostedGraph() const { return m_graph; }
    // Takes ownership; the graph takes the view's size.
    void setHostedGraph(ChartGraph *graph);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF graphPoint(const QPointF &viewPoint) const;

    QPointer<ChartGraph> m_graph;
};
