#pragma once

#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoService.h"
#include "demo/bridge/LoginCopies.h"
#include "demo/sqlserver/SqlServerDemoInstance.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SqlServerDemoTable;

// The SQL Server module's calls of the demo bridge, answered from a demo
// instance in SQLite (SqlServerDemoInstance). The login is the demo data's
// ("Demo SQL Server": 127.0.0.1, user demo; the Windows-authentication flag
// is passed on and not read). Every service type is
// "Velmora.Bridge.Sql.<Service>, Velmora.Bridge.Sql"; after the login every
// call's parameters are [application token, ...] as listed.
//
// Paged catalogue calls, one table named after the method, rows in name
// order, paged, filtered and sorted as SqlServerDemoTable says; the first column
// listed is the key the screens read:
//   Database "GetUserDatabase" []            Database, Owner, Created, RecoveryModel, Tables
//   Table "GetUserTables" [database]         Table, Schema, Rows, Columns, Created
//   Table "GetColumns" [table, schema, database] ("", "": a new table, no rows)
//                                            Name, Type, Length, Precision, Scale, IsNullable,
//                                            IsPrimaryKey, IsIdentity ("Yes"/"No"), Default
//   Views "GetColumns" [view, schema, database]   the same columns
//   Table "Browse" [table, schema, database] the table's own columns and rows
//   Table "GetKeys" [...]                    Key, Type, Columns, ReferencedTable, Schema
//   Table "GetConstraints" [...]             Constraint, Type, Columns, Definition, Schema
//   Table / Views "GetTriggers" [...]        Trigger, Event, Timing, Table, Schema
//   Table / Views "GetIndexes" [...]         Name, Type, Unique, Columns, Schema (a view has none)
//   Table / Views "GetStatistics" [...]      Statistic, Columns, AutoCreated, Schema
//   Views "GetUserViews" [database]          View, Schema, Columns, Created
//   Synonyms "GetSynonyms", StoredProcedure "GetUserStoredProcedure", Function
//   "GetAggregateFunctions" / "GetScalarValuedFunctions" / "GetTableValuedFunctions",
//   Types "GetUserDefinedDatatype" / "GetUserDefinedTabletype" / "GetUserDefinedtype",
//   Rule "GetRules", Default "GetDefault" [database]
//                                            Synonym / StoredProcedure / Function / Type /
//                                            Rule / Default, Schema, and a fact or two
//   StoredProcedure "GetParameters", Function "GetFunctionParameters" /
//   "GetAggregateFunctionParameters" [routine, schema, database]
//                                            Name, Type, Position
//   Trigger "GetTriggers", Assemblies "GetUserAssembly", Types "GetXMLSchema",
//   User "GetDatabaseUsers", Role "GetApplicationRoles" / "GetDatabaseRoles",
//   Schema "GetSecuritySchemas", AsymmetricKeys "GetAsymmetricKeys", SymmetricKeys
//   "GetSymmetricKeys", DatabaseAuditSpecification "GetDatabaseAuditSpecifications"
//   [database]                               Trigger / Assembly / XmlSchema / Name, ...
//   Login "GetLogin", ServerRole "GetServerRole", Credential "GetCredential", Audit
//   "GetAudits", ServeAuditSpecifications "GetServeAuditSpecification", BackupDevice
//   "GetBackupDevice", SqlLogs "GetSqlLogs", Agent "GetJobs" / "GetJobActivity" /
//   "GetAlerts" / "GetOperators" / "GetLogs" []
//                                            Login / ServerRole / ... / ArchiveNo / Job ...
//   SqlLogs "GetSqlLogArchive", Agent "GetLogDetails" [archive number]
// A database that does not exist, or a missing parameter, is refused with
// a message.
//
// Single calls:
//   <any of the above> "GetScript" [entity (where the screen has one), the
//     object's name (PLACEHOLDER_PARAM for a table or a view), its table or
//     view, schema, database, as the screen's script parameters give them]
//     -> Rows [T-SQL text]
//   Table "DropTable" [table, schema, database, "S"] -> Rows ["DROP TABLE [schema].[table];"]
//   Table "CreateTable" / "AlterTable" [table, schema, database, column table, "S"]
//     -> Rows [T-SQL text]; identifiers in brackets, "]" doubled
//   Table "GetSqlDataTypes" [] -> Rows [the system type names]
//   Agent "ChangeJobState" [job, "Start" or "Stop"] -> Rows [message]; the
//     job's state holds for as long as the bridge runs; starting a running
//     job or stopping an idle one is refused.
//
// Each login works on its own copy of the instance's databases
// (SqlServerDemoInstance::copy, made at its first call), so that what one
// login creates, changes or drops no other login sees; the agent jobs are
// the instance's own and shared. Statements that would reach files are
// refused (SqliteLoginCopy). A few copies are kept at once (LoginCopies);
// the login whose copy was given up is asked to log in again.
//
// Script "Execute" [text, flag, database ("": none)] runs the text on the
// SQLite connection of the database in the login's copy, statement by
// statement; the system procedures the module runs (sp_spaceused, sp_help,
// sp_helptrigger, sp_helpindex, sp_helpuser, sp_helprole) answer result
// tables from the copy. Flag "S": no tables, Message "n rows affected.";
// otherwise one table per result ("Table", "Table1", ...) with SQLite's own
// values (null, integer, real, text) and Message "n rows returned.". A
// failing statement answers Success false with SQLite's message.
//
// Runs on the demo bridge's thread, whose handlers it registers at
// construction; lives no longer than the bridge.
class SqlServerDemoService : public DemoService
{
public:
    explicit SqlServerDemoService(DemoBridge &bridge);

    // The service on `bridge`; it needs nothing outside the process.
    static std::unique_ptr<DemoService> start(DemoBridge &bridge, QString *note);
    SqlServerDemoService(const SqlServerDemoService &) = delete;
    SqlServerDemoService &operator=(const SqlServerDemoService &) = delete;

    // "Velmora.Bridge.Sql.<service>, Velmora.Bridge.Sql".
    static QString serviceType(const QString &service);
    static QString notLoggedInMessage();
    // The system type names "GetSqlDataTypes" answers.
    static QStringList dataTypes();
    // The statements of a text as Execute runs them: split at the
    // semicolons that stand outside quotes, bracketed names ("]]" is a "]"
    // inside one) and comments, trimmed, empty ones left out.
    static QStringList statements(const QString &text);

    // The instance as the service made it, which every login's copy starts
    // from, and whose agent jobs every login shares. No login's statement
    // runs on it.
    SqlServerDemoInstance &instance() { return m_instance; }

    // What a catalogue call makes of its parameters on the caller's
    // instance: the table, or null with *error.
    using Catalogue = std::function<std::optional<SqlServerDemoTable>(
        SqlServerDemoInstance &, const QStringList &, QString *)>;
    using Single = std::function<QJsonObject(SqlServerDemoInstance &, const QStringList &)>;

private:
    void addCatalogue(const QString &service, const QString &method, const QStringList &names,
        const Catalogue &make);
    void addSingle(const QString &service, const QString &method, const QStringList &names,
        const Single &answer, const QList<int> &optional = {});
    void addCatalogues();
    void addObjectCatalogues();
    void addServerCatalogues();
    void addScripts();
    void addTableCalls();

    // The copy of the instance that the caller's login works on; nullptr
    // and *error when none can be made.
    SqlServerDemoInstance *loginInstance(const DemoBridge::Call &call, QString *error);
    static bool checkDatabase(
        const SqlServerDemoInstance &db, const QString &database, QString *error);
    static bool checkTable(const SqlServerDemoInstance &db, const QString &database,
        const QString &schema, const QString &table, QString *error);
    DemoBridge::Written execute(const DemoBridge::Call &call);
    // One system procedure's tables, or false with *error.
    bool systemProcedure(SqlServerDemoInstance &db, const QString &database,
        const QString &procedure, const QString &argument, QList<SqlServerDemoTable> *tables,
        QString *message, QString *error);

    DemoBridge &m_bridge;
    SqlServerDemoInstance m_instance;
    LoginCopies<SqlServerDemoInstance> m_copies;
};
