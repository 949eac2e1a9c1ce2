#pragma once

#include "screens/MenuItem.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <memory>

class Parent;
class QObject;
class ScreenData;
class QWidget;
struct QMetaObject;

// What a data controller asks of the grid screen that owns it. The grid view
// controller of the view layer implements it; tests drive data controllers
// headless through a fake. A data controller finds it by casting its
// `viewController`, so the implementer is a QObject that also derives from
// this interface (and from BridgeCallerProtocol, to show progress and
// transport errors of the calls made on its behalf). Main thread only.
class GridScreen
{
public:
    virtual ~GridScreen() = default;

    // The definition shown and the node the screen was opened with (null for
    // the first screen).
    virtual ScreenData *screen() const = 0;
    virtual Parent *parentNode() const = 0;
    // Set while the screen loads for the first time and while it reloads.
    virtual bool refresh() const = 0;
    // Index of the selected row among the active rows; -1 for none.
    virtual qint64 selectedRow() const = 0;
    virtual void setSelectedRow(qint64 row) = 0;
    // The node a child screen receives: this screen, its selected row, its
    // data controller and its own node.
    virtual std::unique_ptr<Parent> createParent() = 0;
    // The row presenter (its class decides tiles or columns) and the page
    // size it asks of the bridge (-1 for all rows).
    virtual QObject *rowViewContoller() const = 0;
    virtual qint64 pageSize() const = 0;

    // Ends a load: selection by the last button, redraw, page number.
    virtual void afterLoad() = 0;
    virtual void refreshGrid() = 0;
    virtual void refreshView() = 0;
    virtual void displayPageNumber() = 0;
    virtual void showHud() = 0;
    virtual void hideHud() = 0;

    // Navigation: perform a storyboard segue with a sender; pop back to the
    // first screen; pop back to the screen of an identifier (the first
    // screen when no node above has it).
    virtual void performSegue(const QString &segue, QObject *sender) = 0;
    // The segue opening the screen of that identifier instead of the one
    // the definition names (its child screen, a menu's tile); the
    // definition is left as it is. Answers whether a screen was opened.
    virtual bool performSegueToScreen(
        const QString &segue, const QString &screenId, QObject *sender)
        = 0;
    virtual void popToRootViewController() = 0;
    virtual void poptoscreen(const QString &screenId) = 0;

    // Popups and forms the grid opens for its data controller. A grid that
    // has none (a fake, a screen of another kind) ignores them.
    // The pager menu (pages, sort, filter) on the search button.
    virtual void showPagerPopup() { }
    // The add, edit and delete menu on the add/edit/delete button.
    virtual void showAddEditDeletePopup() { }
    // One of the paging words ("First", "Next", "Previous", "Laset").
    virtual void navigatePage(const QString &word) { Q_UNUSED(word) }
    // The filter list for "InQuery", the sort list for "Sort".
    virtual void showPopup(const QString &key) { Q_UNUSED(key) }
    // The definition's detail form for the row (null to add).
    virtual void ShowDetail(const QVariant &row) { Q_UNUSED(row) }
    // The read-only view of one bridge row (a ResponseRow).
    virtual void ShowRowDetail(const QVariant &row) { Q_UNUSED(row) }
    // Lays the rows out with another row presenter class.
    virtual void changeRowViewController(const QMetaObject *presenterClass)
    {
        Q_UNUSED(presenterClass)
    }
    // A form of that class (a registered QuickDetailViewController
    // subclass) on the data, titled `title` when it is not empty.
    virtual void ShowDetail(
        const QVariant &data, const QMetaObject *detailType, const QString &title)
    {
        Q_UNUSED(data)
        Q_UNUSED(detailType)
        Q_UNUSED(title)
    }
    // Whether the button stands in the navigation bar rather than in the
    // bottom toolbar.
    virtual bool isButtonInTopBar(const QWidget *button) const
    {
        Q_UNUSED(button)
        return false;
    }
    // Shows the search bar when it is hidden, hides it otherwise.
    virtual void showHideSearchBar() { }
    // Closes the popover and the popup the screen shows.
    virtual void dismissPopup() { }
    // Takes this screen off its navigation stack, animated, when it is on top.
    virtual void popViewController() { }
    // A screen made by name (a view controller of the view layer, such as
    // a viewer) pushed on this grid's navigation stack, which owns it from
    // then on. False, and the screen is not taken, when it is no view
    // controller or the grid has no stack.
    virtual bool pushScreen(QObject *screen)
    {
        Q_UNUSED(screen)
        return false;
    }
    // The same in a popup without arrow or anchor, of that content size,
    // with a Done button when asked; the popup owns the screen.
    virtual bool showPopupScreen(QObject *screen, const QSizeF &contentSize, bool doneButton)
    {
        Q_UNUSED(screen)
        Q_UNUSED(contentSize)
        Q_UNUSED(doneButton)
        return false;
    }
    // A vertical menu of the items in a popover on the toolbar button of
    // that code; choosing an item runs it and closes the popover.
    virtual void showMenuPopup(const MenuItems &items, quint32 anchorButton)
    {
        Q_UNUSED(items)
        Q_UNUSED(anchorButton)
    }
    // A date picker in a popover on the toolbar button of that code, on
    // `date`, with a button per preset (its title and the moment it puts
    // the picker on) and Done, which hands the moment to `selected` with
    // the picker and closes it. Answers the picker, which lives while it is
    // open; null when the grid shows none.
    using DateSelected = std::function<void(const QDateTime &date, QObject *picker)>;
    virtual QObject *showDatePicker(const QString &title, const QDateTime &date,
        const QList<QPair<QString, QDateTime>> &presets, quint32 anchorButton,
        const DateSelected &selected)
    {
        Q_UNUSED(title)
        Q_UNUSED(date)
        Q_UNUSED(presets)
        Q_UNUSED(anchorButton)
        Q_UNUSED(selected)
        return nullptr;
    }
};
