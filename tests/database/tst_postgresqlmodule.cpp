/*
 * Exercises the PostgreSQL module against a real PostgreSQL server behind a demo bridge, which
 * DemoPostgreSql starts once in initTestCase and stops in cleanupTestCase. init renews the app
 * root and points the app at the bridge. It also sets an app token, so refusedLogin can show that
 * a refused login leaves it in place. storeServer saves the demo server directly, openModule opens
 * its home from the server list, open taps one caption and waits for the named screen, and
 * openSchema chains these steps down to the public schema. The tests check the registration form,
 * the login, the catalogue screens, the scripts and the query studio's results.
 */
#include "support/Waits.h"

#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "core/TrelkAppDelegate.h"
#include "modules/database/postgresql/PostgreSqlDetailViewController.h"
#include "screens/BaseDataController.h"
#include "screens/ButtonCode.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "support/DemoPostgreSql.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormTableView.h"

#include <QLineEdit>
#include <QNetworkProxy>
#include <QSettings>

namespace {

// Must be the demo server's real password for the login to pass; refusedLogin stores "wrong"
// instead.
const QString kDemoPassword = QStringLiteral("postgresql-demo");
// Set as the app token in init; refusedLogin checks that a failed login leaves it unchanged.
const QString kEarlierToken = QStringLiteral("token-of-an-earlier-login");

Server *storeServer(const QString &name, const QString &password)
{
    Server *server = Server::Add();
    server->setName(name);
    server->setType(Server::PostgreSql);
    server->setServer(QStringLiteral("127.0.0.1"));
    server->setPort(5432);
    server->setUser(QStringLiteral("demo"));
    server->setPassword(CryptoHelper::encrypt(password));
    return server->Save() ? server : nullptr;
}

} // namespace

// The PostgreSQL module as a user meets it, against the real PostgreSQL
// server behind the demo bridge: a server registered through the form, the
// login checked by PostgreSQL, the walk through the catalogue, scripts from
// the server's own definitions and the query studio's runs.
class TestPostgreSqlModule : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;
    ModuleWindow m_app;
    DemoPostgreSql m_demo;

    MainCollectionViewController *serverList(int rows)
    {
        MainCollectionViewController *list = m_app.pushList(SCREEN_POSTGRESQL_SERVER);
        // Null unless the list loads with the given number of rows; registerAndOpen asks for 0,
        // since each test starts from a renewed root.
        return ModuleWindow::loaded(list, rows) ? list : nullptr;
    }

    MainCollectionViewController *openModule()
    {
        if (!storeServer(QStringLiteral("Demo PostgreSQL"), kDemoPassword))
            return nullptr;
        MainCollectionViewController *list = serverList(1);
        if (!list)
            return nullptr;
        ModuleWindow::tapDisclosure(list, 0);
        MainCollectionViewController *home = m_app.waitForScreen(SCREEN_POSTGRESQL_HOME);
        // The home screen must load with its 2 rows before the walk can go on.
        return home && ModuleWindow::loaded(home, 2) ? home : nullptr;
    }

    // Taps the row with that caption on the top screen and waits for the screen with that id to
    // have rows and no HUD. It returns null, after a warning listing the captions, when the
    // caption is missing.
    MainCollectionViewController *open(const QString &caption, const QString &id)
    {
        auto *from = qobject_cast<MainCollectionViewController *>(m_app.top());
        if (!from)
            return nullptr;
        const int row = int(ModuleWindow::captions(from).indexOf(caption));
        if (row < 0) {
            qWarning() << caption << "not in" << ModuleWindow::captions(from);
            return nullptr;
        }
        ModuleWindow::tapDisclosure(from, row);
        MainCollectionViewController *screen = m_app.waitForScreen(id);
        if (!screen
            || !waitUntil(
                [screen] {
                    return screen->grid() && screen->grid()->model()->rowCount() > 0
                        && screen->hudCount() == 0;
                }))
            return nullptr;
        return screen;
    }

    // Logged in, the public schema's objects of the demo database on show.
    MainCollectionViewController *openSchema()
    {
        // Short-circuits, so the first screen that fails to open gives null.
        if (!openModule()
            || !open(QStringLiteral("Databases"), QStringLiteral("SCREEN_POSTGRESQL_DATABASES"))
            || !open(QStringLiteral("demo"), QStringLiteral("SCREEN_POSTGRESQL_SCHEMA")))
            return nullptr;
        return open(QStringLiteral("public"), QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_HOME"));
    }

    // Script on the row of that caption opens the studio with its text.
    QString scriptOf(MainCollectionViewController *screen, const QString &caption)
    {
        // On failure it returns a marker in angle brackets instead of a script, so the failing
        // comparison names the step that broke.
        const int row = int(ModuleWindow::captions(screen).indexOf(caption));
        if (row < 0)
            return QStringLiteral("<no row %1>").arg(caption);
        // The Script button acts on the row clicked here.
        ModuleWindow::clickRow(screen, row);
        if (!ModuleWindow::press(screen, BUTTON_SCRIPT))
            return QStringLiteral("<no script button>");
        if (!waitUntil([this] { return m_app.studio() != nullptr; })
            || !ModuleWindow::shown(m_app.studio(), 0))
            return QStringLiteral("<no studio>");
        return ModuleWindow::tab(m_app.studio(), 0)->queryText();
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_postgresqlmodule"));
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp());
        ModuleWindow::registerEverything();
        QString error;
        QVERIFY2(m_demo.start(&error), qPrintable(error));
    }

    void init()
    {
        QVERIFY(m_appRoot.renew());
        QSettings().setValue(
            QLatin1String(TrelkAppDelegate::VendorBaseAddressKey), m_demo.bridge()->baseUrl());
        // The window opens first, then m_demo.use makes the app use the demo bridge.
        QVERIFY(m_app.open(true));
        QVERIFY(m_demo.use());
        // Set after use(), so it is the token that is in place when a test starts.
        BridgeCaller::setAppToken(kEarlierToken);
    }

    void cleanup() { m_app.close(); }

    // Stops the demo server and bridge started in initTestCase.
    void cleanupTestCase() { m_demo.stop(); }

    // A server added through the form, typed as a user types it, is stored
    // with its password encrypted and opens the module.
    void registerAndOpen()
    {
        MainCollectionViewController *list = serverList(0);
        QVERIFY(list);
        // Add opens the server form as the list's last detail controller, which the wait below
        // polls for.
        QVERIFY(ModuleWindow::press(list, BUTTON_ADD));
        PostgreSqlDetailViewController *form = nullptr;
        QVERIFY(waitUntil([&] {
            form = qobject_cast<PostgreSqlDetailViewController *>(
                list->dataController()->lastDetailViewController());
            return form && form->tableView() && form->tableView()->isVisible();
        }));
        QCOMPARE(form->root()->title(), QStringLiteral("PostgreSql Server"));
        verifyFieldNames(form,
            { { "name", LocalizedStrings::Name() }, { "server", LocalizedStrings::Server() },
                { "port", LocalizedStrings::Port() }, { "user", LocalizedStrings::User() },
                { "password", LocalizedStrings::Password() } });
        // The port comes filled in with 5432, the only field not reported as invalid below.
        QCOMPARE(formField(form, QStringLiteral("port"))->text(), QStringLiteral("5432"));
        clickFormSave(form);
        // Each empty required field gives one line, and the lines are joined with "\r\n".
        const QString missing
            = "Name is invalid.\r\nServer is invalid.\r\nUser is invalid.\r\nPassword is invalid.";
        QCOMPARE(ModuleWindow::messages(), QStringList { "Information: " + missing });
        QVERIFY(ModuleWindow::answer(missing, 0));
        typeIntoField(form, QStringLiteral("name"), QStringLiteral("Shop"));
        typeIntoField(form, QStringLiteral("server"), QStringLiteral("127.0.0.1"));
        typeIntoField(form, QStringLiteral("user"), QStringLiteral("demo"));
        typeIntoField(form, QStringLiteral("password"), kDemoPassword);
        clickFormSave(form);
        QVERIFY(ModuleWindow::messages().isEmpty());
        QTRY_COMPARE(ModuleWindow::captions(list), QStringList { "Shop" });
        // The single stored server keeps the default port and decrypts back to the typed password.
        const Server *stored = Server::GetServer(Server::PostgreSql).first();
        QCOMPARE(stored->port().toInt(), 5432);
        QCOMPARE(CryptoHelper::decrypt(stored->password()), kDemoPassword);
        ModuleWindow::tapDisclosure(list, 0);
        QVERIFY(m_app.waitForScreen(SCREEN_POSTGRESQL_HOME));
    }

    // PostgreSQL checks the password: a wrong one shows PostgreSQL's own
    // refusal and keeps the list and the earlier login's token.
    void refusedLogin()
    {
        QVERIFY(storeServer(QStringLiteral("Demo PostgreSQL"), QStringLiteral("wrong")));
        MainCollectionViewController *list = serverList(1);
        QVERIFY(list);
        ModuleWindow::tapDisclosure(list, 0);
        // PostgreSQL's refusal arrives asynchronously, so the test waits for an error alert before
        // reading the messages.
        QTRY_VERIFY(!errorAlerts().isEmpty());
        // The text is PostgreSQL's own message for a failed password, passed through unchanged.
        QCOMPARE(ModuleWindow::messages(),
            QStringList { "Error: password authentication failed for user \"demo\"" });
        // The list stays on top; no module screen is pushed.
        QCOMPARE(m_app.top(), list);
        // The earlier login's token is not overwritten by the failed attempt.
        QCOMPARE(BridgeCaller::AppToken(), kEarlierToken);
    }

    // Every catalogue screen, reached by taps, lists what PostgreSQL holds.
    // A step is "caption>SCREEN_ID".
    void catalogueScreens_data()
    {
        // steps are taps from the module's home, each "caption>screen id"; listed are captions the
        // last screen must show.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("listed");
        // Path down to the public schema's home, shared by most rows.
        const QStringList schema { "Databases>SCREEN_POSTGRESQL_DATABASES",
            "demo>SCREEN_POSTGRESQL_SCHEMA", "public>SCREEN_POSTGRESQL_SCHEMA_HOME" };
        // The schema path extended to the orders table's home, for the table-level screens.
        const QStringList orders = schema
            + QStringList { "Tables>SCREEN_POSTGRESQL_SCHEMA_TABLE",
                  "orders>SCREEN_POSTGRESQL_TABLE_HOME" };
        QTest::newRow("users") << QStringList { "Users>SCREEN_POSTGRESQL_USERS" }
                               << QStringList { "demo", "reporting" };
        QTest::newRow("schemas") << QStringList { "Databases>SCREEN_POSTGRESQL_DATABASES",
            "demo>SCREEN_POSTGRESQL_SCHEMA" }
                                 << QStringList { "public", "sales" };
        QTest::newRow("table columns") << schema
                + QStringList { "Tables>SCREEN_POSTGRESQL_SCHEMA_TABLE",
                      "customers>SCREEN_POSTGRESQL_TABLE_HOME",
                      "Columns>SCREEN_POSTGRESQL_TABLE_COLUMN" }
                                       << QStringList { "id", "name", "city", "email", "created" };
        QTest::newRow("domain constraints") << schema
                + QStringList { "Domains>SCREEN_POSTGRESQL_SCHEMA_DOMAIN",
                      "email>SCREEN_POSTGRESQL_DOMAIN_CONSTRAINT" }
                                            << QStringList { "email_has_at" };
        QTest::newRow("function arguments") << schema
                + QStringList { "Functions>SCREEN_POSTGRESQL_SCHEMA_FUNCTION",
                      "order_total>SCREEN_POSTGRESQL_FUNCTION_ARGUMENTS" }
                                            << QStringList { "p_order" };
        QTest::newRow("sequences")
            << schema + QStringList { "Sequences>SCREEN_POSTGRESQL_SCHEMA_SEQUENCE" }
            << QStringList { "invoice_numbers", "orders_id_seq" };
        QTest::newRow("schema triggers")
            << schema + QStringList { "Triggers>SCREEN_POSTGRESQL_SCHEMA_TRIGGER" }
            << QStringList { "orders_take_stock" };
        QTest::newRow("view columns") << schema
                + QStringList { "Views>SCREEN_POSTGRESQL_SCHEMA_VIEW",
                      "order_totals>SCREEN_POSTGRESQL_VIEW_COLUMN" }
                                      << QStringList { "order_id", "customer", "total" };
        QTest::newRow("schema index columns") << schema
                + QStringList { "Indexes>SCREEN_POSTGRESQL_SCHEMA_INDEX",
                      "ix_orders_ordered>SCREEN_POSTGRESQL_SCHEMA_INDEX_COLUMNS" }
                                              << QStringList { "ordered", "customer_id" };
        QTest::newRow("table index columns") << orders
                + QStringList { "Indexes>SCREEN_POSTGRESQL_TABLE_INDEX",
                      "orders_pkey>SCREEN_POSTGRESQL_INDEX_COLUMNS" }
                                             << QStringList { "id" };
        QTest::newRow("constraint columns") << orders
                + QStringList { "Constraints>SCREEN_POSTGRESQL_TABLE_CONSTRAINT",
                      "fk_orders_customer>SCREEN_POSTGRESQL_CONSTRAINT_COLUMNS" }
                                            << QStringList { "customer_id" };
        QTest::newRow("table triggers")
            << orders + QStringList { "Triggers>SCREEN_POSTGRESQL_TABLE_TRIGGER" }
            << QStringList { "orders_take_stock" };
        QTest::newRow("rules") << schema
                + QStringList { "Tables>SCREEN_POSTGRESQL_SCHEMA_TABLE",
                      "products>SCREEN_POSTGRESQL_TABLE_HOME",
                      "Rules>SCREEN_POSTGRESQL_TABLE_RULE" }
                               << QStringList { "products_keep" };
        QTest::newRow("rows") << orders
                + QStringList { "Browse>SCREEN_POSTGRESQL_TABLE_BROWSE_ID" }
                              << QStringList { "1", "7" };
    }
    // Each step splits at '>': "demo>SCREEN_POSTGRESQL_SCHEMA" taps the row captioned demo and
    // waits for SCREEN_POSTGRESQL_SCHEMA.
    void catalogueScreens()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, listed);
        QVERIFY(openModule());
        MainCollectionViewController *screen = nullptr;
        for (const QString &step : steps) {
            screen = open(step.section('>', 0, 0), step.section('>', 1));
            // The failing step is printed, so a broken walk shows where it stopped.
            QVERIFY2(screen, qPrintable(step));
        }
        const QStringList shown = ModuleWindow::captions(screen);
        // Only containment is checked, so extra rows and their order do not matter.
        for (const QString &name : listed)
            QVERIFY2(shown.contains(name), qPrintable(name + " not in " + shown.join(',')));
        // No screen on the way raised a message.
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    // Scripts come from the server's own definitions.
    void scriptATableIntoTheStudio()
    {
        QVERIFY(openSchema());
        MainCollectionViewController *tables
            = open(QStringLiteral("Tables"), QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_TABLE"));
        QVERIFY(tables);
        const QString script = scriptOf(tables, QStringLiteral("customers"));
        // The script is checked by its start and one constraint, not in full.
        QVERIFY2(script.startsWith(QStringLiteral("CREATE TABLE public.customers (")),
            qPrintable(script));
        QVERIFY2(script.contains(QStringLiteral("CONSTRAINT customers_pkey PRIMARY KEY (id)")),
            qPrintable(script));
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    void scriptAFunctionIntoTheStudio()
    {
        QVERIFY(openSchema());
        MainCollectionViewController *functions = open(
            QStringLiteral("Functions"), QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_FUNCTION"));
        QVERIFY(functions);
        const QString script = scriptOf(functions, QStringLiteral("order_total"));
        // The function's header, with its argument's name and type, opens the script.
        QVERIFY2(script.startsWith(QStringLiteral(
                     "CREATE OR REPLACE FUNCTION public.order_total(p_order integer)")),
            qPrintable(script));
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    // A query run in the demo database, chosen on the databases screen: its
    // NULL, integer, numeric, text and timestamp values in the result grid.
    void runAQuery()
    {
        QVERIFY(openSchema());
        MainCollectionViewController *home
            = qobject_cast<MainCollectionViewController *>(m_app.top());
        // Query on the schema home opens the studio on the database chosen on the databases
        // screen, which current_database() reports below.
        QVERIFY(ModuleWindow::press(home, BUTTON_QUERY));
        QTRY_VERIFY(m_app.studio());
        QueryStudioViewController *studio = m_app.studio();
        QVERIFY(ModuleWindow::shown(studio, 0));
        QueryStudioContentViewController *content = ModuleWindow::tab(studio, 0);
        ModuleWindow::type(content,
            QStringLiteral("SELECT current_database() AS db, c.email, c.id, p.price, o.ordered "
                           "FROM orders o JOIN customers c ON c.id = o.customer_id "
                           "JOIN products p ON p.id = o.product_id WHERE o.id = 7"));
        ModuleWindow::execute(content);
        // The result text counts the rows; one order has id 7.
        QTRY_COMPARE(content->resultText(), QStringLiteral("1 row returned."));
        QVERIFY(ModuleWindow::messages().isEmpty());
        // The table button opens the rows as a result screen.
        QTest::mouseClick(content->tableButton(), Qt::LeftButton);
        MainCollectionViewController *result = m_app.waitForScreen(SCREEN_QUERY_RESULT);
        QVERIFY(result);
        QTRY_COMPARE(result->grid()->model()->rowCount(), 1);
        QStringList shown;
        const QAbstractItemModel *model = result->grid()->model();
        // The first row's cells are read left to right, in the SELECT's column order.
        for (int column = 0; column < model->columnCount(); ++column)
            shown.append(model->index(0, column).data().toString());
        // The customer's NULL email shows as an empty string, the numeric as 19.99 and the
        // timestamp as "yyyy-MM-dd hh:mm:ss".
        QCOMPARE(shown, (QStringList { "demo", "", "6", "19.99", "2024-04-01 08:00:00" }));
    }

    // PostgreSQL's refusal of a statement is shown, and becomes the result:
    // no rows, even when rows went out before the refusal came.
    void aFailingStatementShowsPostgreSqlsMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        // Fails before any row is sent.
        QTest::newRow("refused at once")
            << QStringLiteral("SELECT * FROM no_such_table")
            << QStringLiteral("relation \"no_such_table\" does not exist");
        // generate_series yields rows 1 to 30000, and 1 / (20000 - n) divides by zero at n =
        // 20000. The first 19999 rows, each padded by 100 characters, are sent before the refusal.
        QTest::newRow("refused after rows went out") << QStringLiteral(
            "SELECT n, repeat('x', 100) AS pad, 1 / (20000 - n) AS late "
            "FROM generate_series(1, 30000) AS n") << QStringLiteral("division by zero");
    }

    void aFailingStatementShowsPostgreSqlsMessage()
    {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QVERIFY(openSchema());
        QVERIFY(ModuleWindow::press(m_app.top(), BUTTON_QUERY));
        QTRY_VERIFY(m_app.studio());
        QVERIFY(ModuleWindow::shown(m_app.studio(), 0));
        QueryStudioContentViewController *content = ModuleWindow::tab(m_app.studio(), 0);
        ModuleWindow::type(content, text);
        ModuleWindow::execute(content);
        // Shown as an error message made of PostgreSQL's own text.
        QTRY_COMPARE(
            ModuleWindow::messages(), QStringList { "Error: " + refusal });
        // The refusal also replaces the result text, even when rows were already received.
        QTRY_COMPARE(content->resultText(), refusal);
        QVERIFY(!content->isTableButtonShown());
        // The response holds no tables, so no partial rows are kept.
        QVERIFY(content->response() && content->response()->Tables().isEmpty());
    }
};

QTEST_MAIN(TestPostgreSqlModule)
#include "tst_postgresqlmodule.moc"
