/*
 * Builds the Access module's demo service from an SQLite catalogue service, which is seeded by
 * statements(), browsed through catalogues() and scripted by scriptOf(). Beside it runs a small
 * file service whose fixed folder tree leads to the one demo database file. The ACC_ tables hold
 * the catalogue rows that the screens read. Customers and Orders hold the sample rows that those
 * catalogue rows describe. start() gives up with a note when the catalogue service is not ready.
 */
#include "demo/access/AccessDemoService.h"

#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/MatrixReplyWriter.h"
#include "demo/bridge/SqliteCatalogueService.h"

#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The service name that the file handlers registered in start() answer under.
const QString FileService = QStringLiteral("Hollin.Service.FileManager");

// These run in order to build the demo database, so each CREATE comes before its INSERT. The ACC_
// rows mirror the sample tables below: for example, ACC_COLUMNS gives Customers three columns at
// positions 1 to 3, matching its CREATE. The doubled quote in 'Bon app''' is SQL's escape for one
// quote inside a literal.
QStringList statements()
{
    return {
        "CREATE TABLE ACC_TABLES (\"Table\" TEXT, DateCreated TEXT, RecordCount INTEGER)",
        "INSERT INTO ACC_TABLES VALUES ('Customers', '2024-01-05 09:00:00', 3), "
        "('Orders', '2024-01-05 09:01:00', 4)",
        "CREATE TABLE ACC_COLUMNS (\"Table\" TEXT, TableColumn TEXT, DataType TEXT, "
        "Size INTEGER, Required TEXT, Position INTEGER)",
        "INSERT INTO ACC_COLUMNS VALUES ('Customers', 'CustomerID', 'Long Integer', 4, 'Yes', 1), "
        "('Customers', 'CompanyName', 'Short Text', 40, 'Yes', 2), "
        "('Customers', 'City', 'Short Text', 15, 'No', 3), "
        "('Orders', 'OrderID', 'AutoNumber', 4, 'Yes', 1), "
        "('Orders', 'CustomerID', 'Long Integer', 4, 'Yes', 2), "
        "('Orders', 'Amount', 'Currency', 8, 'No', 3), "
        "('Orders', 'OrderDate', 'Date/Time', 8, 'Yes', 4)",
        "CREATE TABLE ACC_INDEXES (\"Index\" TEXT, \"Table\" TEXT, \"Unique\" TEXT, "
        "\"Primary\" TEXT)",
        "INSERT INTO ACC_INDEXES VALUES ('PrimaryKey', 'Customers', 'Yes', 'Yes'), "
        "('PrimaryKey', 'Orders', 'Yes', 'Yes'), ('CustomerID', 'Orders', 'No', 'No')",
        "CREATE TABLE ACC_INDEX_COLUMNS (\"Table\" TEXT, \"Index\" TEXT, IndexColumn TEXT, "
        "Position INTEGER)",
        "INSERT INTO ACC_INDEX_COLUMNS VALUES ('Customers', 'PrimaryKey', 'CustomerID', 1), "
        "('Orders', 'PrimaryKey', 'OrderID', 1), ('Orders', 'CustomerID', 'CustomerID', 1)",
        "CREATE TABLE ACC_QUERIES (Query TEXT, Type TEXT, SQL TEXT)",
        "INSERT INTO ACC_QUERIES VALUES ('Big Orders', 'Select', "
        "'SELECT * FROM Orders WHERE Amount > 100')",
        "CREATE TABLE ACC_QUERY_COLUMNS (Query TEXT, QueryColumn TEXT, Position INTEGER)",
        "INSERT INTO ACC_QUERY_COLUMNS VALUES ('Big Orders', 'OrderID', 1), "
        "('Big Orders', 'CustomerID', 2), ('Big Orders', 'Amount', 3), "
        "('Big Orders', 'OrderDate', 4)",
        "CREATE TABLE ACC_RELATIONS (Relation TEXT, PrimaryTable TEXT, ForeignTable TEXT)",
        "INSERT INTO ACC_RELATIONS VALUES ('CustomersOrders', 'Customers', 'Orders')",
        "CREATE TABLE ACC_RELATION_COLUMNS (Relation TEXT, \"Table\" TEXT, Name TEXT, "
        "ForeignName TEXT)",
        "INSERT INTO ACC_RELATION_COLUMNS VALUES ('CustomersOrders', 'Customers', "
        "'CustomerID', 'CustomerID')",
        "CREATE TABLE ACC_OBJECTS (Kind TEXT, Name TEXT, DateCreated TEXT, Text TEXT)",
        "INSERT INTO ACC_OBJECTS VALUES "
        "('FORM', 'Customer Details', '2024-01-06', 'Form \"Customer Details\" on Customers'), "
        "('REPORT', 'Sales by Customer', '2024-01-06', "
        "'Report \"Sales by Customer\" on Big Orders'), "
        "('MODULE', 'Utilities', '2024-01-06', 'Option Compare Database\n\n"
        "Public Function Tax(amount As Currency) As Currency\n    Tax = amount * 0.2\n"
        "End Function'), "
        "('MACRO', 'AutoExec', '2024-01-06', 'OpenForm \"Customer Details\"')",
        "CREATE TABLE Customers (CustomerID INTEGER PRIMARY KEY, CompanyName TEXT NOT NULL, "
        "City TEXT)",
        "INSERT INTO Customers VALUES (1, 'Alfreds Futterkiste', 'Berlin'), "
        "(2, 'Bon app''', 'Marseille'), (3, 'Island Trading', NULL)",
        "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, CustomerID INTEGER NOT NULL, "
        "Amount REAL, OrderDate TEXT NOT NULL)",
        "INSERT INTO Orders VALUES (10248, 1, 32.38, '2024-07-04 00:00:00'), "
        "(10249, 2, 611.3, '2024-07-05 00:00:00'), (10250, 2, NULL, '2024-07-08 00:00:00'), "
        "(10251, 3, 41.34, '2024-07-08 00:00:00')",
    };
}

using Catalogue = SqliteCatalogueService::Catalogue;

// In each entry, the third field equals the number of ? placeholders in its SQL. It is 0 for the
// top-level lists, 1 for a table's, query's or relation's parts, and 2 for an index's columns,
// which bind the table and then the index.
QList<Catalogue> catalogues()
{
    // Builds the four object lists from ACC_OBJECTS by kind, with the name aliased to the column
    // the screen reads. For example, objects("Forms", "FORM", "Form") gives SELECT Name AS "Form",
    // DateCreated FROM ACC_OBJECTS WHERE Kind = 'FORM'.
    const auto objects = [](const char *method, const char *kind, const char *column) {
        return Catalogue { { "Database" }, method, 0,
            QStringLiteral("SELECT Name AS \"%1\", DateCreated FROM ACC_OBJECTS WHERE Kind = '%2'")
                .arg(QLatin1String(column), QLatin1String(kind)),
            { column } };
    };
    return {
        { { "Table" }, "Tables", 0, "SELECT \"Table\", DateCreated, RecordCount FROM ACC_TABLES",
            { "Table" } },
        { { "Table" }, "Columns", 1,
            "SELECT TableColumn, \"Table\", DataType, Size, Required, Position FROM ACC_COLUMNS "
            "WHERE \"Table\" = ?",
            { "Position" } },
        { { "Table" }, "Indexes", 1,
            "SELECT \"Index\", \"Table\", \"Unique\", \"Primary\" FROM ACC_INDEXES "
            "WHERE \"Table\" = ?",
            { "Index" } },
        { { "Table" }, "IndexColumns", 2,
            "SELECT IndexColumn, \"Index\", \"Table\", Position FROM ACC_INDEX_COLUMNS "
            "WHERE \"Table\" = ? AND \"Index\" = ?",
            { "Position" } },
        { { "Query" }, "Queries", 0, "SELECT Query, Type, SQL FROM ACC_QUERIES", { "Query" } },
        { { "Query" }, "Columns", 1,
            "SELECT QueryColumn, Query, Position FROM ACC_QUERY_COLUMNS WHERE Query = ?",
            { "Position" } },
        { { "Relation" }, "Relations", 0,
            "SELECT Relation, PrimaryTable, ForeignTable FROM ACC_RELATIONS", { "Relation" } },
        { { "Relation" }, "Columns", 1,
            "SELECT \"Table\", Name, ForeignName, Relation FROM ACC_RELATION_COLUMNS "
            "WHERE Relation = ?",
            { "Name" } },
        objects("Forms", "FORM", "Form"),
        objects("Reports", "REPORT", "Report"),
        objects("Modules", "MODULE", "Module"),
        objects("Macros", "MACRO", "Macro"),
    };
}

// The script of an object from the demo catalogue: a table's and a query's
// from their columns and text, the others' stored text.
QString scriptOf(const QJsonArray &parameters, QSqlQuery &query, QString *error)
{
    // parameters is [key values, entity]. The first key value is always the object's name, and for
    // an index the second is its table.
    const QJsonArray keys = parameters.at(0).toArray();
    const QString entity = parameters.at(1).toString();
    const QString name = keys.at(0).toString();
    if (name.isEmpty()) {
        *error = QStringLiteral("Script: the object's name is missing.");
        return QString();
    }
    // Runs sql with binds in their order and returns each row's first column as text. On a failed
    // exec it stores the database's message in *error and returns an empty list, and the check at
    // the end keeps that message rather than the not-found one.
    const auto one = [&](const QString &sql, const QVariantList &binds) -> QStringList {
        query.prepare(sql);
        for (const QVariant &bind : binds)
            query.addBindValue(bind);
        QStringList values;
        if (!query.exec()) {
            *error = query.lastError().databaseText();
            return values;
        }
        while (query.next())
            values << query.value(0).toString();
        return values;
    };
    QStringList lines;
    // A table's script is built from its columns in position order, one "    [name] type" line
    // each, joined by a comma and a newline. For example, Customers gives CREATE TABLE [Customers]
    // with [CustomerID] Long Integer, [CompanyName] Short Text and [City] Short Text.
    if (entity == QLatin1String("TABLE")) {
        lines = one(QStringLiteral("SELECT '    [' || TableColumn || '] ' || DataType FROM "
                                   "ACC_COLUMNS WHERE \"Table\" = ? ORDER BY Position"),
            { name });
        // A table with no columns falls through to the not-found error below.
        if (!lines.isEmpty())
            return QStringLiteral("CREATE TABLE [%1] (\n%2\n)")
                .arg(name, lines.join(QStringLiteral(",\n")));
    } else if (entity == QLatin1String("INDEX")) {
        // The binds go in as name then table, matching the placeholders. Orders' CustomerID index
        // gives CREATE INDEX [CustomerID] ON [Orders] ([CustomerID]).
        lines = one(QStringLiteral("SELECT '[' || IndexColumn || ']' FROM ACC_INDEX_COLUMNS "
                                   "WHERE \"Index\" = ? AND \"Table\" = ? ORDER BY Position"),
            { name, keys.at(1).toString() });
        if (!lines.isEmpty())
            return QStringLiteral("CREATE INDEX [%1] ON [%2] (%3)")
                .arg(name, keys.at(1).toString(), lines.join(QStringLiteral(", ")));
    } else if (entity == QLatin1String("QUERY")) {
        // A query's script is its stored SQL as it stands.
        lines = one(QStringLiteral("SELECT SQL FROM ACC_QUERIES WHERE Query = ?"), { name });
    } else if (entity == QLatin1String("RELATION")) {
        // This joins each relation column to its relation, one ALTER TABLE line per column, and
        // the caller gets the first row. For example, CustomersOrders gives ALTER TABLE [Orders]
        // ADD CONSTRAINT [CustomersOrders] FOREIGN KEY ([CustomerID]) REFERENCES [Customers]
        // ([CustomerID]).
        lines = one(QStringLiteral("SELECT 'ALTER TABLE [' || r.ForeignTable || '] ADD "
                                   "CONSTRAINT [' || r.Relation || '] FOREIGN KEY ([' || "
                                   "c.ForeignName || ']) REFERENCES [' || r.PrimaryTable || "
                                   "'] ([' || c.Name || '])' FROM ACC_RELATIONS r JOIN "
                                   "ACC_RELATION_COLUMNS c ON c.Relation = r.Relation "
                                   "WHERE r.Relation = ?"),
            { name });
    } else {
        // Any other entity is matched against ACC_OBJECTS.Kind exactly, so it must be FORM,
        // REPORT, MODULE or MACRO to find a row.
        lines = one(QStringLiteral("SELECT Text FROM ACC_OBJECTS WHERE Kind = ? AND Name = ?"),
            { entity, name });
    }
    // An empty list means either a failed query, whose message is kept, or no such object, which
    // is reported by name.
    if (lines.isEmpty()) {
        if (error->isEmpty())
            *error = QStringLiteral("The Microsoft Access database engine cannot find the "
                                    "object '%1'.")
                         .arg(name);
        return QString();
    }
    return lines.first();
}

// The demo file under its folder on a drive; an empty folder is the
// machine's drives.
DemoBridge::Written listing(const DemoBridge::Call &call)
{
    // Only the second parameter, the folder, is read.
    const QString folder = call.parameters().at(1).toString();
    const QString drive = QStringLiteral("C:\\");
    const QString demoFolder = QStringLiteral("C:\\Demo");
    struct Entry
    {
        QString name;
        QString path;
        QString type;
    };
    QList<Entry> entries;
    // The tree is fixed at three levels. No folder lists the drive C:, the drive lists C:\Demo,
    // and C:\Demo lists the database file. Matching ignores case, accepts "C:" with or without a
    // backslash, and accepts the demo folder with a trailing backslash.
    if (folder.isEmpty())
        entries = { { QStringLiteral("C:"), drive, QStringLiteral("Drive") } };
    else if (folder.compare(drive, Qt::CaseInsensitive) == 0
        || folder.compare(QStringLiteral("C:"), Qt::CaseInsensitive) == 0)
        entries = { { QStringLiteral("Demo"), demoFolder, QStringLiteral("Directory") } };
    else if (folder.compare(demoFolder, Qt::CaseInsensitive) == 0
        || folder.compare(demoFolder + QLatin1Char('\\'), Qt::CaseInsensitive) == 0)
        entries = { { QStringLiteral("Northwind.accdb"), AccessDemoService::path(),
            QStringLiteral("File") } };
    else {
        // Any other folder fails, and the same message goes both into the result and into the
        // reply body.
        const QString message
            = QStringLiteral("Could not find a part of the path '%1'.").arg(folder);
        return { false, message, MatrixReplyWriter::failure(message) };
    }
    // One table named Files with three string columns, filled per row by column number 1 to 3.
    // Each branch above sets exactly one entry, so the table always has one row.
    MatrixReplyWriter writer;
    writer.beginTable(QStringLiteral("Files"), 1, 1);
    writer.addColumn(QStringLiteral("Name"), QStringLiteral("String"));
    writer.addColumn(QStringLiteral("Path"), QStringLiteral("String"));
    writer.addColumn(QStringLiteral("Type"), QStringLiteral("String"));
    for (const Entry &entry : entries) {
        writer.beginRow();
        writer.textCell(1, entry.name);
        writer.textCell(2, entry.path);
        writer.textCell(3, entry.type);
        writer.endRow();
    }
    writer.endTable();
    return { true, QString(), writer.finish(QString()) };
}

} // namespace

// The fixed path that the listing's third level shows and that start()'s note names.
QString AccessDemoService::path()
{
    return QStringLiteral("C:\\Demo\\Northwind.accdb");
}

// Returns null with the reason in *note when the SQLite catalogue cannot be set up. Otherwise it
// registers the file handlers and notes the database's path.
std::unique_ptr<DemoService> AccessDemoService::start(DemoBridge &bridge, QString *note)
{
    SqliteCatalogueService::Setup setup;
    setup.serverType = 9;
    setup.module = QStringLiteral("Access");
    setup.statements = statements();
    setup.catalogues = catalogues();
    setup.browseParameters = 1;
    // scriptOf answers the script calls for this catalogue's objects, writing any failure into its
    // error string.
    setup.script = &scriptOf;
    auto service = std::make_unique<SqliteCatalogueService>(bridge, setup);
    if (!service->isReady()) {
        *note = QStringLiteral("no Access demo database (%1)").arg(service->errorString());
        return nullptr;
    }
    // This is reached only once the catalogue is ready, so a failed start leaves no file handlers
    // on the bridge.
    bridge.handleWritten(
        FileService, QStringLiteral("GetDirectoryCotents"), DemoBridge::Access::Session, &listing);
    // Each of the three changing calls answers a failure with one fixed message, so the listed
    // tree never changes.
    for (const char *method : { "CreateDirectory", "Rename", "Delete" }) {
        bridge.handle(FileService, QString::fromLatin1(method), DemoBridge::Access::Session,
            [](const DemoBridge::Call &) {
                return BridgeDouble::failure(
                    QStringLiteral("The demo bridge's files cannot be changed."));
            });
    }
    *note = QStringLiteral("Access: the demo database %1, on SQLite").arg(path());
    return service;
}
