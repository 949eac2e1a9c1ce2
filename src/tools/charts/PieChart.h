#pragma once

#include "tools/charts/BaseChart.h"
#include "tools/charts/PlotDelegate.h"

class PiePlot;

// A pie in stable random colours whose slices can be selected: the selected
// slice moves out, takes the image colour and shows its label and y label
// in the two-column legend. The pie turns a quarter when it opens; its data
// labels appear once it stops; a tapped data label is only logged. Where the
// pie sits depends on the device and on the host's orientation.
//
// Owned by its chart host; main thread only.
class PieChart : public BaseChart, public PlotDelegate
{
    Q_OBJECT
public:
    explicit PieChart(const ChartInfo &data, QObject *parent = nullptr);
    ~PieChart() override;

    qsizetype selectedIndex() const { return m_selectedIndex; }
    bool piePlotIsRotating() const { return m_piePlotIsRotating; }

    void renderInLayer(
        ChartHostingView *hostingView, const GraphTheme *theme, bool animated) override;
    void createGraph(ChartHostingView *hostingView, const GraphTheme *theme);
    void createLegend();
    PiePlot *piePlot() const;
    // The pie's centre as fractions of the plot area (y from the bottom).
    QPointF centerAnchor() const;

    double numberForPlot(Plot *plot, Field field, qsizetype index) override;
    std::optional<QBrush> fillForRecord(Plot *plot, qsizetype index) override;
    double radialOffsetForSlice(Plot *plot, qsizetype index) override;
    std::optional<QString> legendTitleForSlice(Plot *plot, qsizetype index) override;
    std::optional<DataLabel> dataLabelForPlot(Plot *plot, qsizetype index) override;
    void pieSliceWasSelected(PiePlot *plot, qsizetype index) override;
    bool takesDataLabelTaps() const override { return true; }
    void dataLabelWasSelected(Plot *plot, qsizetype index) override;

    // Shared by every pie of this kind, made on first use.
    const ChartTextStyle &dataLabelStyle() const;

private:
    void rotationFinished();

    qsizetype m_selectedIndex = -1;
    bool m_piePlotIsRotating = false;
};
