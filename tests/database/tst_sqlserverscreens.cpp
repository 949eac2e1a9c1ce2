/*
 * Checks, against a demo SQL Server bridge started once for the whole run, what each screen record
 * from SqlServerScreenFactory asks for and carries. For every screen identifier, the data-driven
 * test first builds the chain of screens a user would pass through (Walk) and then creates the
 * record under it. It instantiates the record's data controller through its meta-object, loads
 * once, and compares the single captured bridge request and the Script parameters read from the
 * selected row. Other slots press Size and Help and follow the Execute request to the result
 * segue, check the static text builders, check that cases() covers the screen table, and check
 * per-record buttons and views and the shared table check. m_appRoot and m_demo are shared by
 * every slot, initTestCase must succeed first, and cleanup resets alerts and the device idiom
 * after each test.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/MatrixResponse.h"
#include "modules/database/sqlserver/SqlServerBridgeDataController.h"
#include "modules/database/sqlserver/SqlServerBridgeScreenData.h"
#include "modules/database/sqlserver/SqlServerScreenFactory.h"
#include "modules/database/sqlserver/SqlServerScreenIdentifiers.h"
#include "modules/database/sqlserver/TableAddEditDataController.h"
#include "platform/AlertCenter.h"
#include "platform/DeviceProfile.h"
#include "screens/ButtonCode.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"
#include "support/DemoSqlServer.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/ScreenTableCheck.h"
#include "support/TableFixtures.h"

#include <vector>

namespace {

// Gives the indices of the record's set button bits, or an empty list when the record has no bit
// set, so a record without buttons compares as empty instead of being dereferenced.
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
    // Each step's text before the first ':' is the screen id, and the comma-separated "name=value"
    // cells after it become one row. For example,
    // "SCREEN_SQLSERVER_DATABASE_TABLE:Table=Orders,Schema=dbo" gives the columns Table and Schema
    // and the row ["Orders", "dbo"]. An empty list builds no screens and leaves the node null.
    explicit Walk(const QStringList &steps)
    {
        for (const QString &step : steps) {
            const QString id = step.section(QLatin1Char(':'), 0, 0);
            QList<QPair<QString, QString>> columns;
            QJsonArray values;
            for (const QString &cell :
                step.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // The column's second member stays empty. section('=', 1) keeps everything after
                // the first '=', so a value may itself contain '='.
                columns.append({ cell.section(QLatin1Char('='), 0, 0), QString() });
                values.append(cell.section(QLatin1Char('='), 1));
            }
            auto *controller = new TableDataController;
            // The record is created with the previous step's node as its parent, and the fake
            // screen then takes that node over.
            auto screen = std::make_unique<FakeGridScreen>(
                SqlServerScreenFactory::GetScreen(id, m_node.get()), controller,
                std::move(m_node));
            // Gives the controller the step's single row, so the next line has a row to select.
            showTable(controller, tableOf(columns, { values }));
            // Row 0 is the only row, and createParent records it as this step's selection for the
            // screens below.
            screen->selected = 0;
            // Replaces m_node, so after the loop m_node is the deepest step's node, the one
            // takeNode hands out.
            m_node = screen->createParent();
            m_screens.push_back(std::move(screen));
        }
    }
    // Moves the node out, so a second call returns null. The screens stay in m_screens, which is
    // why the tests keep their Walk alive while the node is in use.
    std::unique_ptr<Parent> takeNode() { return std::move(m_node); }

private:
    // Kept in step order for the Walk's whole lifetime.
    std::vector<std::unique_ptr<FakeGridScreen>> m_screens;
    std::unique_ptr<Parent> m_node;
};

// One row of everyScreen's table: the screen tag, the walk above it, and the bridge call, Script
// values and Help command expected for it.
struct Case
{
    // The QTest row name. Its first word is the screen id (see idOf), so a suffix such as " from
    // table valued" lets one id have two rows.
    const char *tag;
    QStringList walk;
    const char *service; // "" for no call
    // Compared with bridgeMethod, and empty together with an empty service.
    const char *method;
    QStringList parameters; // after the token
    // With the first row of the reply selected, what Script sends after
    // the token and the entity; "-" when the screen scripts nothing.
    QStringList script;
    // Compared with helpCommand. An empty value also means no Help button, because everyScreen
    // checks hasButton(BUTTON_HELP) against !help.isEmpty().
    const char *help;
};

// Walk steps shared by cases() and sizeAndHelp_data: the Sales database, its dbo.Orders table, and
// the sales.vRegionNames view.
const QString Sales = QStringLiteral("SCREEN_SQLSERVER_DATABASES:Database=Sales");
const QString Orders = QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE:Table=Orders,Schema=dbo");
const QString Regions
    = QStringLiteral("SCREEN_SQLSERVER_DATABASE_VIEW:View=vRegionNames,Schema=sales");
// A one-element marker list. everyScreen compares a case's script with this list by equality, not
// by emptiness.
const QStringList None { QStringLiteral("-") };

// Also read by theCasesCoverTheTable, so any identifier added to the screen table needs a row
// here.
QList<Case> cases()
{
    // Walk prefixes: the database alone, the database then a table, the database then a view.
    const QStringList inSales { Sales };
    const QStringList inOrders { Sales, Orders };
    const QStringList inView { Sales, Regions };
    // Parameters after the token for screens under Orders or vRegionNames: object, schema, then
    // the database from the first step.
    const QStringList orders { "Orders", "dbo", "Sales" };
    const QStringList view { "vRegionNames", "sales", "Sales" };
    // Fields follow Case's order: tag, walk, service, method, parameters, script, help. Rows whose
    // service and method are "" are screens whose load must never start.
    return {
        // The menus load nothing.
        { "SCREEN_SQLSERVER_HOME", {}, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_DATABASE_HOME", inSales, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_TABLE_HOME_ID", inOrders, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_VIEW_HOME_ID", inView, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_DATABASE_PROGRAMMABILITY", inSales, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_PROG_FUNCTION_ID", inSales, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_PROG_TYPE_ID", inSales, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_DATABASE_SECURITY", inSales, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_DB_SECURITY_ROLE_ID", inSales, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_SECURITY", {}, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_SERVER_OBJECTS", {}, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_MANAGEMENT", {}, "", "", {}, None, "" },
        { "SCREEN_SQLSERVER_AGENT", {}, "", "", {}, None, "" },
        // Databases and their objects.
        { "SCREEN_SQLSERVER_DATABASES", {}, "Database", "GetUserDatabase", {}, None, "" },
        { "SCREEN_SQLSERVER_DATABASE_TABLE", inSales, "Table", "GetUserTables", { "Sales" },
            { "PLACEHOLDER_PARAM", "Customers", "dbo", "Sales" }, "sp_help" },
        { "SCREEN_SQLSERVER_TABLE_COLUMN_ID", inOrders, "Table", "GetColumns", orders, None, "" },
        { "SCREEN_SQLSERVER_TABLE_BROWSE_ID", inOrders, "Table", "Browse", orders, None, "" },
        { "SCREEN_SQLSERVER_TABLE_KEY_ID", inOrders, "Table", "GetKeys", orders,
            { "PK_Orders", "Orders", "dbo", "Sales" }, "" },
        { "SCREEN_SQLSERVER_TABLE_CONSTRAINT_ID", inOrders, "Table", "GetConstraints", orders,
            { "PK_Orders", "Orders", "dbo", "Sales" }, "sp_help" },
        { "SCREEN_SQLSERVER_TABLE_TRIIGER_ID", inOrders, "Table", "GetTriggers", orders,
            { "TR_Orders_Audit", "Orders", "dbo", "Sales" }, "sp_helptrigger" },
        { "SCREEN_SQLSERVER_TABLE_INDEX_ID", inOrders, "Table", "GetIndexes", orders,
            { "PK_Orders", "Orders", "dbo", "Sales" }, "sp_helpindex" },
        { "SCREEN_SQLSERVER_TABLE_STATISTIC_ID", inOrders, "Table", "GetStatistics", orders,
            { "PK_Orders", "Orders", "dbo", "Sales" }, "" },
        { "SCREEN_SQLSERVER_DATABASE_VIEW", inSales, "Views", "GetUserViews", { "Sales" },
            { "PLACEHOLDER_PARAM", "vCustomerOrders", "dbo", "Sales" }, "sp_help" },
        { "SCREEN_SQLSERVER_VIEW_COLUMN_ID", inView, "Views", "GetColumns", view, None, "" },
        { "SCREEN_SQLSERVER_VIEW_TRIGGER_ID", inView, "Views", "GetTriggers", view,
            { "TR_vRegionNames_Insert", "vRegionNames", "sales", "Sales" }, "sp_helptrigger" },
        // The demo's views have no indexes or statistics of their own: the
        // row is one the test puts there, as a user would select it.
        { "SCREEN_SQLSERVER_VIEW_INDEX_ID", inView, "Views", "GetIndexes", view,
            { "IX_vRegionNames", "vRegionNames", "sales", "Sales" }, "sp_helpindex" },
        { "SCREEN_SQLSERVER_VIEW_STATISTIC_ID", inView, "Views", "GetStatistics", view,
            { "ST_vRegionNames", "vRegionNames", "sales", "Sales" }, "" },
        { "SCREEN_SQLSERVER_DATABASE_SYNONYM", inSales, "Synonyms", "GetSynonyms", { "Sales" },
            { "Clients", "dbo", "Sales" }, "sp_help" },
        { "SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID", inSales, "StoredProcedure",
            "GetUserStoredProcedure", { "Sales" }, { "usp_GetCustomerOrders", "dbo", "Sales" },
            "sp_help" },
        { "SCREEN_SQLSERVER_STOREDPROCEDURE_PARAMETER_ID",
            { Sales,
                "SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID:StoredProcedure=usp_AddRegion,Schema="
                "sales" },
            "StoredProcedure", "GetParameters", { "usp_AddRegion", "sales", "Sales" }, None, "" },
        { "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID", inSales, "Function", "GetAggregateFunctions",
            { "Sales" }, { "Concatenate", "dbo", "Sales" }, "sp_help" },
        { "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_PARAMETERS_ID",
            { Sales, "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID:Function=Concatenate,Schema=dbo" },
            "Function", "GetAggregateFunctionParameters", { "Concatenate", "dbo", "Sales" }, None,
            "" },
        { "SCREEN_SQLSERVER_FUNCTION_SCALAR_ID", inSales, "Function", "GetScalarValuedFunctions",
            { "Sales" }, { "fn_OrderTotal", "dbo", "Sales" }, "sp_help" },
        { "SCREEN_SQLSERVER_FUNCTION_TABLE_ID", inSales, "Function", "GetTableValuedFunctions",
            { "Sales" }, { "fn_CustomerOrders", "dbo", "Sales" }, "sp_help" },
        // One parameters screen for both kinds: from whichever opened it.
        { "SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID",
            { Sales, "SCREEN_SQLSERVER_FUNCTION_SCALAR_ID:Function=fn_OrderTotal,Schema=dbo" },
            "Function", "GetFunctionParameters", { "fn_OrderTotal", "dbo", "Sales" }, None, "" },
        { "SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID from table valued",
            { Sales, "SCREEN_SQLSERVER_FUNCTION_TABLE_ID:Function=fn_CustomerOrders,Schema=dbo" },
            "Function", "GetFunctionParameters", { "fn_CustomerOrders", "dbo", "Sales" }, None,
            "" },
        { "SCREEN_SQLSERVER_PROG_DATABASE_TRIGGER_ID", inSales, "Trigger", "GetTriggers",
            { "Sales" }, { "TR_Sales_DDL", "Sales" }, "" },
        { "SCREEN_SQLSERVER_PROG_ASSEMBLY_ID", inSales, "Assemblies", "GetUserAssembly",
            { "Sales" }, None, "" },
        { "SCREEN_SQLSERVER_TYPE_USERDEFINED_DATATYPE_ID", inSales, "Types",
            "GetUserDefinedDatatype", { "Sales" }, { "Phone", "dbo", "Sales" }, "sp_help" },
        { "SCREEN_SQLSERVER_TYPE_USERDEFINED_TABLETYPE_ID", inSales, "Types",
            "GetUserDefinedTabletype", { "Sales" }, { "OrderLineList", "dbo", "Sales" },
            "sp_help" },
        { "SCREEN_SQLSERVER_TYPE_USERDEFINED_TYPE_ID", inSales, "Types", "GetUserDefinedtype",
            { "Sales" }, { "Point", "dbo", "Sales" }, "sp_help" },
        { "SCREEN_SQLSERVER_TYPE_XMLSCHEMA_ID", inSales, "Types", "GetXMLSchema", { "Sales" },
            None, "" },
        { "SCREEN_SQLSERVER_PROG_RULE_ID", inSales, "Rule", "GetRules", { "Sales" },
            { "PositiveAmount", "dbo", "Sales" }, "sp_help" },
        { "SCREEN_SQLSERVER_PROG_DEFAULT_ID", inSales, "Default", "GetDefault", { "Sales" },
            { "ZeroDefault", "dbo", "Sales" }, "sp_help" },
        { "SCREEN_SQLSERVER_DB_SECURITY_USER_ID", inSales, "User", "GetDatabaseUsers", { "Sales" },
            { "dbo", "Sales" }, "sp_helpuser" },
        { "SCREEN_SQLSERVER_DB_SECURITY_ROLE_APPLICATION_ID", inSales, "Role",
            "GetApplicationRoles", { "Sales" }, { "ReportingApp", "Sales" }, "sp_helprole" },
        { "SCREEN_SQLSERVER_DB_SECURITY_ROLE_DATABASE_ID", inSales, "Role", "GetDatabaseRoles",
            { "Sales" }, { "db_owner", "Sales" }, "sp_helprole" },
        { "SCREEN_SQLSERVER_DB_SECURITY_SCHEMA_ID", inSales, "Schema", "GetSecuritySchemas",
            { "Sales" }, { "dbo", "Sales" }, "" },
        { "SCREEN_SQLSERVER_DB_SECURITY_ASYMMETRICKEY_ID", inSales, "AsymmetricKeys",
            "GetAsymmetricKeys", { "Sales" }, None, "" },
        { "SCREEN_SQLSERVER_DB_SECURITY_SYMMETRICKEYID", inSales, "SymmetricKeys",
            "GetSymmetricKeys", { "Sales" }, None, "" },
        { "SCREEN_SQLSERVER_DB_SECURITY_DATABSE_AUDIT_SPECIFICATION_ID", inSales,
            "DatabaseAuditSpecification", "GetDatabaseAuditSpecifications", { "Sales" }, None,
            "" },
        // The server: no database on the way, so the logins' call has none.
        { "SCREEN_SQLSERVER_SECURITY_LOGIN_ID", {}, "Login", "GetLogin", {}, { "sa" }, "" },
        { "SCREEN_SQLSERVER_SECURITY_SERVER_ROLE_ID", {}, "ServerRole", "GetServerRole", {}, None,
            "" },
        { "SCREEN_SQLSERVER_SECURITY_CREDENTIAL_ID", {}, "Credential", "GetCredential", {}, None,
            "" },
        { "SCREEN_SQLSERVER_SECURITY_AUDIT_ID", {}, "Audit", "GetAudits", {}, None, "" },
        { "SCREEN_SQLSERVER_SECURITY_SERVER_AUDIT_SPECIFICATION_ID", {},
            "ServeAuditSpecifications", "GetServeAuditSpecification", {}, None, "" },
        { "SCREEN_SQLSERVER_BACKUP_DEVICE_ID", {}, "BackupDevice", "GetBackupDevice", {}, None,
            "" },
        { "SCREEN_SQLSERVER_LOG_ID", {}, "SqlLogs", "GetSqlLogs", {}, None, "" },
        { "SCREEN_SQLSERVER_LOG_ARCHIVE_ID", { "SCREEN_SQLSERVER_LOG_ID:ArchiveNo=0" }, "SqlLogs",
            "GetSqlLogArchive", { "0" }, None, "" },
        { "SCREEN_SQLSERVER_AGENT_JOB_ID", {}, "Agent", "GetJobs", {}, { "Nightly Backup" }, "" },
        { "SCREEN_SQLSERVER_AGENT_JOB__ACTIVITY_ID", {}, "Agent", "GetJobActivity", {}, None, "" },
        { "SCREEN_SQLSERVER_AGENT_ALERT_ID", {}, "Agent", "GetAlerts", {}, None, "" },
        { "SCREEN_SQLSERVER_AGENT_OPERATOR_ID", {}, "Agent", "GetOperators", {}, None, "" },
        { "SCREEN_SQLSERVER_AGENT_LOG_ID", {}, "Agent", "GetLogs", {}, None, "" },
        { "SCREEN_SQLSERVER_AGENT_LOG_ARCHIVE_ID", { "SCREEN_SQLSERVER_AGENT_LOG_ID:ArchiveNo=1" },
            "Agent", "GetLogDetails", { "1" }, None, "" },
        // The designer adds a table here (the tables screen's last button was
        // no Edit): ["", "", database].
        { "SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID",
            { Sales, "SCREEN_SQLSERVER_DATABASE_TABLE:Table=Orders,Schema=dbo" }, "Table",
            "GetColumns", { "", "", "Sales" }, None, "" },
        { "SCREEN_QUERY_DATABASE", inSales, "", "", {}, None, "" },
        { "SCREEN_QUERY_STUDIO", inSales, "", "", {}, None, "" },
    };
}

// Returns the tag's text before the first space. For example,
// "SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID from table valued" gives
// "SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID", and a tag without a space is returned whole.
QString idOf(const char *tag)
{
    return QString::fromLatin1(tag).section(QLatin1Char(' '), 0, 0);
}

} // namespace

// The SQL Server screen table against the demo bridge: every screen's call,
// its exact parameters, its Script parameters and Help command, and what a
// record carries besides.
class TestSqlServerScreens : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase, before any class, scene or module is registered.
    FreshAppRoot m_appRoot;
    // Its bridge's HTTP double records requests. The tests clear it right before the action they
    // measure, so requestsFor sees only that action's calls.
    DemoSqlServer m_demo;

private slots:
    // The order matters: the app root first, then the registrations, then the demo is started and
    // logged in. A failure here, including an empty login result, stops every later slot.
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp());
        registerViewClasses();
        registerViewScenes();
        registerModules();
        QString error;
        QVERIFY2(m_demo.start(&error), qPrintable(error));
        QVERIFY(!m_demo.logIn().isEmpty());
    }

    // Stops the demo once, after the last test function.
    void cleanupTestCase() { m_demo.stop(); }

    // Runs after each test function. recordsOfTheTable switches to Phone, and records built
    // afterwards would otherwise get the phone buttons.
    void cleanup()
    {
        AlertCenter::instance()->dismissAll();
        DeviceProfile::current().setIdiom(DeviceProfile::Pad);
    }

    // One row per Case. The char pointer fields become QString so that each QFETCH type matches
    // its column.
    void everyScreen_data()
    {
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("help");
        for (const Case &c : cases())
            QTest::newRow(c.tag) << c.walk << QString::fromLatin1(c.service)
                                 << QString::fromLatin1(c.method) << c.parameters << c.script
                                 << QString::fromLatin1(c.help);
    }
    void everyScreen()
    {
        QFETCH(QStringList, walk);
        QFETCH(QString, service);
        QFETCH(QString, method);
        QFETCH(QStringList, parameters);
        QFETCH(QStringList, script);
        QFETCH(QString, help);
        // The id comes from the data tag, not from a column, so the tag's first word must be a
        // real screen identifier.
        const QString id = idOf(QTest::currentDataTag());

        Walk above(walk);
        std::unique_ptr<Parent> node = above.takeNode();
        ScreenData *record = SqlServerScreenFactory::GetScreen(id, node.get());
        // The cast yields null for a record that is not a bridge screen, and QVERIFY stops that
        // row there.
        auto *screen = qobject_cast<BridgeScreenData *>(record);
        QVERIFY(screen);
        QCOMPARE(screen->application(), APP_SQLSERVER);
        // Maps the case's service name to the bridge type through the demo service. An empty
        // service expects an empty type.
        const QString type
            = service.isEmpty() ? QString() : SqlServerDemoService::serviceType(service);
        QCOMPARE(screen->brigeType(), type);
        QCOMPARE(screen->bridgeMethod(), method);
        QCOMPARE(screen->helpCommand(), help);
        QCOMPARE(record->hasButton(BUTTON_HELP), !help.isEmpty());

        // When no class resolves, the failure message gives the class name the record declared.
        const QMetaObject *controllerClass = record->dataController();
        QVERIFY2(controllerClass, qPrintable(record->dataControllerClass().name()));
        // newInstance needs an invokable constructor taking a QObject pointer. It returns null
        // otherwise, which the next QVERIFY catches.
        auto *controller = qobject_cast<BaseDataController *>(
            controllerClass->newInstance(Q_ARG(QObject *, nullptr)));
        QVERIFY(controller);
        FakeGridScreen grid(record, controller, std::move(node));
        grid.refreshing = true;
        // Null when the controller is not a TableDataController. Then nothing is loaded, which
        // only the empty-type branch allows.
        auto *table = qobject_cast<TableDataController *>(controller);
        // Cleared after the walk and the record are built, so the count below covers this load
        // alone.
        m_demo.bridge()->http().clearRequests();
        if (table)
            table->loadData(grid.parentNode());
        // A screen with no bridge type must never begin a load: started stays 0.
        if (type.isEmpty()) {
            QCOMPARE(grid.started, 0);
            return;
        }
        // Waits for the asynchronous reply, up to QTRY's default timeout.
        QTRY_COMPARE(grid.completed, 1);
        const QList<BridgeDouble::Request> calls
            = m_demo.bridge()->http().requestsFor(type, method);
        QCOMPARE(calls.size(), 1);
        QVERIFY(calls.first().isMatrix());
        // The token always comes first. For the table's columns screen, for example, the expected
        // array is [token, "Orders", "dbo", "Sales"].
        QJsonArray expected { BridgeCaller::AppToken() };
        for (const QString &parameter : parameters)
            expected.append(parameter);
        QCOMPARE(calls.first().parameters(), expected);
        // The demo bridge answers every screen.
        QVERIFY2(table->hasTable(), qPrintable(id));

        // None marks a screen that scripts nothing: it must have no Script parameters at all.
        if (script == None) {
            QVERIFY(screen->scriptParameters().isEmpty());
            // The designer's Script asks for its DDL instead.
            QCOMPARE(record->hasButton(BUTTON_SCRIPT), id == SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID);
            return;
        }
        // When the demo's reply has no rows, as for a view's indexes, one row is put in under the
        // first key field with the script's first value. For example, "IX_vRegionNames" goes under
        // the key column, so buildParameters has a row to read.
        if (table->count() == 0) {
            showTable(table,
                tableOf({ { screen->keyFields().first(), QString() } }, { { script.first() } }));
        }
        QVERIFY(table->count() > 0);
        // buildParameters reads the selected row, so row 0 makes the expected script the first
        // row's values.
        grid.selected = 0;
        // Each Script parameter is resolved against the selected row and the screens above it. The
        // values are compared as strings.
        QVariantList sent = table->buildParameters(screen->scriptParameters());
        QStringList texts;
        for (const QVariant &value : sent)
            texts << value.toString();
        QCOMPARE(texts, script);
    }

    // Size and Help run their text on the database above and show the
    // result screen through the screen's own segue, the child screen put
    // back at once. A row is chosen by its key.
    void sizeAndHelp_data()
    {
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("database");
        // The database screen sits at the top, so no walk is built and the expected text has no
        // bracketed name.
        QTest::newRow("database size") << QStringList {} << "SCREEN_SQLSERVER_DATABASES"
                                       << "Sales" << int(BUTTON_SIZE) << "sp_spaceused"
                                       << "Sales";
        QTest::newRow("table size") << QStringList { Sales } << "SCREEN_SQLSERVER_DATABASE_TABLE"
                                    << "Orders" << int(BUTTON_SIZE) << "sp_spaceused [dbo.Orders]"
                                    << "Sales";
        // The selected row, not the walk, gives the schema: Regions is in sales, so the text names
        // sales.Regions.
        QTest::newRow("table help") << QStringList { Sales } << "SCREEN_SQLSERVER_DATABASE_TABLE"
                                    << "Regions" << int(BUTTON_HELP) << "sp_help [sales.Regions]"
                                    << "Sales";
        // A table's trigger and index: the help is about the table.
        QTest::newRow("table trigger help")
            << QStringList { Sales, Orders } << "SCREEN_SQLSERVER_TABLE_TRIIGER_ID"
            << "TR_Orders_Audit" << int(BUTTON_HELP) << "sp_helptrigger [dbo.Orders]"
            << "Sales";
        QTest::newRow("table index help")
            << QStringList { Sales, Orders } << "SCREEN_SQLSERVER_TABLE_INDEX_ID"
            << "IX_Orders_CustomerId" << int(BUTTON_HELP) << "sp_helpindex [dbo.Orders]"
            << "Sales";
        QTest::newRow("view trigger help")
            << QStringList { Sales, Regions } << "SCREEN_SQLSERVER_VIEW_TRIGGER_ID"
            << "TR_vRegionNames_Insert" << int(BUTTON_HELP)
            << "sp_helptrigger [sales.vRegionNames]"
            << "Sales";
        // A user's schema is never the row's: none on this path.
        QTest::newRow("user help")
            << QStringList { Sales } << "SCREEN_SQLSERVER_DB_SECURITY_USER_ID"
            << "guest" << int(BUTTON_HELP) << "sp_helpuser [guest]"
            << "Sales";
        QTest::newRow("role help")
            << QStringList { Sales } << "SCREEN_SQLSERVER_DB_SECURITY_ROLE_APPLICATION_ID"
            << "ReportingApp" << int(BUTTON_HELP) << "sp_helprole [ReportingApp]"
            << "Sales";
        QTest::newRow("procedure help")
            << QStringList { Sales } << "SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID"
            << "usp_AddRegion" << int(BUTTON_HELP) << "sp_help [sales.usp_AddRegion]"
            << "Sales";
    }
    // Loads the screen, selects the row whose first key field equals row, presses Size or Help,
    // and checks the one Execute request and the segue that follows it.
    void sizeAndHelp()
    {
        QFETCH(QStringList, walk);
        QFETCH(QString, id);
        QFETCH(QString, row);
        QFETCH(int, button);
        QFETCH(QString, text);
        QFETCH(QString, database);
        Walk above(walk);
        std::unique_ptr<Parent> node = above.takeNode();
        ScreenData *record = SqlServerScreenFactory::GetScreen(id, node.get());
        // A known segue name makes the expected segue string "Menu>" followed by the result
        // screen's id.
        record->setToSegue(QStringLiteral("Menu"));
        auto *controller = qobject_cast<TableDataController *>(
            record->dataController()->newInstance(Q_ARG(QObject *, nullptr)));
        QVERIFY(controller);
        FakeGridScreen grid(record, controller, std::move(node));
        grid.refreshing = true;
        // The first load has to finish before a row can be chosen by its key.
        controller->loadData(grid.parentNode());
        QTRY_COMPARE(grid.completed, 1);
        auto *screen = qobject_cast<BridgeScreenData *>(record);
        // The first key field's column from the loaded reply. indexOf returns -1 when the demo has
        // no such row, and QVERIFY2 then names the missing row.
        const QVariantList keys
            = controller->table().GetRowsForColumn(screen->keyFields().first());
        grid.selected = keys.indexOf(row);
        QVERIFY2(grid.selected >= 0, qPrintable(row));
        // Saved so the test can check that the action puts the child screen back.
        const QString child = record->childscreen();

        m_demo.bridge()->http().clearRequests();
        // Calls the handler by name with a null sender: sizeTouched for BUTTON_SIZE, helpTouched
        // for any other button.
        DataControllerPtotocol::invoke(controller,
            button == BUTTON_SIZE ? "sizeTouched" : "helpTouched",
            static_cast<QObject *>(nullptr));
        // Reaches 2 once the action's reply completes after the first load.
        QTRY_COMPARE(grid.completed, 2);
        const auto calls = m_demo.bridge()->http().requestsFor(
            SqlServerDemoService::serviceType("Script"), QStringLiteral("Execute"));
        QCOMPARE(calls.size(), 1);
        QJsonArray sent = calls.first().parameters();
        // Drops the token, which leaves [text, "N", database], for example ["sp_spaceused
        // [dbo.Orders]", "N", "Sales"].
        sent.removeFirst();
        QCOMPARE(sent, (QJsonArray { text, "N", database }));
        // The request must carry a PageSize of -1.
        QCOMPARE(calls.first().json.value("PageSize").toInt(), -1);
        // The demo bridge answered; the result screen opened through the
        // screen's segue, and the child screen is back.
        QCOMPARE(grid.segues, QStringList { "Menu>" + SCREEN_QUERY_RESULT });
        QCOMPARE(record->childscreen(), child);
        // The action leaves the bridge's MatrixResponse in the controller's extra data.
        QCOMPARE(controller->extraData().metaType(), QMetaType::fromType<MatrixResponse>());
    }

    // The texts of Size and Help: names in brackets, a "]" inside doubled.
    void sizeAndHelpTexts()
    {
        // With no schema and no name, the text is the bare command.
        QCOMPARE(SqlServerBridgeDataController::sizeText(QString(), QString()),
            QStringLiteral("sp_spaceused"));
        QCOMPARE(SqlServerBridgeDataController::sizeText("dbo", "Orders"),
            QStringLiteral("sp_spaceused [dbo.Orders]"));
        // A "]" inside a name is doubled before the closing bracket: schema dbo and name "a]b"
        // give "sp_spaceused [dbo.a]]b]".
        QCOMPARE(SqlServerBridgeDataController::sizeText("dbo", "a]b"),
            QStringLiteral("sp_spaceused [dbo.a]]b]"));
        QCOMPARE(SqlServerBridgeDataController::helpText("sp_helpuser", QString(), "guest"),
            QStringLiteral("sp_helpuser [guest]"));
        // Both parts are escaped on their own: "we]ird" and "x]" give "[we]]ird.x]]]".
        QCOMPARE(SqlServerBridgeDataController::helpText("sp_help", "we]ird", "x]"),
            QStringLiteral("sp_help [we]]ird.x]]]"));
        // Only Start and Stop map to agent actions. Any other button, such as Delete, gives a null
        // string.
        QCOMPARE(
            SqlServerBridgeDataController::getAgentAction(BUTTON_START), QStringLiteral("Start"));
        QCOMPARE(
            SqlServerBridgeDataController::getAgentAction(BUTTON_STOP), QStringLiteral("Stop"));
        QVERIFY(SqlServerBridgeDataController::getAgentAction(BUTTON_DELETE).isNull());
    }

    // Every identifier of the table has its case above.
    void theCasesCoverTheTable()
    {
        QStringList ids;
        for (const ScreenRow &row : SqlServerScreenFactory::screenTable().rows())
            ids.append(row.id);
        // The table's 67 rows are counted without removing duplicates, so a repeated identifier in
        // the table would also fail the comparison below.
        QCOMPARE(ids.size(), 67);
        QStringList covered;
        for (const Case &c : cases())
            covered.append(idOf(c.tag));
        // Two cases share the function parameters id, so duplicates are removed before the sorted
        // lists are compared.
        covered.removeDuplicates();
        ids.sort();
        covered.sort();
        QCOMPARE(covered, ids);
    }

    // What a record carries besides its call.
    void recordsOfTheTable()
    {
        // Set before GetScreen because the buttons depend on the idiom. The Phone record below
        // gets a different list.
        DeviceProfile::current().setIdiom(DeviceProfile::Pad);
        std::unique_ptr<ScreenData> tablet(SqlServerScreenFactory::GetScreen(
            QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE"), nullptr));
        QCOMPARE(
            buttonsOf(*tablet), (QList<quint32> { 1, 2, 3, 4, 5, 7, 8, 12, 13, 25, 27, 35, 40 }));
        QCOMPARE(tablet->childscreen(), QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID"));
        QVERIFY(tablet->disclosure());
        QCOMPARE(qobject_cast<BridgeScreenData *>(tablet.get())->bridgeEntity(),
            QStringLiteral("Tables"));
        // Left as Phone for the rest of this slot. cleanup restores Pad afterwards.
        DeviceProfile::current().setIdiom(DeviceProfile::Phone);
        std::unique_ptr<ScreenData> phone(SqlServerScreenFactory::GetScreen(
            QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE"), nullptr));
        QCOMPARE(buttonsOf(*phone), (QList<quint32> { 4, 5, 7, 8, 12, 13, 25, 27, 30, 35, 40 }));

        // The databases screen shows tiles first; the others columns first.
        std::unique_ptr<ScreenData> databases(SqlServerScreenFactory::GetScreen(
            QStringLiteral("SCREEN_SQLSERVER_DATABASES"), nullptr));
        // Databases start with the generic row view and switch to the columns view.
        QCOMPARE(databases->rowViewClass().name(), QStringLiteral("GenericRowViewController"));
        QCOMPARE(
            databases->alternateRowViewClass().name(), QStringLiteral("ColumnsRowViewController"));
        QCOMPARE(buttonsOf(*databases), (QList<quint32> { 4, 5, 7, 12, 13, 27, 35, 40 }));

        // The jobs start and stop through their toolbar operation.
        std::unique_ptr<ScreenData> jobs(SqlServerScreenFactory::GetScreen(
            QStringLiteral("SCREEN_SQLSERVER_AGENT_JOB_ID"), nullptr));
        QCOMPARE(qobject_cast<BridgeScreenData *>(jobs.get())->toolbarMethod(),
            QStringLiteral("showAgentAction"));
        QCOMPARE(buttonsOf(*jobs), (QList<quint32> { 4, 5, 7, 8, 12, 14, 15, 27, 35, 40 }));

        // The archives name a child but lead nowhere.
        for (const char *archive :
            { "SCREEN_SQLSERVER_LOG_ARCHIVE_ID", "SCREEN_SQLSERVER_AGENT_LOG_ARCHIVE_ID" }) {
            std::unique_ptr<ScreenData> record(
                SqlServerScreenFactory::GetScreen(QString::fromLatin1(archive), nullptr));
            QCOMPARE(record->childscreen(), QStringLiteral("SCREEN_SQLSERVER_LOG_ARCHIVE_ID"));
            QVERIFY(!record->disclosure());
            QVERIFY(record->alternateRowViewClass().isNull());
            QCOMPARE(qobject_cast<BridgeScreenData *>(record.get())->titleField(),
                QStringLiteral("ArchiveNo"));
        }

        // Statistics carry Script parameters and an entity but no Script button.
        std::unique_ptr<ScreenData> statistics(SqlServerScreenFactory::GetScreen(
            QStringLiteral("SCREEN_SQLSERVER_TABLE_STATISTIC_ID"), nullptr));
        QVERIFY(!statistics->hasButton(BUTTON_SCRIPT));
        QCOMPARE(qobject_cast<BridgeScreenData *>(statistics.get())->bridgeEntity(),
            QStringLiteral("Statistics"));

        // The module's home, entered from the saved-server list.
        ScreenData list;
        list.setApplication(APP_SQLSERVER);
        list.setToSegue(SEGUE_MENUS1);
        Parent listNode;
        listNode.setScreen(&list);
        // Goes through the shared ScreenFactory, not the module's factory, and still gets a
        // SqlServerBridgeScreenData.
        std::unique_ptr<ScreenData> home(
            ScreenFactory::GetScreen(SCREEN_SQLSERVER_HOME, &listNode));
        QVERIFY(qobject_cast<SqlServerBridgeScreenData *>(home.get()));
        QVERIFY(home->contentismenu());
        // The home screen takes its segue from the parent record.
        QCOMPARE(home->toSegue(), SEGUE_MENUS1);
        QCOMPARE(home->childScreens().size(), 5);
        QCOMPARE(
            qobject_cast<BridgeScreenData *>(home.get())->titleField(), QStringLiteral("name"));

        // An identifier no row names: the tag, the segue and the identifier.
        std::unique_ptr<ScreenData> unknown(
            ScreenFactory::GetScreen(QStringLiteral("SCREEN_SQLSERVER_NOPE"), &listNode));
        QVERIFY(qobject_cast<SqlServerBridgeScreenData *>(unknown.get()));
        QCOMPARE(unknown->application(), APP_SQLSERVER);
        QCOMPARE(unknown->toSegue(), SEGUE_MENUS1);
        QVERIFY(!unknown->dataController());
    }

    // What the table names is there (the shared table check): classes,
    // operations, images, the screens its rows lead to and read from, the
    // segues the module performs.
    void everythingTheTableNamesResolves()
    {
        // Checks the table against the expected SQL Server tables and the four segues the module
        // performs. Each problem found is one string.
        const QStringList problems = ScreenTableCheck::problems(
            SqlServerScreenFactory::screenTable(), ExpectedScreenTables::sqlServer(),
            { SEGUE_MENUS1, SEGUE_QUERY, SEGUE_QUERY_STUDIO, SEGUE_TABLE });
        // Any problems are joined one per line, so the failure lists all of them at once.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestSqlServerScreens)
#include "tst_sqlserverscreens.moc"
