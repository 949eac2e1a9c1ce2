#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QSqlQuery;
class SqliteMemory;
struct sqlite3;

// One login's own copy of a demo catalogue kept in SQLite: a database in
// memory filled from the service's own by SQLite's backup API, on which the
// login's calls and statements run, so that what one login changes or drops
// no other login sees.
//
// Statements on the copy reach no file and nothing beyond the copy. Its
// temporary databases (temporary tables, the nameless database of ATTACH ''
// or of a plain VACUUM) are kept in memory; the schema, and the tables that
// virtual tables keep for themselves, are written only by SQLite (SQLite's
// defensive mode). SQLite's authorizer refuses, as each statement is
// prepared:
//   - opening a database file, by ATTACH or VACUUM INTO (a database in
//     memory, or a nameless temporary one, may be attached);
//   - the pragmas that name folders for SQLite's files
//     (temp_store_directory, data_store_directory), those that set a limit
//     for the whole process (soft_heap_limit, hard_heap_limit), and the
//     setting of temp_store;
//   - load_extension(), whose loading is switched off on the connection
//     as well, and fts3_tokenizer(), which hands out the address of a full
//     text tokenizer's code or registers one at an address it is given
//     (switched off on the connection as well);
//   - virtual tables of FTS5, whose highlight() and snippet() can take
//     minutes in one call (unboundedMessage()).
// A refused statement fails with a message that says what was refused and
// why (exec()), in place of SQLite's "not authorized".
//
// A statement on the copy keeps to the bound of the call it runs in
// (CallBound), from the call's bindToCall() to its end: the bound's thread
// interrupts the connection once the bound passed, SQLite checks the bound
// between the steps of the statement's program as well, and the functions
// whose one call could take longer than the bound keep to it
// (SqliteBoundedFunctions). LIKE and GLOB are SQLite's own, so that a
// pattern's prefix can use an index; what one call of them takes grows
// with the pattern's length, which is kept to OwnPatternBytes. Before a
// statement runs, its text is read for the patterns it may use
// (SqlitePatternLengths): where one may be longer, or cannot be told (a
// column, an expression), the bounded like() or glob() takes SQLite's
// own place first, before anything of the statement runs, and keeps it for
// the rest of the copy's life (it takes patterns of up to LikePatternBytes,
// and no index): SQLite puts its own back only as a function no schema may
// use, and never glob(). So every statement runs once, with one like() and
// one glob() throughout. The texts of the schema copied are read so when
// the copy is made. A value is at most
// ValueBytes long; a statement that would make a longer one fails with
// valueTooLargeMessage(), at once rather than after building it. What
// SQLite allocates for the copy (its databases, the sorts and temporary
// tables of its statements) counts
// against its SqliteMemory; a statement that would take it past its bound
// fails with SqliteMemory::boundMessage(), and what a dropped table or an
// ended statement freed is given back. SQLite's guidance for untrusted
// statements is followed where the demo allows it (the statement's length,
// LIKE patterns, the depth of triggers).
//
// Used on the thread that made it, which its connection belongs to; the
// connection is closed and removed with the copy.
class SqliteLoginCopy
{
public:
    // A copy of `source` as the connection `name`: its main database and
    // each of `attached` (databases attached to `source` under those names,
    // attached to the copy in memory under the same names), with the
    // source's foreign key setting. Its memory counts against `memory`
    // (shared by the copies of one login), or a count of its own when that
    // is null. nullptr and *error when SQLite fails.
    static std::unique_ptr<SqliteLoginCopy> make(const QSqlDatabase &source, const QString &name,
        const QStringList &attached, QString *error,
        std::shared_ptr<SqliteMemory> memory = nullptr);
    ~SqliteLoginCopy();
    SqliteLoginCopy(const SqliteLoginCopy &) = delete;
    SqliteLoginCopy &operator=(const SqliteLoginCopy &) = delete;

    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    // The longest value a statement may make: well above any of the demo's
    // values, far below what would hold the bridge up.
    static constexpr int ValueBytes = 64 << 20;
    // The longest LIKE or GLOB pattern of SQLite's own like() and glob():
    // one call over a value of ValueBytes takes at most about 4 seconds
    // (a GLOB of one set after another after "*" is the costliest).
    static constexpr int OwnPatternBytes = 24;
    // The longest LIKE or GLOB pattern a statement may use.
    static constexpr int LikePatternBytes = 100;

    // Binds the copy to the current call until it ends (nothing outside a
    // call): its statements end at the call's bound, and what SQLite
    // allocates on this thread counts against the copy's memory.
    void bindToCall();

    // Runs a statement of a login's text with `query` (made on database());
    // false and *error when it fails: what was refused, or SQLite's message.
    // A statement or text value that is not valid Unicode is refused first
    // (notUnicodeMessage()): SQLite would read a lone surrogate with the
    // unit after it, and cut the text otherwise than it reads.
    bool exec(QSqlQuery &query, const QString &statement, QString *error);
    // The same for a statement with values to bind (in their order).
    bool exec(
        QSqlQuery &query, const QString &statement, const QVariantList &values, QString *error);
    // The message of a query on a copy that failed, running or reading its
    // rows: SQLite's own, or that of the bound that stopped it, of a value
    // past ValueBytes or of the copy's memory bound.
    static QString errorOf(const QSqlQuery &query);
    static QString valueTooLargeMessage();

    // The message of a refused statement: `what` ("PRAGMA
    // temp_store_directory") and why.
    static QString refusedMessage(const QString &what);
    // The message of a refused statement whose functions no bound could
    // stop (`what`: "A virtual table of fts5").
    static QString unboundedMessage(const QString &what);
    // The message of a statement refused before anything of it is read
    // because it, or the text value of a parameter (`value`, from 1; 0: the
    // statement), is not valid Unicode: a UTF-16 surrogate `unit` stands
    // alone at `at`.
    static QString notUnicodeMessage(int value, qsizetype at, char16_t unit);

private:
    SqliteLoginCopy(QString name, std::shared_ptr<SqliteMemory> memory);
    static int authorize(void *copy, int action, const char *first, const char *second,
        const char *database, const char *trigger);
    // Puts the bounded like() or glob() in place, for the rest of the
    // copy's life, when `statement` (with its `values`) may give SQLite's
    // own a pattern longer than OwnPatternBytes; false and *error when
    // SQLite refuses (while a statement of the copy runs).
    bool boundPatternsOf(const QString &statement, const QVariantList &values, QString *error);

    QString m_name;
    QString m_refused;
    std::shared_ptr<SqliteMemory> m_memory;
    sqlite3 *m_handle = nullptr;
    bool m_inCall = false;
    bool m_boundedLike = false;
    bool m_boundedGlob = false;
    // Whether a statement set PRAGMA case_sensitive_like, which puts
    // SQLite's own like() in place.
    bool m_likeReplaced = false;
};
