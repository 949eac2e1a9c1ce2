#pragma once

// The charts the chart tests draw: test outcomes with drill-down charts of
// test classes, as the unit-test screen fills them, and a short series of
// points with x positions and y labels for the line, scatter and bar kinds.
// Also what tells that a picture shows a chart: the chart's own marks (its
// slices, bars and points, where its graph says it draws them), not just
// the graph's background, axes, title and legend.

#include "tools/charts/BarChart.h"
#include "tools/charts/BarPlot.h"
#include "tools/charts/ChartAnnotation.h"
#include "tools/charts/ChartData.h"
#include "tools/charts/ChartGraph.h"
#include "tools/charts/ChartHostingView.h"
#include "tools/charts/ChartInfo.h"
#include "tools/charts/ColoredBarChart.h"
#include "tools/charts/LineChart.h"
#include "tools/charts/PieChart.h"
#include "tools/charts/PiePlot.h"
#include "tools/charts/ScatterPlot.h"
#include "tools/charts/SimplePieChart.h"
#include "tools/charts/SimpleScatterPlot.h"

#include <QDir>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QImage>
#include <QLegend>
#include <QPieSlice>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <memory>

#include "support/TestSupport.h"

namespace charts {

inline ChartData point(
    const QString &label, const QVariant &value, double x = 0, const QString &yLabel = QString())
{
    ChartData data(label, value);
    data.setXValue(x);
    data.setYLabel(yLabel);
    return data;
}

// "Test Results": Passed, Failed and Inconclusive as per cent texts; Passed
// and Failed drill down to their test classes, Inconclusive to nothing.
inline ChartInfo outcomes()
{
    ChartInfo chart;
    chart.setTitle(QStringLiteral("Test Results"));
    ChartData passed
        = point(QStringLiteral("Passed"), QStringLiteral("62.6"), 0, QStringLiteral("62.6 %"));
    ChartInfo passedClasses;
    passedClasses.setTitle(QStringLiteral("Passed"));
    passedClasses.setYtitle(QStringLiteral("%"));
    passedClasses.addChartData(point(QStringLiteral("OrderTests"), QStringLiteral("30")));
    passedClasses.addChartData(point(QStringLiteral("StockTests"), QStringLiteral("20.5")));
    passedClasses.addChartData(point(QStringLiteral("PriceTests"), QStringLiteral("12")));
    passed.setChildChart(passedClasses);
    chart.addChartData(passed);
    ChartData failed
        = point(QStringLiteral("Failed"), QStringLiteral("25.4"), 0, QStringLiteral("25.4 %"));
    ChartInfo failedClasses;
    failedClasses.setTitle(QStringLiteral("Failed"));
    failedClasses.setYtitle(QStringLiteral("%"));
    failedClasses.addChartData(point(QStringLiteral("OrderTests"), QStringLiteral("15.4")));
    failedClasses.addChartData(point(QStringLiteral("StockTests"), QStringLiteral("10")));
    failed.setChildChart(failedClasses);
    chart.addChartData(failed);
    chart.addChartData(point(
        QStringLiteral("Inconclusive"), QStringLiteral("12.1"), 0, QStringLiteral("12.1 %")));
    return chart;
}

// Five points at x 1 to 5 with values as numbers and y labels.
inline ChartInfo series()
{
    ChartInfo chart;
    chart.setTitle(QStringLiteral("Build Times"));
    chart.setYtitle(QStringLiteral("Seconds"));
    chart.setXtitle(QStringLiteral("Build"));
    chart.setYDecimal(1);
    const QList<double> values { 12.5, 30, 18.25, 42, 27.5 };
    for (int i = 0; i < values.size(); ++i)
        chart.addChartData(point(QStringLiteral("Build %1").arg(i + 1), values.at(i), i + 1,
            QStringLiteral("%1 s").arg(values.at(i))));
    return chart;
}

// What a graph draws of its chart's points: a patch of each slice, of each
// bar as far as it has grown and of each point, in the graph's coordinates;
// what the graph draws over its plots (its legend, title and annotations,
// whose size follows the machine's fonts); and the graph drawn at the same
// moment without its plots (the pies keep their overlay, which is no mark of
// a point).
struct ChartMarks
{
    QList<QRectF> patches;
    QList<QRectF> covers;
    QImage bare;
};

// Where an item draws, in the graph's coordinates; empty while it is hidden.
inline QRectF drawnArea(ChartGraph *graph, const QGraphicsItem *item)
{
    if (!item || !item->isVisible())
        return QRectF();
    // Antialiased edges reach into the next pixel.
    return graph->mapRectFromItem(item, item->boundingRect() | item->childrenBoundingRect())
        .adjusted(-1, -1, 1, 1);
}

// The centre of a pie's slice: the pie's, moved out with the slice.
inline QPointF sliceCentre(PiePlot *pie, QPieSlice *slice)
{
    if (!slice->isExploded())
        return pie->drawnCenter();
    // Qt's angles: degrees clockwise from twelve o'clock.
    const double middle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
    return pie->drawnCenter()
        + slice->explodeDistanceFactor() * pie->drawnRadius()
        * QPointF(std::sin(middle), -std::cos(middle));
}

// Whether a patch lies inside a pie's slice.
inline bool insideSlice(PiePlot *pie, QPieSlice *slice, const QRectF &patch)
{
    const QPointF centre = sliceCentre(pie, slice);
    // A pie drawn counter-clockwise has slices of negative span.
    const double span = std::abs(slice->angleSpan());
    const double first = std::min(slice->startAngle(), slice->startAngle() + slice->angleSpan());
    for (const QPointF &corner :
        { patch.topLeft(), patch.topRight(), patch.bottomLeft(), patch.bottomRight() }) {
        const QPointF from = corner - centre;
        if (std::hypot(from.x(), from.y()) > 0.95 * pie->drawnRadius())
            return false;
        const double angle = qRadiansToDegrees(std::atan2(from.x(), -from.y()));
        if (std::fmod(std::fmod(angle - first, 360) + 360, 360) > span)
            return false;
    }
    return true;
}

// A patch of a pie's slice that nothing over the plots covers: on its middle
// line past its data label where that is free, else elsewhere inside it; on
// the middle line when all of it is covered.
inline QRectF slicePatch(PiePlot *pie, qsizetype index, const QList<QRectF> &covers)
{
    QPieSlice *slice = pie->slice(index);
    const double side = std::clamp(pie->drawnRadius() / 10, 2.0, 10.0);
    const auto patchAt = [side](const QPointF &middle) {
        return QRectF(middle - QPointF(side, side) / 2, QSizeF(side, side));
    };
    QList<QRectF> candidates { patchAt(pie->sliceMidPoint(index)) };
    const QPointF centre = sliceCentre(pie, slice);
    for (const double reach : { 0.8, 0.65, 0.5, 0.35 }) {
        for (const double share : { 0.5, 0.3, 0.7, 0.15, 0.85 }) {
            const double angle
                = qDegreesToRadians(slice->startAngle() + share * slice->angleSpan());
            candidates.append(patchAt(
                centre + reach * pie->drawnRadius() * QPointF(std::sin(angle), -std::cos(angle))));
        }
    }
    for (const QRectF &candidate : std::as_const(candidates)) {
        const bool covered = std::any_of(covers.cbegin(), covers.cend(),
            [&candidate](const QRectF &cover) { return cover.intersects(candidate); });
        if (!covered && insideSlice(pie, slice, candidate))
            return candidate;
    }
    return candidates.first();
}

inline ChartMarks marksOf(ChartGraph *graph)
{
    ChartMarks marks;
    if (!graph)
        return marks;
    graph->layoutNow();
    for (const QRectF &cover : { drawnArea(graph, graph->hasLegend() ? graph->legend() : nullptr),
             drawnArea(graph, graph->titleItem()) }) {
        if (!cover.isEmpty())
            marks.covers.append(cover);
    }
    for (ChartAnnotation *annotation : graph->annotations()) {
        if (const QRectF cover = drawnArea(graph, annotation); !cover.isEmpty())
            marks.covers.append(cover);
    }
    QList<Plot *> shown;
    QList<PiePlot *> pies;
    for (Plot *plot : graph->allPlots()) {
        if (plot->isHidden())
            continue;
        if (auto *pie = qobject_cast<PiePlot *>(plot)) {
            pies.append(pie);
            for (qsizetype index = 0; index < pie->numberOfRecords(); ++index) {
                if (pie->slice(index))
                    marks.patches.append(slicePatch(pie, index, marks.covers));
            }
        } else if (auto *bars = qobject_cast<BarPlot *>(plot)) {
            shown.append(plot);
            for (qsizetype index = 0; index < bars->tips().size(); ++index) {
                const QRectF bar = bars->barRect(index);
                const double height = bar.height() * std::min(1.0, bars->growth());
                // Grown from the base; the left half, where the fills start
                // from their colour, inside the outline.
                const double top = bars->tips().at(index) >= bars->baseValue()
                    ? bar.bottom() - height
                    : bar.top();
                const QRectF grown
                    = QRectF(bar.left(), top, bar.width() / 2, height).adjusted(2, 2, 0, -2);
                if (grown.width() >= 1 && grown.height() >= 1)
                    marks.patches.append(grown);
            }
        } else if (auto *points = qobject_cast<ScatterPlot *>(plot)) {
            shown.append(plot);
            const double side = points->plotSymbol() ? points->plotSymbol()->size : 3;
            for (const QPointF &at : points->points())
                marks.patches.append(
                    QRectF(graph->graphPointForPlotPoint(at) - QPointF(side, side) / 2,
                        QSizeF(side, side)));
        }
    }
    for (Plot *plot : std::as_const(shown))
        plot->setHidden(true);
    for (PiePlot *pie : std::as_const(pies))
        pie->pieSeries()->setVisible(false);
    marks.bare = graph->toImage(qGuiApp->devicePixelRatio());
    for (Plot *plot : std::as_const(shown))
        plot->setHidden(false);
    for (PiePlot *pie : std::as_const(pies))
        pie->pieSeries()->setVisible(true);
    return marks;
}

// Whether a picture of the graph (drawn at the marks' scale, with the
// graph's top-left corner at `origin` points) shows every mark: at least a
// quarter of what the covers leave of each patch differs clearly from the
// graph without its plots. A patch wholly covered tells nothing; never for
// a graph that shows no patch at all.
inline bool showsMarks(const QImage &picture, const ChartMarks &marks, QPointF origin = QPointF())
{
    if (picture.isNull() || marks.bare.isNull())
        return false;
    const qreal scale = marks.bare.devicePixelRatio();
    const auto inPixels = [scale](const QRectF &rect) {
        return QRectF(rect.topLeft() * scale, rect.size() * scale).toAlignedRect();
    };
    QRegion covered;
    for (const QRectF &cover : marks.covers)
        covered += inPixels(cover);
    const QPoint shift = (origin * scale).toPoint();
    int judged = 0;
    for (const QRectF &patch : marks.patches) {
        const QRect pixels
            = inPixels(patch) & marks.bare.rect() & picture.rect().translated(-shift);
        if (pixels.isEmpty())
            return false;
        int free = 0;
        int differing = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                if (covered.contains(QPoint(x, y)))
                    continue;
                ++free;
                const QRgb shown = picture.pixel(x + shift.x(), y + shift.y());
                const QRgb bare = marks.bare.pixel(x, y);
                const int distance = std::abs(qRed(shown) - qRed(bare))
                    + std::abs(qGreen(shown) - qGreen(bare))
                    + std::abs(qBlue(shown) - qBlue(bare));
                if (distance > 24)
                    ++differing;
            }
        }
        if (free == 0)
            continue;
        if (4 * differing < free)
            return false;
        ++judged;
    }
    return judged > 0;
}

// Whether the item's first graph, as it is now, shows its marks.
inline bool hasDrawing(PlotItem *item)
{
    ChartGraph *graph = item ? item->graphs().value(0) : nullptr;
    if (!graph)
        return false;
    const QImage picture = item->imageRepresentation(0);
    return showsMarks(picture, marksOf(graph));
}

// Whether the window, as it is on screen now, shows the item's marks where
// the item's hosting view shows its graph.
inline bool screenShowsChart(QWidget *window, PlotItem *item)
{
    ChartHostingView *hosting = item ? item->defaultLayerHostingView() : nullptr;
    ChartGraph *graph = item ? item->graphs().value(0) : nullptr;
    if (!window || !hosting || !graph || !hosting->isVisible())
        return false;
    const QImage grab = window->grab().toImage();
    const QPoint corner = hosting->viewport()->mapTo(
        window, hosting->mapFromScene(graph->mapToScene(QPointF(0, 0))));
    return showsMarks(grab, marksOf(graph), QPointF(corner));
}

// A chart kind that keeps the marks of each picture it draws off screen.
template <typename Kind> class NotedChart : public Kind
{
public:
    NotedChart(const ChartInfo &info, ChartMarks *offscreen)
        : Kind(info)
        , m_offscreen(offscreen)
    {
    }

    void renderInLayer(
        ChartHostingView *hostingView, const GraphTheme *theme, bool animated) override
    {
        Kind::renderInLayer(hostingView, theme, animated);
        if (m_offscreen && this->renderingOffscreen())
            *m_offscreen = marksOf(this->graph());
    }

private:
    ChartMarks *m_offscreen;
};

// The chart kind of that name on the chart. With `offscreen`, the kind
// keeps there the marks of each picture it draws off screen.
inline std::unique_ptr<BaseChart> makeChart(
    const QString &kind, const ChartInfo &info, ChartMarks *offscreen = nullptr)
{
    if (kind == QLatin1String("SimplePieChart"))
        return std::make_unique<NotedChart<SimplePieChart>>(info, offscreen);
    if (kind == QLatin1String("ColoredBarChart"))
        return std::make_unique<NotedChart<ColoredBarChart>>(info, offscreen);
    if (kind == QLatin1String("LineChart"))
        return std::make_unique<NotedChart<LineChart>>(info, offscreen);
    if (kind == QLatin1String("PieChart"))
        return std::make_unique<NotedChart<PieChart>>(info, offscreen);
    if (kind == QLatin1String("SimpleScatterPlot"))
        return std::make_unique<NotedChart<SimpleScatterPlot>>(info, offscreen);
    return std::make_unique<NotedChart<BarChart>>(info, offscreen);
}

// Saves an image in the picture folder (OSTRADA_GRAB_DIR), when one is set.
// False for a null image, with or without a folder.
inline bool saveImagePicture(const QImage &image, const QString &file)
{
    if (image.isNull())
        return false;
    const QString folder = pictureFolder();
    if (folder.isEmpty())
        return true;
    const QString path = QDir(folder).filePath(file);
    if (!QDir().mkpath(folder) || !image.save(path))
        return false;
    qInfo("picture: %s", qPrintable(path));
    return true;
}

} // namespace charts
