#pragma once

#include <QString>

class MultiTabView;
class ViewController;

// How the workspace's tools put a page in the document strip: a page
// already bearing the title is selected instead of a second one being
// opened (whatever kind of page it is). Class methods; main thread only.
class VisualStudioTabs
{
public:
    VisualStudioTabs() = delete;

    // Selects the first page titled `title`; false when there is none.
    static bool selectTitled(MultiTabView *tabs, const QString &title);
    // The root wrapped in a navigation stack, added as a page titled
    // `title`. The strip owns it from then on; without a strip it is
    // deleted. Answers whether a page was added.
    static bool addStackPage(MultiTabView *tabs, ViewController *root, const QString &title);
};
