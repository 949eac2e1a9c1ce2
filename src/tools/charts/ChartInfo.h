#pragma once

#include "tools/charts/ChartData.h"

#include <QList>
#include <QPair>
#include <QString>

// One chart as a producer describes it: titles, the points in drawing order,
// the grouping key, the y-axis digits, the theme name and custom x-axis
// labels (text and axis location). A plain value made empty and filled by
// the producer; the chart kinds take a copy of it.
//
// Owns its points; main thread only.
class ChartInfo
{
public:
    using AxisLabel = QPair<QString, double>;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString ytitle() const { return m_ytitle; }
    void setYtitle(const QString &ytitle) { m_ytitle = ytitle; }
    const QList<ChartData> &chartData() const { return m_chartData; }
    QList<ChartData> &chartData() { return m_chartData; }
    void setChartData(const QList<ChartData> &points) { m_chartData = points; }
    void addChartData(const ChartData &point) { m_chartData.append(point); }
    QString chartType() const { return m_chartType; }
    void setChartType(const QString &chartType) { m_chartType = chartType; }
    QString xAxisType() const { return m_xAxisType; }
    void setXAxisType(const QString &xAxisType) { m_xAxisType = xAxisType; }
    QString xtitle() const { return m_xtitle; }
    void setXtitle(const QString &xtitle) { m_xtitle = xtitle; }
    quint64 xDecimal() const { return m_xDecimal; }
    void setXDecimal(quint64 digits) { m_xDecimal = digits; }
    // The most fraction digits a y-axis tick label shows.
    quint64 yDecimal() const { return m_yDecimal; }
    void setYDecimal(quint64 digits) { m_yDecimal = digits; }
    // A chart theme's name (GraphTheme); empty for the default.
    QString theme() const { return m_theme; }
    void setTheme(const QString &theme) { m_theme = theme; }
    // Empty: the x labels come from the points.
    const QList<AxisLabel> &xAxisLabels() const { return m_xAxisLabels; }
    void setXAxisLabels(const QList<AxisLabel> &labels) { m_xAxisLabels = labels; }

private:
    QString m_title;
    QString m_ytitle;
    QList<ChartData> m_chartData;
    QString m_chartType;
    QString m_xAxisType;
    QString m_xtitle;
    quint64 m_xDecimal = 0;
    quint64 m_yDecimal = 0;
    QString m_theme;
    QList<AxisLabel> m_xAxisLabels;
};
