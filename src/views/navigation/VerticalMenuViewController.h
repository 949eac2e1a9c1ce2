#pragma once

#include "screens/MenuItem.h"
#include "views/navigation/ViewController.h"

#include <QColor>
#include <QPointer>
#include <QSizeF>

class MenuItemCell;
class QScrollArea;

// A vertical list of menu entries that knows the size it needs (menuSize,
// valid as soon as it is made, so a caller can size its popup first). Every
// row is maxItemSize: the widest entry (its text in the theme's menu font,
// plus 30 with an image) by the tallest (at least 30), 5 points apart.
// Choosing an entry runs its handler, then asks the menu bar to close the
// drop-down when one was given: a MenuBarView, or a screen standing in its
// place, so that a choice also closes that screen's popover.
//
// Owned by the popover or popup that shows it; the items are shared with
// whoever made them, the menu bar is a weak link. Main thread only.
class VerticalMenuViewController : public ViewController
{
    Q_OBJECT
public:
    // `menuBar` is anything that answers dismissPopup(), or null.
    VerticalMenuViewController(const MenuItems &items, QObject *menuBar,
        const QColor &backgroundColor, QObject *parent = nullptr);
    // The system's dark grey as colour.
    VerticalMenuViewController(
        const MenuItems &items, QObject *menuBar, QObject *parent = nullptr);
    ~VerticalMenuViewController() override;

    const MenuItems &menuItems() const { return m_menuItems; }
    QObject *menuBar() const { return m_menuBar; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QSizeF menuSize() const { return m_menuSize; }
    QSizeF maxItemSize() const { return m_maxItemSize; }

    // The list and its cells, once the view is loaded.
    QScrollArea *collectionView() const;
    QList<MenuItemCell *> cells() const;

    // What a tap on an entry does.
    void didSelectItem(const std::shared_ptr<MenuItem> &item);

    // The system's dark grey (one third white).
    static QColor darkGrayColor();

protected:
    void loadView() override;

private:
    void calculateSize();

    MenuItems m_menuItems;
    QPointer<QObject> m_menuBar;
    QColor m_backgroundColor;
    QSizeF m_menuSize;
    QSizeF m_maxItemSize;
    QPointer<QScrollArea> m_collectionView;
};
