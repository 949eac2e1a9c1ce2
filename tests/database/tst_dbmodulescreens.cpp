/*
 * Checks the screens of three database modules against a bridge double. A Walk builds the chain of
 * grid screens a user would have passed through, each with one selected row, and hands its last
 * parent node to the screen under test. That screen's data is then checked for the bridge service,
 * method and exact parameters of the one call it sends. Other tests compare the modules' screen
 * tables with the expected tables, and run the server lists' logins and form checks and the
 * modules' script, drop, dependency and file actions. init() gives each test a new app root,
 * delegate, bridge double and tokens, and cleanup() tears them down again.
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
#include "modules/database/access/AccessBridgeDataController.h"
#include "modules/database/access/AccessBridgeScreenData.h"
#include "modules/database/access/AccessDataController.h"
#include "modules/database/access/AccessScreenFactory.h"
#include "modules/database/db2/DB2BridgeScreenData.h"
#include "modules/database/db2/DB2DataController.h"
#include "modules/database/db2/DB2ScreenFactory.h"
#include "modules/database/oracle/OracleBridgeDataController.h"
#include "modules/database/oracle/OracleBridgeScreenData.h"
#include "modules/database/oracle/OracleDataController.h"
#include "modules/database/oracle/OracleDialect.h"
#include "modules/database/oracle/OracleScreenFactory.h"
#include "platform/AlertCenter.h"
#include "platform/DeviceProfile.h"
#include "screens/ButtonCode.h"
#include "screens/ClassRegistry.h"
#include "screens/FileInfo.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"
#include "screens/TableDataController.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/ScreenTableCheck.h"
#include "support/TableFixtures.h"
#include "support/TestBridge.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"

#include <QNetworkProxy>

#include <functional>
#include <vector>

namespace {

// The app token the bridge caller sends as the first parameter of every module call; the expected
// parameter arrays start with it.
const QString kToken = QStringLiteral("T");
// The bridge token; login passwords are sent encrypted with it and read back in loginParameters
// with BridgeDouble::readSecret.
const QString kBridgeToken = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX");

using Factory = std::function<ScreenData *(const QString &, Parent *)>;

// Any module name other than the first two is treated as Access, so a misspelled module name
// quietly uses the Access factory.
ScreenData *screenOf(const QString &module, const QString &id, Parent *node)
{
    if (module == QLatin1String("Oracle"))
        return OracleScreenFactory::GetScreen(id, node);
    if (module == QLatin1String("DB2"))
        return DB2ScreenFactory::GetScreen(id, node);
    return AccessScreenFactory::GetScreen(id, node);
}

// Same name dispatch as screenOf, for the module's static screen table.
const ModuleScreenTable &tableOfModule(const QString &module)
{
    if (module == QLatin1String("Oracle"))
        return OracleScreenFactory::screenTable();
    if (module == QLatin1String("DB2"))
        return DB2ScreenFactory::screenTable();
    return AccessScreenFactory::screenTable();
}

// Same name dispatch again, for the table the module's screen table is expected to match.
ExpectedScreenTable expectedOfModule(const QString &module)
{
    if (module == QLatin1String("Oracle"))
        return ExpectedScreenTables::oracle();
    if (module == QLatin1String("DB2"))
        return ExpectedScreenTables::db2();
    return ExpectedScreenTables::access();
}

// Builds the full service name from the short one: both %1 markers take the module and %2 the
// name, so ("DB2", "Table") yields the DB2 assembly's Table service followed by a comma and the
// assembly name.
QString service(const QString &module, const char *name)
{
    return QStringLiteral("Velmora.Bridge.%1.%2, Velmora.Bridge.%1")
        .arg(module, QLatin1String(name));
}

// The screens a user went through, each with the row selected there:
// "SCREEN_ID:COLUMN=value,COLUMN=value".
class Walk
{
public:
    // Steps are used in order, and each screen is created with the node of the step before it; the
    // first step gets a null node.
    Walk(const QString &module, const QStringList &steps)
    {
        for (const QString &step : steps) {
            // The screen id is the text before the first colon; for
            // "SCREEN_DB2_VIEW:VIEWNAME=EMP_VIEW,VIEWSCHEMA=OTHERSCHEMA" that is SCREEN_DB2_VIEW.
            const QString id = step.section(QLatin1Char(':'), 0, 0);
            QList<QPair<QString, QString>> columns;
            QJsonArray values;
            // Each comma-separated cell becomes a column named by the text before '=' and a value
            // from the text after it, so the example gives columns VIEWNAME and VIEWSCHEMA and the
            // row {EMP_VIEW, OTHERSCHEMA}; a step without cells gives an empty row.
            for (const QString &cell :
                step.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                columns.append({ cell.section(QLatin1Char('='), 0, 0), QString() });
                values.append(cell.section(QLatin1Char('='), 1));
            }
            auto *controller = new TableDataController;
            // m_node.get() is evaluated before the FakeGridScreen constructor takes ownership of
            // the moved node, so the screen data still sees the parent node.
            auto screen = std::make_unique<FakeGridScreen>(
                screenOf(module, id, m_node.get()), controller, std::move(m_node));
            showTable(controller, tableOf(columns, { values }));
            // Selecting row 0 makes createParent() build the next node from the row just shown.
            screen->selected = 0;
            m_node = screen->createParent();
            // The screens are kept for the Walk's lifetime; callers keep the Walk alive while they
            // use the node they took.
            m_screens.push_back(std::move(screen));
        }
    }
    // Returns the last step's node, null for an empty walk; a second call also returns null
    // because the node has been moved out.
    std::unique_ptr<Parent> takeNode() { return std::move(m_node); }

private:
    std::vector<std::unique_ptr<FakeGridScreen>> m_screens;
    std::unique_ptr<Parent> m_node;
};

// One screen to load, with the walk that leads to it and the single bridge call it is expected to
// send.
struct LoadCase
{
    QString module;
    // The data row name; equal to id except for the two Oracle rows that reach the same screen
    // from a procedure.
    QString tag;
    QString id;
    QStringList walk;
    QString service; // short: "Table"; empty: no call
    QString method;
    // The exact JSON array the call must carry, app token first.
    QJsonArray parameters;
};

// u, t, v, p and pk are walk steps selecting a user, table, view, procedure and package; ofUser
// and ofTable are the parameter arrays of calls made under that user and under that table.
QList<LoadCase> oracleCases()
{
    const QString m = QStringLiteral("Oracle");
    const QString u = QStringLiteral("SCREEN_ORACLE_USERS:USERNAME=HR");
    const QString t = QStringLiteral("SCREEN_ORACLE_TABLE:TABLE_NAME=EMPLOYEES");
    const QString v = QStringLiteral("SCREEN_ORACLE_VIEW:VIEW_NAME=EMP_DETAILS");
    const QString p = QStringLiteral("SCREEN_ORACLE_PROCEDURE:OBJECT_NAME=ADD_JOB_HISTORY");
    const QString pk = QStringLiteral("SCREEN_ORACLE_PACKAGE:OBJECT_NAME=EMP_PKG");
    const QJsonArray ofUser { kToken, "HR" };
    // Table name before the owner: token, table, user.
    const QJsonArray ofTable { kToken, "EMPLOYEES", "HR" };
    // Builds a case whose tag equals its id; the two "from a procedure" rows are written out in
    // full because they need a different tag.
    const auto c = [&](const char *id, const QStringList &walk, const char *svc,
                       const char *method, const QJsonArray &parameters) {
        return LoadCase { m, QString::fromLatin1(id), QString::fromLatin1(id), walk,
            QString::fromLatin1(svc), QString::fromLatin1(method), parameters };
    };
    return {
        c("SCREEN_ORACLE_USERS", {}, "User", "GetAllUsers", { kToken }),
        c("SCREEN_ORACLE_USER_HOME", { u }, "", "", {}),
        c("SCREEN_ORACLE_TABLE_HOME", { u, t }, "", "", {}),
        c("SCREEN_ORACLE_VIEW_HOME_ID", { u, v }, "", "", {}),
        c("SCREEN_ORACLE_TABLE", { u }, "Table", "Tables", ofUser),
        c("SCREEN_ORACLE_VIEW", { u }, "View", "Views", ofUser),
        c("SCREEN_ORACLE_INDEX", { u }, "Database", "Indexes", ofUser),
        c("SCREEN_ORACLE_INDEX_COLUMNS", { u, "SCREEN_ORACLE_INDEX:INDEX_NAME=EMP_NAME_IX" },
            "Database", "IndexColumns", { kToken, "EMP_NAME_IX", "HR" }),
        c("SCREEN_ORACLE_PACKAGE", { u }, "Package", "Packages", ofUser),
        c("SCREEN_ORACLE_PACKAGE_CHILDREN", { u, pk }, "Package", "Children",
            { kToken, "EMP_PKG", "HR" }),
        c("SCREEN_ORACLE_PACKAGE_ARGUMENTS",
            { u, pk, "SCREEN_ORACLE_PACKAGE_CHILDREN:PROCEDURE_NAME=HIRE" }, "Package",
            "Arguments", { kToken, "HIRE", "EMP_PKG", "HR" }),
        c("SCREEN_ORACLE_PROCEDURE", { u }, "Procedure", "Procedures", ofUser),
        c("SCREEN_ORACLE_PROCEDURE_ARGUMENTS", { u, p }, "Procedure", "Arguments",
            { kToken, "ADD_JOB_HISTORY", "HR" }),
        c("SCREEN_ORACLE_FUNCTION", { u }, "Function", "Functions", ofUser),
        c("SCREEN_ORACLE_FUNCTION_ARGUMENTS",
            { u, "SCREEN_ORACLE_FUNCTION:OBJECT_NAME=GET_SALARY" }, "Function", "Arguments",
            { kToken, "GET_SALARY", "HR" }),
        c("SCREEN_ORACLE_TRIGGER", { u }, "Database", "Triggers", ofUser),
        c("SCREEN_ORACLE_TYPE", { u }, "Database", "Types", ofUser),
        c("SCREEN_ORACLE_SEQUENCE", { u }, "Database", "Sequences", ofUser),
        c("SCREEN_ORACLE_SYNONYM", { u }, "Database", "Synonyms", ofUser),
        c("SCREEN_ORACLE_TABLE_BROWSE_ID", { u, t }, "Table", "Browse", ofTable),
        c("SCREEN_ORACLE_TABLE_COLUMN", { u, t }, "Table", "Columns", ofTable),
        c("SCREEN_ORACLE_TABLE_CONSTRAINT", { u, t }, "Table", "Constraints", ofTable),
        // The table and the constraint only, without the user.
        c("SCREEN_ORACLE_TABLE_CONSTRAINT_COLUMNS",
            { u, t, "SCREEN_ORACLE_TABLE_CONSTRAINT:CONSTRAINT_NAME=EMP_DEPT_FK" }, "Table",
            "ConstraintColumns", { kToken, "EMPLOYEES", "EMP_DEPT_FK" }),
        c("SCREEN_ORACLE_TABLE_INDEX", { u, t }, "Table", "Indexes", ofTable),
        c("SCREEN_ORACLE_TABLE_INDEX_COLUMNS",
            { u, t, "SCREEN_ORACLE_TABLE_INDEX:INDEX_NAME=EMP_NAME_IX" }, "Table", "IndexColumns",
            { kToken, "EMP_NAME_IX", "HR" }),
        c("SCREEN_ORACLE_TABLE_TRIGGER", { u, t }, "Table", "Triggers", ofTable),
        c("SCREEN_ORACLE_VIEW_COLUMN", { u, v }, "View", "Columns",
            { kToken, "EMP_DETAILS", "HR" }),
        c("SCREEN_ORACLE_VIEW_TRIGGER", { u, v }, "View", "Triggers",
            { kToken, "EMP_DETAILS", "HR" }),
        // From tables and views each calls its own method; from any other
        // kind the two are swapped.
        c("SCREEN_ORACLE_DEPENDENCY", { u, t }, "Database", "Dependencies", ofTable),
        c("SCREEN_ORACLE_REFERENCE", { u, t }, "Database", "References", ofTable),
        { m, "SCREEN_ORACLE_DEPENDENCY from a procedure", "SCREEN_ORACLE_DEPENDENCY", { u, p },
            "Database", "References", { kToken, "ADD_JOB_HISTORY", "HR" } },
        { m, "SCREEN_ORACLE_REFERENCE from a procedure", "SCREEN_ORACLE_REFERENCE", { u, p },
            "Database", "Dependencies", { kToken, "ADD_JOB_HISTORY", "HR" } },
        c("SCREEN_ORACLE_TABLE_ADD_EDIT_ID", { u, t }, "Table", "Columns", {}),
        c("SCREEN_QUERY_DATABASE", { u }, "", "", {}),
        c("SCREEN_QUERY_STUDIO", { u }, "", "", {}),
    };
}

// Schema steps select DB2INST1 and table steps EMPLOYEE, so inSchema and inTable carry those names
// after the token.
QList<LoadCase> db2Cases()
{
    const QString m = QStringLiteral("DB2");
    const QString s = QStringLiteral("SCREEN_DB2_SCREEN_DB2_SCHEMA:SCHEMANAME=DB2INST1");
    const QString t = QStringLiteral("SCREEN_DB2_TABLE:TABNAME=EMPLOYEE");
    // The view row carries its own schema, which differs from the selected schema so the
    // view-column cases can tell which one is sent.
    const QString v = QStringLiteral("SCREEN_DB2_VIEW:VIEWNAME=EMP_VIEW,VIEWSCHEMA=OTHERSCHEMA");
    const QJsonArray inSchema { kToken, "DB2INST1" };
    const QJsonArray inTable { kToken, "EMPLOYEE", "DB2INST1" };
    const auto c = [&](const char *id, const QStringList &walk, const char *svc,
                       const char *method, const QJsonArray &parameters) {
        return LoadCase { m, QString::fromLatin1(id), QString::fromLatin1(id), walk,
            QString::fromLatin1(svc), QString::fromLatin1(method), parameters };
    };
    return {
        c("SCREEN_DB2_SCREEN_DB2_SCHEMA", {}, "Database", "Schemas", { kToken }),
        c("SCREEN_DB2_SCHEMA_HOME", { s }, "", "", {}),
        c("SCREEN_DB2_TABLE", { s }, "Table", "Tables", inSchema),
        c("SCREEN_DB2_TABLE_HOME", { s, t }, "", "", {}),
        c("SCREEN_DB2_TABLE_COLUMN", { s, t }, "Table", "Columns", inTable),
        c("SCREEN_DB2_TABLE_BROWSE", { s, t }, "Table", "Browse", inTable),
        c("SCREEN_DB2_TABLE_INDEX", { s, t }, "Table", "Indexes", inTable),
        c("SCREEN_DB2_TABLE_INDEX_COLUMNS",
            { s, t, "SCREEN_DB2_TABLE_INDEX:INDNAME=XEMP2,INDSCHEMA=IXS" }, "Table",
            "IndexColumns", { kToken, "XEMP2", "IXS" }),
        c("SCREEN_DB2_TABLE_CONSTRAINT", { s, t }, "Table", "Constraints", inTable),
        c("SCREEN_DB2_TABLE_CONSTRAINT_COLUMNS",
            { s, t, "SCREEN_DB2_TABLE_CONSTRAINT:CONSTNAME=RED" }, "Table", "ConstraintColumns",
            { kToken, "RED", "EMPLOYEE", "DB2INST1" }),
        c("SCREEN_DB2_TABLE_TRIGGER", { s, t }, "Table", "Triggers", inTable),
        c("SCREEN_DB2_VIEW", { s }, "View", "Views", inSchema),
        c("SCREEN_DB2_VIEW_HOME", { s, v }, "", "", {}),
        // The view's own schema, not the schemas screen's.
        c("SCREEN_DB2_VIEW_COLUMN", { s, v }, "View", "Columns",
            { kToken, "EMP_VIEW", "OTHERSCHEMA" }),
        c("SCREEN_DB2_VIEW_TRIGGER", { s, v }, "View", "Triggers",
            { kToken, "EMP_VIEW", "OTHERSCHEMA" }),
        c("SCREEN_DB2_ALIASE", { s }, "Table", "Aliases", inSchema),
        c("SCREEN_DB2_NICKNAME", { s }, "Table", "NickNames", inSchema),
        c("SCREEN_DB2_TRIGGER", { s }, "Database", "Triggers", inSchema),
        c("SCREEN_DB2_INDEX", { s }, "Database", "Indexes", inSchema),
        c("SCREEN_DB2_INDEX_COLUMNS", { s, "SCREEN_DB2_INDEX:INDNAME=XEMP2,INDSCHEMA=IXS" },
            "Database", "IndexColumns", { kToken, "XEMP2", "IXS" }),
        // Not limited to the schema.
        c("SCREEN_DB2_TABLESPACE", { s }, "Database", "TableSpaces", { kToken }),
        c("SCREEN_DB2_APPLICATION_OBJECTS", { s }, "", "", {}),
        c("SCREEN_DB2_APPLICATION_OBJECT_PROCEDURE", { s }, "Procedure", "Procedures", inSchema),
        c("SCREEN_DB2_PROCEDURE_ARGUMENTS",
            { s, "SCREEN_DB2_APPLICATION_OBJECT_PROCEDURE:ROUTINENAME=RAISE_SALARY" }, "Procedure",
            "Arguments", { kToken, "RAISE_SALARY", "DB2INST1" }),
        c("SCREEN_DB2_APPLICATION_OBJECT_FUNCTION", { s }, "Function", "Functions", inSchema),
        c("SCREEN_DB2_FUNCTION_ARGUMENTS",
            { s, "SCREEN_DB2_APPLICATION_OBJECT_FUNCTION:ROUTINENAME=BONUS_OF" }, "Function",
            "Arguments", { kToken, "BONUS_OF", "DB2INST1" }),
        c("SCREEN_DB2_APPLICATION_OBJECT_PACKAGE", { s }, "Database", "Packages", inSchema),
        c("SCREEN_DB2_APPLICATION_OBJECT_STRU_TYPE", { s }, "Type", "StructTypes", inSchema),
        c("SCREEN_DB2_STRUCT_TYPE_ARGUMENTS",
            { s, "SCREEN_DB2_APPLICATION_OBJECT_STRU_TYPE:TYPENAME=ADDRESS_T" }, "Type",
            "Arguments", { kToken, "ADDRESS_T", "DB2INST1" }),
        c("SCREEN_DB2_APPLICATION_OBJECT_DIST_TYPE", { s }, "Type", "DistinctTypes", inSchema),
        c("SCREEN_DB2_USERGROUPS", { s }, "", "", {}),
        c("SCREEN_DB2_USER_GROUP_USER", { s }, "Database", "Users", inSchema),
        c("SCREEN_DB2_USER_GROUP_GROUP", { s }, "Database", "Groups", inSchema),
        c("SCREEN_QUERY_DATABASE", { s }, "", "", {}),
        c("SCREEN_QUERY_STUDIO", { s }, "", "", {}),
    };
}

// Access has no user or schema level; table, query and relation steps select by the columns Table,
// Query and Relation.
QList<LoadCase> accessCases()
{
    const QString m = QStringLiteral("Access");
    const QString t = QStringLiteral("SCREEN_ACCESS_TABLE:Table=Orders");
    const auto c = [&](const char *id, const QStringList &walk, const char *svc,
                       const char *method, const QJsonArray &parameters) {
        return LoadCase { m, QString::fromLatin1(id), QString::fromLatin1(id), walk,
            QString::fromLatin1(svc), QString::fromLatin1(method), parameters };
    };
    return {
        c("SCREEN_ACCESS_HOME", {}, "", "", {}),
        c("SCREEN_ACCESS_TABLE", {}, "Table", "Tables", { kToken }),
        c("SCREEN_ACCESS_TABLE_HOME", { t }, "", "", {}),
        c("SCREEN_ACCESS_TABLE_COLUMN", { t }, "Table", "Columns", { kToken, "Orders" }),
        c("SCREEN_ACCESS_TABLE_BROWSE", { t }, "Table", "Browse", { kToken, "Orders" }),
        c("SCREEN_ACCESS_TABLE_INDEX", { t }, "Table", "Indexes", { kToken, "Orders" }),
        c("SCREEN_ACCESS_INDEX_COUMN", { t, "SCREEN_ACCESS_TABLE_INDEX:Index=CustomerID" },
            "Table", "IndexColumns", { kToken, "Orders", "CustomerID" }),
        c("SCREEN_ACCESS_QUERY", {}, "Query", "Queries", { kToken }),
        c("SCREEN_ACCESS_QUERY_COLUMN", { "SCREEN_ACCESS_QUERY:Query=Big Orders" }, "Query",
            "Columns", { kToken, "Big Orders" }),
        c("SCREEN_ACCESS_RELATION", {}, "Relation", "Relations", { kToken }),
        c("SCREEN_ACCESS_RELATION_COLUMN", { "SCREEN_ACCESS_RELATION:Relation=CustomersOrders" },
            "Relation", "Columns", { kToken, "CustomersOrders" }),
        c("SCREEN_ACCESS_FORM", {}, "Database", "Forms", { kToken }),
        c("SCREEN_ACCESS_REPORT", {}, "Database", "Reports", { kToken }),
        c("SCREEN_ACCESS_MODULE", {}, "Database", "Modules", { kToken }),
        c("SCREEN_ACCESS_MACRO", {}, "Database", "Macros", { kToken }),
        c("SCREEN_QUERY_STUDIO", {}, "", "", {}),
    };
}

// Oracle cases first, then DB2, then Access; row names in the data table follow this order.
QList<LoadCase> allCases()
{
    return oracleCases() + db2Cases() + accessCases();
}

// Saves a complete server record of the given type named name. Passwords are stored encrypted with
// CryptoHelper; DB2 also gets port 50000 and the database SAMPLE, while Access stores an encrypted
// database password in its database field. Returns null when Save() fails.
Server *stored(int type, const QString &name)
{
    Server *record = Server::Add();
    record->setName(name);
    record->setType(type);
    record->setServer(QStringLiteral("db.example"));
    record->setPort(type == Server::DB2 ? 50000 : 0);
    record->setUser(QStringLiteral("app"));
    record->setPassword(CryptoHelper::encrypt(QStringLiteral("s3cret")));
    if (type == Server::DB2)
        record->setDatabase(QStringLiteral("SAMPLE"));
    if (type == Server::Access)
        record->setDatabase(CryptoHelper::encrypt(QStringLiteral("dbpw")));
    return record->Save() ? record : nullptr;
}

} // namespace

// The Oracle, DB2 and Access modules against the bridge double: every
// screen of their tables with the call it loads from, their logins and
// forms, and their own actions.
class TestDbModuleScreens : public QObject
{
    Q_OBJECT
private:
    // Created once in initTestCase and renewed before every test in init().
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_app;
    // The bridge double answers requests; requests() and requestsFor() show what was sent.
    std::unique_ptr<BridgeDouble> m_bridge;
    // The bridge record built around the double; BridgeCaller is pointed at it in init().
    std::unique_ptr<Bridge> m_record;

    // Shows a server list screen driven by c and loads its rows with no parent node, before the
    // test taps or saves anything.
    std::unique_ptr<FakeGridScreen> list(const QString &screen, ServerListDataController *c)
    {
        auto grid = std::make_unique<FakeGridScreen>(ScreenFactory::GetScreen(screen, nullptr), c);
        c->loadData(nullptr);
        return grid;
    }

private slots:
    void initTestCase()
    {
        // Requests to the bridge double are made without a proxy.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp());
        ApplicationPasswordStore::install();
        registerViewClasses();
        registerViewScenes();
        registerModules();
    }

    // Every test gets a new app root, delegate, preferences object and bridge double, so stored
    // servers, requests and tokens do not leak between tests.
    void init()
    {
        QVERIFY(m_appRoot.renew());
        m_app = std::make_unique<OstradaAppDelegate>();
        m_app->setCurrentPreferences(new Preferences);
        m_bridge = std::make_unique<BridgeDouble>();
        // Calls without a scripted reply get a default: a non-matrix call gets the single value
        // "the script"; a matrix call gets a one-row table whose QUERY and TEXT columns hold "the
        // query" and "the text". The script tests expect these values as the controller's extra
        // data.
        m_bridge->setFallback([](const BridgeDouble::Request &request) {
            if (!request.isMatrix())
                return BridgeDouble::Reply::json(BridgeDouble::success({ "the script" }));
            return BridgeDouble::Reply::json(BridgeDouble::matrixSuccess(QStringLiteral("T"),
                { { QStringLiteral("QUERY"), QStringLiteral("QUERY") },
                    { QStringLiteral("TEXT"), QStringLiteral("TEXT") } },
                { { QStringLiteral("the query"), QStringLiteral("the text") } }));
        });
        m_record.reset(makeBridge(*m_bridge, 10));
        // The bridge URL and both tokens are set after the bridge record exists, since the URL
        // comes from it.
        BridgeCaller::setBridgeUrl(m_record.get());
        BridgeCaller::setToken(kBridgeToken);
        BridgeCaller::setAppToken(kToken);
    }

    // Alerts are dismissed before the delegate goes away, and the device idiom returns to Pad so a
    // test that switches to phone does not affect the next one.
    void cleanup()
    {
        AlertCenter::instance()->dismissAll();
        m_bridge.reset();
        m_app.reset();
        DeviceProfile::current().setIdiom(DeviceProfile::Pad);
    }

    // One row per LoadCase; type holds the full service name, or stays empty for screens that send
    // no call.
    void everyScreenLoadsFromItsCall_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("parameters");
        for (const LoadCase &c : allCases()) {
            QTest::newRow(qPrintable(c.module + ": " + c.tag))
                << c.module << c.id << c.walk
                << (c.service.isEmpty() ? QString() : service(c.module, qPrintable(c.service)))
                << c.method << c.parameters;
        }
    }
    // Checks, for every case, the bridge type and method the screen data reports, and for most
    // cases also the single matrix request the screen's data controller sends while it loads.
    void everyScreenLoadsFromItsCall()
    {
        QFETCH(QString, module);
        QFETCH(QString, id);
        QFETCH(QStringList, walk);
        QFETCH(QString, type);
        QFETCH(QString, method);
        QFETCH(QJsonArray, parameters);
        Walk above(module, walk);
        // The node must leave the Walk before the screen data is made, so the data is built from
        // it and the fake screen can take ownership afterwards.
        std::unique_ptr<Parent> node = above.takeNode();
        ScreenData *record = screenOf(module, id, node.get());
        auto *bridge = qobject_cast<BridgeScreenData *>(record);
        QVERIFY(bridge);
        QCOMPARE(bridge->brigeType(), type);
        QCOMPARE(bridge->bridgeMethod(), method);
        // When the screen data produces bridge parameters of its own, only its type and method are
        // checked here.
        if (!bridge->determinBridgeParameters().isEmpty()) {
            delete record;
            return;
        }
        // The data controller class comes from the screen data's meta-object reference; the
        // failure message names the class when it cannot be resolved.
        const QMetaObject *controllerClass = record->dataController();
        QVERIFY2(controllerClass, qPrintable(record->dataControllerClass().name()));
        auto *controller = qobject_cast<BaseDataController *>(
            controllerClass->newInstance(Q_ARG(QObject *, nullptr)));
        QVERIFY(controller);
        FakeGridScreen screen(record, controller, std::move(node));
        // Marks the screen as refreshing before the load, as a pull to refresh would.
        screen.refreshing = true;
        // Only table data controllers are loaded; they get the fake screen's parent node, which is
        // the walk's node.
        if (auto *table = qobject_cast<TableDataController *>(controller))
            table->loadData(screen.parentNode());
        // A screen without a service must not even start a load.
        if (type.isEmpty()) {
            QCOMPARE(screen.started, 0);
            return;
        }
        // Waits for one completed load, then requires that exactly one request went to that
        // service and method, sent as a matrix call with the expected parameters.
        QTRY_COMPARE(screen.completed, 1);
        const QList<BridgeDouble::Request> calls = m_bridge->requestsFor(type, method);
        QCOMPARE(calls.size(), 1);
        QVERIFY(calls.first().isMatrix());
        QCOMPARE(calls.first().parameters(), parameters);
    }

    // The row check reports every field a record holds otherwise than
    // expected, on the device where it differs, and the screens that are
    // only on one side.
    void theRowCheckFindsSlips()
    {
        // A hand-made table with module-wide defaults of a columns row view and a generic
        // alternate row view. Row A sets its own buttons, image and entity; B overrides the
        // alternate row view with an empty reference; C uses the defaults.
        const ModuleScreenTable table(
            { .dataController = ClassReference(&TableDataController::staticMetaObject),
                .rowView = ClassReference("ColumnsRowViewController"),
                .alternateRowView = ClassReference("GenericRowViewController") },
            {
                { .id = "A",
                    .title = "A",
                    .buttons = { 4, 12 },
                    .phoneButtons = { 30 },
                    .image = "tables",
                    .entity = "TABLE" },
                { .id = "B", .title = "B", .alternateRowView = ClassReference() },
                { .id = "C", .title = "C" },
            });
        // Expected rows: A differs in title, image, entity and tablet buttons; B expects generic
        // row views on both sides; D exists only here, while C exists only in the table.
        const ExpectedScreenTable expected { APP_ORACLE,
            {
                { "A", "Tables", "views", "VIEW", { 4, 12 }, { 1 }, { 30 },
                    "ColumnsRowViewController", "GenericRowViewController" },
                { "B", "B", "", "", {}, {}, {}, "GenericRowViewController",
                    "GenericRowViewController" },
                { "D", "D", "", "", {}, {}, {}, "", "" },
            } };
        // The check's order of problems is not relied on; both lists are sorted before comparing.
        QStringList problems = ScreenTableCheck::rowProblems(table, expected);
        problems.sort();
        // According to this list, A's expected tablet buttons combine to "1, 4, 12" and its phone
        // buttons match, and B's row view comes from the module default, so it is reported as the
        // columns view.
        QStringList wanted {
            "screen A: title is \"A\", expected \"Tables\"",
            "screen A: image is \"tables\", expected \"views\"",
            "screen A: entity is \"TABLE\", expected \"VIEW\"",
            "screen A: buttons on a tablet is \"4, 12\", expected \"1, 4, 12\"",
            "screen B: row view is \"ColumnsRowViewController\", expected "
            "\"GenericRowViewController\"",
            "screen B: alternate row view is \"\", expected \"GenericRowViewController\"",
            "screen C is not expected in the table",
            "screen D is missing from the table",
        };
        wanted.sort();
        QCOMPARE(problems, wanted);
    }

    // For each module, the application name its expected table must carry and the segues its rows
    // may name; notYetBuilt is empty for all three.
    void everythingTheTablesNameResolves_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QStringList>("segues");
        QTest::addColumn<QStringList>("notYetBuilt");
        QTest::newRow("Oracle") << "Oracle" << APP_ORACLE
                                << QStringList { SEGUE_MENUS1, SEGUE_QUERY, SEGUE_QUERY_STUDIO,
                                       "SEGUE_ORACLE_TABLE" }
                                << QStringList();
        QTest::newRow("DB2") << "DB2" << APP_DB2
                             << QStringList { SEGUE_MENUS1, SEGUE_QUERY, SEGUE_QUERY_STUDIO }
                             << QStringList();
        QTest::newRow("Access") << "Access" << APP_ACCESS
                                << QStringList { SEGUE_MENUS1, SEGUE_QUERY_STUDIO }
                                << QStringList();
    }
    // First all names in the module's table must resolve, then its set of screen ids must equal
    // the ids of the load cases, so a screen added to a table also needs a case in
    // everyScreenLoadsFromItsCall.
    void everythingTheTablesNameResolves()
    {
        QFETCH(QString, module);
        QFETCH(QString, application);
        QFETCH(QStringList, segues);
        QFETCH(QStringList, notYetBuilt);
        const ExpectedScreenTable expected = expectedOfModule(module);
        QCOMPARE(expected.application, application);
        const QStringList problems
            = ScreenTableCheck::problems(tableOfModule(module), expected, segues, notYetBuilt);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // The cases above are the whole table.
        QStringList ids;
        for (const ScreenRow &row : tableOfModule(module).rows())
            ids.append(row.id);
        QStringList cases;
        for (const LoadCase &c : allCases()) {
            if (c.module == module && !cases.contains(c.id))
                cases.append(c.id);
        }
        ids.sort();
        cases.sort();
        QCOMPARE(cases, ids);
    }

    // The logins' exact parameters, each password re-encrypted with the
    // bridge token.
    void loginParameters_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("listScreen");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QStringList>("shape");
        QTest::newRow("Oracle") << int(Server::Oracle) << SCREEN_ORACLE_SERVER << "Oracle"
                                << QStringList { "db.example", "app", "pw:s3cret", "N", "BT" };
        QTest::newRow("DB2") << int(Server::DB2) << SCREEN_DB2_SERVER << "DB2"
                             << QStringList { "db.example", "50000", "SAMPLE", "app", "pw:s3cret",
                                    "BT" };
        QTest::newRow("Access") << int(Server::Access) << SCREEN_ACCESS_SERVER << "Access"
                                << QStringList { "db.example", "app", "pw:s3cret", "pw:dbpw",
                                       "BT" };
    }
    // Logs in to a stored server by tapping its disclosure, checks the first request's parameters
    // against the shape, and then checks that the module token from GetToken has become the app
    // token once the screen has segued.
    void loginParameters()
    {
        QFETCH(int, type);
        QFETCH(QString, listScreen);
        QFETCH(QString, module);
        QFETCH(QStringList, shape);
        m_bridge->reply(
            service(module, "Connection"), "GetToken", BridgeDouble::success({ "module-token" }));
        QVERIFY(stored(type, QStringLiteral("alpha")));
        // The data controller class is taken from the server kind registered for this type and
        // created by name, with no parent.
        auto *controller = qobject_cast<ServerListDataController *>(
            ClassRegistry::lookup(ServerKindRegistry::kind(type)->dataController.name())
                ->newInstance(Q_ARG(QObject *, nullptr)));
        QVERIFY(controller);
        std::unique_ptr<FakeGridScreen> grid = list(listScreen, controller);
        controller->tapOnDisclosure(0);
        QTRY_COMPARE(grid->completed, 1);
        const QJsonArray sent = m_bridge->requests().value(0).parameters();
        QStringList seen;
        // Each sent value is turned into text; JSON numbers are printed as integers, so port 50000
        // appears as "50000".
        for (const QJsonValue &value : sent) {
            QString text
                = value.isDouble() ? QString::number(value.toInteger()) : value.toString();
            if (text == kBridgeToken)
                text = QStringLiteral("BT");
            else if (!BridgeDouble::readSecret(text, kBridgeToken).isNull())
                text = QStringLiteral("pw:") + BridgeDouble::readSecret(text, kBridgeToken);
            seen << text;
        }
        QCOMPARE(seen, shape);
        QTRY_VERIFY(!grid->segues.isEmpty());
        QCOMPARE(BridgeCaller::AppToken(), QStringLiteral("module-token"));
    }

    // The forms' checks in their order.
    void formChecks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("listScreen");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Oracle") << int(Server::Oracle) << SCREEN_ORACLE_SERVER
                                << QStringList { "Name is invalid.", "Data Source is invalid.",
                                       "User is invalid.", "Password is invalid." };
        QTest::newRow("DB2") << int(Server::DB2) << SCREEN_DB2_SERVER
                             << QStringList { "Name is invalid.", "Server is invalid.",
                                    "User is invalid.", "Password is invalid.",
                                    "Database is invalid.", "Port is invalid." };
        QTest::newRow("Access") << int(Server::Access) << SCREEN_ACCESS_SERVER
                                << QStringList { "Name is invalid.", "Database is invalid.",
                                       "User is invalid." };
    }
    // First saves a server that has only its type, which must fail with one Information alert
    // listing all failed checks; then a complete server whose name is already taken.
    void formChecks()
    {
        QFETCH(int, type);
        QFETCH(QString, listScreen);
        QFETCH(QStringList, messages);
        auto *controller = qobject_cast<ServerListDataController *>(
            ClassRegistry::lookup(ServerKindRegistry::kind(type)->dataController.name())
                ->newInstance(Q_ARG(QObject *, nullptr)));
        QVERIFY(controller);
        std::unique_ptr<FakeGridScreen> grid = list(listScreen, controller);
        Server *added = Server::Add();
        added->setType(type);
        QVERIFY(!controller->saveRow(QVariant::fromValue<QObject *>(added)));
        QCOMPARE(alertTexts(),
            QStringList {
                LocalizedStrings::Information() + ": " + messages.join(QStringLiteral("\r\n")) });
        // A name taken: "Duplicate Server." for Oracle, "Duplicate Entry."
        // for the others.
        AlertCenter::instance()->dismissAll();
        // The stored server must be loaded into the controller's list before the duplicate can be
        // detected.
        QVERIFY(stored(type, QStringLiteral("alpha")));
        controller->loadData(nullptr);
        // Every field is filled, DB2's port included, so only the name collides with the stored
        // server.
        Server *twin = Server::Add();
        twin->setType(type);
        twin->setName(QStringLiteral("alpha"));
        twin->setServer(QStringLiteral("h"));
        twin->setUser(QStringLiteral("u"));
        twin->setPassword(CryptoHelper::encrypt(QStringLiteral("p")));
        twin->setDatabase(QStringLiteral("D"));
        twin->setPort(50000);
        QVERIFY(!controller->saveRow(QVariant::fromValue<QObject *>(twin)));
        QCOMPARE(alertTexts(),
            QStringList { LocalizedStrings::Information() + ": "
                + (type == Server::Oracle ? "Duplicate Server." : "Duplicate Entry.") });
    }

    // DB2's login refuses a missing database before sending anything.
    void db2LoginWithoutADatabaseSendsNothing()
    {
        // The database is cleared after storing, so the server is valid except for the missing
        // database.
        Server *server = stored(Server::DB2, QStringLiteral("alpha"));
        QVERIFY(server);
        server->setDatabase(QString());
        QVERIFY(server->Save());
        auto *controller = new DB2DataController;
        std::unique_ptr<FakeGridScreen> grid = list(SCREEN_DB2_SERVER, controller);
        // The tap must end in one Error alert and no request to the bridge at all.
        controller->tapOnDisclosure(0);
        QCOMPARE(alertTexts(),
            QStringList {
                LocalizedStrings::Error() + ": " + LocalizedStrings::DatabaseInvalid() });
        QVERIFY(m_bridge->requests().isEmpty());
    }

    // Oracle: a foreign key is scripted as "REF_CONSTRAINT"; Script reads
    // "QUERY".
    void oracleScript_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("entity");
        QTest::newRow("foreign key") << "R"
                                     << "REF_CONSTRAINT";
        QTest::newRow("primary key") << "P"
                                     << "CONSTRAINT";
        QTest::newRow("check") << "C"
                               << "CONSTRAINT";
    }
    // Runs the Script action on a constraint under table EMPLOYEES of user HR and checks the call
    // and the text handed to the query studio.
    void oracleScript()
    {
        QFETCH(QString, type);
        QFETCH(QString, entity);
        Walk above("Oracle",
            { "SCREEN_ORACLE_USERS:USERNAME=HR", "SCREEN_ORACLE_TABLE:TABLE_NAME=EMPLOYEES" });
        auto *controller = new OracleBridgeDataController;
        FakeGridScreen grid(
            OracleScreenFactory::GetScreen("SCREEN_ORACLE_TABLE_CONSTRAINT", nullptr), controller,
            above.takeNode());
        showTable(controller,
            tableOf(
                { { "CONSTRAINT_NAME", "" }, { "CONSTRAINT_TYPE", "" } }, { { "EMP_X", type } }));
        grid.selected = 0;
        controller->scriptTouched(nullptr);
        // Segues are recorded as "segue>target"; only the segue part is compared.
        QTRY_COMPARE(grid.segues.value(0).section(QLatin1Char('>'), 0, 0), SEGUE_QUERY_STUDIO);
        const QList<BridgeDouble::Request> calls
            = m_bridge->requestsFor(service("Oracle", "Database"), "Script");
        QCOMPARE(calls.size(), 1);
        // The parameters are token, constraint name, owner and entity; the table name from the
        // walk is not sent.
        QCOMPARE(calls.first().parameters(), (QJsonArray { kToken, "EMP_X", "HR", entity }));
        // "the query" is the QUERY cell of the double's default matrix reply, so the studio text
        // comes from that column.
        QCOMPARE(controller->extraData().toString(), QStringLiteral("the query"));
    }

    // Oracle's drop statement goes into the studio unrun; a name that is no
    // plain upper-case identifier is quoted.
    void oracleDropText_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("statement");
        QTest::newRow("plain") << "HR"
                               << "EMPLOYEES"
                               << "DROP TABLE HR.EMPLOYEES ";
        QTest::newRow("mixed case") << "HR"
                                    << "Orders"
                                    << "DROP TABLE HR.\"Orders\" ";
        QTest::newRow("a quote inside") << "app user"
                                        << "A\"B"
                                        << "DROP TABLE \"app user\".\"A\"\"B\" ";
    }
    // deleteRow() returns false and sends nothing; it only fills the controller's extra data with
    // the drop statement and segues to the query studio.
    void oracleDropText()
    {
        QFETCH(QString, user);
        QFETCH(QString, table);
        QFETCH(QString, statement);
        Walk above("Oracle", { "SCREEN_ORACLE_USERS:USERNAME=" + user });
        auto *controller = new OracleBridgeDataController;
        FakeGridScreen grid(OracleScreenFactory::GetScreen("SCREEN_ORACLE_TABLE", nullptr),
            controller, above.takeNode());
        showTable(controller, tableOf({ { "TABLE_NAME", "" } }, { { table } }));
        grid.selected = 0;
        QVERIFY(!controller->deleteRow());
        QCOMPARE(controller->extraData().toString(), statement);
        QCOMPARE(grid.segues.value(0).section(QLatin1Char('>'), 0, 0), SEGUE_QUERY_STUDIO);
        QVERIFY(m_bridge->requests().isEmpty());
    }

    // Dependencies and References open their screen through the screen's
    // own segue, leaving its child as it was.
    void oracleDependenciesOpenTheirScreen()
    {
        Walk above("Oracle", { "SCREEN_ORACLE_USERS:USERNAME=HR" });
        auto *controller = new OracleBridgeDataController;
        FakeGridScreen grid(OracleScreenFactory::GetScreen("SCREEN_ORACLE_PROCEDURE", nullptr),
            controller, above.takeNode());
        showTable(controller, tableOf({ { "OBJECT_NAME", "" } }, { { "ADD_JOB_HISTORY" } }));
        controller->dependentTouched(nullptr);
        QVERIFY(grid.segues.isEmpty());
        grid.selected = 0;
        controller->dependentTouched(nullptr);
        controller->referenceTouched(nullptr);
        QCOMPARE(grid.segues.size(), 2);
        QVERIFY(grid.segues.at(0).endsWith(">SCREEN_ORACLE_DEPENDENCY"));
        QVERIFY(grid.segues.at(1).endsWith(">SCREEN_ORACLE_REFERENCE"));
        QCOMPARE(
            grid.screen()->childscreen(), QStringLiteral("SCREEN_ORACLE_PROCEDURE_ARGUMENTS"));
    }

    // Access: Script is a single call with the key values as one list; the
    // index's table comes from the tables screen.
    void accessScriptOfAnIndex()
    {
        Walk above("Access", { "SCREEN_ACCESS_TABLE:Table=Orders" });
        auto *controller = new AccessBridgeDataController;
        FakeGridScreen grid(AccessScreenFactory::GetScreen("SCREEN_ACCESS_TABLE_INDEX", nullptr),
            controller, above.takeNode());
        showTable(controller,
            tableOf({ { "Index", "" }, { "Table", "" } }, { { "CustomerID", "Elsewhere" } }));
        grid.selected = 0;
        controller->scriptTouched(nullptr);
        QTRY_COMPARE(grid.segues.value(0).section(QLatin1Char('>'), 0, 0), SEGUE_QUERY_STUDIO);
        const QList<BridgeDouble::Request> calls
            = m_bridge->requestsFor(service("Access", "Database"), "Script");
        QCOMPARE(calls.size(), 1);
        QVERIFY(!calls.first().isMatrix());
        // A non-matrix call whose key values travel as one nested array, index first, then the
        // table, followed by the object kind.
        QCOMPARE(calls.first().parameters(),
            (QJsonArray { kToken, QJsonArray { "CustomerID", "Orders" }, "INDEX" }));
        // "the script" is the double's default non-matrix reply.
        QCOMPARE(controller->extraData().toString(), QStringLiteral("the script"));
    }

    // A key value the row lacks: an "Error" alert, nothing sent.
    void accessScriptWithoutAKeySendsNothing()
    {
        auto *controller = new AccessBridgeDataController;
        FakeGridScreen grid(
            AccessScreenFactory::GetScreen("SCREEN_ACCESS_TABLE_INDEX", nullptr), controller);
        showTable(controller, tableOf({ { "Index", "" } }, { { "CustomerID" } }));
        grid.selected = 0;
        // script() is called directly here, while the tests above go through scriptTouched().
        controller->script(nullptr);
        QCOMPARE(alertTexts().size(), 1);
        QVERIFY(alertTexts().first().startsWith(LocalizedStrings::Error() + ": "));
        QVERIFY(m_bridge->requests().isEmpty());
        QVERIFY(grid.segues.isEmpty());
    }

    // A picked file becomes a new database named after it, user "Admin";
    // a folder adds nothing.
    void accessAddsThePickedFile()
    {
        auto *controller = new AccessDataController;
        std::unique_ptr<FakeGridScreen> grid = list(SCREEN_ACCESS_SERVER, controller);
        controller->addRow();
        // Adding a row does not log in, so no app token is set yet.
        QVERIFY(BridgeCaller::AppToken().isEmpty());
        controller->fileBrowseCompleted(FileInfo("Demo", true, "C:\\Demo"), nullptr);
        QVERIFY(grid->details.isEmpty());
        controller->fileBrowseCompleted(
            FileInfo("north.accdb", false, "C:\\db\\north.accdb"), nullptr);
        QCOMPARE(grid->details.size(), 1);
        const Server *added = ServerListDataController::serverOf(grid->details.first());
        QVERIFY(added);
        // The name is the file name, the server field holds the full path, and the user is set to
        // "Admin".
        QCOMPARE(added->name(), QStringLiteral("north.accdb"));
        QCOMPARE(added->server(), QStringLiteral("C:\\db\\north.accdb"));
        QCOMPARE(added->user(), QStringLiteral("Admin"));
    }

    // After a refused Access login no token is left.
    void accessRefusedLoginLeavesNoToken()
    {
        m_bridge->reply(service("Access", "Connection"), "GetToken",
            BridgeDouble::failure(QStringLiteral("Not a valid password.")));
        QVERIFY(stored(Server::Access, QStringLiteral("alpha")));
        auto *controller = new AccessDataController;
        std::unique_ptr<FakeGridScreen> grid = list(SCREEN_ACCESS_SERVER, controller);
        controller->tapOnDisclosure(0);
        QTRY_COMPARE(grid->completed, 1);
        // QTRY is used because the alert may appear after the load has completed.
        QTRY_COMPARE(alertTexts(), QStringList { "Error: Not a valid password." });
        QVERIFY(BridgeCaller::AppToken().isEmpty());
        QVERIFY(grid->segues.isEmpty());
    }
};

// Creates the full application object, unlike the GUI-less preferences test.
QTEST_MAIN(TestDbModuleScreens)
#include "tst_dbmodulescreens.moc"
