#pragma once

#include "tools/charts/BaseChart.h"
#include "tools/charts/PlotDelegate.h"

#include <QList>

class BarPlot;
class QValueAxis;

// The points as bars in stable random fills over a y range that follows
// the span of the values; a tapped bar is selected (image colour, full
// label), a second tap clears it. The bars grow when the chart opens. On a
// phone only the selected bar is labelled; on a tablet every bar is while
// none is selected.
//
// Owned by its chart host; main thread only.
class BarChart : public BaseChart, public PlotDelegate
{
    Q_OBJECT
public:
    explicit BarChart(const ChartInfo &data, QObject *parent = nullptr);
    ~BarChart() override;

    QList<double> plotNumbers() const { return m_plotNumbers; }
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    qsizetype selectedIndex() const { return m_selectedIndex; }

    void renderInLayer(
        ChartHostingView *hostingView, const GraphTheme *theme, bool animated) override;
    void createGraph(ChartHostingView *hostingView, const GraphTheme *theme);
    QValueAxis *createXAxis();
    QValueAxis *createYAxis();
    void createMainPlot();
    void setLabelPosition();
    BarPlot *barPlot() const;

    double numberForPlot(Plot *plot, Field field, qsizetype index) override;
    std::optional<QBrush> fillForRecord(Plot *plot, qsizetype index) override;
    std::optional<DataLabel> dataLabelForPlot(Plot *plot, qsizetype index) override;
    void barWasSelected(BarPlot *plot, qsizetype index) override;

    // The y range for these values (in single precision): the span with a
    // share of it below and above, from 0 when the values are not negative
    // but the margin would be; from 0 to 1.05 times a single value. Never
    // empty.
    static ChartRange yRange(const QList<double> &values);
    // The y axis's major interval: a single value itself, else the span
    // shared out over the values (in single precision). 0 or less, or not
    // a number, where that leaves nothing to count in (no values, no span).
    static double yMajorInterval(const QList<double> &values);

private:
    QList<double> m_plotNumbers;
    double m_minValue = 0;
    double m_maxValue = 0;
    qsizetype m_selectedIndex = -1;
    QValueAxis *m_yAxis = nullptr;
};
