#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class ChartInfo;

// One point of a chart: its name, its size, how it is read out, its x
// position and the chart it drills down to. `value` holds what the producer
// was given, a number or the text of one (the bridge sends numbers as text);
// numericValue() is how every chart reads it. A plain value: copying a point
// copies its drill-down chart too.
//
// Owned by its ChartInfo; main thread only, like the charts that read it.
class ChartData
{
public:
    ChartData();
    ChartData(const QString &label, const QVariant &value);
    ~ChartData();
    ChartData(const ChartData &other);
    ChartData &operator=(const ChartData &other);
    ChartData(ChartData &&other) noexcept;
    ChartData &operator=(ChartData &&other) noexcept;

    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    // The drill-down chart, or null for none.
    const ChartInfo *childChart() const { return m_childChart.get(); }
    ChartInfo *childChart() { return m_childChart.get(); }
    void setChildChart(const ChartInfo &chart);
    void clearChildChart();
    double xValue() const { return m_xValue; }
    void setXValue(double xValue) { m_xValue = xValue; }
    QString yLabel() const { return m_yLabel; }
    void setYLabel(const QString &yLabel) { m_yLabel = yLabel; }

    // `value` as a number: a number as it is; a text by its leading decimal
    // number in the C locale ("42.6", " 12.5%", "1e3"), 0 when it holds none.
    // Never infinite or NaN: such a value counts as 0 as well.
    double numericValue() const { return numberFrom(m_value); }
    static double numberFrom(const QVariant &value);

private:
    QString m_label;
    QVariant m_value;
    std::unique_ptr<ChartInfo> m_childChart;
    double m_xValue = 0;
    QString m_yLabel;
};
