/*
 * Base controller for one screen, with a lazily built view and the bar items a navigation
 * container shows for it. view() runs loadView and then viewDidLoad once, falling back to a plain
 * widget if loadView sets none. The three item setters emit their change signal before the old
 * items are released. When the controller leaves a stack, leftStack either moves it under its
 * keeper or deletes it later.
 */
#include "views/navigation/ViewController.h"

#include "views/navigation/NavigationController.h"
#include "views/navigation/Storyboard.h"

#include <QAction>
#include <QWidget>

ViewController::ViewController(QObject *parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    // The view may sit in a container's stack; it goes with its controller.
    delete m_view.data();
}

QWidget *ViewController::view()
{
    // m_loading stops a call to view() made during loadView from loading again; such a call
    // returns null until setView has run.
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view)
            setView(new QWidget);
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(QWidget *view)
{
    // Setting the same widget again must not delete it.
    if (m_view == view)
        return;
    // Any earlier view is destroyed, which is why overrides of loadView call setView only once.
    delete m_view.data();
    m_view = view;
}

void ViewController::loadView()
{
    setView(new QWidget);
}

void ViewController::viewDidLoad() { }

void ViewController::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(title);
}

NavigationController *ViewController::navigationController() const
{
    return m_navigationController;
}

void ViewController::setNavigationController(NavigationController *controller)
{
    m_navigationController = controller;
}

void ViewController::leftStack()
{
    // The view is detached before the controller moves, so deleting the stack's widgets cannot
    // take the kept view with them.
    if (QObject *keeper = m_keeper) {
        // Kept to be shown again: its view leaves the stack's widgets, which
        // may go before the keeper does.
        if (isViewLoaded())
            m_view->setParent(nullptr);
        setParent(keeper);
        return;
    }
    deleteLater();
}

void ViewController::releaseItems(const QList<QAction *> &old, const QList<QAction *> &kept)
{
    // A tap on an old item may be what replaced it: let it finish first.
    for (QAction *item : old) {
        // Only items that this controller owns, and that the new list does not reuse, are deleted:
        // ToolBar's buttons qualify, while an action owned elsewhere is left alone.
        if (item && !kept.contains(item) && item->parent() == this)
            item->deleteLater();
    }
}

void ViewController::setToolbarItems(const QList<QAction *> &items)
{
    const QList<QAction *> old = m_toolbarItems;
    m_toolbarItems = items;
    // The signal comes first so that listeners stop using the old items before they are scheduled
    // for deletion.
    emit toolbarItemsChanged();
    releaseItems(old, items);
}

void ViewController::setRightBarButtonItems(const QList<QAction *> &items)
{
    const QList<QAction *> old = m_rightBarButtonItems;
    m_rightBarButtonItems = items;
    emit rightBarButtonItemsChanged();
    releaseItems(old, items);
}

void ViewController::setLeftBarButtonItems(const QList<QAction *> &items)
{
    const QList<QAction *> old = m_leftBarButtonItems;
    m_leftBarButtonItems = items;
    emit leftBarButtonItemsChanged();
    releaseItems(old, items);
}

void ViewController::setRightBarButtonItem(QAction *item)
{
    setRightBarButtonItems(item ? QList<QAction *> { item } : QList<QAction *>());
}

void ViewController::viewWillAppear(bool) { }
void ViewController::viewDidAppear(bool) { }
void ViewController::viewWillDisappear(bool) { }
void ViewController::viewDidDisappear(bool) { }

void ViewController::prepareForSegue(const QString &, ViewController *, QObject *) { }

void ViewController::backRequested()
{
    if (NavigationController *navigation = navigationController())
        navigation->pop(true);
}

bool ViewController::windowCloseRequested()
{
    return true;
}

bool ViewController::performSegue(const QString &segue, QObject *sender)
{
    return Storyboard::performSegue(segue, this, sender);
}
