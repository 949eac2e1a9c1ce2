/*
 * Serves the PostgreSQL module's bridge calls against a local PostgreSQL server through libpq:
 * logins, catalogue listings, table browsing, object scripts and free SQL. The constructor
 * registers a handler for each call. GetToken opens a libpq connection and a bridge session. Every
 * later call finds its Login by the token in its first parameter, and gets one connection per
 * database, opened on first use and then kept. Catalogue, Browse and Script calls go through run
 * and page, which bind values as parameters and write rows with MatrixReplyWriter, while Execute
 * reads the rows of arbitrary text as they come. Each statement runs under a CallBound watch, and
 * the guarded wrapper ends a login whose session the bound ended or whose connection broke.
 */
#include "demo/postgresql/PostgreSqlDemoService.h"

#include "demo/bridge/CallBound.h"
#include "demo/bridge/DemoSql.h"
#include "demo/bridge/LoginName.h"
#include "demo/bridge/MatrixReplyWriter.h"
#include "demo/postgresql/PostgreSqlDemoDatabase.h"
#include "demo/postgresql/PostgreSqlServer.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <poll.h>
#include <sys/socket.h>

#include <libpq-fe.h>

// One catalogue call. The service names say which request types it is registered under, and the
// parameter names appear in catalogue's missing-value message.
struct PostgreSqlDemoService::Catalogue
{
    QStringList services;
    QString method;
    QStringList parameters; // what each parameter after the token and the database names
    QString sql; // a SELECT with $1, $2, ... for the parameters, in their order
    // Appended to every ORDER BY after the user's sorts, so that pages of equal values keep a
    // fixed order.
    QStringList order; // the rows' own order
};

namespace {

using DemoSql::comparisons;
using DemoSql::containing;
using DemoSql::textOf;

// Stored as the session's server type at login and checked by connectionOf, so a token from
// another module's session finds no login here.
constexpr int PostgreSqlServerType = 4;
// A numeric value with at most this many significant digits is written as a number cell; a longer
// one is written as text.
constexpr int ExactDigits = 15;

// Parameter names as they appear in catalogue's missing-value message.
const QString Schema = QStringLiteral("schema");
const QString Table = QStringLiteral("table");

// information_schema.triggers has one row per trigger and event, so GROUP BY folds them into one
// row, with the events joined as, for example, INSERT OR UPDATE. With ofTable, the table is $1 and
// the schema $2, following the Table service's parameter order, and event_object_table is renamed
// table_name. Without it, the schema alone is $1.
QString triggersSql(bool ofTable)
{
    return QStringLiteral(
        "SELECT trigger_name, event_object_table%1, action_timing, "
        "string_agg(event_manipulation, ' OR ' ORDER BY event_manipulation) AS events, "
        "action_statement FROM information_schema.triggers WHERE %2trigger_schema = $%3 "
        "GROUP BY trigger_name, event_object_table, action_timing, action_statement")
        .arg(ofTable ? QStringLiteral(" AS table_name") : QString(),
            ofTable ? QStringLiteral("event_object_table = $1 AND ") : QString())
        .arg(ofTable ? 2 : 1);
}

// The same numbering as triggersSql: with ofTable, tablename is $1 and schemaname is $2; without
// it, schemaname is $1.
QString indexesSql(bool ofTable)
{
    return QStringLiteral("SELECT indexname, tablename, schemaname, indexdef FROM pg_indexes "
                          "WHERE %1schemaname = $%2")
        .arg(ofTable ? QStringLiteral("tablename = $1 AND ") : QString())
        .arg(ofTable ? 2 : 1);
}

// Gives one row per index column, with its 1-based position from WITH ORDINALITY over indkey cast
// to int2[]. An expression column has attnum 0, matches no attribute and is left out. Index and
// table are matched by name only, with the index as $1 and the table as $2.
const QString IndexColumnsSql = QStringLiteral(
    "SELECT a.attname AS column_name, i.relname AS indexname, t.relname AS table_name, "
    "k.n AS position FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
    "JOIN pg_class t ON t.oid = x.indrelid "
    "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, n) "
    "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
    "WHERE i.relname = $1 AND t.relname = $2");

// Built once. Each entry's parameters are the call's trailing parameters, in order, and they are
// bound as $1, $2 and so on. Databases and GetAllUsers take no database and run on the login's
// first connection. Indexes and Triggers appear under two services with different parameters, and
// IndexColumns and Columns are each registered for two services.
const QList<PostgreSqlDemoService::Catalogue> &catalogues()
{
    static const QList<PostgreSqlDemoService::Catalogue> list {
        { { "Database" }, "Databases", {},
            "SELECT datname, pg_get_userbyid(datdba) AS owner, "
            "pg_encoding_to_char(encoding) AS encoding, datcollate, datconnlimit "
            "FROM pg_database WHERE NOT datistemplate",
            { "datname" } },
        { { "User" }, "GetAllUsers", {},
            "SELECT usename, usesysid, usecreatedb, usesuper, valuntil FROM pg_user",
            { "usename" } },
        { { "Database" }, "Schemas", {},
            "SELECT schema_name, schema_owner FROM information_schema.schemata "
            "WHERE schema_name NOT LIKE 'pg\\_toast%' AND schema_name NOT LIKE 'pg\\_temp%'",
            { "schema_name" } },
        { { "Database" }, "Domains", { Schema },
            "SELECT domain_name, data_type, character_maximum_length, domain_default "
            "FROM information_schema.domains WHERE domain_schema = $1",
            { "domain_name" } },
        { { "Database" }, "DomainConstraints", { QStringLiteral("domain"), Schema },
            "SELECT dc.constraint_name, dc.domain_name, cc.check_clause "
            "FROM information_schema.domain_constraints dc "
            "JOIN information_schema.check_constraints cc "
            "ON cc.constraint_schema = dc.constraint_schema "
            "AND cc.constraint_name = dc.constraint_name "
            "WHERE dc.domain_name = $1 AND dc.domain_schema = $2",
            { "constraint_name" } },
        { { "Function" }, "Functions", { Schema },
            "SELECT routine_name, specific_name, data_type, external_language "
            "FROM information_schema.routines WHERE routine_schema = $1 "
            "AND routine_type = 'FUNCTION'",
            { "routine_name", "specific_name" } },
        { { "Function" }, "Arguments", { QStringLiteral("specific name"), Schema },
            "SELECT COALESCE(parameter_name, '$' || ordinal_position) AS parameter_name, "
            "specific_name, ordinal_position, parameter_mode, data_type "
            "FROM information_schema.parameters WHERE specific_name = $1 "
            "AND specific_schema = $2",
            { "ordinal_position" } },
        { { "Database" }, "Sequences", { Schema },
            "SELECT sequence_name, data_type, start_value, minimum_value, maximum_value, "
            "increment FROM information_schema.sequences WHERE sequence_schema = $1",
            { "sequence_name" } },
        { { "Table" }, "Tables", { Schema },
            "SELECT c.relname AS table_name, n.nspname AS table_schema, "
            "pg_get_userbyid(c.relowner) AS owner, c.reltuples::bigint AS rows, "
            "obj_description(c.oid, 'pg_class') AS comment "
            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = $1 AND c.relkind IN ('r', 'p')",
            { "table_name" } },
        { { "Database" }, "Triggers", { Schema }, triggersSql(false),
            { "event_object_table", "trigger_name" } },
        { { "View" }, "Views", { Schema },
            "SELECT table_name, table_schema, is_updatable, check_option "
            "FROM information_schema.views WHERE table_schema = $1",
            { "table_name" } },
        { { "Database" }, "Indexes", { Schema }, indexesSql(false), { "tablename", "indexname" } },
        { { "Database", "Table" }, "IndexColumns", { QStringLiteral("index"), Table },
            IndexColumnsSql, { "position" } },
        { { "Table", "View" }, "Columns", { QStringLiteral("table or view"), Schema },
            "SELECT column_name, table_name, ordinal_position, data_type, "
            "character_maximum_length, numeric_precision, numeric_scale, is_nullable, "
            "column_default FROM information_schema.columns "
            "WHERE table_name = $1 AND table_schema = $2",
            { "ordinal_position" } },
        { { "Table" }, "Indexes", { Table, Schema }, indexesSql(true), { "indexname" } },
        { { "Table" }, "Constraints", { Table, Schema },
            "SELECT k.conname AS constraint_name, c.relname AS table_name, "
            "CASE k.contype WHEN 'p' THEN 'PRIMARY KEY' WHEN 'f' THEN 'FOREIGN KEY' "
            "WHEN 'u' THEN 'UNIQUE' WHEN 'c' THEN 'CHECK' WHEN 'x' THEN 'EXCLUDE' "
            "ELSE k.contype::text END AS constraint_type, "
            "pg_get_constraintdef(k.oid) AS definition FROM pg_constraint k "
            "JOIN pg_class c ON c.oid = k.conrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE c.relname = $1 AND n.nspname = $2",
            { "constraint_name" } },
        { { "Table" }, "ConstraintColumns", { QStringLiteral("constraint"), Table },
            "SELECT a.attname AS column_name, k.conname AS constraint_name, "
            "c.relname AS table_name, u.n AS position FROM pg_constraint k "
            "JOIN pg_class c ON c.oid = k.conrelid "
            "CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY AS u(attnum, n) "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = u.attnum "
            "WHERE k.conname = $1 AND c.relname = $2",
            { "position" } },
        { { "Table" }, "Triggers", { Table, Schema }, triggersSql(true), { "trigger_name" } },
        { { "Table" }, "Rules", { Table, Schema },
            "SELECT rulename, tablename AS table_name, definition FROM pg_rules "
            "WHERE tablename = $1 AND schemaname = $2",
            { "rulename" } },
    };
    return list;
}

// What a script of each kind reads: its key values, then the schema.
struct ScriptQuery
{
    // How many leading entries of the key list are bound, as $1 up to $keys; the schema is then
    // bound after them.
    int keys;
    // A SELECT that answers the script in the first column of its first row, a column named text.
    const char *sql;
};

const QHash<QString, ScriptQuery> &scriptQueries()
{
    // Keyed by the upper-cased kind. A table's script is rebuilt from pg_attribute and
    // pg_constraint, with the primary key listed first among its constraints; the other kinds use
    // PostgreSQL's pg_get_*def functions. A function may be named by proname or by proname_oid,
    // its specific name, and among overloads the lowest oid wins. Triggers, constraints and rules
    // take their own name and then their table, which is why their key count is 2.
    static const QHash<QString, ScriptQuery> queries {
        { QStringLiteral("TABLE"),
            { 1,
                "SELECT 'CREATE TABLE ' || format('%I.%I', n.nspname, c.relname) || E' (\\n' "
                "|| array_to_string(array(SELECT '    ' || format('%I', a.attname) || ' ' "
                "|| format_type(a.atttypid, a.atttypmod) "
                "|| CASE WHEN a.attnotnull THEN ' NOT NULL' ELSE '' END "
                "|| COALESCE(' DEFAULT ' || pg_get_expr(d.adbin, d.adrelid), '') "
                "FROM pg_attribute a LEFT JOIN pg_attrdef d "
                "ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                "WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                "ORDER BY a.attnum) || array(SELECT '    CONSTRAINT ' || format('%I', k.conname) "
                "|| ' ' || pg_get_constraintdef(k.oid) FROM pg_constraint k "
                "WHERE k.conrelid = c.oid ORDER BY k.contype <> 'p', k.conname), E',\\n') "
                "|| E'\\n);' AS text FROM pg_class c "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE c.relname = $1 AND n.nspname = $2 AND c.relkind IN ('r', 'p')" } },
        { QStringLiteral("VIEW"),
            { 1,
                "SELECT 'CREATE OR REPLACE VIEW ' || format('%I.%I', n.nspname, c.relname) "
                "|| E' AS\\n' || pg_get_viewdef(c.oid, true) AS text FROM pg_class c "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE c.relname = $1 AND n.nspname = $2 AND c.relkind IN ('v', 'm')" } },
        { QStringLiteral("FUNCTION"),
            { 1,
                "SELECT pg_get_functiondef(p.oid) AS text FROM pg_proc p "
                "JOIN pg_namespace n ON n.oid = p.pronamespace "
                "WHERE (p.proname = $1 OR p.proname || '_' || p.oid = $1) "
                "AND n.nspname = $2 AND p.prokind IN ('f', 'p', 'w') ORDER BY p.oid LIMIT 1" } },
        { QStringLiteral("INDEX"),
            { 1,
                "SELECT pg_get_indexdef(i.oid) || ';' AS text FROM pg_class i "
                "JOIN pg_namespace n ON n.oid = i.relnamespace "
                "WHERE i.relname = $1 AND n.nspname = $2 AND i.relkind IN ('i', 'I')" } },
        { QStringLiteral("TRIGGER"),
            { 2,
                "SELECT pg_get_triggerdef(t.oid, true) || ';' AS text FROM pg_trigger t "
                "JOIN pg_class c ON c.oid = t.tgrelid "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE t.tgname = $1 AND c.relname = $2 AND n.nspname = $3 "
                "AND NOT t.tgisinternal" } },
        { QStringLiteral("CONSTRAINT"),
            { 2,
                "SELECT 'ALTER TABLE ' || format('%I.%I', n.nspname, c.relname) "
                "|| ' ADD CONSTRAINT ' || format('%I', k.conname) || ' ' "
                "|| pg_get_constraintdef(k.oid) || ';' AS text FROM pg_constraint k "
                "JOIN pg_class c ON c.oid = k.conrelid "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE k.conname = $1 AND c.relname = $2 AND n.nspname = $3" } },
        { QStringLiteral("RULE"),
            { 2,
                "SELECT pg_get_ruledef(r.oid, true) AS text FROM pg_rewrite r "
                "JOIN pg_class c ON c.oid = r.ev_class "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE r.rulename = $1 AND c.relname = $2 AND n.nspname = $3" } },
        { QStringLiteral("DOMAINCONSTRAINT"),
            { 1,
                "SELECT 'ALTER DOMAIN ' || format('%I.%I', n.nspname, t.typname) "
                "|| ' ADD CONSTRAINT ' || format('%I', k.conname) || ' ' "
                "|| pg_get_constraintdef(k.oid) || ';' AS text FROM pg_constraint k "
                "JOIN pg_type t ON t.oid = k.contypid "
                "JOIN pg_namespace n ON n.oid = t.typnamespace "
                "WHERE k.conname = $1 AND n.nspname = $2" } },
    };
    return queries;
}

// Doubling keeps a name that contains a double quote as one identifier: a"b becomes "a""b". Every
// schema, table and column name a call sends goes through it.
QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A failed reply: the success flag false, the message, and the writer's failure body holding that
// message.
DemoBridge::Written failure(const QString &message)
{
    return { false, message, MatrixReplyWriter::failure(message) };
}

// rows(1, "affected") gives "1 row affected." and rows(3, "returned") gives "3 rows returned.".
QString rows(qint64 count, const char *what)
{
    return QStringLiteral("%1 %2 %3.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("row") : QStringLiteral("rows"), QLatin1String(what));
}

// Uses the result's message when there is a result, and the connection's otherwise. Only the first
// line is kept, so the DETAIL, HINT and CONTEXT lines that follow are not shown.
QString errorOf(const PGconn *connection, const PGresult *result = nullptr)
{
    const char *message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    QString text = QString::fromUtf8(message).trimmed();
    // "ERROR:  relation ... does not exist": the message without its level.
    static const QStringList levels { QStringLiteral("ERROR:"), QStringLiteral("FATAL:") };
    for (const QString &level : levels) {
        if (text.startsWith(level))
            text = text.mid(level.size()).trimmed();
    }
    return text.section(QLatin1Char('\n'), 0, 0);
}

// Drops the notifications the server sent on the connection: a login that
// LISTENs is sent them, and the studio shows none.
void dropNotifications(PGconn *connection)
{
    // PQnotifies hands each queued notification to the caller, who frees it with PQfreemem; the
    // loop ends when none is left.
    while (PGnotify *notification = PQnotifies(connection))
        PQfreemem(notification);
}

// The next result of what was sent on the connection, as PQgetResult
// answers it, the server's messages read as they come: the notifications
// among them are dropped as they are read rather than gathered, as libpq
// would, until the text ends (a text may send a login that LISTENs far
// more of them than the bridge has memory for).
PGresult *nextResult(PGconn *connection)
{
    // Loops only while libpq needs more input to complete the next result. poll waits with no
    // time-out, and it is the call's bound that ends a wait too long: by a cancel, or by shutting
    // the socket, which wakes poll.
    while (PQisBusy(connection)) {
        pollfd watched { PQsocket(connection), POLLIN, 0 };
        // With no socket left, the wait is skipped and PQgetResult reports the failure.
        if (watched.fd < 0)
            break;
        int ready = 0;
        // Retried when a signal interrupts it (EINTR); any other error leaves the loop.
        while ((ready = ::poll(&watched, 1, -1)) < 0 && errno == EINTR) { }
        // A connection that failed is PQgetResult's to answer.
        if (ready < 0 || !PQconsumeInput(connection))
            break;
        dropNotifications(connection);
    }
    // Answers nullptr once every result of the sent text has been read.
    return PQgetResult(connection);
}

// Whether the connection still stands, found without a round trip: what the
// server sent since the login's last call is read (notifications dropped),
// and a server that ended the session (pg_terminate_backend, an idle
// time-out, a shutdown) has closed its side after its last words.
bool stillOpen(PGconn *connection)
{
    // A login sent notifications without end has them read a few rounds
    // here; its statement reads the rest.
    for (int round = 0; round < 16; ++round) {
        // A connection that is no longer CONNECTION_OK, or whose input cannot be read, counts as
        // closed.
        if (PQstatus(connection) != CONNECTION_OK || !PQconsumeInput(connection))
            return false;
        dropNotifications(connection);
        char byte = 0;
        // Peeks one byte without waiting. A return of 0 means the server closed its side. A byte
        // waiting means more input to consume, so the next round reads it.
        const ssize_t waiting = ::recv(PQsocket(connection), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (waiting == 0)
            return false;
        // When nothing waits (EAGAIN, EWOULDBLOCK or EINTR), the connection stands; any other
        // socket error means it does not.
        if (waiting < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
    return true;
}

// Keeps what runs on the connection to the call's bound: past it, the
// server is asked to cancel the statement, as its own statement time-out
// would (a cancel request, on a connection of its own). A statement that
// goes on all the same (one that catches the cancel) has its backend ended
// by the administrator, and the connection is shut under libpq's reading of
// it, so that the call ends even where the backend is slow to go. The
// connection outlives the watch.
CallBound::Watch watchOf(const PostgreSqlServer &server, PGconn *connection)
{
    // The cancel object is taken now, while the connection is good, and shared with the first
    // action, which may run later. If libpq could not make one, that action does nothing.
    const std::shared_ptr<PGcancel> cancel(PQgetCancel(connection), PQfreeCancel);
    // The second action captures the administrator's connection info, the backend's process id and
    // the socket number by value, so it uses nothing of the watched PGconn. Shutting the socket
    // makes libpq's blocked read return.
    return CallBound::Watch(
        [cancel] {
            // PQcancel writes its error text into this buffer; the text is not used.
            char why[256];
            if (cancel)
                PQcancel(cancel.get(), why, int(sizeof why));
        },
        [admin = server.adminConnectionInfo(), backend = PQbackendPID(connection),
            socket = PQsocket(connection)] {
            PostgreSqlServer::endBackend(admin, backend);
            if (socket >= 0)
                ::shutdown(socket, SHUT_RDWR);
        });
}

// Runs `sql` with the values bound as text (a null QString as NULL).
PGresult *run(const PostgreSqlServer &server, PGconn *connection, const QString &sql,
    const QStringList &binds, QString *error)
{
    // The watch lasts until run returns, so it covers the send and every result that is read.
    const CallBound::Watch watch = watchOf(server, connection);
    // Each UTF-8 copy is stored here, keeping its data alive until the query is sent. The reserve
    // stops push_back from moving earlier copies, whose pointers are already in values.
    std::vector<QByteArray> storage;
    storage.reserve(size_t(binds.size()));
    std::vector<const char *> values;
    for (const QString &bind : binds) {
        storage.push_back(bind.toUtf8());
        // A null QString becomes a null pointer, which libpq sends as SQL NULL; an empty one is
        // sent as an empty string.
        values.push_back(bind.isNull() ? nullptr : storage.back().constData());
    }
    // Parameter types are left to the server (no type array), and the values go as text, as do the
    // results (format 0).
    if (!PQsendQueryParams(connection, sql.toUtf8().constData(), int(values.size()), nullptr,
            values.data(), nullptr, nullptr, 0)) {
        *error = CallBound::messageOr(errorOf(connection));
        return nullptr;
    }
    // The last result, as PQexecParams answers.
    PGresult *result = nullptr;
    // Every result is read, so the connection is ready for its next query; only the last one is
    // kept and the others are freed.
    while (PGresult *next = nextResult(connection)) {
        PQclear(result);
        result = next;
    }
    // If there was no result at all, PQresultStatus of a null result is a fatal error, so the
    // error path runs.
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        *error = CallBound::messageOr(errorOf(connection, result));
        PQclear(result);
        return nullptr;
    }
    return result;
}

// Names for PostgreSQL's built-in type OIDs as they appear in result columns. Any OID not listed,
// an array type for instance, is reported as USER-DEFINED.
QString typeName(Oid type)
{
    switch (type) {
    case 16:
        return QStringLiteral("boolean");
    case 17:
        return QStringLiteral("bytea");
    case 18:
        return QStringLiteral("char");
    case 19:
        return QStringLiteral("name");
    case 20:
        return QStringLiteral("bigint");
    case 21:
        return QStringLiteral("smallint");
    case 23:
        return QStringLiteral("integer");
    case 25:
        return QStringLiteral("text");
    case 26:
        return QStringLiteral("oid");
    case 114:
        return QStringLiteral("json");
    case 700:
        return QStringLiteral("real");
    case 701:
        return QStringLiteral("double precision");
    case 1042:
        return QStringLiteral("character");
    case 1043:
        return QStringLiteral("character varying");
    case 1082:
        return QStringLiteral("date");
    case 1083:
        return QStringLiteral("time");
    case 1114:
        return QStringLiteral("timestamp");
    case 1184:
        return QStringLiteral("timestamp with time zone");
    case 1186:
        return QStringLiteral("interval");
    case 1266:
        return QStringLiteral("time with time zone");
    case 1700:
        return QStringLiteral("numeric");
    case 2950:
        return QStringLiteral("uuid");
    case 3802:
        return QStringLiteral("jsonb");
    default:
        return QStringLiteral("USER-DEFINED");
    }
}

// Counts digits up to any exponent, skipping signs, the point and leading zeros, but counting
// trailing zeros. "-0.00123" gives 3 and "120.50" gives 5.
int significantDigits(QByteArrayView number)
{
    int digits = 0;
    bool leading = true;
    for (const char c : number) {
        if (c == 'e' || c == 'E')
            break;
        if (c < '0' || c > '9')
            continue;
        if (leading && c == '0')
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

void writeCell(
    MatrixReplyWriter &writer, int column, Oid type, const PGresult *result, int row, int field)
{
    // A NULL gets a null cell whatever its type.
    if (PQgetisnull(result, row, field)) {
        writer.nullCell(column);
        return;
    }
    // The server's text form of the value, viewed in place without a copy.
    const QByteArrayView text(PQgetvalue(result, row, field), PQgetlength(result, row, field));
    // The integer, oid, real and double precision OIDs, as typeName names them.
    switch (type) {
    case 20:
    case 21:
    case 23:
    case 26:
    case 700:
    case 701:
        // NaN and Infinity stay text.
        if (MatrixReplyWriter::numberToken(text))
            writer.numberTokenCell(column, text);
        else
            writer.textCell(column, text);
        return;
    // For numeric, 12000.50 (7 significant digits) becomes a number cell, while a value of 20
    // significant digits stays text.
    case 1700:
        if (MatrixReplyWriter::numberToken(text) && significantDigits(text) <= ExactDigits)
            writer.numberTokenCell(column, text);
        else
            writer.textCell(column, text);
        return;
    // PostgreSQL writes a boolean as t or f; it goes out as the integer 1 or 0.
    case 16:
        writer.integerCell(column, text == "t" ? 1 : 0);
        return;
    // \x0a1b becomes 0x0a1b; a value without the prefix is written whole after 0x.
    case 17:
        // PostgreSQL writes "\x" and hexadecimal digits.
        writer.textCell(column, "0x", text.startsWith("\\x") ? text.sliced(2) : text);
        return;
    default:
        writer.textCell(column, text);
    }
}

// A table's name and columns, from the first result of its rows.
void beginResult(MatrixReplyWriter &writer, const PGresult *result, const QString &table,
    quint64 currentPage, quint64 totalPages, std::vector<Oid> *types)
{
    // The column types are kept in types, so that later single-row results of the same table are
    // written with the first result's types.
    writer.beginTable(table, currentPage, totalPages);
    const int fields = PQnfields(result);
    types->clear();
    for (int i = 0; i < fields; ++i) {
        types->push_back(PQftype(result, i));
        writer.addColumn(QString::fromUtf8(PQfname(result, i)), typeName(types->back()));
    }
}

void writeRows(MatrixReplyWriter &writer, const PGresult *result, const std::vector<Oid> &types)
{
    const int count = PQntuples(result);
    const int fields = int(types.size());
    // Stops adding rows once the reply reaches its size bound, and leaves the caller to check
    // isFull.
    for (int row = 0; row < count && !writer.isFull(); ++row) {
        writer.beginRow();
        for (int i = 0; i < fields; ++i)
            writeCell(writer, i + 1, types[size_t(i)], result, row, i);
        writer.endRow();
    }
}

// Writes a whole result as one complete table, for calls whose rows come in a single PGresult.
void writeResult(MatrixReplyWriter &writer, const PGresult *result, const QString &table,
    quint64 currentPage, quint64 totalPages)
{
    std::vector<Oid> types;
    beginResult(writer, result, table, currentPage, totalPages, &types);
    writeRows(writer, result, types);
    writer.endTable();
}

// The WHERE clause of the filters, their values bound after `binds`.
bool whereClause(const QJsonArray &filters, QString *clause, QStringList *binds, QString *error)
{
    // Each filter must name a column and a known operator, and the first one that does not fails
    // the call with its 1-based number. Conditions are joined with no parentheses, so AND binds
    // before OR.
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QJsonObject filter = filters.at(i).toObject();
        const QString column = filter.value(QStringLiteral("Column")).toString();
        if (column.isEmpty()) {
            *error = QStringLiteral("Filter %1 names no column.").arg(i + 1);
            return false;
        }
        const QString word = filter.value(QStringLiteral("Operator")).toString();
        // comparisons maps the operator word to its SQL text; a word it does not know gives an
        // empty string and the error below.
        const QString comparison = comparisons().value(word);
        if (comparison.isEmpty()) {
            *error
                = QStringLiteral("Filter %1 has no known operator (\"%2\").").arg(i + 1).arg(word);
            return false;
        }
        // The first condition opens the WHERE; after it, Or gives OR and any other AndOr gives
        // AND.
        const QString join = filter.value(QStringLiteral("AndOr")).toString();
        *clause += i == 0                 ? QStringLiteral(" WHERE ")
            : join == QLatin1String("Or") ? QStringLiteral(" OR ")
                                          : QStringLiteral(" AND ");
        const QString quoted = quoteIdentifier(column);
        // Each non-null value is appended to binds and named by its new position, so a filter
        // after two catalogue parameters binds as $3. LIKE and NOT LIKE cast the column to text
        // and bind the value as containing gives it.
        const QString value = textOf(filter.value(QStringLiteral("Value")));
        // A null value with = or <> becomes IS NULL or IS NOT NULL, since a comparison with NULL
        // matches no row; no value is bound.
        if (value.isNull()
            && (comparison == QLatin1String("=") || comparison == QLatin1String("<>"))) {
            *clause += quoted
                + (comparison == QLatin1String("=") ? QStringLiteral(" IS NULL")
                                                    : QStringLiteral(" IS NOT NULL"));
        } else if (comparison.endsWith(QLatin1String("LIKE"))) {
            *binds << containing(value);
            *clause += QStringLiteral("%1::text %2 $%3 ESCAPE '!'")
                           .arg(quoted, comparison)
                           .arg(binds->size());
        } else {
            *binds << value;
            // Compared as the column's own type.
            *clause += QStringLiteral("%1 %2 $%3").arg(quoted, comparison).arg(binds->size());
        }
    }
    return true;
}

} // namespace

// Without the shared server, no service is made: nullptr is returned and note gives the reason.
// Otherwise note names the server's socket folder and the demo database.
std::unique_ptr<DemoService> PostgreSqlDemoService::start(DemoBridge &bridge, QString *note)
{
    QString error;
    PostgreSqlServer *server = PostgreSqlServer::shared(&error);
    if (!server) {
        *note = QStringLiteral("no PostgreSQL server (%1); PostgreSQL logins are checked against "
                               "the demo data only and the PostgreSQL screens stay empty.")
                    .arg(error);
        return nullptr;
    }
    *note = QStringLiteral("PostgreSQL: PostgreSQL on %1 with the database \"%2\"")
                .arg(server->socketFolder(), PostgreSqlDemoDatabase::name());
    return std::make_unique<PostgreSqlDemoService>(bridge, *server);
}

PostgreSqlDemoService::PostgreSqlDemoService(DemoBridge &bridge, const PostgreSqlServer &server)
    : m_bridge(bridge)
    , m_server(server)
    , m_logins(bridge, KeptConnections)
{
    using Access = DemoBridge::Access;
    // The password is the fourth parameter.
    m_bridge.handle(serviceType(QStringLiteral("Connection")), QStringLiteral("GetToken"),
        Access::BridgeLogin, [this](const DemoBridge::Call &call) { return logIn(call); }, { 3 });
    // Each call's notices are bounded anew. A call that succeeded had every
    // statement answered without an error, as PostgreSQL answers none that a
    // cancel stopped: it is answered as it ran, whatever cancel the bound
    // sent after its statements ended (while its reply was still going
    // out). A call whose session the bound ended ends its login.
    const auto guarded = [this](auto handler) {
        // Assumes the token is the first parameter. m_notices is reset so that each call starts
        // with a full notice budget, and afterCall checks the login's connections once the handler
        // is done.
        return [this, handler](const DemoBridge::Call &call) {
            m_notices = {};
            DemoBridge::Written written = handler(call);
            const QString token = call.parameters().first().toString();
            if (CallBound::sessionEnded()) {
                m_logins.end(token);
            } else {
                if (written.success)
                    CallBound::ranToTheirEnd();
                afterCall(token);
            }
            return written;
        };
    };
    // Registers each entry under each of its services. The lambda keeps a reference to the entry,
    // which lives in the static list for the whole process.
    for (const Catalogue &entry : catalogues()) {
        for (const QString &service : entry.services) {
            m_bridge.handleWritten(serviceType(service), entry.method, Access::Session,
                guarded([this, &entry](
                            const DemoBridge::Call &call) { return catalogue(call, entry); }));
        }
    }
    m_bridge.handleWritten(serviceType(QStringLiteral("Table")), QStringLiteral("Browse"),
        Access::Session, guarded([this](const DemoBridge::Call &call) { return browse(call); }));
    m_bridge.handleWritten(serviceType(QStringLiteral("Database")), QStringLiteral("Script"),
        Access::Session, guarded([this](const DemoBridge::Call &call) { return script(call); }));
    m_bridge.handleWritten(serviceType(QStringLiteral("Script")), QStringLiteral("Execute"),
        Access::Session, guarded([this](const DemoBridge::Call &call) { return execute(call); }));
}

PostgreSqlDemoService::~PostgreSqlDemoService() = default;

// True when any of the login's connections is inside a transaction, including one in error or one
// still running a command.
bool PostgreSqlDemoService::Login::inTransaction() const
{
    return std::any_of(databases.begin(), databases.end(), [](const auto &open) {
        const PGTransactionStatusType status = PQtransactionStatus(open.second);
        return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
    });
}

// Closes every connection of the login, after which it holds none.
void PostgreSqlDemoService::Login::close()
{
    for (auto &[name, connection] : databases)
        PQfinish(connection);
    databases.clear();
}

QString PostgreSqlDemoService::serviceType(const QString &service)
{
    // The request type the studio sends for a service: the service name is appended to the
    // namespace, followed by the assembly name after the comma.
    return QStringLiteral("Velmora.Bridge.PostgreSql.%1, Velmora.Bridge.PostgreSql").arg(service);
}

QString PostgreSqlDemoService::foreignHostMessage()
{
    return QStringLiteral("The demo bridge reaches only its own PostgreSQL server: "
                          "use the host 127.0.0.1 or localhost.");
}

QString PostgreSqlDemoService::notLoggedInMessage()
{
    return QStringLiteral("Not logged in to a PostgreSQL server, or the session has ended: "
                          "log in again.");
}

QString PostgreSqlDemoService::administratorMessage(const QString &user)
{
    return QStringLiteral("\"%1\" is an administrator of the demo's PostgreSQL server, which "
                          "the demo bridge logs in to no module: log in as the demo's own user.")
        .arg(user);
}

// libpq's notice callback, whose budget is the Notices that connectLogin registered. Notices go to
// stderr while the call's total stays within NoticeBytes. The first notice that would pass the
// bound prints one line instead, and only once. A shorter notice after it can still fit and be
// shown: if NoticeBytes were 100 with 60 shown, a 50-byte notice is refused, but a later 30-byte
// one is shown.
void PostgreSqlDemoService::showNotice(void *budget, const char *message)
{
    auto *notices = static_cast<Notices *>(budget);
    const auto length = qsizetype(std::strlen(message));
    if (notices->shown + length <= NoticeBytes) {
        notices->shown += length;
        std::fputs(message, stderr);
    } else if (!notices->cut) {
        notices->cut = true;
        std::fprintf(stderr,
            "ostrada-demobridge: the PostgreSQL notices of this call past %d bytes are not "
            "shown\n",
            int(NoticeBytes));
    }
}

PGconn *PostgreSqlDemoService::connectLogin(
    const Login &login, const QString &database, QString *error)
{
    // Every connection gets a pointer to the one m_notices, so all of a login's connections share
    // the per-call budget that guarded resets.
    PGconn *connection = m_server.connect(login.user, login.password, database, error);
    if (connection)
        PQsetNoticeProcessor(connection, showNotice, &m_notices);
    return connection;
}

// Runs after every guarded call whose session was not ended. It drops the notifications left on
// each of the login's connections, and ends the login if any connection is no longer
// CONNECTION_OK, so the next call gets notLoggedInMessage.
void PostgreSqlDemoService::afterCall(const QString &token)
{
    Login *login = m_logins.find(token);
    if (!login)
        return;
    bool gone = false;
    for (auto &[name, connection] : login->databases) {
        dropNotifications(connection);
        // The loop goes on after a broken connection is found, so every connection still has its
        // notifications dropped.
        gone = gone || PQstatus(connection) != CONNECTION_OK;
    }
    if (gone)
        m_logins.end(token);
}

QJsonObject PostgreSqlDemoService::logIn(const DemoBridge::Call &call)
{
    const QJsonArray parameters = call.parameters();
    // The parameters are host, port, user, password and bridge token. The port is never read: the
    // connection always goes to m_server.
    if (parameters.size() != 5)
        return BridgeDouble::failure(
            QStringLiteral("GetToken takes the server, port, user, password and bridge token."));
    const QString host = textOf(parameters.at(0)).trimmed();
    static const QStringList localHosts { QStringLiteral("127.0.0.1"), QStringLiteral("localhost"),
        QStringLiteral("::1") };
    // Only loopback names, in any letter case, are accepted; any other host is refused before a
    // connection is tried.
    if (!localHosts.contains(host, Qt::CaseInsensitive))
        return BridgeDouble::failure(foreignHostMessage());
    Login login;
    login.user = textOf(parameters.at(2));
    // So are names that libpq would not send as written.
    const QString refused = LoginName::refusal(login.user);
    if (!refused.isNull())
        return BridgeDouble::failure(refused);
    // The administrators' names are refused before any connection: their
    // passwords are the bridge's own.
    if (m_server.isAdministrator(login.user))
        return BridgeDouble::failure(administratorMessage(login.user));
    // An empty password leaves login.password null and decrypts nothing. Otherwise the text is
    // decrypted with the last parameter, the bridge token, and a null result means it was not
    // encrypted for this bridge.
    const QString wire = textOf(parameters.at(3));
    if (!wire.isEmpty()) {
        login.password = BridgeDouble::readSecret(wire, parameters.last().toString());
        if (login.password.isNull())
            return BridgeDouble::failure(QStringLiteral(
                "The password could not be read: it was not encrypted with this bridge's token."));
    }
    QString error;
    // The login's own database: the one named like its user, else "postgres".
    m_notices = {};
    PGconn *connection = connectLogin(login, QString(), &error);
    if (!connection)
        return BridgeDouble::failure(error);
    // Room is made once the connection stands: a login that fails ends no
    // other.
    m_logins.makeRoom(nullptr);
    // The first connection is stored under the empty name, which is what connectionOf looks up for
    // calls that name no database.
    login.databases.emplace(QString(), connection);
    DemoBridge::Session session;
    session.bridgeUser = call.session->bridgeUser;
    session.serverType = PostgreSqlServerType;
    session.server = host;
    session.user = login.user;
    // The bridge issues the token, and the Login is stored under that same token, which every
    // later call sends first.
    const QString token = m_bridge.openSession(session);
    m_logins.add(token, std::move(login));
    return BridgeDouble::success({ token });
}

QString PostgreSqlDemoService::copyFromStdinMessage()
{
    return QStringLiteral("COPY ... FROM STDIN is not run by the demo bridge: the query studio "
                          "has no data to send to it. The statement was stopped.");
}

QString PostgreSqlDemoService::copyToStdoutMessage()
{
    return QStringLiteral("COPY ... TO STDOUT is not answered by the demo bridge: the query "
                          "studio takes no copied data, so the copied rows were dropped (a "
                          "SELECT shows the same rows).");
}

PGconn *PostgreSqlDemoService::connectionOf(
    const DemoBridge::Call &call, const QString &database, QString *error)
{
    const QString token = call.parameters().first().toString();
    // A token whose session belongs to another server type finds no login here.
    Login *login = call.session && call.session->serverType == PostgreSqlServerType
        ? m_logins.find(token)
        : nullptr;
    if (!login) {
        *error = notLoggedInMessage();
        return nullptr;
    }
    const auto open = login->databases.find(database);
    if (open != login->databases.end()) {
        // A kept connection is checked before each use. A dead one ends the whole login, not only
        // this database, and the call fails with the bridge's connection-ended message.
        if (stillOpen(open->second))
            return open->second;
        m_logins.end(token);
        *error = DemoBridge::connectionEndedMessage();
        return nullptr;
    }
    // A database not yet open gets a new connection with the login's user and password. As in
    // logIn, room is made only once it stands, here naming the login being served.
    PGconn *connection = connectLogin(*login, database, error);
    if (connection) {
        m_logins.makeRoom(login);
        login->databases.emplace(database, connection);
    }
    return connection;
}

DemoBridge::Written PostgreSqlDemoService::catalogue(
    const DemoBridge::Call &call, const Catalogue &entry)
{
    const QJsonArray parameters = call.parameters();
    // Databases and GetAllUsers take only the entry's parameters after the token; every other
    // method also takes the database second. Columns therefore expects 4 in all: token, database,
    // table or view, and schema.
    const qsizetype expected = entry.parameters.size()
        + (entry.method == "Databases" || entry.method == "GetAllUsers" ? 1 : 2);
    if (parameters.size() != expected)
        return failure(QStringLiteral("%1 / %2 takes %3 parameters after the token.")
                           .arg(call.request.type(), entry.method)
                           .arg(expected - 1));
    QString database;
    QStringList binds;
    // True only for methods that take a database. The others keep the empty name and use the
    // login's first connection.
    if (expected > entry.parameters.size() + 1) {
        database = textOf(parameters.at(1));
        if (database.isEmpty())
            return failure(QStringLiteral("%1 / %2: the database is missing.")
                               .arg(call.request.type(), entry.method));
    }
    // The entry's parameters are the call's last ones and are bound in order. A value that textOf
    // answers as null fails the call with the entry's name for it, such as "the schema is
    // missing".
    for (qsizetype i = parameters.size() - entry.parameters.size(); i < parameters.size(); ++i) {
        const QString value = textOf(parameters.at(i));
        if (value.isNull())
            return failure(
                QStringLiteral("%1 / %2: the %3 is missing.")
                    .arg(call.request.type(), entry.method,
                        entry.parameters.at(i - (parameters.size() - entry.parameters.size()))));
        binds << value;
    }
    QString error;
    PGconn *connection = connectionOf(call, database, &error);
    if (!connection)
        return failure(error);
    return page(call, connection, entry.method, entry.sql, binds, entry.order);
}

DemoBridge::Written PostgreSqlDemoService::browse(const DemoBridge::Call &call)
{
    const QJsonArray parameters = call.parameters();
    // The database, table and schema follow the token; an empty schema means public.
    const QString database = textOf(parameters.at(1));
    const QString table = textOf(parameters.at(2));
    QString schema = textOf(parameters.at(3));
    if (database.isEmpty() || table.isEmpty())
        return failure(QStringLiteral("Browse: the database or the table is missing."));
    if (schema.isEmpty())
        schema = QStringLiteral("public");
    QString error;
    PGconn *connection = connectionOf(call, database, &error);
    if (!connection)
        return failure(error);
    // Rows in the order of the primary key, so that pages neither repeat
    // nor skip a row.
    PGresult *key = run(m_server, connection,
        QStringLiteral("SELECT a.attname FROM pg_constraint k "
                       "JOIN pg_class c ON c.oid = k.conrelid "
                       "JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY AS u(attnum, i) "
                       "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = u.attnum "
                       "WHERE k.contype = 'p' AND c.relname = $1 AND n.nspname = $2 "
                       "ORDER BY u.i"),
        { table, schema }, &error);
    if (!key)
        return failure(error);
    QStringList order;
    // The key's column names in key order. A table without a primary key gives an empty order, and
    // its pages are then sorted only by the user's sorts.
    for (int i = 0; i < PQntuples(key); ++i)
        order << QString::fromUtf8(PQgetvalue(key, i, 0));
    PQclear(key);
    // The table is read as SELECT * of its quoted schema and name, and paged like any catalogue
    // listing.
    return page(call, connection, QStringLiteral("Browse"),
        QStringLiteral("SELECT * FROM %1.%2").arg(quoteIdentifier(schema), quoteIdentifier(table)),
        {}, order);
}

// Wraps base as the subquery q, so filters and sorts can name its output columns whatever base is.
// base's own $n stay first, the filter values follow them, and LIMIT and OFFSET come last.
DemoBridge::Written PostgreSqlDemoService::page(const DemoBridge::Call &call, PGconn *connection,
    const QString &table, const QString &base, const QStringList &binds, const QStringList &order)
{
    const BridgeDouble::Request::PageAsk ask = call.request.pageAsk();
    qint64 page = ask.page;
    const qint64 pageSize = ask.pageSize;
    const QJsonArray &filters = ask.filters;
    const QJsonArray &sorts = ask.sorts;
    QString where;
    QStringList whereBinds = binds;
    QString error;
    if (!whereClause(filters, &where, &whereBinds, &error))
        return failure(error);
    QStringList orderBy;
    for (qsizetype i = 0; i < sorts.size(); ++i) {
        const QJsonObject sort = sorts.at(i).toObject();
        const QString column = sort.value(QStringLiteral("Column")).toString();
        if (column.isEmpty())
            return failure(QStringLiteral("Sort %1 names no column.").arg(i + 1));
        // The user's sorts come first and the fixed order columns after them, so rows with equal
        // sort values keep one order from page to page.
        orderBy << quoteIdentifier(column)
                + (sort.value(QStringLiteral("Ascending")).toBool() ? QStringLiteral(" ASC")
                                                                    : QStringLiteral(" DESC"));
    }
    for (const QString &column : order)
        orderBy << quoteIdentifier(column);
    const QString from = QStringLiteral(" FROM (") + base + QStringLiteral(") AS q") + where;

    // A page size of zero or less means a single page holding every row, with no COUNT query run.
    quint64 totalPages = 1;
    if (pageSize > 0) {
        PGresult *count = run(
            m_server, connection, QStringLiteral("SELECT COUNT(*)") + from, whereBinds, &error);
        if (!count)
            return failure(error);
        const qint64 total = QByteArray(PQgetvalue(count, 0, 0)).toLongLong();
        PQclear(count);
        // Ceiling division: 45 rows at 20 per page give (45 + 19) / 20 = 3 pages. Zero rows still
        // give 1 page, and the asked page is clamped into 1 to 3.
        totalPages = quint64(qMax<qint64>(1, (total + pageSize - 1) / pageSize));
        page = std::clamp<qint64>(page, 1, qint64(totalPages));
    } else {
        page = 1;
    }
    QString select = QStringLiteral("SELECT *") + from;
    if (!orderBy.isEmpty())
        select += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", "));
    QStringList pageBinds = whereBinds;
    if (pageSize > 0) {
        // page 3 at size 20 gives LIMIT 20 OFFSET 40, bound as the last two parameters.
        pageBinds << QString::number(pageSize) << QString::number((page - 1) * pageSize);
        select += QStringLiteral(" LIMIT $%1 OFFSET $%2")
                      .arg(pageBinds.size() - 1)
                      .arg(pageBinds.size());
    }
    PGresult *result = run(m_server, connection, select, pageBinds, &error);
    if (!result)
        return failure(error);
    MatrixReplyWriter writer;
    writeResult(writer, result, table, quint64(page), totalPages);
    PQclear(result);
    // A reply that reached its size bound fails as a whole rather than answering part of a page.
    if (writer.isFull())
        return failure(writer.boundMessage());
    const QString id = call.request.queryId(QJsonArray { filters, sorts });
    return { true, QString(), writer.finish(QString(), id) };
}

DemoBridge::Written PostgreSqlDemoService::script(const DemoBridge::Call &call)
{
    const QJsonArray parameters = call.parameters();
    // After the token come the database, the key list, the schema and the kind.
    if (parameters.size() != 5 || !parameters.at(2).isArray())
        return failure(QStringLiteral(
            "Script takes the database, the key values as one list, the schema and the kind."));
    const QString database = textOf(parameters.at(1));
    const QJsonArray keys = parameters.at(2).toArray();
    QString schema = textOf(parameters.at(3));
    // Upper-cased to match the keys of scriptQueries, so table and TABLE both work.
    const QString entity = textOf(parameters.at(4)).toUpper();
    const auto query = scriptQueries().constFind(entity);
    if (query == scriptQueries().constEnd())
        return failure(QStringLiteral("Script: the demo bridge scripts no \"%1\".")
                           .arg(textOf(parameters.at(4))));
    if (keys.size() < query->keys)
        return failure(QStringLiteral("Script of a %1: %2 key values are needed.")
                           .arg(entity.toLower())
                           .arg(query->keys));
    QStringList binds;
    // Only the first keys entries are bound; further entries are ignored. For a trigger, its name
    // is $1, its table $2, and the schema follows as $3.
    for (int i = 0; i < query->keys; ++i) {
        const QString key = textOf(keys.at(i));
        if (key.isEmpty())
            return failure(QStringLiteral("Script: key value %1 is missing.").arg(i + 1));
        binds << key;
    }
    binds << (schema.isEmpty() ? QStringLiteral("public") : schema);
    QString error;
    PGconn *connection = connectionOf(call, database, &error);
    if (!connection)
        return failure(error);
    PGresult *result = run(m_server, connection, QString::fromUtf8(query->sql), binds, &error);
    if (!result)
        return failure(error);
    // No row, or a NULL text, means there is no such object. The message names the first key and
    // the schema, as in: there is no table "x" in public.
    if (PQntuples(result) == 0 || PQgetisnull(result, 0, 0)) {
        PQclear(result);
        return failure(QStringLiteral("Script: there is no %1 \"%2\" in %3.")
                           .arg(entity.toLower(), binds.first(), binds.last()));
    }
    MatrixReplyWriter writer;
    writer.beginTable(QStringLiteral("Script"), 1, 1);
    writer.addColumn(QStringLiteral("text"), QStringLiteral("text"));
    writer.beginRow();
    // The whole DDL goes in one text cell of a single row.
    writer.textCell(1, QByteArrayView(PQgetvalue(result, 0, 0), PQgetlength(result, 0, 0)));
    writer.endRow();
    writer.endTable();
    PQclear(result);
    return { true, QString(), writer.finish(QString()) };
}

DemoBridge::Written PostgreSqlDemoService::execute(const DemoBridge::Call &call)
{
    const QJsonArray parameters = call.parameters();
    const QString text = textOf(parameters.at(1));
    // After the token come the text, a flag that is S when no rows are wanted, and the database.
    const bool nonQuery = textOf(parameters.at(2)) == QLatin1String("S");
    const QString database = textOf(parameters.at(3));
    // Text made only of whitespace fails before any connection is made.
    if (text.trimmed().isEmpty())
        return failure(QStringLiteral("Execute: there is no text to run."));
    QString error;
    PGconn *connection = connectionOf(call, database, &error);
    if (!connection)
        return failure(error);
    ReplyStream *stream = call.stream();
    // While a piece goes to the client the call waits on the client, not on
    // the statement.
    CallBound::Watch *watching = nullptr;
    // With a stream, the writer sends each piece as it is made; without one, the whole reply is
    // built before it goes out.
    MatrixReplyWriter writer = stream
        ? MatrixReplyWriter([stream, &watching](QByteArrayView piece) {
              std::optional<CallBound::Watch::Away> away;
              // watching is null outside the watched block below, and then no Away is made.
              if (watching)
                  away.emplace(*watching);
              stream->send(piece);
          })
        : MatrixReplyWriter();
    qint64 affected = 0;
    QString failed;
    // True while a table has been begun but not yet ended; single-row results keep adding to it
    // until its TUPLES_OK result arrives.
    bool inTable = false;
    bool stranded = false; // the connection cannot go on: its login is ended
    std::vector<Oid> types;
    // The watch goes before the connection can be closed.
    {
        CallBound::Watch watch = watchOf(m_server, connection);
        watching = &watch;
        // The guard is declared after the watch, so it clears watching before the watch is
        // destroyed, and the writer's callback never reaches a destroyed watch.
        const auto unwatch = qScopeGuard([&watching] { watching = nullptr; });
        // PQsendQuery allows several statements in one text, each giving its own results in turn.
        if (!PQsendQuery(connection, text.toUtf8().constData()))
            return failure(errorOf(connection));
        // Rows one at a time as the server sends them, written as they come
        // (and, with a stream, sent): nothing is stored first. Where the mode
        // cannot be set the results come whole, which the loop reads the same.
        PQsetSingleRowMode(connection);
        // The server sends a login's notifications only once it has run the
        // text, before it waits for the next: a table's rows are read at
        // libpq's own pace until the table ends.
        ExecStatusType previous = PGRES_EMPTY_QUERY;
        // previous starts as PGRES_EMPTY_QUERY, so the first result is read through nextResult.
        while (PGresult *result
            = previous == PGRES_SINGLE_TUPLE ? PQgetResult(connection) : nextResult(connection)) {
            const ExecStatusType status = PQresultStatus(result);
            previous = status;
            // A reply that reached its size bound takes no more rows: the rest
            // of the text is cancelled, and its rows read and dropped until the
            // cancel ends it.
            if (writer.isFull() && failed.isNull()) {
                failed = writer.boundMessage();
                watch.cancelNow();
            }
            switch (status) {
            case PGRES_COPY_IN:
                // The studio has no rows to send: the COPY is ended as failed,
                // which the server reports as the statement's error (the
                // text's transaction is rolled back, the rest of the text not
                // run) and which leaves the connection ready for the next text.
                if (failed.isNull())
                    failed = copyFromStdinMessage();
                // PQputCopyEnd with an error text ends the COPY as failed. Any answer other than 1
                // means it could not be sent, and the connection is given up.
                if (PQputCopyEnd(connection, "the demo bridge sends no data to COPY FROM STDIN")
                    != 1)
                    stranded = true;
                break;
            case PGRES_COPY_OUT:
                // Nothing takes the rows: they are read and dropped, as rows
                // after a failure are, and the server goes on with the text.
                if (failed.isNull())
                    failed = copyToStdoutMessage();
                for (;;) {
                    char *row = nullptr;
                    // A blocking read (its last argument is 0): a row gives its length, -1 the end
                    // of the copy, and -2 an error, which strands the connection.
                    const int read = PQgetCopyData(connection, &row, 0);
                    if (row)
                        PQfreemem(row);
                    if (read == -2)
                        stranded = true;
                    if (read < 0)
                        break;
                }
                break;
            case PGRES_COPY_BOTH:
                // Only a replication connection copies both ways; should one
                // ever, the login is ended.
                if (failed.isNull())
                    failed = copyToStdoutMessage();
                stranded = true;
                break;
            case PGRES_SINGLE_TUPLE:
            case PGRES_TUPLES_OK:
                // Rows are written only when they are wanted and nothing has failed; otherwise
                // they are read and dropped so the server can finish the text.
                if (!nonQuery && failed.isNull()) {
                    if (!inTable) {
                        // Tables are named Table, Table1, Table2 and so on, by how many tables
                        // were written before.
                        const int tables = writer.tableCount();
                        beginResult(writer, result,
                            tables ? QStringLiteral("Table%1").arg(tables)
                                   : QStringLiteral("Table"),
                            1, 1, &types);
                        inTable = true;
                    }
                    writeRows(writer, result, types);
                    // The zero-row result that ends a table's rows.
                    if (status == PGRES_TUPLES_OK) {
                        writer.endTable();
                        inTable = false;
                    }
                }
                break;
            case PGRES_COMMAND_OK:
                // PQcmdTuples is empty for a command with no row count, which converts to 0, so
                // affected adds up only the counts that commands report.
                affected += QByteArray(PQcmdTuples(result)).toLongLong();
                break;
            // Any other status keeps only the first error; the remaining results are still read,
            // so the connection ends ready for its next text.
            default:
                if (failed.isNull())
                    failed = CallBound::messageOr(errorOf(connection, result));
            }
            PQclear(result);
            // A stranded connection is left at once, without reading its remaining results.
            if (stranded)
                break;
        }
    }
    // The login's next call is told to log in again.
    if (stranded)
        m_logins.end(call.parameters().first().toString());
    // A statement that the bound stopped, or whose session it ended, fails
    // the call with the bound's message; a failure after rows went out still
    // ends the reply as a failure. One that the server ran to its end (it
    // answered no error) is answered as it ran.
    if (CallBound::sessionEnded() || (CallBound::stopped() && !failed.isNull()))
        failed = CallBound::messageOr(failed);
    else if (failed.isNull() && writer.isFull())
        failed = writer.boundMessage();
    if (!failed.isNull())
        return { false, failed, writer.fail(failed) };
    // Counts the rows returned when any table was written for a query, and the rows affected
    // otherwise, such as "1 row affected." for an UPDATE of one row.
    const QString message = !nonQuery && writer.tableCount() > 0
        ? rows(writer.rowCount(), "returned")
        : rows(affected, "affected");
    return { true, message, writer.finish(message) };
}
