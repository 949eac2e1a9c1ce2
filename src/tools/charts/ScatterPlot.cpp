/*
 * Implements a scatter plot as a line series and a circle-marker scatter series on one graph, plus
 * a data-label item over the symbols. attachToGraph creates them. loadRecords fills both series
 * with the same points from the data source and hands the labelled ones to the label item.
 * applyStyles maps the optional line style and symbol onto visibility, pens and brushes, and runs
 * again whenever the plot is hidden or shown. A tap on the scatter series is turned into a record
 * index by indexNearest and passed to the delegate through a queued call.
 */
#include "tools/charts/ScatterPlot.h"

#include "tools/charts/ChartGraph.h"
#include "tools/charts/DataLabelItem.h"
#include "tools/charts/PlotDataSource.h"
#include "tools/charts/PlotDelegate.h"
#include "utilities/ExceptionGuard.h"

#include <QLineF>
#include <QLineSeries>
#include <QScatterSeries>

#include <cmath>
#include <limits>

ScatterPlot::ScatterPlot(QObject *parent)
    : Plot(parent)
{
}

ScatterPlot::~ScatterPlot() = default;

void ScatterPlot::setDataLineStyle(const std::optional<ChartLineStyle> &style)
{
    m_lineStyle = style;
    // Before attachToGraph both series are null, so the style is only stored until then.
    applyStyles();
}

void ScatterPlot::setPlotSymbol(const std::optional<Symbol> &symbol)
{
    m_symbol = symbol;
    applyStyles();
}

QList<QAbstractSeries *> ScatterPlot::series() const
{
    QList<QAbstractSeries *> all;
    // The symbols first: they give the plot's taps and its coordinates.
    if (m_symbols)
        all.append(m_symbols.data());
    if (m_line)
        all.append(m_line.data());
    return all;
}

QList<PlotDataSource::DataLabel> ScatterPlot::dataLabels() const
{
    QList<PlotDataSource::DataLabel> labels;
    if (m_labels) {
        for (const DataLabelItem::Label &label : m_labels->labels())
            labels.append(label.label);
    }
    return labels;
}

std::optional<ChartRange> ScatterPlot::plotRange(Qt::Orientation coordinate) const
{
    if (m_points.isEmpty())
        return std::nullopt;
    // Starting at the extremes lets the first point set both bounds; points (1,5) and (4,2) give
    // low 1 and high 4 horizontally, so range (1, 3).
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const QPointF &point : m_points) {
        const double value = coordinate == Qt::Horizontal ? point.x() : point.y();
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // The second argument is the span, 0 for a single point or for equal values.
    return ChartRange(low, high - low);
}

void ScatterPlot::attachToGraph(ChartGraph *graph)
{
    m_line = new QLineSeries(graph);
    graph->addSeries(m_line);
    m_symbols = new QScatterSeries(graph);
    m_symbols->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    graph->addSeries(m_symbols);
    // The delegate hears of the tap once the press is over.
    connect(
        m_symbols, &QScatterSeries::clicked, this,
        [this](const QPointF &point) {
            // The lookup runs when the queued call is delivered, against the points loaded at that
            // time.
            const qsizetype index = indexNearest(point);
            if (index < 0 || !delegate())
                return;
            guarded([&] { delegate()->scatterSymbolWasSelected(this, index); });
        },
        Qt::QueuedConnection);
    m_labels = new DataLabelItem(graph, m_symbols);
    // The label item follows the current hidden state, and the placement call pushes any offset or
    // rotation set before attaching.
    m_labels->setVisible(!isHidden());
    applyStyles();
    labelPlacementChanged();
}

void ScatterPlot::applyStyles()
{
    if (m_line) {
        // The line shows only with a style and while the plot is not hidden.
        m_line->setVisible(!isHidden() && m_lineStyle.has_value());
        if (m_lineStyle)
            m_line->setPen(m_lineStyle->pen());
    }
    if (m_symbols) {
        // Without a symbol the series stays, drawing nothing, for the axes.
        m_symbols->setVisible(!isHidden());
        if (m_symbol) {
            m_symbols->setMarkerSize(m_symbol->size);
            m_symbols->setBrush(m_symbol->fill);
            m_symbols->setPen(m_symbol->line.pen());
        } else {
            // Size 0 with no brush or pen draws nothing, yet the series stays visible and holds
            // the points.
            m_symbols->setMarkerSize(0);
            m_symbols->setBrush(Qt::NoBrush);
            m_symbols->setPen(Qt::NoPen);
        }
    }
}

void ScatterPlot::loadRecords(qsizetype count)
{
    m_points.clear();
    m_points.reserve(count);
    QList<DataLabelItem::Label> labels;
    PlotDataSource *source = dataSource();
    for (qsizetype index = 0; index < count; ++index) {
        const double x = source->numberForPlot(this, PlotDataSource::Field::X, index);
        const double y = source->numberForPlot(this, PlotDataSource::Field::Y, index);
        // A non-finite coordinate is stored as 0, so (NaN, 3) becomes (0, 3).
        m_points.append(QPointF(std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0));
        // Only labels with text are kept, anchored at the point after that substitution.
        if (std::optional<PlotDataSource::DataLabel> label = source->dataLabelForPlot(this, index);
            label && !label->text.isEmpty())
            labels.append({ m_points.last(), *label });
    }
    // Both series get the same list, so a position in either is the record index.
    if (m_line)
        m_line->replace(m_points);
    if (m_symbols)
        m_symbols->replace(m_points);
    if (m_labels)
        m_labels->setLabels(labels);
}

qsizetype ScatterPlot::indexNearest(const QPointF &plotPoint) const
{
    if (m_points.isEmpty())
        return -1;
    // With duplicate points an exact match returns the first one.
    const qsizetype exact = m_points.indexOf(plotPoint);
    if (exact >= 0)
        return exact;
    ChartGraph *owner = graph();
    // Distances are measured in graph positions, so the nearest point is chosen on screen, not in
    // data units; without a graph or series, data units are used.
    const QPointF target
        = owner && m_symbols ? owner->mapToPosition(plotPoint, m_symbols) : plotPoint;
    qsizetype nearest = 0;
    double best = std::numeric_limits<double>::max();
    for (qsizetype index = 0; index < m_points.size(); ++index) {
        const QPointF at = owner && m_symbols ? owner->mapToPosition(m_points.at(index), m_symbols)
                                              : m_points.at(index);
        const double distance = QLineF(at, target).length();
        // The strict comparison keeps the earlier index on a tie.
        if (distance < best) {
            best = distance;
            nearest = index;
        }
    }
    return nearest;
}

void ScatterPlot::hiddenChanged()
{
    applyStyles();
    if (m_labels)
        m_labels->setVisible(!isHidden());
}

void ScatterPlot::labelPlacementChanged()
{
    // Only the offset and rotation reach the label item; the label text style is not passed here.
    if (m_labels)
        m_labels->setPlacement(labelOffset(), labelRotation());
}
