#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class NavigationController;
class QWidget;

// Shows a navigation controller modally, as a composer or a modal browser is
// shown: over the whole root view (the main window's central widget), above
// every screen and popover, holding the keyboard while it shows and
// following the root view's size. Several may be presented, the latest on
// top. Without a root view the navigation controller shows as a window of
// its own. Dismissing hides it and deletes it later (its controllers with
// it), and the keyboard goes back where it was.
//
// One instance per presentation, owned by the presented navigation
// controller; the navigation controller is owned by the root view until it
// is dismissed. Main thread only.
class ModalPresenter : public QObject
{
    Q_OBJECT
public:
    static void present(NavigationController *navigation, bool animated = true);
    // Nothing for one that is not presented.
    static void dismiss(NavigationController *navigation, bool animated = true);
    static bool isPresented(const NavigationController *navigation);
    // The presented navigation controllers, the topmost last.
    static QList<NavigationController *> presentedControllers();
    // The topmost, or null.
    static NavigationController *presented();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ModalPresenter(NavigationController *navigation, QWidget *root);
    void fill();

    QPointer<NavigationController> m_navigation;
    QPointer<QWidget> m_root;
    QPointer<QWidget> m_previousFocus;
};
