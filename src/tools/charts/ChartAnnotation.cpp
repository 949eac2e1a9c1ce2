/*
 * Draws a text item pinned to a plot-space point. The constructor measures the text once into a
 * rectangle centred on the item's origin. reposition() maps the anchor through the graph into
 * graph coordinates and adds the displacement. paint() draws the text centred in that rectangle.
 */
#include "tools/charts/ChartAnnotation.h"

#include "tools/charts/ChartGraph.h"

#include <QFontMetricsF>
#include <QPainter>

ChartAnnotation::ChartAnnotation(const QString &text, const ChartTextStyle &style,
    const QPointF &anchorPlotPoint, const QPointF &displacement)
    : m_text(text)
    , m_style(style)
    , m_anchor(anchorPlotPoint)
    , m_displacement(displacement)
{
    const QFontMetricsF metrics(m_style.font());
    // The rectangle is the text's advance plus 2 wide and one line high, centred on the origin so
    // that pos() is the text's centre; for an advance of 40 and a height of 14 it is (-21, -7, 42
    // × 14).
    const QSizeF size(metrics.horizontalAdvance(m_text) + 2, metrics.height());
    m_textRect = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
    setAcceptedMouseButtons(Qt::NoButton);
    // Above the graph's plot-area fill (0.5), below its legend (25) and title (30).
    setZValue(20);
}

ChartAnnotation::~ChartAnnotation() = default;

void ChartAnnotation::reposition(ChartGraph *graph)
{
    if (!graph)
        return;
    const QPointF anchor = graph->graphPointForPlotPoint(m_anchor);
    // The displacement's y goes up while graph y goes down, hence the sign: (5, 10) puts the text
    // 5 right of and 10 above the anchor.
    setPos(anchor + QPointF(m_displacement.x(), -m_displacement.y()));
}

QRectF ChartAnnotation::boundingRect() const
{
    return m_textRect;
}

void ChartAnnotation::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setFont(m_style.font());
    painter->setPen(m_style.color);
    painter->drawText(m_textRect, Qt::AlignCenter, m_text);
}
