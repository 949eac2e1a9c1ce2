/*
 * Answers SQL Server management calls from a demo instance kept in SQLite, by registering one
 * handler per service and method on a DemoBridge. The constructor registers every handler. Most
 * handlers run the same steps: arguments() checks that the session is a SQL Server login and that
 * the parameter count is right, loginInstance() fetches that login's copy of the instance through
 * m_copies, and a catalogue or script builder then turns the copy's facts into a
 * SqlServerDemoTable or a BridgeDouble result. Execute splits the posted text into statements. It
 * sends "sp_" calls to systemProcedure and runs every other statement on the copy's SQLite
 * connection, writing result tables into one MatrixReplyWriter that is held to a reply size bound.
 * Agent jobs are read and changed on m_instance itself, not on the login's copy.
 */
#include "demo/sqlserver/SqlServerDemoService.h"

#include "demo/bridge/CallBound.h"
#include "demo/bridge/DemoSql.h"
#include "demo/bridge/MatrixReplyWriter.h"
#include "demo/bridge/SqliteLoginCopy.h"
#include "demo/sqlserver/SqlServerDemoTable.h"
#include "demo/sqlserver/SqlServerScripts.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

using DemoSql::textOf;

// The serverType that marks a session as a SQL Server login. arguments() and the
// CreateTable/AlterTable handlers refuse any session without it.
constexpr int SqlServerType = 2;
// A GetScript call for Tables or Views passes this as the name when it wants the whole table or
// view, not one trigger, index or constraint of it.
const QString Placeholder = QStringLiteral("PLACEHOLDER_PARAM");

using Column = SqlServerDemoTable::Column;
using Instance = SqlServerDemoInstance;

// Boolean facts go into catalogue cells as the texts "Yes" and "No", not as bool values.
QString yesNo(bool flag)
{
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

// With an empty schema only the name is quoted. For example ("dbo", "Orders", "Sales") gives "The
// object 'dbo.Orders' does not exist in database 'Sales' ...", and ("", "Orders", "Sales") gives
// "The object 'Orders' ...".
QString notFound(const QString &schema, const QString &name, const QString &database)
{
    return QStringLiteral("The object '%1' does not exist in database '%2' or is invalid for "
                          "this operation.")
        .arg(schema.isEmpty() ? name : schema + QLatin1Char('.') + name, database);
}

// A table of text columns.
SqlServerDemoTable textTable(const QString &name, const QStringList &columns)
{
    // Columns keep the order given, and each one is typed nvarchar whatever it will hold.
    QList<Column> list;
    for (const QString &column : columns)
        list << Column { column, QStringLiteral("nvarchar") };
    return SqlServerDemoTable(name, list);
}

// The nine columns GetColumns answers with, on both the Table and Views services, in the order the
// designer reads them.
SqlServerDemoTable columnsTable(const QString &name)
{
    return SqlServerDemoTable(name,
        { { QStringLiteral("Name"), QStringLiteral("nvarchar") },
            { QStringLiteral("Type"), QStringLiteral("nvarchar") },
            { QStringLiteral("Length"), QStringLiteral("int") },
            { QStringLiteral("Precision"), QStringLiteral("int") },
            { QStringLiteral("Scale"), QStringLiteral("int") },
            { QStringLiteral("IsNullable"), QStringLiteral("nvarchar") },
            { QStringLiteral("IsPrimaryKey"), QStringLiteral("nvarchar") },
            { QStringLiteral("IsIdentity"), QStringLiteral("nvarchar") },
            { QStringLiteral("Default"), QStringLiteral("nvarchar") } });
}

// The label of a result column from the values SQLite gave it.
QString typeName(const QSqlField &field)
{
    // Both integer widths map to bigint, so a column keeps the same label whichever width a value
    // comes back in. Any other type, or an invalid one, is labelled nvarchar.
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QStringLiteral("bigint");
    case QMetaType::Double:
        return QStringLiteral("float");
    case QMetaType::QByteArray:
        return QStringLiteral("varbinary");
    default:
        return QStringLiteral("nvarchar");
    }
}

// About what a value takes in a reply, cell and all.
qint64 replySize(const QVariant &value)
{
    // Every cell costs a fixed 32. A string adds its length and a byte array adds two per byte.
    // For example "abc" counts 35, a 10-byte blob counts 52, and a number or a null counts 32.
    constexpr qint64 Cell = 32;
    switch (value.typeId()) {
    case QMetaType::QString:
        return Cell + value.toString().size();
    case QMetaType::QByteArray:
        return Cell + 2 * value.toByteArray().size();
    default:
        return Cell;
    }
}

// Reads the rows of a query on a login's copy, which are written only once
// all are read (a column's type is that of its first value): false, and
// why in *error, when reading them failed (a statement stopped by its
// bound) or their reply would pass the call's size bound, so that no more
// rows than a reply may hold stand in memory.
bool readRows(QSqlQuery &query, int columns, QList<QVariantList> *rows, QString *error)
{
    // The bound is the same for every call, and it is compared against the running total over all
    // rows read so far, not against one row.
    const qint64 bound = CallBound::replyBytes();
    qint64 size = 0;
    // The size is checked after each whole row. The row that crosses the bound is never stored,
    // and reading stops right there.
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i) {
            // A NULL becomes an invalid QVariant, so replySize charges only the cell for it, and
            // later code can test it with isNull().
            row << (query.isNull(i) ? QVariant() : query.value(i));
            size += replySize(row.last());
        }
        // For example, with a bound of 1000 and rows of three integer cells (96 each), rows one to
        // ten total 960 and are kept, and the eleventh brings 1056 and fails the call.
        if (size > bound) {
            *error = CallBound::replyMessage(bound);
            return false;
        }
        *rows << row;
    }
    // next() returns false both at the end of the rows and on a failure, so lastError is what
    // tells the two apart.
    if (!query.lastError().isValid())
        return true;
    *error = SqliteLoginCopy::errorOf(query);
    return false;
}

// The argument of a system procedure: empty, one name in brackets ("]]"
// for a "]" inside) or in quotes ("''" for a quote); false when it is
// neither.
bool procedureArgument(const QString &text, QString *argument)
{
    // Surrounding blanks are dropped first, so " [Orders] " is read the same as "[Orders]".
    const QString trimmed = text.trimmed();
    argument->clear();
    // A bare call such as "sp_spaceused" has no argument, and the call still succeeds with an
    // empty one.
    if (trimmed.isEmpty())
        return true;
    const QChar open = trimmed.front();
    QChar close;
    qsizetype start = 1;
    // The first character picks the closing one: "[" closes with "]" and a quote closes with a
    // quote. The N'...' form skips both of its opening characters.
    if (open == QLatin1Char('['))
        close = QLatin1Char(']');
    else if (open == QLatin1Char('\''))
        close = QLatin1Char('\'');
    else if (trimmed.startsWith(QLatin1String("N'")))
        close = QLatin1Char('\''), start = 2;
    else
        return false;
    // A doubled closing character stands for one of itself. A single one must be the last
    // character, so nothing may follow the closed name.
    for (qsizetype i = start; i < trimmed.size(); ++i) {
        if (trimmed.at(i) != close) {
            argument->append(trimmed.at(i));
            continue;
        }
        // For example "[a]]b]" yields "a]b" and true, "N'x'" yields "x", and "'x' y" is false
        // because text follows the closing quote.
        if (i + 1 < trimmed.size() && trimmed.at(i + 1) == close) {
            argument->append(close);
            ++i;
            continue;
        }
        return i + 1 == trimmed.size();
    }
    // The text ran out before a closing character was found, as in "[Orders".
    return false;
}

// "schema.name" split at its first point; no schema without one.
QPair<QString, QString> splitName(const QString &name)
{
    // Only the first point splits the name, so "a.b.c" gives schema "a" and name "b.c". "Orders"
    // gives an empty schema, which callers take to mean that any schema may do.
    const qsizetype point = name.indexOf(QLatin1Char('.'));
    if (point < 0)
        return { QString(), name };
    return { name.left(point), name.mid(point + 1) };
}

// The value is already in KB, so no scaling happens here: 1104 gives "1104 KB".
QString kilobytes(qint64 kb)
{
    return QStringLiteral("%1 KB").arg(kb);
}

} // namespace

// *note must point somewhere. It lists the instance's databases joined by ", ".
std::unique_ptr<DemoService> SqlServerDemoService::start(DemoBridge &bridge, QString *note)
{
    auto service = std::make_unique<SqlServerDemoService>(bridge);
    *note = QStringLiteral("SQL Server: a demo instance in SQLite with the databases %1")
                .arg(service->instance().databases().join(QStringLiteral(", ")));
    return service;
}

// m_copies holds the per-login copies and is built on the same bridge the handlers are registered
// on.
SqlServerDemoService::SqlServerDemoService(DemoBridge &bridge)
    : m_bridge(bridge)
    , m_copies(bridge)
{
    // Each add* call registers its handlers on m_bridge. The lambdas capture this, so the bridge
    // may only call them while this service exists.
    addCatalogues();
    addObjectCatalogues();
    addServerCatalogues();
    addScripts();
    addTableCalls();
    // Execute is registered with handleWritten, like the catalogues, because its answer is written
    // tables. Handlers registered through handle() return a single BridgeDouble result instead.
    m_bridge.handleWritten(serviceType(QStringLiteral("Script")), QStringLiteral("Execute"),
        DemoBridge::Access::Session,
        [this](const DemoBridge::Call &call) { return execute(call); });
}

// Every handler's request type is this fixed pattern with the service name put in, so a call must
// name the service exactly as it is registered.
QString SqlServerDemoService::serviceType(const QString &service)
{
    return QStringLiteral("Velmora.Bridge.Sql.%1, Velmora.Bridge.Sql").arg(service);
}

QString SqlServerDemoService::notLoggedInMessage()
{
    return QStringLiteral(
        "Not logged in to a SQL Server, or the session has ended: log in again.");
}

// The type names GetSqlDataTypes returns, in this fixed alphabetical order.
QStringList SqlServerDemoService::dataTypes()
{
    return { "bigint", "binary", "bit", "char", "date", "datetime", "datetime2", "datetimeoffset",
        "decimal", "float", "image", "int", "money", "nchar", "ntext", "numeric", "nvarchar",
        "real", "smalldatetime", "smallint", "smallmoney", "sql_variant", "text", "time",
        "timestamp", "tinyint", "uniqueidentifier", "varbinary", "varchar", "xml" };
}

// Splits on semicolons that lie outside quotes, bracketed names and comments. Comment text stays
// inside the statement it appears in. Statements are trimmed, and empty ones from ";;" or a
// trailing ";" are dropped. For example "SELECT 1; SELECT ';'" gives two statements, and "--
// a;b\nSELECT 2" gives one that still begins with the comment.
QStringList SqlServerDemoService::statements(const QString &text)
{
    QStringList list;
    QString current;
    // The closing character of the quoted span now open, or a null QChar when none is open. A "["
    // is stored as its closing "]".
    QChar quote;
    bool lineComment = false;
    bool blockComment = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // At the last character next is a null QChar, so no two-character token can start there.
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (lineComment) {
            // The newline ends the comment but is still added to the statement text below.
            if (c == QLatin1Char('\n'))
                lineComment = false;
        } else if (blockComment) {
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                blockComment = false;
                current += c;
                ++i;
                current += next;
                continue;
            }
        } else if (!quote.isNull()) {
            // "]]" is a "]" inside a bracketed name; a doubled quote closes
            // and opens again, which comes to the same.
            if (c == QLatin1Char(']') && quote == c && next == c) {
                current += c;
                ++i;
            } else if (c == quote) {
                quote = QChar();
            }
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // Only the flag is set here. Both "-" characters still reach the statement text, the
            // second one as comment text on the next pass.
            lineComment = true;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            blockComment = true;
        } else if (c == QLatin1Char(';')) {
            // A semicolon is never added to a statement. Each piece is trimmed before it is kept.
            if (!current.trimmed().isEmpty())
                list << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // The last statement needs no closing semicolon.
    if (!current.trimmed().isEmpty())
        list << current.trimmed();
    return list;
}

namespace {

// The caller's parameters after the token, as texts, when the session is
// a SQL Server's and there are exactly as many as named.
bool arguments(const DemoBridge::Call &call, const QStringList &names, QStringList *values,
    QString *error, const QList<int> &optional = {})
{
    // The session is checked before anything else, so a call from a session of another server type
    // fails with the login message whatever its parameters are.
    if (!call.session || call.session->serverType != SqlServerType) {
        *error = SqlServerDemoService::notLoggedInMessage();
        return false;
    }
    const QJsonArray parameters = call.parameters();
    // Parameter 0 is always the token, so a method named with table, schema and database needs
    // four parameters in all. Any other count fails with a message that lists the expected names.
    if (parameters.size() - 1 != names.size()) {
        *error
            = QStringLiteral("%1 / %2 takes %3 parameters after the token (%4); it was given %5.")
                  .arg(call.request.type(), call.request.method())
                  .arg(names.size())
                  .arg(names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", ")))
                  .arg(parameters.size() - 1);
        return false;
    }
    values->clear();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // optional holds positions in names, not in parameters. A value that is empty at any other
        // position fails the call, naming the missing argument.
        const QString value = textOf(parameters.at(i + 1));
        if (value.isEmpty() && !optional.contains(int(i))) {
            *error = QStringLiteral("%1 / %2: the %3 is missing.")
                         .arg(call.request.type(), call.request.method(), names.at(i));
            return false;
        }
        values->append(value);
    }
    return true;
}

} // namespace

// A written handler with fixed steps: arguments, then the login's copy, then make. A failure at
// any step becomes a failure table carrying its text. addCatalogue passes no optional positions,
// so every named argument must be non-empty.
void SqlServerDemoService::addCatalogue(
    const QString &service, const QString &method, const QStringList &names, const Catalogue &make)
{
    m_bridge.handleWritten(serviceType(service), method, DemoBridge::Access::Session,
        [this, names, make](const DemoBridge::Call &call) {
            QStringList values;
            QString error;
            if (!arguments(call, names, &values, &error))
                return SqlServerDemoTable::failure(error);
            Instance *db = loginInstance(call, &error);
            if (!db)
                return SqlServerDemoTable::failure(error);
            const std::optional<SqlServerDemoTable> table = make(*db, values, &error);
            if (!table)
                return SqlServerDemoTable::failure(error);
            return table->answer(call);
        });
}

// Works like addCatalogue, except that some arguments may be empty (optional) and answer builds
// the BridgeDouble result itself.
void SqlServerDemoService::addSingle(const QString &service, const QString &method,
    const QStringList &names, const Single &answer, const QList<int> &optional)
{
    m_bridge.handle(serviceType(service), method, DemoBridge::Access::Session,
        [this, names, answer, optional](const DemoBridge::Call &call) {
            QStringList values;
            QString error;
            if (!arguments(call, names, &values, &error, optional))
                return BridgeDouble::failure(error);
            Instance *db = loginInstance(call, &error);
            if (!db)
                return BridgeDouble::failure(error);
            return answer(*db, values);
        });
}

// The copy is picked by the text of the first parameter, the token. The factory copies the shared
// m_instance, and its failure text is passed back through error. Callers have always checked that
// parameters holds at least that token.
SqlServerDemoInstance *SqlServerDemoService::loginInstance(
    const DemoBridge::Call &call, QString *error)
{
    return m_copies.of(
        call.parameters().first().toString(),
        [this](QString *failed) { return m_instance.copy(failed); }, error);
}

// Existence is left to the copy's hasDatabase. A failure leaves the SQL Server-style message in
// *error.
bool SqlServerDemoService::checkDatabase(
    const Instance &db, const QString &database, QString *error)
{
    if (db.hasDatabase(database))
        return true;
    *error = QStringLiteral("Database '%1' does not exist. Make sure that the name is entered "
                            "correctly.")
                 .arg(database);
    return false;
}

// The database is checked first, so a missing database is reported as such and not as an invalid
// object. The object message quotes schema.table without the database.
bool SqlServerDemoService::checkTable(const Instance &db, const QString &database,
    const QString &schema, const QString &table, QString *error)
{
    if (!checkDatabase(db, database, error))
        return false;
    if (db.hasTable(database, schema, table))
        return true;
    *error = QStringLiteral("Invalid object name '%1.%2'.").arg(schema, table);
    return false;
}

void SqlServerDemoService::addCatalogues()
{
    // The argument lists are positional. For inTable, index 0 is the table, 1 the schema and 2 the
    // database, and every builder below reads args in that order.
    const QStringList inDatabase { QStringLiteral("database") };
    const QStringList inTable
        = { QStringLiteral("table"), QStringLiteral("schema"), QStringLiteral("database") };
    const QStringList inView
        = { QStringLiteral("view"), QStringLiteral("schema"), QStringLiteral("database") };

    // Takes no arguments. The Tables column sums the tables of every schema in each database.
    // Owner, recovery model and creation times are fixed texts, not read from the copy.
    addCatalogue(QStringLiteral("Database"), QStringLiteral("GetUserDatabase"), {},
        [](Instance &db, const QStringList &, QString *) -> std::optional<SqlServerDemoTable> {
            SqlServerDemoTable table(QStringLiteral("GetUserDatabase"),
                { { "Database", "nvarchar" }, { "Owner", "nvarchar" }, { "Created", "datetime" },
                    { "RecoveryModel", "nvarchar" }, { "Tables", "int" } });
            for (const QString &database : db.databases()) {
                qint64 tables = 0;
                for (const QString &schema : db.schemas(database))
                    tables += db.tables(database, schema).size();
                table.addRow({ database, QStringLiteral("sa"),
                    database == QLatin1String("Sales") ? QStringLiteral("2023-11-02 10:15:00")
                                                       : QStringLiteral("2024-01-18 09:00:00"),
                    QStringLiteral("FULL"), tables });
            }
            return table;
        });

    // Lists each table under every schema of the one database, with its live row count from the
    // copy and its column count.
    addCatalogue(QStringLiteral("Table"), QStringLiteral("GetUserTables"), inDatabase,
        [](Instance &db, const QStringList &args,
            QString *error) -> std::optional<SqlServerDemoTable> {
            if (!checkDatabase(db, args.at(0), error))
                return std::nullopt;
            SqlServerDemoTable table(QStringLiteral("GetUserTables"),
                { { "Table", "nvarchar" }, { "Schema", "nvarchar" }, { "Rows", "bigint" },
                    { "Columns", "int" }, { "Created", "datetime" } });
            for (const QString &schema : db.schemas(args.at(0))) {
                for (const QString &name : db.tables(args.at(0), schema))
                    table.addRow({ name, schema, db.rowCount(args.at(0), schema, name),
                        qint64(db.columns(args.at(0), schema, name).size()),
                        QStringLiteral("2024-01-18 09:00:00") });
            }
            return table;
        });

    // The columns of a table, or of none (a new table): the designer writes
    // its cells by these names.
    const auto columns = [](Instance &db, const QStringList &args,
                             QString *error) -> std::optional<SqlServerDemoTable> {
        // The table is built before any check, so the new-table case can answer with the column
        // headers and no rows.
        SqlServerDemoTable table = columnsTable(QStringLiteral("GetColumns"));
        // Table and schema both empty means a table not yet made, and only the database has to
        // exist. If only one of them is empty, checkTable fails on the lookup.
        if (args.at(0).isEmpty() && args.at(1).isEmpty())
            return checkDatabase(db, args.at(2), error) ? std::optional(table) : std::nullopt;
        if (!checkTable(db, args.at(2), args.at(1), args.at(0), error))
            return std::nullopt;
        for (const Instance::Column &column : db.columns(args.at(2), args.at(1), args.at(0)))
            table.addRow({ column.name, column.type, column.length, column.precision, column.scale,
                yesNo(column.nullable), yesNo(column.primaryKey), yesNo(column.identity),
                column.defaultValue });
        return table;
    };
    // Table/GetColumns is registered by hand and not through addCatalogue, because its table and
    // schema (positions 0 and 1) may be empty and addCatalogue allows no optional arguments.
    // Views/GetColumns below uses the same builder with all three arguments required.
    m_bridge.handleWritten(serviceType(QStringLiteral("Table")), QStringLiteral("GetColumns"),
        DemoBridge::Access::Session, [this, inTable, columns](const DemoBridge::Call &call) {
            QStringList values;
            QString error;
            if (!arguments(call, inTable, &values, &error, { 0, 1 }))
                return SqlServerDemoTable::failure(error);
            Instance *db = loginInstance(call, &error);
            if (!db)
                return SqlServerDemoTable::failure(error);
            const std::optional<SqlServerDemoTable> table = columns(*db, values, &error);
            return table ? table->answer(call) : SqlServerDemoTable::failure(error);
        });
    addCatalogue(QStringLiteral("Views"), QStringLiteral("GetColumns"), inView, columns);

    addCatalogue(QStringLiteral("Table"), QStringLiteral("Browse"), inTable,
        [](Instance &db, const QStringList &args,
            QString *error) -> std::optional<SqlServerDemoTable> {
            if (!checkTable(db, args.at(2), args.at(1), args.at(0), error))
                return std::nullopt;
            // The SELECT runs on the SQLite connection of the named database. Forward-only reading
            // suits a single pass through readRows.
            QSqlQuery query(db.connection(args.at(2)));
            query.setForwardOnly(true);
            if (!query.exec(QStringLiteral("SELECT * FROM ")
                    + SqlServerScripts::qualified(args.at(1), args.at(0)))) {
                *error = query.lastError().databaseText();
                return std::nullopt;
            }
            // Column labels come from the record's field types through typeName. Execute, by
            // contrast, labels columns by their first non-null value.
            const QSqlRecord record = query.record();
            QList<Column> names;
            for (int i = 0; i < record.count(); ++i)
                names << Column { record.fieldName(i), typeName(record.field(i)) };
            SqlServerDemoTable table(QStringLiteral("Browse"), names);
            QList<QVariantList> rows;
            // All rows are read before any is added, so an oversize or failing result gives an
            // error instead of a partial table.
            if (!readRows(query, record.count(), &rows, error))
                return std::nullopt;
            for (const QVariantList &row : std::as_const(rows))
                table.addRow(row);
            return table;
        });

    // Only a primary key or an index whose name starts with "UQ_" counts as a key. Foreign keys
    // follow the indexes, and each row carries the schema that was asked for.
    addCatalogue(QStringLiteral("Table"), QStringLiteral("GetKeys"), inTable,
        [](Instance &db, const QStringList &args,
            QString *error) -> std::optional<SqlServerDemoTable> {
            if (!checkTable(db, args.at(2), args.at(1), args.at(0), error))
                return std::nullopt;
            SqlServerDemoTable table = textTable(QStringLiteral("GetKeys"),
                { "Key", "Type", "Columns", "ReferencedTable", "Schema" });
            for (const Instance::Index &index : db.indexes(args.at(2), args.at(1), args.at(0))) {
                if (index.primaryKey || index.name.startsWith(QLatin1String("UQ_")))
                    table.addRow({ index.name,
                        index.primaryKey ? QStringLiteral("Primary") : QStringLiteral("Unique"),
                        index.columns.join(QStringLiteral(", ")), QString(), args.at(1) });
            }
            for (const Instance::ForeignKey &key :
                db.foreignKeys(args.at(2), args.at(1), args.at(0)))
                table.addRow({ key.name, QStringLiteral("Foreign"),
                    key.columns.join(QStringLiteral(", ")), key.referencedTable, args.at(1) });
            return table;
        });

    // Lists the same key rows with constraint wording, and adds a DEFAULT row for each column that
    // has a default value. defaultName builds that row's name from the table and column names,
    // which is the same name GetScript matches on for Constraints.
    addCatalogue(QStringLiteral("Table"), QStringLiteral("GetConstraints"), inTable,
        [](Instance &db, const QStringList &args,
            QString *error) -> std::optional<SqlServerDemoTable> {
            if (!checkTable(db, args.at(2), args.at(1), args.at(0), error))
                return std::nullopt;
            SqlServerDemoTable table = textTable(QStringLiteral("GetConstraints"),
                { "Constraint", "Type", "Columns", "Definition", "Schema" });
            for (const Instance::Index &index : db.indexes(args.at(2), args.at(1), args.at(0))) {
                if (index.primaryKey || index.name.startsWith(QLatin1String("UQ_")))
                    table.addRow({ index.name,
                        index.primaryKey ? QStringLiteral("PRIMARY KEY")
                                         : QStringLiteral("UNIQUE"),
                        index.columns.join(QStringLiteral(", ")), QString(), args.at(1) });
            }
            for (const Instance::ForeignKey &key :
                db.foreignKeys(args.at(2), args.at(1), args.at(0)))
                table.addRow({ key.name, QStringLiteral("FOREIGN KEY"),
                    key.columns.join(QStringLiteral(", ")),
                    QStringLiteral("REFERENCES %1").arg(key.referencedTable), args.at(1) });
            for (const Instance::Column &column : db.columns(args.at(2), args.at(1), args.at(0))) {
                if (!column.defaultValue.isEmpty())
                    table.addRow({ SqlServerScripts::defaultName(args.at(0), column.name),
                        QStringLiteral("DEFAULT"), column.name, column.defaultValue, args.at(1) });
            }
            return table;
        });

    // The same three catalogues are registered on both services. Only the first argument's name
    // (table or view) differs, and the positions stay the same.
    for (const QString &service : { QStringLiteral("Table"), QStringLiteral("Views") }) {
        const QStringList names = service == QLatin1String("Table") ? inTable : inView;
        addCatalogue(service, QStringLiteral("GetTriggers"), names,
            [](Instance &db, const QStringList &args,
                QString *error) -> std::optional<SqlServerDemoTable> {
                if (!checkTable(db, args.at(2), args.at(1), args.at(0), error))
                    return std::nullopt;
                SqlServerDemoTable table = textTable(QStringLiteral("GetTriggers"),
                    { "Trigger", "Event", "Timing", "Table", "Schema" });
                for (const Instance::Trigger &trigger :
                    db.triggers(args.at(2), args.at(1), args.at(0)))
                    table.addRow({ trigger.name, trigger.event, trigger.timing, trigger.table,
                        args.at(1) });
                return table;
            });
        addCatalogue(service, QStringLiteral("GetIndexes"), names,
            [](Instance &db, const QStringList &args,
                QString *error) -> std::optional<SqlServerDemoTable> {
                if (!checkTable(db, args.at(2), args.at(1), args.at(0), error))
                    return std::nullopt;
                SqlServerDemoTable table = textTable(QStringLiteral("GetIndexes"),
                    { "Name", "Type", "Unique", "Columns", "Schema" });
                // A primary key is labelled CLUSTERED and every other index NONCLUSTERED. Unique
                // comes from the index's own flag.
                for (const Instance::Index &index : db.indexes(args.at(2), args.at(1), args.at(0)))
                    table.addRow({ index.name,
                        index.primaryKey ? QStringLiteral("CLUSTERED")
                                         : QStringLiteral("NONCLUSTERED"),
                        yesNo(index.unique), index.columns.join(QStringLiteral(", ")),
                        args.at(1) });
                return table;
            });
        addCatalogue(service, QStringLiteral("GetStatistics"), names,
            [](Instance &db, const QStringList &args,
                QString *error) -> std::optional<SqlServerDemoTable> {
                if (!checkTable(db, args.at(2), args.at(1), args.at(0), error))
                    return std::nullopt;
                SqlServerDemoTable table = textTable(QStringLiteral("GetStatistics"),
                    { "Statistic", "Columns", "AutoCreated", "Schema" });
                // Each index stands for one statistic, and AutoCreated is always "No".
                for (const Instance::Index &index : db.indexes(args.at(2), args.at(1), args.at(0)))
                    table.addRow({ index.name, index.columns.join(QStringLiteral(", ")),
                        QStringLiteral("No"), args.at(1) });
                return table;
            });
    }

    // The Columns count comes from the copy's columns() for the view, the same call GetUserTables
    // uses for tables.
    addCatalogue(QStringLiteral("Views"), QStringLiteral("GetUserViews"), inDatabase,
        [](Instance &db, const QStringList &args,
            QString *error) -> std::optional<SqlServerDemoTable> {
            if (!checkDatabase(db, args.at(0), error))
                return std::nullopt;
            SqlServerDemoTable table(QStringLiteral("GetUserViews"),
                { { "View", "nvarchar" }, { "Schema", "nvarchar" }, { "Columns", "int" },
                    { "Created", "datetime" } });
            for (const QString &schema : db.schemas(args.at(0))) {
                for (const QString &name : db.views(args.at(0), schema))
                    table.addRow(
                        { name, schema, qint64(db.columns(args.at(0), schema, name).size()),
                            QStringLiteral("2024-01-18 09:00:00") });
            }
            return table;
        });
}

// Each entry gives the service, the method, the object kind looked up in the copy, and the column
// headers, with the key first. Whether a Schema column is present decides the layout of every row.
void SqlServerDemoService::addObjectCatalogues()
{
    const QStringList inDatabase { QStringLiteral("database") };
    // Schema-bound objects: key, Schema, then their facts.
    const struct
    {
        const char *service;
        const char *method;
        const char *kind;
        QStringList columns;
    } lists[] = {
        { "Synonyms", "GetSynonyms", "Synonym", { "Synonym", "Schema", "BaseObject" } },
        { "StoredProcedure", "GetUserStoredProcedure", "Procedure",
            { "StoredProcedure", "Schema", "Created" } },
        { "Function", "GetAggregateFunctions", "AggregateFunction",
            { "Function", "Schema", "Assembly" } },
        { "Function", "GetScalarValuedFunctions", "ScalarFunction",
            { "Function", "Schema", "Returns" } },
        { "Function", "GetTableValuedFunctions", "TableFunction",
            { "Function", "Schema", "Returns" } },
        { "Types", "GetUserDefinedDatatype", "DataType", { "Type", "Schema", "BaseType" } },
        { "Types", "GetUserDefinedTabletype", "TableType", { "Type", "Schema", "Kind" } },
        { "Types", "GetUserDefinedtype", "ClrType", { "Type", "Schema", "Assembly" } },
        { "Types", "GetXMLSchema", "XmlSchema", { "XmlSchema", "Schema", "Namespace" } },
        { "Rule", "GetRules", "Rule", { "Rule", "Schema", "Definition" } },
        { "Default", "GetDefault", "Default", { "Default", "Schema", "Definition" } },
        // Objects of no schema: key, then their facts.
        { "Trigger", "GetTriggers", "DatabaseTrigger", { "Trigger", "Events" } },
        { "Assemblies", "GetUserAssembly", "Assembly", { "Assembly", "PermissionSet" } },
        { "User", "GetDatabaseUsers", "User", { "Name", "DefaultSchema", "Login" } },
        { "Role", "GetApplicationRoles", "ApplicationRole", { "Name", "DefaultSchema" } },
        { "Role", "GetDatabaseRoles", "DatabaseRole", { "Name", "Owner" } },
        { "Schema", "GetSecuritySchemas", "Schema", { "Name", "Owner" } },
        { "AsymmetricKeys", "GetAsymmetricKeys", "AsymmetricKey", { "Name", "Algorithm" } },
        { "SymmetricKeys", "GetSymmetricKeys", "SymmetricKey", { "Name", "Algorithm" } },
        { "DatabaseAuditSpecification", "GetDatabaseAuditSpecifications", "AuditSpecification",
            { "Name", "Audit", "Enabled" } },
    };
    // The lists array is local to this function, so the lambda captures QString copies of its
    // fields by value.
    for (const auto &list : lists) {
        const QString kind = QString::fromLatin1(list.kind);
        const QStringList columns = list.columns;
        const QString method = QString::fromLatin1(list.method);
        addCatalogue(QString::fromLatin1(list.service), method, inDatabase,
            [kind, columns, method](Instance &db, const QStringList &args,
                QString *error) -> std::optional<SqlServerDemoTable> {
                if (!checkDatabase(db, args.at(0), error))
                    return std::nullopt;
                SqlServerDemoTable table = textTable(method, columns);
                // For example Synonyms has {Synonym, Schema, BaseObject}, so each row is name,
                // schema, facts[0]. DatabaseTrigger has {Trigger, Events}, so each row is name,
                // facts[0]. An object's facts therefore need to match the columns that follow the
                // key, and the Schema column when there is one.
                const bool schemaBound = columns.value(1) == QLatin1String("Schema");
                for (const Instance::Object &object : db.objects(args.at(0), kind)) {
                    QVariantList row { object.name };
                    if (schemaBound)
                        row << object.schema;
                    for (const QString &fact : object.facts)
                        row << fact;
                    table.addRow(row);
                }
                return table;
            });
    }

    // The parameters of procedures and functions.
    const struct
    {
        const char *service;
        const char *method;
        QStringList kinds;
    } parameterLists[] = {
        { "StoredProcedure", "GetParameters", { "Procedure" } },
        { "Function", "GetFunctionParameters", { "ScalarFunction", "TableFunction" } },
        { "Function", "GetAggregateFunctionParameters", { "AggregateFunction" } },
    };
    // Each parameter catalogue takes routine, schema and database. A call for a function may match
    // any of several kinds, and they are tried in order until one is found.
    for (const auto &list : parameterLists) {
        const QStringList kinds = list.kinds;
        const QString method = QString::fromLatin1(list.method);
        addCatalogue(QString::fromLatin1(list.service), method,
            { QStringLiteral("routine"), QStringLiteral("schema"), QStringLiteral("database") },
            [kinds, method](Instance &db, const QStringList &args,
                QString *error) -> std::optional<SqlServerDemoTable> {
                if (!checkDatabase(db, args.at(2), error))
                    return std::nullopt;
                const Instance::Object *routine = nullptr;
                // The first kind that finds the routine wins. Later kinds are still visited but
                // change nothing.
                for (const QString &kind : kinds) {
                    if (!routine)
                        routine = db.object(args.at(2), kind, args.at(1), args.at(0));
                }
                if (!routine) {
                    *error = notFound(args.at(1), args.at(0), args.at(2));
                    return std::nullopt;
                }
                SqlServerDemoTable table(method,
                    { { "Name", "nvarchar" }, { "Type", "nvarchar" }, { "Position", "int" } });
                // A parameter text splits at its first space into a name and a type, and the type
                // keeps any later spaces. For example "@amount decimal(10, 2)" gives "@amount",
                // "decimal(10, 2)" and position 1.
                for (qsizetype i = 0; i < routine->parameters.size(); ++i) {
                    const QString parameter = routine->parameters.at(i);
                    table.addRow({ parameter.section(QLatin1Char(' '), 0, 0),
                        parameter.section(QLatin1Char(' '), 1), qint64(i + 1) });
                }
                return table;
            });
    }
}

void SqlServerDemoService::addServerCatalogues()
{
    // Each method's service is chosen by name below. GetJobActivity, GetAlerts, GetOperators and
    // GetLogs all fall through to Agent.
    for (const char *method : { "GetLogin", "GetServerRole", "GetCredential", "GetAudits",
             "GetServeAuditSpecification", "GetBackupDevice", "GetSqlLogs", "GetJobActivity",
             "GetAlerts", "GetOperators", "GetLogs" }) {
        const QString name = QString::fromLatin1(method);
        QString service;
        if (name == QLatin1String("GetLogin"))
            service = QStringLiteral("Login");
        else if (name == QLatin1String("GetServerRole"))
            service = QStringLiteral("ServerRole");
        else if (name == QLatin1String("GetCredential"))
            service = QStringLiteral("Credential");
        else if (name == QLatin1String("GetAudits"))
            service = QStringLiteral("Audit");
        else if (name == QLatin1String("GetServeAuditSpecification"))
            service = QStringLiteral("ServeAuditSpecifications");
        else if (name == QLatin1String("GetBackupDevice"))
            service = QStringLiteral("BackupDevice");
        else if (name == QLatin1String("GetSqlLogs"))
            service = QStringLiteral("SqlLogs");
        else
            service = QStringLiteral("Agent");
        addCatalogue(service, name, {},
            [name](Instance &db, const QStringList &,
                QString *) -> std::optional<SqlServerDemoTable> {
                // The copy's serverList supplies both the headers and the rows for the method.
                // Every cell is text.
                const Instance::Listing listing = db.serverList(name);
                SqlServerDemoTable table = textTable(name, listing.columns);
                for (const QStringList &row : listing.rows) {
                    QVariantList values;
                    for (const QString &value : row)
                        values << value;
                    table.addRow(values);
                }
                return table;
            });
    }
    // Two archive readers: false registers SqlLogs/GetSqlLogArchive and true registers
    // Agent/GetLogDetails. The archive number is passed to logArchive as text.
    for (const bool agent : { false, true }) {
        const QString method
            = agent ? QStringLiteral("GetLogDetails") : QStringLiteral("GetSqlLogArchive");
        addCatalogue(agent ? QStringLiteral("Agent") : QStringLiteral("SqlLogs"), method,
            { QStringLiteral("archive number") },
            [agent, method](Instance &db, const QStringList &args,
                QString *) -> std::optional<SqlServerDemoTable> {
                const Instance::Listing listing = db.logArchive(agent, args.at(0));
                SqlServerDemoTable table = textTable(method, listing.columns);
                for (const QStringList &row : listing.rows) {
                    QVariantList values;
                    for (const QString &value : row)
                        values << value;
                    table.addRow(values);
                }
                return table;
            });
    }
    // Jobs are read from m_instance, the shared instance, and not from the login's copy, so every
    // login sees the same job states. Enabled is always "Yes".
    addCatalogue(QStringLiteral("Agent"), QStringLiteral("GetJobs"), {},
        [this](Instance &, const QStringList &, QString *) -> std::optional<SqlServerDemoTable> {
            SqlServerDemoTable table = textTable(QStringLiteral("GetJobs"),
                { "Job", "Description", "Owner", "Category", "Enabled", "CurrentState",
                    "LastRunOutcome", "LastRun" });
            for (const Instance::Job &job : m_instance.jobs())
                table.addRow(
                    { job.name, job.description, job.owner, job.category, QStringLiteral("Yes"),
                        job.running ? QStringLiteral("Executing") : QStringLiteral("Idle"),
                        job.lastOutcome, job.lastRun });
            return table;
        });
    // The action must be exactly "Start" or "Stop". The change is made on m_instance, so the next
    // GetJobs from any login shows it.
    addSingle(QStringLiteral("Agent"), QStringLiteral("ChangeJobState"),
        { QStringLiteral("job"), QStringLiteral("action") },
        [this](Instance &, const QStringList &args) {
            Instance::Job *job = m_instance.job(args.at(0));
            if (!job)
                return BridgeDouble::failure(
                    QStringLiteral("The specified @job_name ('%1') does not exist.")
                        .arg(args.at(0)));
            // Starting a job that is already running is refused, and otherwise the job is only
            // marked running.
            if (args.at(1) == QLatin1String("Start")) {
                if (job->running)
                    return BridgeDouble::failure(
                        QStringLiteral("SQLServerAgent Error: Request to run job %1 refused "
                                       "because the job is already running.")
                            .arg(job->name));
                job->running = true;
                return BridgeDouble::success(
                    { QStringLiteral("Job '%1' started successfully.").arg(job->name) });
            }
            // Stopping needs a running job. The job is then marked idle with its last outcome set
            // to "Cancelled".
            if (args.at(1) == QLatin1String("Stop")) {
                if (!job->running)
                    return BridgeDouble::failure(
                        QStringLiteral("SQLServerAgent Error: Request to stop job %1 refused "
                                       "because the job is not currently running.")
                            .arg(job->name));
                job->running = false;
                job->lastOutcome = QStringLiteral("Cancelled");
                return BridgeDouble::success(
                    { QStringLiteral("Job '%1' stopped successfully.").arg(job->name) });
            }
            return BridgeDouble::failure(
                QStringLiteral("Unknown job action \"%1\": Start or Stop.").arg(args.at(1)));
        });
}

void SqlServerDemoService::addScripts()
{
    // Tables and views: [entity, key, table or view, schema, database].
    for (const QString &service : { QStringLiteral("Table"), QStringLiteral("Views") }) {
        // Takes five arguments: entity, name, table or view, schema and database. The table or
        // view must exist before any entity is looked at.
        addSingle(service, QStringLiteral("GetScript"),
            { QStringLiteral("entity"), QStringLiteral("name"), QStringLiteral("table"),
                QStringLiteral("schema"), QStringLiteral("database") },
            [service](Instance &db, const QStringList &args) {
                const QString &entity = args.at(0);
                const QString &name = args.at(1);
                const QString &table = args.at(2);
                const QString &schema = args.at(3);
                const QString &database = args.at(4);
                QString error;
                if (!checkTable(db, database, schema, table, &error))
                    return BridgeDouble::failure(error);
                const bool view = service == QLatin1String("Views");
                QString script;
                // The whole-object script needs both the matching entity and the placeholder name.
                // For example entity "Tables" on the Views service matches no branch and gets the
                // failure below.
                if (entity == QLatin1String("Tables") && name == Placeholder && !view) {
                    script = SqlServerScripts::tableScript(db, database, schema, table);
                } else if (entity == QLatin1String("Views") && name == Placeholder && view) {
                    // The T-SQL definition is preferred. When the copy has none, the definition
                    // SQLite stores for the view is used instead.
                    script = db.tsqlDefinition(database, schema, table);
                    if (script.isEmpty())
                        script
                            = db.sqliteDefinition(database, schema, QStringLiteral("view"), table);
                } else if (entity == QLatin1String("Triggers")) {
                    // Only a trigger of this table with exactly the name given is scripted, T-SQL
                    // definition first and SQLite's as fallback.
                    for (const Instance::Trigger &trigger : db.triggers(database, schema, table)) {
                        if (trigger.name != name)
                            continue;
                        script = db.tsqlDefinition(database, schema, name);
                        if (script.isEmpty())
                            script = db.sqliteDefinition(
                                database, schema, QStringLiteral("trigger"), name);
                    }
                } else if (entity == QLatin1String("Indexes")
                    || entity == QLatin1String("Statistics") || entity == QLatin1String("Keys")
                    || entity == QLatin1String("Constraints")) {
                    // The three loops run in order, and any later match overwrites the script
                    // found before it. Foreign keys are tried for every entity except Indexes, and
                    // column defaults only for Constraints.
                    for (const Instance::Index &index : db.indexes(database, schema, table)) {
                        if (index.name != name)
                            continue;
                        // A Statistics request gets a CREATE STATISTICS line over the index's
                        // columns. Every other entity gets the index script.
                        script = entity == QLatin1String("Statistics")
                            ? QStringLiteral("CREATE STATISTICS %1 ON %2 (%3);\n")
                                  .arg(Instance::quoted(name),
                                      SqlServerScripts::qualified(schema, table),
                                      index.columns.join(QStringLiteral(", ")))
                            : SqlServerScripts::indexScript(schema, table, index);
                    }
                    for (const Instance::ForeignKey &key :
                        db.foreignKeys(database, schema, table)) {
                        if (key.name == name && entity != QLatin1String("Indexes"))
                            script = SqlServerScripts::foreignKeyScript(schema, table, key);
                    }
                    for (const Instance::Column &column : db.columns(database, schema, table)) {
                        if (entity == QLatin1String("Constraints")
                            && !column.defaultValue.isEmpty()
                            && SqlServerScripts::defaultName(table, column.name) == name)
                            script = SqlServerScripts::defaultScript(schema, table, column);
                    }
                } else {
                    return BridgeDouble::failure(
                        QStringLiteral("GetScript: the demo bridge does not script \"%1\" here.")
                            .arg(entity));
                }
                // Nothing matched the name, whether the entity was a trigger, an index, a key or a
                // default.
                if (script.isEmpty())
                    return BridgeDouble::failure(notFound(schema, name, database));
                return BridgeDouble::success({ script });
            });
    }

    // Schema-bound objects without an entity: [name, schema, database].
    const QList<QPair<QString, QString>> bound { { "Synonyms", "Synonym" },
        { "StoredProcedure", "Procedure" }, { "Rule", "Rule" }, { "Default", "Default" } };
    for (const auto &entry : bound) {
        const QString kind = entry.second;
        addSingle(entry.first, QStringLiteral("GetScript"),
            { QStringLiteral("name"), QStringLiteral("schema"), QStringLiteral("database") },
            [kind](Instance &db, const QStringList &args) {
                QString error;
                if (!checkDatabase(db, args.at(2), &error))
                    return BridgeDouble::failure(error);
                const Instance::Object *object
                    = db.object(args.at(2), kind, args.at(1), args.at(0));
                if (!object)
                    return BridgeDouble::failure(notFound(args.at(1), args.at(0), args.at(2)));
                return BridgeDouble::success({ object->definition });
            });
    }
    // Functions and types: [entity, name, schema, database].
    const QHash<QString, QStringList> entities {
        { "Function:AggregateFunctions", { "AggregateFunction" } },
        { "Function:Functions", { "ScalarFunction", "TableFunction" } },
        { "Types:UserDefinedDataType", { "DataType" } },
        { "Types:UserDefinedTableType", { "TableType" } },
        { "Types:UserDefinedType", { "ClrType" } },
    };
    for (const QString &service : { QStringLiteral("Function"), QStringLiteral("Types") }) {
        addSingle(service, QStringLiteral("GetScript"),
            { QStringLiteral("entity"), QStringLiteral("name"), QStringLiteral("schema"),
                QStringLiteral("database") },
            [service, entities](Instance &db, const QStringList &args) {
                QString error;
                if (!checkDatabase(db, args.at(3), &error))
                    return BridgeDouble::failure(error);
                // An entity that is unknown for this service yields an empty list and a failure.
                // "Functions" tries ScalarFunction before TableFunction.
                const QStringList kinds = entities.value(service + QLatin1Char(':') + args.at(0));
                if (kinds.isEmpty())
                    return BridgeDouble::failure(
                        QStringLiteral("GetScript: unknown entity \"%1\".").arg(args.at(0)));
                for (const QString &kind : kinds) {
                    if (const Instance::Object *object
                        = db.object(args.at(3), kind, args.at(2), args.at(1)))
                        return BridgeDouble::success({ object->definition });
                }
                return BridgeDouble::failure(notFound(args.at(2), args.at(1), args.at(3)));
            });
    }
    // Objects of no schema: [name, database], roles [entity, name, database].
    const QList<QPair<QString, QString>> unbound { { "Trigger", "DatabaseTrigger" },
        { "User", "User" }, { "Schema", "Schema" } };
    for (const auto &entry : unbound) {
        const QString kind = entry.second;
        addSingle(entry.first, QStringLiteral("GetScript"),
            { QStringLiteral("name"), QStringLiteral("database") },
            [kind](Instance &db, const QStringList &args) {
                QString error;
                if (!checkDatabase(db, args.at(1), &error))
                    return BridgeDouble::failure(error);
                const Instance::Object *object
                    = db.object(args.at(1), kind, QString(), args.at(0));
                if (!object)
                    return BridgeDouble::failure(notFound(QString(), args.at(0), args.at(1)));
                return BridgeDouble::success({ object->definition });
            });
    }
    // For roles the entity itself names the kind, and only the two role kinds are accepted.
    addSingle(QStringLiteral("Role"), QStringLiteral("GetScript"),
        { QStringLiteral("entity"), QStringLiteral("name"), QStringLiteral("database") },
        [](Instance &db, const QStringList &args) {
            QString error;
            if (!checkDatabase(db, args.at(2), &error))
                return BridgeDouble::failure(error);
            if (args.at(0) != QLatin1String("ApplicationRole")
                && args.at(0) != QLatin1String("DatabaseRole"))
                return BridgeDouble::failure(
                    QStringLiteral("GetScript: unknown entity \"%1\".").arg(args.at(0)));
            const Instance::Object *object
                = db.object(args.at(2), args.at(0), QString(), args.at(1));
            if (!object)
                return BridgeDouble::failure(notFound(QString(), args.at(1), args.at(2)));
            return BridgeDouble::success({ object->definition });
        });
    // Logins belong to the server, so no database is checked. The not-found text names "master".
    addSingle(QStringLiteral("Login"), QStringLiteral("GetScript"), { QStringLiteral("login") },
        [](Instance &db, const QStringList &args) {
            const QString script = db.loginDefinition(args.at(0));
            if (script.isEmpty())
                return BridgeDouble::failure(notFound(QString(), args.at(0), "master"));
            return BridgeDouble::success({ script });
        });
    // Job scripts also read m_instance. The owner and the job name go into fixed sp_add_job and
    // sp_add_jobserver text.
    addSingle(QStringLiteral("Agent"), QStringLiteral("GetScript"), { QStringLiteral("job") },
        [this](Instance &, const QStringList &args) {
            Instance::Job *job = m_instance.job(args.at(0));
            if (!job)
                return BridgeDouble::failure(
                    QStringLiteral("The specified @job_name ('%1') does not exist.")
                        .arg(args.at(0)));
            QString name = job->name;
            // Each quote in the name is doubled so the name stays one N'...' literal. For example
            // it's becomes it''s.
            name.replace(QLatin1Char('\''), QStringLiteral("''"));
            return BridgeDouble::success({ QStringLiteral(
                "USE [msdb];\nGO\nEXEC dbo.sp_add_job @job_name = N'%1', @enabled = 1, "
                "@owner_login_name = N'%2';\nGO\nEXEC dbo.sp_add_jobserver @job_name = N'%1';\n"
                "GO\n")
                                               .arg(name, job->owner) });
        });
}

void SqlServerDemoService::addTableCalls()
{
    // Takes no arguments beyond the token and returns the type names as a JSON array.
    addSingle(QStringLiteral("Table"), QStringLiteral("GetSqlDataTypes"), {},
        [](Instance &, const QStringList &) {
            QJsonArray rows;
            for (const QString &type : dataTypes())
                rows << type;
            return BridgeDouble::success(rows);
        });
    // The table must exist. The result is only the drop script text from SqlServerScripts, and
    // nothing is run on the copy here.
    addSingle(QStringLiteral("Table"), QStringLiteral("DropTable"),
        { QStringLiteral("table"), QStringLiteral("schema"), QStringLiteral("database"),
            QStringLiteral("flag") },
        [](Instance &db, const QStringList &args) {
            QString error;
            if (!checkTable(db, args.at(2), args.at(1), args.at(0), &error))
                return BridgeDouble::failure(error);
            return BridgeDouble::success({ SqlServerScripts::dropTable(args.at(1), args.at(0)) });
        });

    // Both methods are registered by hand, because parameter 4 is a JSON object of columns that
    // arguments() would reduce to text.
    for (const bool create : { true, false }) {
        const QString method
            = create ? QStringLiteral("CreateTable") : QStringLiteral("AlterTable");
        m_bridge.handle(serviceType(QStringLiteral("Table")), method, DemoBridge::Access::Session,
            [this, create](const DemoBridge::Call &call) {
                if (!call.session || call.session->serverType != SqlServerType)
                    return BridgeDouble::failure(notLoggedInMessage());
                const QJsonArray parameters = call.parameters();
                // The six parameters are the token, table, schema, database, the column object and
                // a flag. Any other count, or a non-object at position 4, fails.
                if (parameters.size() != 6 || !parameters.at(4).isObject())
                    return BridgeDouble::failure(
                        QStringLiteral("%1 takes the table, schema, database, the column table "
                                       "and a flag after the token.")
                            .arg(call.request.method()));
                // Table and schema are trimmed before use. The database is used as sent, so a
                // blank one fails checkDatabase.
                const QString table = textOf(parameters.at(1)).trimmed();
                const QString schema = textOf(parameters.at(2)).trimmed();
                const QString database = textOf(parameters.at(3));
                if (table.isEmpty() || schema.isEmpty())
                    return BridgeDouble::failure(
                        QStringLiteral("%1: the table and its schema are needed.")
                            .arg(call.request.method()));
                QString error;
                Instance *copy = loginInstance(call, &error);
                if (!copy)
                    return BridgeDouble::failure(error);
                Instance &db = *copy;
                if (!checkDatabase(db, database, &error))
                    return BridgeDouble::failure(error);
                const QList<SqlServerScripts::Column> wanted
                    = SqlServerScripts::postedColumns(parameters.at(4).toObject(), &error);
                // An empty column list is taken as a failure, with the text postedColumns left in
                // error.
                if (wanted.isEmpty())
                    return BridgeDouble::failure(error);
                if (create) {
                    // A create for a table that already exists fails. Otherwise only the CREATE
                    // TABLE script is returned, and the copy is left unchanged.
                    if (db.hasTable(database, schema, table))
                        return BridgeDouble::failure(
                            QStringLiteral("There is already an object named '%1' in the "
                                           "database.")
                                .arg(table));
                    return BridgeDouble::success(
                        { SqlServerScripts::createTable(schema, table, wanted) });
                }
                // Alter needs the table to exist. Its script comes from comparing the copy's
                // current columns with the posted ones.
                if (!checkTable(db, database, schema, table, &error))
                    return BridgeDouble::failure(error);
                return BridgeDouble::success({ SqlServerScripts::alterTable(
                    schema, table, db.columns(database, schema, table), wanted) });
            });
    }
}

bool SqlServerDemoService::systemProcedure(Instance &db, const QString &database,
    const QString &procedure, const QString &argument, QList<SqlServerDemoTable> *tables,
    QString *message, QString *error)
{
    // Procedure names match in any case, but messages quote the name as it was written.
    const QString name = procedure.toLower();
    const QPair<QString, QString> split = splitName(argument);
    const QString schemaGiven = split.first;
    const QString object = split.second;
    // The schema of a table or view: the one given, else the first that has it.
    const auto findTable = [&](QString *schema) {
        if (!schemaGiven.isEmpty()) {
            *schema = schemaGiven;
            return db.hasTable(database, schemaGiven, object);
        }
        for (const QString &candidate : db.schemas(database)) {
            if (db.hasTable(database, candidate, object)) {
                *schema = candidate;
                return true;
            }
        }
        return false;
    };
    // Every procedure here needs a database. An empty one asks the caller to choose one first, and
    // an unknown one fails.
    if (database.isEmpty() || !db.hasDatabase(database)) {
        *error = database.isEmpty()
            ? QStringLiteral("%1 runs in a database: choose one first.").arg(procedure)
            : QStringLiteral("Database '%1' does not exist.").arg(database);
        return false;
    }
    // With no argument the whole database is sized from the sum of its tables' row counts. The
    // database size and unallocated space are fixed texts.
    if (name == QLatin1String("sp_spaceused")) {
        if (argument.isEmpty()) {
            qint64 rows = 0;
            for (const QString &schema : db.schemas(database)) {
                for (const QString &table : db.tables(database, schema))
                    rows += db.rowCount(database, schema, table);
            }
            SqlServerDemoTable size = textTable(QStringLiteral("Table"),
                { "database_name", "database_size", "unallocated space" });
            size.addRow({ database, QStringLiteral("16.00 MB"), QStringLiteral("9.52 MB") });
            SqlServerDemoTable use = textTable(
                QStringLiteral("Table1"), { "reserved", "data", "index_size", "unused" });
            // Each figure is a base plus a per-row amount. For example 100 rows give reserved
            // 1024+800 = 1824 KB, data 912 KB, index_size 456 KB and unused 456 KB.
            use.addRow({ kilobytes(1024 + rows * 8), kilobytes(512 + rows * 4),
                kilobytes(256 + rows * 2), kilobytes(256 + rows * 2) });
            *tables = { size, use };
            return true;
        }
        QString schema;
        if (!findTable(&schema)) {
            *error = notFound(schemaGiven, object, database);
            return false;
        }
        // For one table, 10 rows give reserved 16+80 = 96 KB, data 48 KB, index_size 28 KB and
        // unused 20 KB.
        const qint64 rows = db.rowCount(database, schema, object);
        SqlServerDemoTable size = textTable(QStringLiteral("Table"),
            { "name", "rows", "reserved", "data", "index_size", "unused" });
        size.addRow({ object, QString::number(rows), kilobytes(16 + rows * 8),
            kilobytes(8 + rows * 4), kilobytes(8 + rows * 2), kilobytes(rows * 2) });
        *tables = { size };
        return true;
    }
    if (name == QLatin1String("sp_help")) {
        QString schema;
        // Tables and views are looked for first. An object counts as a view when its schema's view
        // list holds the name.
        if (findTable(&schema)) {
            const bool view = db.views(database, schema).contains(object);
            SqlServerDemoTable about = textTable(
                QStringLiteral("Table"), { "Name", "Owner", "Type", "Created_datetime" });
            about.addRow(
                { object, schema, view ? QStringLiteral("view") : QStringLiteral("user table"),
                    QStringLiteral("2024-01-18 09:00:00") });
            SqlServerDemoTable columns(QStringLiteral("Table1"),
                { { "Column_name", "nvarchar" }, { "Type", "nvarchar" },
                    { "Computed", "nvarchar" }, { "Length", "int" }, { "Prec", "int" },
                    { "Scale", "int" }, { "Nullable", "nvarchar" } });
            for (const Instance::Column &column : db.columns(database, schema, object))
                columns.addRow({ column.name, column.type, QStringLiteral("no"), column.length,
                    column.precision, column.scale,
                    column.nullable ? QStringLiteral("yes") : QStringLiteral("no") });
            *tables = { about, columns };
            return true;
        }
        // When no table or view has the name, these kinds are tried in this order and the first
        // match answers. Its parameters, if any, follow in a second table.
        const QList<QPair<QString, QString>> kinds { { "Procedure", "stored procedure" },
            { "ScalarFunction", "scalar function" }, { "TableFunction", "table function" },
            { "AggregateFunction", "aggregate function" }, { "Synonym", "synonym" },
            { "DataType", "user defined data type" }, { "TableType", "table type" },
            { "ClrType", "CLR type" }, { "Rule", "rule" }, { "Default", "default" } };
        for (const auto &[kind, type] : kinds) {
            const Instance::Object *found = db.object(
                database, kind, schemaGiven.isEmpty() ? QString() : schemaGiven, object);
            if (!found)
                continue;
            SqlServerDemoTable about = textTable(
                QStringLiteral("Table"), { "Name", "Owner", "Type", "Created_datetime" });
            about.addRow(
                { found->name, found->schema, type, QStringLiteral("2024-01-18 09:00:00") });
            *tables = { about };
            if (!found->parameters.isEmpty()) {
                SqlServerDemoTable parameters = textTable(
                    QStringLiteral("Table1"), { "Parameter_name", "Type", "Param_order" });
                for (qsizetype i = 0; i < found->parameters.size(); ++i)
                    parameters.addRow({ found->parameters.at(i).section(QLatin1Char(' '), 0, 0),
                        found->parameters.at(i).section(QLatin1Char(' '), 1),
                        QString::number(i + 1) });
                tables->append(parameters);
            }
            return true;
        }
        *error = notFound(schemaGiven, object, database);
        return false;
    }
    // Both procedures need the table found by findTable. A missing one gives the not-found
    // message.
    if (name == QLatin1String("sp_helptrigger") || name == QLatin1String("sp_helpindex")) {
        QString schema;
        if (!findTable(&schema)) {
            *error = notFound(schemaGiven, object, database);
            return false;
        }
        if (name == QLatin1String("sp_helptrigger")) {
            SqlServerDemoTable triggers = textTable(QStringLiteral("Table"),
                { "trigger_name", "trigger_owner", "isupdate", "isdelete", "isinsert", "isafter",
                    "isinsteadof", "trigger_schema" });
            // Each flag is "1" or "0". An AFTER INSERT trigger gives isupdate 0, isdelete 0,
            // isinsert 1, isafter 1, isinsteadof 0, and any timing other than AFTER counts as
            // instead-of.
            for (const Instance::Trigger &trigger : db.triggers(database, schema, object))
                triggers.addRow({ trigger.name, QStringLiteral("dbo"),
                    QString::number(int(trigger.event == QLatin1String("UPDATE"))),
                    QString::number(int(trigger.event == QLatin1String("DELETE"))),
                    QString::number(int(trigger.event == QLatin1String("INSERT"))),
                    QString::number(int(trigger.timing == QLatin1String("AFTER"))),
                    QString::number(int(trigger.timing != QLatin1String("AFTER"))), schema });
            *tables = { triggers };
            return true;
        }
        const QList<Instance::Index> indexes = db.indexes(database, schema, object);
        // A table without indexes still succeeds, but returns no tables, only a message. Execute
        // then uses that message for the reply.
        if (indexes.isEmpty()) {
            *message = QStringLiteral("The object '%1' does not have any indexes, or you do not "
                                      "have permissions.")
                           .arg(object);
            return true;
        }
        SqlServerDemoTable list = textTable(
            QStringLiteral("Table"), { "index_name", "index_description", "index_keys" });
        // For example a unique primary key reads "clustered, unique located on PRIMARY", and a
        // plain index reads "nonclustered located on PRIMARY".
        for (const Instance::Index &index : indexes)
            list.addRow({ index.name,
                QStringLiteral("%1%2 located on PRIMARY")
                    .arg(index.primaryKey ? QStringLiteral("clustered")
                                          : QStringLiteral("nonclustered"),
                        index.unique ? QStringLiteral(", unique") : QString()),
                index.columns.join(QStringLiteral(", ")) });
        *tables = { list };
        return true;
    }
    if (name == QLatin1String("sp_helpuser")) {
        // Users have no schema, so the whole argument is the user name. It is not split at a
        // point.
        const Instance::Object *user = db.object(database, "User", QString(), argument);
        if (!user) {
            *error
                = QStringLiteral("The name supplied (%1) is not a user, role, or aliased login.")
                      .arg(argument);
            return false;
        }
        SqlServerDemoTable users = textTable(QStringLiteral("Table"),
            { "UserName", "RoleName", "LoginName", "DefDBName", "DefSchemaName", "UserID",
                "SID" });
        // facts 0 and 1 are the default schema and the login, in the order GetDatabaseUsers lists
        // them. The user "dbo" gets db_owner and any other user gets public.
        users.addRow({ user->name,
            user->name == QLatin1String("dbo") ? QStringLiteral("db_owner")
                                               : QStringLiteral("public"),
            user->facts.value(1), database, user->facts.value(0), QStringLiteral("5"),
            QStringLiteral("0x01") });
        *tables = { users };
        return true;
    }
    if (name == QLatin1String("sp_helprole")) {
        // Both role kinds are looked up. IsAppRole is "1" whenever an application role has the
        // name.
        const Instance::Object *role = db.object(database, "DatabaseRole", QString(), argument);
        const Instance::Object *application
            = db.object(database, "ApplicationRole", QString(), argument);
        if (!role && !application) {
            *error = QStringLiteral("'%1' is not a role.").arg(argument);
            return false;
        }
        SqlServerDemoTable roles
            = textTable(QStringLiteral("Table"), { "RoleName", "RoleId", "IsAppRole" });
        roles.addRow({ argument, QStringLiteral("16384"),
            application ? QStringLiteral("1") : QStringLiteral("0") });
        *tables = { roles };
        return true;
    }
    *error = QStringLiteral("Could not find stored procedure '%1'.").arg(procedure);
    return false;
}

DemoBridge::Written SqlServerDemoService::execute(const DemoBridge::Call &call)
{
    QStringList args;
    QString error;
    // The text and the flag are required, and the database (position 2) may be empty.
    if (!arguments(call,
            { QStringLiteral("text"), QStringLiteral("flag"), QStringLiteral("database") }, &args,
            &error, { 2 }))
        return SqlServerDemoTable::failure(error);
    Instance *copy = loginInstance(call, &error);
    if (!copy)
        return SqlServerDemoTable::failure(error);
    Instance &db = *copy;
    const QString &database = args.at(2);
    // Flag "S" means the caller wants no rows back. Statements still run, and only the writing of
    // result tables is skipped.
    const bool nonQuery = args.at(1) == QLatin1String("S");
    if (!database.isEmpty() && !checkDatabase(db, database, &error))
        return SqlServerDemoTable::failure(error);
    // An empty database runs statements on the copy's master connection. System procedures still
    // refuse it.
    const QSqlDatabase connection
        = database.isEmpty() ? db.masterConnection() : db.connection(database);

    // Matches an optional EXEC or EXECUTE and an optional "dbo." before an "sp_" name, in any
    // case. Capture 1 is the name and capture 2 is everything after it. For example "exec sp_help
    // 'dbo.Orders'" gives "sp_help" and " 'dbo.Orders'".
    static const QRegularExpression procedureCall(
        QStringLiteral("^(?:EXEC(?:UTE)?\\s+)?(?:dbo\\.)?(sp_\\w+)\\b(.*)$"),
        QRegularExpression::CaseInsensitiveOption
            | QRegularExpression::DotMatchesEverythingOption);
    MatrixReplyWriter writer;
    qint64 affected = 0;
    QString message;
    // Tables are named by how many were written before them: "Table", then "Table1", "Table2" and
    // so on, across all statements of the call.
    const auto tableName = [&writer] {
        return writer.tableCount() ? QStringLiteral("Table%1").arg(writer.tableCount())
                                   : QStringLiteral("Table");
    };
    for (const QString &statement : statements(args.at(0))) {
        const QRegularExpressionMatch match = procedureCall.match(statement);
        if (match.hasMatch()) {
            QString argument;
            // An argument that is neither empty, bracketed nor quoted fails the whole call with a
            // syntax message, and no tables are returned.
            if (!procedureArgument(match.captured(2), &argument))
                return SqlServerDemoTable::failure(QStringLiteral("Incorrect syntax near '%1'.")
                                                       .arg(match.captured(2).trimmed()));
            QList<SqlServerDemoTable> tables;
            if (!systemProcedure(
                    db, database, match.captured(1), argument, &tables, &message, &error))
                return SqlServerDemoTable::failure(error);
            // The procedure's tables are renamed so their numbering follows the order they are
            // written in, not the names systemProcedure gave them.
            if (!nonQuery) {
                for (const SqlServerDemoTable &table : tables) {
                    SqlServerDemoTable named(tableName(), table.columns());
                    for (const QVariantList &row : table.rows())
                        named.addRow(row);
                    named.write(writer);
                }
            }
            continue;
        }
        QSqlQuery query(connection);
        query.setForwardOnly(true);
        // Each statement gets its own forward-only query on the chosen connection. The first
        // statement that fails ends the call with its error.
        if (!db.exec(database, query, statement, &error))
            return SqlServerDemoTable::failure(error);
        if (!query.isSelect()) {
            // numRowsAffected may be negative when the count is unknown, so it is clamped at 0
            // before it is added.
            affected += qMax(0, query.numRowsAffected());
            continue;
        }
        // With the "S" flag a SELECT still runs, but its rows are never read.
        if (nonQuery)
            continue;
        const QSqlRecord record = query.record();
        QList<Column> columns;
        QList<QVariantList> rows;
        if (!readRows(query, record.count(), &rows, &error))
            return SqlServerDemoTable::failure(error);
        // The type of a column is that of its first value, as SQLite stores
        // each value with its own type.
        for (int i = 0; i < record.count(); ++i) {
            // The record's type is the fallback, kept when every value in the column is NULL. For
            // example values NULL, 5, 'x' label the column bigint from the 5.
            QString type = typeName(record.field(i));
            for (const QVariantList &row : rows) {
                if (!row.at(i).isNull()) {
                    QSqlField field;
                    field.setMetaType(row.at(i).metaType());
                    type = typeName(field);
                    break;
                }
            }
            columns << Column { record.fieldName(i), type };
        }
        SqlServerDemoTable table(tableName(), columns);
        for (const QVariantList &row : rows)
            table.addRow(row);
        table.write(writer);
    }
    // A message set by a procedure, such as the one for a table without indexes, takes priority.
    // Otherwise the reply reports rows returned when any table was written, and rows affected when
    // none was. For example one row written gives "1 row returned.".
    if (message.isEmpty()) {
        const qint64 rows = writer.rowCount();
        message = !nonQuery && writer.tableCount() > 0
            ? QStringLiteral("%1 %2 returned.").arg(rows).arg(rows == 1 ? "row" : "rows")
            : QStringLiteral("%1 %2 affected.").arg(affected).arg(affected == 1 ? "row" : "rows");
    }
    // The writer keeps its own bound over everything written. Past it the call fails with the
    // writer's message and does not send a cut reply.
    if (writer.isFull())
        return SqlServerDemoTable::failure(writer.boundMessage());
    // The same message is both the reply's text and what finish() closes the written tables with.
    return { true, message, writer.finish(message) };
}
