#pragma once

#include "views/navigation/ViewController.h"

#include <QPointer>

class NavigationController;

// A view controller whose view is a navigation stack of its own: what a
// popup shows when its content is a stack of screens (the filter and sort
// lists of a tablet, file dialogs). The root screen is pushed when the view
// loads, so it receives its appearance calls from that stack.
//
// Owns the stack (its view), which owns the screens on it; owned by the
// popup that shows it. Main thread only.
class NavigationViewController : public ViewController
{
    Q_OBJECT
public:
    // Takes the root screen.
    explicit NavigationViewController(ViewController *root, QObject *parent = nullptr);
    ~NavigationViewController() override;

    // The stack; loads the view.
    NavigationController *navigation();
    // The root screen given, until the stack takes it; then its root.
    ViewController *rootViewController() const;

protected:
    void loadView() override;

private:
    QPointer<ViewController> m_root;
    QPointer<NavigationController> m_navigation;
};
