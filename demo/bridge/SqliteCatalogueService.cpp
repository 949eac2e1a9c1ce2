/*
 * Answers a module's bridge calls from an in-memory SQLite database built from the setup's
 * statements. The constructor builds that database and registers one handler per catalogue
 * service, plus Browse, Script and Execute as the setup allows. Each handler first finds the
 * caller's login copy through loginCopy(). Catalogue and browse hand their SQL to page(), which
 * adds filters, sorts and paging, counts the pages and runs the rows on that copy. writeResult()
 * streams a query's rows into a MatrixReplyWriter until the rows end, the writer fills or the
 * call's bound passes, and written() turns the writer's state into the reply.
 */
#include "demo/bridge/SqliteCatalogueService.h"

#include "demo/bridge/CallBound.h"
#include "demo/bridge/DemoSql.h"
#include "demo/bridge/MatrixReplyWriter.h"

#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>

namespace {

using DemoSql::comparisons;
using DemoSql::containing;
using DemoSql::textOf;

// Shared by every service, so each service's connection name is distinct, even for two services of
// the same module.
std::atomic<int> connections { 0 };

// Makes an SQL identifier of any text by doubling its double quotes: a"b becomes "a""b".
QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A failed reply: not a success, the message, and the writer's failure body for that message.
DemoBridge::Written failure(const QString &message)
{
    return { false, message, MatrixReplyWriter::failure(message) };
}

// rows(1, "returned") gives "1 row returned.", and rows(3, "affected") gives "3 rows affected.".
QString rows(qint64 count, const char *what)
{
    return QStringLiteral("%1 %2 %3.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("row") : QStringLiteral("rows"), QLatin1String(what));
}

bool prepareAndRun(SqliteLoginCopy &copy, QSqlQuery &query, const QString &sql,
    const QVariantList &binds, QString *error)
{
    // Forward-only is set before the statement runs, while QSqlQuery still accepts it.
    query.setForwardOnly(true);
    return copy.exec(query, sql, binds, error);
}

// The reply of a call whose rows were written: a failure when reading them
// failed (a statement stopped by its bound) or the reply reached its size
// bound.
DemoBridge::Written written(
    MatrixReplyWriter &writer, const QSqlQuery &query, const QString &message, const QString &id)
{
    // The query's error is looked at before fullness, so a statement that stopped answers with the
    // statement's own message.
    if (query.lastError().isValid()) {
        const QString failed = SqliteLoginCopy::errorOf(query);
        return { false, failed, writer.fail(failed) };
    }
    // writeResult stops at a full writer without any error, so fewer rows were written than the
    // query had; the reply then fails rather than passing as complete.
    if (writer.isFull()) {
        const QString full = writer.boundMessage();
        return { false, full, writer.fail(full) };
    }
    return { true, message, writer.finish(message, id) };
}

// Appends one condition per filter to *clause and its value to *binds, in the order of the
// placeholders; names are quoted and values are bound. The first filter's AndOr is not read, and
// any value other than "Or" joins with AND. Stops at the first unreadable filter, leaving *clause
// partly built.
bool whereClause(const QJsonArray &filters, QString *clause, QVariantList *binds, QString *error)
{
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QJsonObject filter = filters.at(i).toObject();
        const QString column = filter.value(QStringLiteral("Column")).toString();
        const QString comparison
            = comparisons().value(filter.value(QStringLiteral("Operator")).toString());
        // An operator name that comparisons() does not hold looks up as empty. Filters are
        // numbered from 1 in the message.
        if (column.isEmpty() || comparison.isEmpty()) {
            *error = QStringLiteral("Filter %1 cannot be read.").arg(i + 1);
            return false;
        }
        *clause += i == 0 ? QStringLiteral(" WHERE ")
            : filter.value(QStringLiteral("AndOr")).toString() == QLatin1String("Or")
            ? QStringLiteral(" OR ")
            : QStringLiteral(" AND ");
        const QString quoted = quoteIdentifier(column);
        // A null value binds nothing: "<>" becomes IS NOT NULL and every other comparison becomes
        // IS NULL.
        const QString value = textOf(filter.value(QStringLiteral("Value")));
        // Any comparison ending in LIKE, a negated one too, binds containing(value) and names '!'
        // as the pattern's escape character.
        if (comparison.endsWith(QLatin1String("LIKE"))) {
            *clause += quoted + QLatin1Char(' ') + comparison + QStringLiteral(" ? ESCAPE '!'");
            *binds << containing(value);
        } else if (value.isNull()) {
            *clause += quoted
                + (comparison == QLatin1String("<>") ? QStringLiteral(" IS NOT NULL")
                                                     : QStringLiteral(" IS NULL"));
        } else {
            *clause += quoted + QLatin1Char(' ') + comparison + QStringLiteral(" ?");
            *binds << value;
        }
    }
    return true;
}

} // namespace

// The connection's name joins the lower-cased module and the count. For example, module "Oracle"
// made as the second service gives a name ending in "-oracle-2".
SqliteCatalogueService::SqliteCatalogueService(DemoBridge &bridge, Setup setup)
    : m_bridge(bridge)
    , m_setup(std::move(setup))
    , m_connection(
          QStringLiteral("ostrada-demo-%1-%2").arg(m_setup.module.toLower()).arg(++connections))
    , m_copies(bridge)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        // On failure, m_error holds the reason, m_ready stays false and no call is registered.
        if (!db.open()) {
            m_error = db.lastError().text();
            return;
        }
        // The logins' copies of the database give back the pages of what
        // they drop (a copy takes this from the database it copies).
        const QStringList statements
            = QStringList { QStringLiteral("PRAGMA auto_vacuum = FULL") } + m_setup.statements;
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            if (!query.exec(statement)) {
                m_error = query.lastError().databaseText() + QStringLiteral(": ") + statement;
                return;
            }
        }
    }
    // Reached only once every statement has run.
    m_ready = true;
    using Access = DemoBridge::Access;
    // One handler is registered for each service name of each catalogue, and each handler holds
    // its own copy of the entry.
    for (const Catalogue &entry : m_setup.catalogues) {
        for (const QString &service : entry.services) {
            m_bridge.handleWritten(serviceType(service), entry.method, Access::Session,
                [this, entry](const DemoBridge::Call &call) { return catalogue(call, entry); });
        }
    }
    // Browse is registered only for a positive parameter count, and Script only when the setup has
    // a script function; Execute is always registered.
    if (m_setup.browseParameters > 0)
        m_bridge.handleWritten(serviceType(QStringLiteral("Table")), QStringLiteral("Browse"),
            Access::Session, [this](const DemoBridge::Call &call) { return browse(call); });
    if (m_setup.script)
        m_bridge.handleWritten(serviceType(QStringLiteral("Database")), QStringLiteral("Script"),
            Access::Session, [this](const DemoBridge::Call &call) { return script(call); });
    m_bridge.handleWritten(serviceType(QStringLiteral("Script")), QStringLiteral("Execute"),
        Access::Session, [this](const DemoBridge::Call &call) { return execute(call); });
}

SqliteCatalogueService::~SqliteCatalogueService()
{
    {
        // The handle is let go before removeDatabase, which Qt warns about when the connection is
        // still in use.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QString SqliteCatalogueService::serviceType(const QString &service) const
{
    // The module fills both places: module M and service S give the prefix, then M, then S,
    // followed by the module's own name after the comma.
    return QStringLiteral("Velmora.Bridge.%1.%2, Velmora.Bridge.%1").arg(m_setup.module, service);
}

QString SqliteCatalogueService::notLoggedInMessage()
{
    return QStringLiteral("Not logged in to this server, or the session has ended: log in again.");
}

bool SqliteCatalogueService::loggedIn(const DemoBridge::Call &call, QString *error) const
{
    // A session of any other server type, or no session at all, counts as not logged in.
    if (call.session && call.session->serverType == m_setup.serverType)
        return true;
    *error = notLoggedInMessage();
    return false;
}

SqliteLoginCopy *SqliteCatalogueService::loginCopy(const DemoBridge::Call &call, QString *error)
{
    if (!loggedIn(call, error))
        return nullptr;
    // The first parameter, the token, picks the login's copy. When m_copies needs a new copy, the
    // factory copies the service's database under a name made of this connection's name and a
    // count that grows with every copy made.
    return m_copies.of(
        call.parameters().first().toString(),
        [this](QString *failed) {
            return SqliteLoginCopy::make(QSqlDatabase::database(m_connection, false),
                QStringLiteral("%1-login-%2").arg(m_connection).arg(++m_madeCopies), {}, failed);
        },
        error);
}

DemoBridge::Written SqliteCatalogueService::catalogue(
    const DemoBridge::Call &call, const Catalogue &entry)
{
    QString error;
    SqliteLoginCopy *copy = loginCopy(call, &error);
    if (!copy)
        return failure(error);
    const QJsonArray parameters = call.parameters();
    // The token is not counted: an entry of 2 parameters needs 3.
    if (parameters.size() - 1 != entry.parameters)
        return failure(QStringLiteral("%1 / %2 takes %3 parameters after the token.")
                           .arg(call.request.type(), entry.method)
                           .arg(entry.parameters));
    QVariantList binds;
    // Parameter numbers in messages count from after the token, so the first value after it is
    // parameter 1.
    for (qsizetype i = 1; i < parameters.size(); ++i) {
        const QString value = textOf(parameters.at(i));
        if (value.isNull())
            return failure(QStringLiteral("%1 / %2: parameter %3 is missing.")
                               .arg(call.request.type(), entry.method)
                               .arg(i));
        binds << value;
    }
    // The entry's method is the reply's table name.
    return page(call, *copy, entry.method, entry.sql, binds, entry.order);
}

DemoBridge::Written SqliteCatalogueService::page(const DemoBridge::Call &call,
    SqliteLoginCopy &copy, const QString &table, const QString &base, const QVariantList &binds,
    const QStringList &order)
{
    const QSqlDatabase db = copy.database();
    const BridgeDouble::Request::PageAsk ask = call.request.pageAsk();
    qint64 page = ask.page;
    const qint64 pageSize = ask.pageSize;
    const QJsonArray &filters = ask.filters;
    const QJsonArray &sorts = ask.sorts;
    QString where;
    // Filter values follow the entry's binds, because the base SQL's placeholders come first in
    // the statement text.
    QVariantList whereBinds = binds;
    QString error;
    if (!whereClause(filters, &where, &whereBinds, &error))
        return failure(error);
    QStringList orderBy;
    // Sorts that are asked for come first, and the entry's fixed order columns follow them.
    for (const QJsonValue &value : sorts) {
        const QJsonObject sort = value.toObject();
        const QString column = sort.value(QStringLiteral("Column")).toString();
        if (column.isEmpty())
            return failure(QStringLiteral("A sort names no column."));
        orderBy << quoteIdentifier(column)
                + (sort.value(QStringLiteral("Ascending")).toBool() ? QStringLiteral(" ASC")
                                                                    : QStringLiteral(" DESC"));
    }
    for (const QString &column : order)
        orderBy << quoteIdentifier(column);
    // Wrapping the base as the subquery q lets filters and sorts name the base's result columns.
    const QString from = QStringLiteral(" FROM (") + base + QStringLiteral(") AS q") + where;
    quint64 totalPages = 1;
    // For example, 45 rows with a pageSize of 20 give (45+19)/20 = 3 pages; a page of 7 is clamped
    // to 3 and reads from offset 40. No rows at all still gives one page.
    if (pageSize > 0) {
        QSqlQuery count(db);
        if (!prepareAndRun(
                copy, count, QStringLiteral("SELECT COUNT(*)") + from, whereBinds, &error)
            || !count.next())
            return failure(error);
        const qint64 total = count.value(0).toLongLong();
        totalPages = quint64(qMax<qint64>(1, (total + pageSize - 1) / pageSize));
        page = std::clamp<qint64>(page, 1, qint64(totalPages));
    } else {
        // A pageSize of 0 or less skips the count, and every row goes on page 1 of 1.
        page = 1;
    }
    QString select = QStringLiteral("SELECT *") + from;
    if (!orderBy.isEmpty())
        select += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", "));
    // The LIMIT and OFFSET placeholders are last in the text, so their values go last.
    QVariantList pageBinds = whereBinds;
    if (pageSize > 0) {
        select += QStringLiteral(" LIMIT ? OFFSET ?");
        pageBinds << pageSize << (page - 1) * pageSize;
    }
    QSqlQuery rowsQuery(db);
    if (!prepareAndRun(copy, rowsQuery, select, pageBinds, &error))
        return failure(error);
    MatrixReplyWriter writer;
    writeResult(writer, rowsQuery, table, quint64(page), totalPages);
    // The reply's query id is made from the filters and sorts that were asked for.
    return written(
        writer, rowsQuery, QString(), call.request.queryId(QJsonArray { filters, sorts }));
}

DemoBridge::Written SqliteCatalogueService::browse(const DemoBridge::Call &call)
{
    QString error;
    SqliteLoginCopy *copy = loginCopy(call, &error);
    if (!copy)
        return failure(error);
    const QJsonArray parameters = call.parameters();
    // Same count rule as catalogue: the token is not counted.
    if (parameters.size() - 1 != m_setup.browseParameters)
        return failure(QStringLiteral("Browse takes %1 parameters after the token.")
                           .arg(m_setup.browseParameters));
    const QString table = textOf(parameters.at(1));
    // Only a table of the database itself, never a name made up to change
    // the statement.
    QSqlQuery known(copy->database());
    // Only names of tables listed in sqlite_master pass, so views and made-up names fail before
    // the name reaches the statement text.
    if (!prepareAndRun(*copy, known,
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
            { table }, &error))
        return failure(error);
    if (!known.next())
        return failure(QStringLiteral("There is no table \"%1\".").arg(table));
    // Ends the check's statement before the page runs on the same connection.
    known.finish();
    // There are no binds and no fixed order, so the rows come in SQLite's order unless sorts are
    // asked for.
    return page(call, *copy, QStringLiteral("Browse"),
        QStringLiteral("SELECT * FROM ") + quoteIdentifier(table), {}, {});
}

DemoBridge::Written SqliteCatalogueService::script(const DemoBridge::Call &call)
{
    QString error;
    SqliteLoginCopy *copy = loginCopy(call, &error);
    if (!copy)
        return failure(error);
    QJsonArray parameters = call.parameters();
    // The script gets the parameters after the token and a query on the login's copy.
    parameters.removeFirst();
    QSqlQuery query(copy->database());
    const QString text = m_setup.script(parameters, query, &error);
    // A null text means the script failed and left its message in error.
    if (text.isNull())
        return failure(error);
    // Without a column, the text is the single value of a success body.
    if (m_setup.scriptColumn.isEmpty()) {
        const QJsonObject body = BridgeDouble::success({ text });
        return { true, QString(), QJsonDocument(body).toJson(QJsonDocument::Compact) };
    }
    MatrixReplyWriter writer;
    // Otherwise the reply is one table, page 1 of 1, with one TEXT column and one row whose cell 1
    // holds the text.
    writer.beginTable(QStringLiteral("Script"), 1, 1);
    writer.addColumn(m_setup.scriptColumn, QStringLiteral("TEXT"));
    writer.beginRow();
    writer.textCell(1, text);
    writer.endRow();
    writer.endTable();
    return { true, QString(), writer.finish(QString()) };
}

DemoBridge::Written SqliteCatalogueService::execute(const DemoBridge::Call &call)
{
    QString error;
    SqliteLoginCopy *copy = loginCopy(call, &error);
    if (!copy)
        return failure(error);
    const QJsonArray parameters = call.parameters();
    // Parameter 1 is the text and parameter 2 the flag; "S" means rows are not written, only
    // counted.
    const QString text = textOf(parameters.at(1));
    const bool nonQuery = textOf(parameters.at(2)) == QLatin1String("S");
    // Text of whitespace only fails before anything runs.
    if (text.trimmed().isEmpty())
        return failure(QStringLiteral("Execute: there is no text to run."));
    QSqlQuery query(copy->database());
    query.setForwardOnly(true);
    if (!copy->exec(query, text, &error))
        return failure(error);
    MatrixReplyWriter writer;
    qint64 affected = 0;
    // A SELECT's rows are written as "Table", page 1 of 1, unless the flag is "S". Other
    // statements report the rows affected, and Qt's -1 for an unknown count reads as 0.
    if (query.isSelect()) {
        if (!nonQuery)
            writeResult(writer, query, QStringLiteral("Table"), 1, 1);
    } else {
        affected = qMax(0, query.numRowsAffected());
    }
    // One written row gives "1 row returned.". With "S", or when no table was written, the
    // affected count is reported, which is 0 for a SELECT.
    const QString message = !nonQuery && writer.tableCount() > 0
        ? rows(writer.rowCount(), "returned")
        : rows(affected, "affected");
    return written(writer, query, message, QString());
}

void SqliteCatalogueService::writeResult(MatrixReplyWriter &writer, QSqlQuery &query,
    const QString &table, quint64 currentPage, quint64 totalPages)
{
    // Each column's type is the name of the field's Qt type, upper-cased.
    const QSqlRecord record = query.record();
    writer.beginTable(table, currentPage, totalPages);
    for (int i = 0; i < record.count(); ++i)
        writer.addColumn(
            record.fieldName(i), QString::fromLatin1(record.field(i).metaType().name()).toUpper());
    // A value may be large (one of 60 MB takes a second or more to write):
    // the call's bound is looked at between values too.
    while (!writer.isFull() && !CallBound::stopIfExpired() && query.next()) {
        writer.beginRow();
        // A row cut short by the bound is still closed with endRow.
        for (int i = 0; i < record.count() && !CallBound::stopIfExpired(); ++i) {
            const QVariant value = query.value(i);
            if (value.isNull()) {
                // Cells are numbered from 1.
                writer.nullCell(i + 1);
                continue;
            }
            switch (value.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
                // Both integer types are written as 64-bit integers.
                writer.integerCell(i + 1, value.toLongLong());
                break;
            case QMetaType::Double:
                writer.doubleCell(i + 1, value.toDouble());
                break;
            case QMetaType::QByteArray:
                // A blob becomes "0x" followed by lowercase hex: the bytes 01 AB give "0x01ab".
                writer.textCell(i + 1, QByteArrayView("0x" + value.toByteArray().toHex()));
                break;
            default:
                writer.textCell(i + 1, value.toString());
            }
        }
        writer.endRow();
    }
    writer.endTable();
}
