#pragma once

#include "tools/charts/BaseChart.h"

#include <QList>

class BarPlot;

// The points as vertical bars in random fills (new ones at every drawing),
// each labelled with its name and its value as a whole number, over a y
// range from 0 to the largest value. The drill-down of a pie slice; a tapped
// bar does nothing.
//
// Owned by its chart host; main thread only.
class ColoredBarChart : public BaseChart
{
    Q_OBJECT
public:
    explicit ColoredBarChart(const ChartInfo &data, QObject *parent = nullptr);
    ~ColoredBarChart() override;

    // The points' values as they were when the chart was made.
    QList<double> plotNumbers() const { return m_plotNumbers; }
    BarPlot *barPlot() const;

    void renderInLayer(
        ChartHostingView *hostingView, const GraphTheme *theme, bool animated) override;

    double numberForPlot(Plot *plot, Field field, qsizetype index) override;
    std::optional<QBrush> fillForRecord(Plot *plot, qsizetype index) override;
    std::optional<DataLabel> dataLabelForPlot(Plot *plot, qsizetype index) override;

    // From 0 to the largest value (0 when none is positive), 5 more when
    // that is below 80.
    static ChartRange yRange(const QList<double> &values);
    static const ChartTextStyle &dataLabelStyle();

private:
    QList<double> m_plotNumbers;
};
