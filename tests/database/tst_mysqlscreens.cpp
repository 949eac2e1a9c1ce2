/*
 * Tests the MySQL module's screen records as MySqlScreenFactory builds them: which bridge call
 * each screen's rows load from, its toolbar and links, its designer segue, and whether its screen
 * table resolves. A Walk first opens fake grid screens for the rows a user picks on the way, so
 * each screen under test gets the parent node those screens hand on. Each test gets a fresh
 * BridgeDouble from init(). Requests are routed to the double through BridgeCaller and recorded
 * there, so a test can read back the type, method and parameters that were sent. cleanup() resets
 * the alerts, the double and the device idiom between tests.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "demo/bridge/BridgeDouble.h"
#include "modules/database/mysql/MySqlBridgeDataController.h"
#include "modules/database/mysql/MySqlBridgeScreenData.h"
#include "modules/database/mysql/MySqlScreenFactory.h"
#include "platform/AlertCenter.h"
#include "platform/DeviceProfile.h"
#include "screens/ButtonCode.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/ScreenTableCheck.h"
#include "support/TableFixtures.h"
#include "support/TestBridge.h"
#include "views/navigation/Storyboard.h"

#include <QScopeGuard>

#include <vector>

namespace {

// App token given to BridgeCaller in init(); every expected call lists it as its first parameter.
const QString kToken = QStringLiteral("T");

// Set bits of the record's toolbar mask in the order setBits() gives them, or an empty list when
// the record has no button bits.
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
    // Each step becomes a FakeGridScreen opened below the previous step's node. Its table has one
    // row, and that row is selected. With no steps, m_node stays null and the screen under test
    // opens with no parent.
    explicit Walk(const QStringList &steps)
    {
        for (const QString &step : steps) {
            const QString id = step.section(QLatin1Char(':'), 0, 0);
            QList<QPair<QString, QString>> columns;
            QJsonArray values;
            for (const QString &cell :
                step.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // Only the column names are used to look values up, so the titles are left empty.
                columns.append({ cell.section(QLatin1Char('='), 0, 0), QString() });
                values.append(cell.section(QLatin1Char('='), 1));
            }
            // The raw controller is handed to the FakeGridScreen built on the next line.
            auto *controller = new TableDataController;
            // std::move here is only a cast, so GetScreen has already seen m_node.get() before the
            // constructor takes the node over. Each screen then owns the chain of nodes above it.
            auto screen = std::make_unique<FakeGridScreen>(
                MySqlScreenFactory::GetScreen(id, m_node.get()), controller, std::move(m_node));
            showTable(controller, tableOf(columns, { values }));
            // Selecting row 0 is what makes createParent() carry that row's values to the next
            // screen.
            screen->selected = 0;
            m_node = screen->createParent();
            m_screens.push_back(std::move(screen));
        }
    }
    // The node the next screen is opened with.
    std::unique_ptr<Parent> takeNode() { return std::move(m_node); }

private:
    // Kept alive for the whole walk, because each node still points at the screen that made it.
    std::vector<std::unique_ptr<FakeGridScreen>> m_screens;
    std::unique_ptr<Parent> m_node;
};

// One row of the load test. The id is both the data tag and the screen identifier, and an empty
// type and method mean the screen sends no call.
struct LoadCase
{
    const char *id;
    QStringList walk;
    const char *type;
    const char *method;
    QJsonArray parameters;
};

QList<LoadCase> loadCases()
{
    // Walk steps shared by most cases: pick schema "shop", then table "orders". The expected
    // parameters below come from these values.
    const QString db = QStringLiteral("SCREEN_MYSQL_DATABASES:SCHEMA_NAME=shop");
    const QString table = QStringLiteral("SCREEN_MYSQL_TABLE:TABLE_NAME=orders");
    const char *database = "Velmora.Bridge.MySql.Database, Velmora.Bridge.MySql";
    const char *tables = "Velmora.Bridge.MySql.Table, Velmora.Bridge.MySql";
    const char *view = "Velmora.Bridge.MySql.View, Velmora.Bridge.MySql";
    const char *procedure = "Velmora.Bridge.MySql.Procedure, Velmora.Bridge.MySql";
    const char *function = "Velmora.Bridge.MySql.Function, Velmora.Bridge.MySql";
    // Schema-level calls send the token and the schema. Table-level calls send the token, then the
    // table, then the schema.
    const QJsonArray inDb { kToken, "shop" };
    const QJsonArray inTable { kToken, "orders", "shop" };
    // The row named "Columns" is the view screen's child as the table names it. The designer row
    // expects no parameters because the test checks its parameter source instead of loading.
    return {
        { "SCREEN_MYSQL_HOME", {}, "", "", {} },
        { "SCREEN_MYSQL_DATABASES", {}, database, "Databases", { kToken } },
        { "SCREEN_MYSQL_USERS", {}, "Velmora.Bridge.MySql.User, Velmora.Bridge.MySql",
            "GetAllUsers", { kToken } },
        { "SCREEN_MYSQL_DATABASE", { db }, "", "", {} },
        { "SCREEN_MYSQL_TABLE", { db }, tables, "Tables", inDb },
        { "SCREEN_MYSQL_TABLE_HOME", { db, table }, "", "", {} },
        { "SCREEN_MYSQL_VIEW", { db }, view, "Views", inDb },
        { "SCREEN_MYSQL_PROCEDURE", { db }, procedure, "Procedures", inDb },
        { "SCREEN_MYSQL_FUNCTION", { db }, function, "Functions", inDb },
        { "SCREEN_MYSQL_INDEX", { db }, database, "Indexes", inDb },
        { "SCREEN_MYSQL_TRIGGER", { db }, database, "Triggers", inDb },
        { "SCREEN_MYSQL_TABLE_COLUMN", { db, table }, tables, "Columns", inTable },
        { "SCREEN_MYSQL_TABLE_BROWSE_ID", { db, table }, tables, "Browse", inTable },
        { "SCREEN_MYSQL_TABLE_INDEX", { db, table }, tables, "Indexes", inTable },
        { "SCREEN_MYSQL_TABLE_CONSTRAINT", { db, table }, tables, "Constraints", inTable },
        { "SCREEN_MYSQL_TABLE_TRIGGER", { db, table }, tables, "Triggers", inTable },
        // Index and table both come from the index row.
        { "SCREEN_MYSQL_INDEX_COLUMNS",
            { db, QStringLiteral("SCREEN_MYSQL_INDEX:INDEX_NAME=ix_a,TABLE_NAME=orders") },
            database, "IndexColumns", { kToken, "ix_a", "orders", "shop" } },
        { "SCREEN_MYSQL_TABLE_INDEX_COLUMNS",
            { db, table, QStringLiteral("SCREEN_MYSQL_TABLE_INDEX:INDEX_NAME=ix_b") }, tables,
            "IndexColumns", { kToken, "ix_b", "orders", "shop" } },
        { "SCREEN_MYSQL_TABLE_CONSTRAINT_COLUMNS",
            { db, table, QStringLiteral("SCREEN_MYSQL_TABLE_CONSTRAINT:CONSTRAINT_NAME=fk_c") },
            tables, "ConstraintColumns", { kToken, "fk_c", "orders", "shop" } },
        { "Columns", { db, QStringLiteral("SCREEN_MYSQL_VIEW:TABLE_NAME=v_orders") }, view,
            "Columns", { kToken, "v_orders", "shop" } },
        { "SCREEN_MYSQL_PROCEDURE_ARGUMENTS",
            { db, QStringLiteral("SCREEN_MYSQL_PROCEDURE:SPECIFIC_NAME=p_calc") }, procedure,
            "Arguments", { kToken, "p_calc", "shop" } },
        { "SCREEN_MYSQL_FUNCTION_ARGUMENTS",
            { db, QStringLiteral("SCREEN_MYSQL_FUNCTION:SPECIFIC_NAME=f_tax") }, function,
            "Arguments", { kToken, "f_tax", "shop" } },
        // The designer's parameters come from its own data controller.
        { "SCREEN_MYSQL_TABLE_ADD_EDIT_ID", { db }, tables, "Columns", {} },
        { "SCREEN_QUERY_DATABASE", { db }, "", "", {} },
        { "SCREEN_QUERY_STUDIO", { db }, "", "", {} },
    };
}

} // namespace

// Test slots run in the order they are declared. init() and cleanup() wrap each one around the
// state set up once in initTestCase().
class TestMySqlScreens : public QObject
{
    Q_OBJECT
private:
    // Application root prepared once for the whole run; initTestCase() fails if it cannot be set
    // up.
    FreshAppRoot m_appRoot;
    // Recorded double that answers every bridge request. It is rebuilt in init() so each test
    // reads only its own calls.
    std::unique_ptr<BridgeDouble> m_bridge;
    // Bridge built over the double. BridgeCaller is pointed at it, so it has to stay alive while
    // any screen loads.
    std::unique_ptr<Bridge> m_record;

private slots:
    // Views, scenes and modules must be registered before any factory lookup.
    // theDesignerOpensThroughItsSegue repeats the last two registrations when it restores the
    // storyboard.
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp());
        registerViewClasses();
        registerViewScenes();
        registerModules();
    }

    void init()
    {
        m_bridge = std::make_unique<BridgeDouble>();
        // Any request with no scripted reply gets the same successful matrix reply, so every
        // screen's load can complete.
        m_bridge->setFallback([](const BridgeDouble::Request &) {
            return BridgeDouble::Reply::json(BridgeDouble::matrixSuccess(
                QStringLiteral("T"), { { QStringLiteral("X"), QStringLiteral("X") } }, {}));
        });
        m_record.reset(makeBridge(*m_bridge, 10));
        BridgeCaller::setBridgeUrl(m_record.get());
        BridgeCaller::setAppToken(kToken);
    }

    // Dismissing alerts and resetting the idiom to Pad stop a failed or phone-mode test from
    // leaking into the next one.
    void cleanup()
    {
        AlertCenter::instance()->dismissAll();
        m_bridge.reset();
        DeviceProfile::current().setIdiom(DeviceProfile::Pad);
    }

    // Every screen of the table, opened below the screens a user passes on
    // the way: the call its rows come from, or none.
    void everyScreenLoadsFromItsCall_data()
    {
        // The id column is carried by the data tag rather than a column, because QTest::newRow
        // needs a tag anyway.
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("parameters");
        for (const LoadCase &c : loadCases()) {
            QTest::newRow(c.id) << c.walk << QString::fromLatin1(c.type)
                                << QString::fromLatin1(c.method) << c.parameters;
        }
    }
    // For each case: build the record below its walk, check its bridge identity, then run its
    // controller's load and compare the single recorded call with the case.
    void everyScreenLoadsFromItsCall()
    {
        QFETCH(QStringList, walk);
        QFETCH(QString, type);
        QFETCH(QString, method);
        QFETCH(QJsonArray, parameters);
        // The data tag is the screen identifier, taken from LoadCase::id.
        const QString id = QString::fromLatin1(QTest::currentDataTag());

        Walk above(walk);
        std::unique_ptr<Parent> node = above.takeNode();
        // The caller owns this raw record. It is deleted directly in the designer branch and
        // otherwise handed to FakeGridScreen.
        ScreenData *record = MySqlScreenFactory::GetScreen(id, node.get());
        auto *bridge = qobject_cast<BridgeScreenData *>(record);
        QVERIFY(bridge);
        QCOMPARE(bridge->application(), APP_MYSQL);
        QCOMPARE(bridge->brigeType(), type);
        QCOMPARE(bridge->bridgeMethod(), method);
        // The designer takes its parameters from its own data controller, so only the parameter
        // source is checked and no load is run.
        if (id == QLatin1String("SCREEN_MYSQL_TABLE_ADD_EDIT_ID")) {
            QCOMPARE(bridge->determinBridgeParameters(), QStringLiteral("tableParameters"));
            delete record;
            return;
        }

        // A null meta-object fails the test, with the controller class name the record gives as
        // the message.
        const QMetaObject *controllerClass = record->dataController();
        QVERIFY2(controllerClass, qPrintable(record->dataControllerClass().name()));
        // Built through QMetaObject::newInstance with a null parent, so the class must declare an
        // invokable constructor taking a QObject pointer.
        auto *controller = qobject_cast<BaseDataController *>(
            controllerClass->newInstance(Q_ARG(QObject *, nullptr)));
        QVERIFY(controller);
        FakeGridScreen screen(record, controller, std::move(node));
        screen.refreshing = true;
        // Only table controllers are asked to load; any other controller sends nothing here.
        if (auto *table = qobject_cast<TableDataController *>(controller))
            table->loadData(screen.parentNode());
        if (type.isEmpty()) {
            // Nothing is sent: the client would have said so at once.
            QCOMPARE(screen.started, 0);
            return;
        }
        // QTRY_COMPARE spins the event loop until the reply from the double has been handled, or
        // the timeout fails the test.
        QTRY_COMPARE(screen.completed, 1);
        // Exactly one matching request proves the load neither skipped nor repeated the call.
        const QList<BridgeDouble::Request> calls = m_bridge->requestsFor(type, method);
        QCOMPARE(calls.size(), 1);
        QVERIFY(calls.first().isMatrix());
        QCOMPARE(calls.first().parameters(), parameters);
    }

    // What a record carries besides its call: the toolbar by device, where
    // its rows lead, its heading and its tag.
    void recordsOfTheTable()
    {
        // The toolbar depends on the device idiom at the time the record is built, so the idiom is
        // set before each GetScreen.
        DeviceProfile::current().setIdiom(DeviceProfile::Pad);
        std::unique_ptr<ScreenData> tablet(
            MySqlScreenFactory::GetScreen(QStringLiteral("SCREEN_MYSQL_TABLE"), nullptr));
        // On a tablet, buttons 1, 2 and 3 are present and 30 is absent. The phone set below drops
        // 1 to 3 and adds 30.
        QCOMPARE(buttonsOf(*tablet), (QList<quint32> { 1, 2, 3, 4, 5, 7, 8, 12, 27, 35, 40 }));
        QVERIFY(tablet->disclosure());
        QCOMPARE(tablet->childscreen(), QStringLiteral("SCREEN_MYSQL_TABLE_HOME"));
        QCOMPARE(qobject_cast<BridgeScreenData *>(tablet.get())->bridgeEntity(),
            QStringLiteral("TABLE"));
        DeviceProfile::current().setIdiom(DeviceProfile::Phone);
        std::unique_ptr<ScreenData> phone(
            MySqlScreenFactory::GetScreen(QStringLiteral("SCREEN_MYSQL_TABLE"), nullptr));
        QCOMPARE(buttonsOf(*phone), (QList<quint32> { 4, 5, 7, 8, 12, 27, 30, 35, 40 }));

        // Triggers lead nowhere; the index columns name their index.
        std::unique_ptr<ScreenData> triggers(
            MySqlScreenFactory::GetScreen(QStringLiteral("SCREEN_MYSQL_TABLE_TRIGGER"), nullptr));
        // Triggers show no disclosure and name no child screen.
        QVERIFY(!triggers->disclosure());
        QVERIFY(triggers->childscreen().isEmpty());
        std::unique_ptr<ScreenData> indexColumns(
            MySqlScreenFactory::GetScreen(QStringLiteral("SCREEN_MYSQL_INDEX_COLUMNS"), nullptr));
        auto *bridge = qobject_cast<BridgeScreenData *>(indexColumns.get());
        QCOMPARE(bridge->keyFields(), QStringList { QStringLiteral("COLUMN_NAME") });
        QCOMPARE(bridge->titleField(), QStringLiteral("INDEX_NAME"));

        // The module's home is a menu headed by the server's name.
        std::unique_ptr<ScreenData> home(ScreenFactory::GetScreen(SCREEN_MYSQL_HOME, nullptr));
        // A MySQL list screen to enter from. Its application tag and segue are what the generic
        // ScreenFactory passes on to the screens opened below it.
        ScreenData list;
        list.setApplication(APP_MYSQL);
        list.setToSegue(SEGUE_MENUS1);
        Parent listNode;
        listNode.setScreen(&list);
        // Entered through the generic factory, the home screen is still a MySqlBridgeScreenData
        // that lists the users and databases screens as menu items.
        std::unique_ptr<ScreenData> entered(
            ScreenFactory::GetScreen(SCREEN_MYSQL_HOME, &listNode));
        QVERIFY(qobject_cast<MySqlBridgeScreenData *>(entered.get()));
        QVERIFY(entered->contentismenu());
        QCOMPARE(entered->toSegue(), SEGUE_MENUS1);
        QCOMPARE(entered->childScreens(),
            (QStringList {
                QStringLiteral("SCREEN_MYSQL_USERS"), QStringLiteral("SCREEN_MYSQL_DATABASES") }));
        QCOMPARE(
            qobject_cast<BridgeScreenData *>(entered.get())->titleField(), QStringLiteral("name"));

        // An identifier no row names: the tag, the segue and the identifier.
        std::unique_ptr<ScreenData> unknown(
            ScreenFactory::GetScreen(QStringLiteral("SCREEN_MYSQL_NOPE"), &listNode));
        // An identifier missing from the table still gets a MySQL record with the parent's segue
        // and its own id, but no call and no controller.
        auto *bare = qobject_cast<MySqlBridgeScreenData *>(unknown.get());
        QVERIFY(bare);
        QCOMPARE(bare->application(), APP_MYSQL);
        QCOMPARE(bare->id(), QStringLiteral("SCREEN_MYSQL_NOPE"));
        QCOMPARE(bare->toSegue(), SEGUE_MENUS1);
        QVERIFY(bare->bridgeMethod().isEmpty());
        QVERIFY(!bare->dataController());

        // The query screens carry the tag of the screen they were opened from.
        ScreenData other;
        // A parent from another application shows that the query studio takes its tag from the
        // screen it was opened from, not from the MySQL module.
        other.setApplication(QStringLiteral("APP_OTHER"));
        Parent otherNode;
        otherNode.setScreen(&other);
        std::unique_ptr<ScreenData> studio(
            MySqlScreenFactory::GetScreen(SCREEN_QUERY_STUDIO, &otherNode));
        QCOMPARE(studio->application(), QStringLiteral("APP_OTHER"));
        QVERIFY(!studio->disclosure());
        QCOMPARE(studio->childscreen(), SCREEN_QUERY_RESULT);
        // Query studio toolbar: buttons 9, 12, 31 and 32.
        QCOMPARE(buttonsOf(*studio), (QList<quint32> { 9, 12, 31, 32 }));
    }

    // What the table names is there (the shared table check): classes (the
    // table designer's too), operations, images, the screens its rows lead
    // to and read from, the segues the module performs.
    void everythingTheTableNamesResolves()
    {
        // The list names the segues the table may use. Every problem found is joined one per line
        // into the failure message.
        const QStringList problems = ScreenTableCheck::problems(MySqlScreenFactory::screenTable(),
            ExpectedScreenTables::mySql(),
            { SEGUE_MENUS1, SEGUE_QUERY, SEGUE_QUERY_STUDIO, "SEGUE_MYSQL_TABLE" });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Add and Edit on the tables screen open the designer through its segue,
    // naming the designer's screen: the tables screen's own record still
    // leads to a table's objects, during the segue as after it. Elsewhere
    // they open nothing.
    void theDesignerOpensThroughItsSegue()
    {
        // The designer segue is mapped to a scene class only for this test.
        Storyboard::registerSegue(
            QStringLiteral("SEGUE_MYSQL_TABLE"), QStringLiteral("MainCollectionViewController"));
        // Runs even when a comparison fails. It clears the storyboard and restores the
        // registrations initTestCase() made, so the extra segue does not reach later tests.
        const auto restore = qScopeGuard([] {
            Storyboard::clear();
            registerViewScenes();
            registerModules();
        });
        for (const QString &id :
            { QStringLiteral("SCREEN_MYSQL_TABLE"), QStringLiteral("SCREEN_MYSQL_VIEW") }) {
            // Runs the same steps on the tables screen and the views screen; only the first is
            // expected to open the designer.
            auto *controller = new MySqlBridgeDataController;
            FakeGridScreen screen(MySqlScreenFactory::GetScreen(id, nullptr), controller);
            showTable(controller, tableOf({ { "TABLE_NAME", "Table" } }, { { "orders" } }));
            screen.selected = 0;
            // Add and Edit each perform a segue on the tables screen, which is why two identical
            // entries are expected, each written as segue>screen.
            controller->addRow();
            controller->editRow();
            const bool tables = id == QLatin1String("SCREEN_MYSQL_TABLE");
            QCOMPARE(screen.segues,
                tables ? QStringList(2, "SEGUE_MYSQL_TABLE>SCREEN_MYSQL_TABLE_ADD_EDIT_ID")
                       : QStringList());
            // The record's child screen is the same after both segues, so opening the designer
            // does not change where a row leads.
            QCOMPARE(screen.screen()->childscreen(),
                tables ? QStringLiteral("SCREEN_MYSQL_TABLE_HOME") : QStringLiteral("Columns"));
        }
    }

    // The cases above are the whole table.
    void theCasesCoverTheTable()
    {
        QStringList ids;
        for (const ScreenRow &row : MySqlScreenFactory::screenTable().rows())
            ids.append(row.id);
        QStringList cases;
        for (const LoadCase &c : loadCases())
            cases.append(QString::fromLatin1(c.id));
        // Comparing the sorted lists shows that both hold the same identifiers, including how
        // often each appears, so a duplicate or missing case fails.
        ids.sort();
        cases.sort();
        QCOMPARE(cases, ids);
    }
};

// Builds the test executable's main(), which creates a QApplication and runs every private slot in
// order.
QTEST_MAIN(TestMySqlScreens)
#include "tst_mysqlscreens.moc"
