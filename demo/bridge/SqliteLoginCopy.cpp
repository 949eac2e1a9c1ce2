#include "demo/bridge/SqliteLoginCopy.h"

#include "demo/bridge/CallBound.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>

namespace {

// The SQLite connection under a Qt connection of the QSQLITE driver.
sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QString quoted(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

bool run(QSqlDatabase &db, const QString &statement, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    *error = QStringLiteral("%1: %2").arg(statement, query.lastError().text());
    return false;
}

bool copyDatabase(sqlite3 *from, sqlite3 *to, const QString &name, QString *error)
{
    const QByteArray schema = name.toUtf8();
    sqlite3_backup *backup = sqlite3_backup_init(to, schema.constData(), from, schema.constData());
    if (!backup) {
        *error = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        *error = QStringLiteral("copying %1: %2")
                     .arg(name, QString::fromUtf8(sqlite3_errstr(stepped)));
        return false;
    }
    return true;
}

// Pragmas that name folders for SQLite's files or set limits for the whole
// process, and the setting of the one that keeps temporary databases in
// memory.
bool reachesBeyond(const char *pragma, const char *argument)
{
    for (const char *name :
        { "temp_store_directory", "data_store_directory", "soft_heap_limit", "hard_heap_limit" }) {
        if (sqlite3_stricmp(pragma, name) == 0)
            return true;
    }
    return argument && sqlite3_stricmp(pragma, "temp_store") == 0;
}

// SQL functions that load code or hand out or take the address of code.
bool reachesCode(const char *function)
{
    for (const char *name : { "load_extension", "fts3_tokenizer" }) {
        if (sqlite3_stricmp(function, name) == 0)
            return true;
    }
    return false;
}

// SQLite's checks of the bound between the steps of a statement's program:
// often enough to stop within a few milliseconds, rarely enough to cost
// nothing.
constexpr int StepsBetweenChecks = 1000;

int checkBound(void *)
{
    return CallBound::stopIfExpired() ? 1 : 0;
}

// Whether a width or precision of a printf() format (its first argument)
// asks for more characters than a value may hold. SQLite's own printf()
// makes a "%.*c" of two billion characters one at a time, for seconds,
// before it answers NULL; such a call fails at once instead.
bool asksTooMuch(int argc, sqlite3_value **argv)
{
    const auto *p = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
    if (!p)
        return false;
    int next = 1;
    const auto tooMuch = [](sqlite3_int64 n) {
        return n > SqliteLoginCopy::ValueBytes || n < -SqliteLoginCopy::ValueBytes;
    };
    // A width or precision: written out, or "*" for the next argument.
    const auto amount = [&] {
        if (*p == '*') {
            ++p;
            return next < argc ? sqlite3_value_int64(argv[next++]) : 0;
        }
        sqlite3_int64 n = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            n = qMin<sqlite3_int64>(n * 10 + (*p - '0'), sqlite3_int64(1) << 40);
        return n;
    };
    while (*p) {
        if (*p++ != '%')
            continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p && std::strchr("-+ #!0,", *p))
            ++p;
        if (tooMuch(amount()))
            return true;
        if (*p == '.') {
            ++p;
            if (tooMuch(amount()))
                return true;
        }
        while (*p == 'l')
            ++p;
        if (!*p)
            break;
        // Every conversion but %n takes an argument of its own.
        if (*p++ != 'n')
            ++next;
    }
    return false;
}

// A connection that runs nothing but SQLite's own printf(), for the copies'
// printf() once it checked the call; one per thread, as connections are.
class Formatter
{
public:
    ~Formatter()
    {
        if (m_db)
            sqlite3_close_v2(m_db);
    }

    sqlite3 *db()
    {
        if (!m_db && sqlite3_open(":memory:", &m_db) == SQLITE_OK)
            sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, SqliteLoginCopy::ValueBytes);
        return m_db;
    }

private:
    sqlite3 *m_db = nullptr;
};

thread_local Formatter formatter;

// printf() and format() on a copy: SQLite's own, once the widths and
// precisions are known to keep within a value's length.
void boundedPrintf(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (asksTooMuch(argc, argv)) {
        sqlite3_result_error_toobig(context);
        return;
    }
    sqlite3 *db = formatter.db();
    if (!db) {
        sqlite3_result_error_nomem(context);
        return;
    }
    QByteArray sql = "SELECT printf(";
    for (int i = 0; i < argc; ++i)
        sql += i ? ",?" : "?";
    sql += ')';
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr)
        != SQLITE_OK) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return;
    }
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(statement, i + 1, argv[i]);
    const int stepped = sqlite3_step(statement);
    if (stepped == SQLITE_ROW) {
        sqlite3_result_value(context, sqlite3_column_value(statement, 0));
    } else {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        sqlite3_result_error_code(context, sqlite3_errcode(db));
    }
    sqlite3_finalize(statement);
}

bool configure(sqlite3 *db, int option, int value, const char *what, QString *error)
{
    int set = -1;
    if (sqlite3_db_config(db, option, value, &set) == SQLITE_OK && set == value)
        return true;
    *error = QStringLiteral("SQLite does not take the setting %1 = %2: %3")
                 .arg(QLatin1StringView(what))
                 .arg(value)
                 .arg(QString::fromUtf8(sqlite3_errmsg(db)));
    return false;
}

} // namespace

SqliteLoginCopy::SqliteLoginCopy(QString name)
    : m_name(std::move(name))
{
}

SqliteLoginCopy::~SqliteLoginCopy()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

std::unique_ptr<SqliteLoginCopy> SqliteLoginCopy::make(
    const QSqlDatabase &source, const QString &name, const QStringList &attached, QString *error)
{
    std::unique_ptr<SqliteLoginCopy> copy(new SqliteLoginCopy(name));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open()) {
        *error = db.lastError().text();
        return nullptr;
    }
    sqlite3 *from = handleOf(source);
    sqlite3 *to = handleOf(db);
    if (!from || !to) {
        *error = QStringLiteral("no SQLite connection to copy from or to");
        return nullptr;
    }
    // Foreign keys are a setting of the connection, not of the database.
    QSqlQuery keys(source);
    const bool foreignKeys
        = keys.exec(QStringLiteral("PRAGMA foreign_keys")) && keys.next() && keys.value(0).toInt();
    if (!run(
            db, QStringLiteral("PRAGMA foreign_keys = %1").arg(foreignKeys ? "ON" : "OFF"), error))
        return nullptr;
    if (!copyDatabase(from, to, QStringLiteral("main"), error))
        return nullptr;
    for (const QString &schema : attached) {
        if (!run(db, QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(quoted(schema)), error)
            || !copyDatabase(from, to, schema, error))
            return nullptr;
    }
    // Temporary tables, and the databases of ATTACH '' and VACUUM, are kept
    // in memory. Code is neither loaded nor called through an address that
    // a statement gives, and the schema and the tables that virtual tables
    // keep for themselves are written only by SQLite.
    if (!run(db, QStringLiteral("PRAGMA temp_store = MEMORY"), error)
        || !configure(to, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, "load extension", error)
        || !configure(to, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, "fts3 tokenizer", error)
        || !configure(to, SQLITE_DBCONFIG_DEFENSIVE, 1, "defensive", error))
        return nullptr;
    // What SQLite's guidance for untrusted statements suggests where the
    // demo keeps to it: values of at most ValueBytes, statements of at most
    // a megabyte, short LIKE patterns, shallow triggers.
    sqlite3_limit(to, SQLITE_LIMIT_LENGTH, ValueBytes);
    sqlite3_limit(to, SQLITE_LIMIT_SQL_LENGTH, 1000 * 1000);
    sqlite3_limit(to, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 100);
    sqlite3_limit(to, SQLITE_LIMIT_TRIGGER_DEPTH, 10);
    sqlite3_progress_handler(to, StepsBetweenChecks, &checkBound, nullptr);
    for (const char *name : { "printf", "format" }) {
        if (sqlite3_create_function_v2(to, name, -1,
                SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, &boundedPrintf,
                nullptr, nullptr, nullptr)
            != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(to));
            return nullptr;
        }
    }
    sqlite3_set_authorizer(to, &SqliteLoginCopy::authorize, copy.get());
    return copy;
}

QSqlDatabase SqliteLoginCopy::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool SqliteLoginCopy::exec(QSqlQuery &query, const QString &statement, QString *error)
{
    m_refused.clear();
    if (query.exec(statement))
        return true;
    *error = m_refused.isEmpty() ? errorOf(query) : m_refused;
    return false;
}

QString SqliteLoginCopy::errorOf(const QSqlQuery &query)
{
    const QSqlError failed = query.lastError();
    const QString code = failed.nativeErrorCode();
    if (code == QString::number(SQLITE_TOOBIG))
        return valueTooLargeMessage();
    const QString own = failed.databaseText().isEmpty() ? failed.text() : failed.databaseText();
    return code == QString::number(SQLITE_INTERRUPT) ? CallBound::messageOr(own) : own;
}

QString SqliteLoginCopy::valueTooLargeMessage()
{
    return QStringLiteral("A value grew past the demo's size limit of %1 MB for one value "
                          "(string or blob too big).")
        .arg(ValueBytes >> 20);
}

QString SqliteLoginCopy::refusedMessage(const QString &what)
{
    return QStringLiteral("%1 is refused: each demo login works on its own copy of the catalogue "
                          "in memory, and its statements reach no files and nothing beyond it.")
        .arg(what);
}

int SqliteLoginCopy::authorize(
    void *data, int action, const char *first, const char *second, const char *, const char *)
{
    QString refused;
    switch (action) {
    case SQLITE_ATTACH:
        // The nameless database that a plain VACUUM attaches is a temporary
        // one of SQLite's own; neither it nor one in memory is a file. A
        // name that is not written out (an expression) is none of them.
        if (first && (*first == '\0' || qstrcmp(first, ":memory:") == 0))
            return SQLITE_OK;
        refused = first
            ? QStringLiteral("Opening the database file \"%1\"").arg(QString::fromUtf8(first))
            : QStringLiteral("Opening a database file");
        break;
    case SQLITE_PRAGMA:
        if (!first || !reachesBeyond(first, second))
            return SQLITE_OK;
        refused = QStringLiteral("PRAGMA %1").arg(QString::fromUtf8(first).toLower());
        break;
    case SQLITE_FUNCTION:
        if (!second || !reachesCode(second))
            return SQLITE_OK;
        refused = QStringLiteral("%1()").arg(QString::fromUtf8(second).toLower());
        break;
    default:
        return SQLITE_OK;
    }
    auto *copy = static_cast<SqliteLoginCopy *>(data);
    if (copy->m_refused.isEmpty())
        copy->m_refused = refusedMessage(refused);
    return SQLITE_DENY;
}
