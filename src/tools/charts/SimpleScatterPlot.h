#pragma once

#include "tools/charts/BaseChart.h"
#include "tools/charts/ChartAnnotation.h"
#include "tools/charts/PlotDelegate.h"
#include "tools/charts/PlotSpaceDelegate.h"

#include <QPointer>
#include <QVariantMap>

class ScatterPlot;

// The points joined by a line, each labelled with its y label; tapping a
// point's symbol shows its label and y label over it, one at a time.
//
// Owned by its chart host; main thread only.
class SimpleScatterPlot : public BaseChart, public PlotDelegate, public PlotSpaceDelegate
{
    Q_OBJECT
public:
    explicit SimpleScatterPlot(const ChartInfo &data, QObject *parent = nullptr);
    ~SimpleScatterPlot() override;

    // One map per point: "x" its xValue, "y" its value as given.
    QList<QVariantMap> plotNumbers() const { return m_plotNumbers; }
    ChartAnnotation *symbolTextAnnotation() const { return m_symbolTextAnnotation; }
    ScatterPlot *dataSourcePlot() const;

    void renderInLayer(
        ChartHostingView *hostingView, const GraphTheme *theme, bool animated) override;
    void killGraph() override;

    qsizetype numberOfRecordsForPlot(Plot *plot) override;
    double numberForPlot(Plot *plot, Field field, qsizetype index) override;
    std::optional<DataLabel> dataLabelForPlot(Plot *plot, qsizetype index) override;
    void scatterSymbolWasSelected(ScatterPlot *plot, qsizetype index) override;
    // Were it the plot space's delegate: x ranges kept within -1 to 5.
    ChartRange willChangePlotRange(
        ChartGraph *graph, const ChartRange &newRange, Qt::Orientation coordinate) override;

    // Shared by every chart of this kind, coloured on first use.
    const ChartTextStyle &dataLabelStyle() const;

private:
    QList<QVariantMap> m_plotNumbers;
    QPointer<ChartAnnotation> m_symbolTextAnnotation;
};
