#include "demo/bridge/SqliteLoginCopy.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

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
    const QSqlError failed = query.lastError();
    if (!m_refused.isEmpty())
        *error = m_refused;
    else
        *error = failed.databaseText().isEmpty() ? failed.text() : failed.databaseText();
    return false;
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
