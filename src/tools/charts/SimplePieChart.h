#pragma once

#include "tools/charts/BaseChart.h"
#include "tools/charts/PlotDelegate.h"

class PiePlot;

// The share of each point as a pie slice, labelled with its value as a
// whole per cent, with a one-column legend of the points' labels. Tapping a
// slice whose point has a drill-down chart opens that chart as coloured bars
// on a chart host pushed on the parent screen's navigation stack; a slice
// without one does nothing. A tapped data label is only logged.
//
// Owned by its chart host; main thread only.
class SimplePieChart : public BaseChart, public PlotDelegate
{
    Q_OBJECT
public:
    explicit SimplePieChart(const ChartInfo &data, QObject *parent = nullptr);
    ~SimplePieChart() override;

    void renderInLayer(
        ChartHostingView *hostingView, const GraphTheme *theme, bool animated) override;

    PiePlot *piePlot() const;

    double numberForPlot(Plot *plot, Field field, qsizetype index) override;
    std::optional<DataLabel> dataLabelForPlot(Plot *plot, qsizetype index) override;
    std::optional<QString> legendTitleForSlice(Plot *plot, qsizetype index) override;
    void pieSliceWasSelected(PiePlot *plot, qsizetype index) override;
    bool takesDataLabelTaps() const override { return true; }
    void dataLabelWasSelected(Plot *plot, qsizetype index) override;

    // Every pie of this kind labels with one style, made on first use.
    static const ChartTextStyle &dataLabelStyle();
};
