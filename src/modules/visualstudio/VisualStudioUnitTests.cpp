/*
 * Opens unit-test containers as pages of the workspace's document strip. A dll chosen in a dialog
 * of type "Unit Test" reaches fileBrowseCompleted, which closes the dialog and passes the file to
 * showUnitTest. showUnitTest hides the explorer and toolbar, then either selects a page already
 * titled with the file's name or adds a new stack page for the test-classes screen.
 */
#include "modules/visualstudio/VisualStudioUnitTests.h"

#include "modules/visualstudio/UnitTestViewController.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioPickers.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioScreenIdentifiers.h"
#include "modules/visualstudio/VisualStudioTabs.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/MultiTabView.h"
#include "views/navigation/TabPage.h"

VisualStudioUnitTests::VisualStudioUnitTests(const VisualStudioToolHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
}

void VisualStudioUnitTests::chooseContainer()
{
    // With no workspace there is no screen to show the dialog on, so nothing happens.
    if (m_host.workspace)
        m_host.workspace->showFileBrowser(false, QStringLiteral("*.dll"),
            QStringLiteral("Unit Test"), QString(), LocalizedStrings::OpenTestDll(), this);
}

void VisualStudioUnitTests::showUnitTest(const FileInfo &container)
{
    guarded([&] {
        // The explorer and toolbar are hidden even when an existing page is only selected.
        if (m_host.hideExplorer)
            m_host.hideExplorer();
        if (m_host.hideToolbar)
            m_host.hideToolbar();
        if (VisualStudioTabs::selectTitled(m_host.tabs, container.name()))
            return;
        // The page takes its record from the module's screen table, with no parent screen; once
        // added, the strip owns the page.
        auto *classes = new UnitTestViewController(container);
        classes->setScreen(
            VisualStudioScreenFactory::GetScreen(SCREEN_VISUALSTUDIO_UNIT_TEST_ID, nullptr));
        VisualStudioTabs::addStackPage(m_host.tabs, classes, container.name());
    });
}

void VisualStudioUnitTests::fileBrowseCompleted(
    const FileInfo &file, FileBrowserViewController *sender)
{
    // Dialogs of other types belong to other tools.
    if (!sender || sender->type() != QLatin1String("Unit Test"))
        return;
    // The dialog is closed before the page opens, so the new page is not left under it.
    VisualStudioPickers::dismissOver(m_host.workspace);
    showUnitTest(file);
}
