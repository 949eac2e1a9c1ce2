#include "views/navigation/StyleReloader.h"

#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "utilities/ExceptionGuard.h"
#include "views/grids/CollectionViewController.h"
#include "views/grids/RowViewContoller.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/ToolBar.h"

void StyleReloader::follow(Theme *theme, QObject *context)
{
    if (theme && context)
        QObject::connect(theme, &Theme::styleReloaded, context, [] { reapply(); });
}

void StyleReloader::reapply()
{
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    auto *current
        = qobject_cast<ViewController *>(delegate ? delegate->currentViewController() : nullptr);
    if (!current)
        return;
    if (current->isViewLoaded())
        current->view()->update();
    NavigationController *navigation = current->navigationController();
    if (!navigation)
        return;
    // The screens below the top rebuild their toolbars too, and showing
    // their buttons would show the one bar of the stack under a top screen
    // that has none.
    const bool toolbarHidden = navigation->isToolbarHidden();
    for (ViewController *controller : navigation->viewControllers())
        guarded([&] { reapply(controller); });
    navigation->setToolbarHidden(toolbarHidden, false);
}

void StyleReloader::reapply(ViewController *controller)
{
    if (auto *styled = qobject_cast<OrietnationViewController *>(controller))
        styled->applyStyle();
    if (auto *grid = qobject_cast<CollectionViewController *>(controller)) {
        grid->setBackGround();
        // The presenter keeps the colours and tinted images of the theme it
        // was made under: a new one of the same class takes the new theme.
        if (RowViewContoller *presenter = grid->presenter())
            grid->changeRowViewController(presenter->metaObject());
    }
    if (auto *screen = qobject_cast<BaseViewController *>(controller)) {
        if (ToolBar *toolBar = screen->toolBar())
            toolBar->ShowToolBar(screen);
        if (ToolBar *topBar = screen->toptoolBar())
            topBar->showTopBar(screen);
    }
}
