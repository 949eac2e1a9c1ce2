/*
 * Builds a pie chart: a graph without axes holding one PiePlot, with this chart as its data source
 * and delegate, plus a two-column legend. m_selectedIndex drives each slice's fill, radial offset,
 * legend title and data label; pieSliceWasSelected toggles it and reloads the plot, which queries
 * all of these again. m_piePlotIsRotating hides data labels during the opening quarter turn;
 * rotationFinished clears it and reloads after a delay.
 */
#include "tools/charts/PieChart.h"

#include "platform/Timing.h"
#include "tools/charts/ChartAnimation.h"
#include "tools/charts/ChartGraph.h"
#include "tools/charts/ChartHostingView.h"
#include "tools/charts/PiePlot.h"
#include "utilities/DeviceHelper.h"
#include "views/navigation/OrietnationViewController.h"

#include <QRadialGradient>
#include <QTimer>
#include <QtMath>

namespace {

const QString MainPlotName = QStringLiteral("MainPlot");

bool hostIsPortrait(ViewController *host)
{
    // A host that does not say counts as landscape.
    const auto *screen = qobject_cast<OrietnationViewController *>(host);
    return screen && (screen->orientation() == 1 || screen->orientation() == 2);
}

} // namespace

PieChart::PieChart(const ChartInfo &data, QObject *parent)
    : BaseChart(data, parent)
{
    // The colours are prepared once here and read back by fillForRecord on every reload, so a
    // slice keeps its colour across reloads.
    prepareRandomColors();
}

PieChart::~PieChart() = default;

const ChartTextStyle &PieChart::dataLabelStyle() const
{
    // The static is built from the tick style of whichever pie chart calls this first; later
    // charts reuse it unchanged.
    static const ChartTextStyle style = tickStyle().withColor(Qt::white);
    return style;
}

PiePlot *PieChart::piePlot() const
{
    ChartGraph *owner = graph();
    return owner ? qobject_cast<PiePlot *>(owner->plotWithIdentifier(MainPlotName)) : nullptr;
}

QPointF PieChart::centerAnchor() const
{
    // Off screen the picture's own shape decides, not the screen's.
    const ChartGraph *drawn = graph();
    // Rendering off screen with a graph compares the graph's height and width; otherwise the
    // host's orientation decides.
    const bool portrait = renderingOffscreen() && drawn
        ? drawn->size().height() > drawn->size().width()
        : hostIsPortrait(chartHostViewController());
    if (DeviceHelper::isIPAD())
        return portrait ? QPointF(0.5, 0.65) : QPointF(0.35, 0.5);
    return portrait ? QPointF(0.5, 0.7) : QPointF(0.25, 0.5);
}

void PieChart::renderInLayer(ChartHostingView *hostingView, const GraphTheme *theme, bool)
{
    createGraph(hostingView, theme);
    createLegend();
}

void PieChart::createGraph(ChartHostingView *hostingView, const GraphTheme *)
{
    // Every rebuild starts with no slice selected.
    m_selectedIndex = -1;
    const QRectF bounds = hostingView->rect();
    auto *graph = new ChartGraph(bounds);
    addGraph(graph, hostingView);
    applyThemetoGraph(graph);
    setTitleDefaultsForGraph(graph, bounds);
    setPaddingDefaultsForGraph(graph, bounds);
    graph->setAxisSet(nullptr, nullptr);

    // With object bounding mode the gradient spans the overlay ellipse. It is clear at the centre,
    // darkens to 0.3 alpha at 90% of the radius and to 0.7 at the rim.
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
    // The radius is 0.7 of half the smaller padded side. For example, a 400 by 300 frame with
    // paddings of 20 gives min(0.7 * 260 / 2, 0.7 * 360 / 2) = 91.
    pie->setPieRadius(std::min(0.7 * (frame.height() - 2 * paddings.left()) / 2,
        0.7 * (frame.width() - 2 * paddings.top()) / 2));
    pie->setIdentifier(MainPlotName);
    pie->setStartAngle(M_PI_4);
    pie->setSliceDirection(PiePlot::Direction::CounterClockwise);
    pie->setOverlayFill(QBrush(overlay));
    pie->setLabelRotationRelativeToRadius(true);
    pie->setLabelRotation(-M_PI_2);
    pie->setLabelOffset(-50);
    pie->setCenterAnchor(centerAnchor());

    // Rotating before the animation starts: a run without delays ends it at
    // once.
    m_piePlotIsRotating = true;
    // The guard makes the completion do nothing if the chart is gone by then.
    QPointer<PieChart> self(this);
    // Animates startAngle from pi/4 down by a quarter turn to -pi/4, over 2.0 with an InQuad
    // curve.
    ChartAnimation::sharedInstance()->animate(pie, "startAngle", pie->startAngle(),
        pie->startAngle() - M_PI_2, 2.0, QEasingCurve::InQuad, [self] {
            if (self)
                self->rotationFinished();
        });
    graph->addPlot(pie);
}

void PieChart::createLegend()
{
    ChartGraph *owner = graph();
    if (!owner)
        return;
    ChartGraph::LegendStyle legend;
    legend.numberOfColumns = 2;
    legend.fill = Qt::white;
    legend.border = majorGridLineStyle();
    legend.textStyle = tickStyle();
    legend.cornerRadius = 5;
    owner->showLegend(legend);
}

void PieChart::rotationFinished()
{
    m_piePlotIsRotating = false;
    // The timer uses this as its context, so it is dropped if the chart is destroyed. The reload
    // is what makes the data labels appear.
    QTimer::singleShot(Timing::msecs(0.4), this, [this] {
        if (PiePlot *pie = piePlot())
            pie->reloadData();
    });
}

double PieChart::numberForPlot(Plot *, Field field, qsizetype index)
{
    // Slice widths come from the y values; any other field gets the record index.
    return field == Field::SliceWidth ? yAtIndex(index) : double(index);
}

std::optional<QBrush> PieChart::fillForRecord(Plot *, qsizetype index)
{
    if (index == m_selectedIndex)
        return QBrush(imageColor());
    // An index outside the prepared colours gets no fill, so PiePlot falls back to the theme's
    // default fill.
    const QList<QColor> colours = prerandomColors();
    if (index >= 0 && index < colours.size())
        return QBrush(colours.at(index));
    return std::nullopt;
}

double PieChart::radialOffsetForSlice(Plot *, qsizetype index)
{
    return index == m_selectedIndex ? 25 : 0;
}

std::optional<QString> PieChart::legendTitleForSlice(Plot *, qsizetype index)
{
    // With nothing selected, every slice gets its trimmed x label. With a selection, only the
    // selected slice gets a title, "x, y", and the others are left empty.
    if (m_selectedIndex < 0)
        return trimLabel(xLabelAtIndex(index), 18);
    if (index == m_selectedIndex)
        return QStringLiteral("%1, %2").arg(xLabelAtIndex(index), yLabelAtIndex(index));
    return std::nullopt;
}

std::optional<PlotDataSource::DataLabel> PieChart::dataLabelForPlot(Plot *, qsizetype index)
{
    if (m_piePlotIsRotating)
        return std::nullopt;
    // A label shows on the selected slice, or on every slice on iPad while nothing is selected.
    const bool shown = index == m_selectedIndex || (DeviceHelper::isIPAD() && m_selectedIndex < 0);
    if (!shown)
        return std::nullopt;
    return DataLabel { yLabelAtIndex(index), dataLabelStyle() };
}

void PieChart::dataLabelWasSelected(Plot *plot, qsizetype index)
{
    logDataLabelSelection(plot, index);
}

void PieChart::pieSliceWasSelected(PiePlot *plot, qsizetype index)
{
    // Tapping the selected slice again clears the selection.
    m_selectedIndex = index == m_selectedIndex ? -1 : index;
    if (plot)
        plot->reloadData();
}
