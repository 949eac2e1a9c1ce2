#pragma once

#include "tools/charts/ChartLineStyle.h"
#include "tools/charts/Plot.h"
#include "tools/charts/PlotDataSource.h"

#include <QBrush>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QScatterSeries>

#include <optional>

class DataLabelItem;

// Points on Qt Charts, each record at its x and y numbers, joined in record
// order by a data line and marked by a symbol, either of which may be left
// out. Each record's data label sits over its point. A tapped symbol goes to
// the delegate with its record's index.
//
// Owned by its graph; main thread only.
class ScatterPlot : public Plot
{
    Q_OBJECT
public:
    // An ellipse of `size` points, filled and outlined.
    struct Symbol
    {
        double size = 5;
        QBrush fill = Qt::black;
        ChartLineStyle line;
    };

    explicit ScatterPlot(QObject *parent = nullptr);
    ~ScatterPlot() override;

    std::optional<ChartLineStyle> dataLineStyle() const { return m_lineStyle; }
    void setDataLineStyle(const std::optional<ChartLineStyle> &style);
    std::optional<Symbol> plotSymbol() const { return m_symbol; }
    void setPlotSymbol(const std::optional<Symbol> &symbol);

    // As loaded.
    QList<QPointF> points() const { return m_points; }
    QList<PlotDataSource::DataLabel> dataLabels() const;
    DataLabelItem *labelItem() const { return m_labels; }
    QLineSeries *lineSeries() const { return m_line; }
    QScatterSeries *symbolSeries() const { return m_symbols; }
    // The index of the record nearest to a point of the plot space, measured
    // on the graph; -1 without records.
    qsizetype indexNearest(const QPointF &plotPoint) const;

    QList<QAbstractSeries *> series() const override;
    std::optional<ChartRange> plotRange(Qt::Orientation coordinate) const override;

protected:
    void attachToGraph(ChartGraph *graph) override;
    void loadRecords(qsizetype count) override;
    void hiddenChanged() override;
    void labelPlacementChanged() override;

private:
    void applyStyles();

    QPointer<QLineSeries> m_line;
    QPointer<QScatterSeries> m_symbols;
    DataLabelItem *m_labels = nullptr;
    std::optional<ChartLineStyle> m_lineStyle;
    std::optional<Symbol> m_symbol;
    QList<QPointF> m_points;
};
