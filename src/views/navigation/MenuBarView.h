#pragma once

#include "screens/MenuItem.h"
#include "views/overlays/SimplePopoverControllerDelegate.h"

#include <QColor>
#include <QPointer>
#include <QScrollArea>

class MenuItemCell;
class SimplePopupViewController;
class ViewController;

// A one-line menu bar, 30 points high, across the top of a screen's view
// (below its top safe-area inset), scrolling sideways when its entries do
// not fit. An entry shows its image and text in the theme's header font;
// choosing one with children opens them as a vertical menu in a simple
// popup below the entry, and then runs the entry's handler when it has one.
// At most one drop-down is open: opening another closes the first.
//
// Owned by the screen's view it is added to; the screen is a weak link; the
// open drop-down deletes itself when it closes. Main thread only.
class MenuBarView : public QScrollArea, public SimplePopoverControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int BarHeight = 30;

    MenuBarView(ViewController *viewController, const MenuItems &menuItems, const QColor &color);
    // The system's dark grey as colour.
    MenuBarView(ViewController *viewController, const MenuItems &menuItems);
    ~MenuBarView() override;

    const MenuItems &menuItems() const { return m_menuItems; }
    ViewController *viewController() const { return m_viewController; }
    QColor color() const { return m_color; }
    SimplePopupViewController *openPopup() const { return m_popup; }
    QList<MenuItemCell *> cells() const;

    // Closes the open drop-down, animated.
    Q_INVOKABLE void dismissPopup();
    // Spans the container's width again, at the top inset, 30 high.
    void resetFrame();
    // What a tap on an entry does.
    void didSelectItem(MenuItemCell *cell);

    // An entry's width: its text in the header font, plus 30 with an image.
    static double itemWidth(const MenuItem &item);

    void SimplePopoverControllerDidDismissPopover(SimplePopupViewController *popup) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();

    MenuItems m_menuItems;
    QPointer<ViewController> m_viewController;
    QColor m_color;
    QPointer<SimplePopupViewController> m_popup;
};
