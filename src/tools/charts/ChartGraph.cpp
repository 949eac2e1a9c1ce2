/*
 * A QChart subclass that places its own plot area instead of leaving it to Qt. relayout() derives
 * the area from the two sets of paddings and pins it with setPlotArea, then places the drawn
 * plot-area fill, the title item, the detached legend and the annotations, and emits
 * plotGeometryChanged. Each setter of a property that affects layout ends in relayout(). Plots are
 * held through QPointer and bound to the current axes when added and whenever the axes change.
 * Pointer events go to a tappable data label first and to the plot-space delegate otherwise.
 * Rendering lays the chart out, then renders its scene (or a temporary one) into an image or into
 * PDF data.
 */
#include "tools/charts/ChartGraph.h"

#include "tools/charts/ChartAnnotation.h"
#include "tools/charts/GraphTheme.h"
#include "tools/charts/Plot.h"
#include "tools/charts/PlotDelegate.h"
#include "tools/charts/PlotSpaceDelegate.h"
#include "utilities/ExceptionGuard.h"

#include <QAbstractSeries>
#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneResizeEvent>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QValueAxis>

#include <cmath>
#include <utility>

namespace {

// What Qt's legend puts around its entries' texts, in points: the swatch
// and the gaps beside it (besides the text's height), between two rows, and
// around the whole.
constexpr double LegendEntrySpacing = 18;
constexpr double LegendRowSpacing = 8;
constexpr double LegendMargin = 12;

// Keeps the top-left corner but makes each side at least 1, so paddings larger than the graph give
// a 1 × 1 rect instead of an empty or negative one: a width of 100 with left and right paddings of
// 60 gives width 1.
QRectF positiveRect(const QRectF &rect)
{
    return QRectF(
        rect.topLeft(), QSizeF(std::max(1.0, rect.width()), std::max(1.0, rect.height())));
}

} // namespace

ChartGraph::ChartGraph(const QRectF &frame, QGraphicsItem *parent)
    : QChart(parent)
{
    // No rounding, shadow or margins of Qt's own: the graph's paddings are the only space around
    // the plot area.
    setBackgroundRoundness(0);
    setDropShadowEnabled(false);
    setMargins(QMargins());
    if (QGraphicsLayout *chartLayout = layout())
        chartLayout->setContentsMargins(0, 0, 0, 0);
    setBackgroundPen(Qt::NoPen);
    setPlotAreaBackgroundVisible(false);
    legend()->setVisible(false);
    // Qt's own plot-area background stays where an earlier layout put it
    // when the fixed plot area moves: the graph draws its own, between the
    // background and the grid.
    m_plotAreaFill = new QGraphicsRectItem(this);
    m_plotAreaFill->setPen(Qt::NoPen);
    m_plotAreaFill->setBrush(Qt::NoBrush);
    m_plotAreaFill->setZValue(0.5);
    m_plotAreaFill->setAcceptedMouseButtons(Qt::NoButton);
    m_titleItem = new QGraphicsSimpleTextItem(this);
    // Above the legend (25) and the annotations (20).
    m_titleItem->setZValue(30);
    m_titleItem->setVisible(false);
    m_titleStyle = ChartTextStyle(QStringLiteral("Helvetica"), 14, Qt::gray);
    setGeometry(frame);
    // Plot-area changes that Qt makes by itself also reach the graph's listeners.
    connect(this, &QChart::plotAreaChanged, this, &ChartGraph::plotGeometryChanged);
}

ChartGraph::~ChartGraph()
{
    // The plots answer to the series, which the chart deletes: they go first.
    for (const QPointer<Plot> &plot : std::as_const(m_plots))
        delete plot.data();
}

// --- layout ------------------------------------------------------------------

void ChartGraph::setPaddings(const QMarginsF &paddings)
{
    m_paddings = paddings;
    relayout();
}

void ChartGraph::setPlotAreaFramePaddings(const QMarginsF &paddings)
{
    m_framePaddings = paddings;
    relayout();
}

QRectF ChartGraph::plotAreaFrame() const
{
    // For a 400 × 300 graph with paddings of 10 on every side this is (10, 10, 380 × 280).
    return positiveRect(QRectF(QPointF(0, 0), size()).marginsRemoved(m_paddings));
}

void ChartGraph::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    QChart::resizeEvent(event);
    // Laid out at once (not at Qt's next turn of the event loop): what is
    // drawn over the plots follows the new size at once too.
    relayout();
}

void ChartGraph::relayout()
{
    // A call made while this one runs returns at once, so nested layout work does not recurse into
    // it.
    if (m_layingOut)
        return;
    m_layingOut = true;
    const QRectF bounds(QPointF(0, 0), size());
    // The frame less its own paddings: frame (10, 10, 380 × 280) with a left padding of 40 and a
    // bottom padding of 30 gives (50, 10, 340 × 250).
    const QRectF area = positiveRect(plotAreaFrame().marginsRemoved(m_framePaddings));
    // The two-pass layout runs only when the area or the size changed. The fill, title, legend and
    // annotations below are placed on every call, because their text, style or entries can change
    // while the area stays the same.
    if (area != m_laidOutArea || bounds.size() != m_laidOutSize) {
        m_laidOutArea = area;
        m_laidOutSize = bounds.size();
        // Qt moves the plots into a new fixed plot area but leaves the axes
        // and the background where they were: the chart is laid out once
        // without it, then with it.
        if (QGraphicsLayout *chartLayout = layout()) {
            setPlotArea(QRectF());
            chartLayout->invalidate();
            chartLayout->activate();
            setPlotArea(area);
            chartLayout->invalidate();
            chartLayout->activate();
        } else {
            setPlotArea(area);
        }
    }

    m_plotAreaFill->setRect(area);
    m_titleItem->setText(m_title);
    m_titleItem->setFont(m_titleStyle.font());
    m_titleItem->setBrush(m_titleStyle.color);
    m_titleItem->setVisible(!m_title.isEmpty());
    m_titleItem->setPos(titleRect().topLeft());

    if (m_legendStyle)
        layoutLegend(bounds);
    for (ChartAnnotation *annotation : std::as_const(m_annotations))
        annotation->reposition(this);
    m_layingOut = false;
    // Emitted on every pass, even one where the area did not move.
    emit plotGeometryChanged();
}

QRectF ChartGraph::titleRect() const
{
    const QFontMetricsF metrics(m_titleStyle.font());
    const QSizeF size(metrics.horizontalAdvance(m_title), metrics.height());
    // With the frame centred at x 200, a title 80 wide, the frame top at 10 and a displacement of
    // (10, 4), the rect starts at (170, 6): 10 to the right and 4 higher.
    const QRectF frame = plotAreaFrame();
    // The title's top edge sits on the frame's top edge, then moves by the
    // displacement (whose y goes up).
    return QRectF(QPointF(frame.center().x() - size.width() / 2 + m_titleDisplacement.x(),
                      frame.top() - m_titleDisplacement.y()),
        size);
}

void ChartGraph::layoutNow()
{
    // Qt's layout is settled first, so size() and the axes are current when relayout() reads them;
    // both render paths call this.
    if (QGraphicsLayout *chartLayout = layout())
        chartLayout->activate();
    relayout();
}

// --- title -------------------------------------------------------------------

void ChartGraph::setGraphTitle(const QString &title)
{
    m_title = title;
    relayout();
}

void ChartGraph::setTitleTextStyle(const ChartTextStyle &style)
{
    m_titleStyle = style;
    relayout();
}

void ChartGraph::setTitleDisplacement(const QPointF &displacement)
{
    m_titleDisplacement = displacement;
    relayout();
}

// --- theme -------------------------------------------------------------------

void ChartGraph::takeTheme(const GraphTheme *theme)
{
    // A null or empty theme leaves the earlier one in force.
    if (!theme || theme->isNull())
        return;
    // Kept as a pointer, because styleAxis() reads it again when a later axis set arrives.
    m_theme = theme;
    setBackgroundBrush(theme->graphFill());
    m_plotAreaFill->setBrush(theme->plotAreaFill());
    // Only the title's colour follows the theme; its font is kept.
    m_titleStyle.color = theme->textColor();
    styleAxis(m_xAxis);
    styleAxis(m_yAxis);
    legend()->setLabelColor(theme->textColor());
    relayout();
}

void ChartGraph::styleAxis(QValueAxis *axis) const
{
    // Until a theme is taken, axes keep Qt's default look.
    if (!axis || !m_theme)
        return;
    axis->setLabelsColor(m_theme->textColor());
    axis->setTitleBrush(m_theme->textColor());
    axis->setLinePenColor(m_theme->lineColor());
    axis->setGridLineColor(m_theme->gridColor());
    axis->setMinorGridLineColor(m_theme->gridColor());
}

// --- axes and plot space -----------------------------------------------------

void ChartGraph::setAxisSet(QValueAxis *xAxis, QValueAxis *yAxis)
{
    // Every axis now on the chart is detached and deleted; m_xAxis and m_yAxis are QPointers, so
    // they drop to null with it.
    for (QAbstractAxis *old : axes()) {
        removeAxis(old);
        delete old;
    }
    m_xAxis = xAxis;
    m_yAxis = yAxis;
    if (xAxis) {
        addAxis(xAxis, Qt::AlignBottom);
        styleAxis(xAxis);
        // Only a usable stored range is pushed to the new axis; otherwise the axis keeps the range
        // it came with.
        if (m_xRange.isUsable())
            xAxis->setRange(m_xRange.minimum(), m_xRange.maximum());
    }
    if (yAxis) {
        addAxis(yAxis, Qt::AlignLeft);
        styleAxis(yAxis);
        if (m_yRange.isUsable())
            yAxis->setRange(m_yRange.minimum(), m_yRange.maximum());
    }
    // Every live plot is bound again to the new axes, which may be null.
    for (Plot *plot : allPlots())
        plot->attachAxes(m_xAxis, m_yAxis);
    relayout();
}

void ChartGraph::setXRange(const ChartRange &range)
{
    // The delegate may answer a different range; that answer is what is stored and shown.
    m_xRange = m_plotSpaceDelegate
        ? m_plotSpaceDelegate->willChangePlotRange(this, range, Qt::Horizontal)
        : range;
    // A range that is not usable is still stored but does not reach the axis.
    if (m_xAxis && m_xRange.isUsable())
        m_xAxis->setRange(m_xRange.minimum(), m_xRange.maximum());
    relayout();
}

void ChartGraph::setYRange(const ChartRange &range)
{
    m_yRange = m_plotSpaceDelegate
        ? m_plotSpaceDelegate->willChangePlotRange(this, range, Qt::Vertical)
        : range;
    if (m_yAxis && m_yRange.isUsable())
        m_yAxis->setRange(m_yRange.minimum(), m_yRange.maximum());
    relayout();
}

void ChartGraph::scaleToFitPlots(const QList<Plot *> &plots)
{
    // Unites the ranges that the given plots report for one coordinate. Null plots and plots
    // without a range are skipped, and if none reports a range the coordinate is left as it is.
    auto fit = [&plots](Qt::Orientation coordinate) -> std::optional<ChartRange> {
        std::optional<ChartRange> united;
        for (const Plot *plot : plots) {
            const std::optional<ChartRange> range
                = plot ? plot->plotRange(coordinate) : std::nullopt;
            if (!range)
                continue;
            if (!united) {
                united = range;
                continue;
            }
            const double low = std::min(united->minimum(), range->minimum());
            const double high = std::max(united->maximum(), range->maximum());
            // Spans 0…10 and 5…20 unite into a range starting at 0 with length 20. The result goes
            // through setXRange() or setYRange(), so the delegate still sees it.
            united = ChartRange(low, high - low);
        }
        return united;
    };
    if (const std::optional<ChartRange> x = fit(Qt::Horizontal))
        setXRange(*x);
    if (const std::optional<ChartRange> y = fit(Qt::Vertical))
        setYRange(*y);
}

QPointF ChartGraph::plotPointForGraphPoint(const QPointF &point)
{
    // Maps through the first series of the first plot in adding order whose series has axes, so
    // the mapping uses the graph's value axes. With no such plot, QChart maps without a given
    // series.
    for (Plot *plot : allPlots()) {
        const QList<QAbstractSeries *> series = plot->series();
        if (!series.isEmpty() && !series.first()->attachedAxes().isEmpty())
            return mapToValue(point, series.first());
    }
    return mapToValue(point);
}

QPointF ChartGraph::graphPointForPlotPoint(const QPointF &point)
{
    // The mirror of plotPointForGraphPoint(), choosing the same series.
    for (Plot *plot : allPlots()) {
        const QList<QAbstractSeries *> series = plot->series();
        if (!series.isEmpty() && !series.first()->attachedAxes().isEmpty())
            return mapToPosition(point, series.first());
    }
    return mapToPosition(point);
}

// --- plots -------------------------------------------------------------------

void ChartGraph::addPlot(Plot *plot)
{
    // Null plots and plots already added are ignored.
    if (!plot || m_plots.contains(plot))
        return;
    // Order matters here: the plot knows its graph, has its series in the chart and is bound to
    // the axes before it loads its data.
    plot->setParent(this);
    plot->setGraph(this);
    m_plots.append(plot);
    plot->attachToGraph(this);
    plot->attachAxes(m_xAxis, m_yAxis);
    plot->reloadData();
    relayout();
}

QList<Plot *> ChartGraph::allPlots() const
{
    QList<Plot *> plots;
    // Plots deleted since they were added are dropped from the answer.
    for (const QPointer<Plot> &plot : m_plots) {
        if (plot)
            plots.append(plot);
    }
    return plots;
}

Plot *ChartGraph::plotWithIdentifier(const QString &identifier) const
{
    for (Plot *plot : allPlots()) {
        // The first match in adding order wins.
        if (plot->identifier() == identifier)
            return plot;
    }
    return nullptr;
}

void ChartGraph::reloadData()
{
    for (Plot *plot : allPlots())
        plot->reloadData();
    relayout();
}

// --- legend ------------------------------------------------------------------

void ChartGraph::showLegend(const LegendStyle &style)
{
    m_legendStyle = style;
    QLegend *chartLegend = legend();
    // Detached, Qt no longer places the legend; layoutLegend() sets its geometry on each
    // relayout().
    chartLegend->detachFromChart();
    chartLegend->setVisible(true);
    chartLegend->setBackgroundVisible(true);
    chartLegend->setBrush(style.fill);
    // Without a border style the legend is drawn with no outline.
    chartLegend->setPen(style.border ? style.border->pen() : QPen(Qt::NoPen));
    chartLegend->setFont(style.textStyle.font());
    chartLegend->setAlignment(Qt::AlignLeft);
    chartLegend->setLabelColor(style.textStyle.color);
    chartLegend->setZValue(25);
    relayout();
}

QStringList ChartGraph::legendTitles() const
{
    QStringList titles;
    // Labels hold rich text, so each one is turned back into the text it shows.
    for (QLegendMarker *marker : legend()->markers())
        titles.append(textOfLabel(marker->label()));
    return titles;
}

void ChartGraph::layoutLegend(const QRectF &bounds)
{
    QLegend *chartLegend = legend();
    const QList<QLegendMarker *> markers = chartLegend->markers();
    const int columns = std::max(1, m_legendStyle->numberOfColumns);
    // Qt lays a detached legend out top to bottom and starts a new column
    // where the height runs out: the height of the rows makes the columns.
    const qsizetype count = std::max<qsizetype>(1, markers.size());
    // 5 markers in 2 columns give 3 rows. The loop then measures markers 0–2 as one column and 3–4
    // as the next, each column adding its widest text, plus one line height for the swatch, plus
    // the entry spacing.
    const qsizetype rows = (count + columns - 1) / columns;
    const QFontMetricsF metrics(chartLegend->font());
    const double line = metrics.height();
    double width = 0;
    for (qsizetype first = 0; first < markers.size(); first += rows) {
        double widest = 0;
        for (qsizetype index = first; index < std::min(first + rows, markers.size()); ++index)
            widest = std::max(
                widest, metrics.horizontalAdvance(textOfLabel(markers.at(index)->label())));
        width += widest + line + LegendEntrySpacing;
    }
    const QSizeF size(
        width + 2 * LegendMargin, double(rows) * (line + LegendRowSpacing) + 2 * LegendMargin);
    const QPointF corner = bounds.bottomRight()
        + QPointF(m_legendStyle->displacement.x(), -m_legendStyle->displacement.y());
    // The legend's bottom-right corner sits at the graph's corner, moved by the displacement with
    // its y pointing up.
    chartLegend->setGeometry(QRectF(corner - QPointF(size.width(), size.height()), size));
    chartLegend->update();
}

// --- annotations -------------------------------------------------------------

void ChartGraph::addAnnotation(ChartAnnotation *annotation)
{
    if (!annotation || m_annotations.contains(annotation))
        return;
    // As a child item it is deleted with the graph; its z value of 20 keeps it above the plots.
    annotation->setParentItem(this);
    m_annotations.append(annotation);
    annotation->reposition(this);
}

void ChartGraph::removeAnnotation(ChartAnnotation *annotation)
{
    // Annotations that were never added here are left alone and not deleted.
    if (!annotation || !m_annotations.removeOne(annotation))
        return;
    delete annotation;
}

QList<ChartAnnotation *> ChartGraph::annotations() const
{
    return m_annotations;
}

// --- mouse -------------------------------------------------------------------

std::pair<Plot *, qsizetype> ChartGraph::tappableDataLabelAt(const QPointF &point) const
{
    const QList<Plot *> plots = allPlots();
    // Walks the plots from the last added to the first, so the topmost plot wins. Hidden plots,
    // and plots whose delegate does not take label taps, are passed over.
    for (auto plot = plots.crbegin(); plot != plots.crend(); ++plot) {
        if ((*plot)->isHidden() || !(*plot)->delegate()
            || !(*plot)->delegate()->takesDataLabelTaps())
            continue;
        if (const qsizetype index = (*plot)->dataLabelIndexAt(point); index >= 0)
            return { *plot, index };
    }
    return { nullptr, -1 };
}

bool ChartGraph::pointingDeviceDownEvent(const QPointF &point)
{
    // Stored even when there is no label, which clears an earlier press.
    const auto [labelled, index] = tappableDataLabelAt(point);
    m_labelPressedPlot = labelled;
    m_labelPressedIndex = index;
    // A label press takes the whole gesture; the plot-space delegate hears nothing of it.
    if (labelled)
        return true;
    // The plot-space delegate is told only of presses inside the plot area, and only while
    // interaction is allowed.
    if (!m_allowsUserInteraction || !m_plotSpaceDelegate || !plotArea().contains(point))
        return false;
    // The delegate's answer decides whether the drag and release go to it afterwards.
    m_pointerDown = m_plotSpaceDelegate->plotSpaceDownEvent(this, point);
    return m_pointerDown;
}

bool ChartGraph::pointingDeviceDraggedEvent(const QPointF &point)
{
    // While a label is held down, drags are taken and go nowhere.
    if (m_labelPressedPlot)
        return true;
    if (!m_pointerDown || !m_allowsUserInteraction || !m_plotSpaceDelegate)
        return false;
    return m_plotSpaceDelegate->plotSpaceDraggedEvent(this, point);
}

bool ChartGraph::pointingDeviceUpEvent(const QPointF &point)
{
    if (m_labelPressedPlot) {
        Plot *pressed = m_labelPressedPlot;
        // The press state is cleared before the check, so the next gesture starts fresh.
        const qsizetype index = std::exchange(m_labelPressedIndex, -1);
        m_labelPressedPlot.clear();
        // Only a release over the same label of the same plot counts; a release anywhere else
        // drops the tap silently.
        if (tappableDataLabelAt(point) == std::pair<Plot *, qsizetype>(pressed, index)) {
            // Told once the release is over, as a tapped part is.
            QPointer<Plot> plot(pressed);
            // Queued so that the delegate runs after this event has been handled; the QPointer
            // skips a plot deleted in between.
            QMetaObject::invokeMethod(
                this,
                [plot, index] {
                    if (plot && plot->delegate())
                        guarded([&] { plot->delegate()->dataLabelWasSelected(plot, index); });
                },
                Qt::QueuedConnection);
        }
        return true;
    }
    if (!m_pointerDown || !m_allowsUserInteraction || !m_plotSpaceDelegate)
        return false;
    // Cleared before the delegate runs, so a release always ends the gesture.
    m_pointerDown = false;
    return m_plotSpaceDelegate->plotSpaceUpEvent(this, point);
}

// --- rendering ---------------------------------------------------------------

QImage ChartGraph::toImage(qreal scale) const
{
    // Laying out changes the chart, which a const method cannot do directly.
    auto *self = const_cast<ChartGraph *>(this);
    self->layoutNow();
    const QSizeF logical = size();
    // Sizes are rounded up: 300.5 × 200 points at scale 2 gives 601 × 400 pixels.
    const QSize pixels(
        int(std::ceil(logical.width() * scale)), int(std::ceil(logical.height() * scale)));
    // A graph of zero size gives a null image.
    if (pixels.isEmpty())
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // With this ratio the painter works in points, and the scene renders at full pixel density.
    image.setDevicePixelRatio(scale);
    // The white fill keeps the image opaque wherever the chart draws nothing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF target(QPointF(0, 0), logical);
    // In its own scene, the chart's region of that scene is rendered. Otherwise a temporary scene
    // holds the chart for the render and gives it back afterwards.
    if (QGraphicsScene *own = scene()) {
        own->render(&painter, target, sceneBoundingRect());
    } else {
        QGraphicsScene scratch;
        scratch.addItem(self);
        scratch.render(&painter, target, sceneBoundingRect());
        scratch.removeItem(self);
    }
    return image;
}

QByteArray ChartGraph::toPdf() const
{
    auto *self = const_cast<ChartGraph *>(this);
    self->layoutNow();
    const QSizeF logical = size();
    // A graph of zero size gives empty data.
    if (logical.isEmpty())
        return QByteArray();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setTitle(m_title);
        // At 72 dots per inch one unit is one point, which matches the page size given in points.
        writer.setResolution(72);
        // The page is exactly the graph's size, with no margins.
        writer.setPageSize(QPageSize(logical, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF target(QPointF(0, 0), logical);
        if (QGraphicsScene *own = scene()) {
            own->render(&painter, target, sceneBoundingRect());
        } else {
            QGraphicsScene scratch;
            scratch.addItem(self);
            scratch.render(&painter, target, sceneBoundingRect());
            scratch.removeItem(self);
        }
    }
    buffer.close();
    return data;
}

QString ChartGraph::textOfLabel(const QString &label)
{
    // Parsed as HTML and read back as plain text: "a &amp; b" gives "a & b", and tags are dropped.
    QTextDocument document;
    document.setHtml(label);
    return document.toPlainText();
}

// "<b>" becomes "&lt;b&gt;", which textOfLabel() turns back into "<b>".
QString ChartGraph::plainLabel(const QString &text)
{
    // The library lays its labels out as rich text: what a server sent
    // shows as it is, never as markup.
    return text.toHtmlEscaped();
}
