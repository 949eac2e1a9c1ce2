#pragma once

#include "tools/charts/ChartLineStyle.h"
#include "tools/charts/ChartRange.h"
#include "tools/charts/ChartTextStyle.h"

#include <QBrush>
#include <QByteArray>
#include <QChart>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QValueAxis>

#include <optional>
#include <utility>

class ChartAnnotation;
class GraphTheme;
class Plot;
class PlotSpaceDelegate;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

// One graph on Qt Charts, laid out the way the chart kinds describe it: the
// graph's paddings around the plot-area frame, the frame's paddings around
// the plot area (where the axis labels go), a title anchored at the top of
// the frame and moved by a displacement, and a legend anchored at the
// graph's bottom-right corner. It holds an optional axis set (x and y value
// axes), a plot space (one range per coordinate, which its delegate may
// veto), its plots and plot-space annotations, and it renders itself into an
// image or into PDF data at its current size. Titles, legend entries and
// axis titles are set as plain text, whatever characters they hold.
//
// Owned by the hosting view that shows it (or by whoever made it, until
// then); owns its plots, axes and annotations. Main thread only.
class ChartGraph : public QChart
{
    Q_OBJECT
public:
    explicit ChartGraph(const QRectF &frame, QGraphicsItem *parent = nullptr);
    ~ChartGraph() override;

    // --- layout
    QMarginsF paddings() const { return m_paddings; }
    void setPaddings(const QMarginsF &paddings);
    QMarginsF plotAreaFramePaddings() const { return m_framePaddings; }
    void setPlotAreaFramePaddings(const QMarginsF &paddings);
    // The graph's bounds less its paddings.
    QRectF plotAreaFrame() const;

    // --- title, drawn as plain text
    QString graphTitle() const { return m_title; }
    void setGraphTitle(const QString &title);
    ChartTextStyle titleTextStyle() const { return m_titleStyle; }
    void setTitleTextStyle(const ChartTextStyle &style);
    // Up (y) and right (x) from the top of the plot-area frame.
    QPointF titleDisplacement() const { return m_titleDisplacement; }
    void setTitleDisplacement(const QPointF &displacement);
    QGraphicsSimpleTextItem *titleItem() const { return m_titleItem; }

    // --- theme (GraphTheme::applyToGraph)
    const GraphTheme *appliedTheme() const { return m_theme; }
    void takeTheme(const GraphTheme *theme);

    // --- axis set: two value axes, bottom and left; the graph owns them.
    // Null for none (a pie graph).
    void setAxisSet(QValueAxis *xAxis, QValueAxis *yAxis);
    QValueAxis *xAxis() const { return m_xAxis; }
    QValueAxis *yAxis() const { return m_yAxis; }

    // --- plot space
    ChartRange xRange() const { return m_xRange; }
    ChartRange yRange() const { return m_yRange; }
    void setXRange(const ChartRange &range);
    void setYRange(const ChartRange &range);
    // Both ranges just enclose the records of the plots.
    void scaleToFitPlots(const QList<Plot *> &plots);
    PlotSpaceDelegate *plotSpaceDelegate() const { return m_plotSpaceDelegate; }
    void setPlotSpaceDelegate(PlotSpaceDelegate *delegate) { m_plotSpaceDelegate = delegate; }
    bool allowsUserInteraction() const { return m_allowsUserInteraction; }
    void setAllowsUserInteraction(bool allows) { m_allowsUserInteraction = allows; }
    // A point of the graph as plot coordinates (through the first plot with
    // axes), and back.
    QPointF plotPointForGraphPoint(const QPointF &point);
    QPointF graphPointForPlotPoint(const QPointF &point);

    // --- plots; the graph takes ownership and loads the plot's data
    void addPlot(Plot *plot);
    QList<Plot *> allPlots() const;
    Plot *plotWithIdentifier(const QString &identifier) const;
    void reloadData();

    // --- legend (off until shown)
    struct LegendStyle
    {
        int numberOfColumns = 1;
        QBrush fill = Qt::white;
        std::optional<ChartLineStyle> border;
        ChartTextStyle textStyle;
        double cornerRadius = 0;
        // Right (x) and up (y) from the graph's bottom-right corner.
        QPointF displacement;
    };
    void showLegend(const LegendStyle &style);
    bool hasLegend() const { return m_legendStyle.has_value(); }
    // The texts of the legend's entries, in order.
    QStringList legendTitles() const;

    // --- annotations; the graph takes ownership
    void addAnnotation(ChartAnnotation *annotation);
    // Removes and deletes it.
    void removeAnnotation(ChartAnnotation *annotation);
    QList<ChartAnnotation *> annotations() const;

    // --- mouse, in the graph's coordinates (from the hosting view); true
    // when the event was taken: by a data label whose plot's delegate takes
    // label taps (told on release over the same label), else by the
    // plot-space delegate
    bool pointingDeviceDownEvent(const QPointF &point);
    bool pointingDeviceDraggedEvent(const QPointF &point);
    bool pointingDeviceUpEvent(const QPointF &point);

    // --- rendering at the current size
    // Places the plot area, the title, the legend and the annotations again
    // (after a change of size, paddings or legend entries).
    void relayout();
    // The same after Qt's own layout of the chart has run.
    void layoutNow();
    // Opaque, at `scale` device pixels per point.
    QImage toImage(qreal scale) const;
    QByteArray toPdf() const;

    // Plain text as the chart library's rich-text labels show it.
    static QString plainLabel(const QString &text);
    // What such a label shows.
    static QString textOfLabel(const QString &label);

signals:
    // The plot area, a range or the plots' data changed: whatever is drawn
    // over the plots follows.
    void plotGeometryChanged();

protected:
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
    void styleAxis(QValueAxis *axis) const;
    // The topmost plot whose delegate takes data-label taps with a label at
    // the point, and that label's record; a null plot for none.
    std::pair<Plot *, qsizetype> tappableDataLabelAt(const QPointF &point) const;
    void layoutLegend(const QRectF &bounds);
    QRectF titleRect() const;

    QMarginsF m_paddings;
    QMarginsF m_framePaddings;
    QString m_title;
    ChartTextStyle m_titleStyle;
    QPointF m_titleDisplacement;
    QGraphicsRectItem *m_plotAreaFill = nullptr;
    QGraphicsSimpleTextItem *m_titleItem = nullptr;
    const GraphTheme *m_theme = nullptr;
    QPointer<QValueAxis> m_xAxis;
    QPointer<QValueAxis> m_yAxis;
    ChartRange m_xRange;
    ChartRange m_yRange;
    PlotSpaceDelegate *m_plotSpaceDelegate = nullptr;
    bool m_allowsUserInteraction = false;
    bool m_pointerDown = false;
    QPointer<Plot> m_labelPressedPlot;
    qsizetype m_labelPressedIndex = -1;
    QList<QPointer<Plot>> m_plots;
    std::optional<LegendStyle> m_legendStyle;
    QList<ChartAnnotation *> m_annotations;
    bool m_layingOut = false;
    QRectF m_laidOutArea;
    QSizeF m_laidOutSize;
};
