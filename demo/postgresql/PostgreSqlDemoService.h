#pragma once

#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoService.h"
#include "demo/bridge/ServerLogins.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <map>

class MatrixReplyWriter;
class PostgreSqlServer;
typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

// The PostgreSQL module's calls of the demo bridge, answered by a real
// PostgreSQL server (PostgreSqlServer) through libpq: the login is checked
// by PostgreSQL itself, the catalogue comes from pg_catalog and
// information_schema, "Script" from the server's own definition functions
// (pg_get_viewdef, pg_get_functiondef, pg_get_indexdef, pg_get_triggerdef,
// pg_get_constraintdef, pg_get_ruledef; a table's from its columns and
// constraints), and "Execute" runs the text.
//
// Every service type is "Velmora.Bridge.PostgreSql.<Service>,
// Velmora.Bridge.PostgreSql" (serviceType()). After the login every call is
// paged (POST api/BridgeMatrix) and its parameters are [application token,
// database, ...]: one login serves every database of the server.
//
// Login, single call, Connection "GetToken":
//   [host, port, user, password encrypted with the bridge token, bridge
//   token] -> Rows [application token]. The host must be 127.0.0.1,
//   localhost or ::1 (the server has no port, so the port is not read);
//   PostgreSQL's refusal ("password authentication failed for user ...") is
//   the reply's Message. The server's administrators are refused whatever
//   the password (administratorMessage()), as are an empty user name and
//   one holding a control character (LoginName).
//
// Catalogue calls: one table named after the method; the key columns
// (first) are those the screens read.
//   Database "Databases"  []                          datname, owner, encoding, datcollate,
//                                                     datconnlimit
//   User "GetAllUsers"    []                          usename, usesysid, usecreatedb, usesuper,
//                                                     valuntil
//   Database "Schemas"    [db]                        schema_name, schema_owner
//   Database "Domains"    [db, schema]                domain_name, data_type,
//                                                     character_maximum_length, domain_default
//   Database "DomainConstraints" [db, domain, schema] constraint_name, domain_name, check_clause
//   Function "Functions"  [db, schema]                routine_name, specific_name, data_type,
//                                                     external_language
//   Function "Arguments"  [db, specific name, schema] parameter_name, specific_name,
//                                                     ordinal_position, parameter_mode, data_type
//   Database "Sequences"  [db, schema]                sequence_name, data_type, start_value,
//                                                     minimum_value, maximum_value, increment
//   Table "Tables"        [db, schema]                table_name, table_schema, owner, rows
//   Database "Triggers"   [db, schema]                trigger_name, event_object_table,
//                                                     action_timing, events, action_statement
//   View "Views"          [db, schema]                table_name, table_schema, is_updatable,
//                                                     check_option
//   Database "Indexes"    [db, schema]                indexname, tablename, schemaname, indexdef
//   Database "IndexColumns", [db, index, table]       column_name, indexname, table_name,
//   Table "IndexColumns"                              position
//   Table "Columns",      [db, table or view, schema] column_name, table_name, ordinal_position,
//   View "Columns"                                    data_type, character_maximum_length,
//                                                     numeric_precision, numeric_scale,
//                                                     is_nullable, column_default
//   Table "Indexes"       [db, table, schema]         indexname, tablename, schemaname, indexdef
//   Table "Constraints"   [db, table, schema]         constraint_name, table_name,
//                                                     constraint_type, definition
//   Table "ConstraintColumns" [db, constraint, table] column_name, constraint_name, table_name,
//                                                     position
//   Table "Triggers"      [db, table, schema]         trigger_name, table_name, action_timing,
//                                                     events, action_statement
//   Table "Rules"         [db, table, schema]         rulename, table_name, definition
//   Table "Browse"        [db, table, schema]         the table's own columns and rows (in
//                                                     primary key order)
// Paging, filters and sorts as the MySQL service reads them.
//
// Database "Script" [db, [key values], schema, entity] -> one table "Script"
//   of one row with the column "text": TABLE [table], VIEW [view], FUNCTION
//   [name], INDEX [index], TRIGGER [trigger, table], CONSTRAINT
//   [constraint, table], RULE [rule, table], DOMAINCONSTRAINT [constraint].
// Script "Execute" [text, flag, db] runs the text in that database ("": the
//   login's own). Flag "S": no tables, Message "n rows affected."; any other
//   flag: one table per result set ("Table", "Table1", ...), Message "n rows
//   returned.". Every row on one page.
//
// A COPY whose data would travel beside the statement answers Success false
// with a message saying so: one from STDIN is ended as failed, which rolls
// back the text (copyFromStdinMessage); the rows of one to STDOUT are read
// and dropped while the server runs the rest of the text
// (copyToStdoutMessage). The login goes on with its next call.
//
// Values: integers and decimals of up to 15 digits as JSON numbers, longer
// decimals as text, booleans as 1 and 0, dates and times as PostgreSQL
// writes them, bytea as "0x" and hexadecimal digits, NULL as null; a
// column's Type is PostgreSQL's type name. Names are quoted and values
// bound, so neither can change a statement. A failing statement answers
// Success false with PostgreSQL's own message.
//
// A statement runs within the call's bound (CallBound): past it the server
// is asked to cancel it, and one that does not heed the cancel has its
// session ended, which ends the login (the next call is told to log in
// again). A statement that the server ran to its end (it answered no error)
// is answered as it ran, though the bound passed while its reply went out.
// Its notices (RAISE NOTICE) go to standard error, at most NoticeBytes of
// them for a call.
//
// A login that LISTENs has the notifications the server sends it taken and
// dropped as they come (the studio shows none), so that none piles up in
// the bridge's memory.
//
// Each login keeps a connection per database it has used, and the bridge
// KeptConnections over all logins (ServerLogins): when one more is needed,
// another login is ended, one inside no transaction first, the least
// recently used first, and its next call is told to log in again. A login
// whose connection the server ended (pg_terminate_backend, a time-out) is
// told so at its next call and ended; a connection is never opened again
// behind its login's back. A connection waits for its database no longer
// than the call's bound. The user name is checked as libpq sends it
// (LoginName). Runs on the demo bridge's thread; lives no longer than the
// bridge and the server.
class PostgreSqlDemoService : public DemoService
{
public:
    PostgreSqlDemoService(DemoBridge &bridge, const PostgreSqlServer &server);
    ~PostgreSqlDemoService() override;
    PostgreSqlDemoService(const PostgreSqlDemoService &) = delete;
    PostgreSqlDemoService &operator=(const PostgreSqlDemoService &) = delete;

    static std::unique_ptr<DemoService> start(DemoBridge &bridge, QString *note);

    static QString serviceType(const QString &service);
    static QString foreignHostMessage();
    static QString notLoggedInMessage();
    static QString administratorMessage(const QString &user);
    static constexpr qsizetype NoticeBytes = 4096;
    // Connections kept open at once, over all logins and their databases.
    static constexpr int KeptConnections = 16;
    // What Execute answers for a COPY whose data would travel beside the
    // statement, which the studio neither sends nor takes.
    static QString copyFromStdinMessage();
    static QString copyToStdoutMessage();

    struct Catalogue;

private:
    struct Login
    {
        QString user;
        QString password;
        std::map<QString, PGconn *> databases; // by name; "" is the login's own

        int connections() const { return int(databases.size()); }
        bool inTransaction() const;
        void close();
    };

    // The notices shown for the current call.
    struct Notices
    {
        qsizetype shown = 0;
        bool cut = false;
    };
    static void showNotice(void *budget, const char *message);

    QJsonObject logIn(const DemoBridge::Call &call);
    // A new connection of the login's, its notices bounded.
    PGconn *connectLogin(const Login &login, const QString &database, QString *error);
    // The caller's connection to `database`, opened when the login has none
    // there yet; nullptr with *error (the login ended when the server ended
    // its connection).
    PGconn *connectionOf(const DemoBridge::Call &call, const QString &database, QString *error);
    // After a call of the token's login: the notifications it was sent are
    // dropped, and the login ended when a connection of its is gone.
    void afterCall(const QString &token);
    DemoBridge::Written catalogue(const DemoBridge::Call &call, const Catalogue &entry);
    DemoBridge::Written browse(const DemoBridge::Call &call);
    DemoBridge::Written script(const DemoBridge::Call &call);
    DemoBridge::Written execute(const DemoBridge::Call &call);
    DemoBridge::Written page(const DemoBridge::Call &call, PGconn *connection,
        const QString &table, const QString &base, const QStringList &binds,
        const QStringList &order);

    DemoBridge &m_bridge;
    const PostgreSqlServer &m_server;
    ServerLogins<Login> m_logins; // by application token
    Notices m_notices;
};
