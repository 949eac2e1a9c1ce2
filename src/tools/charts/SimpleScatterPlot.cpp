/*
 * Shows the points as a scatter plot joined by a line, reading from a copy of each point's x and y
 * made at construction. renderInLayer builds the graph, a category x axis, a value y axis and the
 * plot, then fits and widens the ranges. Tapping a symbol swaps in one coordinate annotation, held
 * through a QPointer. killGraph removes that annotation before the base class tears the graph
 * down, and the destructor runs killGraph.
 */
#include "tools/charts/SimpleScatterPlot.h"

#include "tools/charts/ChartAnnotation.h"
#include "tools/charts/ChartGraph.h"
#include "tools/charts/ChartHostingView.h"
#include "tools/charts/LineChart.h"
#include "tools/charts/ScatterPlot.h"

#include <QCategoryAxis>
#include <QValueAxis>

#include <cmath>

namespace {

// This identifier links the plot made in renderInLayer to the lookup in dataSourcePlot.
const QString PlotName = QStringLiteral("Data Source Plot");
const QString XKey = QStringLiteral("x");
const QString YKey = QStringLiteral("y");

} // namespace

SimpleScatterPlot::SimpleScatterPlot(const ChartInfo &data, QObject *parent)
    : BaseChart(data, parent)
{
    // The snapshot is taken once, so the plot reads these maps and not plotData() afterwards.
    for (const ChartData &point : plotData().chartData())
        m_plotNumbers.append({ { XKey, point.xValue() }, { YKey, point.value() } });
}

SimpleScatterPlot::~SimpleScatterPlot()
{
    // Running killGraph here removes the annotation while the graph can still be reached.
    killGraph();
}

const ChartTextStyle &SimpleScatterPlot::dataLabelStyle() const
{
    static const ChartTextStyle style = ChartTextStyle().withColor(imageColor());
    return style;
}

ScatterPlot *SimpleScatterPlot::dataSourcePlot() const
{
    ChartGraph *owner = graph();
    return owner ? qobject_cast<ScatterPlot *>(owner->plotWithIdentifier(PlotName)) : nullptr;
}

void SimpleScatterPlot::renderInLayer(ChartHostingView *hostingView, const GraphTheme *, bool)
{
    const QRectF bounds = hostingView->rect();
    auto *graph = new ChartGraph(bounds);
    addGraph(graph, hostingView);
    applyThemetoGraph(graph);
    setTitleDefaultsForGraph(graph, bounds);
    setPaddingDefaultsForGraph(graph, bounds);
    // QMarginsF order is left, top, right, bottom.
    graph->setPlotAreaFramePaddings(QMarginsF(20, 0, 10, 75));
    graph->setTitleTextStyle(graphTitleStyle());

    // The graph's theme styles a new axis set; the kind's own styles follow.
    auto *x = new QCategoryAxis;
    auto *y = new QValueAxis;
    graph->setAxisSet(x, y);
    applyStyletoXAxis(x);
    QList<QPair<QString, double>> labels;
    // Explicit axis labels win. Without them, each point's label is placed at its own xValue.
    if (!plotData().xAxisLabels().isEmpty()) {
        for (const ChartInfo::AxisLabel &label : plotData().xAxisLabels())
            labels.append({ label.first, label.second });
    } else {
        for (const ChartData &point : plotData().chartData())
            labels.append({ point.label(), point.xValue() });
    }
    setCustomLabels(x, labels);
    // 51 radians, as this chart has always turned them.
    x->setLabelsAngle(labelAngle(51.0));

    applyStyletoYAxis(y);

    auto *plot = new ScatterPlot;
    plot->setIdentifier(PlotName);
    plot->setDataLineStyle(majorGridLineStyle().withWidth(3));
    plot->setDataSource(this);
    plot->setDelegate(this);
    plot->setPlotSymbol(
        ScatterPlot::Symbol { 7, imageColor(), ChartLineStyle(1, darkImageColor()) });
    graph->addPlot(plot);

    // Ranges are first fitted to the plot, passed through LineChart::usableRange and then widened
    // by a factor of 1.15. The y labels are computed afterwards so that they match the final
    // range.
    graph->scaleToFitPlots({ plot });
    graph->setXRange(LineChart::usableRange(graph->xRange()).expandedBy(1.15));
    graph->setYRange(LineChart::usableRange(graph->yRange()).expandedBy(1.15));
    applyAutomaticLabels(y, graph->yRange(), 5, plotData().yDecimal());
}

void SimpleScatterPlot::killGraph()
{
    // The QPointer turns null if the annotation was already deleted, so removal is skipped. The
    // pointer is cleared either way.
    if (ChartGraph *owner = graph(); owner && m_symbolTextAnnotation)
        owner->removeAnnotation(m_symbolTextAnnotation);
    m_symbolTextAnnotation.clear();
    BaseChart::killGraph();
}

qsizetype SimpleScatterPlot::numberOfRecordsForPlot(Plot *)
{
    return m_plotNumbers.size();
}

double SimpleScatterPlot::numberForPlot(Plot *, Field field, qsizetype index)
{
    // An index out of range reads as 0 for either field.
    if (index < 0 || index >= m_plotNumbers.size())
        return 0;
    const QVariantMap &numbers = m_plotNumbers.at(index);
    if (field == Field::X)
        return numbers.value(XKey).toDouble();
    return ChartData::numberFrom(numbers.value(YKey));
}

std::optional<PlotDataSource::DataLabel> SimpleScatterPlot::dataLabelForPlot(
    Plot *, qsizetype index)
{
    return DataLabel { yLabelAtIndex(index), dataLabelStyle() };
}

void SimpleScatterPlot::scatterSymbolWasSelected(ScatterPlot *, qsizetype index)
{
    ChartGraph *owner = graph();
    if (!owner || index < 0 || index >= m_plotNumbers.size())
        return;
    // Removing the previous annotation first keeps at most one on the graph.
    if (m_symbolTextAnnotation)
        owner->removeAnnotation(m_symbolTextAnnotation);
    // The annotation is anchored at the point's data coordinates, with a (0, 20) offset, and reads
    // "(x label,y label)".
    const QPointF anchor(
        numberForPlot(nullptr, Field::X, index), numberForPlot(nullptr, Field::Y, index));
    auto *annotation = new ChartAnnotation(
        QStringLiteral("(%1,%2)").arg(xLabelAtIndex(index), yLabelAtIndex(index)), tickStyle(),
        anchor, QPointF(0, 20));
    owner->addAnnotation(annotation);
    m_symbolTextAnnotation = annotation;
}

ChartRange SimpleScatterPlot::willChangePlotRange(
    ChartGraph *, const ChartRange &newRange, Qt::Orientation coordinate)
{
    // Vertical ranges pass through unchanged.
    if (coordinate != Qt::Horizontal)
        return newRange;
    const ChartRange global(-1, 6);
    ChartRange range = newRange;
    // First the end, then the start, into the global range.
    if (!global.contains(range.end()))
        range.location
            += (range.end() > global.end() ? global.end() : global.location) - range.end();
    if (!global.contains(range.location))
        range.location = range.location < global.location ? global.location : global.end();
    return range;
}
