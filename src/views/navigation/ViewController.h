#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class NavigationController;
class QAction;

// One screen's controller: owns a view that is built on first use (loadView,
// then viewDidLoad) and receives the appearance calls from its container
// (the navigation controller) in a fixed order, never from Qt's show and hide
// events. Carries what the navigation controller shows for it: the title,
// the right-hand items of the navigation bar and the items of the bottom
// toolbar.
//
// Owned by the navigation controller that holds it (or by whoever made it
// until it is pushed, or by its keeper once popped); owns its view and the
// bar items parented to it.
// Main thread only.
class ViewController : public QObject
{
    Q_OBJECT
public:
    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    // The view, loaded on first call.
    QWidget *view();
    bool isViewLoaded() const { return m_view != nullptr; }

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // The navigation controller whose stack holds this controller, or null.
    NavigationController *navigationController() const;
    void setNavigationController(NavigationController *controller);

    // The object that keeps this controller to show it again (a screen's
    // file dialog): a stack that pops it hands it back to its keeper, view
    // and all, instead of deleting it. Null (the default): popped, deleted.
    QObject *keeper() const { return m_keeper; }
    void setKeeper(QObject *keeper) { m_keeper = keeper; }

    // Items of the bottom toolbar while this controller is on top. Items
    // parented to this controller that a new list drops are deleted later.
    QList<QAction *> toolbarItems() const { return m_toolbarItems; }
    void setToolbarItems(const QList<QAction *> &items);

    // The right-hand side of the navigation bar while this controller is on
    // top; same ownership rule as the toolbar items.
    QList<QAction *> rightBarButtonItems() const { return m_rightBarButtonItems; }
    void setRightBarButtonItems(const QList<QAction *> &items);
    // One item, or none for null.
    void setRightBarButtonItem(QAction *item);
    // The left-hand side of the navigation bar (beside the back button,
    // which a root screen does not show); same ownership rule.
    QList<QAction *> leftBarButtonItems() const { return m_leftBarButtonItems; }
    void setLeftBarButtonItems(const QList<QAction *> &items);

    // Appearance, called by the container.
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);

    // Called by the navigation controller once this controller has left its
    // stack (popped). The base hands it to its keeper, if any, or deletes it
    // later; a controller that something else still needs hands itself to
    // that owner instead.
    virtual void leftStack();

    // Called by the storyboard before the destination of a segue performed
    // from this controller is pushed. An exception stops the segue.
    virtual void prepareForSegue(
        const QString &segue, ViewController *destination, QObject *sender);
    // Performs a storyboard segue from this controller; answers whether a
    // screen was pushed.
    bool performSegue(const QString &segue, QObject *sender);
    // The back button was pressed while this controller is on top: the base
    // pops it. A screen that must ask first (edits not yet saved) pops itself
    // once the user has answered.
    virtual void backRequested();
    // The window that shows this controller is about to close: answers
    // whether it may. A screen that must ask first (edits not yet saved)
    // answers false and closes the window itself once the user has agreed.
    virtual bool windowCloseRequested();

signals:
    void titleChanged(const QString &title);
    void toolbarItemsChanged();
    void rightBarButtonItemsChanged();
    void leftBarButtonItemsChanged();

protected:
    // Builds the view; the base makes a plain widget. Overrides call
    // setView() (or the base) exactly once.
    virtual void loadView();
    virtual void viewDidLoad();
    void setView(QWidget *view);

private:
    void releaseItems(const QList<QAction *> &old, const QList<QAction *> &kept);

    QPointer<QWidget> m_view;
    bool m_loading = false;
    QString m_title;
    QPointer<NavigationController> m_navigationController;
    QPointer<QObject> m_keeper;
    QList<QAction *> m_toolbarItems;
    QList<QAction *> m_rightBarButtonItems;
    QList<QAction *> m_leftBarButtonItems;
};
