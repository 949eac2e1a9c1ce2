#include "demo/bridge/SqliteLoginCopy.h"

#include "demo/bridge/CallBound.h"
#include "demo/bridge/SqliteBoundedFunctions.h"
#include "demo/bridge/SqliteMemory.h"
#include "demo/bridge/SqlitePatternLengths.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

// Where `text` is not valid Unicode: its first UTF-16 surrogate that stands
// alone; -1 when there is none.
qsizetype loneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return -1;
}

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

// Modules whose tables' functions run far past a call's bound in one call,
// which cannot be stopped: FTS5's highlight() and snippet() take minutes
// for a value of a few megabytes.
bool runsUnbounded(const char *module)
{
    for (const char *name : { "fts5", "fts5vocab" }) {
        if (sqlite3_stricmp(module, name) == 0)
            return true;
    }
    return false;
}

// SQLite's checks of the bound between the steps of a statement's program:
// often enough that a few steps that each make a large value (a blob of
// 60 MB takes a few hundred milliseconds) stop soon after the bound,
// rarely enough to cost next to nothing. The bound's thread interrupts the
// connection at the bound itself as well.
constexpr int StepsBetweenChecks = 100;

int checkBound(void *)
{
    return CallBound::stopIfExpired() ? 1 : 0;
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

SqliteLoginCopy::SqliteLoginCopy(QString name, std::shared_ptr<SqliteMemory> memory)
    : m_name(std::move(name))
    , m_memory(std::move(memory))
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

std::unique_ptr<SqliteLoginCopy> SqliteLoginCopy::make(const QSqlDatabase &source,
    const QString &name, const QStringList &attached, QString *error,
    std::shared_ptr<SqliteMemory> memory)
{
    if (!memory)
        memory = std::make_shared<SqliteMemory>();
    // The copy's pages count against its memory from the first.
    const SqliteMemory::Charge charge(*memory);
    std::unique_ptr<SqliteLoginCopy> copy(new SqliteLoginCopy(name, memory));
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
    // in memory, and the temporary database gives back the pages of what is
    // dropped from it; freed pages are not written over first (which would
    // keep a copy of each in the transaction's journal: a table as large as
    // the copy's memory could not be dropped). Code is neither loaded nor
    // called through an address that a statement gives, and the schema and
    // the tables that virtual tables keep for themselves are written only by
    // SQLite.
    if (!run(db, QStringLiteral("PRAGMA temp_store = MEMORY"), error)
        || !run(db, QStringLiteral("PRAGMA temp.auto_vacuum = FULL"), error)
        || !run(db, QStringLiteral("PRAGMA secure_delete = OFF"), error)
        || !run(db, QStringLiteral("PRAGMA temp.secure_delete = OFF"), error)
        || !configure(to, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, "load extension", error)
        || !configure(to, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, "fts3 tokenizer", error)
        || !configure(to, SQLITE_DBCONFIG_DEFENSIVE, 1, "defensive", error))
        return nullptr;
    // What SQLite's guidance for untrusted statements suggests where the
    // demo keeps to it: values of at most ValueBytes, statements of at most
    // a megabyte, short LIKE and GLOB patterns, shallow triggers.
    sqlite3_limit(to, SQLITE_LIMIT_LENGTH, ValueBytes);
    sqlite3_limit(to, SQLITE_LIMIT_SQL_LENGTH, 1000 * 1000);
    sqlite3_limit(to, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, OwnPatternBytes);
    sqlite3_limit(to, SQLITE_LIMIT_TRIGGER_DEPTH, 10);
    sqlite3_progress_handler(to, StepsBetweenChecks, &checkBound, nullptr);
    if (!SqliteBoundedFunctions::add(to, error))
        return nullptr;
    copy->m_handle = to;
    // The views, triggers and expressions of the schema copied run with the
    // statements that use them.
    QStringList texts;
    QStringList databases { QStringLiteral("main") };
    databases += attached;
    for (const QString &database : databases) {
        QSqlQuery schema(db);
        if (!schema.exec(QStringLiteral("SELECT sql FROM %1.sqlite_schema WHERE sql IS NOT NULL")
                             .arg(quoted(database)))) {
            *error = schema.lastError().text();
            return nullptr;
        }
        while (schema.next())
            texts << schema.value(0).toString();
    }
    for (const QString &text : std::as_const(texts)) {
        if (!copy->boundPatternsOf(text, {}, error))
            return nullptr;
    }
    sqlite3_set_authorizer(to, &SqliteLoginCopy::authorize, copy.get());
    return copy;
}

void SqliteLoginCopy::bindToCall()
{
    if (m_inCall || !m_handle)
        return;
    // The bound's thread interrupts what runs on the connection once the
    // call's bound passed (SQLite allows that from another thread; the
    // watch goes with the call, before the connection can).
    auto watch = std::make_shared<CallBound::Watch>([db = m_handle] { sqlite3_interrupt(db); });
    auto charge = std::make_shared<SqliteMemory::Charge>(*m_memory);
    m_inCall = CallBound::atEnd([this, watch, charge]() mutable {
        charge.reset();
        watch.reset();
        m_inCall = false;
        m_memory->giveBackFreed();
    });
}

QSqlDatabase SqliteLoginCopy::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool SqliteLoginCopy::exec(QSqlQuery &query, const QString &statement, QString *error)
{
    return exec(query, statement, {}, error);
}

bool SqliteLoginCopy::exec(
    QSqlQuery &query, const QString &statement, const QVariantList &values, QString *error)
{
    for (int value = 0; value <= values.size(); ++value) {
        if (value > 0 && values.at(value - 1).typeId() != QMetaType::QString)
            continue;
        const QString text = value == 0 ? statement : values.at(value - 1).toString();
        if (const qsizetype at = loneSurrogate(text); at >= 0) {
            *error = notUnicodeMessage(value, at, text.at(at).unicode());
            return false;
        }
    }
    QString failed;
    if (!boundPatternsOf(statement, values, &failed))
        qWarning("The demo's bounded like() or glob() could not be put in place: %s",
            qPrintable(failed));
    m_refused.clear();
    m_likeReplaced = false;
    bool ran = false;
    if (values.isEmpty()) {
        ran = query.exec(statement);
    } else if (query.prepare(statement)) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ran = query.exec();
    }
    if (m_likeReplaced && m_boundedLike) {
        // The pragma put SQLite's own like() in place of the bounded one.
        if (!SqliteBoundedFunctions::boundLike(m_handle, LikePatternBytes, &failed))
            qWarning("The demo's bounded like() could not be put back: %s", qPrintable(failed));
    }
    if (ran)
        return true;
    *error = m_refused.isEmpty() ? errorOf(query) : m_refused;
    return false;
}

bool SqliteLoginCopy::boundPatternsOf(
    const QString &statement, const QVariantList &values, QString *error)
{
    if (m_boundedLike && m_boundedGlob)
        return true;
    const SqlitePatternLengths::MayBeLong mayBe
        = SqlitePatternLengths::of(statement, values, OwnPatternBytes);
    if (mayBe.like && !m_boundedLike) {
        if (!SqliteBoundedFunctions::boundLike(m_handle, LikePatternBytes, error))
            return false;
        m_boundedLike = true;
    }
    if (mayBe.glob && !m_boundedGlob) {
        if (!SqliteBoundedFunctions::boundGlob(m_handle, LikePatternBytes, error))
            return false;
        m_boundedGlob = true;
    }
    return true;
}

QString SqliteLoginCopy::errorOf(const QSqlQuery &query)
{
    const QSqlError failed = query.lastError();
    const QString code = failed.nativeErrorCode();
    if (code == QString::number(SQLITE_TOOBIG))
        return valueTooLargeMessage();
    const QString own = failed.databaseText().isEmpty() ? failed.text() : failed.databaseText();
    if (code == QString::number(SQLITE_NOMEM))
        return CallBound::messageOr(SqliteMemory::boundMessage(SqliteMemory::chargedBound()));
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

QString SqliteLoginCopy::notUnicodeMessage(int value, qsizetype at, char16_t unit)
{
    const QString what = value == 0 ? QStringLiteral("The statement")
                                    : QStringLiteral("The text of parameter %1").arg(value);
    return QStringLiteral("%1 is not valid Unicode: the UTF-16 surrogate U+%2 at character %3 "
                          "stands alone. Nothing of the statement was run.")
        .arg(what, QString::number(unit, 16).toUpper())
        .arg(at + 1);
}

QString SqliteLoginCopy::unboundedMessage(const QString &what)
{
    return QStringLiteral("%1 is refused: one call of its functions can run far past the demo "
                          "bridge's time limit for the statements of a call, and nothing can "
                          "stop it.")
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
        // Setting the case rule of LIKE puts SQLite's own like() in place,
        // of the bounded one too, which exec() puts back for the rest of the
        // call.
        if (first && second && sqlite3_stricmp(first, "case_sensitive_like") == 0)
            static_cast<SqliteLoginCopy *>(data)->m_likeReplaced = true;
        if (!first || !reachesBeyond(first, second))
            return SQLITE_OK;
        refused = QStringLiteral("PRAGMA %1").arg(QString::fromUtf8(first).toLower());
        break;
    case SQLITE_FUNCTION:
        if (!second || !reachesCode(second))
            return SQLITE_OK;
        refused = QStringLiteral("%1()").arg(QString::fromUtf8(second).toLower());
        break;
    case SQLITE_CREATE_VTABLE:
        if (!second || !runsUnbounded(second))
            return SQLITE_OK;
        if (static_cast<SqliteLoginCopy *>(data)->m_refused.isEmpty())
            static_cast<SqliteLoginCopy *>(data)->m_refused = unboundedMessage(
                QStringLiteral("A virtual table of %1").arg(QString::fromUtf8(second).toLower()));
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
    auto *copy = static_cast<SqliteLoginCopy *>(data);
    if (copy->m_refused.isEmpty())
        copy->m_refused = refusedMessage(refused);
    return SQLITE_DENY;
}
