#include "demo/sqlserver/SqlServerDemoInstance.h"

#include "demo/bridge/SqliteMemory.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {

// Counts instances across threads so that each one, copies included, takes its own connection
// prefix: the first gets "ostrada-demo-sqlserver-1-", the tenth "ostrada-demo-sqlserver-10-".
std::atomic<int> instances { 0 };

// master is made with the dbo schema only and holds no tables; it is where a statement without a
// database runs.
const QString Master = QStringLiteral("master");
const QStringList MasterSchemas { QStringLiteral("dbo") };

// Types whose single number in parentheses is a length; any other type with a number (decimal)
// gets a precision and a scale. columns() compares these names after lowering the declared type.
const QStringList &lengthTypes()
{
    static const QStringList types { QStringLiteral("char"), QStringLiteral("varchar"),
        QStringLiteral("nchar"), QStringLiteral("nvarchar"), QStringLiteral("binary"),
        QStringLiteral("varbinary") };
    return types;
}

// Joins parts with the unit separator 0x1F, so each part keeps its bounds. The same key form is
// used for identity columns (database, schema, table, column) and T-SQL texts (database, schema,
// name).
QString key(const QStringList &parts)
{
    return parts.join(QLatin1Char('\x1f'));
}

// The Sales database: customers, their orders and order lines with an
// audit trigger, the regions of the sales schema and the hr schema's
// employees. Identity columns are SQLite's rowid columns.
const QStringList salesDdl {
    "CREATE TABLE dbo.Customers (CustomerId INTEGER PRIMARY KEY, Name nvarchar(100) NOT NULL, "
    "Email nvarchar(200), City nvarchar(60), Phone Phone, "
    "CreditLimit decimal(10,2) DEFAULT 1000)",
    "CREATE TABLE dbo.Orders (OrderId INTEGER PRIMARY KEY, "
    "CustomerId int NOT NULL REFERENCES Customers (CustomerId), "
    "OrderDate datetime2 NOT NULL DEFAULT CURRENT_TIMESTAMP, Total decimal(12,2), "
    "Note nvarchar(4000))",
    "CREATE TABLE dbo.OrderLines (OrderId int NOT NULL REFERENCES Orders (OrderId), "
    "LineNo int NOT NULL, Product nvarchar(80) NOT NULL, Quantity int NOT NULL DEFAULT 1, "
    "Price float, PRIMARY KEY (OrderId, LineNo))",
    "CREATE TABLE dbo.OrderAudit (AuditId INTEGER PRIMARY KEY, OrderId int NOT NULL, "
    "ChangedAt datetime2 NOT NULL DEFAULT CURRENT_TIMESTAMP)",
    "CREATE INDEX dbo.IX_Orders_CustomerId ON Orders (CustomerId)",
    "CREATE INDEX dbo.IX_Customers_City ON Customers (City, Name)",
    "CREATE UNIQUE INDEX dbo.UQ_Customers_Email ON Customers (Email)",
    "CREATE TRIGGER dbo.TR_Orders_Audit AFTER INSERT ON Orders BEGIN "
    "INSERT INTO OrderAudit (OrderId) VALUES (NEW.OrderId); END",
    "CREATE VIEW dbo.vCustomerOrders AS SELECT c.CustomerId, c.Name, o.OrderId, o.OrderDate, "
    "o.Total FROM Customers c JOIN Orders o ON o.CustomerId = c.CustomerId",
    "CREATE TABLE sales.Regions (RegionId int NOT NULL PRIMARY KEY, Name nvarchar(50) NOT NULL "
    "UNIQUE, Manager nvarchar(100))",
    "CREATE VIEW sales.vRegionNames AS SELECT RegionId, Name FROM Regions",
    "CREATE TRIGGER sales.TR_vRegionNames_Insert INSTEAD OF INSERT ON vRegionNames BEGIN "
    "INSERT INTO Regions (RegionId, Name) VALUES (NEW.RegionId, NEW.Name); END",
    "CREATE TABLE hr.Employees (EmployeeId INTEGER PRIMARY KEY, FirstName nvarchar(50) NOT NULL, "
    "LastName nvarchar(50) NOT NULL, HireDate date, Salary decimal(10,2), "
    "ManagerId int REFERENCES Employees (EmployeeId))",
};

// The inserts give customers the rowids 1 to 4 in order, which the orders' CustomerId values 1, 1,
// 2 and 4 refer to. Because foreign_keys is on, a row that names a missing parent fails and the
// constructor stops. TR_Orders_Audit fires for each of the four orders, so OrderAudit starts with
// four rows.
const QStringList salesRows {
    "INSERT INTO dbo.Customers (Name, Email, City, Phone, CreditLimit) VALUES "
    "('Alpine Outfitters', 'orders@alpine.example', 'Innsbruck', '+43 512 1234', 5000), "
    "('Baltic Traders', 'info@baltic.example', 'Riga', NULL, 2500.5), "
    "('Cedar & Sons', NULL, NULL, NULL, NULL), "
    "('Delta Foods', 'buy@delta.example', 'Lyon', '+33 4 7200 0000', 1000)",
    "INSERT INTO dbo.Orders (CustomerId, OrderDate, Total, Note) VALUES "
    "(1, '2024-03-01 09:30:00', 1250.75, 'Spring catalogue'), "
    "(1, '2024-04-12 14:05:00', 310.2, NULL), "
    "(2, '2024-04-20 11:00:00', 89.99, 'Rush delivery'), "
    "(4, '2024-05-02 16:45:00', NULL, 'Awaiting quote')",
    "INSERT INTO dbo.OrderLines (OrderId, LineNo, Product, Quantity, Price) VALUES "
    "(1, 1, 'Climbing rope 60 m', 5, 189.5), (1, 2, 'Carabiner set', 10, 30.325), "
    "(2, 1, 'Tent, 2 persons', 1, 310.2), (3, 1, 'Smoked sprats', 12, 7.4991)",
    "INSERT INTO sales.Regions (RegionId, Name, Manager) VALUES (1, 'North', 'Ines Berg'), "
    "(2, 'South', NULL), (3, 'East', 'Marek Novak')",
    "INSERT INTO hr.Employees (FirstName, LastName, HireDate, Salary, ManagerId) VALUES "
    "('Ines', 'Berg', '2019-02-01', 72000, NULL), ('Marek', 'Novak', '2020-07-15', 61000.5, 1), "
    "('Lea', 'Roth', '2023-01-09', NULL, 1)",
};

// The Inventory database: products, warehouses and stock levels.
const QStringList inventoryDdl {
    "CREATE TABLE dbo.Products (ProductId INTEGER PRIMARY KEY, Sku varchar(20) NOT NULL UNIQUE, "
    "Name nvarchar(100) NOT NULL, UnitPrice decimal(10,2), Discontinued bit NOT NULL DEFAULT 0)",
    "CREATE TABLE stock.Warehouses (WarehouseId int NOT NULL PRIMARY KEY, Name nvarchar(60) NOT "
    "NULL, Capacity int)",
    "CREATE TABLE stock.StockLevels (WarehouseId int NOT NULL REFERENCES Warehouses "
    "(WarehouseId), ProductId int NOT NULL, Quantity int NOT NULL DEFAULT 0, "
    "PRIMARY KEY (WarehouseId, ProductId))",
    "CREATE INDEX stock.IX_StockLevels_ProductId ON StockLevels (ProductId)",
    "CREATE VIEW stock.vLowStock AS SELECT WarehouseId, ProductId, Quantity FROM StockLevels "
    "WHERE Quantity < 10",
};

// The products get rowids 1 to 4 in insert order, and StockLevels refers to warehouses 1 and 2.
// vLowStock shows every stock row under 10, here three of the four: quantities 4, 7 and 0.
const QStringList inventoryRows {
    "INSERT INTO dbo.Products (Sku, Name, UnitPrice, Discontinued) VALUES "
    "('RP-60', 'Climbing rope 60 m', 189.5, 0), ('CB-10', 'Carabiner set', 30.33, 0), "
    "('TN-2P', 'Tent, 2 persons', 310.2, 0), ('LM-OLD', 'Oil lamp', NULL, 1)",
    "INSERT INTO stock.Warehouses (WarehouseId, Name, Capacity) VALUES (1, 'Hall A', 5000), "
    "(2, 'Hall B', NULL)",
    "INSERT INTO stock.StockLevels (WarehouseId, ProductId, Quantity) VALUES (1, 1, 40), "
    "(1, 2, 4), (2, 3, 7), (2, 4, 0)",
};

using Object = SqlServerDemoInstance::Object;

// Catalogue entries of Sales for kinds SQLite has no place for. The constructor tags each with its
// database. Entries with an empty text have no definition to show. Each call builds the list anew.
QList<Object> salesObjects()
{
    return {
        { "Procedure", "dbo", "usp_GetCustomerOrders", { "2024-01-10" },
            "CREATE PROCEDURE [dbo].[usp_GetCustomerOrders]\n    @CustomerId int\nAS\nBEGIN\n"
            "    SET NOCOUNT ON;\n    SELECT OrderId, OrderDate, Total FROM dbo.Orders\n"
            "    WHERE CustomerId = @CustomerId ORDER BY OrderDate;\nEND\n",
            { "@CustomerId int" } },
        { "Procedure", "sales", "usp_AddRegion", { "2024-02-02" },
            "CREATE PROCEDURE [sales].[usp_AddRegion]\n    @RegionId int,\n"
            "    @Name nvarchar(50)\nAS\nINSERT INTO sales.Regions (RegionId, Name) "
            "VALUES (@RegionId, @Name);\n",
            { "@RegionId int", "@Name nvarchar(50)" } },
        { "ScalarFunction", "dbo", "fn_OrderTotal", { "decimal(12,2)" },
            "CREATE FUNCTION [dbo].[fn_OrderTotal] (@OrderId int)\nRETURNS decimal(12,2)\nAS\n"
            "BEGIN\n    RETURN (SELECT SUM(Quantity * Price) FROM dbo.OrderLines "
            "WHERE OrderId = @OrderId);\nEND\n",
            { "@OrderId int" } },
        { "TableFunction", "dbo", "fn_CustomerOrders", { "TABLE" },
            "CREATE FUNCTION [dbo].[fn_CustomerOrders] (@CustomerId int)\nRETURNS TABLE\nAS\n"
            "RETURN SELECT OrderId, OrderDate, Total FROM dbo.Orders "
            "WHERE CustomerId = @CustomerId;\n",
            { "@CustomerId int" } },
        { "AggregateFunction", "dbo", "Concatenate", { "StringUtilities" },
            "CREATE AGGREGATE [dbo].[Concatenate] (@value nvarchar(4000))\n"
            "RETURNS nvarchar(4000)\nEXTERNAL NAME [StringUtilities].[Concatenate];\n",
            { "@value nvarchar(4000)" } },
        { "Synonym", "dbo", "Clients", { "[Sales].[dbo].[Customers]" },
            "CREATE SYNONYM [dbo].[Clients] FOR [Sales].[dbo].[Customers];\n", {} },
        { "DatabaseTrigger", "", "TR_Sales_DDL", { "CREATE_TABLE, ALTER_TABLE" },
            "CREATE TRIGGER [TR_Sales_DDL] ON DATABASE\nFOR CREATE_TABLE, ALTER_TABLE\nAS\n"
            "    PRINT 'Table definitions are reviewed before release.';\n",
            {} },
        { "Assembly", "", "StringUtilities", { "SAFE" },
            "CREATE ASSEMBLY [StringUtilities] FROM 0x4D5A WITH PERMISSION_SET = SAFE;\n", {} },
        { "DataType", "dbo", "Phone", { "nvarchar(20)" },
            "CREATE TYPE [dbo].[Phone] FROM nvarchar(20) NULL;\n", {} },
        { "TableType", "dbo", "OrderLineList", { "TABLE" },
            "CREATE TYPE [dbo].[OrderLineList] AS TABLE (\n    [Product] nvarchar(80) NOT NULL,\n"
            "    [Quantity] int NOT NULL\n);\n",
            {} },
        { "ClrType", "dbo", "Point", { "StringUtilities" },
            "CREATE TYPE [dbo].[Point] EXTERNAL NAME [StringUtilities].[Point];\n", {} },
        { "XmlSchema", "dbo", "OrderSchema", { "http://ostrada.example/orders" },
            "CREATE XML SCHEMA COLLECTION [dbo].[OrderSchema] AS N'<xsd:schema "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "targetNamespace=\"http://ostrada.example/orders\" />';\n",
            {} },
        { "Rule", "dbo", "PositiveAmount", { "@value > 0" },
            "CREATE RULE [dbo].[PositiveAmount] AS @value > 0;\n", {} },
        { "Default", "dbo", "ZeroDefault", { "0" }, "CREATE DEFAULT [dbo].[ZeroDefault] AS 0;\n",
            {} },
        { "User", "", "dbo", { "dbo", "sa" }, "-- The owner of the database.\n", {} },
        { "User", "", "guest", { "guest", "" }, "CREATE USER [guest] WITHOUT LOGIN;\n", {} },
        { "User", "", "demo", { "dbo", "demo" },
            "CREATE USER [demo] FOR LOGIN [demo] WITH DEFAULT_SCHEMA = [dbo];\n", {} },
        { "User", "", "sales_app", { "sales", "sales_app" },
            "CREATE USER [sales_app] FOR LOGIN [sales_app] WITH DEFAULT_SCHEMA = [sales];\n", {} },
        { "ApplicationRole", "", "ReportingApp", { "sales" },
            "CREATE APPLICATION ROLE [ReportingApp] WITH DEFAULT_SCHEMA = [sales], "
            "PASSWORD = N'********';\n",
            {} },
        { "DatabaseRole", "", "db_owner", { "dbo" }, "-- A fixed database role.\n", {} },
        { "DatabaseRole", "", "db_datareader", { "dbo" }, "-- A fixed database role.\n", {} },
        { "DatabaseRole", "", "SalesManagers", { "dbo" },
            "CREATE ROLE [SalesManagers] AUTHORIZATION [dbo];\n"
            "ALTER ROLE [SalesManagers] ADD MEMBER [sales_app];\n",
            {} },
        { "Schema", "", "dbo", { "dbo" }, "-- The default schema.\n", {} },
        { "Schema", "", "guest", { "guest" }, "CREATE SCHEMA [guest] AUTHORIZATION [guest];\n",
            {} },
        { "Schema", "", "hr", { "dbo" }, "CREATE SCHEMA [hr] AUTHORIZATION [dbo];\n", {} },
        { "Schema", "", "sales", { "dbo" }, "CREATE SCHEMA [sales] AUTHORIZATION [dbo];\n", {} },
        { "AsymmetricKey", "", "SalesAsymKey", { "RSA_2048" }, {}, {} },
        { "SymmetricKey", "", "SalesSymKey", { "AES_256" }, {}, {} },
        { "AuditSpecification", "", "SalesAuditSpec", { "ServerAudit", "Yes" }, {}, {} },
    };
}

// The same kind of entries for Inventory, appended after the Sales entries in m_objects.
QList<Object> inventoryObjects()
{
    return {
        { "Procedure", "stock", "usp_Restock", { "2024-03-15" },
            "CREATE PROCEDURE [stock].[usp_Restock]\n    @WarehouseId int,\n    @ProductId int,\n"
            "    @Quantity int\nAS\nUPDATE stock.StockLevels SET Quantity = Quantity + @Quantity\n"
            "WHERE WarehouseId = @WarehouseId AND ProductId = @ProductId;\n",
            { "@WarehouseId int", "@ProductId int", "@Quantity int" } },
        { "ScalarFunction", "dbo", "fn_StockValue", { "decimal(14,2)" },
            "CREATE FUNCTION [dbo].[fn_StockValue] (@ProductId int)\nRETURNS decimal(14,2)\nAS\n"
            "BEGIN\n    RETURN (SELECT SUM(s.Quantity * p.UnitPrice) FROM stock.StockLevels s\n"
            "        JOIN dbo.Products p ON p.ProductId = s.ProductId WHERE s.ProductId = "
            "@ProductId);\nEND\n",
            { "@ProductId int" } },
        { "User", "", "dbo", { "dbo", "sa" }, "-- The owner of the database.\n", {} },
        { "User", "", "demo", { "dbo", "demo" },
            "CREATE USER [demo] FOR LOGIN [demo] WITH DEFAULT_SCHEMA = [dbo];\n", {} },
        { "DatabaseRole", "", "db_owner", { "dbo" }, "-- A fixed database role.\n", {} },
        { "Schema", "", "dbo", { "dbo" }, "-- The default schema.\n", {} },
        { "Schema", "", "stock", { "dbo" }, "CREATE SCHEMA [stock] AUTHORIZATION [dbo];\n", {} },
    };
}

// The T-SQL texts of the seeded triggers and views.
const QList<QStringList> &seededTsql()
{
    // Each entry is database, schema, name, then the T-SQL text. The constructor keys each text by
    // the first three, and tsqlDefinition() returns it; SQLite's stored text of the same object
    // stays in its own dialect.
    static const QList<QStringList> texts {
        { "Sales", "dbo", "TR_Orders_Audit",
            "CREATE TRIGGER [dbo].[TR_Orders_Audit] ON [dbo].[Orders]\nAFTER INSERT\nAS\nBEGIN\n"
            "    SET NOCOUNT ON;\n    INSERT INTO dbo.OrderAudit (OrderId) SELECT OrderId FROM "
            "inserted;\nEND\n" },
        { "Sales", "sales", "TR_vRegionNames_Insert",
            "CREATE TRIGGER [sales].[TR_vRegionNames_Insert] ON [sales].[vRegionNames]\n"
            "INSTEAD OF INSERT\nAS\nINSERT INTO sales.Regions (RegionId, Name) SELECT RegionId, "
            "Name FROM inserted;\n" },
        { "Sales", "dbo", "vCustomerOrders",
            "CREATE VIEW [dbo].[vCustomerOrders]\nAS\nSELECT c.CustomerId, c.Name, o.OrderId, "
            "o.OrderDate, o.Total\nFROM dbo.Customers c JOIN dbo.Orders o ON o.CustomerId = "
            "c.CustomerId;\n" },
        { "Sales", "sales", "vRegionNames",
            "CREATE VIEW [sales].[vRegionNames]\nAS\nSELECT RegionId, Name FROM "
            "sales.Regions;\n" },
        { "Inventory", "stock", "vLowStock",
            "CREATE VIEW [stock].[vLowStock]\nAS\nSELECT WarehouseId, ProductId, Quantity FROM "
            "stock.StockLevels\nWHERE Quantity < 10;\n" },
    };
    return texts;
}

} // namespace

// Each instance takes a new prefix, so instances never share a connection name.
SqlServerDemoInstance::SqlServerDemoInstance()
    : m_prefix(QStringLiteral("ostrada-demo-sqlserver-%1-").arg(++instances))
{
    // The && stops at the first database that fails, leaving its message in m_error. master comes
    // first because a copy also copies it.
    const bool made = create(Master, MasterSchemas, {}, {})
        && create(QStringLiteral("Sales"),
            { QStringLiteral("dbo"), QStringLiteral("sales"), QStringLiteral("hr") }, salesDdl,
            salesRows)
        && create(QStringLiteral("Inventory"), { QStringLiteral("dbo"), QStringLiteral("stock") },
            inventoryDdl, inventoryRows);
    // On failure the instance is left as it stands: the connections already added are still
    // removed by the destructor through the prefix.
    if (!made)
        return;
    // master holds no user objects: it is where a query without a database runs.
    m_schemas.remove(Master);
    // These columns are declared INTEGER PRIMARY KEY, SQLite's rowid alias, and are reported as
    // identities; Regions and Warehouses use int keys and are not in this list.
    const QList<QStringList> identities {
        { "Sales", "dbo", "Customers", "CustomerId" },
        { "Sales", "dbo", "Orders", "OrderId" },
        { "Sales", "dbo", "OrderAudit", "AuditId" },
        { "Sales", "hr", "Employees", "EmployeeId" },
        { "Inventory", "dbo", "Products", "ProductId" },
    };
    // Each entry becomes one key, for example Sales, dbo, Orders and OrderId joined by three
    // separators; columns() looks up the same form.
    for (const QStringList &column : identities)
        m_identities.insert(key(column));
    // The text sits at index 3, and its key is the first three fields.
    for (const QStringList &text : seededTsql())
        m_tsql.insert(key({ text.at(0), text.at(1), text.at(2) }), text.at(3));
    // Each entry is stored with its owning database, which objects() and object() filter by.
    for (const Object &object : salesObjects())
        m_objects.append({ QStringLiteral("Sales"), object });
    for (const Object &object : inventoryObjects())
        m_objects.append({ QStringLiteral("Inventory"), object });
    // The agent's jobs; job() hands out pointers into this list.
    m_jobs = {
        { QStringLiteral("Nightly Backup"), QStringLiteral("Full backup of Sales and Inventory."),
            QStringLiteral("sa"), QStringLiteral("Database Maintenance"), false,
            QStringLiteral("Succeeded"), QStringLiteral("2024-05-02 01:00:00") },
        { QStringLiteral("Rebuild Indexes"), QStringLiteral("Weekly index maintenance."),
            QStringLiteral("sa"), QStringLiteral("Database Maintenance"), false,
            QStringLiteral("Failed"), QStringLiteral("2024-04-28 03:00:00") },
        { QStringLiteral("Purge Audit"), QStringLiteral("Removes audit rows older than a year."),
            QStringLiteral("demo"), QStringLiteral("[Uncategorized (Local)]"), true,
            QStringLiteral("Succeeded"), QStringLiteral("2024-05-01 22:00:00") },
    };
}

// An empty instance with its own prefix and no databases; only copy() fills it.
SqlServerDemoInstance::SqlServerDemoInstance(Copy)
    : m_prefix(QStringLiteral("ostrada-demo-sqlserver-%1-").arg(++instances))
{
}

// Each database, master included, is copied into a connection under the new instance's prefix. If
// any copy fails, null is returned with *error set by SqliteLoginCopy::make, and the partly built
// copy is destroyed, which removes its connections.
std::unique_ptr<SqlServerDemoInstance> SqlServerDemoInstance::copy(QString *error) const
{
    std::unique_ptr<SqlServerDemoInstance> copy(new SqlServerDemoInstance(Copy {}));
    // m_schemas has no master, so it is added here so that a login's statements without a database
    // also run on a private copy.
    QStringList databases = m_schemas.keys();
    databases << Master;
    // The login's databases share one bound of memory.
    const auto memory = std::make_shared<SqliteMemory>();
    for (const QString &database : databases) {
        std::unique_ptr<SqliteLoginCopy> made = SqliteLoginCopy::make(
            QSqlDatabase::database(m_prefix + database, false), copy->m_prefix + database,
            database == Master ? MasterSchemas : m_schemas.value(database), error, memory);
        if (!made)
            return nullptr;
        // Keyed by database name, the same name exec() looks up.
        copy->m_copies.emplace(database, std::move(made));
    }
    // The catalogue data is copied as well, so the copy answers catalogue calls the same way this
    // instance does.
    copy->m_schemas = m_schemas;
    copy->m_identities = m_identities;
    copy->m_tsql = m_tsql;
    copy->m_objects = m_objects;
    return copy;
}

// Passes the bound of the current call to each database copy; on an instance that is not a copy
// m_copies is empty and nothing happens.
void SqlServerDemoInstance::bindToCall()
{
    for (const auto &[database, copy] : m_copies)
        copy->bindToCall();
}

SqlServerDemoInstance::~SqlServerDemoInstance()
{
    // The copies go first, before the connections of this prefix are closed and removed.
    m_copies.clear();
    const QStringList names = QSqlDatabase::connectionNames();
    // The prefix ends with '-', so "…-1-" does not match the connections of instance 10 ("…-10-").
    for (const QString &name : names) {
        if (!name.startsWith(m_prefix))
            continue;
        {
            // The handle lives in its own block so that no QSqlDatabase still refers to the
            // connection when removeDatabase is called, which Qt requires.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

// Opens one in-memory SQLite connection for `database`, attaches one in-memory database per
// schema, then runs the DDL and the rows. It records the schemas only when every statement
// succeeded; on failure m_error holds the failing statement and SQLite's message.
bool SqlServerDemoInstance::create(const QString &database, const QStringList &schemas,
    const QStringList &ddl, const QStringList &rows)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_prefix + database);
    // Each connection is a separate private database, and so is each attached schema.
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open()) {
        m_error = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    // The logins' copies of the databases give back the pages of what they
    // drop (a copy takes this from the database it copies).
    QStringList statements { QStringLiteral("PRAGMA foreign_keys = ON"),
        QStringLiteral("PRAGMA auto_vacuum = FULL") };
    // auto_vacuum takes effect only when it is set before the schema's first table, so each schema
    // gets it right after ATTACH and before the DDL.
    for (const QString &schema : schemas)
        statements << QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(quoted(schema))
                   << QStringLiteral("PRAGMA %1.auto_vacuum = FULL").arg(quoted(schema));
    // DDL before rows: the inserts need the tables, and the trigger must exist before the order
    // rows so that it fills OrderAudit.
    statements << ddl << rows;
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            m_error = QStringLiteral("%1: %2").arg(statement, query.lastError().text());
            return false;
        }
    }
    m_schemas.insert(database, schemas);
    return true;
}

QString SqlServerDemoInstance::quoted(const QString &identifier)
{
    QString inner = identifier;
    inner.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

QStringList SqlServerDemoInstance::databases() const
{
    // master was removed from m_schemas, so this gives Inventory and Sales, sorted
    // case-sensitively.
    QStringList names = m_schemas.keys();
    names.sort();
    return names;
}

// An invalid QSqlDatabase for any database not in m_schemas, master included; masterConnection()
// is the way to reach master.
QSqlDatabase SqlServerDemoInstance::connection(const QString &database) const
{
    if (!m_schemas.contains(database))
        return QSqlDatabase();
    return QSqlDatabase::database(m_prefix + database, false);
}

QSqlDatabase SqlServerDemoInstance::masterConnection() const
{
    return QSqlDatabase::database(m_prefix + Master, false);
}

// An empty database name means master. When this instance is a login's copy, the statement goes to
// that database's copy. Otherwise it runs on `query` as given, and *error, which must not be null
// on this path, gets the driver's own text when there is one, else Qt's text.
bool SqlServerDemoInstance::exec(
    const QString &database, QSqlQuery &query, const QString &statement, QString *error) const
{
    const auto copy = m_copies.find(database.isEmpty() ? Master : database);
    if (copy != m_copies.end())
        return copy->second->exec(query, statement, error);
    if (query.exec(statement))
        return true;
    const QSqlError failed = query.lastError();
    *error = failed.databaseText().isEmpty() ? failed.text() : failed.databaseText();
    return false;
}

namespace {

// Names of one kind of schema object from the schema's own sqlite_master, in name order, leaving
// out SQLite's internal objects. An invalid connection or a failed query gives an empty list.
QStringList namesOf(const QSqlDatabase &db, const QString &schema, const QString &type)
{
    QStringList names;
    if (!db.isValid())
        return names;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = ? "
                                 "AND name NOT LIKE 'sqlite_%' ORDER BY name")
                      .arg(SqlServerDemoInstance::quoted(schema)));
    query.addBindValue(type);
    if (query.exec()) {
        while (query.next())
            names << query.value(0).toString();
    }
    return names;
}

} // namespace

// A schema the database does not have gives an empty list before any SQL is built from its name.
QStringList SqlServerDemoInstance::tables(const QString &database, const QString &schema) const
{
    if (!schemas(database).contains(schema))
        return {};
    return namesOf(connection(database), schema, QStringLiteral("table"));
}

QStringList SqlServerDemoInstance::views(const QString &database, const QString &schema) const
{
    if (!schemas(database).contains(schema))
        return {};
    return namesOf(connection(database), schema, QStringLiteral("view"));
}

// True for a table or a view, so columns(), foreignKeys() and rowCount() also work on views.
bool SqlServerDemoInstance::hasTable(
    const QString &database, const QString &schema, const QString &table) const
{
    return tables(database, schema).contains(table) || views(database, schema).contains(table);
}

// table_info gives each column's position, name, declared type, notnull, default and position in
// the primary key. The declared type is split into a name and numbers: "decimal(10,2)" gives
// decimal with precision 10 and scale 2; "nvarchar(100)" gives nvarchar with length 100; a type
// the pattern does not match, like "nvarchar(max)", is kept whole.
QList<SqlServerDemoInstance::Column> SqlServerDemoInstance::columns(
    const QString &database, const QString &schema, const QString &table) const
{
    QList<Column> list;
    if (!hasTable(database, schema, table))
        return list;
    QSqlQuery query(connection(database));
    if (!query.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoted(schema), quoted(table))))
        return list;
    // Group 1 is the type name (it may hold spaces), group 2 the first number (it may be negative)
    // and group 3 the optional second number.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z_0-9 ]*?)\\s*(?:\\(\\s*(-?\\d+)\\s*(?:,\\s*(\\d+)"
                       "\\s*)?\\))?\\s*$"));
    while (query.next()) {
        Column column;
        column.name = query.value(1).toString();
        const QRegularExpressionMatch match = pattern.match(query.value(2).toString());
        column.type = match.hasMatch() ? match.captured(1) : query.value(2).toString();
        // SQLite's rowid columns are declared INTEGER: the instance's identities.
        if (column.type.compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0
            || column.type.compare(QLatin1String("int"), Qt::CaseInsensitive) == 0)
            column.type = QStringLiteral("int");
        // A type with no number keeps length, precision and scale at their defaults; a length type
        // with two numbers keeps only the first.
        if (match.hasMatch() && !match.captured(2).isEmpty()) {
            const int first = match.captured(2).toInt();
            if (lengthTypes().contains(column.type.toLower())) {
                column.length = first;
            } else {
                column.precision = first;
                column.scale = match.captured(3).toInt();
            }
        }
        // pk is the column's 1-based place in the primary key, 0 outside it.
        column.primaryKey = query.value(5).toInt() > 0;
        // Primary-key columns are reported NOT NULL even without a NOT NULL clause.
        column.nullable = query.value(3).toInt() == 0 && !column.primaryKey;
        column.identity = m_identities.contains(key({ database, schema, table, column.name }));
        // The default stays SQLite's SQL text, for example 1000 or CURRENT_TIMESTAMP; no default
        // leaves the field untouched.
        if (!query.isNull(4))
            column.defaultValue = query.value(4).toString();
        list << column;
    }
    return list;
}

// foreign_key_list gives one row per column of each key: id, seq, referenced table, from column,
// to column. Rows with the same id are gathered into one key, in row order.
QList<SqlServerDemoInstance::ForeignKey> SqlServerDemoInstance::foreignKeys(
    const QString &database, const QString &schema, const QString &table) const
{
    QList<ForeignKey> keys;
    if (!hasTable(database, schema, table))
        return keys;
    QSqlQuery query(connection(database));
    if (!query.exec(
            QStringLiteral("PRAGMA %1.foreign_key_list(%2)").arg(quoted(schema), quoted(table))))
        return keys;
    while (query.next()) {
        const int id = query.value(0).toInt();
        // Ids count up from 0, so growing to id + 1 keeps the list indexed by id.
        if (keys.size() <= id)
            keys.resize(id + 1);
        ForeignKey &foreign = keys[id];
        foreign.referencedTable = query.value(2).toString();
        // SQLite keeps no name for a foreign key, so one is made up: a key of Orders to Customers
        // is FK_Orders_Customers.
        foreign.name = QStringLiteral("FK_%1_%2").arg(table, foreign.referencedTable);
        foreign.columns << query.value(3).toString();
        foreign.referencedColumns << query.value(4).toString();
    }
    return keys;
}

// Only tables have indexes; a view gives an empty list. index_list gives each index's SQLite name,
// uniqueness and origin: c for CREATE INDEX, u for a UNIQUE constraint, pk for a PRIMARY KEY
// constraint.
QList<SqlServerDemoInstance::Index> SqlServerDemoInstance::indexes(
    const QString &database, const QString &schema, const QString &table) const
{
    QList<Index> list;
    if (!tables(database, schema).contains(table))
        return list;
    const QSqlDatabase db = connection(database);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA %1.index_list(%2)").arg(quoted(schema), quoted(table))))
        return list;
    while (query.next()) {
        Index index;
        const QString sqliteName = query.value(1).toString();
        index.unique = query.value(2).toInt() != 0;
        const QString origin = query.value(3).toString();
        index.primaryKey = origin == QLatin1String("pk");
        // The names SQLite gives constraint indexes are replaced: the key becomes PK_<table> and a
        // unique constraint UQ_<table>_<n>, with n one more than the number of indexes already
        // listed, so a unique constraint listed second becomes UQ_Regions_2. Indexes made by
        // CREATE INDEX keep their own names.
        if (index.primaryKey)
            index.name = QStringLiteral("PK_%1").arg(table);
        else if (origin == QLatin1String("u"))
            index.name = QStringLiteral("UQ_%1_%2").arg(table).arg(list.size() + 1);
        else
            index.name = sqliteName;
        QSqlQuery info(db);
        if (info.exec(QStringLiteral("PRAGMA %1.index_info(%2)")
                          .arg(quoted(schema), quoted(sqliteName)))) {
            while (info.next())
                index.columns << info.value(2).toString();
        }
        list << index;
    }
    // A rowid primary key has no index of its own in SQLite.
    const bool listed
        = std::any_of(list.cbegin(), list.cend(), [](const Index &i) { return i.primaryKey; });
    // A rowid key (INTEGER PRIMARY KEY) has no index in the list, so one is built from the columns
    // that columns() marks as primary key. A table without any primary key gets none.
    if (!listed) {
        Index key;
        key.name = QStringLiteral("PK_%1").arg(table);
        key.unique = key.primaryKey = true;
        for (const Column &column : columns(database, schema, table)) {
            if (column.primaryKey)
                key.columns << column.name;
        }
        if (!key.columns.isEmpty())
            list.prepend(key);
    }
    // The stable sort puts the primary key first and keeps the others in SQLite's order.
    std::stable_sort(list.begin(), list.end(),
        [](const Index &a, const Index &b) { return a.primaryKey > b.primaryKey; });
    return list;
}

// Triggers on a table or view of the schema; a name with no triggers gives an empty list. The
// timing and the event are read from SQLite's stored CREATE text.
QList<SqlServerDemoInstance::Trigger> SqlServerDemoInstance::triggers(
    const QString &database, const QString &schema, const QString &table) const
{
    QList<Trigger> list;
    const QSqlDatabase db = connection(database);
    if (!db.isValid() || !schemas(database).contains(schema))
        return list;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name, tbl_name, sql FROM %1.sqlite_master "
                                 "WHERE type = 'trigger' AND tbl_name = ? ORDER BY name")
                      .arg(quoted(schema)));
    query.addBindValue(table);
    if (!query.exec())
        return list;
    static const QRegularExpression timing(QStringLiteral("\\b(INSTEAD\\s+OF|AFTER|BEFORE)\\s+"
                                                          "(INSERT|UPDATE|DELETE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    while (query.next()) {
        Trigger trigger;
        trigger.name = query.value(0).toString();
        trigger.table = query.value(1).toString();
        const QRegularExpressionMatch match = timing.match(query.value(2).toString());
        // Only INSTEAD OF is told apart; BEFORE and AFTER are both reported as AFTER. For example,
        // TR_vRegionNames_Insert gives INSTEAD OF and INSERT.
        trigger.timing = match.hasMatch()
                && match.captured(1).startsWith(QLatin1String("INSTEAD"), Qt::CaseInsensitive)
            ? QStringLiteral("INSTEAD OF")
            : QStringLiteral("AFTER");
        // When the text does not match, the event is given as INSERT.
        trigger.event = match.hasMatch() ? match.captured(2).toUpper() : QStringLiteral("INSERT");
        list << trigger;
    }
    return list;
}

// 0 both for an unknown table or view and for a count that fails.
qint64 SqlServerDemoInstance::rowCount(
    const QString &database, const QString &schema, const QString &table) const
{
    if (!hasTable(database, schema, table))
        return 0;
    QSqlQuery query(connection(database));
    if (query.exec(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(quoted(schema), quoted(table)))
        && query.next())
        return query.value(0).toLongLong();
    return 0;
}

// The CREATE statement that SQLite stored for the object, in SQLite's dialect; empty when the
// database, the schema or the object is unknown. `type` is a sqlite_master type such as table,
// view, index or trigger.
QString SqlServerDemoInstance::sqliteDefinition(
    const QString &database, const QString &schema, const QString &type, const QString &name) const
{
    const QSqlDatabase db = connection(database);
    if (!db.isValid() || !schemas(database).contains(schema))
        return QString();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = ? AND name = ?")
                      .arg(quoted(schema)));
    query.addBindValue(type);
    query.addBindValue(name);
    if (query.exec() && query.next())
        return query.value(0).toString();
    return QString();
}

// The T-SQL text of a seeded trigger or view, for example Sales, dbo, vCustomerOrders; empty for
// any other object.
QString SqlServerDemoInstance::tsqlDefinition(
    const QString &database, const QString &schema, const QString &name) const
{
    return m_tsql.value(key({ database, schema, name }));
}

// Entries of one kind in one database, in seeded order.
QList<SqlServerDemoInstance::Object> SqlServerDemoInstance::objects(
    const QString &database, const QString &kind) const
{
    QList<Object> list;
    for (const auto &[owner, object] : m_objects) {
        if (owner == database && object.kind == kind)
            list << object;
    }
    return list;
}

// The first entry that matches. A null `schema` matches any schema, while an empty but non-null
// one matches only entries without a schema, such as the database trigger. The pointer stays valid
// while m_objects is unchanged.
const SqlServerDemoInstance::Object *SqlServerDemoInstance::object(
    const QString &database, const QString &kind, const QString &schema, const QString &name) const
{
    for (const auto &[owner, object] : m_objects) {
        if (owner == database && object.kind == kind && object.name == name
            && (schema.isNull() || object.schema == schema))
            return &object;
    }
    return nullptr;
}

// Fixed listings, each a list of column names and rows of text, chosen by the method name; an
// unknown name gives an empty listing. The archive numbers of GetSqlLogs and GetLogs are the ones
// logArchive() takes.
SqlServerDemoInstance::Listing SqlServerDemoInstance::serverList(const QString &method) const
{
    if (method == QLatin1String("GetLogin"))
        return { { "Login", "Type", "DefaultDatabase", "Disabled", "Created" },
            { { "sa", "SQL login", "master", "No", "2023-11-02" },
                { "demo", "SQL login", "Sales", "No", "2024-01-05" },
                { "sales_app", "SQL login", "Sales", "No", "2024-01-05" },
                { "NT AUTHORITY\\SYSTEM", "Windows login", "master", "No", "2023-11-02" } } };
    if (method == QLatin1String("GetServerRole"))
        return { { "ServerRole", "Members", "Fixed" },
            { { "sysadmin", "sa, NT AUTHORITY\\SYSTEM", "Yes" }, { "securityadmin", "", "Yes" },
                { "serveradmin", "", "Yes" }, { "dbcreator", "demo", "Yes" },
                { "public", "every login", "Yes" } } };
    if (method == QLatin1String("GetCredential"))
        return { { "Credential", "Identity", "Created" },
            { { "BackupCredential", "CONTOSO\\backup", "2024-01-20" } } };
    if (method == QLatin1String("GetAudits"))
        return { { "Audit", "Destination", "Enabled", "OnFailure" },
            { { "ServerAudit", "File", "Yes", "Continue" } } };
    if (method == QLatin1String("GetServeAuditSpecification"))
        return { { "Name", "Audit", "Enabled" }, { { "LoginAuditSpec", "ServerAudit", "Yes" } } };
    if (method == QLatin1String("GetBackupDevice"))
        return { { "BackUpDevice", "Type", "PhysicalName" },
            { { "SalesBackup", "Disk", "D:\\Backup\\Sales.bak" },
                { "InventoryBackup", "Disk", "D:\\Backup\\Inventory.bak" } } };
    if (method == QLatin1String("GetSqlLogs"))
        return { { "ArchiveNo", "Date", "LogFileSize" },
            { { "0", "2024-05-02 08:00:00", "48212" }, { "1", "2024-04-25 08:00:00", "61440" },
                { "2", "2024-04-18 08:00:00", "20480" } } };
    if (method == QLatin1String("GetJobActivity"))
        return { { "Name", "Status", "LastRunOutcome", "LastRun", "NextRun" },
            { { "Nightly Backup", "Idle", "Succeeded", "2024-05-02 01:00:00",
                  "2024-05-03 01:00:00" },
                { "Rebuild Indexes", "Idle", "Failed", "2024-04-28 03:00:00",
                    "2024-05-05 03:00:00" },
                { "Purge Audit", "Executing", "Succeeded", "2024-05-01 22:00:00", "" } } };
    if (method == QLatin1String("GetAlerts"))
        return { { "Alert", "Severity", "Enabled", "Occurrences" },
            { { "Severity 017 - Insufficient Resources", "17", "Yes", "0" },
                { "Severity 024 - Fatal Error: Hardware Error", "24", "Yes", "1" } } };
    if (method == QLatin1String("GetOperators"))
        return { { "Operator", "Email", "Enabled" },
            { { "DBA Team", "dba@ostrada.example", "Yes" },
                { "On Call", "oncall@ostrada.example", "No" } } };
    if (method == QLatin1String("GetLogs"))
        return { { "ArchiveNo", "Date", "LogFileSize" },
            { { "0", "2024-05-02 08:00:05", "9216" }, { "1", "2024-04-25 08:00:05", "12288" } } };
    return {};
}

// The lines of one log archive: the agent's lines keep their archive number as the first column,
// while the server's lines drop it, which matches each set of column names. Archive "1" of the
// server gives two rows; an unknown archive gives the columns with no rows.
SqlServerDemoInstance::Listing SqlServerDemoInstance::logArchive(
    bool agent, const QString &archive) const
{
    Listing listing;
    listing.columns = agent ? QStringList { "ArchiveNo", "LogDate", "ErrorLevel", "Text" }
                            : QStringList { "LogDate", "ProcessInfo", "Text" };
    const QList<QStringList> server {
        { "0", "2024-05-02 08:00:00", "Server", "SQL Server is starting at normal priority." },
        { "0", "2024-05-02 08:00:02", "spid7s", "Starting up database 'Sales'." },
        { "0", "2024-05-02 08:00:02", "spid9s", "Starting up database 'Inventory'." },
        { "1", "2024-04-25 08:00:00", "Server", "SQL Server is starting at normal priority." },
        { "1", "2024-04-26 14:12:40", "Logon", "Login failed for user 'guest'." },
        { "2", "2024-04-18 08:00:00", "Server", "SQL Server is starting at normal priority." },
    };
    const QList<QStringList> agentLines {
        { "0", "2024-05-02 08:00:05", "3",
            "SQLServerAgent starting under Windows NT service "
            "control." },
        { "0", "2024-05-02 08:00:06", "3", "Job 'Nightly Backup' scheduled." },
        { "1", "2024-04-25 08:00:05", "2", "Job 'Rebuild Indexes' failed: timeout expired." },
    };
    for (const QStringList &line : agent ? agentLines : server) {
        if (line.first() != archive)
            continue;
        listing.rows << (agent ? line : line.mid(1));
    }
    return listing;
}

// Built from the GetLogin row of `login`: a Windows login gives CREATE LOGIN … FROM WINDOWS, and
// any other gets a masked password. For sa this is CREATE LOGIN [sa] WITH PASSWORD = N'********',
// DEFAULT_DATABASE = [master], CHECK_POLICY = ON;. An unknown login gives an empty string.
QString SqlServerDemoInstance::loginDefinition(const QString &login) const
{
    const Listing logins = serverList(QStringLiteral("GetLogin"));
    for (const QStringList &row : logins.rows) {
        if (row.first() != login)
            continue;
        if (row.at(1) == QLatin1String("Windows login"))
            return QStringLiteral("CREATE LOGIN %1 FROM WINDOWS WITH DEFAULT_DATABASE = %2;\n")
                .arg(quoted(login), quoted(row.at(2)));
        return QStringLiteral("CREATE LOGIN %1 WITH PASSWORD = N'********', DEFAULT_DATABASE = "
                              "%2, CHECK_POLICY = ON;\n")
            .arg(quoted(login), quoted(row.at(2)));
    }
    return QString();
}

// The job of that exact name (case-sensitive), for the caller to read or change in place; null
// when there is none.
SqlServerDemoInstance::Job *SqlServerDemoInstance::job(const QString &name)
{
    for (Job &candidate : m_jobs) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}
