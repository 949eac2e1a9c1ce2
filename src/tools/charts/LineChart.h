#pragma once

#include "tools/charts/BaseChart.h"
#include "tools/charts/PlotDelegate.h"
#include "tools/charts/PlotSpaceDelegate.h"

class QValueAxis;
class ScatterPlot;

// The points joined by a line, with a touch cursor: a press shows a
// vertical line from the lowest to the highest value at the nearest point's
// x and reads that point out; a drag moves it, a release snaps it onto the
// point, and a press on the shown cursor hides it. On a tablet every point
// carries its y label while the cursor is hidden. The plot space stays
// where it was drawn.
//
// Owned by its chart host; main thread only.
class LineChart : public BaseChart, public PlotDelegate, public PlotSpaceDelegate
{
    Q_OBJECT
public:
    explicit LineChart(const ChartInfo &data, QObject *parent = nullptr);
    ~LineChart() override;

    double touchPlotX() const { return m_touchPlotX; }
    qsizetype touchIndex() const { return m_touchIndex; }
    qsizetype minYValue() const { return m_minYValue; }
    qsizetype maxYValue() const { return m_maxYValue; }

    void renderInLayer(
        ChartHostingView *hostingView, const GraphTheme *theme, bool animated) override;
    void createGraph(ChartHostingView *hostingView, const GraphTheme *theme);
    QValueAxis *createXAxis();
    QValueAxis *createYAxis();
    void createMainPlot();
    void createTouchPlot();

    ScatterPlot *touchPlot() const;
    ScatterPlot *mainPlot() const;
    void showHideTouchPlot(bool hide);
    // Moves the cursor to the point nearest a point of the graph.
    void moveTouchPlotTo(const QPointF &graphPoint);

    qsizetype numberOfRecordsForPlot(Plot *plot) override;
    double numberForPlot(Plot *plot, Field field, qsizetype index) override;
    std::optional<DataLabel> dataLabelForPlot(Plot *plot, qsizetype index) override;

    bool plotSpaceDownEvent(ChartGraph *graph, const QPointF &point) override;
    bool plotSpaceDraggedEvent(ChartGraph *graph, const QPointF &point) override;
    bool plotSpaceUpEvent(ChartGraph *graph, const QPointF &point) override;
    ChartRange willChangePlotRange(
        ChartGraph *graph, const ChartRange &newRange, Qt::Orientation coordinate) override;

    // Shared by every line chart, recoloured at each use.
    static ChartTextStyle &dataLabelStyle();
    // The span of the values, never empty: a single value gets room around
    // it.
    static ChartRange usableRange(const ChartRange &range);

private:
    double m_touchPlotX = 0;
    qsizetype m_touchIndex = 0;
    qsizetype m_minYValue = 0;
    qsizetype m_maxYValue = 0;
    QValueAxis *m_xAxis = nullptr;
    QValueAxis *m_yAxis = nullptr;
};
