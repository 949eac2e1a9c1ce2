/*
 * Drives the workspace's Visual Studio tools (references, build configuration, error list, unit
 * tests and object browser) against a demo bridge and demo Visual Studio machine, which answer
 * through a recorded HTTP double. Each test calls start() to log in to the bridge, take the Visual
 * Studio application token, open the demo solution and push a ToolWorkspace. cleanup() tears all
 * of this down again. ToolWorkspace hands the tools a VisualStudioToolHost whose callbacks count
 * explorer refreshes and hides and open SourcePageStub pages in its tab strip, so a test can check
 * what a tool opened. The requests the demo machine received are read back through calls(), which
 * checks and strips the application token so each test compares the exact parameters sent per
 * service method.
 */
#include "support/Waits.h"

#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/SilentDelegate.h"
#include "support/TestBridge.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/ApplicationPasswordStore.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/BridgeResponse.h"
#include "bridge/CryptoHelper.h"
#include "bridge/MatrixResponse.h"
#include "bridge/Server.h"
#include "bridge/SingleResponse.h"
#include "core/UIImage.h"
#include "demo/bridge/BridgeDouble.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/visualstudio/VisualStudioDemoService.h"
#include "modules/visualstudio/ReflectorViewController.h"
#include "modules/visualstudio/SourceDocument.h"
#include "modules/visualstudio/UnitTestDataController.h"
#include "modules/visualstudio/UnitTestViewController.h"
#include "modules/visualstudio/VisualStudioKind.h"
#include "modules/visualstudio/VisualStudioObjectBrowser.h"
#include "modules/visualstudio/VisualStudioPickers.h"
#include "modules/visualstudio/VisualStudioReferences.h"
#include "modules/visualstudio/VisualStudioScreenIdentifiers.h"
#include "modules/visualstudio/VisualStudioToolHost.h"
#include "modules/visualstudio/VisualStudioUnitTests.h"
#include "screens/ButtonCode.h"
#include "screens/ScreenData.h"
#include "tools/charts/ChartHostViewController1.h"
#include "tools/charts/ChartHostingView.h"
#include "tools/charts/ChartInfo.h"
#include "tools/charts/ColoredBarChart.h"
#include "tools/charts/PiePlot.h"
#include "tools/charts/SimplePieChart.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/grids/ListSelectColumnsRowViewController.h"
#include "views/grids/ListSelectRowViewController.h"
#include "views/grids/ListSelectViewController.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/MultiTabView.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/navigation/TabPage.h"

#include <QDirIterator>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QPlainTextEdit>

namespace {

// The service name that every direct InvokeApp call in start() and projects() targets, and that
// calls() filters the recorded requests by.
const QString kService = QStringLiteral("Velmora.Bridge.VisualStudio.Service");

// A source page as the workspace's documents would show one: the text in an
// editor that is read-only when the document says so.
class SourcePageStub : public ViewController
{
    Q_OBJECT
public:
    // The editor is not built here but in loadView, so it stays null until the page's view is
    // first loaded; tests poll for it with QTRY_VERIFY.
    explicit SourcePageStub(const SourceDocument &document)
        : document(document)
    {
    }
    // Kept on the page so ToolWorkspace::select can match pages by sourceFile or sourceId.
    SourceDocument document;
    QPlainTextEdit *editor = nullptr;

protected:
    // Builds the editor lazily when the tab strip first needs the view, filling it from the stored
    // document.
    void loadView() override
    {
        editor = new QPlainTextEdit;
        editor->setPlainText(document.text);
        editor->setReadOnly(document.readOnly);
        setView(editor);
    }
};

// The parts of the workspace the tools lean on: a screen with a document
// strip, an explorer selection, and source pages found by file or item id.
class ToolWorkspace : public BaseViewController
{
    Q_OBJECT
public:
    // Created in viewDidLoad, so it is null until the view is loaded; start() forces view() and
    // fails if it is still null.
    MultiTabView *tabs = nullptr;
    // What isProjectSelected reports; tests set it before asking for Add Reference, which
    // otherwise says no project is open.
    bool projectSelected = false;
    // The explorer selection reported to the tools; the references test expects it as the first
    // parameter of GetProjects, GetGAC and AddReference.
    QString selectedId;
    int explorerRefreshes = 0;
    int explorerHides = 0;
    // Each document passed to openSource, in order. Selecting an already open page does not
    // append, so its size shows whether a second open happened.
    QList<SourceDocument> opened;

    // Builds a fresh host on every call, so a test can copy one and override a single callback
    // such as isSolutionOpen. The lambdas capture this, so a host must not be used after the
    // workspace is gone.
    VisualStudioToolHost host()
    {
        VisualStudioToolHost host;
        host.workspace = this;
        host.tabs = tabs;
        // Always open here; aConfigurationIsActivated swaps in a copy returning false to check
        // that the menu items then do nothing.
        host.isSolutionOpen = [] { return true; };
        host.isProjectSelected = [this] { return projectSelected; };
        host.selectedId = [this] { return selectedId; };
        host.refreshExplorer = [this] { ++explorerRefreshes; };
        host.hideExplorer = [this] { ++explorerHides; };
        host.hideToolbar = [] {};
        // Returns whether some source page shows that file and, if so, selects it; the error list
        // test expects a match to skip a second GetErrorFile fetch. The inner lambda takes file by
        // reference, which holds because select runs synchronously.
        host.selectSourceFile = [this](const QString &file) {
            return select([&](const SourceDocument &d) { return d.sourceFile == file; });
        };
        host.selectSourceId = [this](const QString &id) {
            return select([&](const SourceDocument &d) { return d.sourceId == id; });
        };
        // Records the document, then adds a SourcePageStub titled with document.title to the tab
        // strip.
        host.openSource = [this](const SourceDocument &document) {
            opened.append(document);
            tabs->addPage(new SourcePageStub(document), document.title);
        };
        return host;
    }

    // Returns the source page at that tab index, or null when the index is past the end or the tab
    // holds another controller, such as the unit test or reflector navigation stack at index 0.
    SourcePageStub *page(int index) const
    {
        const QList<TabPage *> pages = tabs->tabPages();
        return index < pages.size()
            ? qobject_cast<SourcePageStub *>(pages.at(index)->tabpageController())
            : nullptr;
    }

protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        // The strip sits at the workspace origin; tests reach every tab page through
        // tabs->tabPages().
        tabs = new MultiTabView(this, QPoint(0, 0), false, false);
    }

private:
    // Scans the tab pages in order and selects the first source page whose document matches. Pages
    // holding other controllers fail the qobject_cast and are skipped, and false is returned when
    // nothing matches.
    template <class F> bool select(F matches)
    {
        const QList<TabPage *> pages = tabs->tabPages();
        for (int i = 0; i < pages.size(); ++i) {
            auto *source = qobject_cast<SourcePageStub *>(pages.at(i)->tabpageController());
            if (source && matches(source->document)) {
                tabs->selectTab(i);
                return true;
            }
        }
        return false;
    }
};

// Flattens a recorded request's JSON parameters to strings. Strings pass through as they are, and
// other values go through QVariant, so a numeric 1 compares as "1" in the expected lists.
QStringList parametersOf(const BridgeDouble::Request &request)
{
    QStringList values;
    for (const QJsonValue &value : request.parameters())
        values.append(value.isString() ? value.toString() : value.toVariant().toString());
    return values;
}

} // namespace

// The workspace's references, build configuration and error list, its unit
// tests and its object browser, driven as a user would against the demo
// Visual Studio machine.
class TestVisualStudioTools : public QObject
{
    Q_OBJECT

    FreshAppRoot m_appRoot;
    // Opened in start() in tablet or phone layout and closed in cleanup().
    ModuleWindow m_app;
    // The demo bridge, the service built from it and the bridge client are all created in start()
    // and reset in cleanup(), with the service reset before the demo.
    std::unique_ptr<DemoBridge> m_demo;
    std::unique_ptr<VisualStudioDemoService> m_service;
    std::unique_ptr<Bridge> m_bridge;
    SilentDelegate m_delegate;
    // The Visual Studio application token from the login in start(); the demo machine expects it
    // as the first parameter of every service call.
    QString m_appToken;
    // A QPointer, so it reads as null instead of dangling if the navigation deletes the workspace.
    QPointer<ToolWorkspace> m_workspace;

    // Both accessors dereference members created in start(), so they are valid only between
    // start() and cleanup().
    BridgeDouble &http() const { return m_demo->http(); }
    VisualStudioDemoMachine &machine() const { return m_service->machine(); }

    // The calls of that method the demo machine received, each as its
    // parameters after the application token (which is checked).
    QList<QStringList> calls(const QString &method) const
    {
        // Every request to the service for that method, in the order received.
        QList<QStringList> found;
        for (const BridgeDouble::Request &request : http().requestsFor(kService, method)) {
            QStringList parameters = parametersOf(request);
            // A request without the token gets a marker in front instead of losing its first
            // parameter. For example, ["tok","A"] becomes ["A"], while ["A"] becomes ["<no
            // application token>","A"], so a comparison fails visibly.
            if (parameters.value(0) != m_appToken)
                parameters.prepend(QStringLiteral("<no application token>"));
            else
                parameters.removeFirst();
            found.append(parameters);
        }
        return found;
    }

    // Logged in to the bridge and to its demo Visual Studio machine, with
    // the demo solution open and the workspace on screen.
    bool start(bool tablet)
    {
        // Bridge login credentials for the demo data, used by GetToken below.
        DemoData data = DemoData::standard();
        data.user = QStringLiteral("admin");
        data.password = QStringLiteral("secret");
        m_demo = std::make_unique<DemoBridge>(data);
        m_service = std::make_unique<VisualStudioDemoService>(*m_demo);
        m_bridge.reset(makeBridge(m_demo->http(), 30));
        // The module window must be open before any call, since the picker and dialog checks need
        // it on screen.
        if (!m_app.open(tablet))
            return false;
        // GetToken answers asynchronously. waitUntil pumps events until the callback ran, and the
        // test setup fails on timeout or when no bridge token was issued.
        bool answered = false;
        BridgeCaller::GetToken(m_bridge.get(), &m_delegate, this,
            [&](const BridgeResponsePtr &) { answered = true; });
        if (!waitUntil([&] { return answered; }) || BridgeCaller::Token().isEmpty())
            return false;

        // A server record pointing at the demo machine on the local port the demo bridge listens
        // on. The password is stored encrypted through CryptoHelper, as a saved record would hold
        // it.
        Server record;
        record.setName(QStringLiteral("demo"));
        record.setType(Server::VisualStudio);
        record.setServer(QStringLiteral("127.0.0.1"));
        record.setPort(m_demo->port());
        record.setUser(QStringLiteral("demo"));
        record.setPassword(CryptoHelper::encrypt(QStringLiteral("visualstudio-demo")));
        BridgeResponsePtr login;
        BridgeCaller::GetVisualStudioToken(
            &record, &m_delegate, this, [&](const BridgeResponsePtr &reply) { login = reply; });
        // Both a timeout and an unsuccessful login fail setup, and login is only dereferenced
        // after the wait shows it is set.
        if (!waitUntil([&] { return login != nullptr; }) || !login->success())
            return false;
        // The application token is the first row of the single response; setAppToken then makes
        // later BridgeCaller calls send it.
        m_appToken = login->singleResponse()->Rows().value(0).toString();
        BridgeCaller::setAppToken(m_appToken);

        // Opens the demo machine's own solution, so its projects, configurations and errors are
        // available to the tools.
        QVariantList open { machine().solutionPath() };
        BridgeResponsePtr opened;
        BridgeCaller::InvokeAppMatrix(kService, QStringLiteral("OpenSolution"), {}, open,
            &m_delegate, this, [&](const BridgeResponsePtr &reply) { opened = reply; });
        if (!waitUntil([&] { return opened != nullptr; }) || !opened->success())
            return false;

        // Pushed onto the navigation, then view() forces the load so viewDidLoad creates the tab
        // strip. Clearing the requests afterwards keeps the setup calls out of calls().
        m_workspace = new ToolWorkspace;
        m_app.navigation()->push(m_workspace, true);
        m_workspace->view();
        http().clearRequests();
        return m_workspace->tabs != nullptr;
    }

    // The projects of the demo solution: name -> id.
    QMap<QString, QString> projects()
    {
        // GetProjects is sent with one empty parameter, meaning no project is excluded. The result
        // maps the Name column to the Id column of the first table; a repeated name keeps the
        // later row's id, and a timeout or non-matrix reply yields an empty map.
        QVariantList none { QString() };
        BridgeResponsePtr reply;
        BridgeCaller::InvokeAppMatrix(kService, QStringLiteral("GetProjects"), {}, none,
            &m_delegate, this, [&](const BridgeResponsePtr &r) { reply = r; });
        QMap<QString, QString> found;
        if (!waitUntil([&] { return reply != nullptr; }) || !reply->matrixResponse())
            return found;
        const ResponseTable table = reply->matrixResponse()->Tables().value(0);
        for (int row = 0; row < table.Rows().size(); ++row)
            found.insert(table.value(row, QStringLiteral("Name")).toString(),
                table.value(row, QStringLiteral("Id")).toString());
        return found;
    }

    // The picker on show once it lists `rows` rows.
    ListSelectViewController *shownList(VisualStudioPickers *pickers, int rows) const
    {
        // Re-reads the visible list on each poll, so a picker that replaced the previous one in
        // the navigation is followed. Returns null if it never becomes loaded, visible and filled
        // with `rows` rows.
        ListSelectViewController *list = nullptr;
        const bool shown = waitUntil(
            [&] {
                list = pickers->visibleList();
                return list && list->isViewLoaded() && list->view()->isVisible()
                    && ModuleWindow::loaded(list, rows);
            });
        return shown ? list : nullptr;
    }

    // The row of the list whose first shown text is `caption`.
    static int rowOf(ListSelectViewController *list, const QString &caption)
    {
        // Yields -1 when no row has that caption, so callers check it before clicking.
        return int(ModuleWindow::captions(list).indexOf(caption));
    }

    // The message of the first visible alert titled Information, or an empty string, which tests
    // use to mean that no information was shown.
    static QString firstInfo()
    {
        for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
            if (alert->title == QLatin1String("Information"))
                return alert->message;
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        // Requests go straight to the local HTTP double instead of through a system proxy.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // The app root is set up once for the suite and renewed before each test in init().
        QVERIFY(m_appRoot.setUp());
        ApplicationPasswordStore::install();
        ModuleWindow::registerEverything();
    }

    void init() { QVERIFY(m_appRoot.renew()); }

    void cleanup()
    {
        // Closes the window first, then drops the service, the demo and the bridge. Clearing the
        // application token keeps it from leaking into the next test's calls.
        m_app.close();
        m_service.reset();
        m_demo.reset();
        m_bridge.reset();
        BridgeCaller::setAppToken(QString());
    }

    // --- references

    void referencesToAProjectAndAnAssembly_data()
    {
        // Runs once with the tablet layout and once with the phone layout; only the tablet uses a
        // selector controller, which the comparison further down checks.
        QTest::addColumn<bool>("tablet");
        QTest::newRow("tablet") << true;
        QTest::newRow("phone") << false;
    }
    void referencesToAProjectAndAnAssembly()
    {
        QFETCH(bool, tablet);
        QVERIFY(start(tablet));
        const QMap<QString, QString> ids = projects();
        QVERIFY(ids.contains(QStringLiteral("Demo.App")));
        http().clearRequests();
        VisualStudioReferences references(m_workspace->host());

        // Nothing selected in the explorer: said, and no picker.
        references.showAddReference();
        QCOMPARE(firstInfo(), QStringLiteral("Project is  not open."));
        QVERIFY(!references.pickers()->visibleList());
        AlertCenter::instance()->dismissAll();

        // Selecting Demo.App in the explorer makes Add Reference show its three kinds.
        m_workspace->projectSelected = true;
        m_workspace->selectedId = ids.value(QStringLiteral("Demo.App"));
        references.showAddReference();
        ListSelectViewController *kinds = shownList(references.pickers(), 3);
        QVERIFY(kinds);
        QCOMPARE(kinds->title(), QStringLiteral("Add Reference"));
        QCOMPARE(ModuleWindow::captions(kinds),
            (QStringList { QStringLiteral("Solution"), QStringLiteral("Assembly"),
                QStringLiteral("Browse") }));
        QCOMPARE(tablet, references.pickers()->selectorController() != nullptr);

        // Solution: the other projects; choosing one references it.
        ModuleWindow::clickRow(kinds, 0);
        // The selected project is left out of the list, so it has one row fewer than the solution
        // has projects; three projects would give two rows.
        ListSelectViewController *projectList = shownList(references.pickers(), ids.size() - 1);
        QVERIFY(projectList);
        QVERIFY(projectList != kinds);
        QCOMPARE(projectList->title(), QStringLiteral("Select Project"));
        QCOMPARE(calls(QStringLiteral("GetProjects")),
            (QList<QStringList> { { m_workspace->selectedId } }));
        const int tests = rowOf(projectList, QStringLiteral("Demo.Tests"));
        QVERIFY(tests >= 0);
        ModuleWindow::clickRow(projectList, tests);
        QTRY_COMPARE(firstInfo(), QStringLiteral("Reference Demo.Tests added to Demo.App."));
        // AddReference takes the project id, an assembly name and a referenced project id; a
        // project reference leaves the assembly name empty.
        QCOMPARE(calls(QStringLiteral("AddReference")),
            (QList<QStringList> { { m_workspace->selectedId, QString(),
                ids.value(QStringLiteral("Demo.Tests")) } }));
        // Each successful reference refreshes the explorer once, which is why the count reaches 2
        // after the assembly below.
        QCOMPARE(m_workspace->explorerRefreshes, 1);
        // The list stays for another reference.
        QCOMPARE(references.pickers()->visibleList(), projectList);
        AlertCenter::instance()->dismissAll();

        // Back to the kinds, then an assembly of the cache by its full name.
        projectList->navigationController()->pop(true);
        QTRY_COMPARE(references.pickers()->visibleList(), kinds);
        ModuleWindow::clickRow(kinds, 1);
        // Waits for all five rows of the demo machine's assembly cache.
        ListSelectViewController *cache = shownList(references.pickers(), 5);
        QVERIFY(cache);
        QCOMPARE(cache->title(), QStringLiteral("Select Assembly"));
        QCOMPARE(
            calls(QStringLiteral("GetGAC")), (QList<QStringList> { { m_workspace->selectedId } }));
        ModuleWindow::clickRow(cache, rowOf(cache, QStringLiteral("System.Xml")));
        QTRY_COMPARE(firstInfo(), QStringLiteral("Reference System.Xml added to Demo.App."));
        // An assembly reference fills the second parameter with the full display name and leaves
        // the project id empty, the reverse of a project reference.
        QCOMPARE(calls(QStringLiteral("AddReference")).value(1),
            (QStringList { m_workspace->selectedId,
                QStringLiteral("System.Xml, Version=4.0.0.0, Culture=neutral, "
                               "PublicKeyToken=b77a5c561934e089"),
                QString() }));
        QCOMPARE(m_workspace->explorerRefreshes, 2);
        QVERIFY(errorAlerts().isEmpty());
    }

    // Browse closes the choice and opens the dll dialog; a dll chosen there
    // is referenced by its path, and the dialog stays open.
    void browseReferencesADll()
    {
        QVERIFY(start(true));
        const QMap<QString, QString> ids = projects();
        http().clearRequests();
        m_workspace->projectSelected = true;
        m_workspace->selectedId = ids.value(QStringLiteral("Demo.App"));
        VisualStudioReferences references(m_workspace->host());
        references.showAddReference();
        ListSelectViewController *kinds = shownList(references.pickers(), 3);
        QVERIFY(kinds);
        // Row 2 is Browse, which is expected to open the DLL file dialog in a popup on the
        // workspace.
        ModuleWindow::clickRow(kinds, 2);
        FileBrowserViewController *dialog = nullptr;
        QTRY_VERIFY((dialog = m_workspace->fbViewcontroller()) != nullptr);
        QCOMPARE(dialog->type(), QStringLiteral("DLL"));
        QVERIFY(m_workspace->simplepopupController());

        const QString dll = machine().testContainer();
        // Stands in for the user picking the demo test container in the dialog: a FileInfo with
        // the file name, false, and the full path.
        references.fileBrowseCompleted(FileInfo(QFileInfo(dll).fileName(), false, dll), dialog);
        QTRY_VERIFY(!firstInfo().isEmpty());
        // The chosen dll is sent as its path in the assembly slot, with the project id empty.
        QCOMPARE(calls(QStringLiteral("AddReference")),
            (QList<QStringList> { { m_workspace->selectedId, dll, QString() } }));
        // The same dialog and its popup remain after the reference is added.
        QCOMPARE(m_workspace->fbViewcontroller(), dialog);
        QVERIFY(m_workspace->simplepopupController());
        QVERIFY(errorAlerts().isEmpty());
    }

    // --- build configuration

    void aConfigurationIsActivated()
    {
        QVERIFY(start(true));
        VisualStudioReferences references(m_workspace->host());
        references.showBuildConfig();
        ListSelectViewController *configurations = shownList(references.pickers(), 3);
        QVERIFY(configurations);
        QCOMPARE(configurations->title(), QStringLiteral("Configuration"));
        // GetConfig carries nothing after the application token.
        QCOMPARE(calls(QStringLiteral("GetConfig")), (QList<QStringList> { {} }));
        // Row 1 is shown as Release|Any CPU, and the test expects ActivateConfig to receive the
        // configuration and the platform as two parameters.
        ModuleWindow::clickRow(configurations, 1);
        QTRY_COMPARE(firstInfo(), QStringLiteral("Configuration Release|Any CPU is active."));
        QCOMPARE(calls(QStringLiteral("ActivateConfig")),
            (QList<QStringList> { { QStringLiteral("Release"), QStringLiteral("Any CPU") } }));
        QCOMPARE(references.pickers()->visibleList(), configurations);

        // Without a solution the menu item does nothing.
        AlertCenter::instance()->dismissAll();
        // Clears the configuration popup before the second set of tools is tried with no solution
        // open.
        m_workspace->dismissPopup();
        VisualStudioToolHost closed = m_workspace->host();
        closed.isSolutionOpen = [] { return false; };
        VisualStudioReferences without(closed);
        without.showBuildConfig();
        without.showErrorList();
        QVERIFY(!without.pickers()->visibleList());
        // Still the single GetConfig call from above, and no GetErrorList at all: with
        // isSolutionOpen false neither menu item reaches the machine.
        QCOMPARE(calls(QStringLiteral("GetConfig")).size(), 1);
        QCOMPARE(calls(QStringLiteral("GetErrorList")).size(), 0);
    }

    // --- error list

    void anErrorOpensItsFileAtItsLine()
    {
        QVERIFY(start(false));
        // A source of the app project that no longer builds.
        QString source;
        // The first C# file found anywhere under the Demo.App project is broken on purpose so the
        // build reports one error in it.
        QDirIterator files(machine().root() + QStringLiteral("/Demo/Demo.App"),
            { QStringLiteral("*.cs") }, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(files.hasNext());
        source = files.next();
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        // A trailing newline is ensured so the #error line starts on a line of its own.
        if (!text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        const int errorLine = int(text.count(QLatin1Char('\n'))) + 1;
        text += QStringLiteral("#error broken here\n");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        // Build answers before the machine posts its result, so the test also waits for
        // buildPosted before reading the error list.
        QSignalSpy posted(m_service.get(), &VisualStudioDemoService::buildPosted);
        // Build receives an empty first parameter, a build status URL and the action name; this
        // test only waits for the service's signal.
        QVariantList build { QString(), QStringLiteral("http://127.0.0.1:9/buildstatus"),
            QStringLiteral("Build") };
        BridgeResponsePtr built;
        BridgeCaller::InvokeAppSingle(kService, QStringLiteral("Build"), build, &m_delegate, this,
            [&](const BridgeResponsePtr &reply) { built = reply; });
        QTRY_VERIFY(built);
        QTRY_COMPARE(posted.size(), 1);
        // Clearing here leaves only the error list's own requests in calls().
        http().clearRequests();

        VisualStudioReferences references(m_workspace->host());
        references.showErrorList();
        ListSelectViewController *errors = shownList(references.pickers(), 1);
        QVERIFY(errors);
        QCOMPARE(errors->title(), QStringLiteral("Errors"));
        ModuleWindow::clickRow(errors, 0);
        QTRY_COMPARE(m_workspace->opened.size(), 1);
        const SourceDocument document = m_workspace->opened.first();
        // GetErrorFile receives the project name, the file path, the error line as text and column
        // "1".
        QCOMPARE(calls(QStringLiteral("GetErrorFile")),
            (QList<QStringList> { { QStringLiteral("Demo.App"), source, QString::number(errorLine),
                QStringLiteral("1") } }));
        QCOMPARE(document.sourceFile, source);
        QCOMPARE(document.sourceId, QString());
        QCOMPARE(document.title, QFileInfo(source).fileName());
        QCOMPARE(document.text, text);
        // highlightLine is 0-based, one less than the 1-based line the machine reported.
        QCOMPARE(document.syntax.highlightLine, quint32(errorLine - 1));
        QVERIFY(!document.readOnly);
        QVERIFY(!document.syntax.keywords.isEmpty());
        // The list closed (phone: back to the workspace), the explorer hid.
        QCOMPARE(m_app.navigation()->topViewController(), m_workspace.data());
        QCOMPARE(m_workspace->explorerHides, 1);

        // The same error again: its page is selected, nothing is fetched.
        references.showErrorList();
        errors = shownList(references.pickers(), 1);
        QVERIFY(errors);
        ModuleWindow::clickRow(errors, 0);
        QTRY_COMPARE(m_app.navigation()->topViewController(), m_workspace.data());
        QCOMPARE(calls(QStringLiteral("GetErrorFile")).size(), 1);
        QCOMPARE(m_workspace->opened.size(), 1);
        QCOMPARE(m_workspace->tabs->tabPages().size(), 1);
        QVERIFY(errorAlerts().isEmpty());
    }

    void anErrorLineIsReadLeniently_data()
    {
        // Each row pairs a raw line value with the number lineNumber is expected to return.
        QTest::addColumn<QVariant>("line");
        QTest::addColumn<qint64>("number");
        QTest::newRow("text") << QVariant(QStringLiteral("12")) << qint64(12);
        QTest::newRow("number") << QVariant(7) << qint64(7);
        // Leading spaces are skipped and digits are read until the first non-digit, so " 9abc"
        // gives 9.
        QTest::newRow("leading digits") << QVariant(QStringLiteral(" 9abc")) << qint64(9);
        QTest::newRow("first line") << QVariant(QStringLiteral("1")) << qint64(1);
        QTest::newRow("zero") << QVariant(QStringLiteral("0")) << qint64(0);
        // Text without leading digits, an empty string and a missing value all give 0.
        QTest::newRow("no number") << QVariant(QStringLiteral("abc")) << qint64(0);
        QTest::newRow("empty") << QVariant(QString()) << qint64(0);
        QTest::newRow("missing") << QVariant() << qint64(0);
        // A minus sign is kept rather than rejected.
        QTest::newRow("negative") << QVariant(QStringLiteral("-4")) << qint64(-4);
        // A value too large for the result is expected to stop at eighteen nines rather than wrap
        // around.
        QTest::newRow("beyond any file")
            << QVariant(QStringLiteral("99999999999999999999999")) << qint64(999999999999999999);
    }
    void anErrorLineIsReadLeniently()
    {
        QFETCH(QVariant, line);
        QFETCH(qint64, number);
        QCOMPARE(VisualStudioReferences::lineNumber(line), number);
    }

    // --- unit tests

    void unitTestsRunChartedAndDrilledInto()
    {
        QVERIFY(start(true));
        VisualStudioUnitTests unitTests(m_workspace->host());
        const QString dll = machine().testContainer();
        const FileInfo container(QFileInfo(dll).fileName(), false, dll);
        // A container opens as a tab titled with its file name, holding a navigation stack with
        // the class list on top.
        unitTests.showUnitTest(container);
        QCOMPARE(m_workspace->tabs->tabPages().size(), 1);
        QCOMPARE(m_workspace->tabs->tabPages().first()->title(), container.name());
        auto *stack = qobject_cast<NavigationViewController *>(
            m_workspace->tabs->tabPages().first()->tabpageController());
        QVERIFY(stack);
        NavigationController *navigation = stack->navigation();
        auto *classes = qobject_cast<UnitTestViewController *>(navigation->topViewController());
        QVERIFY(classes);
        QTRY_VERIFY(classes->isViewLoaded() && classes->view()->isVisible());
        // The class rows arrive asynchronously from GetUnitTests, which receives the container
        // path.
        QTRY_VERIFY(classes->dataController()->count() > 0);
        const int classCount = int(classes->dataController()->count());
        QVERIFY(ModuleWindow::loaded(classes, classCount));
        QCOMPARE(calls(QStringLiteral("GetUnitTests")), (QList<QStringList> { { dll } }));

        // Run All on the classes: the whole container.
        QVERIFY(ModuleWindow::press(classes, BUTTON_START));
        chooseMenuItem(classes, QStringLiteral("Run All"));
        auto *results = qobject_cast<UnitTestViewController *>(navigation->topViewController());
        QVERIFY(results && results != classes);
        QTRY_VERIFY(calls(QStringLiteral("RunUnitTest")).size() == 1);
        QCOMPARE(calls(QStringLiteral("RunUnitTest")).last(),
            (QStringList { dll, QString(), QString() }));
        QTRY_VERIFY(results->dataController()->count() > 0);

        // The chart: one slice per outcome, each drilling to its classes.
        QVERIFY(ModuleWindow::press(results, BUTTON_SIZE));
        auto *host = qobject_cast<ChartHostViewController1 *>(navigation->topViewController());
        QVERIFY(host);
        auto *pie = qobject_cast<SimplePieChart *>(host->plotItem());
        QVERIFY(pie);
        QCOMPARE(pie->title(), QStringLiteral("Test Results"));
        QStringList outcomes;
        for (const ChartData &point : pie->plotData().chartData()) {
            outcomes << point.label();
            // Every slice is expected to carry a child chart in percent, which a click on the
            // slice opens.
            QVERIFY(point.childChart());
            QCOMPARE(point.childChart()->ytitle(), QStringLiteral("%"));
        }
        QVERIFY(outcomes.contains(QStringLiteral("Failed")));
        const int failed = int(outcomes.indexOf(QStringLiteral("Failed")));
        // The Failed slice's midpoint is mapped from the graph to the scene and then to the
        // viewport, so the click lands on that slice.
        const QPointF slice = pie->piePlot()->sliceMidPoint(failed);
        ChartHostingView *hosting = pie->defaultLayerHostingView();
        QTest::mouseClick(hosting->viewport(), Qt::LeftButton, {},
            hosting->mapFromScene(hosting->hostedGraph()->mapToScene(slice)));
        QTRY_VERIFY(navigation->topViewController() != host);
        auto *drill = qobject_cast<ChartHostViewController1 *>(navigation->topViewController());
        QVERIFY(drill);
        auto *bars = qobject_cast<ColoredBarChart *>(drill->plotItem());
        QVERIFY(bars);
        QCOMPARE(bars->title(), QStringLiteral("Failed"));
        QVERIFY(!bars->plotData().chartData().isEmpty());
        // Returns to the class list for the method drill-down.
        navigation->popTo(classes, true);
        QTRY_COMPARE(navigation->topViewController(), classes);

        // A class opens its methods; Run Selected runs the selected one.
        ModuleWindow::tapDisclosure(classes, 0);
        auto *methods = qobject_cast<UnitTestViewController *>(navigation->topViewController());
        QVERIFY(methods && methods != classes);
        QCOMPARE(methods->screen()->id(), SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID);
        QTRY_VERIFY(methods->dataController()->count() > 1);
        QVERIFY(ModuleWindow::loaded(methods, int(methods->dataController()->count())));
        const QStringList methodCall = calls(QStringLiteral("GetUnitTestMethods")).value(0);
        QCOMPARE(methodCall.size(), 2);
        QCOMPARE(methodCall.first(), dll);
        const QString testClass = methodCall.at(1);
        QVERIFY(!testClass.isEmpty());

        // Without a selection Run Selected says so and opens nothing.
        QVERIFY(waitUntil([&] { return ModuleWindow::press(methods, BUTTON_START); }));
        chooseMenuItem(methods, QStringLiteral("Run Selected"));
        QTRY_COMPARE(firstInfo(), QStringLiteral("Please select a Row."));
        QCOMPARE(navigation->topViewController(), methods);
        AlertCenter::instance()->dismissAll();

        // Row 1 is selected, yet Run All on the methods screen still runs the whole class, with
        // the method left empty.
        ModuleWindow::clickRow(methods, 1);
        const QString method = ModuleWindow::captions(methods).value(1);
        QVERIFY(waitUntil([&] { return ModuleWindow::press(methods, BUTTON_START); }));
        chooseMenuItem(methods, QStringLiteral("Run All"));
        QTRY_COMPARE(calls(QStringLiteral("RunUnitTest")).size(), 2);
        QCOMPARE(calls(QStringLiteral("RunUnitTest")).last(),
            (QStringList { dll, testClass, QString() }));
        navigation->popTo(methods, true);
        QTRY_COMPARE(navigation->topViewController(), methods);

        // Run Selected after Run All on the same screen runs the selection.
        QVERIFY(waitUntil([&] { return ModuleWindow::press(methods, BUTTON_START); }));
        // With the row still selected, Run Selected sends the selected method's caption as the
        // third parameter.
        chooseMenuItem(methods, QStringLiteral("Run Selected"));
        QTRY_COMPARE(calls(QStringLiteral("RunUnitTest")).size(), 3);
        QCOMPARE(
            calls(QStringLiteral("RunUnitTest")).last(), (QStringList { dll, testClass, method }));

        // The same container again selects its page.
        unitTests.showUnitTest(container);
        QCOMPARE(m_workspace->tabs->tabPages().size(), 1);
        QVERIFY(errorAlerts().isEmpty());
    }

    void theResultsChartNeedsTheOutcomes_data()
    {
        // How many of the three tables below the reply keeps, from test names alone up to outcomes
        // per class.
        QTest::addColumn<int>("tables");
        QTest::newRow("results only") << 1;
        QTest::newRow("outcomes") << 2;
        QTest::newRow("outcomes and classes") << 3;
    }
    void theResultsChartNeedsTheOutcomes()
    {
        QFETCH(int, tables);
        // Builds one table's JSON by taking the first table of a matrixSuccess body; each column
        // name doubles as its caption.
        const auto table = [](const QStringList &columns, const QList<QStringList> &rows) {
            QList<QPair<QString, QString>> named;
            for (const QString &column : columns)
                named.append({ column, column });
            QList<QJsonArray> cells;
            for (const QStringList &row : rows)
                cells.append(QJsonArray::fromStringList(row));
            return BridgeDouble::matrixSuccess(QStringLiteral("T"), named, cells)
                .value(QStringLiteral("Tables"))
                .toArray()
                .first()
                .toObject();
        };
        // Test names, then the outcome percentages (Passed 80, Failed 20), then the outcomes per
        // class.
        QJsonArray all { table({ "TestName" }, { { "A" }, { "B" } }),
            table({ "Outcome", "Percentage" }, { { "Passed", "80" }, { "Failed", "20" } }),
            table({ "Outcome", "TestClass", "Percentage" },
                { { "Passed", "OrderTests", "50" }, { "Failed", "OrderTests", "100" },
                    { "Passed", "CustomerTests", "50" } }) };
        // Drops tables from the end until only `tables` remain.
        while (all.size() > tables)
            all.removeLast();
        const QByteArray body
            = QJsonDocument(QJsonObject { { "Success", true }, { "Tables", all } }).toJson();
        const MatrixResponse reply = MatrixResponse::fromJson(body);
        QCOMPARE(reply.Tables().size(), tables);
        const std::optional<ChartInfo> chart = UnitTestDataController::resultsChart(reply);
        // A chart exists only when the outcome table, the second one, is present.
        QCOMPARE(chart.has_value(), tables >= 2);
        // The size button says why there is no chart rather than drawing one.
        UnitTestDataController controller;
        controller.setResponse(reply);
        // With no chart the size button shows an information alert instead; with a chart, this
        // test expects no information alert from it.
        controller.sizeTouched(nullptr);
        QCOMPARE(firstInfo(),
            tables < 2 ? QStringLiteral("These results hold no outcomes to chart.") : QString());
        AlertCenter::instance()->dismissAll();
        if (!chart)
            return;
        QCOMPARE(chart->chartData().size(), 2);
        QCOMPARE(chart->chartData().at(0).label(), QStringLiteral("Passed"));
        // The Failed slice carries the 20 from the outcome table.
        QCOMPARE(chart->chartData().at(1).numericValue(), 20.0);
        const ChartInfo *failed = chart->chartData().at(1).childChart();
        // Child charts come only from the third table: Failed has one class, OrderTests, and
        // Passed has two.
        QCOMPARE(failed != nullptr, tables == 3);
        if (failed) {
            QCOMPARE(failed->title(), QStringLiteral("Failed"));
            QCOMPARE(failed->chartData().size(), 1);
            QCOMPARE(failed->chartData().first().label(), QStringLiteral("OrderTests"));
            QCOMPARE(chart->chartData().at(0).childChart()->chartData().size(), 2);
        }
    }

    // The file dialogs of a test container and of an assembly: each closes
    // and its file opens as a page titled with the file's name.
    void theDialogsOpenAContainerAndAnAssembly()
    {
        QVERIFY(start(true));
        const QString dll = machine().testContainer();
        const FileInfo container(QFileInfo(dll).fileName(), false, dll);
        VisualStudioUnitTests unitTests(m_workspace->host());
        // chooseContainer opens the Unit Test file dialog in a popup; completing it closes the
        // popup and opens the container's page.
        unitTests.chooseContainer();
        FileBrowserViewController *dialog = m_workspace->fbViewcontroller();
        QVERIFY(dialog);
        QCOMPARE(dialog->type(), QStringLiteral("Unit Test"));
        QVERIFY(m_workspace->simplepopupController());
        unitTests.fileBrowseCompleted(container, dialog);
        QTRY_VERIFY(!m_workspace->simplepopupController());
        QCOMPARE(m_workspace->tabs->tabPages().size(), 1);
        QCOMPARE(m_workspace->tabs->tabPages().first()->title(), container.name());

        VisualStudioReferences references(m_workspace->host());
        VisualStudioObjectBrowser browser(m_workspace->host(), &references);
        browser.showAssemblyBrowser();
        // The assembly browser offers two kinds, and row 1 opens the Object Browser file dialog.
        ListSelectViewController *kinds = shownList(references.pickers(), 2);
        QVERIFY(kinds);
        ModuleWindow::clickRow(kinds, 1);
        QTRY_VERIFY(m_workspace->fbViewcontroller()
            && m_workspace->fbViewcontroller()->type() == QLatin1String("Object Browser"));
        // The chosen file goes to OpenReflectionAssembly as its path.
        browser.fileBrowseCompleted(container, m_workspace->fbViewcontroller());
        QTRY_COMPARE(
            calls(QStringLiteral("OpenReflectionAssembly")), (QList<QStringList> { { dll } }));
        // A page of that title is open already (the unit tests): selected.
        QTRY_VERIFY(!m_workspace->simplepopupController());
        // The unit tests' page already has the container's title, so it is selected and no second
        // tab opens.
        QCOMPARE(m_workspace->tabs->tabPages().size(), 1);
        QVERIFY(errorAlerts().isEmpty());

        // The tools' images are among the app's.
        for (const char *image : { "unittests", "unittest", "startmb", "labels" })
            QVERIFY2(!UIImage::themedimageNamed1(QString::fromLatin1(image)).isNull(), image);
    }

    // --- object browser

    void theObjectBrowserShowsAMemberReadOnly()
    {
        QVERIFY(start(true));
        VisualStudioReferences references(m_workspace->host());
        VisualStudioObjectBrowser browser(m_workspace->host(), &references);
        browser.showAssemblyBrowser();
        ListSelectViewController *kinds = shownList(references.pickers(), 2);
        QVERIFY(kinds);
        QCOMPARE(kinds->title(), QStringLiteral("Open Assembly"));
        // Row 0 lists the assembly cache. GetGAC is sent with an empty id here, unlike Add
        // Reference, which sends the selected project.
        ModuleWindow::clickRow(kinds, 0);
        ListSelectViewController *cache = shownList(references.pickers(), 5);
        QVERIFY(cache);
        QCOMPARE(calls(QStringLiteral("GetGAC")), (QList<QStringList> { { QString() } }));
        ModuleWindow::clickRow(cache, rowOf(cache, QStringLiteral("System.Core")));
        // The assembly opens as a tab titled with its short name, while OpenReflectionAssembly
        // receives the full display name.
        QTRY_COMPARE(m_workspace->tabs->tabPages().size(), 1);
        QVERIFY(!m_workspace->simplepopupController());
        QCOMPARE(m_workspace->tabs->tabPages().first()->title(), QStringLiteral("System.Core"));
        const QStringList opened = calls(QStringLiteral("OpenReflectionAssembly")).value(0);
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().startsWith(QStringLiteral("System.Core, Version=")));

        auto *stack = qobject_cast<NavigationViewController *>(
            m_workspace->tabs->tabPages().first()->tabpageController());
        QVERIFY(stack);
        NavigationController *navigation = stack->navigation();
        auto *top = qobject_cast<ReflectorViewController *>(navigation->topViewController());
        QVERIFY(top);
        QTRY_VERIFY(top->isViewLoaded() && top->view()->isVisible());
        QVERIFY(ModuleWindow::loaded(top, 1));
        const QString assembly = top->assemblyId();
        QVERIFY(!assembly.isEmpty());
        QCOMPARE(calls(QStringLiteral("GetReflectionChilds")).value(0),
            (QStringList { assembly, QString() }));

        // The script button needs a row.
        QVERIFY(ModuleWindow::press(top, BUTTON_SCRIPT));
        QTRY_COMPARE(firstInfo(), QStringLiteral("Please select a Row."));
        AlertCenter::instance()->dismissAll();
        QCOMPARE(calls(QStringLiteral("Decompile")).size(), 0);

        // Namespace, then a type, then a member.
        ModuleWindow::tapDisclosure(top, 0);
        auto *types = qobject_cast<ReflectorViewController *>(navigation->topViewController());
        QVERIFY(types && types != top);
        QVERIFY(ModuleWindow::loaded(types, 2));
        QCOMPARE(calls(QStringLiteral("GetReflectionChilds")).value(1),
            (QStringList { assembly, QStringLiteral("ns:System") }));
        // Tiles and columns in turn.
        QVERIFY(ModuleWindow::press(types, BUTTON_EXPANDCOLLAPSE));
        QCOMPARE(types->rowViewContoller()->metaObject(),
            &ListSelectColumnsRowViewController::staticMetaObject);
        QVERIFY(ModuleWindow::press(types, BUTTON_EXPANDCOLLAPSE));
        QCOMPARE(types->rowViewContoller()->metaObject(),
            &ListSelectRowViewController::staticMetaObject);
        ModuleWindow::tapDisclosure(types, 0);
        auto *members = qobject_cast<ReflectorViewController *>(navigation->topViewController());
        QVERIFY(members && members != types);
        QVERIFY(ModuleWindow::loaded(members, 2));
        // A member row is shown with the functions image.
        QCOMPARE(members->getGMGridData(0)->Image(), QStringLiteral("functions"));
        ModuleWindow::tapDisclosure(members, 0);
        QTRY_COMPARE(m_workspace->opened.size(), 1);
        const QStringList decompiled = calls(QStringLiteral("Decompile")).value(0);
        QCOMPARE(decompiled.value(0), assembly);
        QVERIFY(decompiled.value(1).startsWith(QStringLiteral("m:")));
        const SourceDocument member = m_workspace->opened.first();
        QCOMPARE(member.sourceFile, QStringLiteral("DECOMPILED"));
        QCOMPARE(member.sourceId, decompiled.value(1));
        QCOMPARE(member.title, decompiled.value(1).mid(2));
        QVERIFY(member.readOnly);
        QVERIFY(member.text.contains(QStringLiteral("Decompiled from")));
        // Index 1, since tab 0 holds the reflector stack.
        SourcePageStub *page = m_workspace->page(1);
        QVERIFY(page);
        QTRY_VERIFY(page->editor && page->editor->isReadOnly());

        // The same member again selects its page.
        QTRY_VERIFY(members->isViewLoaded());
        m_workspace->tabs->selectTab(0);
        ModuleWindow::tapDisclosure(members, 0);
        QCOMPARE(calls(QStringLiteral("Decompile")).size(), 1);
        QCOMPARE(m_workspace->opened.size(), 1);

        // The same assembly again: opened on the machine, its page selected.
        browser.openReflector(FileInfo(QStringLiteral("System.Core"), false, opened.first()));
        QTRY_COMPARE(calls(QStringLiteral("OpenReflectionAssembly")).size(), 2);
        QCOMPARE(m_workspace->tabs->tabPages().size(), 2);
        QVERIFY(errorAlerts().isEmpty());
    }
};

// Creates the application and runs every private slot of the test object as a test function.
QTEST_MAIN(TestVisualStudioTools)
#include "tst_vstools.moc"
