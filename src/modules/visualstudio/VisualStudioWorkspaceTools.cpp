/*
 * Connects each VisualStudioWorkspaceMenus entry to a tool object that is found or made under the
 * workspace. install() registers seven functions, and each one looks up the references, unit-test
 * or object-browser tool and calls one of its methods. toolOf makes the tools on first use, and
 * each tool receives a VisualStudioToolHost built by host(), whose callbacks reach back into the
 * workspace through a guarded pointer. The object browser is also handed the references tool, so
 * asking for the browser first makes the references tool when none exists yet.
 */
#include "modules/visualstudio/VisualStudioWorkspaceTools.h"

#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/VisualStudioExplorerViewController.h"
#include "modules/visualstudio/VisualStudioObjectBrowser.h"
#include "modules/visualstudio/VisualStudioReferences.h"
#include "modules/visualstudio/VisualStudioToolHost.h"
#include "modules/visualstudio/VisualStudioUnitTests.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "modules/visualstudio/VisualStudioWorkspaceMenus.h"
#include "views/navigation/NavigationController.h"

namespace {

// The workspace's tool of that kind, made on first use.
template <class Tool, class Make> Tool *toolOf(VisualStudioViewController *workspace, Make make)
{
    // A null workspace yields null, and then every installed function does nothing.
    if (!workspace)
        return nullptr;
    // Only direct children are searched, so a tool of that type already parented to the workspace
    // is reused, and make() runs only when none is found.
    if (Tool *tool = workspace->findChild<Tool *>(QString(), Qt::FindDirectChildrenOnly))
        return tool;
    return make();
}

VisualStudioReferences *references(VisualStudioViewController *workspace)
{
    return toolOf<VisualStudioReferences>(workspace, [workspace] {
        return new VisualStudioReferences(VisualStudioWorkspaceTools::host(workspace), workspace);
    });
}

VisualStudioUnitTests *unitTests(VisualStudioViewController *workspace)
{
    return toolOf<VisualStudioUnitTests>(workspace, [workspace] {
        return new VisualStudioUnitTests(VisualStudioWorkspaceTools::host(workspace), workspace);
    });
}

VisualStudioObjectBrowser *objectBrowser(VisualStudioViewController *workspace)
{
    return toolOf<VisualStudioObjectBrowser>(workspace, [workspace] {
        // The references tool is fetched or made before the object browser is constructed, then
        // passed to it.
        return new VisualStudioObjectBrowser(
            VisualStudioWorkspaceTools::host(workspace), references(workspace), workspace);
    });
}

bool selectPage(VisualStudioViewController *workspace, SourceContentViewController *page)
{
    // Returns false when no page matches, so the host's select callbacks can tell their caller
    // whether an open page was found.
    if (!workspace || !page)
        return false;
    workspace->selectPage(workspace->pageOf(page));
    return true;
}

} // namespace

VisualStudioToolHost VisualStudioWorkspaceTools::host(VisualStudioViewController *workspace)
{
    // The callbacks capture this QPointer instead of the raw pointer. Once the workspace is
    // destroyed they return false or an empty string, or do nothing, instead of touching it.
    // workspace and tabs are plain values taken now.
    const QPointer<VisualStudioViewController> w(workspace);
    VisualStudioToolHost host;
    host.workspace = workspace;
    host.tabs = workspace ? workspace->multiTab() : nullptr;
    host.isSolutionOpen = [w] { return w && w->isSolutionOpen(); };
    // Both selection callbacks read the explorer level shown at the moment they are called, not
    // when the host was built, so a tool always sees the current top of the explorer's stack.
    host.isProjectSelected = [w] {
        VisualStudioExplorerViewController *level = w ? w->currentExplorer() : nullptr;
        return level && level->isProjectSelected();
    };
    host.selectedId = [w] {
        VisualStudioExplorerViewController *level = w ? w->currentExplorer() : nullptr;
        return level ? level->getSelectedId() : QString();
    };
    host.refreshExplorer = [w] {
        if (VisualStudioExplorerViewController *level = w ? w->currentExplorer() : nullptr)
            level->refreshView();
    };
    host.hideExplorer = [w] {
        if (w)
            w->hideExplorer();
    };
    host.hideToolbar = [w] {
        if (NavigationController *navigation = w ? w->navigationController() : nullptr)
            navigation->setToolbarHidden(true);
    };
    // True only while the workspace exists and has an open source page for that file path (or,
    // below, that item id).
    host.selectSourceFile
        = [w](const QString &file) { return w && selectPage(w, w->sourcePageWithFile(file)); };
    host.selectSourceId
        = [w](const QString &id) { return w && selectPage(w, w->sourcePageWithId(id)); };
    host.openSource = [w](const SourceDocument &document) {
        if (!w)
            return;
        // readOnly is applied after the page is made; if addSourcePage returns null there is
        // nothing to mark.
        SourceContentViewController *page = w->addSourcePage(document.text, document.title,
            document.sourceFile, document.sourceId, document.syntax);
        if (page)
            page->setReadOnly(document.readOnly);
    };
    return host;
}

// Until this runs, VisualStudioWorkspaceMenus::run finds no function for any entry and returns
// false. Calling it again replaces each entry with an equal function.
void VisualStudioWorkspaceTools::install()
{
    using Entry = VisualStudioWorkspaceMenus::Entry;
    VisualStudioWorkspaceMenus::install(Entry::AddReference,
        [](VisualStudioViewController *workspace, const FileInfo &, FileBrowserViewController *) {
            if (VisualStudioReferences *tool = references(workspace))
                tool->showAddReference();
        });
    // Only this entry passes the dialog pointer on. The others ignore it, and UnitTest and
    // OpenAssembly use only the chosen file.
    VisualStudioWorkspaceMenus::install(Entry::AddDllReference,
        [](VisualStudioViewController *workspace, const FileInfo &file,
            FileBrowserViewController *dialog) {
            if (VisualStudioReferences *tool = references(workspace))
                tool->fileBrowseCompleted(file, dialog);
        });
    VisualStudioWorkspaceMenus::install(Entry::BuildConfiguration,
        [](VisualStudioViewController *workspace, const FileInfo &, FileBrowserViewController *) {
            if (VisualStudioReferences *tool = references(workspace))
                tool->showBuildConfig();
        });
    VisualStudioWorkspaceMenus::install(Entry::ErrorList,
        [](VisualStudioViewController *workspace, const FileInfo &, FileBrowserViewController *) {
            if (VisualStudioReferences *tool = references(workspace))
                tool->showErrorList();
        });
    VisualStudioWorkspaceMenus::install(Entry::UnitTest,
        [](VisualStudioViewController *workspace, const FileInfo &file,
            FileBrowserViewController *) {
            if (VisualStudioUnitTests *tool = unitTests(workspace))
                tool->showUnitTest(file);
        });
    VisualStudioWorkspaceMenus::install(Entry::ObjectBrowser,
        [](VisualStudioViewController *workspace, const FileInfo &, FileBrowserViewController *) {
            if (VisualStudioObjectBrowser *tool = objectBrowser(workspace))
                tool->showAssemblyBrowser();
        });
    VisualStudioWorkspaceMenus::install(Entry::OpenAssembly,
        [](VisualStudioViewController *workspace, const FileInfo &file,
            FileBrowserViewController *) {
            if (VisualStudioObjectBrowser *tool = objectBrowser(workspace))
                tool->openReflector(file);
        });
}
