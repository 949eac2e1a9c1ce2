/*
 * Drives the MySQL module's screens in a test window and checks them against a MariaDB server
 * reached through a demo bridge, using data-driven Qt Test slots. Before each test, init renews
 * the app root, points the vendor address setting at the demo bridge, opens the window in its
 * tablet layout and sets an earlier app token, so login tests can tell whether the token was
 * replaced. The private helpers build on each other: storeServer writes a server record,
 * serverList pushes the list, openModule logs in, open taps a caption and waits for a finished
 * load, and openTables and openStudio chain these. Several tests also read the requests recorded
 * by the bridge's HTTP double to check which calls a tap sent and with which arguments.
 */
#include "support/Waits.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/MD5.h"
#include "bridge/Server.h"
#include "core/TrelkAppDelegate.h"
#include "demo/bridge/DemoData.h"
#include "modules/database/framework/TableDesignerViewController.h"
#include "modules/database/mysql/MySqlDataController.h"
#include "modules/database/mysql/MySqlDetailViewController.h"
#include "modules/database/mysql/MySqlTableColumnDetailViewController.h"
#include "platform/Paths.h"
#include "screens/BaseDataController.h"
#include "screens/ButtonCode.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "support/DemoMySql.h"
#include "support/FileDialogHost.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/ReportFixture.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormSwitch.h"
#include "views/forms/FormTableView.h"
#include "views/grids/SearchBar.h"
#include "views/widgets/UIImageButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QSettings>
#include <QToolButton>

namespace {

// The password the demo login is stored with; tests expecting MariaDB to let the login in use it,
// and registerServer types it into the form.
const QString kDemoPassword = QStringLiteral("mysql-demo");
// Set as the app token before every test, so logIn can check that a successful login replaced it
// and a refused one left it untouched.
const QString kEarlierToken = QStringLiteral("token-of-an-earlier-login");
// Service name passed to requestsFor to pick the designer's Columns, CreateTable and AlterTable
// calls out of all recorded bridge requests.
const QString TableService = QStringLiteral("Velmora.Bridge.MySql.Table, Velmora.Bridge.MySql");

// A stored server of the demo database's login, MySQL unless said.
Server *storeServer(const QString &name, const QString &password, int type = 1)
{
    // Server::Add only creates the record; nothing is stored until Save below succeeds.
    Server *server = Server::Add();
    server->setName(name);
    server->setType(type);
    server->setServer(QStringLiteral("127.0.0.1"));
    server->setPort(3306);
    server->setUser(QStringLiteral("demo"));
    // Stored encrypted, as the form stores it, so registerServer and editServer can compare stored
    // passwords through CryptoHelper::decrypt.
    server->setPassword(CryptoHelper::encrypt(password));
    // The database field carries the charset; the server form labels this same key "Charset".
    server->setDatabase(QStringLiteral("utf8mb4"));
    // Callers wrap the result in QVERIFY, so a failed Save fails the test at the call instead of
    // later.
    return server->Save() ? server : nullptr;
}

} // namespace

// The MySQL module as a user meets it, against the real MariaDB server
// behind the demo bridge: the server list and its form, the login checked
// by MariaDB, the walk through the catalogue, the script of a table and the
// query studio's runs and files.
class TestMySqlModule : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;
    ModuleWindow m_app;
    DemoMySql m_demo;

    // Pushes the MySQL server list and returns null unless ModuleWindow::loaded accepts it with
    // the given row count, so a wrong count of listed servers fails early.
    MainCollectionViewController *serverList(int rows)
    {
        MainCollectionViewController *list = m_app.pushList(SCREEN_MYSQL_SERVER);
        return ModuleWindow::loaded(list, rows) ? list : nullptr;
    }

    // The form is read again on every poll because the data controller records its last detail
    // controller only after the press has been handled.
    static MySqlDetailViewController *shownForm(MainCollectionViewController *list)
    {
        MySqlDetailViewController *form = nullptr;
        const bool shown = waitUntil([&] {
            form = qobject_cast<MySqlDetailViewController *>(
                list->dataController()->lastDetailViewController());
            // The form counts as shown only once its table view is visible; an existing but hidden
            // form keeps the wait going, and on timeout the result is null.
            return form && form->tableView() && form->tableView()->isVisible();
        });
        return shown ? form : nullptr;
    }

    // The server list with the demo login stored, the server opened.
    MainCollectionViewController *openModule()
    {
        // Each step returns null at its first failure, so a caller's single QVERIFY fails where
        // the chain broke.
        if (!storeServer(QStringLiteral("Demo MySQL"), kDemoPassword))
            return nullptr;
        MainCollectionViewController *list = serverList(1);
        if (!list)
            return nullptr;
        // Tapping the stored server's disclosure logs in; the home screen must then load its two
        // rows.
        ModuleWindow::tapDisclosure(list, 0);
        MainCollectionViewController *home = m_app.waitForScreen(SCREEN_MYSQL_HOME);
        return home && ModuleWindow::loaded(home, 2) ? home : nullptr;
    }

    // Opens the row of that caption of the screen on top (a menu's tile or a
    // list's row) by a tap on its disclosure, and waits for the screen of
    // that id.
    MainCollectionViewController *open(const QString &caption, const QString &id)
    {
        // Works on whatever screen is on top; a top view controller that is not a collection
        // screen gives null.
        auto *from = qobject_cast<MainCollectionViewController *>(m_app.top());
        if (!from)
            return nullptr;
        // Row of the caption, or -1 when it is missing; the warning then prints every caption
        // present to show what was on screen instead.
        const int row = int(ModuleWindow::captions(from).indexOf(caption));
        if (row < 0) {
            qWarning() << caption << "not in" << ModuleWindow::captions(from);
            return nullptr;
        }
        ModuleWindow::tapDisclosure(from, row);
        MainCollectionViewController *screen = m_app.waitForScreen(id);
        // Waits until the new screen has at least one row and no HUD is showing, that is, until
        // its load has finished; a screen that loads empty counts as a failure here.
        if (!screen || !waitUntil([screen] {
                return screen->grid() && screen->grid()->model()->rowCount() > 0
                    && screen->hudCount() == 0;
            }))
            return nullptr;
        return screen;
    }

    // Logged in, the tables of that database (the demo's unless said) on
    // show.
    MainCollectionViewController *openTables(const QString &database = QStringLiteral("demo"))
    {
        // Databases, then the chosen database, then its Tables; a database without tables cannot
        // be opened this way because open needs at least one row.
        if (!openModule()
            || !open(QStringLiteral("Databases"), QStringLiteral("SCREEN_MYSQL_DATABASES"))
            || !open(database, QStringLiteral("SCREEN_MYSQL_DATABASE")))
            return nullptr;
        return open(QStringLiteral("Tables"), QStringLiteral("SCREEN_MYSQL_TABLE"));
    }

    // The studio opened empty from the demo database's tables.
    QueryStudioViewController *openStudio()
    {
        MainCollectionViewController *tables = openTables();
        // The Query button on the tables screen opens the studio.
        if (!tables || !ModuleWindow::press(tables, BUTTON_QUERY))
            return nullptr;
        QueryStudioViewController *studio = nullptr;
        const bool opened = waitUntil([&] { return (studio = m_app.studio()) != nullptr; });
        // Null unless the studio exists and its first tab is on show within the wait.
        return opened && ModuleWindow::shown(studio, 0) ? studio : nullptr;
    }

    // Text of the alert shown when a background run finishes; background tests wait for it and
    // answer it.
    static QString completed() { return LocalizedStrings::QueryExecutionCompleted(); }

    // Drops the first parameter of a recorded call, so the tests compare only the arguments that
    // follow it.
    static QJsonArray afterToken(const BridgeDouble::Request &request)
    {
        QJsonArray parameters = request.parameters();
        parameters.removeFirst();
        return parameters;
    }

    // Returns a fixed "no studio" text when the studio or its first tab never shows, so the
    // caller's QCOMPARE prints that instead of crashing on a null tab.
    QString studioText()
    {
        if (!waitUntil([this] { return m_app.studio() != nullptr; })
            || !ModuleWindow::shown(m_app.studio(), 0))
            return QStringLiteral("no studio");
        return ModuleWindow::tab(m_app.studio(), 0)->queryText();
    }

    // Runs the studio's first tab as it stands; false when MariaDB refused.
    bool runInTheStudio()
    {
        // Always runs the first tab, whichever tab is current.
        QueryStudioContentViewController *content = ModuleWindow::tab(m_app.studio(), 0);
        ModuleWindow::execute(content);
        // A non-empty result text marks the end of the run, whether MariaDB answered with rows or
        // a refusal.
        if (!waitUntil([content] { return !content->resultText().isEmpty(); }))
            return false;
        // Any message on show after the run counts as a refusal; it is logged so a failing test
        // shows MariaDB's text.
        const QStringList shown = ModuleWindow::messages();
        if (!shown.isEmpty())
            qWarning() << shown;
        return shown.isEmpty();
    }

    // Null when the key's control is missing or is not a FormSwitch; addColumn reports that case
    // by key.
    static FormSwitch *switchOf(QuickDetailViewController *form, const char *key)
    {
        return qobject_cast<FormSwitch *>(form->tableView()->controlForKey(key));
    }

    // Same polling as shownForm, for the column form opened from the table designer.
    static MySqlTableColumnDetailViewController *shownColumnForm(
        MainCollectionViewController *designer)
    {
        MySqlTableColumnDetailViewController *form = nullptr;
        const bool shown = waitUntil([&] {
            form = qobject_cast<MySqlTableColumnDetailViewController *>(
                designer->dataController()->lastDetailViewController());
            return form && form->tableView() && form->tableView()->isVisible();
        });
        return shown ? form : nullptr;
    }

    static MySqlTableColumnDetailViewController *editColumn(
        MainCollectionViewController *designer, int row)
    {
        // The row is clicked first and the selection awaited, because Edit acts on the selected
        // row.
        ModuleWindow::clickRow(designer, row);
        if (!waitUntil([&] { return designer->selectedRow() == row; }))
            return nullptr;
        // Clearing the last detail controller keeps shownColumnForm from returning the form of an
        // earlier edit that is still recorded.
        designer->dataController()->setLastDetailViewController(nullptr);
        if (!ModuleWindow::press(designer, BUTTON_EDIT))
            return nullptr;
        return shownColumnForm(designer);
    }

    // Fills the column form from Add ({name, type, length, precision,
    // scale}) and saves it; the messages it refused with, if any.
    static QString addColumn(MainCollectionViewController *designer, const QStringList &values,
        bool primaryKey, bool nullable, bool autoIncrement = false)
    {
        // Cleared for the same reason as in editColumn, so the form returned is the one this Add
        // opens.
        designer->dataController()->setLastDetailViewController(nullptr);
        // Add stays disabled while the table's columns load.
        if (!waitUntil([designer] { return ModuleWindow::press(designer, BUTTON_ADD); }))
            return QStringLiteral("no Add");
        MySqlTableColumnDetailViewController *form = shownColumnForm(designer);
        if (!form)
            return QStringLiteral("no form");
        // QStringList::value gives an empty string past the end, so a missing name types nothing.
        typeIntoField(form, QStringLiteral("name"), values.value(0));
        if (QComboBox *types = formList(form, QStringLiteral("type")))
            types->setCurrentIndex(types->findText(values.value(1)));
        const char *numbers[] = { "length", "precision", "scale" };
        // Only the numbers given are typed: {"id","int"} fills none, {"carrier","varchar","40"}
        // fills the length only, and {"weight","decimal","0","8","2"} fills length 0, precision 8
        // and scale 2.
        for (int i = 0; i < 3; ++i) {
            if (values.size() > i + 2)
                typeIntoField(form, QLatin1String(numbers[i]), values.at(i + 2));
        }
        const QList<QPair<const char *, bool>> flags { { "primarykey", primaryKey },
            { "nullable", nullable }, { "identity", autoIncrement } };
        for (const auto &[key, on] : flags) {
            FormSwitch *flag = switchOf(form, key);
            if (!flag)
                return QStringLiteral("no switch ") + QLatin1String(key);
            // A switch is clicked only when it differs from the wanted state, so each flag ends as
            // asked whatever the form's default.
            if (flag->isChecked() != on)
                QTest::mouseClick(flag, Qt::LeftButton);
        }
        clickFormSave(form);
        // Refusal messages are joined with '|' into one text; an empty return means the form saved
        // and closed.
        const QStringList shown = ModuleWindow::messages();
        if (!shown.isEmpty())
            return shown.join('|');
        // The form must close after a save without messages; if it stays, "form stays" is
        // returned.
        if (!waitUntil([form] { return !form->tableView() || !form->tableView()->isVisible(); }))
            return QStringLiteral("form stays");
        return QString();
    }

private slots:
    void initTestCase()
    {
        // Organization and application names decide where QSettings keeps this test's settings.
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_mysqlmodule"));
        // No proxy, so calls to the local demo bridge and MariaDB go straight to 127.0.0.1.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp());
        ModuleWindow::registerEverything();
        QString error;
        // If the demo cannot start, the whole case fails with the reason the start gave.
        QVERIFY2(m_demo.start(&error), qPrintable(error));
    }

    void init()
    {
        // Every test starts from a renewed app root, so servers and settings stored by one test do
        // not reach the next.
        QVERIFY(m_appRoot.renew());
        // The vendor's site (videos, demo servers) is the demo bridge too.
        QSettings().setValue(
            QLatin1String(TrelkAppDelegate::VendorBaseAddressKey), m_demo.bridge()->baseUrl());
        // Opened in the tablet layout; the phone rows close the window and reopen it with false.
        QVERIFY(m_app.open(true));
        QVERIFY(m_demo.use());
        // Reset before each test because a successful login replaces the app token.
        BridgeCaller::setAppToken(kEarlierToken);
    }

    void cleanup() { m_app.close(); }

    void cleanupTestCase() { m_demo.stop(); }

    // A new server through the Add button and the form: the defaults shown,
    // every problem in one alert in the form's order and the form kept; a
    // valid one stored with its password encrypted.
    void registerServer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<bool>("phone");
        // A null value leaves the field as the form filled it: the final checks then expect port
        // 3306 and charset latin1. The empty string empties the field.
        const QString none;
        const QString empty = QStringLiteral("");
        // All four problems of an empty form in one text, in the form's field order, joined with
        // CRLF as the alert shows them.
        const QString missing
            = "Name is invalid.\r\nServer is invalid.\r\nUser is invalid.\r\nPassword is invalid.";
        QTest::newRow("nothing filled in") << none << none << none << none << missing << false;
        QTest::newRow("port 0, charset emptied")
            << "Shop"
            << "0" << empty << kDemoPassword << "Charset invalid.\r\nPort is invalid." << false;
        // Same name as the MySQL server the test stores first, so it is refused.
        QTest::newRow("name of another MySQL server")
            << "Demo MySQL" << none << none << kDemoPassword << "Duplicate Server." << false;
        // "Reports" is stored with another type, so the name is free for a MySQL server and the
        // save goes through.
        QTest::newRow("name of a PostgreSQL server")
            << "Reports" << none << none << kDemoPassword << QString() << false;
        // Names are compared case by case: "demo mysql" is no duplicate of "Demo MySQL".
        QTest::newRow("name differing in case")
            << "demo mysql" << none << none << kDemoPassword << QString() << false;
        QTest::newRow("valid") << "Shop"
                               << "3307"
                               << "utf8mb4" << kDemoPassword << QString() << false;
        QTest::newRow("valid, on a phone")
            << "Shop" << none << none << kDemoPassword << QString() << true;
    }
    void registerServer()
    {
        QFETCH(QString, name);
        QFETCH(QString, port);
        QFETCH(QString, charset);
        QFETCH(QString, password);
        QFETCH(QString, messages);
        QFETCH(bool, phone);
        // On a phone the window is reopened in the phone layout before any server is stored.
        if (phone) {
            m_app.close();
            QVERIFY(m_app.open(false));
        }
        QVERIFY(storeServer(QStringLiteral("Demo MySQL"), kDemoPassword));
        // Stored with another type, so the MySQL list shows only the first server and serverList
        // expects one row.
        QVERIFY(storeServer(QStringLiteral("Reports"), kDemoPassword, 4));
        MainCollectionViewController *list = serverList(1);
        QVERIFY(list);
        QVERIFY(ModuleWindow::press(list, BUTTON_ADD));
        MySqlDetailViewController *form = shownForm(list);
        QVERIFY(form);
        // Pushed on a phone, in a popover on a tablet.
        if (phone)
            QCOMPARE(m_app.top(), form);
        else
            QCOMPARE(list->popupController()->contentViewController(), form);
        QCOMPARE(form->root()->title(), QStringLiteral("MySql Server"));
        // Each field is named by its label.
        verifyFieldNames(form,
            { { "name", LocalizedStrings::Name() }, { "server", LocalizedStrings::Server() },
                { "port", LocalizedStrings::Port() }, { "database", "Charset" },
                { "user", LocalizedStrings::User() },
                { "password", LocalizedStrings::Password() } });
        // The form's defaults before anything is typed: port 3306, charset latin1 and a password
        // field that masks its text.
        QCOMPARE(formField(form, QStringLiteral("port"))->text(), QStringLiteral("3306"));
        QCOMPARE(formField(form, QStringLiteral("database"))->text(), QStringLiteral("latin1"));
        QCOMPARE(formField(form, QStringLiteral("password"))->echoMode(), QLineEdit::Password);

        typeIntoField(form, QStringLiteral("name"), name);
        // Server and user are filled only when a name is given, so the "nothing filled in" row
        // leaves them empty and gets all four problems.
        if (!name.isNull()) {
            typeIntoField(form, QStringLiteral("server"), QStringLiteral("127.0.0.1"));
            typeIntoField(form, QStringLiteral("user"), QStringLiteral("demo"));
        }
        typeIntoField(form, QStringLiteral("port"), port);
        typeIntoField(form, QStringLiteral("database"), charset);
        typeIntoField(form, QStringLiteral("password"), password);
        clickFormSave(form);

        // A refusal shows exactly one alert, prefixed "Information: ", that is dismissed with its
        // first button; the form stays up and no second MySQL server is stored.
        if (!messages.isNull()) {
            QCOMPARE(ModuleWindow::messages(), QStringList { "Information: " + messages });
            QVERIFY(ModuleWindow::answer(messages, 0));
            QVERIFY(form->tableView()->isVisible());
            QCOMPARE(Server::GetServer(1).size(), 1);
            return;
        }
        QVERIFY(ModuleWindow::messages().isEmpty());
        // The new name must reach the list's captions before the store is read.
        QTRY_VERIFY(ModuleWindow::captions(list).contains(name));
        const QList<Server *> stored = Server::GetServer(1);
        // The stored first server plus the new one; the new one is last.
        QCOMPARE(stored.size(), 2);
        const Server *added = stored.last();
        QCOMPARE(added->name(), name);
        QCOMPARE(added->type().toInt(), 1);
        // A null port means the default 3306 was kept; otherwise the typed number, as 3307 in the
        // "valid" row.
        QCOMPARE(added->port().toInt(), port.isNull() ? 3306 : port.toInt());
        QCOMPARE(added->database(), charset.isNull() ? QStringLiteral("latin1") : charset);
        // The stored password is not the typed text but decrypts back to it.
        QVERIFY(added->password() != password);
        QCOMPARE(CryptoHelper::decrypt(added->password()), password);
    }

    // Editing a server: saved unchanged, it keeps the stored (encrypted)
    // password and is no duplicate of itself; a password typed anew is
    // stored encrypted; an emptied one is refused, never stored as the
    // encryption of the empty text.
    void editServer_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // A null password leaves the field holding the stored password, so the server is saved
        // unchanged.
        QTest::newRow("unchanged") << QString() << QString();
        QTest::newRow("new password") << "another secret" << QString();
        QTest::newRow("password emptied") << ""
                                          << "Password is invalid.";
    }
    void editServer()
    {
        QFETCH(QString, password);
        QFETCH(QString, message);
        Server *server = storeServer(QStringLiteral("Demo MySQL"), kDemoPassword);
        QVERIFY(server);
        // The encrypted text before editing, compared after a save or refusal.
        const QString stored = server->password();
        MainCollectionViewController *list = serverList(1);
        QVERIFY(list);
        ModuleWindow::clickRow(list, 0);
        QVERIFY(ModuleWindow::press(list, BUTTON_EDIT));
        MySqlDetailViewController *form = shownForm(list);
        QVERIFY(form);
        QCOMPARE(formField(form, QStringLiteral("name"))->text(), QStringLiteral("Demo MySQL"));
        typeIntoField(form, QStringLiteral("password"), password);
        clickFormSave(form);
        // A refused save keeps the form up and leaves the stored password byte for byte as it was.
        if (!message.isNull()) {
            QVERIFY(ModuleWindow::answer(message, 0));
            QVERIFY(form->tableView()->isVisible());
            QCOMPARE(Server::GetServer(1).first()->password(), stored);
            return;
        }
        QVERIFY(ModuleWindow::messages().isEmpty());
        // The form either loses its table view or hides it once saved.
        QTRY_VERIFY(!form->tableView() || !form->tableView()->isVisible());
        const QString now = Server::GetServer(1).first()->password();
        if (password.isNull())
            QCOMPARE(now, stored);
        else
            QCOMPARE(CryptoHelper::decrypt(now), password);
    }

    // The search bar keeps the servers whose name contains the text,
    // whatever its case and accents; a search opens the server chosen.
    void searchOpensTheServerChosen()
    {
        // Stored with a password MariaDB refuses, so a search opening this row instead would show
        // a refusal and fail the empty-messages check.
        QVERIFY(storeServer(QStringLiteral("Wrong one"), QStringLiteral("nope")));
        QVERIFY(storeServer(QStringLiteral("Émilie's demo"), kDemoPassword));
        MainCollectionViewController *list = serverList(2);
        QVERIFY(list);
        // Typed in capitals without the accent, so only a match that ignores case and accents
        // leaves the row.
        QTest::keyClicks(list->searchBar()->field(), QStringLiteral("EMILIE"));
        QTRY_COMPARE(ModuleWindow::captions(list), QStringList { "Émilie's demo" });
        ModuleWindow::tapDisclosure(list, 0);
        QVERIFY(m_app.waitForScreen(SCREEN_MYSQL_HOME));
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    // The password is checked by MariaDB: the right one opens the module
    // with the token it answers; a wrong one shows MariaDB's refusal and
    // keeps the list and the earlier login's token.
    void logIn_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("right password") << kDemoPassword << QString();
        QTest::newRow("wrong password")
            << "not-the-password"
            << "Access denied for user 'demo'@'localhost' (using password: YES)";
    }
    void logIn()
    {
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        QVERIFY(storeServer(QStringLiteral("Demo MySQL"), password));
        MainCollectionViewController *list = serverList(1);
        QVERIFY(list);
        ModuleWindow::tapDisclosure(list, 0);
        // A null refusal marks the row expected to log in.
        if (refusal.isNull()) {
            MainCollectionViewController *home = m_app.waitForScreen(SCREEN_MYSQL_HOME);
            QVERIFY(home);
            // The login must replace the earlier token with a new, non-empty one.
            QVERIFY(BridgeCaller::AppToken() != kEarlierToken);
            QVERIFY(!BridgeCaller::AppToken().isEmpty());
            QVERIFY(ModuleWindow::messages().isEmpty());
            return;
        }
        // Waits for an error alert, then checks it is the only message and carries MariaDB's text
        // after the "Error: " prefix.
        QTRY_VERIFY(!errorAlerts().isEmpty());
        QCOMPARE(ModuleWindow::messages(), QStringList { "Error: " + refusal });
        // A refused login stays on the server list and keeps the token set in init.
        QCOMPARE(m_app.top(), list);
        QCOMPARE(BridgeCaller::AppToken(), kEarlierToken);
    }

    // What `make run` offers: the demo servers imported from the demo
    // bridge's list, its bridge opened from the Bridges list, then the MySQL
    // list and its demo server, which MariaDB lets in.
    void demoImportOpensMySql()
    {
        // The Bridges list is the navigation's root, reached without a tap.
        auto *bridges = qobject_cast<MainCollectionViewController *>(
            m_app.navigation()->rootViewController());
        QVERIFY(bridges);
        QWidget *help = bridges->viewForButton(BUTTON_HELP);
        QVERIFY(help);
        QTest::mouseClick(help, Qt::LeftButton);
        // Help opens a menu whose "Demo Servers" item imports the demo servers.
        chooseMenuItem(bridges, QStringLiteral("Demo Servers"));
        const QString added = QStringLiteral("Demo Servers added.");
        QTRY_VERIFY(ModuleWindow::showing(added));
        // The confirmation is answered with its first button; the Bridges list then shows the one
        // bridge imported.
        QVERIFY(ModuleWindow::answer(added, 0));
        QTRY_COMPARE(ModuleWindow::captions(bridges), QStringList { "127.0.0.1" });
        ModuleWindow::tapDisclosure(bridges, 0);
        QVERIFY(m_app.waitForScreen(SCREEN_HOME));
        // From the bridge's home, the MySql tile opens the server list and the imported "Demo
        // MySQL" server logs in.
        QVERIFY(open(QStringLiteral("MySql"), SCREEN_MYSQL_SERVER));
        QVERIFY(open(QStringLiteral("Demo MySQL"), SCREEN_MYSQL_HOME));
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    // Every catalogue screen, reached by taps from the module's home, lists
    // what MariaDB holds: the columns its rows are read by are those the
    // bridge answers. A step is "caption>SCREEN_ID".
    void catalogueScreens_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("listed");
        // Every row except "users" starts from the demo database; "orders" adds the orders table's
        // home.
        const QStringList demo { "Databases>SCREEN_MYSQL_DATABASES",
            "demo>SCREEN_MYSQL_DATABASE" };
        const QStringList orders
            = demo + QStringList { "Tables>SCREEN_MYSQL_TABLE", "orders>SCREEN_MYSQL_TABLE_HOME" };
        // The listed names only have to be among the final screen's captions; other rows and their
        // order are not checked.
        QTest::newRow("table columns") << demo
                + QStringList { "Tables>SCREEN_MYSQL_TABLE", "customers>SCREEN_MYSQL_TABLE_HOME",
                      "Columns>SCREEN_MYSQL_TABLE_COLUMN" }
                                       << QStringList { "id", "name", "city", "email", "created" };
        QTest::newRow("users") << QStringList { "Users>SCREEN_MYSQL_USERS" }
                               << QStringList { "demo", "reporting" };
        QTest::newRow("view columns")
            << demo + QStringList { "Views>SCREEN_MYSQL_VIEW", "order_totals>Columns" }
            << QStringList { "order_id", "customer", "total" };
        QTest::newRow("procedure arguments") << demo
                + QStringList { "Procedures>SCREEN_MYSQL_PROCEDURE",
                      "add_customer>SCREEN_MYSQL_PROCEDURE_ARGUMENTS" }
                                             << QStringList { "p_name", "p_city", "p_email" };
        QTest::newRow("function arguments") << demo
                + QStringList { "Functions>SCREEN_MYSQL_FUNCTION",
                      "order_total>SCREEN_MYSQL_FUNCTION_ARGUMENTS" }
                                            << QStringList { "p_order" };
        QTest::newRow("index columns") << demo
                + QStringList { "Indexes>SCREEN_MYSQL_INDEX",
                      "ix_customers_city>SCREEN_MYSQL_INDEX_COLUMNS" }
                                       << QStringList { "city" };
        QTest::newRow("triggers") << demo + QStringList { "Triggers>SCREEN_MYSQL_TRIGGER" }
                                  << QStringList { "orders_take_stock" };
        QTest::newRow("constraint columns") << orders
                + QStringList { "Constraints>SCREEN_MYSQL_TABLE_CONSTRAINT",
                      "fk_orders_customer>SCREEN_MYSQL_TABLE_CONSTRAINT_COLUMNS" }
                                            << QStringList { "customer_id" };
        QTest::newRow("table index columns") << orders
                + QStringList { "Indexes>SCREEN_MYSQL_TABLE_INDEX",
                      "ix_orders_ordered>SCREEN_MYSQL_TABLE_INDEX_COLUMNS" }
                                             << QStringList { "ordered" };
        QTest::newRow("table triggers")
            << orders + QStringList { "Triggers>SCREEN_MYSQL_TABLE_TRIGGER" }
            << QStringList { "orders_take_stock" };
        QTest::newRow("rows") << orders + QStringList { "Browse>SCREEN_MYSQL_TABLE_BROWSE_ID" }
                              << QStringList { "1", "7" };
    }
    void catalogueScreens()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, listed);
        QVERIFY(openModule());
        MainCollectionViewController *screen = nullptr;
        BridgeDouble &http = m_demo.bridge()->http();
        for (const QString &step : steps) {
            const qsizetype before = http.requests().size();
            // The caption is the text before the first '>' and the screen id everything after it.
            screen = open(step.section('>', 0, 0), step.section('>', 1));
            QVERIFY2(screen, qPrintable(step));
            // One tap on the arrow sends the next screen's call once.
            QStringList sent;
            for (const BridgeDouble::Request &request : http.requests().mid(before))
                sent << QString::fromUtf8(
                    QJsonDocument(request.json).toJson(QJsonDocument::Compact));
            QStringList once = sent;
            once.removeDuplicates();
            QVERIFY2(sent == once, qPrintable(step + ": " + sent.join('\n')));
        }
        const QStringList shown = ModuleWindow::captions(screen);
        for (const QString &name : listed)
            QVERIFY2(shown.contains(name), qPrintable(name + " not in " + shown.join(',')));
        QVERIFY(ModuleWindow::messages().isEmpty());
        // A picture named from the data tag with spaces turned into '-', such as
        // "mysql-table-columns.png".
        QVERIFY(savePicture(m_app.window.get(),
            QStringLiteral("mysql-%1.png").arg(QTest::currentDataTag()).replace(' ', '-')));
    }

    // The whole way a user goes, from the bridge list to a table's columns and
    // back to the tables again, with the real pauses and animations: each tap
    // on an arrow sends its screen's calls once, and nothing more comes until
    // the next tap. A step is "caption>SCREEN_ID>calls", "<" goes back.
    void oneCallPerTap_data()
    {
        // True keeps the tablet window opened in init; false reopens it in the phone layout.
        QTest::addColumn<bool>("tablet");
        QTest::newRow("tablet") << true;
        QTest::newRow("phone") << false;
    }
    void oneCallPerTap()
    {
        QFETCH(bool, tablet);
        if (!tablet) {
            m_app.close();
            QVERIFY(m_app.open(false));
        }
        const DemoData data = DemoData::standard();
        // A bridge record pointing at the demo bridge's port, with the demo data's user and the
        // MD5 of its password, so the Bridges list has one row to tap.
        Bridge *bridge = Bridge::Add();
        bridge->setServer(QStringLiteral("127.0.0.1"));
        bridge->setPort(int(m_demo.bridge()->port()));
        bridge->setTimeout(600);
        bridge->setUserid(data.user);
        bridge->setPassword(MD5(data.password));
        QVERIFY(bridge->Save());
        QVERIFY(storeServer(QStringLiteral("Demo MySQL"), kDemoPassword));
        // Scale 1 runs the real pauses and animations; the guard sets the scale back to 0 when the
        // test leaves, even after a failed check.
        Timing::setScale(1);
        auto instant = qScopeGuard([] { Timing::setScale(0); });
        auto *bridges = qobject_cast<MainCollectionViewController *>(m_app.top());
        QVERIFY(bridges);
        // The bridge was stored after the list was built, so the list is refreshed and must show
        // that one row.
        bridges->refreshView();
        QVERIFY(ModuleWindow::loaded(bridges, 1));

        const BridgeDouble &http = m_demo.bridge()->http();
        // The bridge calls since that request, by method.
        const auto callsSince = [&http](qsizetype from) {
            QStringList methods;
            for (const BridgeDouble::Request &request : http.requests().mid(from)) {
                if (request.verb == "POST")
                    methods << request.method();
            }
            return methods.join(' ');
        };
        // A step's third part lists the calls its tap must send, space separated; an empty third
        // part, as for "MySql" or "demo", means the tap sends nothing.
        const QStringList steps { "127.0.0.1>SCREEN_HOME>VersionCheck GetToken",
            "MySql>SCREEN_MYSQL_SERVER>", "Demo MySQL>SCREEN_MYSQL_HOME>GetToken",
            "Databases>SCREEN_MYSQL_DATABASES>Databases", "demo>SCREEN_MYSQL_DATABASE>",
            "Tables>SCREEN_MYSQL_TABLE>Tables", "orders>SCREEN_MYSQL_TABLE_HOME>",
            "Columns>SCREEN_MYSQL_TABLE_COLUMN>Columns", "<", "<", "<",
            "Tables>SCREEN_MYSQL_TABLE>Tables", "customers>SCREEN_MYSQL_TABLE_HOME>",
            "Columns>SCREEN_MYSQL_TABLE_COLUMN>Columns" };
        QString previous;
        QString expected;
        qsizetype from = http.requests().size();
        // Each tap's calls are checked only when the next step starts, so calls arriving late
        // after the tap, until the next step, are counted against it.
        for (const QString &step : steps) {
            // What the previous step sent, up to this tap: a late second call
            // (a timer, an animation's end, a reply's after-effects) shows here.
            QVERIFY2(callsSince(from) == expected,
                qPrintable(previous + ": " + callsSince(from) + ", not " + expected));
            // Counting restarts here, so each step is judged only on the requests after it.
            from = http.requests().size();
            previous = step;
            if (step == QLatin1String("<")) {
                // The back button is found by its object name in the navigation bar and must be
                // visible and enabled.
                auto *back = m_app.navigation()->navigationBar()->findChild<QToolButton *>(
                    QStringLiteral("backButton"));
                QVERIFY(back && back->isVisible() && back->isEnabled());
                ViewController *leaving = m_app.top();
                QTest::mouseClick(back, Qt::LeftButton);
                // The top screen must change as soon as back is clicked.
                QVERIFY(m_app.top() != leaving);
                // Going back must send no calls.
                expected.clear();
                continue;
            }
            QVERIFY2(open(step.section('>', 0, 0), step.section('>', 1, 1)), qPrintable(step));
            expected = step.section('>', 2);
        }
        // The last step's calls are checked after the loop, since no next step checks them.
        QCOMPARE(callsSince(from), expected);
        QVERIFY2(
            ModuleWindow::messages().isEmpty(), qPrintable(ModuleWindow::messages().join('\n')));
    }

    // Script on a table opens the studio with SHOW CREATE's statement.
    void scriptATableIntoTheStudio()
    {
        MainCollectionViewController *tables = openTables();
        QVERIFY(tables);
        // Selects the customers row, since Script acts on the selected table.
        ModuleWindow::clickRow(tables, int(ModuleWindow::captions(tables).indexOf("customers")));
        QVERIFY(ModuleWindow::press(tables, BUTTON_SCRIPT));
        QTRY_VERIFY(m_app.studio());
        QueryStudioViewController *studio = m_app.studio();
        QVERIFY(ModuleWindow::shown(studio, 0));
        const QString script = ModuleWindow::tab(studio, 0)->queryText();
        // The studio's first tab holds the CREATE TABLE text of SHOW CREATE for customers, with
        // the table's comment included.
        QVERIFY2(
            script.startsWith(QStringLiteral("CREATE TABLE `customers`")), qPrintable(script));
        QVERIFY(script.contains(QStringLiteral("COMMENT='People who order'")));
    }

    // Drop on a table asks first, then puts the statement into the studio
    // and runs nothing: the table is still there.
    void dropGoesIntoTheStudioUnrun()
    {
        MainCollectionViewController *tables = openTables();
        QVERIFY(tables);
        ModuleWindow::clickRow(tables, int(ModuleWindow::captions(tables).indexOf("orders")));
        // Delete asks for confirmation, answered with its second button.
        QVERIFY(ModuleWindow::press(tables, BUTTON_DELETE));
        QVERIFY(ModuleWindow::answer(LocalizedStrings::DeleteRecord(), 1));
        QTRY_VERIFY(m_app.studio());
        QVERIFY(ModuleWindow::shown(m_app.studio(), 0));
        // The studio gets the DROP statement with database and table quoted, text which the test
        // compares exactly, trailing space included.
        QCOMPARE(ModuleWindow::tab(m_app.studio(), 0)->queryText(),
            QStringLiteral("DROP TABLE `demo`.`orders` "));
        QString error;
        // The admin SELECT fails if the table is gone; its success proves the statement was not
        // run.
        QVERIFY2(m_demo.server()->runAsAdmin({ "SELECT id FROM demo.orders LIMIT 1" }, &error),
            qPrintable(error));
    }

    // A table designed, its CREATE run in the studio, then edited in the
    // designer and its ALTER run: the catalogue shows the columns added.
    // The bridge writes the statements; only the studio runs them. The
    // table goes into a database of the test's own, made for it and
    // dropped after it: the demo database is shared by the whole test run.
    void aDesignedTableIsCreatedThenAltered()
    {
        const QString database = QStringLiteral("mysqlmodule_designer");
        const QString dropIt = QStringLiteral("DROP DATABASE IF EXISTS ") + database;
        QString error;
        // Any earlier copy of the database is dropped first; the carriers table is there because
        // open needs a non-empty tables list.
        QVERIFY2(
            m_demo.server()->runAsAdmin(
                { dropIt, QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(database),
                    QStringLiteral("CREATE TABLE %1.carriers (id INT PRIMARY KEY)")
                        .arg(database) },
                &error),
            qPrintable(error));
        // Drops the database when the test leaves, whether it passes or fails.
        auto cleanUp = qScopeGuard([&] { m_demo.server()->runAsAdmin({ dropIt }); });
        MainCollectionViewController *tables = openTables(database);
        QVERIFY(tables);
        BridgeDouble &http = m_demo.bridge()->http();
        // Cleared so the requests checked below are only those of the designer.
        http.clearRequests();

        QVERIFY(ModuleWindow::press(tables, BUTTON_ADD));
        auto *designer = qobject_cast<TableDesignerViewController *>(
            m_app.waitForScreen(QStringLiteral("SCREEN_MYSQL_TABLE_ADD_EDIT_ID")));
        QVERIFY(designer);
        QCOMPARE(designer->title(), LocalizedStrings::AddTable());
        QVERIFY(designer->tableField()->isEnabled());
        // The MySQL designer shows neither a schema picker nor a schema field.
        QVERIFY(!designer->schemaPicker() && !designer->schemaField());
        QCOMPARE(tables->screen()->childscreen(), QStringLiteral("SCREEN_MYSQL_TABLE_HOME"));
        // Opening Add sends exactly one Columns call, with an empty table name and an empty
        // database after the first parameter.
        QTRY_COMPARE(http.requestsFor(TableService, "Columns").size(), 1);
        QCOMPARE(afterToken(http.requestsFor(TableService, "Columns").first()),
            (QJsonArray { "", "" }));

        QTest::keyClicks(designer->tableField(), QStringLiteral("designer_shipments"));
        // id as int, primary key, not null, auto-increment; carrier as varchar(40), nullable. The
        // expected script reads these back: NOT NULL AUTO_INCREMENT, varchar(40) NULL and PRIMARY
        // KEY on id.
        QCOMPARE(addColumn(designer, { "id", "int" }, true, false, true), QString());
        QCOMPARE(addColumn(designer, { "carrier", "varchar", "40" }, false, true), QString());
        QTRY_COMPARE(designer->grid()->model()->rowCount(), 2);
        QVERIFY(ModuleWindow::press(designer, BUTTON_SCRIPT));
        QCOMPARE(studioText(),
            QStringLiteral("CREATE TABLE `mysqlmodule_designer`.`designer_shipments` (\n"
                           "  `id` int NOT NULL AUTO_INCREMENT,\n"
                           "  `carrier` varchar(40) NULL,\n"
                           "  PRIMARY KEY (`id`)\n);\n"));
        // The script comes from one CreateTable call whose arguments are the table name, the
        // database and an object with one Rows entry per designed column.
        const auto created = http.requestsFor(TableService, "CreateTable");
        QCOMPARE(created.size(), 1);
        const QJsonArray sent = afterToken(created.first());
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(0).toString(), QStringLiteral("designer_shipments"));
        QCOMPARE(sent.at(1).toString(), database);
        QCOMPARE(sent.at(2).toObject().value("Rows").toArray().size(), 2);
        // The statement is run only here, by the studio.
        QVERIFY(runInTheStudio());

        // Back on the tables, the new one is there to edit.
        m_app.navigation()->pop(false);
        m_app.navigation()->pop(false);
        QTRY_COMPARE(m_app.top(), tables);
        // Refreshed so the table just created is listed.
        QVERIFY(ModuleWindow::press(tables, BUTTON_REFRESH));
        QTRY_VERIFY(ModuleWindow::captions(tables).contains("designer_shipments"));
        ModuleWindow::clickRow(
            tables, int(ModuleWindow::captions(tables).indexOf("designer_shipments")));
        // Cleared again so the first Columns request below is the edit's.
        http.clearRequests();
        QVERIFY(ModuleWindow::press(tables, BUTTON_EDIT));
        designer = qobject_cast<TableDesignerViewController *>(
            m_app.waitForScreen(QStringLiteral("SCREEN_MYSQL_TABLE_ADD_EDIT_ID")));
        QVERIFY(designer);
        QCOMPARE(designer->title(), LocalizedStrings::EditTable());
        QCOMPARE(designer->tableName(), QStringLiteral("designer_shipments"));
        // On edit the table name is fixed and its field disabled.
        QVERIFY(!designer->tableField()->isEnabled());
        QTRY_COMPARE(designer->grid()->model()->rowCount(), 2);
        // The edit's Columns call carries the table name and the database.
        QCOMPARE(afterToken(http.requestsFor(TableService, "Columns").first()),
            (QJsonArray { "designer_shipments", database }));

        // The key column reads back auto-numbered; the carrier becomes
        // required and a weight is added.
        MySqlTableColumnDetailViewController *form = editColumn(designer, 0);
        QVERIFY(form);
        QVERIFY(switchOf(form, "identity")->isChecked());
        QVERIFY(switchOf(form, "primarykey")->isChecked());
        QVERIFY(!switchOf(form, "nullable")->isChecked());
        // The first column is saved unchanged; the ALTER below has no line for id, so an unchanged
        // column adds nothing to it.
        clickFormSave(form);
        QTRY_VERIFY(!form->tableView() || !form->tableView()->isVisible());
        form = editColumn(designer, 1);
        QVERIFY(form);
        QCOMPARE(formList(form, QStringLiteral("type"))->currentText(), QStringLiteral("varchar"));
        QVERIFY(switchOf(form, "nullable")->isChecked());
        // Turning nullable off on carrier gives the MODIFY COLUMN … NOT NULL line.
        QTest::mouseClick(switchOf(form, "nullable"), Qt::LeftButton);
        clickFormSave(form);
        QTRY_VERIFY(!form->tableView() || !form->tableView()->isVisible());
        // Length 0, precision 8 and scale 2 give decimal(8,2) in the ADD COLUMN line.
        QCOMPARE(
            addColumn(designer, { "weight", "decimal", "0", "8", "2" }, false, true), QString());
        QVERIFY(ModuleWindow::press(designer, BUTTON_SCRIPT));
        QCOMPARE(studioText(),
            QStringLiteral("ALTER TABLE `mysqlmodule_designer`.`designer_shipments`\n"
                           "  MODIFY COLUMN `carrier` varchar(40) NOT NULL,\n"
                           "  ADD COLUMN `weight` decimal(8,2) NULL;\n"));
        const auto altered = http.requestsFor(TableService, "AlterTable");
        QCOMPARE(altered.size(), 1);
        // The AlterTable call's second argument is the database, as for CreateTable.
        QCOMPARE(afterToken(altered.first()).at(1).toString(), database);
        QVERIFY(runInTheStudio());

        m_app.navigation()->pop(false);
        m_app.navigation()->pop(false);
        QTRY_COMPARE(m_app.top(), tables);
        QVERIFY(
            open(QStringLiteral("designer_shipments"), QStringLiteral("SCREEN_MYSQL_TABLE_HOME")));
        MainCollectionViewController *columns
            = open(QStringLiteral("Columns"), QStringLiteral("SCREEN_MYSQL_TABLE_COLUMN"));
        QVERIFY(columns);
        // The columns screen must list exactly id, carrier and weight, in that order, after both
        // statements ran.
        QCOMPARE(ModuleWindow::captions(columns), (QStringList { "id", "carrier", "weight" }));
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    // A query run in the foreground and in the background: MariaDB's rows
    // in the result grid the Table button opens.
    void runAQuery_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("foreground") << false;
        QTest::newRow("background") << true;
    }
    void runAQuery()
    {
        QFETCH(bool, background);
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        QueryStudioContentViewController *content = ModuleWindow::tab(studio, 0);
        ModuleWindow::type(content,
            QStringLiteral("SELECT name, city, 123456789012 AS big, 0.1 + 0.2 AS sum "
                           "FROM customers WHERE id <= 3 ORDER BY id"));
        // The async button switches this run to the background.
        if (background)
            QTest::mouseClick(content->async(), Qt::LeftButton);
        ModuleWindow::execute(content);
        if (background) {
            // A background run ends with the completed alert, answered with its second button
            // before the result is read.
            QTRY_VERIFY(ModuleWindow::showing(completed()));
            QVERIFY(ModuleWindow::answer(completed(), 1));
        }
        // WHERE id <= 3 must give three rows, in either mode.
        QTRY_COMPARE(content->resultText(), QStringLiteral("3 rows returned."));
        QVERIFY(ModuleWindow::messages().isEmpty());
        QVERIFY(content->isTableButtonShown());
        QTest::mouseClick(content->tableButton(), Qt::LeftButton);
        MainCollectionViewController *result = m_app.waitForScreen(SCREEN_QUERY_RESULT);
        QVERIFY(result);
        QTRY_COMPARE(result->grid()->model()->rowCount(), 3);
        // Numbers in the shortest text that reads back the same.
        QStringList shown;
        const QAbstractItemModel *model = result->grid()->model();
        for (int column = 0; column < model->columnCount(); ++column)
            shown.append(model->index(0, column).data().toString());
        for (const char *text : { "Ada Lovelace", "London", "123456789012", "0.3" })
            QVERIFY2(shown.contains(QLatin1String(text)), qPrintable(shown.join('|')));
    }

    // A query's result grid shares as every grid does: saved as CSV with the
    // values as MariaDB gave them.
    void aResultSharesAsCsv()
    {
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        QueryStudioContentViewController *content = ModuleWindow::tab(studio, 0);
        ModuleWindow::type(content,
            QStringLiteral("SELECT name, 123456789012 AS big, 0.1 + 0.2 AS sum "
                           "FROM customers WHERE id = 1"));
        ModuleWindow::execute(content);
        QTRY_COMPARE(content->resultText(), QStringLiteral("1 row returned."));
        QTest::mouseClick(content->tableButton(), Qt::LeftButton);
        MainCollectionViewController *result = m_app.waitForScreen(SCREEN_QUERY_RESULT);
        QVERIFY(result);
        QTRY_COMPARE(result->grid()->model()->rowCount(), 1);
        // Shares through "Save CSV" and saves as result.csv in the documents directory; the
        // success alert is answered with its first button.
        reports::share(result, QStringLiteral("Save CSV"));
        reports::saveAs(result, QStringLiteral("result.csv"));
        QVERIFY(reports::answerAlert(QStringLiteral("Successfully Saved."), 0));
        QFile file(QDir(Paths::documentsDirectory()).filePath(QStringLiteral("result.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file compared byte for byte: the header from the column aliases, one unquoted
        // line per row, each ending in a newline, and the sum written as 0.3.
        QCOMPARE(file.readAll(), QByteArray("name,big,sum\nAda Lovelace,123456789012,0.3\n"));
    }

    // MariaDB's refusal of a statement is shown, and becomes the result.
    void aFailingStatementShowsMariaDbsMessage()
    {
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        QueryStudioContentViewController *content = ModuleWindow::tab(studio, 0);
        ModuleWindow::type(content, QStringLiteral("SELECT * FROM no_such_table"));
        ModuleWindow::execute(content);
        const QString refusal = QStringLiteral("Table 'demo.no_such_table' doesn't exist");
        // MariaDB's message is shown as the only alert, after "Error: ", and the same text becomes
        // the result.
        QTRY_COMPARE(ModuleWindow::messages(), QStringList { "Error: " + refusal });
        QTRY_COMPARE(content->resultText(), refusal);
        // A refused statement gives no Table button.
        QVERIFY(!content->isTableButtonShown());
    }

    // A query saved to a .sql file, opened again into a new tab and run.
    void saveAndReopenAQueryFile()
    {
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        const QString sql = QStringLiteral("SELECT COUNT(*) AS n FROM customers");
        ModuleWindow::type(ModuleWindow::tab(studio, 0), sql);
        QVERIFY(ModuleWindow::press(studio, BUTTON_SAVE));
        FileBrowserViewController *dialog = ModuleWindow::dialogOf(studio);
        QVERIFY(dialog);
        // The save dialog offers Query.sql as the file name.
        QCOMPARE(dialog->fileName()->text(), QStringLiteral("Query.sql"));
        QTest::mouseClick(dialog->buttonSave(), Qt::LeftButton);
        QVERIFY(ModuleWindow::answer(LocalizedStrings::SaveSuccess(), 0));
        QFile saved(QDir(Paths::documentsDirectory()).filePath(QStringLiteral("Query.sql")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file holds exactly the query text, with nothing added.
        QCOMPARE(QString::fromUtf8(saved.readAll()), sql);

        QVERIFY(ModuleWindow::press(studio, BUTTON_OPEN));
        dialog = ModuleWindow::dialogOf(studio);
        QVERIFY(dialog);
        // The open dialog must list the saved file before its row is opened.
        QTRY_VERIFY(FileDialogHost::namesOf(dialog).contains(QStringLiteral("Query.sql")));
        FileDialogHost::openRow(dialog, QStringLiteral("Query.sql"));
        // The file opens into a second tab, which becomes the one shown.
        QTRY_COMPARE(studio->multiTab()->tabPages().size(), 2);
        QVERIFY(ModuleWindow::shown(studio, 1));
        QueryStudioContentViewController *reopened = ModuleWindow::tab(studio, 1);
        QCOMPARE(reopened->queryText(), sql);
        ModuleWindow::execute(reopened);
        QTRY_COMPARE(reopened->resultText(), QStringLiteral("1 row returned."));
    }

    // A background run whose tab was closed before its reply came: Ok
    // brings its text and result back in a new tab. The bridge holds
    // MariaDB's answer until the tab is closed.
    void backgroundReplyOfAClosedTab()
    {
        BridgeDouble &http = m_demo.bridge()->http();
        const QString script = MySqlDemoService::serviceType(QStringLiteral("Script"));
        // Hold keeps the Execute reply back until release is called.
        http.fault(script, QStringLiteral("Execute"), BridgeDouble::Fault::Hold);
        // On leaving, whatever happens, the fault is cleared and any held reply let go, so a
        // failed check leaves no reply held.
        const auto answerAgain = qScopeGuard([&] {
            http.fault(script, QStringLiteral("Execute"), BridgeDouble::Fault::None);
            http.release();
        });
        QueryStudioViewController *studio = openStudio();
        QVERIFY(studio);
        // A second tab is added, so closing it leaves the studio open with its first tab.
        QTest::mouseClick(studio->multiTab()->addButton(), Qt::LeftButton);
        QVERIFY(ModuleWindow::shown(studio, 1));
        QueryStudioContentViewController *closing = ModuleWindow::tab(studio, 1);
        const QString sql = QStringLiteral("SELECT 'late' AS slept");
        ModuleWindow::type(closing, sql);
        QTest::mouseClick(closing->async(), Qt::LeftButton);
        ModuleWindow::execute(closing);
        // The run has reached the bridge and its reply is held.
        QTRY_COMPARE(http.heldCount(), 1);
        QVERIFY(ModuleWindow::closeTab(studio, 1));
        QTRY_COMPARE(studio->multiTab()->tabPages().size(), 1);
        // No completed alert may show while the reply is held.
        QVERIFY(!ModuleWindow::showing(completed()));
        // Releasing lets exactly one held reply go.
        QCOMPARE(http.release(), 1);

        QTRY_VERIFY(ModuleWindow::showing(completed()));
        // The completed alert is answered with its second button, then the alert saying the tab is
        // gone with its first; the text and result then come back in a new second tab that becomes
        // current.
        QVERIFY(ModuleWindow::answer(completed(), 1));
        QVERIFY(ModuleWindow::answer(LocalizedStrings::QueryWindowNotAvaialble(), 0));
        QTRY_COMPARE(studio->multiTab()->tabPages().size(), 2);
        QTRY_COMPARE(
            ModuleWindow::tab(studio, 1)->resultText(), QStringLiteral("1 row returned."));
        QCOMPARE(ModuleWindow::tab(studio, 1)->queryText(), sql);
        QTRY_COMPARE(studio->multiTab()->currentIndex(), 1);
    }
};

QTEST_MAIN(TestMySqlModule)
#include "tst_mysqlmodule.moc"
