/*
 * Drives the database modules end to end inside one test process, against a demo bridge and two
 * demo database services started once for the whole run. Before each test, init renews the app
 * root so the store starts empty, opens a fresh module window and makes sure a bridge token is in
 * place; cleanup closes the window again. Each test walks screens by taps, presses and file-dialog
 * picks, then checks what the screens show and which requests the bridge's HTTP double recorded.
 * All waiting is done by polling, through waitUntil, QTRY_* and the window's wait helpers, rather
 * than by fixed sleeps.
 */
#include "support/Waits.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/MD5.h"
#include "bridge/ManagedObjectContext.h"
#include "bridge/Server.h"
#include "core/TrelkAppDelegate.h"
#include "demo/access/AccessDemoService.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoData.h"
#include "demo/oracle/OracleDemoService.h"
#include "screens/BaseDataController.h"
#include "screens/ButtonCode.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "support/FileDialogHost.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/SilentDelegate.h"
#include "support/TestSupport.h"
#include "views/forms/FormTableView.h"
#include "views/forms/QuickDetailViewController.h"

#include <QLineEdit>
#include <QNetworkProxy>
#include <QSettings>

namespace {

// Type names under which the demo bridge's HTTP double files requests; requestsFor pairs one of
// these with a method name to pick out the calls a step made.
const QString OracleDatabase
    = QStringLiteral("Velmora.Bridge.Oracle.Database, Velmora.Bridge.Oracle");
const QString AccessConnection
    = QStringLiteral("Velmora.Bridge.Access.Connection, Velmora.Bridge.Access");
const QString AccessScript = QStringLiteral("Velmora.Bridge.Access.Script, Velmora.Bridge.Access");

// Returns the parameters without the first one, which the tests treat as the token (checked at the
// listing and Execute calls), so comparisons see only the call's own arguments; the request must
// carry at least one parameter.
QJsonArray afterToken(const BridgeDouble::Request &request)
{
    QJsonArray parameters = request.parameters();
    parameters.removeFirst();
    return parameters;
}

// Linear scan that returns the first demo server of that type, or null if there is none; the
// pointer points into data.servers, so the caller must keep data alive while using it.
const DemoData::Server *demoServer(const DemoData &data, int type)
{
    for (const DemoData::Server &server : data.servers) {
        if (server.type == type)
            return &server;
    }
    return nullptr;
}

// Takes the list by value and sorts the copy, so caption checks do not depend on the order a
// screen shows its rows in.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// The Oracle and Access modules as a user meets them against the demo
// bridge's catalogues: Oracle's dependency and reference lists opened from
// an object, and an Access database added by picking its file in the
// bridge's file dialog, logged in to and queried.
class TestDbModulesDemo : public QObject
{
    Q_OBJECT
private:
    // Fresh store and settings root for each test; init renews it so every server list starts
    // empty.
    FreshAppRoot m_appRoot;
    ModuleWindow m_app;
    std::unique_ptr<DemoBridge> m_demo;
    std::unique_ptr<DemoService> m_oracle;
    std::unique_ptr<DemoService> m_access;
    SilentDelegate m_delegate;
    Bridge m_bridge;
    // Bridge token fetched on first use and reused by every later test in the run.
    QString m_token;

    // Sets the bridge URL on every call, but fetches a token only while none is cached; it waits
    // for the callback and then reads the token from BridgeCaller, ignoring the response itself.
    // Returns false on a timeout or an empty token.
    bool useTheBridge()
    {
        BridgeCaller::setBridgeUrl(&m_bridge);
        if (m_token.isEmpty()) {
            bool answered = false;
            BridgeCaller::GetToken(&m_bridge, &m_delegate, &m_delegate,
                [&answered](const BridgeResponsePtr &) { answered = true; });
            if (!waitUntil([&answered] { return answered; }))
                return false;
            m_token = BridgeCaller::Token();
        }
        BridgeCaller::setToken(m_token);
        return !m_token.isEmpty();
    }

    // Waits until the screen's reply is in: rows on show, no progress.
    static bool settled(MainCollectionViewController *screen)
    {
        // Because it needs at least one row, this never settles on a screen that is meant to be
        // empty; the tests use ModuleWindow::loaded(screen, 0) there.
        return waitUntil([screen] {
            return screen->grid() && screen->grid()->model()->rowCount() > 0
                && screen->hudCount() == 0;
        });
    }

    // Opens the row of that caption of the screen on top by a tap on its
    // disclosure and waits for the screen of that id and its rows.
    MainCollectionViewController *open(const QString &caption, const QString &id)
    {
        // Works only when the top screen is a collection screen; otherwise it returns null without
        // tapping anything.
        auto *from = qobject_cast<MainCollectionViewController *>(m_app.top());
        if (!from)
            return nullptr;
        // indexOf gives -1 for a missing caption; the warning lists the captions actually shown,
        // to help diagnose the failure.
        const int row = int(ModuleWindow::captions(from).indexOf(caption));
        if (row < 0) {
            qWarning() << caption << "not in" << ModuleWindow::captions(from);
            return nullptr;
        }
        ModuleWindow::tapDisclosure(from, row);
        MainCollectionViewController *screen = m_app.waitForScreen(id);
        // Null if either the screen never appears or its rows never arrive.
        return screen && settled(screen) ? screen : nullptr;
    }

    // Logged in to the demo Oracle from the server list, the HR user's
    // objects menu on show.
    MainCollectionViewController *openOracleUser()
    {
        // Builds a stored server from the standard demo data, with the password encrypted as the
        // store expects. Since init left the store empty, the server list should then load exactly
        // one row.
        const DemoData data = DemoData::standard();
        const DemoData::Server *demo = demoServer(data, Server::Oracle);
        if (!demo)
            return nullptr;
        Server *server = Server::Add();
        server->setName(demo->name);
        server->setType(Server::Oracle);
        server->setServer(demo->server);
        server->setUser(demo->user);
        server->setPassword(CryptoHelper::encrypt(demo->password));
        if (!server->Save())
            return nullptr;
        MainCollectionViewController *list = m_app.pushList(SCREEN_ORACLE_SERVER);
        if (!ModuleWindow::loaded(list, 1))
            return nullptr;
        // Row 0 is the server just saved; its disclosure leads to the users screen, and from there
        // the HR row leads to the user's home.
        ModuleWindow::tapDisclosure(list, 0);
        MainCollectionViewController *users = m_app.waitForScreen(SCREEN_ORACLE_USERS);
        if (!users || !settled(users))
            return nullptr;
        return open(QStringLiteral("HR"), SCREEN_ORACLE_USER_HOME);
    }

    // The level of the file dialog the screen opened that the user sees
    // (the top of its popup's stack on a tablet, of the app's stack on a
    // phone), once it lists that name.
    static FileBrowserViewController *dialogListing(
        BaseViewController *screen, const QString &name)
    {
        // Each poll resolves the popup and the navigation again, because opening a row puts a new
        // level on top. shown stays set after a timeout, so the warning can list the names of the
        // last level seen, which may be null.
        FileBrowserViewController *shown = nullptr;
        const bool listed = waitUntil([&] {
            SimplePopupViewController *popup = screen->simplepopupController();
            auto *stack = popup
                ? qobject_cast<NavigationViewController *>(popup->contentViewController())
                : nullptr;
            NavigationController *navigation
                = stack ? stack->navigation() : screen->navigationController();
            shown = navigation
                ? qobject_cast<FileBrowserViewController *>(navigation->topViewController())
                : nullptr;
            return shown && FileDialogHost::namesOf(shown).contains(name);
        });
        if (!listed) {
            qWarning() << name << "not in" << FileDialogHost::namesOf(shown);
            return nullptr;
        }
        return shown;
    }

private slots:
    void initTestCase()
    {
        // Organisation and application names are set before any QSettings use in init, so settings
        // land in a store of this test's own.
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_dbmodulesdemo"));
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp());
        ModuleWindow::registerEverything();
        m_demo = std::make_unique<DemoBridge>();
        QVERIFY(m_demo->isListening());
        QString note;
        // The services are started on the demo bridge, so it must exist first; note receives the
        // reason if one fails to start.
        m_oracle = OracleDemoService::start(*m_demo, &note);
        QVERIFY2(m_oracle, qPrintable(note));
        m_access = AccessDemoService::start(*m_demo, &note);
        QVERIFY2(m_access, qPrintable(note));
        const DemoData data = DemoData::standard();
        // Credentials for the bridge: the standard demo user and the MD5 of its password, with a
        // 60 timeout.
        m_bridge.setServer(QStringLiteral("127.0.0.1"));
        m_bridge.setPort(int(m_demo->port()));
        m_bridge.setTimeout(60);
        m_bridge.setUserid(data.user);
        m_bridge.setPassword(MD5(data.password));
    }

    void init()
    {
        QVERIFY(m_appRoot.renew());
        // The vendor base address is pointed at the demo bridge before the window opens.
        QSettings().setValue(
            QLatin1String(TrelkAppDelegate::VendorBaseAddressKey), m_demo->baseUrl());
        // The phone test reopens the window with false; every other test runs in the layout opened
        // here.
        QVERIFY(m_app.open(true));
        QVERIFY(useTheBridge());
    }

    void cleanup() { m_app.close(); }

    // Released in reverse order: the services go before the bridge they were started on.
    void cleanupTestCase()
    {
        m_access.reset();
        m_oracle.reset();
        m_demo.reset();
    }

    // Dependencies and References on a selected object open their lists
    // with the object's name and its user; from a table they call the
    // methods of their names, from a procedure the two are swapped. Back
    // returns to the object list, whose disclosure still leads to its own
    // child.
    void oracleDependenciesAndReferences_data()
    {
        // kind and screenId pick the object list, object picks its row, and button is the press;
        // opened and title describe the screen expected; method is the one bridge call expected,
        // and rows its sorted captions.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("screenId");
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("rows");

        const QString tables = QStringLiteral("SCREEN_ORACLE_TABLE");
        const QString procedures = QStringLiteral("SCREEN_ORACLE_PROCEDURE");
        const QString dependency = QStringLiteral("SCREEN_ORACLE_DEPENDENCY");
        const QString reference = QStringLiteral("SCREEN_ORACLE_REFERENCE");
        QTest::newRow("table dependencies")
            << "Tables" << tables << "EMPLOYEES" << int(BUTTON_DEPENDENCY) << dependency
            << "Dependencies"
            << "Dependencies" << QStringList();
        QTest::newRow("table references")
            << "Tables" << tables << "EMPLOYEES" << int(BUTTON_REFERENCE) << reference
            << "References"
            << "References"
            << QStringList { "ADD_JOB_HISTORY", "EMP_DETAILS", "EMP_PKG", "GET_SALARY" };
        // The swap in practice: Dependencies on a procedure opens the dependency screen, titled
        // Dependencies, yet expects a single References call, which yields UPDATE_JOB_HISTORY.
        QTest::newRow("procedure dependencies")
            << "Procedures" << procedures << "ADD_JOB_HISTORY" << int(BUTTON_DEPENDENCY)
            << dependency << "Dependencies"
            << "References" << QStringList { "UPDATE_JOB_HISTORY" };
        QTest::newRow("procedure references") << "Procedures" << procedures << "ADD_JOB_HISTORY"
                                              << int(BUTTON_REFERENCE) << reference << "References"
                                              << "Dependencies" << QStringList { "EMPLOYEES" };
    }

    void oracleDependenciesAndReferences()
    {
        QFETCH(QString, kind);
        QFETCH(QString, screenId);
        QFETCH(QString, object);
        QFETCH(int, button);
        QFETCH(QString, opened);
        QFETCH(QString, title);
        QFETCH(QString, method);
        QFETCH(QStringList, rows);

        QVERIFY(openOracleUser());
        MainCollectionViewController *list = open(kind, screenId);
        QVERIFY(list);
        const QString child = list->screen()->childscreen();
        QVERIFY(!child.isEmpty());

        // Nothing selected: the user is asked to select a row; nothing opens, nothing
        // is sent.
        BridgeDouble &http = m_demo->http();
        // Cleared so the empty checks below see only requests made after this press.
        http.clearRequests();
        QVERIFY(ModuleWindow::press(list, button));
        QCoreApplication::processEvents();
        // The list still being on top shows that nothing was pushed.
        QCOMPARE(m_app.top(), list);
        // Dismisses the alert with its first button; this fails if that alert text never appeared.
        QVERIFY(ModuleWindow::answer(QStringLiteral("Please select a Row."), 0));
        QVERIFY(http.requestsFor(OracleDatabase, "Dependencies").isEmpty());
        QVERIFY(http.requestsFor(OracleDatabase, "References").isEmpty());

        const int row = int(ModuleWindow::captions(list).indexOf(object));
        QVERIFY2(row >= 0, qPrintable(object));
        ModuleWindow::clickRow(list, row);
        // Waits for the selection to take, since a press before that would hit the
        // nothing-selected path again.
        QTRY_COMPARE(list->selectedRow(), qint64(row));
        QVERIFY(ModuleWindow::press(list, button));
        MainCollectionViewController *result = m_app.waitForScreen(opened);
        QVERIFY(result);
        QCOMPARE(result->title(), title);
        // Exactly one call of the expected method, for example one References call for "table
        // references".
        QTRY_COMPARE(http.requestsFor(OracleDatabase, method).size(), 1);
        QVERIFY(ModuleWindow::loaded(result, int(rows.size())));
        // After the token come the object's name and the HR user.
        QCOMPARE(afterToken(http.requestsFor(OracleDatabase, method).first()),
            (QJsonArray { object, "HR" }));
        const QString other = method == QLatin1String("Dependencies")
            ? QStringLiteral("References")
            : QStringLiteral("Dependencies");
        QVERIFY(http.requestsFor(OracleDatabase, other).isEmpty());
        QCOMPARE(sorted(ModuleWindow::captions(result)), rows);
        // The failure output joins the messages with newlines (character 10).
        QVERIFY2(ModuleWindow::messages().isEmpty(),
            qPrintable(ModuleWindow::messages().join(QLatin1Char(10))));

        // Back: the object list, its child as before.
        QCOMPARE(list->screen()->childscreen(), child);
        QTest::mouseClick(m_app.navigation()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(m_app.top(), list);
        QCOMPARE(list->screen()->childscreen(), child);
        ModuleWindow::tapDisclosure(list, row);
        QVERIFY(m_app.waitForScreen(child));
    }

    // The demo database picked level by level in the file dialog the
    // list's Add opened: the form it leads to, once it shows.
    QuickDetailViewController *pickTheDemoDatabase(MainCollectionViewController *list)
    {
        // Drive, then folder. Each level is found afresh, because opening a row replaces the level
        // on show; any missing name stops the walk with null.
        for (const QString &name : { QStringLiteral("C:"), QStringLiteral("Demo") }) {
            FileBrowserViewController *dialog = dialogListing(list, name);
            if (!dialog)
                return nullptr;
            FileDialogHost::openRow(dialog, name);
        }
        // The file sits on the third level, so opening it should lead to a prefilled form.
        FileBrowserViewController *dialog = dialogListing(list, QStringLiteral("Northwind.accdb"));
        if (!dialog)
            return nullptr;
        FileDialogHost::openRow(dialog, QStringLiteral("Northwind.accdb"));
        return FileDialogHost::shownForm(list);
    }

    // On a phone the file dialog stands on the list's own stack: the file
    // picked there opens the prefilled form over it. Save brings the list
    // back over both, reloaded with the new database; leaving the form
    // instead keeps no record of it.
    void accessAddedOnAPhone_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("left unsaved") << false;
    }
    // Closes the window init opened and reopens it with false, so the dialog goes on the list's
    // own stack.
    void accessAddedOnAPhone()
    {
        QFETCH(bool, save);
        const DemoData data = DemoData::standard();
        const DemoData::Server *demo = demoServer(data, Server::Access);
        QVERIFY(demo);
        m_app.close();
        QVERIFY(m_app.open(false));
        QVERIFY(useTheBridge());
        MainCollectionViewController *list = m_app.pushList(SCREEN_ACCESS_SERVER);
        QVERIFY(ModuleWindow::loaded(list, 0));
        QVERIFY(ModuleWindow::press(list, BUTTON_ADD));

        QuickDetailViewController *form = pickTheDemoDatabase(list);
        QVERIFY(form);
        QCOMPARE(m_app.top(), form);
        QCOMPARE(
            formField(form, QStringLiteral("name"))->text(), QStringLiteral("Northwind.accdb"));
        QCOMPARE(formField(form, QStringLiteral("server"))->text(), AccessDemoService::path());
        QCOMPARE(formField(form, QStringLiteral("user"))->text(), QStringLiteral("Admin"));
        const auto dialogs = [this] {
            int count = 0;
            for (ViewController *shown : m_app.navigation()->viewControllers())
                count += qobject_cast<FileBrowserViewController *>(shown) != nullptr;
            return count;
        };
        // Three dialog levels remain under the form, those listing the drive, the folder and the
        // file, each pushed in turn onto the app's stack.
        QCOMPARE(dialogs(), 3);

        if (save) {
            typeIntoField(form, QStringLiteral("password"), demo->password);
            // After the save, the list must be back on top with no dialog levels left and the new
            // database as its only row.
            clickFormSave(form);
            QTRY_COMPARE(m_app.top(), list);
            QCOMPARE(dialogs(), 0);
            QTRY_COMPARE(ModuleWindow::captions(list), QStringList { "Northwind.accdb" });
            QVERIFY(ModuleWindow::messages().isEmpty());
            const QList<Server *> stored = Server::GetServer(Server::Access);
            QCOMPARE(stored.size(), 1);
            QCOMPARE(stored.first()->server(), AccessDemoService::path());
            return;
        }
        // Back from the unsaved form shows a dialog level again, and the context must hold no
        // pending insert from the form.
        QTest::mouseClick(m_app.navigation()->backButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<FileBrowserViewController *>(m_app.top()));
        QVERIFY(ManagedObjectContext::current()->insertedObjects().isEmpty());
        // At most three more backs, one per dialog level, stopping early once the list is on top.
        for (int level = 0; level < 3 && m_app.top() != list; ++level)
            QTest::mouseClick(m_app.navigation()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(m_app.top(), list);
        QVERIFY(ModuleWindow::loaded(list, 0));
        // Nothing was stored, so the list reloads empty.
        QVERIFY(Server::GetServer(Server::Access).isEmpty());
    }

    // Add opens the bridge's file dialog; the demo database picked in it
    // becomes a server named after the file, user "Admin", which logs in
    // with the path and user and runs a query in the studio.
    void accessAddedFromTheFileDialog()
    {
        const DemoData data = DemoData::standard();
        const DemoData::Server *demo = demoServer(data, Server::Access);
        QVERIFY(demo);
        MainCollectionViewController *list = m_app.pushList(SCREEN_ACCESS_SERVER);
        QVERIFY(ModuleWindow::loaded(list, 0));
        // A stale app token is set on purpose, so the check on the listing request shows the
        // dialog used the bridge token and not this one.
        BridgeCaller::setAppToken(QStringLiteral("token-of-an-earlier-login"));
        QVERIFY(ModuleWindow::press(list, BUTTON_ADD));

        // Drive, folder, file: each level opened by a tap on its row.
        FileBrowserViewController *dialog = dialogListing(list, QStringLiteral("C:"));
        QVERIFY(dialog);
        // An Access-typed open dialog, not a save dialog.
        QCOMPARE(dialog->type(), QStringLiteral("Access"));
        QVERIFY(!dialog->saveDialog());
        FileDialogHost::openRow(dialog, QStringLiteral("C:"));
        dialog = dialogListing(list, QStringLiteral("Demo"));
        QVERIFY(dialog);
        FileDialogHost::openRow(dialog, QStringLiteral("Demo"));
        dialog = dialogListing(list, QStringLiteral("Northwind.accdb"));
        QVERIFY(dialog);
        // The listing went with the bridge token, not an earlier login's.
        const auto listings
            = m_demo->http().requestsFor("Hollin.Service.FileManager", "GetDirectoryCotents");
        QVERIFY(!listings.isEmpty());
        // The first parameter of the last listing request must be the cached bridge token.
        QCOMPARE(listings.last().parameters().first().toString(), m_token);
        FileDialogHost::openRow(dialog, QStringLiteral("Northwind.accdb"));

        QuickDetailViewController *form = FileDialogHost::shownForm(list);
        QVERIFY(form);
        QCOMPARE(
            formField(form, QStringLiteral("name"))->text(), QStringLiteral("Northwind.accdb"));
        QCOMPARE(formField(form, QStringLiteral("server"))->text(), AccessDemoService::path());
        QCOMPARE(formField(form, QStringLiteral("user"))->text(), QStringLiteral("Admin"));
        typeIntoField(form, QStringLiteral("password"), demo->password);
        clickFormSave(form);
        QVERIFY(ModuleWindow::messages().isEmpty());
        QTRY_COMPARE(ModuleWindow::captions(list), QStringList { "Northwind.accdb" });
        const QList<Server *> stored = Server::GetServer(Server::Access);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->server(), AccessDemoService::path());
        QCOMPARE(stored.first()->user(), QStringLiteral("Admin"));
        // The password is stored encrypted; decrypting it must give back the demo password that
        // was typed.
        QCOMPARE(CryptoHelper::decrypt(stored.first()->password()), demo->password);

        // The login, then the tables and the studio.
        m_demo->http().clearRequests();
        ModuleWindow::tapDisclosure(list, 0);
        MainCollectionViewController *home = m_app.waitForScreen(SCREEN_ACCESS_HOME);
        QVERIFY2(home, qPrintable(ModuleWindow::messages().join('\n')));
        // The home screen of the logged-in database lists seven rows.
        QVERIFY(ModuleWindow::loaded(home, 7));
        const auto logins = m_demo->http().requestsFor(AccessConnection, "GetToken");
        QCOMPARE(logins.size(), 1);
        // The login's parameters begin directly with the file path and then the user, with no
        // token in front.
        const QJsonArray login = logins.first().parameters();
        QCOMPARE(login.at(0).toString(), AccessDemoService::path());
        QCOMPARE(login.at(1).toString(), QStringLiteral("Admin"));
        // The login leaves an app token behind, which the query run must then use.
        QVERIFY(!BridgeCaller::AppToken().isEmpty());
        MainCollectionViewController *tables
            = open(QStringLiteral("Tables"), QStringLiteral("SCREEN_ACCESS_TABLE"));
        QVERIFY(tables);
        QCOMPARE(sorted(ModuleWindow::captions(tables)), (QStringList { "Customers", "Orders" }));

        // Query opens the studio; its first tab takes the statement.
        QVERIFY(ModuleWindow::press(tables, BUTTON_QUERY));
        QTRY_VERIFY(m_app.studio());
        QueryStudioViewController *studio = m_app.studio();
        QVERIFY(ModuleWindow::shown(studio, 0));
        QueryStudioContentViewController *content = ModuleWindow::tab(studio, 0);
        const QString text = QStringLiteral(
            "SELECT CustomerID, CompanyName, City FROM Customers ORDER BY CustomerID");
        ModuleWindow::type(content, text);
        ModuleWindow::execute(content);
        QTRY_COMPARE(content->resultText(), QStringLiteral("3 rows returned."));
        QVERIFY(ModuleWindow::messages().isEmpty());
        const auto runs = m_demo->http().requestsFor(AccessScript, "Execute");
        QCOMPARE(runs.size(), 1);
        // Execute carries the login's app token first and the SQL text after it.
        QCOMPARE(runs.first().parameters().first().toString(), BridgeCaller::AppToken());
        QCOMPARE(afterToken(runs.first()).first().toString(), text);

        QTest::mouseClick(content->tableButton(), Qt::LeftButton);
        MainCollectionViewController *result = m_app.waitForScreen(SCREEN_QUERY_RESULT);
        QVERIFY(result);
        QTRY_COMPARE(result->grid()->model()->rowCount(), 3);
        const QAbstractItemModel *model = result->grid()->model();
        QStringList shown;
        // Each row's cells are joined with a vertical bar, so an empty last cell shows as a
        // trailing bar, as in the third expected row.
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data().toString());
            shown.append(cells.join(QLatin1Char('|')));
        }
        QCOMPARE(shown,
            (QStringList {
                "1|Alfreds Futterkiste|Berlin", "2|Bon app'|Marseille", "3|Island Trading|" }));
    }
};

// QTEST_MAIN creates the application object and runs the slots; the moc include is needed because
// this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestDbModulesDemo)
#include "tst_dbmodulesdemo.moc"
