#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include "tools/charts/ChartHostingView.h"
#include "views/navigation/ViewController.h"

class ChartGraph;
class GraphTheme;

// The abstract chart item: draws itself into a view through a hosting view
// it makes there (renderInView), keeps the graphs it made, gives them as
// images and PDF data, and renders itself off screen at a size asked for.
// Every rendering starts by tearing the previous one down (killGraph), so
// rendering again after a rotation replaces the graph. The chart kinds build
// their graph in renderInLayer.
//
// Owned by the host screen that shows it (or by its producer until then);
// owns its hosting view while rendered. Main thread only.
class PlotItem : public QObject
{
    Q_OBJECT
public:
    explicit PlotItem(QObject *parent = nullptr);
    ~PlotItem() override;

    ChartHostingView *defaultLayerHostingView() const { return m_hostingView; }
    QList<ChartGraph *> graphs() const;
    QString section() const { return m_section; }
    void setSection(const QString &section) { m_section = section; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QImage cachedImage() const { return m_cachedImage; }
    // The screen that shows the item (not owned); null for none.
    ViewController *hostViewController() const { return m_hostViewController; }
    void setHostViewController(ViewController *controller) { m_hostViewController = controller; }

    // Draws the item into the view, filling it. `theme` may be null (no
    // choice) or GraphTheme::nullTheme() (leave the graph unthemed).
    void renderInView(QWidget *view, const GraphTheme *theme, bool animated);
    // Builds the item's graph in the hosting view; the base only logs.
    virtual void renderInLayer(
        ChartHostingView *hostingView, const GraphTheme *theme, bool animated);
    // Runs just before renderInLayer; nothing in the base.
    virtual void generateData();
    // Appends the graph and, with a hosting view, hosts it there.
    void addGraph(ChartGraph *graph, ChartHostingView *hostingView);
    void addGraph(ChartGraph *graph);
    // Back to not rendered: the hosting view and its graph go, the image
    // cache and the graph list empty, the animations stop.
    virtual void killGraph();

    virtual void setTitleDefaultsForGraph(ChartGraph *graph, const QRectF &bounds);
    virtual void setPaddingDefaultsForGraph(ChartGraph *graph, const QRectF &bounds);
    // No theme: the default; the null marker: nothing; otherwise the theme.
    static void applyTheme(
        const GraphTheme *theme, ChartGraph *graph, const GraphTheme *defaultTheme);

    // The item drawn off screen at 400 x 300 points (or at `size`), at the
    // screen's scale; kept until the next killGraph. A rendering on show
    // is put back afterwards. Null when nothing could be drawn.
    QImage image();
    QImage image(const QSizeF &size);
    // PDF data of the item drawn off screen at `size` points.
    QByteArray pdfData(const QSizeF &size);
    // Graph `index` as it is now, as an image (at the screen's scale) or as
    // PDF data; null or empty when there is no such graph.
    QImage imageRepresentation(qsizetype index);
    QByteArray pdfRepresentions(qsizetype index);

    void reloadData();
    // By section, then title, ignoring case: -1, 0 or 1.
    int titleCompare(const PlotItem *other) const;
    virtual void orientationChanged();
    // True while the item draws itself off screen for image() or pdfData().
    bool renderingOffscreen() const { return m_offscreen; }

    static constexpr double DefaultImageWidth = 400;
    static constexpr double DefaultImageHeight = 300;

private:
    template <typename Result, typename Take>
    Result renderedOffscreen(const QSizeF &size, Take take);

    QPointer<ChartHostingView> m_hostingView;
    QList<QPointer<ChartGraph>> m_graphs;
    QString m_section;
    QString m_title;
    QImage m_cachedImage;
    QSizeF m_cachedImageSize;
    QPointer<ViewController> m_hostViewController;
    // The last rendering on show, put back after an off-screen one.
    QPointer<QWidget> m_shownIn;
    const GraphTheme *m_shownTheme = nullptr;
    bool m_shownAnimated = false;
    bool m_offscreen = false;
};
