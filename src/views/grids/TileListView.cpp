#include "views/grids/TileListView.h"

#include "views/grids/GridAccessible.h"
#include "views/grids/RowItemDelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScrollBar>

namespace {

// Scroll bars drawn over the tiles while the list scrolls, as a touch
// screen's scroll indicators are: the tiles keep the whole width whether
// or not the list scrolls.
class OverlayScrollBarStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ScrollBar_Transient)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ScrollView_ScrollBarOverlap)
            return QProxyStyle::pixelMetric(PM_ScrollBarExtent, option, widget);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

TileListView::TileListView(QWidget *parent)
    : QListView(parent)
{
    // Assistive tools see the tiles with their taps as actions.
    GridAccessible::install();
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(0);
    setAutoFillBackground(true);
    // The viewport, inset from the list's edges, shows the list's own
    // background: one pattern laid from the list's corner, with no seam
    // where the inset ends.
    viewport()->setAutoFillBackground(false);
    // The list asks its own style, and each bar its own, whether the bars
    // lie over the tiles.
    auto *overlay = new OverlayScrollBarStyle;
    overlay->setParent(this);
    setStyle(overlay);
    verticalScrollBar()->setStyle(overlay);
    horizontalScrollBar()->setStyle(overlay);
}

void TileListView::setInset(int inset)
{
    m_inset = inset;
    // QListView wraps an item whose right edge reaches the viewport's last
    // pixel column, so tiles that fill the width exactly would wrap one per
    // line; one pixel beyond the right edge keeps them on one line.
    setViewportMargins(inset, inset, -1, 0);
}

void TileListView::mousePressEvent(QMouseEvent *event)
{
    if (!RowItemDelegate::handlePartTap(this, event))
        QListView::mousePressEvent(event);
}

void TileListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!RowItemDelegate::handlePartTap(this, event))
        QListView::mouseReleaseEvent(event);
}

void TileListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!RowItemDelegate::handlePartTap(this, event))
        QListView::mouseDoubleClickEvent(event);
}

void TileListView::keyPressEvent(QKeyEvent *event)
{
    if (!RowItemDelegate::handleKey(this, event))
        QListView::keyPressEvent(event);
}
