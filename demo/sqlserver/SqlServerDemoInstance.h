#pragma once

#include "demo/bridge/SqliteLoginCopy.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QSqlQuery;

// The demo SQL Server instance: two databases ("Sales" and "Inventory"),
// each an SQLite database in memory whose schemas are SQLite databases
// attached under the schema's name, so that "dbo.Orders", "[dbo].[Orders]"
// and "Orders" all name the same table. Tables, views, indexes, keys and
// triggers are SQLite's own and are read back from it (a table created by
// a query shows in the catalogue); what SQLite has no notion of
// (procedures, functions, synonyms, types, users, roles, logins, agent
// jobs, logs ...) is kept here as data with its T-SQL text. The agent
// jobs' states change for as long as the instance lives.
//
// A login works on a copy of the instance (copy()): its databases copied
// into new ones in memory that refuse statements reaching files
// (SqliteLoginCopy), what it keeps as data copied with them.
//
// Owned by the SQL Server demo service; the thread that creates it is the
// only one that may use it (its SQLite connections belong to that thread).
class SqlServerDemoInstance
{
public:
    // A column as the catalogue describes it.
    struct Column
    {
        QString name;
        QString type; // the type's name, without its length ("nvarchar")
        int length = 0; // characters or bytes, -1 for max; 0 when the type has none
        int precision = 0;
        int scale = 0;
        bool nullable = true;
        bool primaryKey = false;
        bool identity = false;
        QString defaultValue; // the default's expression; null when none
    };

    struct ForeignKey
    {
        QString name;
        QStringList columns;
        QString referencedTable; // in the same schema
        QStringList referencedColumns;
    };

    struct Index
    {
        QString name;
        QStringList columns;
        bool unique = false;
        bool primaryKey = false;
    };

    struct Trigger
    {
        QString name;
        QString table; // the table or view it fires on
        QString event; // "INSERT", "UPDATE" or "DELETE"
        QString timing; // "AFTER" or "INSTEAD OF"
    };

    // Something SQLite does not keep: a kind of object ("Procedure",
    // "ScalarFunction", "TableFunction", "AggregateFunction", "Synonym",
    // "DatabaseTrigger", "Assembly", "DataType", "TableType", "ClrType",
    // "XmlSchema", "Rule", "Default", "User", "ApplicationRole",
    // "DatabaseRole", "AsymmetricKey", "SymmetricKey", "AuditSpecification"),
    // its schema (empty for none), name, a few facts for the grid and its
    // T-SQL definition.
    struct Object
    {
        QString kind;
        QString schema;
        QString name;
        QStringList facts;
        QString definition;
        // Parameters of a procedure or function: "name type" each.
        QStringList parameters;
    };

    // An agent job.
    struct Job
    {
        QString name;
        QString description;
        QString owner;
        QString category;
        bool running = false;
        QString lastOutcome;
        QString lastRun;
    };

    SqlServerDemoInstance();
    ~SqlServerDemoInstance();
    // A copy for one login: its databases, catalogue and objects; the agent
    // jobs stay this instance's. nullptr and *error when SQLite fails.
    std::unique_ptr<SqlServerDemoInstance> copy(QString *error) const;
    SqlServerDemoInstance(const SqlServerDemoInstance &) = delete;
    SqlServerDemoInstance &operator=(const SqlServerDemoInstance &) = delete;

    // Binds a copy's databases to the current call (SqliteLoginCopy).
    void bindToCall();

    // Empty when the instance was made; otherwise why it could not be.
    QString error() const { return m_error; }

    // In name order.
    QStringList databases() const;
    bool hasDatabase(const QString &database) const { return m_schemas.contains(database); }
    // The connection of a database (invalid when there is no such database).
    QSqlDatabase connection(const QString &database) const;
    // The connection queries run on when no database is chosen.
    QSqlDatabase masterConnection() const;
    // Runs a statement of a login's text with `query`, made on the
    // connection of `database` ("": master's); false and *error when it
    // fails: what a copy refused, or SQLite's message.
    bool exec(
        const QString &database, QSqlQuery &query, const QString &statement, QString *error) const;
    QStringList schemas(const QString &database) const { return m_schemas.value(database); }

    // Tables or views of a schema, by name.
    QStringList tables(const QString &database, const QString &schema) const;
    QStringList views(const QString &database, const QString &schema) const;
    bool hasTable(const QString &database, const QString &schema, const QString &table) const;
    QList<Column> columns(
        const QString &database, const QString &schema, const QString &table) const;
    QList<ForeignKey> foreignKeys(
        const QString &database, const QString &schema, const QString &table) const;
    QList<Index> indexes(
        const QString &database, const QString &schema, const QString &table) const;
    QList<Trigger> triggers(
        const QString &database, const QString &schema, const QString &table) const;
    qint64 rowCount(const QString &database, const QString &schema, const QString &table) const;
    // SQLite's text of a table, view, index or trigger; null when none.
    QString sqliteDefinition(const QString &database, const QString &schema, const QString &type,
        const QString &name) const;
    // The T-SQL text a seeded trigger or view was written with; null when
    // it was made by a query.
    QString tsqlDefinition(
        const QString &database, const QString &schema, const QString &name) const;

    QList<Object> objects(const QString &database, const QString &kind) const;
    const Object *object(const QString &database, const QString &kind, const QString &schema,
        const QString &name) const;

    // Server-wide lists, as rows of texts in the catalogue's column order.
    struct Listing
    {
        QStringList columns;
        QList<QStringList> rows;
    };
    Listing serverList(const QString &method) const;
    // The lines of a server log archive or an agent log archive.
    Listing logArchive(bool agent, const QString &archive) const;
    QString loginDefinition(const QString &login) const;

    QList<Job> jobs() const { return m_jobs; }
    Job *job(const QString &name);

    static QString quoted(const QString &identifier);

private:
    struct Copy
    {
    };
    explicit SqlServerDemoInstance(Copy);
    bool create(const QString &database, const QStringList &schemas, const QStringList &ddl,
        const QStringList &rows);

    QString m_error;
    QString m_prefix; // of the connection names
    // A copy's databases, by name ("master" too); none in the original.
    std::map<QString, std::unique_ptr<SqliteLoginCopy>> m_copies;
    QHash<QString, QStringList> m_schemas; // database -> schemas
    QSet<QString> m_identities; // "database.schema.table.column"
    QHash<QString, QString> m_tsql; // "database.schema.name" -> T-SQL
    QList<QPair<QString, Object>> m_objects; // (database, object)
    QList<Job> m_jobs;
};
