/*
 * Exercises the SqlServer module through the module window against a demo server and its bridge,
 * which are started once for the whole run. It covers registering and listing stored servers,
 * logging in, walking catalogue screens, Script, Size and Help, agent jobs, Drop, the table
 * designer and queries in the studio. Tests reach deep screens through walk(), which opens the
 * module's home and then taps, step by step, the row of each "caption>screen id" pair. Most checks
 * read back the requests the demo bridge recorded, with the leading token dropped by
 * sentAfterToken, or the alert texts from ModuleWindow::messages. init clears the recorded
 * requests, so each test counts only its own calls.
 */
#include "support/Waits.h"

#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "core/TrelkAppDelegate.h"
#include "modules/database/framework/TableDesignerViewController.h"
#include "modules/database/sqlserver/SqlServerBridgeScreenData.h"
#include "modules/database/sqlserver/SqlServerDetailViewController.h"
#include "modules/database/sqlserver/SqlServerScreenFactory.h"
#include "modules/database/sqlserver/SqlServerScreenIdentifiers.h"
#include "modules/database/sqlserver/TableColumnDetailViewController.h"
#include "screens/BaseDataController.h"
#include "screens/ButtonCode.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "support/DemoSqlServer.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormSwitch.h"
#include "views/forms/FormTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QSettings>
#include <QSqlQuery>

namespace {

// The password stored for the demo server; logIn expects it to open the module and any other to
// fail.
const QString kDemoPassword = QStringLiteral("sqlserver-demo");
// Set as the app token before a login, so the test can tell whether the login replaced it.
const QString kEarlierToken = QStringLiteral("token-of-an-earlier-login");
// Bridge class names of the scripts, tables and agent calls; requests are looked up by these
// strings together with a method name.
const QString Scripts = QStringLiteral("Velmora.Bridge.Sql.Script, Velmora.Bridge.Sql");
const QString Tables = QStringLiteral("Velmora.Bridge.Sql.Table, Velmora.Bridge.Sql");
const QString Agent = QStringLiteral("Velmora.Bridge.Sql.Agent, Velmora.Bridge.Sql");

// A copy of the request's parameters without the first one, so comparisons do not depend on the
// token's value.
QJsonArray sentAfterToken(const BridgeDouble::Request &request)
{
    QJsonArray parameters = request.parameters();
    parameters.removeFirst();
    return parameters;
}

} // namespace

// The SQL Server module as a user meets it against the demo bridge: the
// walk through the catalogue, Script, Size and Help, agent jobs, Drop, the
// table designer and queries in the studio.
class TestSqlServerModule : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;
    ModuleWindow m_app;
    DemoSqlServer m_demo;
    // Its address goes into the parent node built by openHome and outlives that call; as a member
    // it lives as long as the test object.
    ScreenData m_list;

    // A stored SQL Server of the demo login, Windows authentication as given.
    static Server *storeServer(const QString &name, const QString &password, bool winauth = false)
    {
        // Server::Add creates the record, and Save stores it; a failed Save returns null so the
        // caller's QVERIFY fails.
        Server *server = Server::Add();
        server->setName(name);
        // Type 2 is the kind that GetServer(2) and the SqlServer list return; registerServer
        // stores a type-1 server that does not count toward it.
        server->setType(2);
        server->setServer(QStringLiteral("127.0.0.1"));
        server->setUser(QStringLiteral("demo"));
        // Stored encrypted; registerServer decrypts a stored password to compare it with what was
        // typed.
        server->setPassword(CryptoHelper::encrypt(password));
        server->setWinauth(winauth);
        return server->Save() ? server : nullptr;
    }

    MainCollectionViewController *serverList(int rows)
    {
        // Null unless the list shows exactly the given number of rows once loaded.
        MainCollectionViewController *list = m_app.pushList(SCREEN_SQLSERVER);
        return ModuleWindow::loaded(list, rows) ? list : nullptr;
    }

    static SqlServerDetailViewController *shownForm(MainCollectionViewController *list)
    {
        SqlServerDetailViewController *form = nullptr;
        // Polls the last detail controller until its form table is visible; null if that never
        // happens within waitUntil's time.
        const bool shown = waitUntil([&] {
            form = qobject_cast<SqlServerDetailViewController *>(
                list->dataController()->lastDetailViewController());
            return form && form->tableView() && form->tableView()->isVisible();
        });
        return shown ? form : nullptr;
    }

    // The module's home, as the login opens it.
    MainCollectionViewController *openHome()
    {
        // An empty result from the demo login means no session, so there is no home to open.
        if (m_demo.logIn().isEmpty())
            return nullptr;
        // Opened from the saved-server list, whose node carries the module's tag.
        m_list.setApplication(APP_SQLSERVER);
        // The node tells the home screen which module it belongs to and which segue its rows take.
        m_list.setToSegue(SEGUE_MENUS1);
        auto node = std::make_unique<Parent>();
        node->setScreen(&m_list);
        auto *screen = new MainCollectionViewController;
        screen->setScreen(SqlServerScreenFactory::GetScreen(SCREEN_SQLSERVER_HOME, node.get()));
        // The node's ownership moves into the screen here, after its raw pointer was passed to
        // GetScreen.
        screen->setParentNode(std::move(node));
        m_app.navigation()->push(screen, true);
        MainCollectionViewController *home = m_app.waitForScreen(SCREEN_SQLSERVER_HOME);
        // The home must reach five rows before any step is tapped.
        return home && ModuleWindow::loaded(home, 5) ? home : nullptr;
    }

    // Opens the row of that caption of the screen on top by a tap on its
    // disclosure and waits for the screen of that id and its rows.
    MainCollectionViewController *open(const QString &caption, const QString &id)
    {
        auto *from = qobject_cast<MainCollectionViewController *>(m_app.top());
        if (!from)
            return nullptr;
        // Looks the caption up on the screen currently on top, so each step starts where the
        // previous one ended.
        const int row = int(ModuleWindow::captions(from).indexOf(caption));
        if (row < 0) {
            // Lists the captions that were there, to show in the log why the step failed.
            qWarning() << caption << "not in" << ModuleWindow::captions(from);
            return nullptr;
        }
        ModuleWindow::tapDisclosure(from, row);
        MainCollectionViewController *screen = m_app.waitForScreen(id);
        // The next screen counts as open only when its grid has at least one row and no overlay is
        // left, since the next step reads its captions.
        if (!screen
            || !waitUntil(
                [screen] {
                    return screen->grid() && screen->grid()->model()->rowCount() > 0
                        && screen->hudCount() == 0;
                }))
            return nullptr;
        return screen;
    }

    // Each step is "caption>screen id", split at the first '>':
    // "Sales>SCREEN_SQLSERVER_DATABASE_HOME" opens the row "Sales" and waits for that screen. A
    // caption containing '>' would be split in the wrong place.
    MainCollectionViewController *walk(const QStringList &steps)
    {
        if (!openHome())
            return nullptr;
        MainCollectionViewController *screen = nullptr;
        for (const QString &step : steps) {
            screen = open(step.section('>', 0, 0), step.section('>', 1));
            if (!screen) {
                qWarning() << "no" << step;
                return nullptr;
            }
        }
        return screen;
    }

    MainCollectionViewController *openTables()
    {
        // Home, then Databases, the Sales database, and its Tables list.
        return walk({ "Databases>SCREEN_SQLSERVER_DATABASES",
            "Sales>SCREEN_SQLSERVER_DATABASE_HOME", "Tables>SCREEN_SQLSERVER_DATABASE_TABLE" });
    }

    void select(MainCollectionViewController *screen, const QString &caption)
    {
        const int row = int(ModuleWindow::captions(screen).indexOf(caption));
        // Being a QVERIFY inside a helper, a failure marks the test failed and returns only from
        // select; the caller goes on.
        QVERIFY2(row >= 0, qPrintable(caption));
        ModuleWindow::clickRow(screen, row);
        // Waits until the screen reports the clicked row as selected before any button is pressed.
        QTRY_COMPARE(screen->selectedRow(), qint64(row));
    }

    QString studioText()
    {
        // "no studio" comes back in place of text, so a caller's QCOMPARE prints why it failed.
        if (!waitUntil([this] { return m_app.studio() != nullptr; })
            || !ModuleWindow::shown(m_app.studio(), 0))
            return QStringLiteral("no studio");
        return ModuleWindow::tab(m_app.studio(), 0)->queryText();
    }

    // The result grid's header texts and its first row.
    static QStringList firstRow(MainCollectionViewController *result)
    {
        QStringList shown;
        const QAbstractItemModel *model = result->grid()->model();
        // Row 0 of every column; on a grid without rows the index is invalid and each value is an
        // empty string.
        for (int column = 0; column < model->columnCount(); ++column)
            shown.append(model->index(0, column).data().toString());
        return shown;
    }

    TableColumnDetailViewController *columnForm(MainCollectionViewController *designer)
    {
        TableColumnDetailViewController *form = nullptr;
        // Same polling as shownForm, for the column form raised over the designer.
        const bool shown = waitUntil([&] {
            form = qobject_cast<TableColumnDetailViewController *>(
                designer->dataController()->lastDetailViewController());
            return form && form->tableView() && form->tableView()->isVisible();
        });
        return shown ? form : nullptr;
    }

    // Fills and saves the column form; the messages it refused with, if any.
    QString addColumn(MainCollectionViewController *designer, const QString &name,
        const QString &type, const QString &length, bool primaryKey, bool nullable)
    {
        // Cleared so that columnForm waits for the form this Add raises rather than returning the
        // previous one.
        designer->dataController()->setLastDetailViewController(nullptr);
        // Add stays disabled while the table's columns load.
        if (!waitUntil([designer] { return ModuleWindow::press(designer, BUTTON_ADD); }))
            return QStringLiteral("no Add");
        TableColumnDetailViewController *form = columnForm(designer);
        if (!form)
            return QStringLiteral("no form");
        typeIntoField(form, QStringLiteral("name"), name);
        if (QComboBox *types = formList(form, QStringLiteral("type")))
            types->setCurrentIndex(types->findText(type));
        typeIntoField(form, QStringLiteral("length"), length);
        auto *key = qobject_cast<FormSwitch *>(form->tableView()->controlForKey("primarykey"));
        auto *nulls = qobject_cast<FormSwitch *>(form->tableView()->controlForKey("nullable"));
        if (!key || !nulls)
            return QStringLiteral("no switches");
        // A click toggles the switch, so it is clicked only when its state differs from the one
        // wanted.
        if (key->isChecked() != primaryKey)
            QTest::mouseClick(key, Qt::LeftButton);
        if (nulls->isChecked() != nullable)
            QTest::mouseClick(nulls, Qt::LeftButton);
        clickFormSave(form);
        // Any alert after Save is a refusal; the messages are returned joined with '|', so a
        // caller can compare the whole text.
        const QStringList shown = ModuleWindow::messages();
        if (!shown.isEmpty())
            return shown.join('|');
        // With no alert, the form must also close; "form stays" reports when it does not.
        if (!waitUntil(
                [form] { return !form->tableView() || !form->tableView()->isVisible(); }))
            return QStringLiteral("form stays");
        // An empty string means the column was accepted.
        return QString();
    }

private slots:
    void initTestCase()
    {
        // The organization and application names decide where the default QSettings used in init
        // stores its values.
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_sqlservermodule"));
        // No proxy, so connections to the local demo bridge are made directly.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp());
        ModuleWindow::registerEverything();
        QString error;
        // The demo server starts once for all tests; a failure reports its error text.
        QVERIFY2(m_demo.start(&error), qPrintable(error));
    }

    void init()
    {
        QVERIFY(m_appRoot.renew());
        // The vendor's site (videos, demo servers) is the demo bridge too.
        QSettings().setValue(
            QLatin1String(TrelkAppDelegate::VendorBaseAddressKey), m_demo.bridge()->baseUrl());
        QVERIFY(m_app.open(true));
        QVERIFY(m_demo.use());
        // Requests from earlier tests are dropped, so the counts checked later start at zero.
        m_demo.bridge()->http().clearRequests();
    }

    void cleanup() { m_app.close(); }

    // The demo stops only after the last test.
    void cleanupTestCase() { m_demo.stop(); }

    // A new server through Add and the form: every problem in one alert, in
    // the form's order, the form kept; a valid one stored, its password
    // encrypted and its switch as set.
    void registerServer_data()
    {
        // Each row fills the four fields and the switch; messages is the exact alert text
        // expected, or a null QString when the server must be stored.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("winauth");
        QTest::addColumn<QString>("messages");
        // Every empty field is reported in one alert, joined by CRLF in the form's field order.
        QTest::newRow("nothing filled in")
            << ""
            << ""
            << ""
            << "" << false
            << "Name is invalid.\r\nData Source is invalid.\r\nUser is invalid.\r\nPassword "
               "is invalid.";
        // The name of the stored demo server is already taken.
        QTest::newRow("a name taken") << "Demo SQL Server"
                                      << "127.0.0.1"
                                      << "demo"
                                      << "pw" << false << "Duplicate Server.";
        QTest::newRow("windows authentication still needs a user")
            << "Office"
            << "127.0.0.1"
            << ""
            << "pw" << true << "User is invalid.";
        QTest::newRow("windows authentication still needs a password")
            << "Office"
            << "127.0.0.1"
            << "demo"
            << "" << true << "Password is invalid.";
        // "Reports" is taken only by a type-1 server, so a SqlServer of that name is accepted.
        QTest::newRow("a MySQL server's name is free") << "Reports"
                                                       << "127.0.0.1"
                                                       << "demo"
                                                       << "pw" << true << QString();
    }
    void registerServer()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, winauth);
        QFETCH(QString, messages);
        // One stored SqlServer, so the list opens with one row and "Demo SQL Server" is a taken
        // name.
        QVERIFY(storeServer(QStringLiteral("Demo SQL Server"), kDemoPassword));
        Server *mysql = Server::Add();
        mysql->setName(QStringLiteral("Reports"));
        mysql->setType(1);
        QVERIFY(mysql->Save());
        // The type-1 "Reports" does not appear, so the list still has one row.
        MainCollectionViewController *list = serverList(1);
        QVERIFY(list);
        QVERIFY(ModuleWindow::press(list, BUTTON_ADD));
        SqlServerDetailViewController *form = shownForm(list);
        QVERIFY(form);
        QCOMPARE(form->root()->title(), QStringLiteral("Sql Server"));
        // The form opens as a popup of 600 by 450.
        QCOMPARE(form->popupContentSize(), QSizeF(600, 450));
        verifyFieldNames(form,
            { { "name", LocalizedStrings::Name() }, { "server", LocalizedStrings::DataSource() },
                { "user", LocalizedStrings::User() },
                { "password", LocalizedStrings::Password() } });
        // The SqlServer form has no port field.
        QVERIFY(!formField(form, QStringLiteral("port")));
        auto *windows = qobject_cast<FormSwitch *>(form->tableView()->controlForKey("winauth"));
        QVERIFY(windows);
        QCOMPARE(windows->accessibleName(), LocalizedStrings::WindowsAuthentication());
        QVERIFY(!windows->isChecked());

        typeIntoField(form, QStringLiteral("name"), name);
        typeIntoField(form, QStringLiteral("server"), source);
        typeIntoField(form, QStringLiteral("user"), user);
        typeIntoField(form, QStringLiteral("password"), password);
        if (winauth)
            QTest::mouseClick(windows, Qt::LeftButton);
        // The switch leaves the user and password as they are.
        QVERIFY(formField(form, QStringLiteral("user"))->isEnabled());
        clickFormSave(form);
        // isNull tells the saved case apart, since every refusing row carries a non-empty message.
        if (!messages.isNull()) {
            // Exactly one alert, of the information kind, holding all the problems.
            QCOMPARE(ModuleWindow::messages(), QStringList { "Information: " + messages });
            QVERIFY(ModuleWindow::answer(messages, 0));
            // After a refusal the form stays open and nothing is stored: still one type-2 server.
            QVERIFY(form->tableView()->isVisible());
            QCOMPARE(Server::GetServer(2).size(), 1);
            return;
        }
        QVERIFY(ModuleWindow::messages().isEmpty());
        QTRY_VERIFY(ModuleWindow::captions(list).contains(name));
        const QList<Server *> stored = Server::GetServer(2);
        // The new server is the second type-2 record, listed last.
        QCOMPARE(stored.size(), 2);
        const Server *added = stored.last();
        QCOMPARE(added->type().toInt(), 2);
        QCOMPARE(added->winauth().toBool(), winauth);
        // No port is stored, or zero.
        QVERIFY(!added->port().isValid() || added->port().toInt() == 0);
        // The stored password decrypts to exactly what was typed.
        QCOMPARE(CryptoHelper::decrypt(added->password()), password);
    }

    // The list's grid: name, data source and user, 100 points each.
    void theListsColumns()
    {
        QVERIFY(storeServer(QStringLiteral("Demo SQL Server"), kDemoPassword));
        MainCollectionViewController *list = serverList(1);
        QVERIFY(list);
        BaseDataController *controller = list->dataController();
        // DataControllerPtotocol::invoke calls the controller method of that name and returns its
        // result through value().
        QCOMPARE(DataControllerPtotocol::invoke<QStringList>(controller, "columnHeaders").value(),
            (QStringList { "Name", "Data Source", "User" }));
        QCOMPARE(DataControllerPtotocol::invoke<QVariantList>(controller, "columnWidths").value(),
            (QVariantList { 100, 100, 100 }));
        QCOMPARE(
            DataControllerPtotocol::invoke<QVariantList>(controller, "columnValues", qint64(0))
                .value(),
            (QVariantList { "Demo SQL Server", "127.0.0.1", "demo" }));
    }

    // The login sends [data source, user, the password re-encrypted with
    // the bridge token, "S" or "N", the bridge token]; the right password
    // opens the module's home, a wrong one keeps the list.
    void logIn_data()
    {
        // The switch and the stored password; only the row with the demo password reaches the
        // home.
        QTest::addColumn<bool>("winauth");
        QTest::addColumn<QString>("password");
        QTest::newRow("switch off") << false << kDemoPassword;
        QTest::newRow("switch on") << true << kDemoPassword;
        QTest::newRow("wrong password") << false << "not-the-password";
    }
    void logIn()
    {
        QFETCH(bool, winauth);
        QFETCH(QString, password);
        QVERIFY(storeServer(QStringLiteral("Demo SQL Server"), password, winauth));
        // Set before the login, so a successful one must replace it and a failed one must leave
        // it.
        BridgeCaller::setAppToken(kEarlierToken);
        MainCollectionViewController *list = serverList(1);
        QVERIFY(list);
        // Tapping the server's disclosure starts the login.
        ModuleWindow::tapDisclosure(list, 0);
        const QString login = QStringLiteral("Velmora.Bridge.Sql.Connection, Velmora.Bridge.Sql");
        QTRY_COMPARE(m_demo.bridge()->http().requestsFor(login, "GetToken").size(), 1);
        const QJsonArray sent
            = m_demo.bridge()->http().requestsFor(login, "GetToken").first().parameters();
        // Five parameters: data source, user, the re-encrypted password, the switch flag and the
        // bridge token.
        QCOMPARE(sent.size(), 5);
        QCOMPARE(sent.at(0).toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(sent.at(1).toString(), QStringLiteral("demo"));
        // Read as the bridge reads it: keyed with the token's first 16 characters.
        QCOMPARE(BridgeDouble::readSecret(sent.at(2).toString(), BridgeCaller::Token()), password);
        // "S" with the switch on and "N" with it off.
        QCOMPARE(sent.at(3).toString(), winauth ? QStringLiteral("S") : QStringLiteral("N"));
        QCOMPARE(sent.at(4).toString(), BridgeCaller::Token());
        if (password == kDemoPassword) {
            MainCollectionViewController *home = m_app.waitForScreen(SCREEN_SQLSERVER_HOME);
            QVERIFY(home);
            QVERIFY(ModuleWindow::loaded(home, 5));
            // A successful login replaces the app token set above.
            QVERIFY(BridgeCaller::AppToken() != kEarlierToken);
            QVERIFY(ModuleWindow::messages().isEmpty());
            return;
        }
        // A failed login raises exactly one error alert with the demo's failure text, and the list
        // stays on top.
        QTRY_COMPARE(ModuleWindow::messages(),
            QStringList { "Error: " + DemoBridge::loginFailedMessage() });
        QCOMPARE(m_app.top(), list);
        QCOMPARE(BridgeCaller::AppToken(), kEarlierToken);
    }

    // What `make run` offers: the demo servers imported, the bridge opened,
    // then the SQL Server list and its demo server, which logs in.
    void demoImportOpensSqlServer()
    {
        // The window's root screen is the list of bridges, which starts empty after renew.
        auto *bridges = qobject_cast<MainCollectionViewController *>(
            m_app.navigation()->rootViewController());
        QVERIFY(bridges);
        QWidget *help = bridges->viewForButton(BUTTON_HELP);
        QVERIFY(help);
        // The help button opens a menu whose "Demo Servers" item imports the demo servers.
        QTest::mouseClick(help, Qt::LeftButton);
        chooseMenuItem(bridges, QStringLiteral("Demo Servers"));
        const QString added = QStringLiteral("Demo Servers added.");
        QTRY_VERIFY(ModuleWindow::showing(added));
        QVERIFY(ModuleWindow::answer(added, 0));
        // After the import the bridge list holds one entry, captioned with the demo address.
        QTRY_COMPARE(ModuleWindow::captions(bridges), QStringList { "127.0.0.1" });
        ModuleWindow::tapDisclosure(bridges, 0);
        QVERIFY(m_app.waitForScreen(SCREEN_HOME));
        // From the home, the SqlServer entry and then the imported demo server, whose disclosure
        // logs in and opens the module's home.
        QVERIFY(open(QStringLiteral("Sql Server"), SCREEN_SQLSERVER));
        QVERIFY(open(QStringLiteral("Demo SQL Server"), SCREEN_SQLSERVER_HOME));
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    // A few screens reached by taps list what the instance holds.
    void walkTheCatalogue_data()
    {
        // steps follow walk's "caption>screen id" form; listed names must all appear on the last
        // screen, though other captions may appear too.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("listed");
        const QStringList sales { "Databases>SCREEN_SQLSERVER_DATABASES",
            "Sales>SCREEN_SQLSERVER_DATABASE_HOME" };
        QTest::newRow("table keys") << sales
                + QStringList { "Tables>SCREEN_SQLSERVER_DATABASE_TABLE",
                      "Orders>SCREEN_SQLSERVER_TABLE_HOME_ID",
                      "Keys>SCREEN_SQLSERVER_TABLE_KEY_ID" }
                                    << QStringList { "PK_Orders", "FK_Orders_Customers" };
        QTest::newRow("scalar function parameters") << sales
                + QStringList { "Programmability>SCREEN_SQLSERVER_DATABASE_PROGRAMMABILITY",
                      "Functions>SCREEN_SQLSERVER_PROG_FUNCTION_ID",
                      "Scalar>SCREEN_SQLSERVER_FUNCTION_SCALAR_ID",
                      "fn_OrderTotal>SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID" }
                                                    << QStringList { "@OrderId" };
        QTest::newRow("table-valued function parameters") << sales
                + QStringList { "Programmability>SCREEN_SQLSERVER_DATABASE_PROGRAMMABILITY",
                      "Functions>SCREEN_SQLSERVER_PROG_FUNCTION_ID",
                      "Table Valued>SCREEN_SQLSERVER_FUNCTION_TABLE_ID",
                      "fn_CustomerOrders>SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID" }
                                                          << QStringList { "@CustomerId" };
        // The agent and security rows start from the module's home rather than the Sales database.
        QTest::newRow("agent log archive") << QStringList { "Agent>SCREEN_SQLSERVER_AGENT",
            "Logs>SCREEN_SQLSERVER_AGENT_LOG_ID", "1>SCREEN_SQLSERVER_AGENT_LOG_ARCHIVE_ID" }
                                           << QStringList { "1" };
        QTest::newRow("logins") << QStringList { "Security>SCREEN_SQLSERVER_SECURITY",
            "Logins>SCREEN_SQLSERVER_SECURITY_LOGIN_ID" }
                                << QStringList { "sa", "demo" };
    }
    void walkTheCatalogue()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, listed);
        MainCollectionViewController *screen = walk(steps);
        QVERIFY(screen);
        const QStringList shown = ModuleWindow::captions(screen);
        for (const QString &name : listed)
            QVERIFY2(shown.contains(name), qPrintable(name + " not in " + shown.join(',')));
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    void scriptIntoTheStudio()
    {
        MainCollectionViewController *tables = openTables();
        QVERIFY(tables);
        select(tables, QStringLiteral("Customers"));
        // Script on a selected table opens the studio with that table's CREATE statement.
        QVERIFY(ModuleWindow::press(tables, BUTTON_SCRIPT));
        const QString script = studioText();
        QVERIFY2(script.contains(QLatin1String("CREATE TABLE [dbo].[Customers] (")),
            qPrintable(script));
        const auto calls
            = m_demo.bridge()->http().requestsFor(Tables, QStringLiteral("GetScript"));
        QCOMPARE(calls.size(), 1);
        // The parameters after the token are compared as they stand.
        QCOMPARE(sentAfterToken(calls.first()),
            (QJsonArray { "Tables", "PLACEHOLDER_PARAM", "Customers", "dbo", "Sales" }));
    }

    // Size and Help show their result grid; back on the tables, the
    // disclosure still opens the table's own objects.
    void sizeAndHelpIntoTheResultGrid_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Each row is the button, the statement the bridge must receive, and a value expected in
        // the result grid's first row.
        QTest::newRow("size") << int(BUTTON_SIZE) << "sp_spaceused [dbo.Orders]"
                              << "Orders";
        QTest::newRow("help") << int(BUTTON_HELP) << "sp_help [dbo.Orders]"
                              << "user table";
    }
    void sizeAndHelpIntoTheResultGrid()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        MainCollectionViewController *tables = openTables();
        QVERIFY(tables);
        select(tables, QStringLiteral("Orders"));
        QVERIFY(ModuleWindow::press(tables, button));
        MainCollectionViewController *result = m_app.waitForScreen(SCREEN_QUERY_RESULT);
        QVERIFY(result);
        QTRY_VERIFY(result->grid() && result->grid()->model()->rowCount() > 0);
        QVERIFY2(firstRow(result).contains(shown), qPrintable(firstRow(result).join('|')));
        const auto calls = m_demo.bridge()->http().requestsFor(Scripts, QStringLiteral("Execute"));
        QCOMPARE(calls.size(), 1);
        // The statement, "N" and the database name follow the token.
        QCOMPARE(sentAfterToken(calls.first()), (QJsonArray { text, "N", "Sales" }));

        // Back on the tables, the screen's child screen is the table's own home again, and its
        // disclosure still opens it.
        m_app.navigation()->pop(false);
        QTRY_COMPARE(m_app.top(), tables);
        QCOMPARE(
            tables->screen()->childscreen(), QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID"));
        QVERIFY(open(QStringLiteral("Orders"), QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID")));
    }

    // Start asks first: Cancel sends nothing, Ok the exact call, and the
    // bridge's answer shows.
    void startAndStopAJob()
    {
        MainCollectionViewController *jobs
            = walk({ "Agent>SCREEN_SQLSERVER_AGENT", "Jobs>SCREEN_SQLSERVER_AGENT_JOB_ID" });
        QVERIFY(jobs);
        select(jobs, QStringLiteral("Rebuild Indexes"));
        QVERIFY(ModuleWindow::press(jobs, BUTTON_START));
        // Start asks first, with exactly one confirmation.
        QCOMPARE(ModuleWindow::messages(), QStringList { "Confirmation: Start the job?" });
        QVERIFY(ModuleWindow::answer(QStringLiteral("Start the job?"), 0));
        // Lets pending events run, so a request sent on Cancel would already be recorded.
        QTest::qWait(0);
        QVERIFY(m_demo.bridge()->http().requestsFor(Agent, "ChangeJobState").isEmpty());

        QVERIFY(ModuleWindow::press(jobs, BUTTON_START));
        // Button 1 confirms; the bridge's answer is shown as an information alert.
        QVERIFY(ModuleWindow::answer(QStringLiteral("Start the job?"), 1));
        const QString started = QStringLiteral("Job 'Rebuild Indexes' started successfully.");
        QTRY_COMPARE(ModuleWindow::messages(), QStringList { "Information: " + started });
        QVERIFY(ModuleWindow::answer(started, 0));
        auto calls = m_demo.bridge()->http().requestsFor(Agent, "ChangeJobState");
        QCOMPARE(calls.size(), 1);
        QCOMPARE(sentAfterToken(calls.first()), (QJsonArray { "Rebuild Indexes", "Start" }));

        QVERIFY(ModuleWindow::press(jobs, BUTTON_STOP));
        QVERIFY(ModuleWindow::answer(QStringLiteral("Stop the job?"), 1));
        const QString stopped = QStringLiteral("Job 'Rebuild Indexes' stopped successfully.");
        QTRY_COMPARE(ModuleWindow::messages(), QStringList { "Information: " + stopped });
        calls = m_demo.bridge()->http().requestsFor(Agent, "ChangeJobState");
        // The last call is the Stop; the Start call before it is still recorded.
        QCOMPARE(sentAfterToken(calls.last()), (QJsonArray { "Rebuild Indexes", "Stop" }));
    }

    // Delete asks, then the bridge's drop statement opens in the studio,
    // unrun; the list stays as it was.
    void dropThroughTheBridgeIntoTheStudio()
    {
        MainCollectionViewController *tables = openTables();
        QVERIFY(tables);
        // Captions before the delete, to show that the list does not change.
        const QStringList before = ModuleWindow::captions(tables);
        select(tables, QStringLiteral("Orders"));
        QVERIFY(ModuleWindow::press(tables, BUTTON_DELETE));
        // Button 1 confirms the delete, which asks the bridge for a drop statement rather than
        // dropping.
        QVERIFY(ModuleWindow::answer(LocalizedStrings::DeleteRecord(), 1));
        QCOMPARE(studioText(), QStringLiteral("DROP TABLE [dbo].[Orders];\n"));
        const auto calls = m_demo.bridge()->http().requestsFor(Tables, "DropTable");
        QCOMPARE(calls.size(), 1);
        // The trailing "S" follows the table, schema and database.
        QCOMPARE(sentAfterToken(calls.first()), (QJsonArray { "Orders", "dbo", "Sales", "S" }));
        // The table still exists: the statement was only opened in the studio, not run.
        QVERIFY(m_demo.service()->instance().hasTable("Sales", "dbo", "Orders"));
        m_app.navigation()->pop(false);
        QTRY_COMPARE(m_app.top(), tables);
        QCOMPARE(ModuleWindow::captions(tables), before);
    }

    // A new table of three columns, its CREATE in the studio.
    void designANewTable()
    {
        MainCollectionViewController *tables = openTables();
        QVERIFY(tables);
        // Add on the tables list opens the designer for a new table.
        QVERIFY(ModuleWindow::press(tables, BUTTON_ADD));
        auto *designer = qobject_cast<TableDesignerViewController *>(
            m_app.waitForScreen(SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID));
        QVERIFY(designer);
        QCOMPARE(designer->title(), LocalizedStrings::AddTable());
        // For a new table the name field is editable, and a schema picker appears once the schemas
        // have loaded, with "dbo" chosen.
        QVERIFY(designer->tableField()->isEnabled());
        QTRY_VERIFY(designer->schemaPicker());
        QCOMPARE(designer->schemaPicker()->currentText(), QStringLiteral("dbo"));
        // The tables screen's disclosure is its own again.
        QCOMPARE(
            tables->screen()->childscreen(), QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID"));

        QTest::keyClicks(designer->tableField(), QStringLiteral("Shipments"));
        // Id is the primary key and not nullable; the other two columns allow nulls; "0" is the
        // length of types that take none.
        QCOMPARE(addColumn(designer, "Id", "int", "0", true, false), QString());
        QCOMPARE(addColumn(designer, "Carrier", "nvarchar", "50", false, true), QString());
        QCOMPARE(addColumn(designer, "Weight", "float", "0", false, true), QString());
        QTRY_COMPARE(designer->grid()->model()->rowCount(), 3);
        QVERIFY(savePicture(m_app.window.get(), QStringLiteral("sqlserver-designer.png")));
        // Script asks the bridge for the CREATE and opens it in the studio; the expected text
        // shows nvarchar with its length and the key as a clustered constraint.
        QVERIFY(ModuleWindow::press(designer, BUTTON_SCRIPT));
        QCOMPARE(studioText(),
            QStringLiteral("CREATE TABLE [dbo].[Shipments] (\n"
                           "    [Id] int NOT NULL,\n"
                           "    [Carrier] nvarchar(50) NULL,\n"
                           "    [Weight] float NULL,\n"
                           "    CONSTRAINT [PK_Shipments] PRIMARY KEY CLUSTERED ([Id])\n);\n"));
        const auto calls = m_demo.bridge()->http().requestsFor(Tables, "CreateTable");
        QCOMPARE(calls.size(), 1);
        const QJsonArray sent = sentAfterToken(calls.first());
        QCOMPARE(sent.at(0).toString(), QStringLiteral("Shipments"));
        QCOMPARE(sent.at(1).toString(), QStringLiteral("dbo"));
        QCOMPARE(sent.at(2).toString(), QStringLiteral("Sales"));
        // The fourth parameter is an object whose "Rows" array holds one entry per designed
        // column.
        QCOMPARE(sent.at(3).toObject().value("Rows").toArray().size(), 3);
        QCOMPARE(sent.at(4).toString(), QStringLiteral("S"));
    }

    // The column form's refusals, in one alert each time, the form kept.
    void theColumnFormRefuses()
    {
        MainCollectionViewController *tables = openTables();
        QVERIFY(tables);
        // Customers has six columns, so the designer's grid holds six rows once loaded.
        select(tables, QStringLiteral("Customers"));
        QVERIFY(ModuleWindow::press(tables, BUTTON_EDIT));
        auto *designer = qobject_cast<TableDesignerViewController *>(
            m_app.waitForScreen(SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID));
        QVERIFY(designer);
        QTRY_COMPARE(designer->grid()->model()->rowCount(), 6);
        // An empty name and the "None" type are both reported in one alert, joined by CRLF.
        QCOMPARE(addColumn(designer, "", "None", "0", false, true),
            QStringLiteral("Information: Column Name is invalid.\r\nColumn Type is invalid."));
        QVERIFY(ModuleWindow::answer(
            QStringLiteral("Column Name is invalid.\r\nColumn Type is invalid."), 0));
        // The form stays open after the refusal and is filled again.
        auto *form = columnForm(designer);
        QVERIFY(form);
        typeIntoField(form, QStringLiteral("name"), QStringLiteral("Email"));
        // Index 1 is the first real type after "None"; the name Email is already a column of
        // Customers.
        formList(form, QStringLiteral("type"))->setCurrentIndex(1);
        clickFormSave(form);
        QCOMPARE(ModuleWindow::messages(), QStringList { "Information: Duplicate Column." });
        QVERIFY(ModuleWindow::answer(QStringLiteral("Duplicate Column."), 0));
        QVERIFY(form->tableView()->isVisible());
        // No column was added by either refusal.
        QCOMPARE(designer->grid()->model()->rowCount(), 6);
    }

    // Editing a table: its name and schema read-only, a column whose type
    // the server's list lacks keeps it, and the ALTER opens in the studio.
    void alterAnExistingTable()
    {
        MainCollectionViewController *tables = openTables();
        QVERIFY(tables);
        select(tables, QStringLiteral("Customers"));
        QVERIFY(ModuleWindow::press(tables, BUTTON_EDIT));
        auto *designer = qobject_cast<TableDesignerViewController *>(
            m_app.waitForScreen(SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID));
        QVERIFY(designer);
        QCOMPARE(designer->title(), LocalizedStrings::EditTable());
        QCOMPARE(designer->tableName(), QStringLiteral("Customers"));
        // When editing, the table name is read-only and the schema is shown in a disabled field
        // instead of a picker.
        QVERIFY(!designer->tableField()->isEnabled());
        QTRY_VERIFY(designer->schemaField());
        QCOMPARE(designer->schemaField()->text(), QStringLiteral("dbo"));
        QVERIFY(!designer->schemaField()->isEnabled());
        QTRY_COMPARE(designer->grid()->model()->rowCount(), 6);

        // Phone is of the user type Phone, which the server's list lacks.
        ModuleWindow::clickRow(designer, 4);
        QTRY_COMPARE(designer->selectedRow(), qint64(4));
        // Cleared so that columnForm waits for this Edit's form.
        designer->dataController()->setLastDetailViewController(nullptr);
        QVERIFY(ModuleWindow::press(designer, BUTTON_EDIT));
        TableColumnDetailViewController *form = columnForm(designer);
        QVERIFY(form);
        QCOMPARE(form->root()->title(), LocalizedStrings::EditColumn());
        QComboBox *types = formList(form, QStringLiteral("type"));
        // The combo shows the column's own type, although the server's type list lacks it; "None"
        // is still the first item.
        QCOMPARE(types->currentText(), QStringLiteral("Phone"));
        QCOMPARE(types->itemText(0), QStringLiteral("None"));
        QVERIFY(!m_demo.service()->dataTypes().contains("Phone"));
        auto *nulls = qobject_cast<FormSwitch *>(form->tableView()->controlForKey("nullable"));
        // The column allows nulls; one click turns that off.
        QVERIFY(nulls->isChecked());
        QTest::mouseClick(nulls, Qt::LeftButton);
        clickFormSave(form);
        // The form closes without any alert.
        QTRY_VERIFY(!form->tableView() || !form->tableView()->isVisible());
        QVERIFY(ModuleWindow::messages().isEmpty());

        QVERIFY(ModuleWindow::press(designer, BUTTON_SCRIPT));
        // Only the changed column goes into the ALTER, now NOT NULL.
        QCOMPARE(studioText(),
            QStringLiteral(
                "ALTER TABLE [dbo].[Customers] ALTER COLUMN [Phone] Phone NOT NULL;\n"));
        QCOMPARE(m_demo.bridge()->http().requestsFor(Tables, "AlterTable").size(), 1);
    }

    // Names and messages from the bridge show as they are, never as markup:
    // a table named like HTML heads its screen in plain text, and the
    // bridge's refusal shows in plain text too.
    void bridgeTextsShowAsPlainText()
    {
        const QString odd = QStringLiteral("<i>Odd</i>");
        // Creates the table directly in the demo's Sales database, not through the bridge.
        QSqlQuery create(m_demo.service()->instance().connection(QStringLiteral("Sales")));
        QVERIFY(create.exec(QStringLiteral("CREATE TABLE dbo.[<i>Odd</i>] (Id int)")));
        MainCollectionViewController *tables = openTables();
        QVERIFY(tables);
        // The row is found by the caption as text, markup included.
        QVERIFY(open(odd, QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID")));
        auto *title = m_app.window->findChild<QLabel *>(QStringLiteral("titleLabel"));
        QVERIFY(title);
        QTRY_COMPARE(title->text(), odd);
        // The title label shows the name as plain text, so the markup is not rendered.
        QCOMPARE(title->textFormat(), Qt::PlainText);

        MainCollectionViewController *jobs = nullptr;
        // Pops back to the module's home in the navigation stack, from which the agent's jobs are
        // opened.
        for (ViewController *screen : m_app.navigation()->viewControllers()) {
            auto *grid = qobject_cast<MainCollectionViewController *>(screen);
            if (grid && grid->screen() && grid->screen()->id() == SCREEN_SQLSERVER_HOME)
                m_app.navigation()->popTo(grid, false);
        }
        QTRY_VERIFY(m_app.waitForScreen(SCREEN_SQLSERVER_HOME));
        QVERIFY(open(QStringLiteral("Agent"), QStringLiteral("SCREEN_SQLSERVER_AGENT")));
        jobs = open(QStringLiteral("Jobs"), QStringLiteral("SCREEN_SQLSERVER_AGENT_JOB_ID"));
        QVERIFY(jobs);
        // Starting this job is refused by the demo; the error alert must show that refusal.
        select(jobs, QStringLiteral("Purge Audit"));
        QVERIFY(ModuleWindow::press(jobs, BUTTON_START));
        QVERIFY(ModuleWindow::answer(QStringLiteral("Start the job?"), 1));
        QTRY_VERIFY(!ModuleWindow::messages().isEmpty());
        QVERIFY2(ModuleWindow::messages().first().startsWith("Error: SQLServerAgent Error"),
            qPrintable(ModuleWindow::messages().join('|')));
        QMessageBox *box = nullptr;
        // The lambda is called on each retry; it scans every top-level widget and its children for
        // a visible message box and keeps the last one found.
        QTRY_VERIFY([&box] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *found = qobject_cast<QMessageBox *>(top);
                if (!found)
                    found = top->findChild<QMessageBox *>();
                if (found && found->isVisible())
                    box = found;
            }
            return box != nullptr;
        }());
        // The informative label is found by the object name that QMessageBox gives it.
        auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(informative);
        QCOMPARE(informative->textFormat(), Qt::PlainText);
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }

    // A query whose grid holds SQLite's NULL, integer, real and text.
    void aQueryWithTypedValues()
    {
        MainCollectionViewController *tables = openTables();
        QVERIFY(tables);
        // The Query button opens the studio from the tables list.
        QVERIFY(ModuleWindow::press(tables, BUTTON_QUERY));
        QTRY_VERIFY(m_app.studio());
        QueryStudioViewController *studio = m_app.studio();
        QVERIFY(ModuleWindow::shown(studio, 0));
        QueryStudioContentViewController *content = ModuleWindow::tab(studio, 0);
        ModuleWindow::type(content,
            QStringLiteral("SELECT Name, City, CustomerId, CreditLimit FROM dbo.Customers "
                           "WHERE CustomerId IN (2, 3) ORDER BY CustomerId"));
        ModuleWindow::execute(content);
        // The tab's result text reports the row count, two rows for ids 2 and 3.
        QTRY_COMPARE(
            content->resultText(), QStringLiteral("2 rows returned."));
        const auto calls = m_demo.bridge()->http().requestsFor(Scripts, "Execute");
        QCOMPARE(calls.size(), 1);
        // The third parameter after the token is the database, Sales.
        QCOMPARE(sentAfterToken(calls.first()).at(2).toString(), QStringLiteral("Sales"));
        QTest::mouseClick(content->tableButton(), Qt::LeftButton);
        MainCollectionViewController *result = m_app.waitForScreen(SCREEN_QUERY_RESULT);
        QVERIFY(result);
        // The grid holds both returned rows once opened through the Table button.
        QTRY_COMPARE(result->grid()->model()->rowCount(), 2);
        const QAbstractItemModel *model = result->grid()->model();
        // Values of row 1, the second customer, across every column.
        QStringList second;
        for (int column = 0; column < model->columnCount(); ++column)
            second.append(model->index(1, column).data().toString());
        // Cedar & Sons: no city (NULL), its id (integer), no credit (NULL).
        QVERIFY2(second.contains(QStringLiteral("Cedar & Sons")), qPrintable(second.join('|')));
        QVERIFY2(second.contains(QStringLiteral("3")), qPrintable(second.join('|')));
        const QStringList first = firstRow(result);
        // Row 0 holds the fractional credit limit 2500.5 and the city Riga.
        QVERIFY2(first.contains(QStringLiteral("2500.5")), qPrintable(first.join('|')));
        QVERIFY2(first.contains(QStringLiteral("Riga")), qPrintable(first.join('|')));
        QVERIFY(savePicture(m_app.window.get(), QStringLiteral("sqlserver-query.png")));
    }
};

// Generates main() for this test class; the .moc include supplies the Q_OBJECT code of a class
// declared in a .cpp file.
QTEST_MAIN(TestSqlServerModule)
#include "tst_sqlservermodule.moc"
