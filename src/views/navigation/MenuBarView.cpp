/*
 * Lays out a menu's items as a one-row horizontally scrolling strip of cells, BarHeight tall,
 * across the top of the safe area of the owning screen's view. An event filter on that view
 * re-fits the strip whenever the view is resized. Tapping an item with children opens its
 * sub-items as a vertical menu in a simple popup under the cell. The item's own handler runs
 * afterwards. At most one popup is held, and it is forgotten when it reports its dismissal.
 */
#include "views/navigation/MenuBarView.h"

#include "core/Theme.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "views/navigation/MenuItemCell.h"
#include "views/navigation/VerticalMenuViewController.h"
#include "views/navigation/ViewController.h"
#include "views/overlays/OverlayViewController.h"
#include "views/overlays/SimplePopupViewController.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QtMath>

namespace {

// Space before the first cell and after the last; ItemSpacing is the gap between cells.
constexpr int SideInset = 5;
constexpr int ItemSpacing = 20;

QFont barFont()
{
    const Theme *theme = Theme::current();
    return theme ? theme->RowLabelHeaderFont() : QFont();
}

} // namespace

MenuBarView::MenuBarView(
    ViewController *viewController, const MenuItems &menuItems, const QColor &color)
    : QScrollArea(viewController ? viewController->view() : nullptr)
    , m_menuItems(menuItems)
    , m_viewController(viewController)
    , m_color(color)
{
    setObjectName(QStringLiteral("menuBar"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the width build() computes, so items wider than the bar scroll instead of
    // being squeezed.
    setWidgetResizable(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    setPalette(palette);
    setAutoFillBackground(true);
    viewport()->setAutoFillBackground(true);
    build();
    resetFrame();
    // Lets eventFilter follow the parent's resizes.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    show();
}

MenuBarView::MenuBarView(ViewController *viewController, const MenuItems &menuItems)
    : MenuBarView(viewController, menuItems, VerticalMenuViewController::darkGrayColor())
{
}

MenuBarView::~MenuBarView()
{
    // Closes the drop-down still held so it does not stay open without its bar.
    if (m_popup)
        m_popup->dismissPopover();
}

double MenuBarView::itemWidth(const MenuItem &item)
{
    // An empty text adds no width; an image adds MenuItemCell::ImageSide.
    const double text
        = item.text().isEmpty() ? 0 : QFontMetricsF(barFont()).horizontalAdvance(item.text());
    return text + (item.image().isEmpty() ? 0 : MenuItemCell::ImageSide);
}

void MenuBarView::build()
{
    auto *content = new QWidget;
    content->setPalette(palette());
    content->setAutoFillBackground(true);
    const Theme *theme = Theme::current();
    const MenuItemCell::Style style { barFont(),
        theme ? theme->buttonTitleColor() : QColor(Qt::white), m_color, Qt::AlignCenter, 0 };
    int x = SideInset;
    for (const std::shared_ptr<MenuItem> &item : m_menuItems) {
        // A null item is skipped and leaves no gap.
        if (!item)
            continue;
        auto *cell = new MenuItemCell(content);
        cell->setObjectName(QStringLiteral("menuBarCell"));
        const int width = qCeil(itemWidth(*item));
        cell->setGeometry(x, 0, width, BarHeight);
        cell->showItem(item, style);
        connect(cell, &QAbstractButton::clicked, this, [this, cell] { didSelectItem(cell); });
        // Example: widths 41 and 60 place cells at x 5 and 66, and x ends at 146.
        x += width + ItemSpacing;
    }
    // Continuing the example, the last gap is removed, end = 126, and the content width is 131;
    // with no items it is 10.
    const int end = m_menuItems.isEmpty() ? SideInset : x - ItemSpacing;
    content->resize(end + SideInset, BarHeight);
    setWidget(content);
}

QList<MenuItemCell *> MenuBarView::cells() const
{
    // The cells are direct children of the content widget.
    return widget() ? widget()->findChildren<MenuItemCell *>(QString(), Qt::FindDirectChildrenOnly)
                    : QList<MenuItemCell *>();
}

void MenuBarView::resetFrame()
{
    const int width = parentWidget() ? parentWidget()->width() : this->width();
    // Sits at the top of the safe area, as wide as the parent.
    setGeometry(0, int(DeviceHelper::safeArea().y()), width, BarHeight);
}

void MenuBarView::didSelectItem(MenuItemCell *cell)
{
    // A cell without an item does nothing.
    const std::shared_ptr<MenuItem> item = cell ? cell->item() : nullptr;
    if (!item)
        return;
    guarded([&] {
        if (!item->childs().isEmpty()) {
            auto *menu = new VerticalMenuViewController(item->childs(), this, m_color);
            // One drop-down at a time: the earlier one would stay on screen
            // out of reach of dismissPopup.
            if (m_popup)
                m_popup->dismissPopover();
            auto *popup = new SimplePopupViewController(menu, menu->menuSize(), false, this);
            popup->setDelegate(this);
            m_popup = popup;
            // By default the popup hangs below the cell in bar coordinates, shifted by the scroll
            // offset; with an overlay root in the same window, the cell's bottom-left corner is
            // mapped into that root instead.
            QPointF point(cell->x() - horizontalScrollBar()->value(), cell->height());
            if (QWidget *root = OverlayViewController::rootView();
                root && root->window() == window()) {
                point = root->mapFrom(window(), cell->mapTo(window(), QPoint(0, cell->height())));
            }
            popup->presentPopoverFromPoint(point);
        }
        // The handler also runs for items that opened a drop-down.
        if (item->menuItemHandler())
            item->menuItemHandler()(item.get());
    });
}

void MenuBarView::dismissPopup()
{
    // m_popup is cleared only when the popup reports its dismissal.
    if (m_popup)
        m_popup->dismissPopoverAnimated(true);
}

void MenuBarView::SimplePopoverControllerDidDismissPopover(SimplePopupViewController *popup)
{
    // A report from any other popup leaves the held one in place.
    if (popup == m_popup)
        m_popup = nullptr;
}

bool MenuBarView::eventFilter(QObject *watched, QEvent *event)
{
    // Re-fits to the parent's new width.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        resetFrame();
    return QScrollArea::eventFilter(watched, event);
}
