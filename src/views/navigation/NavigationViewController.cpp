/*
 * Wraps a root screen in a navigation stack built lazily as this controller's view, and pushes the
 * root there without animation.
 */
#include "views/navigation/NavigationViewController.h"

#include "views/navigation/NavigationController.h"

NavigationViewController::NavigationViewController(ViewController *root, QObject *parent)
    : ViewController(parent)
    , m_root(root)
{
    // Until the view loads, this controller keeps the root alive as its QObject child.
    if (root)
        root->setParent(this);
}

NavigationViewController::~NavigationViewController() = default;

NavigationController *NavigationViewController::navigation()
{
    // Called for its side effect: the first call runs loadView(), which sets m_navigation.
    view();
    return m_navigation;
}

ViewController *NavigationViewController::rootViewController() const
{
    return m_navigation ? m_navigation->rootViewController() : m_root.data();
}

void NavigationViewController::loadView()
{
    auto *stack = new NavigationController;
    stack->setObjectName(QStringLiteral("popupNavigation"));
    m_navigation = stack;
    setView(stack);
    if (m_root) {
        stack->push(m_root, false);
        setTitle(m_root->title());
    }
}
