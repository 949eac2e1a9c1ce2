/*
 * Draws the chart's points as a pie on a new graph inside the hosting view, with the chart itself
 * serving as the pie's data source and delegate. renderInLayer builds the graph, its title,
 * paddings, the shading overlay, the plot and the legend in one pass. After that the plot calls
 * back per slice index for widths, labels and legend titles. A slice tap builds a bar chart from
 * that point's child chart and pushes it on the parent screen's navigation stack.
 */
#include "tools/charts/SimplePieChart.h"

#include "tools/charts/ChartGraph.h"
#include "tools/charts/ChartHostViewController1.h"
#include "tools/charts/ChartHostingView.h"
#include "tools/charts/ColoredBarChart.h"
#include "tools/charts/GraphTheme.h"
#include "tools/charts/PiePlot.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/ViewController.h"

#include <QLoggingCategory>
#include <QRadialGradient>
#include <QtMath>

// Declares lcCharts so the drill-down warning below can log under that category.
Q_DECLARE_LOGGING_CATEGORY(lcCharts)

SimplePieChart::SimplePieChart(const ChartInfo &data, QObject *parent)
    : BaseChart(data, parent)
{
}

SimplePieChart::~SimplePieChart() = default;

const ChartTextStyle &SimplePieChart::dataLabelStyle()
{
    // A function-local static is built once, on the first call, and then shared by every instance.
    static const ChartTextStyle style = ChartTextStyle().withColor(Qt::white);
    return style;
}

PiePlot *SimplePieChart::piePlot() const
{
    ChartGraph *first = graph();
    // This is null before renderInLayer has added a graph. The plot is found by the title that
    // renderInLayer set as its identifier, and qobject_cast gives null if that plot is not a
    // PiePlot.
    return first ? qobject_cast<PiePlot *>(first->plotWithIdentifier(title())) : nullptr;
}

void SimplePieChart::renderInLayer(ChartHostingView *hostingView, const GraphTheme *theme, bool)
{
    const QRectF bounds = hostingView->rect();
    auto *graph = new ChartGraph(bounds);
    addGraph(graph, hostingView);
    applyThemetoGraph(graph);
    // A host's theme wins over the chart's own.
    applyTheme(theme, graph, GraphTheme::themeNamed(GraphTheme::DarkGradientTheme));

    graph->setGraphTitle(title());
    // Title metrics follow the view height. For a height of 400 the font is 20 and the
    // displacement is about 22.2, so the top padding set below is about 44.4.
    graph->setTitleTextStyle(
        ChartTextStyle(QStringLiteral("Helvetica-Bold"), bounds.height() / 20, Qt::gray));
    graph->setTitleDisplacement(QPointF(0, bounds.height() / 18));
    // For a width of 600 the left, right and bottom paddings are each 30.
    const double side = bounds.width() / 20;
    graph->setPaddings(QMarginsF(side, 2 * graph->titleDisplacement().y(), side, side));
    // A pie has no axes, so the axis set is cleared.
    graph->setAxisSet(nullptr, nullptr);

    // In ObjectBoundingMode the centre and radius are fractions of the filled shape's box. The
    // slice fill therefore stays clear in the middle, darkens to 0.3 alpha at 90% of the radius
    // and reaches 0.7 at the rim.
    QRadialGradient overlay(0.5, 0.5, 0.5);
    overlay.setCoordinateMode(QGradient::ObjectBoundingMode);
    overlay.setColorAt(0.0, QColor(0, 0, 0, 0));
    overlay.setColorAt(0.9, QColor::fromRgbF(0, 0, 0, 0.3f));
    overlay.setColorAt(1.0, QColor::fromRgbF(0, 0, 0, 0.7f));

    auto *pie = new PiePlot;
    pie->setDataSource(this);
    pie->setDelegate(this);
    const QRectF frame = hostingView->geometry();
    const QMarginsF paddings = graph->paddings();
    // The height pairs with the left padding and the width with the top one.
    pie->setPieRadius(std::min(0.7 * (frame.height() - 2 * paddings.left()) / 2,
        0.7 * (frame.width() - 2 * paddings.top()) / 2));
    pie->setIdentifier(title());
    // Slices start at π/4 radians and run counterclockwise from there.
    pie->setStartAngle(M_PI_4);
    pie->setSliceDirection(PiePlot::Direction::CounterClockwise);
    pie->setOverlayFill(QBrush(overlay));
    // The label rotation is measured from each slice's radius, so -π/2 turns each label a quarter
    // turn away from the radial direction.
    pie->setLabelRotationRelativeToRadius(true);
    pie->setLabelRotation(-M_PI_2);
    pie->setLabelOffset(-50);
    graph->addPlot(pie);

    ChartGraph::LegendStyle legend;
    legend.numberOfColumns = 1;
    legend.fill = Qt::white;
    legend.border = ChartLineStyle();
    legend.textStyle = ChartTextStyle();
    legend.cornerRadius = 5;
    // For a width of 600 the legend is moved 40 to the left and not moved vertically.
    legend.displacement = QPointF(-10 - bounds.width() / 20, 0);
    graph->showLegend(legend);
}

double SimplePieChart::numberForPlot(Plot *, Field field, qsizetype index)
{
    // SliceWidth is the point's y value. Any other field asked for gets the index as a number.
    return field == Field::SliceWidth ? yAtIndex(index) : double(index);
}

std::optional<PlotDataSource::DataLabel> SimplePieChart::dataLabelForPlot(Plot *, qsizetype index)
{
    // The label is the y value formatted by wholeNumber with '%' appended, drawn in the shared
    // white style.
    return DataLabel { wholeNumber(yAtIndex(index)) + QLatin1Char('%'), dataLabelStyle() };
}

std::optional<QString> SimplePieChart::legendTitleForSlice(Plot *, qsizetype index)
{
    return xLabelAtIndex(index);
}

void SimplePieChart::dataLabelWasSelected(Plot *plot, qsizetype index)
{
    logDataLabelSelection(plot, index);
}

// Drill-down needs a child chart that has data and a navigation controller reached through the
// parent view controller. Missing either makes the tap do nothing, and a missing navigation
// controller also logs a warning.
void SimplePieChart::pieSliceWasSelected(PiePlot *, qsizetype index)
{
    const ChartInfo *child = chartDataAtIndex(index).childChart();
    if (!child || child->chartData().isEmpty())
        return;
    ViewController *parent = parentViewController();
    NavigationController *navigation = parent ? parent->navigationController() : nullptr;
    if (!navigation) {
        qCWarning(lcCharts, "A drill-down chart has no navigation stack to go on");
        return;
    }
    // The bar chart is built from the child ChartInfo and given the same parent view controller.
    // The host takes ownership of it through the moved unique_ptr, and the push is animated.
    auto bars = std::make_unique<ColoredBarChart>(*child);
    bars->setParentViewController(parent);
    auto *host = new ChartHostViewController1;
    host->setPlotItem(std::move(bars));
    navigation->push(host, true);
}
