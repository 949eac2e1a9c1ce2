/*
 * Presents records as a Qt Charts QPieSeries. attachToGraph creates the series and a click-through
 * overlay ellipse on the graph, and loadRecords rebuilds the slices from the data source. m_slices
 * holds one entry per record, null where a record has no slice, so record indices stay valid
 * although the series holds fewer slices; m_offsets runs parallel to it. Setters only store values
 * until the series exists, because applyAngles and graphGeometryChanged return without one. Radian
 * angles, the bottom-based anchor and the pixel radius are converted into Qt's degrees and
 * fractions whenever a setter runs or the graph's plot geometry changes.
 */
#include "tools/charts/PiePlot.h"

#include "tools/charts/ChartGraph.h"
#include "tools/charts/GraphTheme.h"
#include "tools/charts/PlotDataSource.h"
#include "tools/charts/PlotDelegate.h"
#include "utilities/ExceptionGuard.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>

#include <cmath>

PiePlot::PiePlot(QObject *parent)
    : Plot(parent)
{
}

PiePlot::~PiePlot() = default;

void PiePlot::setPieRadius(double radius)
{
    m_pieRadius = radius;
    graphGeometryChanged();
}

void PiePlot::setStartAngle(double radians)
{
    m_startAngle = radians;
    applyAngles();
}

void PiePlot::setSliceDirection(Direction direction)
{
    m_direction = direction;
    applyAngles();
}

void PiePlot::setCenterAnchor(const QPointF &anchor)
{
    m_centerAnchor = anchor;
    graphGeometryChanged();
}

void PiePlot::setOverlayFill(const std::optional<QBrush> &fill)
{
    m_overlayFill = fill;
    graphGeometryChanged();
}

void PiePlot::setLabelRotationRelativeToRadius(bool relative)
{
    m_labelsAlongRadius = relative;
    applyLabelPlacement();
}

QList<QAbstractSeries *> PiePlot::series() const
{
    // Before attachToGraph there is no series to report.
    if (!m_series)
        return {};
    return { m_series.data() };
}

QPieSlice *PiePlot::slice(qsizetype index) const
{
    return index >= 0 && index < m_slices.size() ? m_slices.at(index) : nullptr;
}

void PiePlot::attachToGraph(ChartGraph *graph)
{
    // The series has the graph as its parent.
    m_series = new QPieSeries(graph);
    graph->addSeries(m_series);
    // The delegate hears of the tap once the press is over: it may load the
    // slices again, which replaces the slice under the mouse.
    connect(m_series, &QPieSeries::clicked, this, [this](QPieSlice *tapped) {
        // Only the record index is captured, since the reload the delegate may trigger deletes the
        // tapped slice.
        const qsizetype index = m_slices.indexOf(tapped);
        if (index < 0)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, index] {
                if (delegate())
                    guarded([&] { delegate()->pieSliceWasSelected(this, index); });
            },
            Qt::QueuedConnection);
    });
    // Drawn above the slices at z 10; it accepts no buttons, so taps still reach the slices.
    m_overlay = new QGraphicsEllipseItem(graph);
    m_overlay->setPen(Qt::NoPen);
    m_overlay->setAcceptedMouseButtons(Qt::NoButton);
    m_overlay->setZValue(10);
    connect(graph, &ChartGraph::plotGeometryChanged, this, [this] { graphGeometryChanged(); });
    applyAngles();
}

void PiePlot::loadRecords(qsizetype count)
{
    if (!m_series)
        return;
    // Every rebuild discards all slices and offsets before asking the source again.
    m_series->clear();
    m_slices.clear();
    m_offsets.clear();
    PlotDataSource *source = dataSource();
    const GraphTheme *theme = graph() ? graph()->appliedTheme() : nullptr;
    double total = 0;
    QList<double> sizes;
    for (qsizetype index = 0; index < count; ++index) {
        const double size = source->numberForPlot(this, PlotDataSource::Field::SliceWidth, index);
        // A slice cannot be negative or unbounded; such a record shows none.
        sizes.append(std::isfinite(size) && size > 0 ? size : 0);
        total += sizes.last();
    }
    QList<QPieSlice *> made;
    for (qsizetype index = 0; index < count; ++index) {
        // Records without a positive size keep a null placeholder and a zero offset.
        if (total <= 0 || sizes.at(index) <= 0) {
            m_slices.append(nullptr);
            m_offsets.append(0);
            continue;
        }
        auto *slice = new QPieSlice;
        slice->setValue(sizes.at(index));
        const std::optional<QBrush> fill = source->fillForRecord(this, index);
        // Fill precedence: the source's fill, then the applied theme's default for the index, then
        // gray.
        slice->setBrush(fill ? *fill : theme ? theme->defaultFill(index) : QBrush(Qt::gray));
        slice->setPen(QPen(Qt::white, 1));
        const double offset = source->radialOffsetForSlice(this, index);
        m_offsets.append(offset);
        if (offset > 0) {
            slice->setExploded(true);
            // Qt takes the explode distance as a fraction of the radius. For example, an offset of
            // 25 on a radius of 100 gives 0.25; the radius is never taken below 1.
            slice->setExplodeDistanceFactor(offset / std::max(1.0, drawnRadius()));
        }
        const std::optional<PlotDataSource::DataLabel> label
            = source->dataLabelForPlot(this, index);
        if (label && !label->text.isEmpty()) {
            slice->setLabel(ChartGraph::plainLabel(label->text));
            slice->setLabelColor(label->style.color);
            slice->setLabelFont(label->style.font());
            slice->setLabelVisible(true);
        } else {
            slice->setLabelVisible(false);
        }
        m_slices.append(slice);
        made.append(slice);
    }
    // Slices are appended in record order, so the legend markers follow the non-null entries of
    // m_slices in that order.
    m_series->append(made);
    applyLabelPlacement();
    // The legend entries read the slices' labels; each gets its own title
    // once the slices are complete.
    if (ChartGraph *owner = graph()) {
        const QList<QLegendMarker *> markers = owner->legend()->markers(m_series);
        qsizetype marker = 0;
        for (qsizetype index = 0; index < count && marker < markers.size(); ++index) {
            // Skipping null entries keeps each marker paired with its own slice; a missing title
            // clears the marker's text.
            if (!m_slices.at(index))
                continue;
            const std::optional<QString> title = source->legendTitleForSlice(this, index);
            markers.at(marker++)->setLabel(title ? ChartGraph::plainLabel(*title) : QString());
        }
    }
    // Recomputes explode factors and overlay visibility for the new slices.
    graphGeometryChanged();
}

void PiePlot::applyAngles()
{
    if (!m_series)
        return;
    // Qt measures clockwise from twelve o'clock in degrees.
    const double start = 90.0 - qRadiansToDegrees(m_startAngle);
    // For example, a start of pi/4 becomes 90 - 45 = 45 degrees; counterclockwise, the end is 45 -
    // 360 = -315.
    const double sweep = m_direction == Direction::Clockwise ? 360.0 : -360.0;
    m_series->setPieStartAngle(start);
    m_series->setPieEndAngle(start + sweep);
}

void PiePlot::applyLabelPlacement()
{
    // Only the sign of labelOffset is used: a negative offset puts labels inside the slice,
    // tangential when they follow the radius and horizontal otherwise; any other value puts them
    // outside.
    const QPieSlice::LabelPosition position = labelOffset() < 0
        ? (m_labelsAlongRadius ? QPieSlice::LabelInsideTangential
                               : QPieSlice::LabelInsideHorizontal)
        : QPieSlice::LabelOutside;
    for (QPieSlice *slice : std::as_const(m_slices)) {
        if (slice)
            slice->setLabelPosition(position);
    }
}

QPointF PiePlot::drawnCenter() const
{
    if (!m_series)
        return QPointF();
    const QRectF area = graph() ? graph()->plotArea() : QRectF();
    // Qt stores the centre as fractions of the plot area, measured from its top left.
    return QPointF(area.left() + area.width() * m_series->horizontalPosition(),
        area.top() + area.height() * m_series->verticalPosition());
}

double PiePlot::drawnRadius() const
{
    // Without a graph or series, the requested radius stands in for the drawn one.
    if (!graph() || !m_series)
        return m_pieRadius;
    const QRectF area = graph()->plotArea();
    return std::min(area.width(), area.height()) / 2 * m_series->pieSize();
}

QPointF PiePlot::sliceMidPoint(qsizetype index) const
{
    const QPieSlice *one = slice(index);
    if (!one)
        return QPointF();
    // Qt's angles: degrees clockwise from twelve o'clock.
    const double middle = qDegreesToRadians(one->startAngle() + one->angleSpan() / 2);
    // Qt Charts centres a slice's data label halfway out.
    const double reach = drawnRadius() * 0.8;
    const QPointF centre = drawnCenter();
    // With angles clockwise from twelve o'clock and scene y growing downward, sine gives x and
    // minus cosine gives y. For example, a middle of 90 degrees lies straight to the right of the
    // centre.
    return QPointF(centre.x() + reach * std::sin(middle), centre.y() - reach * std::cos(middle));
}

QGraphicsTextItem *PiePlot::shownLabel(qsizetype index) const
{
    const QPieSlice *one = slice(index);
    ChartGraph *owner = graph();
    if (!one || !one->isLabelVisible() || isHidden() || !owner || !owner->scene())
        return nullptr;
    // Qt Charts shows a slice's label as a text item of the slice's own
    // item: the item that holds this slice's middle holds its label.
    const QString text = ChartGraph::textOfLabel(one->label());
    for (QGraphicsItem *item : owner->scene()->items(owner->mapToScene(sliceMidPoint(index)))) {
        if (!owner->isAncestorOf(item))
            continue;
        for (QGraphicsItem *child : item->childItems()) {
            auto *label = qgraphicsitem_cast<QGraphicsTextItem *>(child);
            if (label && label->isVisible() && label->toPlainText() == text)
                return label;
        }
    }
    return nullptr;
}

qsizetype PiePlot::dataLabelIndexAt(const QPointF &graphPoint) const
{
    if (!graph())
        return -1;
    const QPointF scenePoint = graph()->mapToScene(graphPoint);
    // Returns the first record whose visible label contains the point, or -1.
    for (qsizetype index = 0; index < m_slices.size(); ++index) {
        const QGraphicsTextItem *label = shownLabel(index);
        if (label && label->contains(label->mapFromScene(scenePoint)))
            return index;
    }
    return -1;
}

void PiePlot::graphGeometryChanged()
{
    if (!m_series || !graph())
        return;
    const QRectF area = graph()->plotArea();
    const double shorter = std::min(area.width(), area.height());
    // The anchor's y counts from the bottom, while Qt's vertical position counts from the top,
    // hence 1 minus y. Both fractions are clamped to 0..1.
    m_series->setHorizontalPosition(qBound(0.0, m_centerAnchor.x(), 1.0));
    m_series->setVerticalPosition(qBound(0.0, 1.0 - m_centerAnchor.y(), 1.0));
    // The pie size is the diameter over the shorter side, capped at 1. For example, a radius of 91
    // in a 400 by 260 area gives 182 / 260 = 0.7. A zero-sized area gives 0.
    m_series->setPieSize(shorter > 0 ? qBound(0.0, 2 * m_pieRadius / shorter, 1.0) : 0.0);
    const double radius = drawnRadius();
    // Explode factors are fractions of the radius, so they must be recomputed whenever the radius
    // changes.
    for (qsizetype index = 0; index < m_slices.size(); ++index) {
        if (QPieSlice *slice = m_slices.at(index); slice && slice->isExploded())
            slice->setExplodeDistanceFactor(m_offsets.at(index) / std::max(1.0, radius));
    }
    if (m_overlay) {
        const QPointF centre = drawnCenter();
        m_overlay->setRect(
            QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
        m_overlay->setBrush(m_overlayFill ? *m_overlayFill : QBrush(Qt::NoBrush));
        // The overlay covers the drawn circle. It shows only with a fill, while the plot is
        // visible, and when at least one slice exists.
        m_overlay->setVisible(m_overlayFill.has_value() && !isHidden()
            && std::any_of(m_slices.cbegin(), m_slices.cend(), [](QPieSlice *s) { return s; }));
    }
}

void PiePlot::hiddenChanged()
{
    // Hiding the plot hides the series, and graphGeometryChanged then hides the overlay.
    if (m_series)
        m_series->setVisible(!isHidden());
    graphGeometryChanged();
}
