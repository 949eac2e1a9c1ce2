#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolBar;
class QToolButton;
class ViewController;

// A stack of screens: a navigation bar (back button titled with the screen
// below, the top screen's left-hand items, its title, its right-hand items), the views of the
// stacked controllers, and a bottom toolbar showing the top screen's items
// that can be hidden. Push and pop send the appearance calls in one fixed
// order: the leaving screen's viewWillDisappear, the arriving screen's
// viewWillAppear, the switch, then viewDidDisappear and viewDidAppear.
// Popped controllers are deleted later, so they can still answer while they
// go, unless they hand themselves to another owner (ViewController::
// leftStack). Nests anywhere (the main window, popups).
//
// Owns the controllers on its stack (and their views); owned by its parent
// widget. Main thread only.
class NavigationController : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationController(QWidget *parent = nullptr);
    explicit NavigationController(ViewController *root, QWidget *parent = nullptr);
    ~NavigationController() override;

    QList<ViewController *> viewControllers() const;
    ViewController *topViewController() const;
    ViewController *rootViewController() const;
    // True when the controller stands anywhere on this stack.
    bool contains(const ViewController *controller) const;

    // The animated flag is passed on to the appearance calls; the switch
    // itself is immediate.
    void push(ViewController *controller, bool animated = true);
    // Answers the popped controller (deleted later), or null at the root.
    ViewController *pop(bool animated = true);
    // Pops every controller above the given one; answers the popped ones.
    QList<ViewController *> popTo(ViewController *controller, bool animated = true);
    QList<ViewController *> popToRoot(bool animated = true);

    bool isToolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden, bool animated = false);

    QWidget *navigationBar() const { return m_navigationBar; }
    QToolBar *toolbar() const { return m_toolbar; }
    QToolBar *rightBar() const { return m_rightBar; }
    QToolBar *leftBar() const { return m_leftBar; }
    QToolButton *backButton() const { return m_backButton; }
    QLabel *titleLabel() const { return m_titleLabel; }

signals:
    void topViewControllerChanged(ViewController *controller);

private:
    void build();
    void popControllers(int keep, bool animated);
    void showView(QWidget *view);
    void showTop();
    void updateBars();
    void updateToolbar();
    void updateRightBar();
    void updateLeftBar();
    void watch(ViewController *controller);
    void unwatch(ViewController *controller);

    QWidget *m_navigationBar = nullptr;
    QToolButton *m_backButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QToolBar *m_rightBar = nullptr;
    QToolBar *m_leftBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QToolBar *m_toolbar = nullptr;
    bool m_toolbarHidden = true;
    QList<QPointer<ViewController>> m_controllers;
};
