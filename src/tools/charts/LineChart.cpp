/*
 * Builds a line chart on a hosting view: a graph with a category x axis and a value y axis, a main
 * scatter plot of every record, and a hidden two-record scatter plot that serves as a touch
 * cursor. The chart is the data source and delegate of both plots and the plot-space delegate of
 * the graph, and finds each plot again by its identifier. Press, drag and release events update
 * m_touchPlotX and m_touchIndex, then reload the touch plot, which reads them back through
 * numberForPlot and dataLabelForPlot. renderInLayer must set m_yAxis before createMainPlot, which
 * labels that axis.
 */
#include "tools/charts/LineChart.h"

#include "tools/charts/ChartGraph.h"
#include "tools/charts/ChartHostingView.h"
#include "tools/charts/ScatterPlot.h"
#include "utilities/DeviceHelper.h"

#include <QCategoryAxis>
#include <QValueAxis>
#include <QtMath>

#include <cmath>
#include <limits>

namespace {

const QString MainPlotName = QStringLiteral("MainPlot");
const QString TouchPlotName = QStringLiteral("TouchPlot");

} // namespace

// Finds the indices of the lowest and highest values once, so that the touch plot can span them on
// every reload.
LineChart::LineChart(const ChartInfo &data, QObject *parent)
    : BaseChart(data, parent)
{
    const QList<ChartData> &points = plotData().chartData();
    // The scan starts at 1 because both indices start at record 0. The comparisons are strict and
    // done in single precision, so ties keep the earliest index. Empty data leaves both at 0.
    for (qsizetype index = 1; index < points.size(); ++index) {
        const float value = float(points.at(index).numericValue());
        if (value < float(points.at(m_minYValue).numericValue()))
            m_minYValue = index;
        if (value > float(points.at(m_maxYValue).numericValue()))
            m_maxYValue = index;
    }
}

LineChart::~LineChart() = default;

ChartTextStyle &LineChart::dataLabelStyle()
{
    // One function-local static, so every line chart shares and recolours the same style.
    static ChartTextStyle style;
    return style;
}

ChartRange LineChart::usableRange(const ChartRange &range)
{
    if (range.isUsable())
        return range;
    // A range that is not usable is rebuilt around its location, or around 0 when that is not
    // finite. The room on each side is a tenth of the centre's size, and at least 1. For example,
    // a location of 50 gives room 5 and ChartRange(45, 10), and a location of 3 gives room 1 and
    // ChartRange(2, 2).
    const double centre = std::isfinite(range.location) ? range.location : 0;
    const double room = std::max(1.0, std::fabs(centre) * 0.1);
    return ChartRange(centre - room, 2 * room);
}

// The animated flag is ignored.
void LineChart::renderInLayer(ChartHostingView *hostingView, const GraphTheme *theme, bool)
{
    createGraph(hostingView, theme);
    // The graph's theme styles a new axis set; the kind's own styles follow.
    graph()->setAxisSet(new QCategoryAxis, new QValueAxis);
    m_xAxis = createXAxis();
    m_yAxis = createYAxis();
    createMainPlot();
    createTouchPlot();
}

// The theme argument is unused; the graph is styled through applyThemetoGraph.
void LineChart::createGraph(ChartHostingView *hostingView, const GraphTheme *)
{
    const QRectF bounds = hostingView->rect();
    auto *graph = new ChartGraph(bounds);
    addGraph(graph, hostingView);
    applyThemetoGraph(graph);
    setTitleDefaultsForGraph(graph, bounds);
    setPaddingDefaultsForGraph(graph, bounds);
}

QValueAxis *LineChart::createXAxis()
{
    auto *axis = qobject_cast<QCategoryAxis *>(graph()->xAxis());
    // When the x axis is not a category axis, it is returned without styling or custom labels.
    if (!axis)
        return graph()->xAxis();
    applyStyletoXAxis(axis);
    QList<QPair<QString, double>> labels;
    // The data's own x axis labels take precedence; otherwise each point's label is placed at its
    // x value. Both are passed through trimLabel with 15.
    if (!plotData().xAxisLabels().isEmpty()) {
        for (const ChartInfo::AxisLabel &label : plotData().xAxisLabels())
            labels.append({ trimLabel(label.first, 15), label.second });
    } else {
        for (const ChartData &point : plotData().chartData())
            labels.append({ trimLabel(point.label(), 15), point.xValue() });
    }
    setCustomLabels(axis, labels);
    axis->setLabelsAngle(labelAngle(M_PI / 7));
    return axis;
}

QValueAxis *LineChart::createYAxis()
{
    QValueAxis *axis = graph()->yAxis();
    applyStyletoYAxis(axis);
    return axis;
}

void LineChart::createMainPlot()
{
    ChartGraph *owner = graph();
    auto *main = new ScatterPlot;
    main->setIdentifier(MainPlotName);
    main->setLabelOffset(4);
    main->setDataLineStyle(majorGridLineStyle().withWidth(2));
    main->setDataSource(this);
    main->setDelegate(this);
    main->setPlotSymbol(
        ScatterPlot::Symbol { 5, imageColor(), ChartLineStyle(1, darkImageColor()) });
    owner->addPlot(main);

    // Only the main plot is fitted, so the touch cursor never widens the ranges.
    owner->scaleToFitPlots({ main });
    const ChartRange x = usableRange(owner->xRange());
    const ChartRange y = usableRange(owner->yRange());
    owner->setXRange(x.expandedBy(1.15));
    owner->setYRange(y.expandedBy(1.15));
    // Labels are computed from the y range just set, so this must come after setYRange.
    applyAutomaticLabels(m_yAxis, owner->yRange(), 5, plotData().yDecimal());
    owner->setAllowsUserInteraction(true);
    // Makes this chart receive the press, drag and release events and the range-change requests
    // below.
    owner->setPlotSpaceDelegate(this);
}

void LineChart::createTouchPlot()
{
    m_touchIndex = 0;
    auto *touch = new ScatterPlot;
    touch->setIdentifier(TouchPlotName);
    touch->setHidden(true);
    touch->setDataLineStyle(majorGridLineStyle().withWidth(2));
    touch->setDataSource(this);
    touch->setDelegate(this);
    touch->setPlotSymbol(
        ScatterPlot::Symbol { 5, imageColor(), ChartLineStyle(1, darkImageColor()) });
    // The cursor starts hidden at record 0, matching m_touchIndex.
    m_touchPlotX = xAtIndex(0);
    graph()->addPlot(touch);
}

ScatterPlot *LineChart::touchPlot() const
{
    ChartGraph *owner = graph();
    return owner ? qobject_cast<ScatterPlot *>(owner->plotWithIdentifier(TouchPlotName)) : nullptr;
}

ScatterPlot *LineChart::mainPlot() const
{
    ChartGraph *owner = graph();
    return owner ? qobject_cast<ScatterPlot *>(owner->plotWithIdentifier(MainPlotName)) : nullptr;
}

void LineChart::showHideTouchPlot(bool hide)
{
    ScatterPlot *touch = touchPlot();
    // Returning early when the state is unchanged avoids a needless reload of the main plot.
    if (!touch || touch->isHidden() == hide)
        return;
    touch->setHidden(hide);
    // The main plot's labels show only while the cursor is hidden.
    if (ScatterPlot *main = mainPlot())
        main->reloadData();
}

qsizetype LineChart::numberOfRecordsForPlot(Plot *plot)
{
    if (!plot)
        return 0;
    // The main plot has one record per point. The touch plot has two: record 0 at the lowest value
    // and record 1 at the highest, both at m_touchPlotX, which draws a vertical line. With no data
    // it has none.
    if (plot->identifier() == MainPlotName)
        return plotData().chartData().size();
    if (plot->identifier() == TouchPlotName)
        return plotData().chartData().isEmpty() ? 0 : 2;
    return 0;
}

double LineChart::numberForPlot(Plot *plot, Field field, qsizetype index)
{
    if (plot && plot->identifier() == TouchPlotName) {
        if (field == Field::X)
            return m_touchPlotX;
        // For example, with values 4, 9, 1, record 0 is drawn at y 1 (index 2) and record 1 at y 9
        // (index 1).
        return yAtIndex(index == 0 ? m_minYValue : m_maxYValue);
    }
    return field == Field::X ? xAtIndex(index) : yAtIndex(index);
}

std::optional<PlotDataSource::DataLabel> LineChart::dataLabelForPlot(Plot *plot, qsizetype index)
{
    ChartTextStyle &style = dataLabelStyle();
    // The shared style takes the current image colour on every call, before any other check.
    style = style.withColor(imageColor());
    if (!plot)
        return std::nullopt;
    // Only the top end of the cursor carries the readout, built from the x and y labels of the
    // point under the cursor.
    if (plot->identifier() == TouchPlotName && index == 1) {
        return DataLabel { QStringLiteral("(%1,%2)").arg(
                               xLabelAtIndex(m_touchIndex), yLabelAtIndex(m_touchIndex)),
            style, themeBackgroundFill() };
    }
    if (plot->identifier() == MainPlotName && DeviceHelper::isIPAD()) {
        const ScatterPlot *touch = touchPlot();
        if (!touch || touch->isHidden())
            return DataLabel { yLabelAtIndex(index), style, themeBackgroundFill() };
    }
    return std::nullopt;
}

void LineChart::moveTouchPlotTo(const QPointF &graphPoint)
{
    ChartGraph *owner = graph();
    const QList<ChartData> &points = plotData().chartData();
    if (!owner || points.isEmpty())
        return;
    const QPointF plotPoint = owner->plotPointForGraphPoint(graphPoint);
    // The x is rounded to a whole number and then clamped between the first and the last point's
    // x, in either order. It is not snapped onto a point here; plotSpaceUpEvent does that.
    m_touchPlotX = std::round(plotPoint.x());
    // Held between the first and the last point, compared in single
    // precision.
    const double first = points.first().xValue();
    const double last = points.last().xValue();
    const double low = std::min(first, last);
    const double high = std::max(first, last);
    if (float(m_touchPlotX) < float(low))
        m_touchPlotX = low;
    else if (float(m_touchPlotX) > float(high))
        m_touchPlotX = high;

    // An exact x match wins. Otherwise the nearest point is chosen, and ties keep the earliest.
    // For example, with x values 0, 1, 2, a touch at 1.6 rounds to 2 and matches index 2, and a
    // touch at 5.3 rounds to 5 and is clamped to 2.
    qsizetype found = -1;
    for (qsizetype index = 0; index < points.size(); ++index) {
        if (points.at(index).xValue() == m_touchPlotX) {
            found = index;
            break;
        }
    }
    if (found < 0) {
        double nearest = std::numeric_limits<double>::max();
        for (qsizetype index = 0; index < points.size(); ++index) {
            const double distance = std::fabs(m_touchPlotX - points.at(index).xValue());
            if (distance < nearest) {
                nearest = distance;
                found = index;
            }
        }
    }
    m_touchIndex = qBound<qsizetype>(0, found, points.size() - 1);
    if (ScatterPlot *touch = touchPlot())
        touch->reloadData();
}

// A press on a hidden cursor shows it where the press was; a press while it is shown hides it.
// Every event handler here returns true.
bool LineChart::plotSpaceDownEvent(ChartGraph *, const QPointF &point)
{
    const ScatterPlot *touch = touchPlot();
    if (touch && touch->isHidden()) {
        showHideTouchPlot(false);
        moveTouchPlotTo(point);
    } else {
        showHideTouchPlot(true);
    }
    return true;
}

bool LineChart::plotSpaceDraggedEvent(ChartGraph *, const QPointF &point)
{
    // Dragging shows the cursor if needed and follows the finger.
    showHideTouchPlot(false);
    moveTouchPlotTo(point);
    return true;
}

bool LineChart::plotSpaceUpEvent(ChartGraph *, const QPointF &)
{
    // Snaps the cursor's x onto the chosen point.
    m_touchPlotX = xAtIndex(m_touchIndex);
    if (ScatterPlot *touch = touchPlot())
        touch->reloadData();
    return true;
}

ChartRange LineChart::willChangePlotRange(
    ChartGraph *graph, const ChartRange &newRange, Qt::Orientation coordinate)
{
    // The user cannot pan or zoom: every range stays as it was drawn.
    if (!graph)
        return newRange;
    // Returns the current range for the axis, so every proposed change is refused. Without a
    // graph, the proposal passes through.
    return coordinate == Qt::Horizontal ? graph->xRange() : graph->yRange();
}
