/*
 * Drives the workspace module end to end against an in-process demo bridge. Each test starts from
 * a fresh app root and logs in to the bridge. It saves the demo machine as a server, lets the
 * server list request its segue, and pushes the workspace. It then taps menus, explorer rows,
 * dialogs and editor keys as a user would. Helpers such as tapMenu, dialog, openNode and
 * openProgramHolding turn those gestures into calls and wait on the UI with waitUntil or QTRY
 * macros, because bridge replies arrive through the event loop. Results are checked through the
 * BridgeDouble's request log, filtered by kService, and through the demo machine's files on disk.
 * cleanup() undoes init() and restores the global menu entries and tools, so no test depends on
 * another having run.
 */
#include "support/Waits.h"

#include "app/ApplicationPasswordStore.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "core/BButton.h"
#include "core/Preferences.h"
#include "demo/bridge/BridgeDouble.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/visualstudio/VisualStudioDemoService.h"
#include "modules/visualstudio/Listener.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/SourceHighlighter.h"
#include "modules/visualstudio/SyntaxHighlight.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioDataController.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioExplorerViewController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "modules/visualstudio/VisualStudioWorkspaceMenus.h"
#include "modules/visualstudio/VisualStudioWorkspaceTools.h"
#include "screens/ButtonCode.h"
#include "screens/Parent.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "support/FakeGridScreen.h"
#include "support/FileDialogHost.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/SilentDelegate.h"
#include "support/TestBridge.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/grids/RowViewContoller.h"
#include "views/navigation/MenuBarView.h"
#include "views/navigation/MenuItemCell.h"
#include "views/navigation/MultiTabView.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/navigation/Storyboard.h"
#include "views/navigation/TabPage.h"
#include "views/navigation/VerticalMenuViewController.h"
#include "views/overlays/SimplePopupViewController.h"
#include "views/overlays/VyxPopoverController.h"

#include <QFile>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTextBlock>
#include <QTextLayout>
#include <QThreadPool>

namespace {

// Service name every request of this module is filed under; calls() and lastParameters() look
// requests up by it together with a method name.
const QString kService = QStringLiteral("Velmora.Bridge.VisualStudio.Service");

// Gets an unused local port by listening on port 0 and reading back the port the system assigned;
// the probe closes when it leaves scope and the number is handed to the listener preference in
// init(). If listen fails, serverPort() reports 0.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// The Visual Studio workspace as a user meets it on a tablet, logged in to
// the demo machine: the menu bar, the solution explorer, source documents,
// builds whose output the machine posts to the device's listener, and the
// questions asked before unsaved edits would be lost.
class TestVisualStudioWorkspace : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase() and renewed at the start of every test in init().
    FreshAppRoot m_appRoot;
    // Opened as a tablet, with open(true), in init(); phoneLayout() closes it and reopens it with
    // open(false).
    ModuleWindow m_window;
    // Picked once per run by freePort() and written into each test's preferences, so the build
    // callback URL can be compared against it.
    quint16 m_listenerPort = 0;
    std::unique_ptr<DemoBridge> m_demo;
    // Built from *m_demo by reference, so cleanup() resets it before m_demo.
    std::unique_ptr<VisualStudioDemoService> m_service;
    std::unique_ptr<Bridge> m_bridge;
    // Root node whose data is the bridge; the server list's menu node is parented to it in init().
    std::unique_ptr<Parent> m_bridges;
    std::unique_ptr<FakeGridScreen> m_list;
    // Guarded pointer, so it reads as null rather than dangling if the workspace object is
    // destroyed.
    QPointer<VisualStudioViewController> m_workspace;

    BridgeDouble &http() { return m_demo->http(); }
    // Number of requests for method on kService. The demo bridge is rebuilt in init(), so the
    // count starts from zero in each test.
    int calls(const QString &method) { return int(http().requestsFor(kService, method).size()); }
    // Parameters of the newest such request, or an empty array when none was sent, so at(n) on the
    // result yields an undefined value instead of reading past the end.
    QJsonArray lastParameters(const QString &method)
    {
        const auto sent = http().requestsFor(kService, method);
        return sent.isEmpty() ? QJsonArray() : sent.last().parameters();
    }

    // --- what a user does

    // Taps the bar's entry, then (when given) the entry of its drop-down.
    bool tapMenu(const QString &entry, const QString &child = QString())
    {
        // The loop keeps the last cell whose text matches. An empty entry matches the bar's item
        // with empty text, which the tests tap to show and hide the explorer.
        MenuBarView *bar = m_workspace->menubarView();
        MenuItemCell *cell = nullptr;
        for (MenuItemCell *candidate : bar->cells()) {
            const std::shared_ptr<MenuItem> item = candidate->item();
            if (item && item->text() == entry)
                cell = candidate;
        }
        // Returns false when no bar cell matched, and later when the drop-down or the child entry
        // is missing, so callers wrap the helper in QVERIFY.
        if (!cell)
            return false;
        QTest::mouseClick(cell, Qt::LeftButton);
        if (child.isEmpty())
            return true;
        // The drop-down is only looked up after the click, as the bar's open popup whose content
        // is a vertical menu.
        SimplePopupViewController *popup = bar->openPopup();
        auto *menu = popup
            ? qobject_cast<VerticalMenuViewController *>(popup->contentViewController())
            : nullptr;
        if (!menu)
            return false;
        // The menu's view is requested before its cells are listed and searched.
        menu->view();
        for (MenuItemCell *candidate : menu->cells()) {
            if (candidate->item() && candidate->item()->text() == child) {
                QTest::mouseClick(candidate, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    // The file dialog the workspace shows, once it has rows.
    FileBrowserViewController *dialog()
    {
        // Polls until the dialog's top level has a grid with at least one row and no HUD, so a
        // level that is still loading is not handed back. The wait's result is dropped, and shown
        // keeps whatever the last poll found, which may be null.
        FileBrowserViewController *shown = nullptr;
        static_cast<void>(waitUntil([&] {
            // In a popup on a tablet, pushed over the workspace on a phone.
            SimplePopupViewController *popup = m_workspace->simplepopupController();
            auto *stack = popup
                ? qobject_cast<NavigationViewController *>(popup->contentViewController())
                : nullptr;
            // On a tablet the dialog is a navigation stack inside the workspace's popup and its
            // top is checked; with no such popup, the window's own top view controller is checked,
            // as on a phone.
            shown = qobject_cast<FileBrowserViewController *>(stack
                    ? stack->navigation()->topViewController()
                    : m_window.navigation()->topViewController());
            return shown && shown->grid() && shown->grid()->model()->rowCount() > 0
                && shown->hudCount() == 0;
        }));
        return shown;
    }

    // Chooses the demo solution in the solution dialog on show, from
    // whichever of its levels it shows.
    bool chooseDemoSolution()
    {
        FileBrowserViewController *shown = dialog();
        // Only a dialog of type ROOT is accepted, so a template or file dialog shown instead makes
        // the helper fail.
        if (!shown || shown->type() != QLatin1String("ROOT"))
            return false;
        // When Demo.sln is not listed at this level, the Demo folder is opened. The wait then
        // requires a different level object, because the old level still has rows and would
        // satisfy dialog() at once.
        if (!FileDialogHost::namesOf(shown).contains(QStringLiteral("Demo.sln"))) {
            FileDialogHost::openRow(shown, QStringLiteral("Demo"));
            FileBrowserViewController *from = shown;
            if (!waitUntil([&] {
                    shown = dialog();
                    return shown && shown != from;
                }))
                return false;
        }
        FileDialogHost::openRow(shown, QStringLiteral("Demo.sln"));
        return true;
    }

    // Opens the demo solution through the explorer item's dialog.
    bool openDemoSolution()
    {
        // Three steps, each only if the one before succeeded: tap the explorer item, choose the
        // solution, then see the explorer list exactly the solution's three top nodes in that
        // order.
        return tapMenu(QString()) && chooseDemoSolution()
            && explorerShows({ "Solution Items", "Demo.App", "Demo.Tests" });
    }

    VisualStudioExplorerViewController *level() const { return m_workspace->currentExplorer(); }

    bool explorerShows(const QStringList &names)
    {
        // A level that is refreshing or showing a HUD is not matched, so stale captions from
        // before a reload cannot pass the comparison.
        return waitUntil([&] {
            VisualStudioExplorerViewController *shown = level();
            return shown && shown->grid() && shown->hudCount() == 0 && !shown->refresh()
                && ModuleWindow::captions(shown) == names;
        });
    }

    // Returns -1 when the name is not a caption of the current level.
    int rowOf(const QString &name) { return int(ModuleWindow::captions(level()).indexOf(name)); }

    // Taps the disclosure of the named node and waits for what it opens.
    void openNode(const QString &name)
    {
        // The current level is read before the tap. A failed QVERIFY2 returns only from this
        // helper, so the test goes on and fails at its next wait.
        VisualStudioExplorerViewController *from = level();
        const int row = rowOf(name);
        QVERIFY2(row >= 0, qPrintable(name));
        // The disclosure pushes a child level for a folder or project, or opens a document page
        // for a file; callers wait for whichever they expect.
        ModuleWindow::tapDisclosure(from, row);
    }

    bool waitForLevel(int depth)
    {
        // depth counts the explorer's stacked levels: 1 is the solution, 2 a project such as
        // Demo.App, 3 a folder inside it such as References. The level must also be settled and
        // have rows.
        return waitUntil([&] {
            VisualStudioExplorerViewController *shown = level();
            return m_workspace->controller()
                && m_workspace->controller()->viewControllers().size() == depth && shown
                && shown->grid() && shown->hudCount() == 0 && !shown->refresh()
                && shown->grid()->model()->rowCount() > 0;
        });
    }

    SourceContentViewController *page(int index) const
    {
        const QList<TabPage *> pages = m_workspace->multiTab()->tabPages();
        // Returns null past the last tab, or when the tab hosts another kind of controller, such
        // as the build page.
        return index < pages.size()
            ? qobject_cast<SourceContentViewController *>(pages.at(index)->tabpageController())
            : nullptr;
    }

    QString programPath() const
    {
        // The demo machine keeps its tree under a local root, so tests write and read its files
        // directly on disk.
        return m_service->machine().root() + QStringLiteral("/Demo/Demo.App/Program.cs");
    }

    // The demo machine's Program.cs made to hold `content`, then opened from
    // the explorer as a user opens it: its page, or none when that failed.
    SourceContentViewController *openProgramHolding(const QByteArray &content)
    {
        // The bytes are written before the solution is opened, so the download that follows brings
        // them. A failed open or a short write returns null, which callers check with QVERIFY.
        QFile file(programPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(content) != content.size())
            return nullptr;
        file.close();
        if (!openDemoSolution())
            return nullptr;
        openNode(QStringLiteral("Demo.App"));
        if (!waitForLevel(2))
            return nullptr;
        openNode(QStringLiteral("Program.cs"));
        // Typed keys and the Save button go to the page once it is the
        // workspace's current one.
        return waitUntil([&] { return page(0) && m_workspace->currentSourcePage() == page(0); })
            ? page(0)
            : nullptr;
    }

    QColor colourAt(QPlainTextEdit *editor, int position)
    {
        // Finds the block holding position and turns the position into a column within it. It
        // returns the foreground of the first layout format range covering that column, or an
        // invalid QColor when no range does; the tests use the invalid colour to mean not
        // coloured. Example: position 9 in a block starting at 5 is column 4, covered by a range
        // with start 2 and length 3.
        const QTextBlock block = editor->document()->findBlock(position);
        const int column = position - block.position();
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (column >= range.start && column < range.start + range.length)
                return range.format.foreground().color();
        }
        return QColor();
    }

    bool closeTab(int index)
    {
        // The first child button of the tab cell is clicked as its close button; returns false
        // when the index has no cell or the cell has no button.
        QPushButton *cell = m_workspace->multiTab()->tabCell(index);
        auto *close = cell ? cell->findChild<QAbstractButton *>() : nullptr;
        if (!close)
            return false;
        QTest::mouseClick(close, Qt::LeftButton);
        return true;
    }

    // Names a node in the name form the level shows.
    bool typeInForm(const QString &title, const QString &name)
    {
        QuickDetailViewController *form = FileDialogHost::shownForm(level());
        // The form's title must match, so the helper fails when a different form is shown, for
        // example a rename form where a create form was expected.
        if (!form || form->root()->title() != title)
            return false;
        FileDialogHost::typeName(FileDialogHost::nameField(form), name);
        FileDialogHost::saveForm(form);
        return true;
    }

    // Builds the workspace the way the segue's storyboard scene would, gives it the home screen,
    // pushes it without animation and waits until its view is visible. init() and phoneLayout()
    // both call it.
    void pushWorkspace()
    {
        // The segue's screen, pushed as the storyboard pushes it.
        auto *workspace = qobject_cast<VisualStudioViewController *>(
            Storyboard::instantiateViewControllerWithIdentifier(
                Storyboard::sceneForSegue(SEGUE_VISUAL_STUDIO)));
        // A failing QVERIFY here returns only from this helper; phoneLayout() therefore checks
        // QTest::currentTestFailed() after calling it.
        QVERIFY(workspace);
        workspace->setScreen(
            VisualStudioScreenFactory::GetScreen(SCREEN_VISUALSTUDIO_HOME, nullptr));
        m_window.navigation()->push(workspace, false);
        m_workspace = workspace;
        QTRY_VERIFY(m_workspace->view()->isVisible());
    }

private slots:
    void initTestCase()
    {
        // No proxy, so requests to the local demo bridge and to the listener go straight to the
        // loopback address.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp());
        ApplicationPasswordStore::install();
        ModuleWindow::registerEverything();
        m_listenerPort = freePort();
    }

    void init()
    {
        // Each test gets a renewed app root and a freshly opened tablet window.
        QVERIFY(m_appRoot.renew());
        QVERIFY(m_window.open(true));
        // Every test builds with the port chosen once in initTestCase(), which
        // buildCallbackIsTheAddressTowardTheMachine() expects in the callback URL.
        m_window.delegate->currentPreferences()->setListenerPort(m_listenerPort);
        // Alerts left from opening are dismissed, so messages() and alert lists start empty.
        AlertCenter::instance()->dismissAll();

        // Credentials for the demo bridge's own login; the machine record below uses different
        // ones.
        DemoData data = DemoData::standard();
        data.user = QStringLiteral("admin");
        data.password = QStringLiteral("secret");
        m_demo = std::make_unique<DemoBridge>(data);
        m_service = std::make_unique<VisualStudioDemoService>(*m_demo);
        QVERIFY(m_service->machine().isValid());
        m_bridge.reset(makeBridge(m_demo->http()));
        SilentDelegate delegate;
        bool loggedIn = false;
        // Logs in to the bridge. The callback only sets loggedIn, and QTRY_VERIFY runs the event
        // loop until the callback has run.
        BridgeCaller::GetToken(
            m_bridge.get(), &delegate, this, [&](const BridgeResponsePtr &) { loggedIn = true; });
        QTRY_VERIFY(loggedIn);

        // The machine's login, as its list makes it.
        Server *machine = Server::Add();
        // A saved server record pointing at the demo bridge's port, without SSL, with its password
        // encrypted by CryptoHelper, as the server list keeps a login.
        machine->setName(QStringLiteral("demo"));
        machine->setType(Server::VisualStudio);
        machine->setServer(QStringLiteral("127.0.0.1"));
        machine->setPort(m_demo->port());
        machine->setSsl(false);
        machine->setUser(QStringLiteral("demo"));
        machine->setPassword(CryptoHelper::encrypt(QStringLiteral("visualstudio-demo")));
        QVERIFY(machine->Save());
        // The bridge is stored in the root node's data as a QObject; the list's menu node is
        // parented to it.
        m_bridges = std::make_unique<Parent>();
        m_bridges->setData(QVariant::fromValue(static_cast<QObject *>(m_bridge.get())));
        auto menu = std::make_unique<Parent>();
        menu->setParentNode(m_bridges.get());
        // The server list screen with its data controller, wrapped so that the segues it requests
        // are collected in segues.
        m_list = std::make_unique<FakeGridScreen>(
            ScreenFactory::GetScreen(SCREEN_VISUALSTUDIO_SERVER, nullptr),
            new VisualStudioDataController, std::move(menu));
        auto *machines = static_cast<VisualStudioDataController *>(m_list->controller());
        // Loading lists the saved machine, and tapping its disclosure must request exactly one
        // segue. The workspace is then pushed by pushWorkspace() as the storyboard would push it.
        machines->loadData(nullptr);
        machines->tapOnDisclosure(0);
        QTRY_COMPARE(m_list->segues.size(), 1);

        pushWorkspace();
        // Alerts raised while the workspace starts are cleared, so each test sees only its own.
        AlertCenter::instance()->dismissAll();
    }

    void cleanup()
    {
        // Undoes init(): the window first, then the list and its node, the bridge, the service,
        // and the demo bridge last because the service refers to it.
        m_window.close();
        m_list.reset();
        m_bridges.reset();
        m_bridge.reset();
        m_service.reset();
        m_demo.reset();
        // Back to the app's own tools after a test put its own.
        VisualStudioWorkspaceMenus::clear();
        VisualStudioWorkspaceTools::install();
    }

    // --- the explorer and the solution

    void explorerAsksForASolutionFirst()
    {
        // The bar shows five items before any solution is open.
        QCOMPARE(m_workspace->menuItems().size(), 5);
        QVERIFY(!m_workspace->isSolutionOpen());
        QVERIFY(openDemoSolution());
        QVERIFY(m_workspace->explorerVisible());
        QCOMPARE(m_workspace->solution()->name(), QStringLiteral("Demo.sln"));
        // OpenSolution's last parameter is the path of the solution that was chosen.
        QCOMPARE(lastParameters(QStringLiteral("OpenSolution")).last().toString(),
            m_service->machine().solutionPath());
        // The explorer item hides the pane and shows it again, levels kept.
        QVERIFY(tapMenu(QString()));
        QVERIFY(!m_workspace->explorerVisible());
        QVERIFY(tapMenu(QString()));
        QVERIFY(m_workspace->explorerVisible());
        // Still one OpenSolution after the hide and show: toggling the pane keeps its levels and
        // does not reopen the solution.
        QCOMPARE(calls(QStringLiteral("OpenSolution")), 1);
    }

    void menuCommandsThatNeedASolution()
    {
        // Close without a solution neither records the choice nor calls.
        QVERIFY(tapMenu(QStringLiteral("Solution"), QStringLiteral("Close")));
        QVERIFY(!m_workspace->lastClickedMenuItem());
        QCOMPARE(calls(QStringLiteral("CloseSolution")), 0);
        // New Project explains itself.
        QVERIFY(tapMenu(QStringLiteral("Project"), QStringLiteral("New Project")));
        QVERIFY(ModuleWindow::showing(LocalizedStrings::CreateBlankSolution()));
        AlertCenter::instance()->dismissAll();
        // A build without a solution sends nothing.
        QVERIFY(tapMenu(QStringLiteral("Build"), QStringLiteral("Build Solution")));
        QCOMPARE(calls(QStringLiteral("Build")), 0);

        QVERIFY(openDemoSolution());
        // New Item at the solution's top level does nothing: no template
        // dialog shows, and none asks the machine for the item templates
        // before the close that follows has been answered.
        QVERIFY(tapMenu(QStringLiteral("Project"), QStringLiteral("New Item")));
        QVERIFY(!m_workspace->simplepopupController());
        QVERIFY(tapMenu(QStringLiteral("Solution"), QStringLiteral("Close")));
        QTRY_COMPARE(calls(QStringLiteral("CloseSolution")), 1);
        QVERIFY(!m_workspace->isSolutionOpen());
        QVERIFY(!m_workspace->explorerVisible());
        QTRY_VERIFY(ModuleWindow::showing(QStringLiteral("Solution Demo.sln closed.")));
        // Every FileManager listing sent in this test is inspected; none may name ItemTemplates.
        for (const BridgeDouble::Request &listing :
            http().requestsFor(QStringLiteral("Hollin.Service.FileManager"),
                QStringLiteral("GetDirectoryCotents")))
            QVERIFY(!listing.parameters().contains(QStringLiteral("ItemTemplates")));
    }

    // Solution > New: a name in a folder of the machine; the new solution
    // opens at once.
    void newSolutionOpensIt()
    {
        QVERIFY(tapMenu(QStringLiteral("Solution"), QStringLiteral("New")));
        FileBrowserViewController *shown = dialog();
        QVERIFY(shown);
        // The dialog for New is a save dialog, with a file name field and a Save button.
        QVERIFY(shown->saveDialog());
        FileDialogHost::openRow(shown, QStringLiteral("Demo"));
        FileBrowserViewController *from = shown;
        QVERIFY(waitUntil([&] {
            shown = dialog();
            return shown && shown != from;
        }));
        FileDialogHost::typeName(shown->fileName(), QStringLiteral("Other.sln"));
        QTest::mouseClick(shown->buttonSave(), Qt::LeftButton);
        QTRY_COMPARE(calls(QStringLiteral("NewSolution")), 1);
        const QJsonArray sent = lastParameters(QStringLiteral("NewSolution"));
        // Parameter 1 is the folder chosen, Demo, and parameter 2 the typed file name.
        QVERIFY(sent.at(1).toString().endsWith(QLatin1String("/Demo")));
        QCOMPARE(sent.at(2).toString(), QStringLiteral("Other.sln"));
        QTRY_VERIFY(ModuleWindow::showing(LocalizedStrings::SolutionCreated()));
        // The created solution opens at once: a single OpenSolution whose path is the folder plus
        // the name.
        QTRY_COMPARE(calls(QStringLiteral("OpenSolution")), 1);
        QCOMPARE(m_workspace->solution()->name(), QStringLiteral("Other.sln"));
        QVERIFY(lastParameters(QStringLiteral("OpenSolution"))
                    .last()
                    .toString()
                    .endsWith(QLatin1String("/Demo/Other.sln")));
        QVERIFY(m_workspace->explorerVisible());
    }

    // New Project sends the name before the template; an existing item goes
    // into the level shown, with no template.
    void newProjectAndExistingItem()
    {
        QVERIFY(openDemoSolution());
        QVERIFY(tapMenu(QStringLiteral("Project"), QStringLiteral("New Project")));
        FileBrowserViewController *templates = dialog();
        QVERIFY(templates);
        // At the solution's top level, New Project lists project templates first; choosing one
        // then asks for the project's name.
        QCOMPARE(templates->type(), QStringLiteral("ProjectTemplates"));
        FileDialogHost::openRow(templates, QStringLiteral("ClassLibrary.vstemplate"));
        QVERIFY(typeInForm(LocalizedStrings::ProjectName(), QStringLiteral("Demo.Lib")));
        QTRY_COMPARE(calls(QStringLiteral("NewProject")), 1);
        const QJsonArray project = lastParameters(QStringLiteral("NewProject"));
        // Empty parent id, because the project goes to the solution's top level. The name comes
        // before the template: name at 2, template at 3.
        QCOMPARE(project.at(1).toString(), QString());
        QCOMPARE(project.at(2).toString(), QStringLiteral("Demo.Lib"));
        QVERIFY(project.at(3).toString().endsWith(QLatin1String("ClassLibrary.vstemplate")));
        QTRY_VERIFY(ModuleWindow::captions(level()).contains(QStringLiteral("Demo.Lib")));
        AlertCenter::instance()->dismissAll();

        openNode(QStringLiteral("Demo.App"));
        QVERIFY(waitForLevel(2));
        // The last id sent to GetSolutionChild is the id used to list Demo.App's children, which
        // AddItem must carry as its target.
        const QString appId = lastParameters(QStringLiteral("GetSolutionChild")).last().toString();
        QVERIFY(tapMenu(QStringLiteral("Project"), QStringLiteral("Add Existing Item")));
        FileBrowserViewController *shown = dialog();
        QVERIFY(shown);
        QCOMPARE(shown->type(), QStringLiteral("Add Existing Item"));
        FileDialogHost::openRow(shown, QStringLiteral("Demo"));
        FileBrowserViewController *from = shown;
        QVERIFY(waitUntil([&] {
            shown = dialog();
            return shown && shown != from;
        }));
        FileDialogHost::openRow(shown, QStringLiteral("README.md"));
        QTRY_COMPARE(calls(QStringLiteral("AddItem")), 1);
        const QJsonArray item = lastParameters(QStringLiteral("AddItem"));
        QCOMPARE(item.at(1).toString(), appId);
        // An existing item has no template, so parameter 2 is empty and parameter 3 is the file's
        // path on the machine.
        QCOMPARE(item.at(2).toString(), QString());
        QVERIFY(item.at(3).toString().endsWith(QLatin1String("/Demo/README.md")));
    }

    // Walk down, add an item from a template, leave a folder form unsaved,
    // then rename: the rename is the one call its save makes.
    void walkAddAndRename()
    {
        QVERIFY(openDemoSolution());
        openNode(QStringLiteral("Demo.App"));
        QVERIFY(waitForLevel(2));
        QVERIFY(ModuleWindow::captions(level()).contains(QStringLiteral("Program.cs")));
        QVERIFY(savePicture(m_window.window.get(), QStringLiteral("vs-tablet-explorer.png")));
        // Demo.App's id as sent when its level was fetched; the template-based AddItem below must
        // carry it at parameter 1.
        const QString appId = lastParameters(QStringLiteral("GetSolutionChild")).last().toString();
        QVERIFY(!appId.isEmpty());

        // Project > New Item: the item templates, then the name.
        QVERIFY(tapMenu(QStringLiteral("Project"), QStringLiteral("New Item")));
        FileBrowserViewController *templates = dialog();
        QVERIFY(templates);
        QCOMPARE(templates->type(), QStringLiteral("ItemTemplates"));
        FileDialogHost::openRow(templates, QStringLiteral("Class.vstemplate"));
        QVERIFY(typeInForm(LocalizedStrings::ItemName(), QStringLiteral("Widget.cs")));
        QTRY_COMPARE(calls(QStringLiteral("AddItem")), 1);
        const QJsonArray add = lastParameters(QStringLiteral("AddItem"));
        QCOMPARE(add.at(1).toString(), appId);
        // Here the template is at 2 and the typed name at 3, unlike the existing-item call, whose
        // template is empty.
        QVERIFY(add.at(2).toString().endsWith(QLatin1String("Class.vstemplate")));
        QCOMPARE(add.at(3).toString(), QStringLiteral("Widget.cs"));
        QTRY_VERIFY(ModuleWindow::captions(level()).contains(QStringLiteral("Widget.cs")));
        AlertCenter::instance()->dismissAll();

        // A folder form closed without saving...
        QVERIFY(tapMenu(QStringLiteral("Project"), QStringLiteral("Add Folder")));
        QuickDetailViewController *unsaved = FileDialogHost::shownForm(level());
        QVERIFY(unsaved);
        QCOMPARE(unsaved->root()->title(), LocalizedStrings::CreateFolder());
        // The folder form is dismissed without saving, so it must never send an AddFolder.
        level()->dismissPopup();
        QTRY_VERIFY(!unsaved || !unsaved->view()->isVisible());

        // ...then a rename: one RenameItem, no folder.
        const int items = int(ModuleWindow::captions(level()).size());
        ModuleWindow::clickRow(level(), rowOf(QStringLiteral("Widget.cs")));
        QVERIFY(ModuleWindow::press(level(), BUTTON_EDIT));
        QuickDetailViewController *rename = FileDialogHost::shownForm(level());
        QVERIFY(rename);
        QCOMPARE(FileDialogHost::nameField(rename)->text(), QStringLiteral("Widget.cs"));
        QVERIFY(typeInForm(LocalizedStrings::RenameItem(), QStringLiteral("Gadget.cs")));
        QTRY_COMPARE(calls(QStringLiteral("RenameItem")), 1);
        QTRY_VERIFY(ModuleWindow::captions(level()).contains(QStringLiteral("Gadget.cs")));
        QCOMPARE(int(ModuleWindow::captions(level()).size()), items);
        // No AddFolder and still only one AddItem: the abandoned folder form was not sent along
        // with the rename's save.
        QCOMPARE(calls(QStringLiteral("AddFolder")), 0);
        QCOMPARE(calls(QStringLiteral("AddItem")), 1);
        QVERIFY(!ModuleWindow::captions(level()).contains(QStringLiteral("Widget.cs")));
    }

    void referencesAreNotRenamedAndTheirContainerNotDeleted()
    {
        QVERIFY(openDemoSolution());
        openNode(QStringLiteral("Demo.App"));
        QVERIFY(waitForLevel(2));
        ModuleWindow::clickRow(level(), rowOf(QStringLiteral("References")));
        // Delete on the References container is refused without any question being asked.
        QVERIFY(ModuleWindow::press(level(), BUTTON_DELETE));
        QVERIFY(ModuleWindow::messages().isEmpty());
        openNode(QStringLiteral("References"));
        QVERIFY(waitForLevel(3));
        QCOMPARE(ModuleWindow::captions(level()), (QStringList { "System", "System.Core" }));
        // Passes when the level has no row view controller or row 0 shows no disclosure, since a
        // reference has nothing beneath it.
        QVERIFY(!level()->rowViewContoller()
            || !qobject_cast<RowViewContoller *>(level()->rowViewContoller())->hasDisclosure(0));
        ModuleWindow::clickRow(level(), 0);
        QVERIFY(ModuleWindow::press(level(), BUTTON_EDIT));
        // A reference can go, after the question.
        QVERIFY(ModuleWindow::press(level(), BUTTON_DELETE));
        // Answer 1 confirms the delete question for System; one DeleteItem follows and the level
        // reloads to System.Core alone.
        QVERIFY(ModuleWindow::answer(LocalizedStrings::Delete(QStringLiteral("System")), 1));
        QTRY_COMPARE(calls(QStringLiteral("DeleteItem")), 1);
        QVERIFY(explorerShows({ "System.Core" }));
        // The Edit before offered no rename: by the time the delete has been
        // answered and the level reloaded, no name form has been shown.
        QVERIFY(!level()->dataController()->lastDetailViewController());
        QVERIFY(!FileDialogHost::shownForm(level()));
        QCOMPARE(calls(QStringLiteral("RenameItem")), 0);
    }

    // The explorer's own Add button: the added node is selected once the
    // level's reload has brought it.
    void addFromTheAddButtonSelectsTheNewNode()
    {
        QVERIFY(openDemoSolution());
        openNode(QStringLiteral("Demo.App"));
        QVERIFY(waitForLevel(2));
        // The level's Add button opens a popover menu of its own, separate from the bar's Project
        // menu.
        QVERIFY(ModuleWindow::press(level(), BUTTON_ADD));
        VyxPopoverController *popover = level()->popupController();
        auto *menu = popover
            ? qobject_cast<VerticalMenuViewController *>(popover->contentViewController())
            : nullptr;
        QVERIFY(menu);
        MenuItemCell *addFolder = nullptr;
        for (MenuItemCell *cell : menu->cells()) {
            if (cell->item() && cell->item()->text() == QLatin1String("Add Folder"))
                addFolder = cell;
        }
        QVERIFY(addFolder);
        QTest::mouseClick(addFolder, Qt::LeftButton);
        QVERIFY(typeInForm(LocalizedStrings::CreateFolder(), QStringLiteral("Assets")));
        QTRY_COMPARE(calls(QStringLiteral("AddFolder")), 1);
        QTRY_VERIFY(rowOf(QStringLiteral("Assets")) >= 0);
        // The selected row must equal the new node's row once the reload lists it, compared as
        // qint64.
        QTRY_COMPARE(level()->selectedRow(), qint64(rowOf(QStringLiteral("Assets"))));
        // Once the node has been selected, the controller no longer holds a last added item.
        QVERIFY(level()->explorerDataController()->lastAddedItem().isEmpty());
    }

    // Hiding the explorer gives the workspace its toolbar back, unless the
    // toolbar was hidden already when the explorer showed.
    void hidingTheExplorerBringsTheToolbarBack()
    {
        NavigationController *navigation = m_window.navigation();
        // The toolbar shows before any solution is open; opening one shows the explorer and hides
        // the toolbar.
        QVERIFY(!navigation->isToolbarHidden());
        QVERIFY(openDemoSolution());
        QVERIFY(navigation->isToolbarHidden());
        QVERIFY(tapMenu(QString()));
        QVERIFY(!m_workspace->explorerVisible());
        QVERIFY(!navigation->isToolbarHidden());

        // The build page has no toolbar.
        m_workspace->setupBuildView();
        m_workspace->addPage(m_workspace->buildViewController(), QStringLiteral("Build"));
        QTRY_VERIFY(navigation->isToolbarHidden());
        QVERIFY(tapMenu(QString()));
        QVERIFY(m_workspace->explorerVisible());
        QVERIFY(tapMenu(QString()));
        QVERIFY(!m_workspace->explorerVisible());
        // The toolbar was already hidden when the explorer showed, so hiding the explorer leaves
        // it hidden.
        QVERIFY(navigation->isToolbarHidden());
    }

    // --- documents

    void openEditColourAndSave()
    {
        QVERIFY(openDemoSolution());
        openNode(QStringLiteral("Demo.App"));
        QVERIFY(waitForLevel(2));
        openNode(QStringLiteral("Program.cs"));
        QTRY_VERIFY(page(0));
        // Opening a file hides the explorer so that its page shows.
        QVERIFY(!m_workspace->explorerVisible());
        SourceContentViewController *source = page(0);
        QCOMPARE(
            m_workspace->multiTab()->tabPages().first()->title(), QStringLiteral("Program.cs"));
        QPlainTextEdit *editor = source->source();
        const QString text = editor->toPlainText();
        QVERIFY(!text.isEmpty());
        QVERIFY(!source->sourceFile().isEmpty());
        // Coloured a moment later: a keyword blue, a comment green.
        const int keyword = int(text.indexOf(QLatin1String("class")));
        QVERIFY(keyword >= 0);
        // QTRY, because colouring runs after the page appears.
        QTRY_COMPARE(colourAt(editor, keyword), SyntaxHighlight::keywordColour());
        const int comment = int(text.indexOf(QLatin1String("//")));
        QVERIFY(comment >= 0);
        QCOMPARE(colourAt(editor, comment), SyntaxHighlight::commentColour());

        // The same file again selects its page and downloads nothing.
        QVERIFY(tapMenu(QString()));
        // Waits for the current level to settle on whatever captions it already lists.
        QVERIFY(explorerShows(ModuleWindow::captions(level())));
        openNode(QStringLiteral("Program.cs"));
        QTRY_VERIFY(!m_workspace->explorerVisible());
        // Still one download: opening the same file again only selected its page.
        QCOMPARE(calls(QStringLiteral("DownloadFileContent")), 1);
        QCOMPARE(m_workspace->multiTab()->tabPages().size(), 1);

        // Typed, then saved: the machine's file holds it.
        editor->setFocus();
        editor->moveCursor(QTextCursor::Start);
        QTest::keyClicks(editor, QStringLiteral("// edited"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(source->isModified());
        // Save applies to the workspace's current source page.
        QVERIFY(ModuleWindow::press(m_workspace, BUTTON_SAVE));
        QTRY_COMPARE(calls(QStringLiteral("SaveFile")), 1);
        QTRY_VERIFY(!source->isModified());
        const QJsonArray saved = lastParameters(QStringLiteral("SaveFile"));
        // Parameter 2 of SaveFile is the page's file path, which is then read back from disk to
        // see the typed line first.
        QCOMPARE(saved.at(2).toString(), source->sourceFile());
        QFile file(source->sourceFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).startsWith(QLatin1String("// edited")));
    }

    // A file with Windows line endings and a no-break space, one line
    // edited as a user edits it, then saved: the machine's file differs from
    // what it was in that line only.
    void saveWritesBackOnlyTheEditedLine()
    {
        const QByteArray original = QByteArrayLiteral("using System;\r\n"
                                                      "\r\n"
                                                      "namespace Demo.App\r\n"
                                                      "{\r\n"
                                                      "    // Prints\xc2\xa0the demo customer.\r\n"
                                                      "    public class Program\r\n"
                                                      "    {\r\n"
                                                      "    }\r\n"
                                                      "}\r\n");
        SourceContentViewController *source = openProgramHolding(original);
        QVERIFY(source);
        QFile file(programPath());
        QPlainTextEdit *editor = source->source();
        // The comment is coloured over the file's own line ending.
        const int comment = int(editor->toPlainText().indexOf(QLatin1String("//")));
        QVERIFY(comment >= 0);
        // A character a few places past the slashes is checked, so the comment colour must reach
        // into the comment's text and not only its opening characters.
        QTRY_COMPARE(colourAt(editor, comment + 4), SyntaxHighlight::commentColour());

        editor->setFocus();
        // Ctrl+Home, then five Downs, pass the using line, the blank line, the namespace, the
        // brace and the comment, landing on the class line. End puts the typed text after Program.
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        for (int line = 0; line < 5; ++line)
            QTest::keyClick(editor, Qt::Key_Down);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral(" : Base"));
        QVERIFY(ModuleWindow::press(m_workspace, BUTTON_SAVE));
        QTRY_COMPARE(calls(QStringLiteral("SaveFile")), 1);
        QTRY_VERIFY(!source->isModified());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray expected = original;
        // The expected bytes are the original with only that line changed, so every CRLF and the
        // comment's bytes must come back unchanged.
        expected.replace("public class Program\r\n", "public class Program : Base\r\n");
        QCOMPARE(file.readAll(), expected);
    }

    // A file of lone CRs and LFs, one line removed or edited as a user does
    // it, then saved: no blank line after a lone CR is lost, and the page
    // then shows what the file holds, with nothing left unsaved.
    void saveKeepsTheBlankLines_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("expected");
        // No text typed: the line is removed.
        QTest::newRow("a line removed before a blank line")
            << QByteArray("a\rb\n\nc") << 1 << QString() << QByteArray("a\r\n\nc");
        QTest::newRow("a line edited before a blank line") << QByteArray(
            "a\rb\rc\rd\n\ne") << 3 << QStringLiteral("X") << QByteArray("a\rb\rc\rX\r\n\ne");
    }
    void saveKeepsTheBlankLines()
    {
        QFETCH(QByteArray, original);
        QFETCH(int, line);
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        SourceContentViewController *source = openProgramHolding(original);
        QVERIFY(source);
        QFile file(programPath());
        QPlainTextEdit *editor = source->source();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        // Moves down line times from the top, then to the line's start.
        for (int i = 0; i < line; ++i)
            QTest::keyClick(editor, Qt::Key_Down);
        QTest::keyClick(editor, Qt::Key_Home);
        // With no text, Shift+Down selects the whole line and its break and Delete removes it;
        // otherwise Shift+End selects the line's text for the typed text to replace.
        if (typed.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
        } else {
            QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
            QTest::keyClicks(editor, typed);
        }
        QVERIFY(source->isModified());
        QVERIFY(ModuleWindow::press(m_workspace, BUTTON_SAVE));
        QTRY_COMPARE(calls(QStringLiteral("SaveFile")), 1);
        // Waits for the saved message, so the file on disk is read only after the machine has
        // answered.
        QTRY_VERIFY(ModuleWindow::showing(QStringLiteral("Program.cs saved.")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
        QVERIFY(!source->isModified());
        // Saved again unchanged, the file stays as it is; a key typed while
        // that save is on its way is still unsaved.
        AlertCenter::instance()->dismissAll();
        // The second save is pressed and a key typed before its reply. The request carries the
        // text as it was at the press, equal to expected, and the page is still modified
        // afterwards.
        QVERIFY(ModuleWindow::press(m_workspace, BUTTON_SAVE));
        QTest::keyClicks(editor, QStringLiteral("y"));
        QTRY_COMPARE(calls(QStringLiteral("SaveFile")), 2);
        QCOMPARE(lastParameters(QStringLiteral("SaveFile")).at(3).toString(),
            QString::fromUtf8(expected));
        QTRY_VERIFY(ModuleWindow::showing(QStringLiteral("Program.cs saved.")));
        QVERIFY(source->isModified());
    }

    // A comment pattern that runs away colours nothing and never holds the
    // window: the page takes typing while the pattern runs, and a page
    // closed meanwhile is simply dropped.
    void runawayPatternLeavesThePageUsable()
    {
        QString text;
        // One hundred lines of twenty a's and a semicolon, then a lone b. The nested quantifier in
        // (a+)+b backtracks exponentially over each run of a's that has no b after it.
        for (int line = 0; line < 100; ++line)
            text += QString(20, QLatin1Char('a')) + QStringLiteral(";\r\n");
        text += QLatin1Char('b');
        const SyntaxHighlight runaway
            = VisualStudioViewController::getSyntax(QString(), QStringLiteral("(a+)+b"));
        SourceContentViewController *shown = m_workspace->addSourcePage(
            text, QStringLiteral("a.cs"), QStringLiteral("a.cs"), QStringLiteral("i1"), runaway);
        QVERIFY(shown);
        // keywordHighlight starts colouring, which must still be running when the next line checks
        // it.
        shown->keywordHighlight();
        QVERIFY(shown->highlighter()->isColouring());
        QPlainTextEdit *editor = shown->source();
        editor->setFocus();
        editor->moveCursor(QTextCursor::Start);
        // The key is typed while the pattern still runs, and the text shows it at once.
        QTest::keyClicks(editor, QStringLiteral("x"));
        QVERIFY(shown->text().startsWith(QLatin1String("xaaa")));
        QTRY_VERIFY(!shown->highlighter()->isColouring());
        // When colouring has stopped it has produced no ranges, so position 1 has no colour.
        QVERIFY(shown->highlighter()->ranges().isEmpty());
        QCOMPARE(colourAt(editor, 1), QColor());

        SourceContentViewController *closed = m_workspace->addSourcePage(
            text, QStringLiteral("b.cs"), QStringLiteral("b.cs"), QStringLiteral("i2"), runaway);
        QVERIFY(closed);
        closed->keywordHighlight();
        QVERIFY(closed->highlighter()->isColouring());
        // Tab 1 is b.cs, closed while its pattern still runs.
        QVERIFY(closeTab(1));
        QTRY_COMPARE(m_workspace->multiTab()->tabPages().size(), 1);
        // Waits for the highlighter's thread pool to finish, then delivers queued events. A late
        // result for the closed page must neither bring it back nor replace a.cs as page 0.
        QVERIFY(SourceHighlighter::threads().waitForDone(testTimeout()));
        QCoreApplication::processEvents();
        QCOMPARE(m_workspace->multiTab()->tabPages().size(), 1);
        QCOMPARE(page(0), shown);
    }

    void linesAndTheLineJump()
    {
        SourceContentViewController *page = m_workspace->addSourcePage(QStringLiteral("a\nbc\n"),
            QStringLiteral("a.cs"), QStringLiteral("a.cs"), QStringLiteral("i1"),
            VisualStudioViewController::getSyntax(QString(), QString()));
        QVERIFY(page);
        QCOMPARE(page->getLine(1), qMakePair(qsizetype(2), qsizetype(2)));
        QCOMPARE(page->getLine(5), qMakePair(qsizetype(5), qsizetype(0)));
        // Line index 0 means no jump; a later line is selected once.
        page->syntax().highlightLine = 0;
        page->keywordHighlight();
        QCOMPARE(page->source()->textCursor().position(), 0);
        page->syntax().highlightLine = 1;
        page->keywordHighlight();
        QCOMPARE(page->source()->textCursor().selectedText(), QStringLiteral("bc"));
        QCOMPARE(page->syntax().highlightLine, quint32(0));
    }

    // A page opened at a line (a build error's) shows that line coloured.
    void pageOpenedAtALineIsColoured()
    {
        QString text;
        // Four hundred lines of the form "int a; // line N", coloured with int as the keyword and
        // //.* as the comment pattern.
        for (int line = 0; line < 400; ++line)
            text += QStringLiteral("int a; // line %1\n").arg(line);
        SyntaxHighlight syntax
            = VisualStudioViewController::getSyntax(QStringLiteral("int"), QStringLiteral("//.*"));
        syntax.highlightLine = 300;
        SourceContentViewController *page = m_workspace->addSourcePage(
            text, QStringLiteral("a.cs"), QStringLiteral("a.cs"), QStringLiteral("i1"), syntax);
        QVERIFY(page);
        QPlainTextEdit *editor = page->source();
        // The cursor reaches block 300 first; the line's colours are read only after colouring has
        // finished.
        QTRY_COMPARE(editor->textCursor().blockNumber(), 300);
        QTRY_VERIFY(!page->highlighter()->isColouring());
        const int line = editor->textCursor().selectionStart();
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("int a; // line 300"));
        QCOMPARE(colourAt(editor, line), SyntaxHighlight::keywordColour());
        // line is the keyword int at the start of the line; line + 7 skips "int a; ", which is 7
        // characters, to the comment's slashes.
        QCOMPARE(colourAt(editor, line + 7), SyntaxHighlight::commentColour());
    }

    // A hardware keyboard's bar leaves the page as it is; an on-screen
    // keyboard takes its height less the toolbar's, and gives it back.
    void keyboardMakesRoom()
    {
        SourceContentViewController *page = m_workspace->addSourcePage(QStringLiteral("text"),
            QStringLiteral("a.cs"), QStringLiteral("a.cs"), QStringLiteral("i1"),
            VisualStudioViewController::getSyntax(QString(), QString()));
        QTRY_VERIFY(page->view()->isVisible());
        const int height = page->view()->height();
        const int parent = page->view()->parentWidget()->height();
        // A keyboard frame that overlaps only the bottom 20 pixels counts as a hardware keyboard's
        // bar, and the page keeps its height.
        page->keyboardWillShow(QRectF(0, parent - 20, 1024, 300), 44);
        QVERIFY(page->hardwwareKeyboardPresent());
        QCOMPARE(page->view()->height(), height);
        page->keyboardWillHide(QRectF(0, parent - 20, 1024, 300), 44);
        QVERIFY(!page->hardwwareKeyboardPresent());
        QCOMPARE(page->view()->height(), height);

        page->keyboardWillShow(QRectF(0, parent - 300, 1024, 300), 44);
        // A full 300-pixel keyboard with a 44-pixel toolbar takes 300 - 44 = 256 pixels from the
        // page, which are given back on hide.
        QCOMPARE(page->view()->height(), height - 256);
        page->keyboardWillHide(QRectF(0, parent - 300, 1024, 300), 44);
        QCOMPARE(page->view()->height(), height);
    }

    // Save sends the page on show: an error's file with an empty id, a
    // member's source never.
    void saveSendsOnlyFilePages()
    {
        // A member's source page is given SourceContentViewController's marker in place of a file,
        // and the Save pressed on it must send nothing.
        SourceContentViewController *member
            = m_workspace->addSourcePage(QStringLiteral("class A {}"), QStringLiteral("A()"),
                SourceContentViewController::decompiledMarker(), QStringLiteral("m1"),
                VisualStudioViewController::getSyntax(QString(), QString()));
        QVERIFY(member);
        QTRY_COMPARE(m_workspace->currentSourcePage(), member);
        QVERIFY(ModuleWindow::press(m_workspace, BUTTON_SAVE));

        const QString file = programPath();
        // A build error's page, opened with the machine path as its file and an empty id.
        SourceContentViewController *error
            = m_workspace->addSourcePage(QStringLiteral("// fixed"), QStringLiteral("Program.cs"),
                file, QString(), VisualStudioViewController::getSyntax(QString(), QString()));
        QTRY_COMPARE(m_workspace->currentSourcePage(), error);
        QVERIFY(ModuleWindow::press(m_workspace, BUTTON_SAVE));
        // Once the machine has answered this save, it has seen every save
        // sent before it: the member's page sent none.
        QTRY_VERIFY(ModuleWindow::showing(QStringLiteral("Program.cs saved.")));
        QCOMPARE(calls(QStringLiteral("SaveFile")), 1);
        const QJsonArray saved = lastParameters(QStringLiteral("SaveFile"));
        // Parameter 1 is the empty id, parameter 2 the path and parameter 3 the page's text.
        QCOMPARE(saved.at(1).toString(), QString());
        QCOMPARE(saved.at(2).toString(), file);
        QCOMPARE(saved.at(3).toString(), QStringLiteral("// fixed"));
    }

    void unsavedEditsAreAskedFor()
    {
        QVERIFY(openDemoSolution());
        openNode(QStringLiteral("Demo.App"));
        QVERIFY(waitForLevel(2));
        openNode(QStringLiteral("Program.cs"));
        QTRY_VERIFY(page(0));
        QPlainTextEdit *editor = page(0)->source();
        editor->setFocus();
        // A single typed key leaves the page modified.
        QTest::keyClicks(editor, QStringLiteral("x"));

        // Another solution: asked first; Cancel keeps the document.
        QVERIFY(tapMenu(QStringLiteral("Solution"), QStringLiteral("Open")));
        QVERIFY(chooseDemoSolution());
        // Choosing another solution while a page is modified asks first, with the question at the
        // end of the only message.
        QTRY_VERIFY(ModuleWindow::messages().size() == 1);
        QVERIFY(ModuleWindow::messages().first().endsWith(VisualStudioViewController::tr(
            "A document has changes that were not saved. Discard them?")));
        QVERIFY(
            ModuleWindow::answer(VisualStudioViewController::tr(
                                     "A document has changes that were not saved. Discard them?"),
                0));
        QCOMPARE(m_workspace->multiTab()->tabPages().size(), 1);
        QCOMPARE(calls(QStringLiteral("OpenSolution")), 1);

        // Closing the tab: asked; Cancel keeps it, Ok closes it.
        QVERIFY(closeTab(0));
        const QString closeQuestion = VisualStudioViewController::tr(
            "%1 has changes that were not saved. Close it anyway?")
                                          .arg(QStringLiteral("Program.cs"));
        // Answer 0 keeps the tab; answer 1 to the same question closes it.
        QVERIFY(ModuleWindow::answer(closeQuestion, 0));
        QCOMPARE(m_workspace->multiTab()->tabPages().size(), 1);
        QVERIFY(closeTab(0));
        QVERIFY(ModuleWindow::answer(closeQuestion, 1));
        QTRY_COMPARE(m_workspace->multiTab()->tabPages().size(), 0);
    }

    // --- builds

    void buildShowsTheOutputLive()
    {
        QVERIFY(openDemoSolution());
        // Spies on the demo service's buildPosted signal; argument 1 of each emission is asserted
        // true below.
        QSignalSpy posted(m_service.get(), &VisualStudioDemoService::buildPosted);
        QVERIFY(tapMenu(QStringLiteral("Build"), QStringLiteral("Build Solution")));
        QTRY_COMPARE(calls(QStringLiteral("Build")), 1);
        const QJsonArray build = lastParameters(QStringLiteral("Build"));
        QCOMPARE(build.at(1).toString(), QString());
        // Parameter 1 is empty for a solution build. Parameter 2 is the callback, the listener's
        // address and port followed by /buildstatus, and parameter 3 the action.
        QCOMPARE(build.at(2).toString(),
            QStringLiteral("http://%1:%2/buildstatus")
                .arg(Listener::getIPAddress())
                .arg(Listener::singleton()->listenerPort()));
        QCOMPARE(build.at(3).toString(), QStringLiteral("Build"));
        QVERIFY(!m_workspace->explorerVisible());
        // The first read may be null; QTRY repeats it until the build tab exists.
        TabPage *tab = m_workspace->multiTab()->tabPage();
        QTRY_VERIFY((tab = m_workspace->multiTab()->tabPage()) != nullptr);
        QCOMPARE(tab->title(), VisualStudioViewController::tr("Build"));
        QCOMPARE(tab->tabpageController(), m_workspace->buildViewController());
        // The explorer went before the page showed: no Home or Save over it.
        QVERIFY(m_window.navigation()->isToolbarHidden());
        QTRY_COMPARE(posted.size(), 1);
        QVERIFY(posted.first().at(1).toBool());
        QTRY_VERIFY(m_workspace->buildStatus()->toPlainText().contains(
            QStringLiteral("========== Build: 2 succeeded, 0 failed, 0 skipped ==========")));
        QVERIFY(savePicture(m_window.window.get(), QStringLiteral("vs-tablet-build.png")));

        // A project build: the selected project's id; the page starts empty.
        QVERIFY(tapMenu(QString()));
        ModuleWindow::clickRow(level(), rowOf(QStringLiteral("Demo.Tests")));
        // Selecting Demo.Tests in the explorer gives the id that a project build sends at
        // parameter 1, with Rebuild at 3.
        const QString testsId = level()->getSelectedId();
        QVERIFY(!testsId.isEmpty());
        QVERIFY(tapMenu(QStringLiteral("Build"), QStringLiteral("Rebuild Project")));
        QTRY_COMPARE(calls(QStringLiteral("Build")), 2);
        QCOMPARE(lastParameters(QStringLiteral("Build")).at(1).toString(), testsId);
        QCOMPARE(
            lastParameters(QStringLiteral("Build")).at(3).toString(), QStringLiteral("Rebuild"));
        QTRY_COMPARE(posted.size(), 2);
        QTRY_VERIFY(
            m_workspace->buildStatus()->toPlainText().contains(QLatin1String("Demo.Tests")));
        // Still one tab: the second build reused the build page.
        QCOMPARE(m_workspace->multiTab()->tabPages().size(), 1);

        // From a source page, whose toolbar shows, with the explorer out: the
        // build page comes back without Home and Save.
        QVERIFY(tapMenu(QString()));
        openNode(QStringLiteral("Demo.App"));
        QVERIFY(waitForLevel(2));
        openNode(QStringLiteral("Program.cs"));
        QTRY_COMPARE(m_workspace->multiTab()->tabPages().size(), 2);
        // With a source page in front, the toolbar shows again.
        QTRY_VERIFY(!m_window.navigation()->isToolbarHidden());
        QVERIFY(tapMenu(QString()));
        QVERIFY(m_workspace->explorerVisible());
        QVERIFY(tapMenu(QStringLiteral("Build"), QStringLiteral("Build Solution")));
        QTRY_COMPARE(calls(QStringLiteral("Build")), 3);
        // Building from there brings the build page back to the front and hides both the explorer
        // and the toolbar.
        QCOMPARE(m_workspace->multiTab()->tabPage()->tabpageController(),
            m_workspace->buildViewController());
        QVERIFY(!m_workspace->explorerVisible());
        QVERIFY(m_window.navigation()->isToolbarHidden());
    }

    // A listener that cannot start is said before the build goes; the page
    // never waits for output that cannot come.
    void listenerThatCannotStartIsSaid()
    {
        QVERIFY(openDemoSolution());
        Listener *listener = Listener::singleton();
        // The listener is stopped and its port taken by another server on every interface, so it
        // cannot start again.
        listener->stop();
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::Any, quint16(listener->listenerPort())));
        QVERIFY(tapMenu(QStringLiteral("Build"), QStringLiteral("Build Solution")));
        // The error alert is already there when the tap returns, before the Build request, which
        // is still sent.
        QVERIFY(errorAlerts().size() == 1);
        QTRY_COMPARE(calls(QStringLiteral("Build")), 1);
        QCOMPARE(m_workspace->buildStatus()->toPlainText(),
            VisualStudioViewController::tr(
                "The build output cannot be shown: the listener is not running."));
        // Frees the port for the tests that follow; the listener is not restarted here.
        holder.close();
    }

    // On a phone the dialogs are pushed over the workspace and the explorer
    // spans the screen's width.
    void phoneLayout()
    {
        // Reopened as a phone with open(false), then the workspace is pushed again.
        m_window.close();
        QVERIFY(m_window.open(false));
        pushWorkspace();
        // pushWorkspace's QVERIFYs return only from the helper, so a failure there is caught here.
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(openDemoSolution());
        // On a phone the dialog was pushed over the workspace; once the solution is chosen, the
        // workspace is on top again.
        QTRY_COMPARE(m_window.navigation()->topViewController(), m_workspace.data());
        QWidget *pane = m_workspace->controller()->parentWidget();
        // The explorer pane's container spans the workspace's width and starts below the menu bar.
        QTRY_COMPARE(pane->width(), m_workspace->view()->width());
        QVERIFY(pane->y() >= m_workspace->menubarView()->geometry().bottom());
        openNode(QStringLiteral("Solution Items"));
        QVERIFY(waitForLevel(2));
        openNode(QStringLiteral("README.md"));
        QTRY_VERIFY(page(0));
        QVERIFY(!m_workspace->explorerVisible());
        QVERIFY(savePicture(m_window.window.get(), QStringLiteral("vs-phone-document.png")));
    }

    // --- the tools the menus open

    // View > Unit Test: the machine's dlls, then the container as a page;
    // choosing it again selects that page.
    void unitTestContainerOpensAsAPage()
    {
        QVERIFY(openDemoSolution());
        // Two rounds: the first opens the container as a page, the second must select that page,
        // leaving one tab.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(tapMenu(QStringLiteral("View"), QStringLiteral("Unit Test")));
            FileBrowserViewController *shown = dialog();
            QVERIFY(shown);
            QCOMPARE(shown->type(), QStringLiteral("Unit Test"));
            // Each folder on the way is opened only when the current level lists it, because the
            // dialog may already start deeper.
            for (const char *folder : { "Demo", "Demo.Tests", "bin", "Debug" }) {
                if (!FileDialogHost::namesOf(shown).contains(folder))
                    continue;
                FileDialogHost::openRow(shown, folder);
                FileBrowserViewController *from = shown;
                QVERIFY(waitUntil([&] {
                    shown = dialog();
                    return shown && shown != from;
                }));
            }
            FileDialogHost::openRow(shown, QStringLiteral("Demo.Tests.dll"));
            QTRY_VERIFY(m_workspace->pageTitled(QStringLiteral("Demo.Tests.dll")));
        }
        QCOMPARE(m_workspace->multiTab()->tabPages().size(), 1);
        // The machine was asked for GetUnitTests at least once.
        QTRY_VERIFY(http().requestsFor(kService, QStringLiteral("GetUnitTests")).size() >= 1);
    }

    // --- the companions' entries

    void menusHandTheirEntriesOn()
    {
        QStringList opened;
        using Entry = VisualStudioWorkspaceMenus::Entry;
        // Each handler appends its entry's number, with entry captured by value so every handler
        // records its own.
        for (Entry entry : { Entry::ErrorList, Entry::ObjectBrowser, Entry::AddReference,
                 Entry::BuildConfiguration }) {
            VisualStudioWorkspaceMenus::install(entry,
                [&opened, entry](VisualStudioViewController *, const FileInfo &,
                    FileBrowserViewController *) { opened << QString::number(int(entry)); });
        }
        QVERIFY(tapMenu(QStringLiteral("View"), QStringLiteral("Errors")));
        QVERIFY(tapMenu(QStringLiteral("View"), QStringLiteral("Object Browser")));
        // Add Reference needs a solution.
        QVERIFY(tapMenu(QStringLiteral("Project"), QStringLiteral("Add Reference")));
        QVERIFY(tapMenu(QStringLiteral("Build"), QStringLiteral("Configuration")));
        // Three numbers in tap order. Add Reference, tapped without a solution, never reached its
        // handler.
        QCOMPARE(opened,
            (QStringList { QString::number(int(Entry::ErrorList)),
                QString::number(int(Entry::ObjectBrowser)),
                QString::number(int(Entry::BuildConfiguration)) }));
    }

    // --- where the machine posts a build's output

    // The callback address is the one by which this device reaches the
    // machine's bridge: the demo machine on 127.0.0.1 gets 127.0.0.1,
    // whatever interface the device lists first.
    void buildCallbackIsTheAddressTowardTheMachine()
    {
        QVERIFY(openDemoSolution());
        QSignalSpy posted(m_service.get(), &VisualStudioDemoService::buildPosted);
        QVERIFY(tapMenu(QStringLiteral("Build"), QStringLiteral("Build Solution")));
        QTRY_COMPARE(calls(QStringLiteral("Build")), 1);
        // The loopback address and the port chosen in initTestCase().
        QCOMPARE(lastParameters(QStringLiteral("Build")).at(2).toString(),
            QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(m_listenerPort));
        QTRY_COMPARE(posted.size(), 1);
        QVERIFY(posted.first().at(1).toBool());
        // No alert mentions a missing network address.
        QVERIFY(alertTexts().filter(QStringLiteral("no network address")).isEmpty());
    }

    // A machine this device finds no route to: the page and a message say
    // the output cannot be shown before the Build request goes (its failure
    // is reported after the message), and the demo machine is never asked.
    void buildWithoutARouteToTheMachineIsSaid()
    {
        QVERIFY(openDemoSolution());
        // Puts the bridge caller's configuration back when the function returns, even when a
        // QVERIFY returns early, so later tests reach the demo bridge again.
        struct Restore
        {
            BridgeCaller::Configuration reachable = BridgeCaller::configuration();
            ~Restore() { BridgeCaller::setConfiguration(reachable); }
        } restore;
        BridgeCaller::Configuration unreachable = restore.reachable;
        // The same port on a host under .invalid, a name that does not resolve.
        unreachable.urlBridge
            = QStringLiteral("http://nowhere.invalid:%1/api/Bridge").arg(m_demo->port());
        unreachable.urlBridgeMatrix
            = QStringLiteral("http://nowhere.invalid:%1/api/BridgeMatrix").arg(m_demo->port());
        BridgeCaller::setConfiguration(unreachable);
        AlertCenter::instance()->dismissAll();

        QVERIFY(tapMenu(QStringLiteral("Build"), QStringLiteral("Build Solution")));
        const QString said = VisualStudioViewController::tr(
            "This device has no network address the Visual Studio machine can reach: the build "
            "output cannot be shown.");
        // Two alerts: the information message first, then the Build request's failure. The page
        // shows the same text, and the demo machine receives no Build.
        QTRY_VERIFY(errorAlerts().size() == 1);
        const QStringList alerts = alertTexts();
        QCOMPARE(alerts.size(), 2);
        QCOMPARE(alerts.first(), LocalizedStrings::Information() + QStringLiteral(": ") + said);
        QCOMPARE(m_workspace->buildStatus()->toPlainText(), said);
        QCOMPARE(calls(QStringLiteral("Build")), 0);
    }
};

// Runs each private slot as a test under an application object; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestVisualStudioWorkspace)
#include "tst_visualstudioworkspace.moc"
