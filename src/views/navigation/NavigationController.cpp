/*
 * Shows a stack of screen controllers one at a time in a stacked widget, between a navigation bar
 * (back button, left items, title, right items) and a bottom toolbar. push and the pop family
 * change m_controllers and show the new top's view, running the appearance callbacks in a fixed
 * order: will-disappear and will-appear before the switch, did-disappear and did-appear after it.
 * After each change, showTop refills every bar from the top controller and emits
 * topViewControllerChanged. Between changes, each stacked controller's signals refresh the bars
 * only while it is on top. m_controllers holds weak pointers, so a controller deleted elsewhere
 * drops out of every query.
 */
#include "views/navigation/NavigationController.h"

#include "core/Theme.h"
#include "views/navigation/ShownScreensAccessible.h"
#include "views/navigation/ViewController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The navigation bar's fixed height and the bottom toolbar's minimum height.
constexpr int BarHeight = 44;

// Shows the items on the bar. The bar makes a button per item: each is
// named for assistive tools after its item's text, and the bar asks the
// navigation bar for the room of its new buttons.
void fillBar(QToolBar *bar, const QList<QAction *> &items)
{
    bar->clear();
    bar->addActions(items);
    for (QAction *item : items) {
        QWidget *button = bar->widgetForAction(item);
        // A name set elsewhere is kept; only empty names are filled, and only from non-empty text.
        if (button && button->accessibleName().isEmpty() && !item->text().isEmpty())
            button->setAccessibleName(item->text());
    }
    bar->updateGeometry();
}

} // namespace

NavigationController::NavigationController(QWidget *parent)
    : QWidget(parent)
{
    build();
}

NavigationController::NavigationController(ViewController *root, QWidget *parent)
    : QWidget(parent)
{
    build();
    if (root)
        push(root, false);
}

NavigationController::~NavigationController()
{
    // Controllers go before the widgets that hold their views.
    const QList<QPointer<ViewController>> controllers = m_controllers;
    // Copied and cleared first, so anything that runs while a controller is deleted finds the
    // stack empty.
    m_controllers.clear();
    for (const QPointer<ViewController> &controller : controllers)
        delete controller.data();
}

void NavigationController::build()
{
    // Assistive tools see the top screen only, or the overlay over it.
    ShownScreensAccessible::install();
    m_navigationBar = new QWidget(this);
    m_navigationBar->setObjectName(QStringLiteral("navigationBar"));
    m_navigationBar->setFixedHeight(BarHeight);
    m_navigationBar->setAutoFillBackground(true);
    auto *barLayout = new QHBoxLayout(m_navigationBar);
    barLayout->setContentsMargins(4, 0, 4, 0);

    m_backButton = new QToolButton(m_navigationBar);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setArrowType(Qt::LeftArrow);
    m_backButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_backButton->setAutoRaise(true);
    // It shows the title of the screen it goes back to; a reader hears what
    // it does first.
    m_backButton->setAccessibleName(tr("Back"));
    connect(m_backButton, &QToolButton::clicked, this, [this] {
        // The back button does not pop by itself; the top controller decides what going back
        // means.
        if (ViewController *top = topViewController())
            top->backRequested();
    });

    m_titleLabel = new QLabel(m_navigationBar);
    // A title may be a name the bridge sent: shown as it is, never as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // Ignored horizontally so a long title never widens the bar; it takes the room left over, with
    // stretch 1 below.
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_leftBar = new QToolBar(m_navigationBar);
    m_leftBar->setObjectName(QStringLiteral("leftBar"));
    m_leftBar->setMovable(false);
    m_leftBar->setFloatable(false);
    // Hidden until updateLeftBar finds items.
    m_leftBar->setVisible(false);

    m_rightBar = new QToolBar(m_navigationBar);
    m_rightBar->setObjectName(QStringLiteral("rightBar"));
    m_rightBar->setMovable(false);
    m_rightBar->setFloatable(false);

    barLayout->addWidget(m_backButton, 0);
    barLayout->addWidget(m_leftBar, 0);
    barLayout->addWidget(m_titleLabel, 1);
    barLayout->addWidget(m_rightBar, 0);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stack"));

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setMinimumHeight(BarHeight);
    // Hidden until setToolbarHidden(false); updateToolbar fills it but never shows it.
    m_toolbar->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_navigationBar);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_toolbar);

    // Without a current theme the bars keep their default look.
    if (Theme *theme = Theme::current())
        theme->applyStyle(m_navigationBar, m_toolbar, nullptr, nullptr);
    // Run once on the empty stack: no title and no back button.
    updateBars();
}

QList<ViewController *> NavigationController::viewControllers() const
{
    QList<ViewController *> list;
    for (const QPointer<ViewController> &controller : m_controllers) {
        if (controller)
            list.append(controller);
    }
    return list;
}

ViewController *NavigationController::topViewController() const
{
    const QList<ViewController *> list = viewControllers();
    return list.isEmpty() ? nullptr : list.last();
}

ViewController *NavigationController::rootViewController() const
{
    const QList<ViewController *> list = viewControllers();
    return list.isEmpty() ? nullptr : list.first();
}

bool NavigationController::contains(const ViewController *controller) const
{
    // The const_cast is only there to search the list.
    return controller && viewControllers().contains(const_cast<ViewController *>(controller));
}

void NavigationController::push(ViewController *controller, bool animated)
{
    // Null or already stacked: nothing happens, so a controller appears once at most.
    if (!controller || contains(controller))
        return;
    ViewController *leaving = topViewController();

    // The navigation controller becomes the controller's QObject parent; the destructor deletes
    // the stacked ones first.
    controller->setParent(this);
    controller->setNavigationController(this);
    m_controllers.append(controller);
    // Loading the view builds the screen (title, toolbar) before it shows.
    QWidget *view = controller->view();
    // Connected after the append, so signals already compare against the new top.
    watch(controller);

    // Example order for pushing B over A: A will-disappear, B will-appear, the view switches and
    // the bars refill, A did-disappear, B did-appear.
    if (leaving)
        leaving->viewWillDisappear(animated);
    controller->viewWillAppear(animated);
    if (view) {
        m_stack->addWidget(view);
        showView(view);
    }
    showTop();
    if (leaving)
        leaving->viewDidDisappear(animated);
    controller->viewDidAppear(animated);
}

ViewController *NavigationController::pop(bool animated)
{
    const QList<ViewController *> list = viewControllers();
    // The root is never popped: with fewer than two controllers this answers null.
    if (list.size() < 2)
        return nullptr;
    ViewController *top = list.last();
    popControllers(list.size() - 1, animated);
    return top;
}

QList<ViewController *> NavigationController::popTo(ViewController *controller, bool animated)
{
    const QList<ViewController *> list = viewControllers();
    const int index = list.indexOf(controller);
    // Not in the stack, or already on top: nothing is popped and the list is empty.
    if (index < 0 || index == list.size() - 1)
        return {};
    popControllers(index + 1, animated);
    // Example: stack A B C D, popTo(B): index 1, so two are kept and C, D are answered.
    return list.mid(index + 1);
}

QList<ViewController *> NavigationController::popToRoot(bool animated)
{
    return popTo(rootViewController(), animated);
}

void NavigationController::popControllers(int keep, bool animated)
{
    const QList<ViewController *> list = viewControllers();
    // keep is how many controllers stay, from 1 to size - 1, so the root always remains.
    if (keep < 1 || keep >= list.size())
        return;
    // Only the top of the removed controllers and the new top get appearance callbacks; the others
    // hear only leftStack.
    ViewController *leaving = list.last();
    ViewController *arriving = list.at(keep - 1);
    const QList<ViewController *> removed = list.mid(keep);

    leaving->viewWillDisappear(animated);
    arriving->viewWillAppear(animated);

    // Rebuilt from the live list, so nulls left by deleted controllers are dropped as well.
    m_controllers.clear();
    for (int i = 0; i < keep; ++i)
        m_controllers.append(list.at(i));
    // Switched before the removed views leave, so the stacked widget shows the arriving view and
    // not some other page in between.
    if (QWidget *view = arriving->view())
        showView(view);
    for (ViewController *controller : removed) {
        unwatch(controller);
        // Only loaded views, so removal never creates a view just to drop it.
        if (controller->isViewLoaded())
            m_stack->removeWidget(controller->view());
    }
    showTop();

    leaving->viewDidDisappear(animated);
    arriving->viewDidAppear(animated);
    for (ViewController *controller : removed) {
        // Detached only after the did-disappear callback, so the leaving controller still sees
        // this navigation controller while it handles it.
        controller->setNavigationController(nullptr);
        controller->leftStack();
    }
}

void NavigationController::setToolbarHidden(bool hidden, bool)
{
    m_toolbarHidden = hidden;
    m_toolbar->setVisible(!hidden);
}

void NavigationController::watch(ViewController *controller)
{
    // Each handler checks that the sender is still on top, so a screen lower in the stack can
    // change its title or items without touching the bars. showTop refreshes everything when that
    // screen returns to the top.
    connect(controller, &ViewController::titleChanged, this, [this, controller] {
        if (controller == topViewController())
            updateBars();
    });
    connect(controller, &ViewController::toolbarItemsChanged, this, [this, controller] {
        if (controller == topViewController())
            updateToolbar();
    });
    connect(controller, &ViewController::rightBarButtonItemsChanged, this, [this, controller] {
        if (controller == topViewController())
            updateRightBar();
    });
    connect(controller, &ViewController::leftBarButtonItemsChanged, this, [this, controller] {
        if (controller == topViewController()) {
            // Left items also decide whether the back button shows, so updateBars runs too.
            updateLeftBar();
            updateBars();
        }
    });
}

void NavigationController::unwatch(ViewController *controller)
{
    // Drops every connection from the controller to this object, including the four handlers set
    // up in watch.
    disconnect(controller, nullptr, this, nullptr);
}

void NavigationController::showView(QWidget *view)
{
    // The screen that shows holds the keyboard itself. Left to Qt, hiding
    // the screen that had it would hand it to the first field of the next,
    // as if the user had begun editing there. A screen that wants it
    // elsewhere moves it when it appears.
    const bool visible = m_stack->isVisible();
    // While the stack is hidden, focus is not moved at all.
    if (visible)
        m_stack->setFocus(Qt::OtherFocusReason);
    m_stack->setCurrentWidget(view);
    if (visible)
        view->setFocus(Qt::OtherFocusReason);
}

void NavigationController::showTop()
{
    updateBars();
    updateToolbar();
    updateRightBar();
    updateLeftBar();
    // Emitted only after every bar reflects the new top.
    emit topViewControllerChanged(topViewController());
}

void NavigationController::updateBars()
{
    const QList<ViewController *> list = viewControllers();
    ViewController *top = list.isEmpty() ? nullptr : list.last();
    m_titleLabel->setText(top ? top->title() : QString());
    // Example: with stack A B, B's title is shown and the back button reads A's title; with A
    // alone there is no back button.
    const bool canGoBack = list.size() >= 2;
    // Left-hand items of the screen (Cancel, Done) take the back button's place.
    m_backButton->setVisible(canGoBack && top && top->leftBarButtonItems().isEmpty());
    m_backButton->setText(canGoBack ? list.at(list.size() - 2)->title() : QString());
    // The button's name stays "Back", so a reader hears the destination title as its description.
    m_backButton->setAccessibleDescription(m_backButton->text());
}

void NavigationController::updateToolbar()
{
    ViewController *top = topViewController();
    fillBar(m_toolbar, top ? top->toolbarItems() : QList<QAction *>());
}

void NavigationController::updateRightBar()
{
    ViewController *top = topViewController();
    fillBar(m_rightBar, top ? top->rightBarButtonItems() : QList<QAction *>());
}

void NavigationController::updateLeftBar()
{
    ViewController *top = topViewController();
    fillBar(m_leftBar, top ? top->leftBarButtonItems() : QList<QAction *>());
    // Visible only while the top screen has left-hand items.
    m_leftBar->setVisible(!m_leftBar->actions().isEmpty());
}
