/*
 * Draws the points as bars. The constructor copies each point's numeric value into m_plotNumbers,
 * and renderInLayer builds a graph in the hosting view with the given theme, hidden x labels, a y
 * axis over yRange and one bar plot identified as "Bar Plot 1". That plot then calls back
 * numberForPlot for positions and heights, fillForRecord for each bar's fill and dataLabelForPlot
 * for its label, and barPlot finds it again by its identifier.
 */
#include "tools/charts/ColoredBarChart.h"

#include "core/UIColor.h"
#include "tools/charts/BarPlot.h"
#include "tools/charts/ChartGraph.h"
#include "tools/charts/ChartHostingView.h"
#include "tools/charts/GraphTheme.h"

#include <QValueAxis>
#include <QtMath>

ColoredBarChart::ColoredBarChart(const ChartInfo &data, QObject *parent)
    : BaseChart(data, parent)
{
    for (const ChartData &point : plotData().chartData())
        m_plotNumbers.append(point.numericValue());
}

ColoredBarChart::~ColoredBarChart() = default;

const ChartTextStyle &ColoredBarChart::dataLabelStyle()
{
    // Built once on first use: the default text style, in dark brown.
    static const ChartTextStyle style = ChartTextStyle().withColor(UIColor::darkBrown());
    return style;
}

BarPlot *ColoredBarChart::barPlot() const
{
    ChartGraph *first = graph();
    return first ? qobject_cast<BarPlot *>(first->plotWithIdentifier(QStringLiteral("Bar Plot 1")))
                 : nullptr;
}

ChartRange ColoredBarChart::yRange(const QList<double> &values)
{
    // Starts at 0, so with no values or only negative ones the range is 0 to 5. Values 30 and 70
    // give 0 to 75; a value of 120 gives 0 to 120. The largest value passes through float
    // precision.
    float largest = 0;
    for (double value : values)
        largest = std::max(largest, float(value));
    return ChartRange(0, largest < 80 ? double(largest) + 5 : double(largest));
}

void ColoredBarChart::renderInLayer(ChartHostingView *hostingView, const GraphTheme *theme, bool)
{
    const QRectF bounds = hostingView->rect();
    auto *graph = new ChartGraph(bounds);
    addGraph(graph, hostingView);
    // Only the host's theme; the chart's own plays no part here.
    applyTheme(theme, graph, GraphTheme::themeNamed(GraphTheme::DarkGradientTheme));
    setTitleDefaultsForGraph(graph, bounds);
    setPaddingDefaultsForGraph(graph, bounds);
    // Adds 60 left, 25 top, 20 right and 20 bottom to the default paddings, leaving room for the y
    // labels and title.
    graph->setPlotAreaFramePaddings(graph->plotAreaFramePaddings() + QMarginsF(60, 25, 20, 20));

    const ChartLineStyle major(1.0, QColor::fromRgbF(1, 1, 1, 0.75f));
    const ChartLineStyle minor(1.0, QColor::fromRgbF(1, 1, 1, 0.25f));

    // The graph's theme styles a new axis set; the kind's own styles follow.
    auto *x = new QValueAxis;
    auto *y = new QValueAxis;
    graph->setAxisSet(x, y);
    x->setTickType(QValueAxis::TicksDynamic);
    // One x tick per whole number, anchored at 0, so each bar index falls on a major grid line.
    x->setTickAnchor(0);
    x->setTickInterval(1);
    x->setMinorTickCount(0);
    x->setGridLinePen(major.pen());
    x->setMinorGridLinePen(minor.pen());
    x->setLineVisible(false);
    x->setLabelsVisible(false);

    // Nine minor ticks split each major y interval into ten.
    y->setMinorTickCount(9);
    y->setGridLinePen(major.pen());
    y->setMinorGridLinePen(minor.pen());
    y->setLineVisible(false);
    y->setLabelsAngle(labelAngle(M_PI_2));
    y->setTitleText(ChartGraph::plainLabel(plotData().ytitle()));
    y->setTitleVisible(!plotData().ytitle().isEmpty());

    auto *bars = new BarPlot;
    bars->setLineStyle(ChartLineStyle(1.0, Qt::white));
    bars->setBarWidth(0.75);
    bars->setBarCornerRadius(4);
    bars->setDataSource(this);
    bars->setIdentifier(QStringLiteral("Bar Plot 1"));
    // 45 radians, as this chart has always turned its labels.
    bars->setLabelRotation(45.0);
    graph->addPlot(bars);

    // Widens the bars' x range to 1.05 times its length about its midpoint; a range from 0 with
    // length 4 becomes length 4.2 starting at -0.1.
    if (const std::optional<ChartRange> enclosing = bars->plotRange(Qt::Horizontal))
        graph->setXRange(enclosing->expandedBy(double(1.05f)));
    const ChartRange vertical = yRange(m_plotNumbers);
    graph->setYRange(vertical);
    applyAutomaticLabels(y, vertical, 8, 1);
}

double ColoredBarChart::numberForPlot(Plot *, Field field, qsizetype index)
{
    // A bar's location is its index, so bars sit at 0, 1, 2 and so on; an out-of-range index gives
    // height 0.
    if (field == Field::BarLocation)
        return double(index);
    return index >= 0 && index < m_plotNumbers.size() ? m_plotNumbers.at(index) : 0;
}

std::optional<QBrush> ColoredBarChart::fillForRecord(Plot *, qsizetype)
{
    // randomFill is asked again for each bar at each drawing, so fills change between drawings.
    return randomFill();
}

std::optional<PlotDataSource::DataLabel> ColoredBarChart::dataLabelForPlot(Plot *, qsizetype index)
{
    // Reads as the point's x label followed by its value as a whole number in parentheses.
    return DataLabel { QStringLiteral("%1 (%2)").arg(
                           xLabelAtIndex(index), wholeNumber(yAtIndex(index))),
        dataLabelStyle() };
}
