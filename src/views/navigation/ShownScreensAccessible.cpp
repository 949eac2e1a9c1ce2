/*
 * Gives navigation stacks and their page containers an accessibility tree that holds only the
 * children a user can see. The factory decides which widgets get this interface. shownChildren()
 * filters the children by visibility and by the overlay property. childCount, child, indexOfChild
 * and childAt rebuild that list on every call, so their indices follow the widgets' state at that
 * moment.
 */
#include "views/navigation/ShownScreensAccessible.h"

#include "views/navigation/NavigationController.h"

#include <QStackedWidget>

const char *const ShownScreensAccessible::CoversSiblingsProperty = "coversSiblings";

namespace {

QAccessibleInterface *navigationFactory(const QString &className, QObject *object)
{
    // The stack itself, and the pages' container inside it.
    if (className == QLatin1String("NavigationController")) {
        if (auto *navigation = qobject_cast<NavigationController *>(object))
            return new ShownScreensAccessible(navigation);
    }
    if (className == QLatin1String("QStackedWidget")) {
        auto *pages = qobject_cast<QStackedWidget *>(object);
        // Only a page container whose parent is a navigation stack is claimed; any other
        // QStackedWidget keeps Qt's own interface.
        if (pages && qobject_cast<NavigationController *>(pages->parentWidget()))
            return new ShownScreensAccessible(pages);
    }
    return nullptr;
}

} // namespace

ShownScreensAccessible::ShownScreensAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Client)
{
}

void ShownScreensAccessible::install()
{
    // A function-local static is initialised once, so repeated calls from every stack install the
    // factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(navigationFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QList<QWidget *> ShownScreensAccessible::shownChildren() const
{
    QList<QWidget *> shown;
    for (QObject *object : widget()->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow() || child->isHidden())
            continue;
        // Children are in stacking order: an overlay hides what lies under it.
        if (child->property(CoversSiblingsProperty).toBool())
            shown.clear();
        // Example: children A, B (hidden), X (overlay), C give [X, C]; B is skipped, and X's
        // property clears the A gathered before it.
        shown.append(child);
    }
    return shown;
}

int ShownScreensAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface *ShownScreensAccessible::child(int index) const
{
    const QList<QWidget *> shown = shownChildren();
    if (index < 0 || index >= shown.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int ShownScreensAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // A non-widget object, or a widget that is not shown, gives -1.
    return int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
}

QAccessibleInterface *ShownScreensAccessible::childAt(int x, int y) const
{
    const QList<QWidget *> shown = shownChildren();
    // The top-most first.
    for (auto child = shown.crbegin(); child != shown.crend(); ++child) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(*child);
        // Walking in reverse returns the top-most match; rect() and x, y are both in screen
        // coordinates.
        if (iface && iface->rect().contains(x, y))
            return iface;
    }
    return nullptr;
}
