/*
 * Shows the chart's points as bars. The constructor reads the numbers and their extremes, and
 * renderInLayer() builds the graph, then an x axis, a y axis and finally the bar plot, whose
 * ranges and tick labels need the y axis made before it. The plot asks this object, as its data
 * source and delegate, for each bar's position, height, fill and label, and reports taps through
 * barWasSelected().
 */
#include "tools/charts/BarChart.h"

#include "tools/charts/BarPlot.h"
#include "tools/charts/ChartAnimation.h"
#include "tools/charts/ChartGraph.h"
#include "tools/charts/ChartHostingView.h"
#include "utilities/DeviceHelper.h"

#include <QValueAxis>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

const QString MainPlotName = QStringLiteral("MainPlot");

} // namespace

BarChart::BarChart(const ChartInfo &data, QObject *parent)
    : BaseChart(data, parent)
{
    // One number per point, in point order; a bar's index is its place in this list.
    for (const ChartData &point : plotData().chartData())
        m_plotNumbers.append(point.numericValue());
    if (!m_plotNumbers.isEmpty()) {
        const auto [low, high] = std::minmax_element(m_plotNumbers.cbegin(), m_plotNumbers.cend());
        m_minValue = *low;
        m_maxValue = *high;
    }
    prepareRandomFills();
}

BarChart::~BarChart() = default;

BarPlot *BarChart::barPlot() const
{
    ChartGraph *owner = graph();
    return owner ? qobject_cast<BarPlot *>(owner->plotWithIdentifier(MainPlotName)) : nullptr;
}

ChartRange BarChart::yRange(const QList<double> &values)
{
    if (values.isEmpty())
        return ChartRange(0, 1);
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    const float minimum = float(*low);
    const float maximum = float(*high);
    const float count = float(values.size());
    const float span = maximum - minimum;
    // Margins of span/count go below and above: 2, 4, 6 give span 4, location 2-4/3≈0.67 and
    // length 4+8/3≈6.67, so the axis runs from about 0.67 to 7.33.
    float location = minimum - span / count;
    float length = span + 2 * span / count;
    // Non-negative values whose lower margin dips below zero start at 0 and keep their top: 1, 5
    // give location -1 and length 8, which become 0 and 7.
    if (location < 0 && minimum >= 0) {
        length = location + length;
        location = 0;
    }
    // A single value runs from 0 to 5% above it: 3 gives 0 to 3.15.
    if (values.size() == 1) {
        location = 0;
        length = minimum * 1.05f;
    }
    // Equal values, or a single 0, leave no span: the bars get room over
    // (or under) their value instead of an empty axis.
    if (!(std::fabs(length) > 0) || !std::isfinite(length)) {
        // Values 4, 4 give 0 to 4.2; -2, -2 give -2.1 to 0; all zeros give 0 to 1.
        const float reach = std::fabs(maximum) > 0 ? std::fabs(maximum) * 1.05f : 1.0f;
        location = maximum < 0 ? -reach : 0;
        length = reach;
    }
    return ChartRange(double(location), double(length));
}

double BarChart::yMajorInterval(const QList<double> &values)
{
    if (values.isEmpty())
        return 0;
    if (values.size() == 1)
        return values.first();
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    // The span over the count: 2, 4, 6 give 4/3≈1.33, and equal values give 0.
    return double((float(*high) - float(*low)) / float(values.size()));
}

void BarChart::renderInLayer(ChartHostingView *hostingView, const GraphTheme *theme, bool)
{
    createGraph(hostingView, theme);
    // The graph's theme styles a new axis set; the kind's own styles follow.
    graph()->setAxisSet(new QValueAxis, new QValueAxis);
    createXAxis();
    m_yAxis = createYAxis();
    createMainPlot();
}

void BarChart::createGraph(ChartHostingView *hostingView, const GraphTheme *)
{
    m_selectedIndex = -1;
    const QRectF bounds = hostingView->rect();
    auto *graph = new ChartGraph(bounds);
    addGraph(graph, hostingView);
    applyThemetoGraph(graph);
    setTitleDefaultsForGraph(graph, bounds);
    setPaddingDefaultsForGraph(graph, bounds);
    graph->setPlotAreaFramePaddings(QMarginsF(60, 40, 10, 10));
}

QValueAxis *BarChart::createXAxis()
{
    QValueAxis *axis = graph()->xAxis();
    axis->setTickType(QValueAxis::TicksDynamic);
    // One tick per unit from 0, matching numberForPlot(), which puts bar i at x = i.
    axis->setTickAnchor(0);
    axis->setTickInterval(1);
    axis->setMinorTickCount(0);
    axis->setGridLinePen(majorGridLineStyle().pen());
    axis->setMinorGridLinePen(minorGridLineStyle().pen());
    axis->setLinePen(axislineStyle().pen());
    axis->setLabelsVisible(false);
    return axis;
}

QValueAxis *BarChart::createYAxis()
{
    QValueAxis *axis = graph()->yAxis();
    axis->setMinorTickCount(5);
    axis->setGridLinePen(majorGridLineStyle().pen());
    axis->setMinorGridLinePen(minorGridLineStyle().pen());
    axis->setLinePen(axislineStyle().pen());
    // 45 radians, as this chart has always turned them.
    axis->setLabelsAngle(labelAngle(45.0));
    const ChartTextStyle title = axisTitleStyle();
    axis->setTitleFont(title.font());
    axis->setTitleBrush(title.color);
    const ChartTextStyle ticks = tickStyle();
    axis->setLabelsFont(ticks.font());
    axis->setLabelsColor(ticks.color);
    axis->setTitleText(ChartGraph::plainLabel(plotData().ytitle()));
    axis->setTitleVisible(!plotData().ytitle().isEmpty());
    return axis;
}

void BarChart::createMainPlot()
{
    ChartGraph *owner = graph();
    auto *bars = new BarPlot;
    bars->setLineStyle(ChartLineStyle(1.0, Qt::white));
    bars->setBarWidth(0.75);
    bars->setBarCornerRadius(4);
    bars->setDataSource(this);
    bars->setDelegate(this);
    bars->setIdentifier(MainPlotName);
    owner->addPlot(bars);
    // This call comes after addPlot, since it finds the plot through the graph by its identifier
    // and does nothing before that.
    setLabelPosition();

    if (const std::optional<ChartRange> enclosing = bars->plotRange(Qt::Horizontal))
        owner->setXRange(enclosing->expandedBy(1.05));
    const ChartRange vertical = yRange(m_plotNumbers);
    owner->setYRange(vertical);
    const quint64 digits = plotData().yDecimal();
    const double interval = yMajorInterval(m_plotNumbers);
    if (std::isfinite(interval) && interval > 0) {
        applyAutomaticLabels(m_yAxis, interval, digits);
    } else {
        // Nothing to count in: the ticks follow the range, no closer than
        // the labels' digits tell apart.
        const double finest = std::pow(10.0, -double(std::min<quint64>(digits, 15)));
        applyAutomaticLabels(m_yAxis, std::max(niceInterval(vertical.length, 5), finest), digits);
    }

    // A picture drawn off screen is taken at once: its bars stand grown.
    if (renderingOffscreen())
        return;
    bars->setGrowth(0);
    ChartAnimation::sharedInstance()->animate(bars, "growth", 0.0, 1.0, 2.0, QEasingCurve::Linear);
}

void BarChart::setLabelPosition()
{
    BarPlot *bars = barPlot();
    if (!bars)
        return;
    // On a phone, or with any bar selected, labels stay unturned at offset -5; on a tablet with
    // none selected every bar is labelled, so the labels turn a quarter turn.
    if (!DeviceHelper::isIPAD() || m_selectedIndex >= 0) {
        bars->setLabelRotation(0);
        bars->setLabelOffset(-5);
    } else {
        bars->setLabelRotation(M_PI_2);
        bars->setLabelOffset(0);
    }
}

double BarChart::numberForPlot(Plot *, Field field, qsizetype index)
{
    // Bar i stands at x = i with the i-th number as its height; an index out of range gets 0.
    if (field == Field::BarLocation)
        return double(index);
    return index >= 0 && index < m_plotNumbers.size() ? m_plotNumbers.at(index) : 0;
}

std::optional<QBrush> BarChart::fillForRecord(Plot *, qsizetype index)
{
    // The selected bar takes the image colour over its own fill; an index with no prepared fill
    // gets none.
    if (index == m_selectedIndex)
        return QBrush(imageColor());
    const QList<QBrush> fills = prerandomFills();
    if (index >= 0 && index < fills.size())
        return fills.at(index);
    return std::nullopt;
}

std::optional<PlotDataSource::DataLabel> BarChart::dataLabelForPlot(Plot *, qsizetype index)
{
    const bool shown = index == m_selectedIndex || (DeviceHelper::isIPAD() && m_selectedIndex < 0);
    if (!shown)
        return std::nullopt;
    // With nothing selected, the tablet's labels are trimmed to 18 characters; the selected bar
    // shows its full x label.
    const QString label
        = m_selectedIndex < 0 ? trimLabel(xLabelAtIndex(index), 18) : xLabelAtIndex(index);
    return DataLabel { QStringLiteral("(%1, %2)").arg(label, yLabelAtIndex(index)), tickStyle(),
        themeBackgroundFill() };
}

void BarChart::barWasSelected(BarPlot *plot, qsizetype index)
{
    // Tapping the selected bar clears the selection; tapping another bar moves the selection
    // there.
    m_selectedIndex = index == m_selectedIndex ? -1 : index;
    setLabelPosition();
    if (plot)
        plot->reloadData();
}
