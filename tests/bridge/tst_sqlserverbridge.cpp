/*
 * A Qt Test suite that drives the demo SQL Server service through the bridge's caller, the way the
 * app does. It covers the login, catalogue queries, paging with filters and sorts, typed query
 * results, system procedures, generated scripts, agent jobs and the designer's DDL. The class owns
 * a fresh app root, a running demo server and a delegate: initTestCase starts them, init logs in
 * again before each test, and cleanupTestCase stops the server. Every test goes through call(),
 * which sends a paged (matrix) or single request and blocks until the handler fires; matrix(),
 * single() and script() unwrap that reply. The catalogue and systemProcedures tests each pair a
 * _data table of rows with a body that fetches one row at a time.
 */
#include "support/Waits.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeResponse.h"
#include "bridge/MatrixResponse.h"
#include "bridge/RequestTable.h"
#include "bridge/SingleResponse.h"
#include "bridge/Sort.h"
#include "demo/sqlserver/SqlServerDemoService.h"
#include "support/DemoSqlServer.h"
#include "support/FreshAppRoot.h"
#include "support/TableFixtures.h"

namespace {

QString sqlType(const char *service)
{
    // Turns a short service name such as "Table" into the type string the bridge routes on,
    // converting the name from Latin-1.
    return SqlServerDemoService::serviceType(QString::fromLatin1(service));
}

// The values of one column of a result table, as text.
QStringList columnOf(const ResponseTable &table, const QString &column)
{
    // Values come back in the table's row order, so tests that compare against a QStringList also
    // check the order.
    QStringList values;
    for (const QVariant &value : table.GetRowsForColumn(column))
        values << value.toString();
    return values;
}

} // namespace

// The demo bridge's SQL Server over HTTP, as the module calls it: the
// login, the catalogue, scripts, the system procedures of Size and Help,
// queries with SQLite's typed values, agent jobs and the designer's DDL.
class TestSqlServerBridge : public QObject
{
    Q_OBJECT
private:
    // Set up in initTestCase, so the app has a fresh root before the demo server starts.
    FreshAppRoot m_appRoot;
    // The demo server all requests go to; it is started once for the whole run and stopped in
    // cleanupTestCase.
    DemoSqlServer m_demo;
    // Passed to BridgeCaller twice, in both delegate slots of each invocation.
    SilentDelegate m_delegate;

    // The default properties send PageSize -1. Only the paged path passes properties on, because
    // InvokeAppSingle takes none.
    std::shared_ptr<BridgeResponse> call(bool paged, const QString &type, const QString &method,
        QVariantList parameters,
        const QVariantMap &properties = { { QStringLiteral("PageSize"), -1 } })
    {
        std::shared_ptr<BridgeResponse> reply;
        bool answered = false;
        // Captures reply and answered by reference, which is why call must wait for the answer
        // before its locals go away.
        auto handler = [&](const BridgeResponsePtr &response) {
            reply = response;
            answered = true;
        };
        if (paged)
            BridgeCaller::InvokeAppMatrix(
                type, method, properties, parameters, &m_delegate, &m_delegate, handler);
        else
            BridgeCaller::InvokeAppSingle(
                type, method, parameters, &m_delegate, &m_delegate, handler);
        // Returns nullptr when waitUntil reports that the handler did not run.
        if (!waitUntil([&answered] { return answered; }))
            return nullptr;
        return reply;
    }
    MatrixResponse matrix(const QString &type, const QString &method,
        const QVariantList &parameters,
        const QVariantMap &properties = { { QStringLiteral("PageSize"), -1 } })
    {
        const auto reply = call(true, type, method, parameters, properties);
        // A missing reply, or one without a matrix part, becomes a default-constructed
        // MatrixResponse, so callers can always call its accessors.
        return reply && reply->matrixResponse() ? *reply->matrixResponse() : MatrixResponse();
    }
    SingleResponse single(
        const QString &type, const QString &method, const QVariantList &parameters)
    {
        const auto reply = call(false, type, method, parameters);
        // Same rule as matrix(): no reply or no single part gives a default-constructed
        // SingleResponse.
        return reply && reply->singleResponse() ? *reply->singleResponse() : SingleResponse();
    }
    QString script(const char *service, const QVariantList &parameters)
    {
        const SingleResponse reply
            = single(sqlType(service), QStringLiteral("GetScript"), parameters);
        // On failure the text starts with "failed: " and then the message, so scripts() can tell a
        // refused script apart with startsWith.
        if (!reply.Success() || reply.Rows().isEmpty())
            return QStringLiteral("failed: ") + reply.Message();
        // A script comes back as the first row of a single response.
        return reply.Rows().first().toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp());
        QString error;
        // The demo's start error is printed if the server cannot come up, since every later test
        // depends on it.
        QVERIFY2(m_demo.start(&error), qPrintable(error));
        QVERIFY(!m_demo.logIn().isEmpty());
    }

    void cleanupTestCase() { m_demo.stop(); }

    // Logging in again before each test means each one starts from a successful login, whatever
    // the test before it did.
    void init() { QVERIFY(!m_demo.logIn().isEmpty()); }

    void theLoginChecksThePassword()
    {
        // A wrong password gives an empty result, while the default password gives a non-empty
        // one.
        QVERIFY(m_demo.logIn(QStringLiteral("wrong")).isEmpty());
        QVERIFY(!m_demo.logIn().isEmpty());
        // Without a SQL Server login (a bridge token only), no call is answered.
        BridgeCaller::setAppToken(QString());
        const MatrixResponse refused = matrix(sqlType("Database"), "GetUserDatabase", {});
        QVERIFY(!refused.Success());
        QCOMPARE(refused.Message(), SqlServerDemoService::notLoggedInMessage());
    }

    // The catalogue answers with the columns the screens read, from the
    // instance's two databases.
    void catalogue_data()
    {
        // Each row gives the service, the method, its parameters, the result column to read and
        // that column's expected values in order.
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("parameters");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("keys");
        // The parameter order is object name, schema, database; several rows below reuse it for
        // dbo.Orders in Sales.
        const QVariantList orders { "Orders", "dbo", "Sales" };
        QTest::newRow("databases") << "Database"
                                   << "GetUserDatabase" << QVariantList {} << "Database"
                                   << QStringList { "Inventory", "Sales" };
        QTest::newRow("tables") << "Table"
                                << "GetUserTables" << QVariantList { "Inventory" } << "Table"
                                << QStringList { "Products", "StockLevels", "Warehouses" };
        QTest::newRow("columns") << "Table"
                                 << "GetColumns" << orders << "Name"
                                 << QStringList { "OrderId", "CustomerId", "OrderDate", "Total",
                                        "Note" };
        QTest::newRow("keys") << "Table"
                              << "GetKeys" << orders << "Key"
                              << QStringList { "PK_Orders", "FK_Orders_Customers" };
        QTest::newRow("indexes") << "Table"
                                 << "GetIndexes" << orders << "Name"
                                 << QStringList { "PK_Orders", "IX_Orders_CustomerId" };
        QTest::newRow("triggers") << "Table"
                                  << "GetTriggers" << orders << "Trigger"
                                  << QStringList { "TR_Orders_Audit" };
        QTest::newRow("views") << "Views"
                               << "GetUserViews" << QVariantList { "Sales" } << "View"
                               << QStringList { "vCustomerOrders", "vRegionNames" };
        // The schema is given in lower case here, as "sales", unlike the database "Sales".
        QTest::newRow("view triggers")
            << "Views"
            << "GetTriggers" << QVariantList { "vRegionNames", "sales", "Sales" } << "Trigger"
            << QStringList { "TR_vRegionNames_Insert" };
        QTest::newRow("procedures")
            << "StoredProcedure"
            << "GetUserStoredProcedure" << QVariantList { "Sales" } << "StoredProcedure"
            << QStringList { "usp_GetCustomerOrders", "usp_AddRegion" };
        QTest::newRow("function parameters")
            << "Function"
            << "GetFunctionParameters" << QVariantList { "fn_CustomerOrders", "dbo", "Sales" }
            << "Name" << QStringList { "@CustomerId" };
        QTest::newRow("schemas") << "Schema"
                                 << "GetSecuritySchemas" << QVariantList { "Sales" } << "Name"
                                 << QStringList { "dbo", "guest", "hr", "sales" };
        QTest::newRow("logins") << "Login"
                                << "GetLogin" << QVariantList {} << "Login"
                                << QStringList { "sa", "demo", "sales_app",
                                       "NT AUTHORITY\\SYSTEM" };
        // Reads the archive with parameter "1" and checks its ProcessInfo column.
        QTest::newRow("log archive") << "SqlLogs"
                                     << "GetSqlLogArchive" << QVariantList { "1" } << "ProcessInfo"
                                     << QStringList { "Server", "Logon" };
    }
    void catalogue()
    {
        QFETCH(QString, service);
        QFETCH(QString, method);
        QFETCH(QVariantList, parameters);
        QFETCH(QString, key);
        QFETCH(QStringList, keys);
        const MatrixResponse reply
            = matrix(SqlServerDemoService::serviceType(service), method, parameters);
        QVERIFY2(reply.Success(), qPrintable(reply.Message()));
        // Each catalogue call must answer with exactly one table.
        QCOMPARE(reply.Tables().size(), 1);
        QCOMPARE(columnOf(reply.Tables().first(), key), keys);
    }

    void catalogueRefusesWhatIsNotThere()
    {
        // An unknown database is refused with a message naming it.
        MatrixResponse reply = matrix(sqlType("Table"), "GetUserTables", { "Nope" });
        QVERIFY(!reply.Success());
        QVERIFY(reply.Message().contains(QLatin1String("Database 'Nope' does not exist")));
        // Orders exists only under dbo, so asking for it under hr fails with the schema-qualified
        // name 'hr.Orders'.
        reply = matrix(sqlType("Table"), "GetColumns", { "Orders", "hr", "Sales" });
        QVERIFY(!reply.Success());
        QCOMPARE(reply.Message(), QStringLiteral("Invalid object name 'hr.Orders'."));
        // A parameter left out on the way (the later ones moved up).
        reply = matrix(sqlType("Table"), "GetColumns", { "Orders", "Sales" });
        QVERIFY(!reply.Success());
    }

    // The designer's column table: its nine cells, for a new table too.
    void theDesignersColumns()
    {
        const QStringList cells { "Name", "Type", "Length", "Precision", "Scale", "IsNullable",
            "IsPrimaryKey", "IsIdentity", "Default" };
        // An empty name and schema ask for the empty column table of a new table: zero rows, but
        // still all nine columns.
        MatrixResponse reply = matrix(sqlType("Table"), "GetColumns", { "", "", "Sales" });
        QVERIFY(reply.Success());
        QCOMPARE(reply.Tables().first().rowCount(), 0);
        QStringList names;
        for (const ResponseColumn &column : reply.Tables().first().Columns())
            names << column.Name();
        QCOMPARE(names, cells);

        // Rows are read by position: row 0 is CustomerId, row 1 the nvarchar name with length 100,
        // row 4 the phone column, and row 5 the credit column with precision 10, scale 2 and
        // default 1000.
        reply = matrix(sqlType("Table"), "GetColumns", { "Customers", "dbo", "Sales" });
        QVERIFY(reply.Success());
        const ResponseTable &table = reply.Tables().first();
        QCOMPARE(table.rowDictionary(0).value("Name").toString(), QStringLiteral("CustomerId"));
        QCOMPARE(table.rowDictionary(0).value("IsIdentity").toString(), QStringLiteral("Yes"));
        QCOMPARE(table.rowDictionary(0).value("IsPrimaryKey").toString(), QStringLiteral("Yes"));
        QCOMPARE(table.rowDictionary(0).value("IsNullable").toString(), QStringLiteral("No"));
        const QVariantMap name = table.rowDictionary(1);
        QCOMPARE(name.value("Type").toString(), QStringLiteral("nvarchar"));
        QCOMPARE(name.value("Length").toInt(), 100);
        const QVariantMap phone = table.rowDictionary(4);
        // The phone column reports its user type, Phone, as its type.
        QCOMPARE(phone.value("Type").toString(), QStringLiteral("Phone"));
        const QVariantMap credit = table.rowDictionary(5);
        QCOMPARE(credit.value("Precision").toInt(), 10);
        QCOMPARE(credit.value("Scale").toInt(), 2);
        QCOMPARE(credit.value("Default").toString(), QStringLiteral("1000"));

        // The data types are the system's: a user type is not among them.
        const SingleResponse types = single(sqlType("Table"), "GetSqlDataTypes", {});
        QVERIFY(types.Success());
        QVERIFY(types.Rows().contains(QStringLiteral("nvarchar")));
        QVERIFY(!types.Rows().contains(QStringLiteral("Phone")));
    }

    // Pages, filters and sorts as the grid asks for them.
    void pagesFiltersAndSorts()
    {
        // Asks for page 2, two rows per page, of the dbo tables sorted by name in descending
        // order.
        RequestTable asked;
        asked.setName(QStringLiteral("GetUserTables"));
        asked.setPage(2);
        asked.setPageSize(2);
        Sort byName;
        byName.setColumn(QStringLiteral("Table"));
        byName.setAscending(false);
        asked.setSorts({ byName });
        Filter dbo;
        dbo.setColumn(QStringLiteral("Schema"));
        dbo.setOperator(QStringLiteral("Equal To"));
        dbo.setValue(QStringLiteral("dbo"));
        dbo.setAndOr(QStringLiteral("And"));
        asked.setFilters({ dbo });
        // PageSize in the properties matches the page size of the requested table, and the request
        // table travels in the Tables list.
        const QVariantMap request { { QStringLiteral("PageSize"), 2 },
            { QStringLiteral("Tables"), QVariantList { QVariant::fromValue(asked) } } };
        const MatrixResponse reply
            = matrix(sqlType("Table"), "GetUserTables", { "Sales" }, request);
        QVERIFY2(reply.Success(), qPrintable(reply.Message()));
        const ResponseTable &table = reply.Tables().first();
        // Two pages of size 2 mean the filtered set has three or four tables. Page 2 then holds
        // the third and fourth names in descending order, here OrderAudit and Customers.
        QCOMPARE(table.TotalPages(), quint64(2));
        QCOMPARE(table.CurrentPage(), quint64(2));
        QCOMPARE(columnOf(table, "Table"), (QStringList { "OrderAudit", "Customers" }));
    }

    // Queries run on SQLite: its values keep their types.
    void queriesKeepTheirTypes()
    {
        // Two SELECTs in one script give two result tables. Each returns one row, since CustomerId
        // is the Customers key, and the message counts 2 rows in total.
        const MatrixResponse reply = matrix(sqlType("Script"), "Execute",
            { "SELECT NULL AS Empty, 42 AS Whole, 2.5 AS Real, 'text' AS Words; "
              "SELECT Name, CreditLimit FROM dbo.Customers WHERE CustomerId = 3",
                "N", "Sales" });
        QVERIFY2(reply.Success(), qPrintable(reply.Message()));
        QCOMPARE(reply.Message(), QStringLiteral("2 rows returned."));
        QCOMPARE(reply.Tables().size(), 2);
        const QVariantMap row = reply.Tables().first().rowDictionary(0);
        // A NULL may come back either as an invalid variant or as a null one; both are accepted.
        QVERIFY(!row.value("Empty").isValid() || row.value("Empty").isNull());
        // An integer literal comes back as LongLong and 2.5 as Double, rather than as text.
        QCOMPARE(row.value("Whole").typeId(), QMetaType::LongLong);
        QCOMPARE(row.value("Whole").toLongLong(), qlonglong(42));
        QCOMPARE(row.value("Real").typeId(), QMetaType::Double);
        QCOMPARE(row.value("Real").toDouble(), 2.5);
        QCOMPARE(row.value("Words").toString(), QStringLiteral("text"));
        // The second result table is named Table1.
        QCOMPARE(reply.Tables().at(1).Name(), QStringLiteral("Table1"));

        // A statement that returns no rows gives an affected-row count and no tables.
        const MatrixResponse update = matrix(sqlType("Script"), "Execute",
            { "UPDATE [sales].[Regions] SET Manager = 'Ada' WHERE RegionId = 2", "S", "Sales" });
        QVERIFY(update.Success());
        QCOMPARE(update.Message(), QStringLiteral("1 row affected."));
        QVERIFY(update.Tables().isEmpty());

        // A query on a missing table fails with a message that names the table.
        const MatrixResponse failed
            = matrix(sqlType("Script"), "Execute", { "SELECT * FROM Nowhere", "N", "Sales" });
        QVERIFY(!failed.Success());
        QVERIFY(failed.Message().contains(QLatin1String("Nowhere")));
    }

    // The system procedures Size and Help run, answered as result tables.
    void systemProcedures_data()
    {
        // Each row gives the statement, the expected number of result tables, a column of the
        // first table and the text of that column in its first row.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tables");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("first");
        // With no argument, sp_spaceused reports on the database and answers with two tables.
        QTest::newRow("database size") << "sp_spaceused" << 2 << "database_name"
                                       << "Sales";
        QTest::newRow("table size") << "sp_spaceused [dbo.Orders]" << 1 << "name"
                                    << "Orders";
        QTest::newRow("table help") << "sp_help [dbo.Customers]" << 2 << "Name"
                                    << "Customers";
        QTest::newRow("procedure help") << "sp_help [sales.usp_AddRegion]" << 2 << "Type"
                                        << "stored procedure";
        QTest::newRow("triggers") << "sp_helptrigger [dbo.Orders]" << 1 << "trigger_name"
                                  << "TR_Orders_Audit";
        QTest::newRow("indexes") << "sp_helpindex [dbo.Orders]" << 1 << "index_name"
                                 << "PK_Orders";
        QTest::newRow("user") << "sp_helpuser [guest]" << 1 << "UserName"
                              << "guest";
        // The role row checks IsAppRole as the text "1".
        QTest::newRow("role") << "sp_helprole [ReportingApp]" << 1 << "IsAppRole"
                              << "1";
    }
    void systemProcedures()
    {
        QFETCH(QString, text);
        QFETCH(int, tables);
        QFETCH(QString, column);
        QFETCH(QString, first);
        // System procedures go through Execute like any script, with the same "N" and database
        // parameters.
        const MatrixResponse reply = matrix(sqlType("Script"), "Execute", { text, "N", "Sales" });
        QVERIFY2(reply.Success(), qPrintable(reply.Message()));
        QCOMPARE(reply.Tables().size(), tables);
        QCOMPARE(reply.Tables().first().rowDictionary(0).value(column).toString(), first);
    }

    void systemProceduresReadTheirNameWhole()
    {
        // A "]" inside the brackets is doubled: the name is read whole and
        // not found, rather than ending the brackets early.
        const MatrixResponse reply = matrix(sqlType("Script"), "Execute",
            { "sp_spaceused [dbo.a]]b]; DROP TABLE x", "N", "Sales" });
        // The doubled "]" is read as one "]", so the bracketed name is dbo.a]b. It does not exist,
        // so the call fails before the text after the semicolon is reached.
        QVERIFY(!reply.Success());
        QVERIFY2(
            reply.Message().contains(QLatin1String("'dbo.a]b'")), qPrintable(reply.Message()));
        const MatrixResponse unknown
            = matrix(sqlType("Script"), "Execute", { "sp_who2", "N", "Sales" });
        // A system procedure the service does not know is refused by name.
        QVERIFY(!unknown.Success());
        QCOMPARE(unknown.Message(), QStringLiteral("Could not find stored procedure 'sp_who2'."));
    }

    void scripts()
    {
        // For Table the parameters are the kind of object, the item, the table, its schema and the
        // database; a key script names the key in the second slot.
        QVERIFY(script("Table", { "Tables", "PLACEHOLDER_PARAM", "Orders", "dbo", "Sales" })
                    .contains(QLatin1String("CREATE TABLE [dbo].[Orders] (")));
        QVERIFY(script("Table", { "Keys", "FK_Orders_Customers", "Orders", "dbo", "Sales" })
                    .contains(QLatin1String("FOREIGN KEY ([CustomerId])")));
        QVERIFY(script("Views", { "Views", "PLACEHOLDER_PARAM", "vRegionNames", "sales", "Sales" })
                    .startsWith(QLatin1String("CREATE VIEW [sales].[vRegionNames]")));
        // StoredProcedure and Login take fewer parameters: name, schema and database for one, just
        // the name for the other.
        QVERIFY(script("StoredProcedure", { "usp_AddRegion", "sales", "Sales" })
                    .startsWith(QLatin1String("CREATE PROCEDURE [sales].[usp_AddRegion]")));
        QVERIFY(script("Function", { "Functions", "fn_CustomerOrders", "dbo", "Sales" })
                    .contains(QLatin1String("RETURNS TABLE")));
        // An agent job script passes the job name as an N'' literal to @job_name.
        QVERIFY(script("Agent", { "Nightly Backup" })
                    .contains(QLatin1String("@job_name = N'Nightly Backup'")));
        QVERIFY(script("Login", { "demo" }).startsWith(QLatin1String("CREATE LOGIN [demo]")));
        // Scripting a table that does not exist goes through the failure path of script().
        QVERIFY(script("Table", { "Tables", "PLACEHOLDER_PARAM", "Nope", "dbo", "Sales" })
                    .startsWith(QLatin1String("failed: ")));
    }

    // A job's state changes hold for the bridge's run.
    void jobsStartAndStop()
    {
        // Job state lasts as long as the demo's run, so the test stops the job again before it
        // ends and leaves it as it found it.
        const QString agent = sqlType("Agent");
        SingleResponse reply = single(agent, "ChangeJobState", { "Nightly Backup", "Start" });
        QVERIFY2(reply.Success(), qPrintable(reply.Message()));
        QCOMPARE(reply.Rows().first().toString(),
            QStringLiteral("Job 'Nightly Backup' started successfully."));
        const MatrixResponse jobs = matrix(agent, "GetJobs", {});
        // Reads CurrentState from row 0, so it relies on Nightly Backup being the first job that
        // GetJobs lists.
        QCOMPARE(jobs.Tables().first().rowDictionary(0).value("CurrentState").toString(),
            QStringLiteral("Executing"));
        // Starting a job that is already running is refused.
        reply = single(agent, "ChangeJobState", { "Nightly Backup", "Start" });
        QVERIFY(!reply.Success());
        QVERIFY(reply.Message().contains(QLatin1String("already running")));
        reply = single(agent, "ChangeJobState", { "Nightly Backup", "Stop" });
        QVERIFY(reply.Success());
        // Stopping a job twice is refused the second time, and an unknown job cannot be started.
        reply = single(agent, "ChangeJobState", { "Nightly Backup", "Stop" });
        QVERIFY(!reply.Success());
        reply = single(agent, "ChangeJobState", { "Nobody", "Start" });
        QVERIFY(!reply.Success());
    }

    void dropTableGivesTheStatement()
    {
        const SingleResponse reply
            = single(sqlType("Table"), "DropTable", { "Orders", "dbo", "Sales", "S" });
        QVERIFY(reply.Success());
        // DropTable only returns the statement, with both names in brackets.
        QCOMPARE(reply.Rows().first().toString(), QStringLiteral("DROP TABLE [dbo].[Orders];\n"));
        // Nothing was dropped.
        QCOMPARE(
            matrix(sqlType("Table"), "GetColumns", { "Orders", "dbo", "Sales" }).Success(), true);
    }

    // The designer's DDL from the posted column table, names in brackets.
    void createAndAlterTable()
    {
        // Each result column takes its header from the pair, and here every header is the same as
        // its name.
        const QList<QPair<QString, QString>> cells { { "Name", "Name" }, { "Type", "Type" },
            { "Length", "Length" }, { "Precision", "Precision" }, { "Scale", "Scale" },
            { "IsNullable", "IsNullable" }, { "IsPrimaryKey", "IsPrimaryKey" },
            { "IsIdentity", "IsIdentity" }, { "Default", "Default" } };
        // Id is an identity primary key. We]ird is an nvarchar(40) with default 'x'. Amount is
        // decimal with precision 12 and scale 2.
        const ResponseTable created = tableOf(cells,
            { { "Id", "int", 0, 0, 0, "No", "Yes", "Yes", "" },
                { "We]ird", "nvarchar", 40, 0, 0, "Yes", "No", "No", "'x'" },
                { "Amount", "decimal", 0, 12, 2, "Yes", "No", "No", "" } });
        SingleResponse reply = single(sqlType("Table"), "CreateTable",
            { "New]T", "dbo", "Sales", QVariant::fromValue(created), "S" });
        QVERIFY2(reply.Success(), qPrintable(reply.Message()));
        // Every "]" in a name is doubled inside the brackets. The identity becomes IDENTITY(1,1),
        // the default is wrapped in parentheses, and the primary key becomes a clustered
        // constraint named PK_ plus the table name.
        QCOMPARE(reply.Rows().first().toString(),
            QStringLiteral("CREATE TABLE [dbo].[New]]T] (\n"
                           "    [Id] int IDENTITY(1,1) NOT NULL,\n"
                           "    [We]]ird] nvarchar(40) NULL DEFAULT ('x'),\n"
                           "    [Amount] decimal(12,2) NULL,\n"
                           "    CONSTRAINT [PK_New]]T] PRIMARY KEY CLUSTERED ([Id])\n);\n"));

        // Posted against the existing sales.Regions, whose Manager column is left out. Name
        // changes to nvarchar(80) NOT NULL and Budget is new.
        const ResponseTable altered = tableOf(cells,
            { { "RegionId", "int", 0, 0, 0, "No", "Yes", "No", "" },
                { "Name", "nvarchar", 80, 0, 0, "No", "No", "No", "" },
                { "Budget", "money", 0, 0, 0, "Yes", "No", "No", "" } });
        reply = single(sqlType("Table"), "AlterTable",
            { "Regions", "sales", "Sales", QVariant::fromValue(altered), "S" });
        QVERIFY2(reply.Success(), qPrintable(reply.Message()));
        // The DDL comes out in this order: drops for the missing columns, alters for the changed
        // ones, then adds for the new ones. RegionId is unchanged and gets no statement.
        QCOMPARE(reply.Rows().first().toString(),
            QStringLiteral(
                "ALTER TABLE [sales].[Regions] DROP COLUMN [Manager];\n"
                "ALTER TABLE [sales].[Regions] ALTER COLUMN [Name] nvarchar(80) NOT NULL;\n"
                "ALTER TABLE [sales].[Regions] ADD [Budget] money NULL;\n"));

        // A column without a type is refused; so is a table that is there.
        const ResponseTable untyped
            = tableOf(cells, { { "X", "None", 0, 0, 0, "No", "No", "No", "" } });
        reply = single(sqlType("Table"), "CreateTable",
            { "T2", "dbo", "Sales", QVariant::fromValue(untyped), "S" });
        QVERIFY(!reply.Success());
        // Creating dbo.Orders, which already exists, is refused too.
        reply = single(sqlType("Table"), "CreateTable",
            { "Orders", "dbo", "Sales", QVariant::fromValue(created), "S" });
        QVERIFY(!reply.Success());
    }
};

// Builds the application and runs the private slots in the order they are declared, with init
// before each one.
QTEST_MAIN(TestSqlServerBridge)
#include "tst_sqlserverbridge.moc"
