/*
 * Puts a chart graph in a Qt Charts view that tracks its parent. The constructor sizes the view to
 * the parent and watches the parent's resizes, and each resize of the view is passed on to the
 * hosted graph. setHostedGraph swaps in a new graph and deletes the one it replaces. Presses,
 * moves and releases are first offered to the graph in its own coordinates, and only those it
 * declines reach QChartView.
 */
#include "tools/charts/ChartHostingView.h"

#include "tools/charts/ChartGraph.h"
#include "utilities/ExceptionGuard.h"

#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>

ChartHostingView::ChartHostingView(QWidget *parent)
    : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (parent) {
        // Covers the parent at once; the event filter keeps it matched afterwards.
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

ChartHostingView::~ChartHostingView() = default;

void ChartHostingView::setHostedGraph(ChartGraph *graph)
{
    // Null or the same graph is a no-op, so re-setting the current graph never deletes it.
    if (!graph || graph == m_graph)
        return;
    QChart *previous = chart();
    setChart(graph);
    // The view hands its previous chart back; nobody else holds it.
    if (previous && previous != graph)
        delete previous;
    m_graph = graph;
    // The new graph takes the view's current size and lays out now rather than at the next resize.
    graph->resize(size());
    graph->layoutNow();
}

bool ChartHostingView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        resize(static_cast<QResizeEvent *>(event)->size());
    return QChartView::eventFilter(watched, event);
}

void ChartHostingView::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    if (m_graph)
        m_graph->resize(event->size());
}

QPointF ChartHostingView::graphPoint(const QPointF &viewPoint) const
{
    // View point to scene to graph item coordinates; without a graph the view point comes back
    // unchanged.
    return m_graph ? m_graph->mapFromScene(mapToScene(viewPoint.toPoint())) : viewPoint;
}

void ChartHostingView::mousePressEvent(QMouseEvent *event)
{
    // The guard's fallback is false, so a failing handler lets the event fall through to
    // QChartView.
    const bool taken = guardedValue(false, [&] {
        return m_graph && m_graph->pointingDeviceDownEvent(graphPoint(event->position()));
    });
    if (taken)
        event->accept();
    else
        QChartView::mousePressEvent(event);
}

void ChartHostingView::mouseMoveEvent(QMouseEvent *event)
{
    const bool taken = guardedValue(false, [&] {
        return m_graph && m_graph->pointingDeviceDraggedEvent(graphPoint(event->position()));
    });
    if (taken)
        event->accept();
    else
        QChartView::mouseMoveEvent(event);
}

void ChartHostingView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool taken = guardedValue(false,
        [&] { return m_graph && m_graph->pointingDeviceUpEvent(graphPoint(event->position())); });
    if (taken)
        event->accept();
    else
        QChartView::mouseReleaseEvent(event);
}
