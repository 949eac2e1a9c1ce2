/*
 * Implements the chart item's life cycle. renderInView tears down any previous rendering, makes a
 * hosting view over the target widget, then runs generateData and renderInLayer so the subclass
 * can build and add its graphs. killGraph clears data sources and delegates before removing the
 * hosting view and the graphs the item parents. image and pdfData render into a hidden widget,
 * take the result, tear that down and put back the on-screen rendering recorded in the m_shown
 * fields. Graphs are held by QPointer, so ones deleted elsewhere drop out of graphs().
 */
#include "tools/charts/PlotItem.h"

#include "tools/charts/ChartAnimation.h"
#include "tools/charts/ChartGraph.h"
#include "tools/charts/ChartHostingView.h"
#include "tools/charts/GraphTheme.h"
#include "tools/charts/Plot.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <cmath>

Q_LOGGING_CATEGORY(lcCharts, "ostrada.charts")

PlotItem::PlotItem(QObject *parent)
    : QObject(parent)
{
}

PlotItem::~PlotItem()
{
    killGraph();
}

QList<ChartGraph *> PlotItem::graphs() const
{
    QList<ChartGraph *> list;
    for (const QPointer<ChartGraph> &graph : m_graphs) {
        if (graph)
            list.append(graph);
    }
    return list;
}

void PlotItem::renderInView(QWidget *view, const GraphTheme *theme, bool animated)
{
    killGraph();
    if (!view)
        return;
    // Off-screen renderings are not recorded, so renderedOffscreen restores the last on-screen
    // rendering rather than its own canvas.
    if (!m_offscreen) {
        m_shownIn = view;
        m_shownTheme = theme;
        m_shownAnimated = animated;
    }
    auto *hostingView = new ChartHostingView(view);
    // The hosting view is sized to the view's rectangle once, as it is at this moment.
    hostingView->setGeometry(view->rect());
    m_hostingView = hostingView;
    if (view->isVisible())
        hostingView->show();
    generateData();
    renderInLayer(hostingView, theme, animated);
}

void PlotItem::renderInLayer(ChartHostingView *, const GraphTheme *, bool)
{
    qCWarning(lcCharts, "PlotItem:renderInLayer: Override me");
}

void PlotItem::generateData() { }

void PlotItem::addGraph(ChartGraph *graph, ChartHostingView *hostingView)
{
    if (!graph)
        return;
    m_graphs.append(graph);
    // A graph with no hosting view is parented to the item only if it has neither a scene nor a
    // parent; killGraph deletes only graphs the item parents.
    if (hostingView)
        hostingView->setHostedGraph(graph);
    else if (!graph->scene() && !graph->parent())
        graph->setParent(this);
}

void PlotItem::addGraph(ChartGraph *graph)
{
    addGraph(graph, nullptr);
}

void PlotItem::killGraph()
{
    // Nothing the graphs hold may call back into an item on its way out.
    for (ChartGraph *graph : graphs()) {
        // The callbacks are cleared before anything below is torn down, so no graph or plot can
        // reach them on the way out.
        graph->setPlotSpaceDelegate(nullptr);
        for (Plot *plot : graph->allPlots()) {
            plot->setDataSource(nullptr);
            plot->setDelegate(nullptr);
        }
    }
    if (ChartHostingView *hostingView = m_hostingView) {
        // The pointer is cleared first; unparenting detaches the view from its widget at once,
        // while deleteLater defers its deletion to the event loop.
        m_hostingView.clear();
        hostingView->hide();
        hostingView->setParent(nullptr);
        hostingView->deleteLater();
    }
    for (const QPointer<ChartGraph> &graph : std::as_const(m_graphs)) {
        if (graph && graph->parent() == this)
            delete graph.data();
    }
    // Dropping the cache means image() draws again after any new rendering.
    m_cachedImage = QImage();
    m_cachedImageSize = QSizeF();
    m_graphs.clear();
    ChartAnimation::sharedInstance()->removeAllAnimationOperations();
}

void PlotItem::setTitleDefaultsForGraph(ChartGraph *graph, const QRectF &bounds)
{
    if (!graph)
        return;
    graph->setGraphTitle(m_title);
    // For bounds of 300 points high, the title font is round(300/25) = 12 and its displacement
    // round(300/18) = 17.
    graph->setTitleTextStyle(ChartTextStyle(
        QStringLiteral("Helvetica-Bold"), std::round(bounds.height() / 25), Qt::gray));
    graph->setTitleDisplacement(QPointF(0, std::round(bounds.height() / 18)));
}

void PlotItem::setPaddingDefaultsForGraph(ChartGraph *graph, const QRectF &bounds)
{
    if (!graph)
        return;
    // For a width of 400 the left, right and bottom paddings are 20; the top is twice the title
    // lift (17 gives 34), or 20 when the lift is not positive.
    const double padding = std::round(bounds.width() / 20);
    const double lift = graph->titleDisplacement().y();
    graph->setPaddings(QMarginsF(padding, lift > 0 ? 2 * lift : padding, padding, padding));
}

void PlotItem::applyTheme(
    const GraphTheme *theme, ChartGraph *graph, const GraphTheme *defaultTheme)
{
    if (!graph)
        return;
    // Only a null theme falls back to the default; any non-null theme applies itself.
    if (!theme) {
        if (defaultTheme)
            defaultTheme->applyToGraph(graph);
        return;
    }
    theme->applyToGraph(graph);
}

template <typename Result, typename Take>
Result PlotItem::renderedOffscreen(const QSizeF &size, Take take)
{
    // An empty size gives a null image or empty data without touching the current rendering.
    if (size.isEmpty())
        return Result();
    const QPointer<QWidget> shownIn = m_shownIn;
    const GraphTheme *shownTheme = m_shownTheme;
    const bool shownAnimated = m_shownAnimated;
    Result result;
    {
        QWidget canvas;
        canvas.setAttribute(Qt::WA_DontShowOnScreen);
        canvas.setAttribute(Qt::WA_TransparentForMouseEvents);
        canvas.resize(size.toSize());
        m_offscreen = true;
        // The guard resets the flag even if rendering or take exits early by an exception.
        const auto done = qScopeGuard([this] { m_offscreen = false; });
        // renderInView starts with killGraph, so the rendering on show is torn down here and
        // restored below.
        renderInView(&canvas, nullptr, false);
        result = take();
        // The graph is torn down while the canvas still exists; killGraph unparents the hosting
        // view, so the canvas's destruction does not reach it.
        killGraph();
    }
    // What was on show comes back as it was.
    if (shownIn)
        renderInView(shownIn, shownTheme, shownAnimated);
    return result;
}

QImage PlotItem::image()
{
    return image(QSizeF(DefaultImageWidth, DefaultImageHeight));
}

QImage PlotItem::image(const QSizeF &size)
{
    // The cache serves only a request for the same size.
    if (!m_cachedImage.isNull() && m_cachedImageSize == size)
        return m_cachedImage;
    const QImage made = renderedOffscreen<QImage>(size, [this] { return imageRepresentation(0); });
    // The cache is set after renderedOffscreen returns, so the killGraph inside its restoring
    // render does not clear it.
    m_cachedImage = made;
    // A null image leaves the cached size empty, so the next call draws again.
    m_cachedImageSize = made.isNull() ? QSizeF() : size;
    return made;
}

QByteArray PlotItem::pdfData(const QSizeF &size)
{
    return renderedOffscreen<QByteArray>(size, [this] { return pdfRepresentions(0); });
}

QImage PlotItem::imageRepresentation(qsizetype index)
{
    const QList<ChartGraph *> list = graphs();
    if (index < 0 || index >= list.size())
        return QImage();
    // The application's device pixel ratio is used, or 1.0 when no GUI application exists.
    return list.at(index)->toImage(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QByteArray PlotItem::pdfRepresentions(qsizetype index)
{
    const QList<ChartGraph *> list = graphs();
    if (index < 0 || index >= list.size())
        return QByteArray();
    return list.at(index)->toPdf();
}

void PlotItem::reloadData()
{
    for (ChartGraph *graph : graphs())
        graph->reloadData();
}

int PlotItem::titleCompare(const PlotItem *other) const
{
    if (!other)
        return 1;
    // QString::compare may return any sign-matching value, so it is folded to -1 or 1.
    const int bySection = QString::compare(m_section, other->m_section, Qt::CaseInsensitive);
    if (bySection != 0)
        return bySection < 0 ? -1 : 1;
    const int byTitle = QString::compare(m_title, other->m_title, Qt::CaseInsensitive);
    return byTitle < 0 ? -1 : byTitle > 0 ? 1 : 0;
}

void PlotItem::orientationChanged() { }
