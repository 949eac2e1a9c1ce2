/*
 * A popup menu controller that measures its entries before any view exists, then builds a scroll
 * area of fixed-size cells. calculateSize runs in the constructor from the theme font, so a caller
 * can read menuSize and maxItemSize to size its popup first. loadView lays out one MenuItemCell
 * per entry at maxItemSize, with a constant vertical gap between cells. A click on a cell goes to
 * didSelectItem, which runs the item's handler and then asks the menu bar, if it is still alive
 * and has the slot, to dismiss the popup.
 */
#include "views/navigation/VerticalMenuViewController.h"

#include "core/Theme.h"
#include "screens/DataControllerPtotocol.h"
#include "utilities/ExceptionGuard.h"
#include "views/navigation/MenuItemCell.h"

#include <QFontMetricsF>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr double RowHeight = 30;
constexpr double Spacing = 5;
constexpr double Margin = 10;
constexpr double LargestImage = 20;

// With no current theme, the default QFont is used, so the measured sizes can differ from what a
// themed cell later draws.
QFont menuFont()
{
    const Theme *theme = Theme::current();
    return theme ? theme->popupMenuFont() : QFont();
}

QColor titleColor()
{
    const Theme *theme = Theme::current();
    // White is the fallback title colour when no theme is set.
    return theme ? theme->buttonTitleColor() : QColor(Qt::white);
}

} // namespace

VerticalMenuViewController::VerticalMenuViewController(
    const MenuItems &items, QObject *menuBar, const QColor &backgroundColor, QObject *parent)
    : ViewController(parent)
    , m_menuItems(items)
    , m_menuBar(menuBar)
    , m_backgroundColor(backgroundColor)
{
    calculateSize();
}

VerticalMenuViewController::VerticalMenuViewController(
    const MenuItems &items, QObject *menuBar, QObject *parent)
    : VerticalMenuViewController(items, menuBar, darkGrayColor(), parent)
{
}

VerticalMenuViewController::~VerticalMenuViewController() = default;

QColor VerticalMenuViewController::darkGrayColor()
{
    // One third on each channel, which is about 85 of 255.
    return QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);
}

void VerticalMenuViewController::calculateSize()
{
    const QFontMetricsF metrics(menuFont());
    double widest = 0;
    double rowHeight = RowHeight;
    for (const std::shared_ptr<MenuItem> &item : m_menuItems) {
        const QString text = item ? item->text() : QString();
        // Every row gets the width of the widest entry, counting the image side when the entry has
        // an image. A null item contributes nothing but still counts as a row below.
        double width = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
        if (item && !item->image().isEmpty())
            width += MenuItemCell::ImageSide;
        widest = qMax(widest, width);
        // Only entries with text raise the height, and never below RowHeight.
        if (!text.isEmpty())
            rowHeight = qMax(rowHeight, metrics.height());
    }
    m_maxItemSize = QSizeF(widest, rowHeight);
    // An empty menu keeps its margin only: nothing to list, nothing to size.
    const qsizetype n = m_menuItems.size();
    // For three entries with widest 100 and rows of 30: width 110, height 3·30 + 10 + 2·5 = 110.
    // An empty menu is 10 by 10.
    m_menuSize = QSizeF(
        widest + Margin, n * rowHeight + Margin + Spacing * double(qMax<qsizetype>(n - 1, 0)));
}

void VerticalMenuViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("verticalMenu"));
    root->resize(m_menuSize.toSize());
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *list = new QScrollArea(root);
    list->setObjectName(QStringLiteral("menuList"));
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps its computed size, so a menu taller than the popup scrolls vertically;
    // horizontal scrolling is turned off.
    list->setWidgetResizable(false);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Window, m_backgroundColor);
    palette.setColor(QPalette::Base, m_backgroundColor);
    list->setPalette(palette);
    list->setAutoFillBackground(true);
    list->viewport()->setAutoFillBackground(true);
    layout->addWidget(list);

    auto *content = new QWidget;
    content->setPalette(palette);
    content->setAutoFillBackground(true);
    const MenuItemCell::Style style { menuFont(), titleColor(), m_backgroundColor, Qt::AlignLeft,
        LargestImage };
    const QSize row = m_maxItemSize.toSize();
    int y = 0;
    for (const std::shared_ptr<MenuItem> &item : m_menuItems) {
        auto *cell = new MenuItemCell(content);
        cell->setObjectName(QStringLiteral("menuCell"));
        // Cells are placed by hand, not in a layout, each maxItemSize tall, with y advancing by
        // the row height plus the spacing.
        cell->setGeometry(QRect(QPoint(0, y), row));
        cell->showItem(item, style);
        // A weak capture, so the connection does not keep the entry alive; a null entry gives a
        // cell whose click does nothing.
        std::weak_ptr<MenuItem> chosen = item;
        connect(cell, &QAbstractButton::clicked, this, [this, chosen] {
            if (std::shared_ptr<MenuItem> entry = chosen.lock())
                didSelectItem(entry);
        });
        y += row.height() + int(Spacing);
    }
    // The trailing spacing is removed: three 30-point rows give y = 105, so the content is 100
    // tall. No rows give 0.
    content->resize(row.width(), qMax(0, y - int(Spacing)));
    list->setWidget(content);
    m_collectionView = list;
    setView(root);
}

QScrollArea *VerticalMenuViewController::collectionView() const
{
    return m_collectionView;
}

QList<MenuItemCell *> VerticalMenuViewController::cells() const
{
    // Empty until loadView has run.
    if (!m_collectionView || !m_collectionView->widget())
        return {};
    return m_collectionView->widget()->findChildren<MenuItemCell *>(
        QString(), Qt::FindDirectChildrenOnly);
}

void VerticalMenuViewController::didSelectItem(const std::shared_ptr<MenuItem> &item)
{
    guarded([&] {
        if (item && item->menuItemHandler())
            item->menuItemHandler()(item.get());
    });
    // The menu may have been closed by the handler: the bar is a weak link.
    if (m_menuBar && DataControllerPtotocol::respondsTo(m_menuBar, "dismissPopup()"))
        QMetaObject::invokeMethod(m_menuBar, "dismissPopup", Qt::DirectConnection);
}
