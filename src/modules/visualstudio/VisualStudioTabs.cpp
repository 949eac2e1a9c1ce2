/*
 * Puts pages in the document strip: a title already present is selected instead of opened again,
 * and a new root is wrapped in its own navigation stack so the page can push further screens.
 */
#include "modules/visualstudio/VisualStudioTabs.h"

#include "views/navigation/MultiTabView.h"
#include "views/navigation/NavigationViewController.h"
#include "views/navigation/TabPage.h"

bool VisualStudioTabs::selectTitled(MultiTabView *tabs, const QString &title)
{
    // With no strip there is nothing to select.
    if (!tabs)
        return false;
    const QList<TabPage *> pages = tabs->tabPages();
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i)->title() == title) {
            // Only the first matching title is selected, even if several pages share it.
            tabs->selectTab(i);
            return true;
        }
    }
    return false;
}

bool VisualStudioTabs::addStackPage(MultiTabView *tabs, ViewController *root, const QString &title)
{
    if (!tabs) {
        // The root is deleted here so that the caller never owns it after this call, whether or
        // not it was added.
        delete root;
        return false;
    }
    tabs->addPage(new NavigationViewController(root), title);
    return true;
}
