/*
 * Draws a bar plot on a Qt Charts graph by pairing an invisible QBarSeries with a BarFillItem
 * overlay that paints each bar with its own fill. The series gives the axes their domain and
 * catches taps. loadRecords pulls tips, fills and data labels from the data source into m_tips and
 * m_fills, then pushes the tips into the QBarSet. barRect and paintBars read the same lists, so
 * the painted bars line up with Qt's hit targets. The series, overlay and label item exist only
 * after attachToGraph; before that, the setters just store their values.
 */
#include "tools/charts/BarPlot.h"

#include "tools/charts/ChartGraph.h"
#include "tools/charts/DataLabelItem.h"
#include "tools/charts/GraphTheme.h"
#include "tools/charts/PlotDataSource.h"
#include "tools/charts/PlotDelegate.h"
#include "utilities/ExceptionGuard.h"

#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsObject>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Paints the bars of one plot over Qt's own bars, which stay invisible: Qt
// Charts gives all bars of a set one brush, and every bar here has its own.
class BarFillItem : public QGraphicsObject
{
public:
    // Parented to the graph, so it is drawn and deleted with it; the QPointer fields let paint and
    // boundingRect notice a graph or plot that is already gone.
    BarFillItem(ChartGraph *graph, BarPlot *plot)
        : QGraphicsObject(graph)
        , m_graph(graph)
        , m_plot(plot)
    {
        // Taps go through to Qt's bars, which find the bar under them.
        setAcceptedMouseButtons(Qt::NoButton);
        // Stacked at z 5 among the graph's child items.
        setZValue(5);
        // The bar rectangles are mapped from plot coordinates, so any change to the plot geometry
        // needs a repaint.
        connect(graph, &ChartGraph::plotGeometryChanged, this, [this] { update(); });
    }

    QRectF boundingRect() const override
    {
        // Covers the whole graph; paintBars clips to the plot area itself.
        return m_graph ? QRectF(QPointF(0, 0), m_graph->size()) : QRectF();
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (m_plot && m_graph)
            m_plot->paintBars(painter);
    }

private:
    QPointer<ChartGraph> m_graph;
    QPointer<BarPlot> m_plot;
};

BarPlot::BarPlot(QObject *parent)
    : Plot(parent)
{
}

BarPlot::~BarPlot() = default;

void BarPlot::setBarWidth(double width)
{
    // Also given to the series, so Qt's invisible bars, which take the taps, keep the same width
    // as the painted ones.
    m_barWidth = width;
    if (m_series)
        m_series->setBarWidth(width);
    if (m_bars)
        m_bars->update();
}

void BarPlot::setBarCornerRadius(double radius)
{
    m_cornerRadius = radius;
    if (m_bars)
        m_bars->update();
}

void BarPlot::setLineStyle(const std::optional<ChartLineStyle> &style)
{
    m_lineStyle = style;
    if (m_bars)
        m_bars->update();
}

void BarPlot::setBaseValue(double base)
{
    m_baseValue = base;
    if (m_bars)
        m_bars->update();
}

void BarPlot::setGrowth(double growth)
{
    // Values above 1 draw bars at full height; 0 or below draws nothing (see paintBars).
    m_growth = growth;
    if (m_bars)
        m_bars->update();
}

QList<QAbstractSeries *> BarPlot::series() const
{
    if (!m_series)
        return {};
    return { m_series.data() };
}

QList<PlotDataSource::DataLabel> BarPlot::dataLabels() const
{
    QList<PlotDataSource::DataLabel> labels;
    if (m_labels) {
        for (const DataLabelItem::Label &label : m_labels->labels())
            labels.append(label.label);
    }
    return labels;
}

std::optional<ChartRange> BarPlot::plotRange(Qt::Orientation coordinate) const
{
    // With no records loaded there is no range in either direction.
    if (m_tips.isEmpty())
        return std::nullopt;
    if (coordinate == Qt::Horizontal) {
        // Bars stand at x = 0 to n-1, each reaching half a bar width to either side: for 4 bars of
        // width 0.5, the range starts at -0.25 and has length 3.5, ending at 3.25.
        const double half = m_barWidth / 2;
        return ChartRange(-half, double(m_tips.size() - 1) + 2 * half);
    }
    // The base value is always inside the range, so a bar's foot is never off the axis: for base 0
    // and tips 3 and -2, the range starts at -2 with length 5.
    double low = m_baseValue;
    double high = m_baseValue;
    for (double tip : m_tips) {
        low = std::min(low, tip);
        high = std::max(high, tip);
    }
    return ChartRange(low, high - low);
}

void BarPlot::attachToGraph(ChartGraph *graph)
{
    // A new series is made on each attach, parented to the graph.
    m_series = new QBarSeries(graph);
    m_series->setBarWidth(m_barWidth);
    m_set = new QBarSet(QString());
    // No brush and no pen keep Qt's bars invisible while they still receive clicks.
    m_set->setBrush(Qt::NoBrush);
    m_set->setPen(Qt::NoPen);
    m_series->append(m_set);
    graph->addSeries(m_series);
    // The delegate hears of the tap once the press is over: it may load the
    // bars again, which replaces the bar under the mouse.
    connect(
        m_set, &QBarSet::clicked, this,
        [this](int index) {
            // The bars may have been reloaded between the press and this queued call, so an index
            // past the current tips is dropped.
            if (!delegate() || index < 0 || index >= m_tips.size())
                return;
            guarded([&] { delegate()->barWasSelected(this, index); });
        },
        Qt::QueuedConnection);
    m_bars = new BarFillItem(graph, this);
    m_labels = new DataLabelItem(graph, m_series);
    // The labels follow the plot's hidden state from the start; later changes arrive in
    // hiddenChanged.
    m_labels->setVisible(!isHidden());
    labelPlacementChanged();
}

void BarPlot::loadRecords(qsizetype count)
{
    // Both lists are rebuilt from scratch and end up count long, index for index.
    m_tips.clear();
    m_fills.clear();
    QList<DataLabelItem::Label> labels;
    PlotDataSource *source = dataSource();
    const GraphTheme *theme = graph() ? graph()->appliedTheme() : nullptr;
    for (qsizetype index = 0; index < count; ++index) {
        const double tip = source->numberForPlot(this, PlotDataSource::Field::BarTip, index);
        // A NaN or infinite tip is stored as the base value, which gives a bar of zero height; its
        // label, if any, sits at the base.
        m_tips.append(std::isfinite(tip) ? tip : m_baseValue);
        const std::optional<QBrush> fill = source->fillForRecord(this, index);
        // The fill comes from the data source's brush for the record, else the theme's default for
        // the index, else gray when the graph has no applied theme.
        m_fills.append(fill ? *fill : theme ? theme->defaultFill(index) : QBrush(Qt::gray));
        if (std::optional<PlotDataSource::DataLabel> label = source->dataLabelForPlot(this, index))
            labels.append({ QPointF(double(index), m_tips.last()), *label });
    }
    if (m_set) {
        // The same number of bars keeps Qt's bars and changes their values.
        if (m_set->count() == m_tips.size()) {
            for (qsizetype index = 0; index < m_tips.size(); ++index)
                m_set->replace(int(index), m_tips.at(index));
        } else {
            // A different count clears the set and appends all the tips at once.
            m_set->remove(0, int(m_set->count()));
            m_set->append(m_tips);
        }
    }
    if (m_labels)
        m_labels->setLabels(labels);
    if (m_bars)
        m_bars->update();
}

QRectF BarPlot::barRect(qsizetype index) const
{
    // Returns an empty rectangle for any index outside the loaded tips, or before the plot is
    // attached.
    if (!graph() || !m_series || index < 0 || index >= m_tips.size())
        return QRectF();
    const double half = m_barWidth / 2;
    // The base corner is mapped at the bar's left edge and the tip corner at its right edge: for
    // index 2 and width 0.5, x runs from 1.75 to 2.25.
    const QPointF base
        = graph()->mapToPosition(QPointF(double(index) - half, m_baseValue), m_series);
    const QPointF tip
        = graph()->mapToPosition(QPointF(double(index) + half, m_tips.at(index)), m_series);
    // Normalized so that a tip below the base, which maps lower on screen, still yields a positive
    // height.
    return QRectF(base, tip).normalized();
}

void BarPlot::paintBars(QPainter *painter) const
{
    if (isHidden() || !graph() || !m_series || m_growth <= 0)
        return;
    // Saving and restoring keeps this clip, pen and brush from reaching other items painted with
    // the same painter.
    painter->save();
    painter->setClipRect(graph()->plotArea());
    const QPen outline = m_lineStyle ? m_lineStyle->pen() : QPen(Qt::NoPen);
    const double baseY = graph()->mapToPosition(QPointF(0, m_baseValue), m_series).y();
    for (qsizetype index = 0; index < m_tips.size(); ++index) {
        QRectF bar = barRect(index);
        if (bar.isNull())
            continue;
        // Grows from its base, whichever side of it the tip lies.
        const bool below = bar.top() >= baseY - 0.5;
        // Growth scales the full height and is capped at 1: a bar 80 px tall at growth 0.25 is
        // drawn 20 px tall.
        const double height = bar.height() * std::min(1.0, m_growth);
        bar = below ? QRectF(bar.left(), baseY, bar.width(), height)
                    : QRectF(bar.left(), baseY - height, bar.width(), height);
        painter->setPen(outline);
        painter->setBrush(m_fills.at(index));
        // The radius is capped at half the width and half the height; at 0.5 px or less, a plain
        // rectangle is drawn.
        const double radius = std::min({ m_cornerRadius, bar.width() / 2, bar.height() / 2 });
        if (radius > 0.5)
            painter->drawRoundedRect(bar, radius, radius);
        else
            painter->drawRect(bar);
    }
    painter->restore();
}

void BarPlot::hiddenChanged()
{
    // Hiding hides the labels and repaints the overlay, whose paintBars then draws nothing.
    if (m_labels)
        m_labels->setVisible(!isHidden());
    if (m_bars)
        m_bars->update();
}

void BarPlot::labelPlacementChanged()
{
    // Re-applies the plot's current label offset and rotation to the label item.
    if (m_labels)
        m_labels->setPlacement(labelOffset(), labelRotation());
}
