/*
 * Keeps one process-wide table from each entry's integer value to its installed function. install
 * replaces any earlier function for the entry, run looks the entry up and calls it, and clear
 * empties the table.
 */
#include "modules/visualstudio/VisualStudioWorkspaceMenus.h"

QHash<int, VisualStudioWorkspaceMenus::Handler> &VisualStudioWorkspaceMenus::handlers()
{
    static QHash<int, Handler> installed;
    return installed;
}

void VisualStudioWorkspaceMenus::install(Entry entry, Handler handler)
{
    handlers().insert(int(entry), std::move(handler));
}

bool VisualStudioWorkspaceMenus::isInstalled(Entry entry)
{
    // An empty std::function converts to false, so an entry never installed, or installed with an
    // empty function, reports false here and makes run() do nothing.
    return bool(handlers().value(int(entry)));
}

bool VisualStudioWorkspaceMenus::run(Entry entry, VisualStudioViewController *workspace,
    const FileInfo &file, FileBrowserViewController *dialog)
{
    const Handler handler = handlers().value(int(entry));
    if (!handler)
        return false;
    handler(workspace, file, dialog);
    return true;
}

void VisualStudioWorkspaceMenus::clear()
{
    handlers().clear();
}
