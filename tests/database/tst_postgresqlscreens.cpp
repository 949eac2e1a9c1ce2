/*
 * Qt Test suite that drives the PostgreSQL module's screens against a bridge double, which records
 * each request and answers with canned replies. Before each test, init renews the app root,
 * creates a new delegate and a new double, and points BridgeCaller at that double with fixed
 * tokens. Walk rebuilds the chain of parent nodes a user leaves behind by opening grid screens and
 * selecting one row on each, so a screen under test sees the database, schema and table values it
 * would see in the app. The load test and theCasesCoverTheTable both read loadCases, so the screen
 * table and the cases must name the same ids. The other tests cover what records carry, the Script
 * action, the saved-server list and its form checks, the detail form and the login.
 */
#include "support/Waits.h"

#include "app/ApplicationPasswordStore.h"
#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "core/Preferences.h"
#include "demo/bridge/BridgeDouble.h"
#include "modules/database/postgresql/PostegreSqlDataController.h"
#include "modules/database/postgresql/PostgreSqlBridgeDataController.h"
#include "modules/database/postgresql/PostgreSqlDetailViewController.h"
#include "modules/database/postgresql/PostgreSqlScreenData.h"
#include "modules/database/postgresql/PostgreSqlScreenFactory.h"
#include "platform/AlertCenter.h"
#include "platform/DeviceProfile.h"
#include "screens/ButtonCode.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/ScreenTableCheck.h"
#include "support/TableFixtures.h"
#include "support/TestBridge.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormSection.h"

#include <QNetworkProxy>

#include <vector>

namespace {

// App token set in init. Every expected parameter list in loadCases begins with it, and the login
// tests check whether a login replaces it.
const QString kToken = QStringLiteral("T");
// Bridge token set in init. The login test expects it as the fifth parameter and uses it to read
// back the re-encrypted password.
const QString kBridgeToken = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX");
// Type names the double matches requests by. Script calls for every kind of object go to
// kDatabase.
const char *const kDatabase = "Velmora.Bridge.PostgreSql.Database, Velmora.Bridge.PostgreSql";
const char *const kTable = "Velmora.Bridge.PostgreSql.Table, Velmora.Bridge.PostgreSql";
const char *const kView = "Velmora.Bridge.PostgreSql.View, Velmora.Bridge.PostgreSql";
const char *const kFunction = "Velmora.Bridge.PostgreSql.Function, Velmora.Bridge.PostgreSql";

// Set bit positions of the record's button bits, or an empty list when the record has none, so
// records without buttons still compare.
QList<quint32> buttonsOf(const ScreenData &record)
{
    return record.buttonBits() ? record.buttonBits()->setBits() : QList<quint32> {};
}

// The screens a user went through, each with the row selected there:
// "SCREEN_ID:COLUMN=value,COLUMN=value". Owns the screens, so the nodes
// they hand on stay valid.
class Walk
{
public:
    // Each step is split at the first colon into the screen id and its cells. Cells are split on
    // commas and empty parts are skipped, so a bare id gives an empty row. Each cell is split at
    // its first '=' into a column name with an empty type and its value. With no steps, m_node
    // stays null and takeNode returns null.
    explicit Walk(const QStringList &steps)
    {
        for (const QString &step : steps) {
            const QString id = step.section(QLatin1Char(':'), 0, 0);
            QList<QPair<QString, QString>> columns;
            QJsonArray values;
            for (const QString &cell :
                step.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                columns.append({ cell.section(QLatin1Char('='), 0, 0), QString() });
                values.append(cell.section(QLatin1Char('='), 1));
            }
            auto *controller = new TableDataController;
            // The new screen hangs under the node left by the previous step, which is null for the
            // first step.
            auto screen = std::make_unique<FakeGridScreen>(
                PostgreSqlScreenFactory::GetScreen(id, m_node.get()), controller,
                std::move(m_node));
            // A single-row table of the step's values, so selecting row 0 exposes exactly those
            // values to the screens below.
            showTable(controller, tableOf(columns, { values }));
            screen->selected = 0;
            // Replaces m_node with a node for this screen and its selected row; the next step is
            // built under it.
            m_node = screen->createParent();
            m_screens.push_back(std::move(screen));
        }
    }
    // Moves the last node out and leaves the Walk holding none. Callers declare the Walk before
    // the node, so the node is destroyed before the screens it refers to.
    std::unique_ptr<Parent> takeNode() { return std::move(m_node); }

private:
    std::vector<std::unique_ptr<FakeGridScreen>> m_screens;
    // Declared after m_screens, so it is destroyed first and never outlives the screens.
    std::unique_ptr<Parent> m_node;
};

// id is both the data tag and the screen id. An empty type and method mean the screen loads from
// no call.
struct LoadCase
{
    const char *id;
    QStringList walk;
    const char *type;
    const char *method;
    QJsonArray parameters;
};

// Path rows shared by the walks: database "shop", schema "sales", table "orders".
const QString kDb = QStringLiteral("SCREEN_POSTGRESQL_DATABASES:datname=shop");
const QString kSchema = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA:schema_name=sales");
const QString kTableRow = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_TABLE:table_name=orders");

// Schema-level calls send token, database, schema. Table-level calls send token, database, the
// object's name, then the schema last, as inTable shows.
QList<LoadCase> loadCases()
{
    const QJsonArray inSchema { kToken, "shop", "sales" };
    const QJsonArray inTable { kToken, "shop", "orders", "sales" };
    const QStringList schema { kDb, kSchema };
    const QStringList table { kDb, kSchema, kTableRow };
    return {
        { "SCREEN_POSTGRESQL_HOME", {}, "", "", {} },
        { "SCREEN_POSTGRESQL_DATABASES", {}, kDatabase, "Databases", { kToken } },
        { "SCREEN_POSTGRESQL_USERS", {},
            "Velmora.Bridge.PostgreSql.User, Velmora.Bridge.PostgreSql", "GetAllUsers",
            { kToken } },
        { "SCREEN_POSTGRESQL_SCHEMA", { kDb }, kDatabase, "Schemas", { kToken, "shop" } },
        { "SCREEN_POSTGRESQL_SCHEMA_HOME", schema, "", "", {} },
        { "SCREEN_POSTGRESQL_SCHEMA_DOMAIN", schema, kDatabase, "Domains", inSchema },
        { "SCREEN_POSTGRESQL_SCHEMA_FUNCTION", schema, kFunction, "Functions", inSchema },
        { "SCREEN_POSTGRESQL_SCHEMA_SEQUENCE", schema, kDatabase, "Sequences", inSchema },
        { "SCREEN_POSTGRESQL_SCHEMA_TABLE", schema, kTable, "Tables", inSchema },
        { "SCREEN_POSTGRESQL_SCHEMA_TRIGGER", schema, kDatabase, "Triggers", inSchema },
        { "SCREEN_POSTGRESQL_SCHEMA_VIEW", schema, kView, "Views", inSchema },
        { "SCREEN_POSTGRESQL_SCHEMA_INDEX", schema, kDatabase, "Indexes", inSchema },
        // No schema: the index row names its table without an underscore.
        { "SCREEN_POSTGRESQL_SCHEMA_INDEX_COLUMNS",
            { kDb, kSchema,
                QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_INDEX:indexname=ix_a,tablename=orders") },
            kDatabase, "IndexColumns", { kToken, "shop", "ix_a", "orders" } },
        { "SCREEN_POSTGRESQL_DOMAIN_CONSTRAINT",
            { kDb, kSchema, QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_DOMAIN:domain_name=email") },
            kDatabase, "DomainConstraints", { kToken, "shop", "email", "sales" } },
        { "SCREEN_POSTGRESQL_TABLE_HOME", table, "", "", {} },
        { "SCREEN_POSTGRESQL_TABLE_COLUMN", table, kTable, "Columns", inTable },
        { "SCREEN_POSTGRESQL_TABLE_BROWSE_ID", table, kTable, "Browse", inTable },
        { "SCREEN_POSTGRESQL_TABLE_INDEX", table, kTable, "Indexes", inTable },
        { "SCREEN_POSTGRESQL_TABLE_CONSTRAINT", table, kTable, "Constraints", inTable },
        { "SCREEN_POSTGRESQL_TABLE_TRIGGER", table, kTable, "Triggers", inTable },
        { "SCREEN_POSTGRESQL_TABLE_RULE", table, kTable, "Rules", inTable },
        { "SCREEN_POSTGRESQL_CONSTRAINT_COLUMNS",
            { kDb, kSchema, kTableRow,
                QStringLiteral("SCREEN_POSTGRESQL_TABLE_CONSTRAINT:constraint_name=fk_x") },
            kTable, "ConstraintColumns", { kToken, "shop", "fk_x", "orders" } },
        { "SCREEN_POSTGRESQL_INDEX_COLUMNS",
            { kDb, kSchema, kTableRow,
                QStringLiteral("SCREEN_POSTGRESQL_TABLE_INDEX:indexname=ix_b") },
            kTable, "IndexColumns", { kToken, "shop", "ix_b", "orders" } },
        { "SCREEN_POSTGRESQL_VIEW_COLUMN",
            { kDb, kSchema, QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_VIEW:table_name=v_totals") },
            kView, "Columns", { kToken, "shop", "v_totals", "sales" } },
        // The function row supplies its specific name, not its routine name.
        { "SCREEN_POSTGRESQL_FUNCTION_ARGUMENTS",
            { kDb, kSchema,
                QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_FUNCTION:routine_name=total,"
                               "specific_name=total_16401") },
            kFunction, "Arguments", { kToken, "shop", "total_16401", "sales" } },
        { "SCREEN_QUERY_DATABASE", { kDb }, "", "", {} },
        { "SCREEN_QUERY_STUDIO", { kDb }, "", "", {} },
    };
}

// A stored PostgreSQL server with the login's values.
Server *stored(const QString &name, const QString &host = QStringLiteral("db.example"),
    const QVariant &port = 5432)
{
    // The password is stored encrypted. A failed Save yields nullptr, so callers wrap this in
    // QVERIFY.
    Server *record = Server::Add();
    record->setName(name);
    record->setType(Server::PostgreSql);
    record->setServer(host);
    record->setPort(port);
    record->setUser(QStringLiteral("app"));
    record->setPassword(CryptoHelper::encrypt(QStringLiteral("s3cret")));
    return record->Save() ? record : nullptr;
}

} // namespace

// The PostgreSQL module against the bridge double: its server list, form
// and login, every screen of its table with the call it loads from, and its
// script action.
class TestPostgreSqlScreens : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase and renewed in init, so servers stored by one test are gone in
    // the next.
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_app;
    std::unique_ptr<BridgeDouble> m_bridge;
    // Bridge record aimed at the double and handed to BridgeCaller in init.
    std::unique_ptr<Bridge> m_record;

    // Saved-server list screen with no parent node. Its rows are loaded here, and callers use the
    // controller right after this returns.
    std::unique_ptr<FakeGridScreen> list()
    {
        auto grid = std::make_unique<FakeGridScreen>(
            ScreenFactory::GetScreen(SCREEN_POSTGRESQL_SERVER, nullptr),
            new PostegreSqlDataController);
        static_cast<PostegreSqlDataController *>(grid->controller())->loadData(nullptr);
        return grid;
    }

private slots:
    void initTestCase()
    {
        // Keeps requests to the local double from being routed through a system proxy.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp());
        // One-time registrations for the whole run: password store, view classes, view scenes,
        // then modules.
        ApplicationPasswordStore::install();
        registerViewClasses();
        registerViewScenes();
        registerModules();
    }

    void init()
    {
        // A fresh root per test: formChecksInTheirOrder stores "alpha" every time, and its
        // duplicate case needs exactly one earlier "alpha".
        QVERIFY(m_appRoot.renew());
        m_app = std::make_unique<OstradaAppDelegate>();
        m_app->setCurrentPreferences(new Preferences);
        m_bridge = std::make_unique<BridgeDouble>();
        // Any call without a canned reply gets a one-row matrix whose "text" column holds "CREATE
        // something". The Script test reads that value back as extra data.
        m_bridge->setFallback([](const BridgeDouble::Request &) {
            return BridgeDouble::Reply::json(BridgeDouble::matrixSuccess(QStringLiteral("T"),
                { { QStringLiteral("text"), QStringLiteral("text") } },
                { { QStringLiteral("CREATE something") } }));
        });
        m_record.reset(makeBridge(*m_bridge, 10));
        BridgeCaller::setBridgeUrl(m_record.get());
        BridgeCaller::setToken(kBridgeToken);
        // Must match kToken, which every expected parameter list starts with.
        BridgeCaller::setAppToken(kToken);
    }

    void cleanup()
    {
        // Clears alerts so the next test's alertTexts starts empty. The double is released before
        // the delegate.
        AlertCenter::instance()->dismissAll();
        m_bridge.reset();
        m_app.reset();
        DeviceProfile::current().setIdiom(DeviceProfile::Pad);
    }

    // Every screen of the table, opened below the screens a user passes on
    // the way: the call its rows come from, or none.
    void everyScreenLoadsFromItsCall_data()
    {
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("parameters");
        // The row tag is the screen id; the test reads it back through currentDataTag.
        for (const LoadCase &c : loadCases()) {
            QTest::newRow(c.id) << c.walk << QString::fromLatin1(c.type)
                                << QString::fromLatin1(c.method) << c.parameters;
        }
    }
    void everyScreenLoadsFromItsCall()
    {
        QFETCH(QStringList, walk);
        QFETCH(QString, type);
        QFETCH(QString, method);
        QFETCH(QJsonArray, parameters);
        const QString id = QString::fromLatin1(QTest::currentDataTag());

        Walk above(walk);
        std::unique_ptr<Parent> node = above.takeNode();
        // The screen is created under the walked node, so its call can take values from the rows
        // selected on the path.
        ScreenData *record = PostgreSqlScreenFactory::GetScreen(id, node.get());
        // Every row of the table, including call-less ones such as the home screens, must be a
        // BridgeScreenData.
        auto *bridge = qobject_cast<BridgeScreenData *>(record);
        QVERIFY(bridge);
        QCOMPARE(bridge->brigeType(), type);
        QCOMPARE(bridge->bridgeMethod(), method);
        // The controller is made from the record's meta object with a null parent. On failure the
        // message shows the class name the record asked for.
        const QMetaObject *controllerClass = record->dataController();
        QVERIFY2(controllerClass, qPrintable(record->dataControllerClass().name()));
        auto *controller = qobject_cast<BaseDataController *>(
            controllerClass->newInstance(Q_ARG(QObject *, nullptr)));
        QVERIFY(controller);
        FakeGridScreen screen(record, controller, std::move(node));
        screen.refreshing = true;
        // Only table controllers are loaded here. Other controllers, such as the query screens',
        // start nothing, which the call-less branch checks.
        if (auto *table = qobject_cast<TableDataController *>(controller))
            table->loadData(screen.parentNode());
        if (type.isEmpty()) {
            QCOMPARE(screen.started, 0);
            return;
        }
        // Waits for the asynchronous reply. Then exactly one matrix request of that type and
        // method must have gone out, carrying exactly the expected parameters.
        QTRY_COMPARE(screen.completed, 1);
        const QList<BridgeDouble::Request> calls = m_bridge->requestsFor(type, method);
        QCOMPARE(calls.size(), 1);
        QVERIFY(calls.first().isMatrix());
        QCOMPARE(calls.first().parameters(), parameters);
    }

    // What a record carries besides its call.
    void recordsOfTheTable()
    {
        // A PostgreSQL list record with the Menus1 segue stands in as home's parent, as the server
        // list would be.
        ScreenData list;
        list.setApplication(APP_POSTGRESQL);
        list.setToSegue(SEGUE_MENUS1);
        Parent listNode;
        listNode.setScreen(&list);
        std::unique_ptr<ScreenData> home(
            ScreenFactory::GetScreen(SCREEN_POSTGRESQL_HOME, &listNode));
        QVERIFY(qobject_cast<PostgreSqlScreenData *>(home.get()));
        QCOMPARE(home->application(), APP_POSTGRESQL);
        QVERIFY(home->contentismenu());
        QCOMPARE(home->childScreens(),
            (QStringList { "SCREEN_POSTGRESQL_USERS", "SCREEN_POSTGRESQL_DATABASES" }));
        QCOMPARE(buttonsOf(*home), (QList<quint32> { 5, 12 }));

        std::unique_ptr<ScreenData> tables(
            PostgreSqlScreenFactory::GetScreen("SCREEN_POSTGRESQL_SCHEMA_TABLE", nullptr));
        QCOMPARE(buttonsOf(*tables), (QList<quint32> { 4, 5, 7, 8, 12, 27, 35, 40 }));
        // The entity that Script sends as its last parameter; the table case of
        // scriptSendsTheKeysAsOneList ends with "TABLE".
        QCOMPARE(qobject_cast<BridgeScreenData *>(tables.get())->bridgeEntity(), "TABLE");
        QVERIFY(tables->disclosure());
        // Sequences and domains have no script; rules and triggers lead
        // nowhere.
        for (const char *id :
            { "SCREEN_POSTGRESQL_SCHEMA_SEQUENCE", "SCREEN_POSTGRESQL_SCHEMA_DOMAIN" }) {
            std::unique_ptr<ScreenData> record(PostgreSqlScreenFactory::GetScreen(id, nullptr));
            QVERIFY(!buttonsOf(*record).contains(BUTTON_SCRIPT));
            QVERIFY(qobject_cast<BridgeScreenData *>(record.get())->bridgeEntity().isEmpty());
        }
        std::unique_ptr<ScreenData> rules(
            PostgreSqlScreenFactory::GetScreen("SCREEN_POSTGRESQL_TABLE_RULE", nullptr));
        QVERIFY(!rules->disclosure());
        // Rules are keyed by two columns, their own name and their table's.
        QCOMPARE(qobject_cast<BridgeScreenData *>(rules.get())->keyFields(),
            (QStringList { "rulename", "table_name" }));
        std::unique_ptr<ScreenData> arguments(
            PostgreSqlScreenFactory::GetScreen("SCREEN_POSTGRESQL_FUNCTION_ARGUMENTS", nullptr));
        // Titled by the routine name, although the arguments call sends the specific name, as the
        // load cases show.
        QCOMPARE(qobject_cast<BridgeScreenData *>(arguments.get())->titleField(), "routine_name");
        std::unique_ptr<ScreenData> browse(
            PostgreSqlScreenFactory::GetScreen("SCREEN_POSTGRESQL_TABLE_BROWSE_ID", nullptr));
        QVERIFY(!browse->alternateRowView());
        QCOMPARE(buttonsOf(*browse), (QList<quint32> { 4, 5, 7, 12, 27, 40 }));
    }

    void everythingTheTableNamesResolves()
    {
        // Checks the table against the expected PostgreSQL table. Only the three listed segues are
        // allowed.
        const QStringList problems = ScreenTableCheck::problems(
            PostgreSqlScreenFactory::screenTable(), ExpectedScreenTables::postgreSql(),
            { SEGUE_MENUS1, SEGUE_QUERY, SEGUE_QUERY_STUDIO });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void theCasesCoverTheTable()
    {
        QStringList ids;
        for (const ScreenRow &row : PostgreSqlScreenFactory::screenTable().rows())
            ids.append(row.id);
        QStringList cases;
        for (const LoadCase &c : loadCases())
            cases.append(QString::fromLatin1(c.id));
        // Both lists are sorted so order does not matter. A duplicate or a missing id on either
        // side changes the lists and fails. A new table row therefore needs a LoadCase.
        ids.sort();
        cases.sort();
        QCOMPARE(cases, ids);
    }

    // Script names the object by all the screen's key fields, each from the
    // screen that supplies that column when there is one, between the
    // database and the schema; the text is the reply's "text" column.
    void scriptSendsTheKeysAsOneList_data()
    {
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QJsonArray>("parameters");
        // Expected Script parameters: token, database, one array of key values, schema, entity.
        const QStringList table { kDb, kSchema, kTableRow };
        QTest::newRow("a table") << QStringList { kDb, kSchema }
                                 << "SCREEN_POSTGRESQL_SCHEMA_TABLE"
                                 << "table_name=orders"
                                 << QJsonArray { kToken, "shop", QJsonArray { "orders" }, "sales",
                                        "TABLE" };
        // The table comes from the tables screen, not from the row.
        QTest::newRow("a table's constraint")
            << table << "SCREEN_POSTGRESQL_TABLE_CONSTRAINT"
            << "constraint_name=fk_x,table_name=elsewhere"
            << QJsonArray { kToken, "shop", QJsonArray { "fk_x", "orders" }, "sales",
                   "CONSTRAINT" };
        // No tables screen on this path, so the trigger's table comes from the row's
        // event_object_table.
        QTest::newRow("a schema's trigger")
            << QStringList { kDb, kSchema } << "SCREEN_POSTGRESQL_SCHEMA_TRIGGER"
            << "trigger_name=t_stock,event_object_table=orders"
            << QJsonArray { kToken, "shop", QJsonArray { "t_stock", "orders" }, "sales",
                   "TRIGGER" };
        // Only routine_name is sent; specific_name is not a key for Script.
        QTest::newRow("a function")
            << QStringList { kDb, kSchema } << "SCREEN_POSTGRESQL_SCHEMA_FUNCTION"
            << "routine_name=total,specific_name=total_1"
            << QJsonArray { kToken, "shop", QJsonArray { "total" }, "sales", "FUNCTION" };
    }
    void scriptSendsTheKeysAsOneList()
    {
        QFETCH(QStringList, walk);
        QFETCH(QString, screen);
        QFETCH(QString, row);
        QFETCH(QJsonArray, parameters);
        Walk above(walk);
        auto *controller = new PostgreSqlBridgeDataController;
        FakeGridScreen grid(
            PostgreSqlScreenFactory::GetScreen(screen, nullptr), controller, above.takeNode());
        QList<QPair<QString, QString>> columns;
        QJsonArray values;
        // Parses the row like Walk's cells, but empty parts are kept.
        for (const QString &cell : row.split(QLatin1Char(','))) {
            columns.append({ cell.section(QLatin1Char('='), 0, 0), QString() });
            values.append(cell.section(QLatin1Char('='), 1));
        }
        showTable(controller, tableOf(columns, { values }));
        grid.selected = 0;
        controller->scriptTouched(nullptr);
        // Waits for the first segue and compares only the part before '>' with the studio segue.
        QTRY_COMPARE(grid.segues.value(0).section(QLatin1Char('>'), 0, 0), SEGUE_QUERY_STUDIO);
        // Script goes to the database type whatever the screen's entity.
        const QList<BridgeDouble::Request> calls = m_bridge->requestsFor(kDatabase, "Script");
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().json.value("PageSize").toInt(), -1);
        QCOMPARE(calls.first().parameters(), parameters);
        // The fallback reply's "text" column, taken from its first row.
        QCOMPARE(controller->extraData().toString(), QStringLiteral("CREATE something"));
        QVERIFY(alertTexts().isEmpty());
    }

    // A key value that neither the path nor the row has: an "Error" alert,
    // nothing sent, no studio.
    void scriptWithoutAKeyValueSendsNothing()
    {
        // The constraints screen opened without the tables screen above it.
        Walk above({ kDb, kSchema });
        auto *controller = new PostgreSqlBridgeDataController;
        FakeGridScreen grid(
            PostgreSqlScreenFactory::GetScreen("SCREEN_POSTGRESQL_TABLE_CONSTRAINT", nullptr),
            controller, above.takeNode());
        // The row has no table_name, and no tables screen is on the path, so the second key has no
        // value.
        showTable(controller, tableOf({ { "constraint_name", "" } }, { { "fk_x" } }));
        grid.selected = 0;
        controller->script(nullptr);
        // Checked without waiting: the alert is already raised when script returns.
        QCOMPARE(alertTexts().size(), 1);
        QVERIFY(alertTexts().first().startsWith(LocalizedStrings::Error() + ": "));
        QCOMPARE(grid.started, 0);
        QVERIFY(m_bridge->requests().isEmpty());
        QVERIFY(grid.segues.isEmpty());
    }

    // The saved-server list: defaults, columns and the form's checks in
    // their order.
    void formChecksInTheirOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QVariant>("port");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("messages");
        // Port 5432 passes. The empty password leaves the user unset too, so four messages come in
        // the order name, server, user, password.
        QTest::newRow("nothing filled in")
            << ""
            << "" << QVariant(5432) << ""
            << QStringList { "Name is invalid.", "Server is invalid.", "User is invalid.",
                   "Password is invalid." };
        QTest::newRow("port 0") << "b"
                                << "h" << QVariant(0) << "pw"
                                << QStringList { "Port is invalid." };
        // Clashes with the "alpha" stored at the start of the test.
        QTest::newRow("a name taken")
            << "alpha"
            << "h" << QVariant(5432) << "pw" << QStringList { "Duplicate Server." };
        QTest::newRow("valid") << "beta"
                               << "h" << QVariant(5433) << "pw" << QStringList();
    }
    void formChecksInTheirOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, server);
        QFETCH(QVariant, port);
        QFETCH(QString, password);
        QFETCH(QStringList, messages);
        // Stored in every row, so the duplicate case has a name to clash with.
        QVERIFY(stored(QStringLiteral("alpha")));
        std::unique_ptr<FakeGridScreen> grid = list();
        auto *controller = static_cast<PostegreSqlDataController *>(grid->controller());
        QCOMPARE(controller->columnHeaders(), (QStringList { "Name", "Server", "Port", "User" }));
        // Opens one detail for a new server with port defaulted to 5432 and no database.
        controller->addRow();
        QCOMPARE(grid->details.size(), 1);
        Server *added = ServerListDataController::serverOf(grid->details.first());
        QVERIFY(added);
        QCOMPARE(added->port(), QVariant(5432));
        QVERIFY(added->database().isEmpty());
        added->setName(name);
        added->setServer(server);
        added->setPort(port);
        // User and password are set together and only when a password is given. That is why the
        // empty row also reports the user.
        if (!password.isEmpty()) {
            added->setUser(QStringLiteral("u"));
            added->setPassword(CryptoHelper::encrypt(password));
        }
        // The server is passed as a QObject pointer. Saving succeeds only when no message is
        // expected. Otherwise all messages arrive as one Information alert, joined by CRLF.
        const bool saved = controller->saveRow(QVariant::fromValue<QObject *>(added));
        QCOMPARE(saved, messages.isEmpty());
        QCOMPARE(alertTexts(),
            messages.isEmpty() ? QStringList()
                               : QStringList { LocalizedStrings::Information() + ": "
                                   + messages.join(QStringLiteral("\r\n")) });
    }

    void formOfTheKind()
    {
        const std::shared_ptr<FormRoot> root = PostgreSqlDetailViewController::createForm();
        QVERIFY(root);
        QCOMPARE(root->title(), QStringLiteral("PostgreSql Server"));
        QCOMPARE(root->controllerName(), QStringLiteral("PostgreSqlDetailViewController"));
        QStringList keys;
        for (const FormSection *section : root->sections()) {
            for (const FormElement *element : section->elements())
                keys << element->title() + "=" + element->key();
        }
        // Titles and keys in form order; the Save element has an empty key.
        QCOMPARE(keys,
            (QStringList { "Name=name", "Server=server", "Port=port", "User=user",
                "Password=password", "Save=" }));
        PostgreSqlDetailViewController form;
        QCOMPARE(form.popupContentSize(), QSizeF(600, 450));
    }

    // The login: [server, port, user, password, bridge token], the password
    // re-encrypted with the bridge token; a missing value refuses the login
    // before anything is sent.
    void loginParameters()
    {
        // Canned reply for the token call. Its value should replace the app token after login.
        m_bridge->reply("Velmora.Bridge.PostgreSql.Connection, Velmora.Bridge.PostgreSql",
            "GetToken", BridgeDouble::success({ "pg-token" }));
        QVERIFY(stored(QStringLiteral("alpha")));
        std::unique_ptr<FakeGridScreen> grid = list();
        // Opens the only stored server, which starts the login call.
        static_cast<PostegreSqlDataController *>(grid->controller())->tapOnDisclosure(0);
        QTRY_COMPARE(grid->completed, 1);
        const QJsonArray sent = m_bridge->requests().value(0).parameters();
        QCOMPARE(sent.size(), 5);
        QCOMPARE(sent.at(0).toString(), QStringLiteral("db.example"));
        // The port goes as a number, not as text.
        QCOMPARE(sent.at(1).toInteger(), 5432);
        QCOMPARE(sent.at(2).toString(), QStringLiteral("app"));
        // Decoding with the bridge token must give back the plaintext password stored by stored().
        QCOMPARE(BridgeDouble::readSecret(sent.at(3).toString(), kBridgeToken),
            QStringLiteral("s3cret"));
        QCOMPARE(sent.at(4).toString(), kBridgeToken);
        // A successful login segues to the PostgreSQL home through Menus1.
        QTRY_COMPARE(grid->segues, QStringList { "Menus1>" + SCREEN_POSTGRESQL_HOME });
        QCOMPARE(BridgeCaller::AppToken(), QStringLiteral("pg-token"));
    }

    void loginWithoutAValueSendsNothing_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QVariant>("port");
        QTest::addColumn<QString>("message");
        // Stored with an empty host or a null port. Saving still succeeds, since stored() is
        // verified, so only the login refuses.
        QTest::newRow("no server") << "" << QVariant(5432) << LocalizedStrings::ServerInvalid();
        QTest::newRow("no port") << "h" << QVariant() << LocalizedStrings::PortInvalid();
    }
    void loginWithoutAValueSendsNothing()
    {
        QFETCH(QString, host);
        QFETCH(QVariant, port);
        QFETCH(QString, message);
        QVERIFY(stored(QStringLiteral("alpha"), host, port));
        std::unique_ptr<FakeGridScreen> grid = list();
        static_cast<PostegreSqlDataController *>(grid->controller())->tapOnDisclosure(0);
        // One Error alert naming the missing value, raised before tapOnDisclosure returns.
        QCOMPARE(alertTexts(), QStringList { LocalizedStrings::Error() + ": " + message });
        QCOMPARE(grid->started, 0);
        QVERIFY(m_bridge->requests().isEmpty());
        // A refused login leaves the app token from init unchanged.
        QCOMPARE(BridgeCaller::AppToken(), kToken);
    }
};

// Creates the application object and runs every private slot in order. The moc include follows
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPostgreSqlScreens)
#include "tst_postgresqlscreens.moc"
