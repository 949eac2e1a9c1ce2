/*
 * Keeps a process-wide list of presented navigation controllers, topmost last, and gives each one
 * a presenter object as its child. present() moves the controller onto the overlay root view,
 * fills the root with it and registers it. From then on the presenter's event filter refits it
 * whenever the root is resized. dismiss() takes it off the list, removes the filter, hides it and
 * deletes it later, then hands the keyboard back to the widget that held it when the presenter was
 * made.
 */
#include "views/navigation/ModalPresenter.h"

#include "views/navigation/NavigationController.h"
#include "views/overlays/OverlayViewController.h"

#include <QApplication>
#include <QEvent>

namespace {

// Weak pointers: a controller deleted elsewhere becomes null in this list and is skipped by the
// queries below.
QList<QPointer<NavigationController>> &presentations()
{
    static QList<QPointer<NavigationController>> list;
    return list;
}

} // namespace

ModalPresenter::ModalPresenter(NavigationController *navigation, QWidget *root)
    : QObject(navigation)
    , m_navigation(navigation)
    , m_root(root)
    , m_previousFocus(QApplication::focusWidget())
{
    if (root)
        root->installEventFilter(this);
}

void ModalPresenter::present(NavigationController *navigation, bool)
{
    // Presenting a controller that is already shown does nothing, so the list never holds
    // duplicates.
    if (!navigation || isPresented(navigation))
        return;
    QWidget *root = OverlayViewController::rootView();
    // The presenter's QObject parent is the controller, so it is deleted together with it.
    auto *presenter = new ModalPresenter(navigation, root);
    presentations().append(navigation);
    if (root) {
        navigation->setParent(root);
        presenter->fill();
    } else {
        navigation->setParent(nullptr);
        navigation->resize(600, 600);
    }
    navigation->setAutoFillBackground(true);
    navigation->show();
    navigation->raise();
    navigation->setFocus(Qt::OtherFocusReason);
}

void ModalPresenter::dismiss(NavigationController *navigation, bool)
{
    if (!navigation || !isPresented(navigation))
        return;
    presentations().removeAll(navigation);
    // This also sweeps out entries for controllers that were deleted without being dismissed.
    presentations().removeAll(nullptr);
    auto *presenter
        = navigation->findChild<ModalPresenter *>(QString(), Qt::FindDirectChildrenOnly);
    // Copied before deleteLater, which takes the presenter with the controller. The copy is a
    // QPointer, so it is null if that widget has gone by now.
    QPointer<QWidget> previous = presenter ? presenter->m_previousFocus : nullptr;
    if (presenter && presenter->m_root)
        presenter->m_root->removeEventFilter(presenter);
    navigation->hide();
    // Deleted on a later turn of the event loop, not here.
    navigation->deleteLater();
    if (previous)
        previous->setFocus(Qt::OtherFocusReason);
}

bool ModalPresenter::isPresented(const NavigationController *navigation)
{
    for (const QPointer<NavigationController> &shown : presentations()) {
        if (shown && shown == navigation)
            return true;
    }
    return false;
}

QList<NavigationController *> ModalPresenter::presentedControllers()
{
    QList<NavigationController *> list;
    for (const QPointer<NavigationController> &shown : presentations()) {
        if (shown)
            list.append(shown);
    }
    return list;
}

NavigationController *ModalPresenter::presented()
{
    const QList<NavigationController *> list = presentedControllers();
    // The last entry is the most recent presentation that is still alive.
    return list.isEmpty() ? nullptr : list.last();
}

bool ModalPresenter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_root && event->type() == QEvent::Resize)
        fill();
    return QObject::eventFilter(watched, event);
}

void ModalPresenter::fill()
{
    if (m_navigation && m_root)
        m_navigation->setGeometry(m_root->rect());
}
