#pragma once

#include "tools/charts/ChartInfo.h"
#include "tools/charts/ChartLineStyle.h"
#include "tools/charts/ChartRange.h"
#include "tools/charts/ChartTextStyle.h"
#include "tools/charts/PlotDataSource.h"
#include "tools/charts/PlotItem.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPointer>

class QCategoryAxis;
class QValueAxis;
class Theme;

// The base of every chart kind: holds the chart's model, is the data source
// of the kind's plots (one record per point), styles lines, texts and axes
// from the app's current theme, applies the chart's own theme, and offers
// the theme background fills, random colours and fills, and label trimming
// the kinds share.
//
// The producer makes a kind on a ChartInfo, names the screen whose
// navigation stack receives drill-down charts (parentViewController), and
// hands it to a chart host, which owns it from then on. Main thread only.
class BaseChart : public PlotItem, public PlotDataSource
{
    Q_OBJECT
public:
    // initWithData: the item's title and section come from the chart.
    explicit BaseChart(const ChartInfo &data, QObject *parent = nullptr);
    ~BaseChart() override;

    const ChartInfo &plotData() const { return m_plotData; }
    // The screen whose navigation controller receives drill-down charts.
    ViewController *parentViewController() const { return m_parentViewController; }
    void setParentViewController(ViewController *controller);
    ViewController *baseViewController() const { return parentViewController(); }
    ViewController *chartHostViewController() const { return hostViewController(); }
    QList<QColor> prerandomColors() const { return m_prerandomColors; }
    QList<QBrush> prerandomFills() const { return m_prerandomFills; }

    // --- data source: one record per point
    qsizetype numberOfRecordsForPlot(Plot *plot) override;
    // The point's value for a size or y field, its index for a bar
    // location, its xValue for x.
    double numberForPlot(Plot *plot, Field field, qsizetype index) override;
    const ChartData &chartDataAtIndex(qsizetype index) const;
    double xAtIndex(qsizetype index) const;
    double yAtIndex(qsizetype index) const;
    QString xLabelAtIndex(qsizetype index) const;
    QString yLabelAtIndex(qsizetype index) const;

    // The first graph, null when not rendered.
    ChartGraph *graph() const;
    // The chart's own theme, slate when it names none or one unknown.
    void applyThemetoGraph(ChartGraph *graph);

    // --- styles from the app's theme; each call makes a new one
    Theme *currentStyle() const;
    QColor imageColor() const;
    QColor darkImageColor() const;
    ChartLineStyle majorGridLineStyle() const;
    ChartLineStyle minorGridLineStyle() const;
    ChartLineStyle axislineStyle() const;
    ChartLineStyle majorTickLineStyle() const;
    ChartLineStyle minorTickLineStyle() const;
    ChartTextStyle graphTitleStyle() const;
    ChartTextStyle axisTitleStyle() const;
    ChartTextStyle tickStyle() const;
    void applyStyletoXAxis(QValueAxis *axis) const;
    void applyStyletoYAxis(QValueAxis *axis) const;

    // --- colours and fills
    static QColor randomColor();
    // A gradient from a random colour to black.
    static QBrush randomFill();
    void prepareRandomColors();
    void prepareRandomFills();
    QBrush themeBackgroundFill() const;
    static QBrush plainBlackThemeFill();
    static QBrush darkGradientThemeFill();
    static QBrush slatethemeFill();
    static QBrush stocksThemeFill();
    static QBrush plainWhiteThemFill();

    // More than `length` characters: the first length - 2 and "..".
    static QString trimLabel(const QString &text, int length);

    void setTitleDefaultsForGraph(ChartGraph *graph, const QRectF &bounds) override;
    void setPaddingDefaultsForGraph(ChartGraph *graph, const QRectF &bounds) override;

    // Qt's label angle (degrees, clockwise) for a rotation in radians,
    // counter-clockwise, as the kinds give it.
    static int labelAngle(double radians);
    // A tick interval of 1, 2 or 5 times a power of ten giving about
    // `preferredTicks` ticks over `length`; 1 for an unusable length.
    static double niceInterval(double length, int preferredTicks);
    // Ticks every nice interval over the axis's range, labelled with at
    // most `maxFractionDigits` digits after the point.
    static void applyAutomaticLabels(
        QValueAxis *axis, const ChartRange &range, int preferredTicks, quint64 maxFractionDigits);
    // The same with ticks every `interval` from 0.
    static void applyAutomaticLabels(QValueAxis *axis, double interval, quint64 maxFractionDigits);

protected:
    // Labels at their locations on the axis, in order of location; a text
    // used twice stays apart from its twin (the axis keys labels by text).
    static void setCustomLabels(QCategoryAxis *axis, QList<QPair<QString, double>> labels);
    // "%1.0f" of the value, as the C library formats it, without a minus
    // sign on a value that rounds to zero.
    static QString wholeNumber(double value);
    // Notes a tapped data label in the log: the plot's identifier and the
    // label's record.
    static void logDataLabelSelection(const Plot *plot, qsizetype index);

private:
    ChartInfo m_plotData;
    QPointer<ViewController> m_parentViewController;
    QList<QColor> m_prerandomColors;
    QList<QBrush> m_prerandomFills;
};
