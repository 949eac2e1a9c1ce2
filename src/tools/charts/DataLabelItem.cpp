/*
 * Paints a plot's data labels as one graphics item over the graph. setLabels stores each label
 * with an anchor in plot-space values, and setPlacement sets the lift and turn all labels share.
 * Both ask for a repaint, as does every change of the graph's plot geometry. placement maps an
 * anchor through the reference series to graph coordinates, then turns and lifts it; textBox sizes
 * the text about that point, and labelRect combines the two.
 */
#include "tools/charts/DataLabelItem.h"

#include "tools/charts/ChartGraph.h"

#include <QAbstractSeries>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {

constexpr double LabelPadding = 3;

} // namespace

DataLabelItem::DataLabelItem(ChartGraph *graph, QAbstractSeries *reference)
    : QGraphicsObject(graph)
    , m_graph(graph)
    , m_reference(reference)
{
    // Takes no mouse buttons, so clicks pass to the items beneath; z value 15 stacks it over
    // sibling items of lower z.
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(15);
    if (graph)
        connect(graph, &ChartGraph::plotGeometryChanged, this, [this] { update(); });
}

DataLabelItem::~DataLabelItem() = default;

void DataLabelItem::setLabels(const QList<Label> &labels)
{
    m_labels = labels;
    update();
}

void DataLabelItem::setPlacement(double offset, double rotation)
{
    m_offset = offset;
    m_rotation = rotation;
    update();
}

QRectF DataLabelItem::textBox(const Label &label)
{
    const QFontMetricsF metrics(label.label.style.font());
    // Padding 3 on each side across and once in height: text 40 wide and 14 high gives a 46 by 17
    // box with its top left at (-23, -17).
    const double width = metrics.horizontalAdvance(label.label.text) + 2 * LabelPadding;
    const double height = metrics.height() + LabelPadding;
    // Centred over its anchor, bottom edge on it.
    return QRectF(-width / 2, -height, width, height);
}

QTransform DataLabelItem::placement(const Label &label) const
{
    QTransform transform;
    if (!m_graph || !m_reference)
        return transform;
    const QPointF anchor = m_graph->mapToPosition(label.anchor, m_reference);
    transform.translate(anchor.x(), anchor.y());
    // The angle is negated because y points down in graph coordinates, so a positive rotation
    // turns counter-clockwise on screen. The lift applies inside the turned frame, along the
    // label's own up direction.
    transform.rotateRadians(-m_rotation);
    transform.translate(0, -m_offset);
    return transform;
}

QRectF DataLabelItem::labelRect(qsizetype index) const
{
    // An index out of range gives an empty rect.
    if (index < 0 || index >= m_labels.size())
        return QRectF();
    const Label &label = m_labels.at(index);
    return placement(label).mapRect(textBox(label));
}

QRectF DataLabelItem::boundingRect() const
{
    // Covers the whole graph, since labels may sit anywhere on it; empty without a graph.
    return m_graph ? QRectF(QPointF(0, 0), m_graph->size()) : QRectF();
}

void DataLabelItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_graph || !m_reference || !isVisible())
        return;
    for (const Label &label : std::as_const(m_labels)) {
        // A label with empty text is skipped, its background included.
        if (label.label.text.isEmpty())
            continue;
        const QRectF box = textBox(label);
        painter->save();
        // Combined with the painter's current transform rather than replacing it.
        painter->setTransform(placement(label), true);
        if (label.label.background.style() != Qt::NoBrush)
            painter->fillRect(box, label.label.background);
        painter->setFont(label.label.style.font());
        painter->setPen(label.label.style.color);
        painter->drawText(box, Qt::AlignCenter, label.label.text);
        painter->restore();
    }
}
