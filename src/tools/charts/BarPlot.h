#pragma once

#include "tools/charts/ChartLineStyle.h"
#include "tools/charts/Plot.h"
#include "tools/charts/PlotDataSource.h"

#include <QBarSeries>
#include <QBarSet>
#include <QBrush>
#include <QList>
#include <QPointer>

#include <optional>

class DataLabelItem;
class QGraphicsObject;

// Vertical bars on Qt Charts: one bar per record, standing at the record's
// index on the x axis and reaching from the base value to the record's
// bar-tip number. Each bar has its own fill (from the data source, else the
// theme's), an outline and rounded corners; the bars are drawn in one pass
// over the Qt Charts bar series, which gives the axes their domain and
// finds the bar under a tap. `growth` scales every bar's height from its
// base (0 to 1), which the grow animation runs. A tapped bar goes to the
// delegate with its index; each record's data label sits over its tip.
//
// Owned by its graph; main thread only.
class BarPlot : public Plot
{
    Q_OBJECT
    Q_PROPERTY(double growth READ growth WRITE setGrowth)
public:
    explicit BarPlot(QObject *parent = nullptr);
    ~BarPlot() override;

    // Bar width in plot units (1 is the distance between two bars).
    double barWidth() const { return m_barWidth; }
    void setBarWidth(double width);
    double barCornerRadius() const { return m_cornerRadius; }
    void setBarCornerRadius(double radius);
    std::optional<ChartLineStyle> lineStyle() const { return m_lineStyle; }
    void setLineStyle(const std::optional<ChartLineStyle> &style);
    double baseValue() const { return m_baseValue; }
    void setBaseValue(double base);
    double growth() const { return m_growth; }
    void setGrowth(double growth);

    // As loaded: the tips and the fills of the bars.
    QList<double> tips() const { return m_tips; }
    QList<QBrush> fills() const { return m_fills; }
    QList<PlotDataSource::DataLabel> dataLabels() const;
    // Bar `index` at full growth, in the graph's coordinates.
    QRectF barRect(qsizetype index) const;
    DataLabelItem *labelItem() const { return m_labels; }
    QBarSet *barSet() const { return m_set; }

    QList<QAbstractSeries *> series() const override;
    std::optional<ChartRange> plotRange(Qt::Orientation coordinate) const override;

protected:
    void attachToGraph(ChartGraph *graph) override;
    void loadRecords(qsizetype count) override;
    void hiddenChanged() override;
    void labelPlacementChanged() override;

private:
    friend class BarFillItem;
    void paintBars(QPainter *painter) const;

    QPointer<QBarSeries> m_series;
    QPointer<QBarSet> m_set;
    QGraphicsObject *m_bars = nullptr;
    DataLabelItem *m_labels = nullptr;
    double m_barWidth = 0.5;
    double m_cornerRadius = 0;
    std::optional<ChartLineStyle> m_lineStyle;
    double m_baseValue = 0;
    double m_growth = 1;
    QList<double> m_tips;
    QList<QBrush> m_fills;
};
