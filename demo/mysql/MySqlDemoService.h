#pragma once

#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoService.h"
#include "demo/bridge/ServerLogins.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <map>

class MariaDbServer;
class MatrixReplyWriter;
class QSqlDatabase;
class QSqlQuery;

// The MySQL module's calls of the demo bridge, answered by a real MariaDB
// server (MariaDbServer): the login is checked by MariaDB itself, the
// catalogue comes from information_schema (the users from mysql.user),
// "Script" from SHOW CREATE, and "Execute" runs the text.
//
// Every service type is "Velmora.Bridge.MySql.<Service>, Velmora.Bridge.MySql"
// (serviceType()). After the login every call is paged (POST api/BridgeMatrix)
// and its parameters are [application token, ...] as listed.
//
// Login, single call, Connection "GetToken":
//   [host, port, user, character set, password encrypted with the bridge
//   token, bridge token] -> Rows [application token]. The host must be
//   127.0.0.1, localhost or ::1 (the server has no port, so the port is not
//   read); the password is checked by MariaDB, whose refusal ("Access
//   denied for user 'demo'@'localhost' (using password: YES)") is the
//   reply's Message; a character set MariaDB does not know is refused with
//   "Unknown character set: 'name'". Replies always travel as UTF-8. The
//   server's administrators are refused whatever the password
//   (administratorMessage()), however their names are written (MariaDB
//   takes a pair of single quotes off a name), as are an empty user name
//   and one holding a control character (LoginName).
//
// Catalogue calls: one table, named after the method; rows in the order
// given; the key columns (first) are those the screens read.
//   Database "Databases"   []                       SCHEMA_NAME, DEFAULT_CHARACTER_SET_NAME,
//                                                   DEFAULT_COLLATION_NAME
//   User "GetAllUsers"     []                       USER, HOST, PLUGIN, PASSWORD_EXPIRED,
//                                                   MAX_USER_CONNECTIONS
//   Table "Tables"         [schema]                 TABLE_NAME, TABLE_SCHEMA, ENGINE, TABLE_ROWS,
//                                                   DATA_LENGTH, INDEX_LENGTH, AUTO_INCREMENT,
//                                                   CREATE_TIME, UPDATE_TIME, TABLE_COLLATION,
//                                                   TABLE_COMMENT
//   Table "Columns",       [table or view, schema]  COLUMN_NAME, TABLE_NAME, ORDINAL_POSITION,
//   View "Columns"                                  COLUMN_TYPE, DATA_TYPE,
//                                                   CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION,
//                                                   NUMERIC_SCALE, IS_NULLABLE ("YES"/"NO"),
//                                                   IS_PRIMARYKEY ("Yes"/"No"), COLUMN_KEY,
//                                                   EXTRA ("auto_increment"...), COLUMN_DEFAULT,
//                                                   CHARACTER_SET_NAME, COLLATION_NAME,
//                                                   COLUMN_COMMENT
//   Table "Browse"         [table, schema]          the table's own columns and rows (in
//                                                   primary key order)
//   Table "Indexes"        [table, schema]          INDEX_NAME, TABLE_NAME, NON_UNIQUE,
//   Database "Indexes"     [schema]                 INDEX_TYPE, COLUMN_NAMES, INDEX_COMMENT
//   Table "IndexColumns",  [index, table, schema]   COLUMN_NAME, INDEX_NAME, TABLE_NAME,
//   Database "IndexColumns"                         SEQ_IN_INDEX, COLLATION, SUB_PART, NULLABLE,
//                                                   NON_UNIQUE
//   Table "Constraints"    [table, schema]          CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME,
//                                                   REFERENCED_TABLE_NAME, UPDATE_RULE,
//                                                   DELETE_RULE, CHECK_CLAUSE
//   Table "ConstraintColumns" [constraint, table, schema]
//                                                   COLUMN_NAME, CONSTRAINT_NAME, TABLE_NAME,
//                                                   ORDINAL_POSITION, REFERENCED_TABLE_SCHEMA,
//                                                   REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME
//   Table "Triggers"       [table, schema]          TRIGGER_NAME, EVENT_OBJECT_TABLE,
//   Database "Triggers"    [schema]                 ACTION_TIMING, EVENT_MANIPULATION,
//                                                   ACTION_ORDER, CREATED, DEFINER
//   View "Views"           [schema]                 TABLE_NAME, TABLE_SCHEMA, IS_UPDATABLE,
//                                                   CHECK_OPTION, SECURITY_TYPE, DEFINER,
//                                                   ALGORITHM
//   Procedure or Function "Procedures" / "Functions" [schema]
//                                                   SPECIFIC_NAME, ROUTINE_NAME, ROUTINE_TYPE,
//                                                   DTD_IDENTIFIER (a function's result),
//                                                   SQL_DATA_ACCESS, SECURITY_TYPE,
//                                                   IS_DETERMINISTIC, DEFINER, CREATED,
//                                                   LAST_ALTERED, ROUTINE_COMMENT
//   Procedure "Arguments", [routine, schema]        PARAMETER_NAME, SPECIFIC_NAME,
//   Function "Arguments"   (that kind's routine)    ORDINAL_POSITION, PARAMETER_MODE, DATA_TYPE,
//                                                   DTD_IDENTIFIER, ROUTINE_TYPE (no result row)
// Paging as the wire model has it: the first table of "Tables" gives Page,
// PageSize (else the call's PageSize; -1 or 0: every row on one page),
// Filters (Column, Operator as its English wire word, Value, AndOr; joined
// in order, SQL's precedence) and Sorts (before the call's own order). The
// reply gives CurrentPage (the page asked for, within 1..TotalPages),
// TotalPages (at least 1) and an Id that stays the same for one query.
// Column values are bound and names quoted, so neither can change the
// statement; an unknown column is MariaDB's error.
//
// Database "Script" [name, schema, entity] -> one table "Script" of one row:
//   the object's name column (as SHOW CREATE names it) and "CREATE <entity>"
//   holding SHOW CREATE's statement; entity TABLE, VIEW, PROCEDURE, FUNCTION
//   or TRIGGER, any other is refused.
// Script "Execute" [text, flag, database] runs the text (several statements
//   allowed) in that database ("": none). Flag "S": no tables, Message "n
//   rows affected."; any other flag: one table per result set ("Table",
//   "Table1", ...), Message "n rows returned." (or "n rows affected." when
//   nothing returned rows). Every row on one page. The text always runs in
//   the login's own session, which keeps its transaction, settings, locks,
//   variables, prepared statements and temporary tables from call to call:
//   in a database after USE of it, in none as the session stands (in none
//   for a new login, else where the last text left it). Nothing else runs
//   on the session between two texts, so a text reads what the last one
//   left (FOUND_ROWS(), LAST_INSERT_ID(), warnings; ROW_COUNT() is USE's
//   own in a text with a database). No other call changes the session's
//   database: they name their schema. The bridge reads and writes in
//   utf8mb4: a text that leaves the connection's character set changed
//   (SET NAMES, SET CHARACTER SET, character_set_client, _connection or
//   _results, or collation_connection to a collation of another set), as
//   MariaDB reports in its reply to the statement that changed it (session
//   state tracking), has what it changed set back after it, which the
//   reply's Message says: the connection to the utf8mb4 collation the
//   session was last in, as MariaDB reported it (SET NAMES and SET
//   CHARACTER SET report none: after them, utf8mb4's own). The results of
//   such a text read after the change are decoded from the set they come
//   in. A login that turns that tracking off
//   (session_track_system_variables) is no longer watched. The other calls'
//   statements answer in whatever utf8mb4 collation the session is in.
//
// The table designer's single calls (Table service):
//   "DataTypes" [] -> Rows [the type names]
//   "CreateTable" / "AlterTable" [table, schema, column table] -> Rows [the
//   statement]: CREATE TABLE, or one ALTER TABLE taking the table as MariaDB
//   has it to the columns sent; written, never run (MySqlDesignerDdl).
//   Creating a table that exists, or altering one that does not, is refused.
//
// Values: whole numbers and decimals of up to 15 digits as JSON numbers,
// numbers a JSON reader would round (longer decimals, BIGINT UNSIGNED past
// the 64-bit range) as text, dates and times as MariaDB writes them, binary
// data as "0x" and hexadecimal digits, BIT as a number, NULL as null; a
// column's Type is MariaDB's type name. Execute reads its results straight
// from MariaDB's client library, value by value as sent; the catalogue
// calls and Browse read theirs through Qt's driver, which gives text of a
// binary collation (the names in mysql.user) as bytes, written as text
// when they are readable UTF-8, and BIT values as text, whole only where
// every byte is below 0x80 (null otherwise). A failing statement answers
// Success false with MariaDB's own message.
//
// A statement runs within the call's bound (CallBound): past it the server
// is told to KILL QUERY, and one that does not heed it has its connection
// killed, which ends the login (the next call is told to log in again).
//
// Each login keeps its own connection with its credentials, and the bridge
// KeptConnections over all logins (ServerLogins): when a login is accepted
// (after every check, its character set's too) and one more is needed,
// another login is ended, one inside no transaction first, the least
// recently used first, and its next call is told to log in again; a login
// refused ends no other. A login whose connection the server ended (KILL
// CONNECTION, wait_timeout) is told so at its next call and ended; neither
// the bridge nor MariaDB's client opens a connection again behind its
// login's back. Calls with a token of another kind of server are refused.
// Runs on the demo bridge's thread, whose handlers it registers at
// construction (the MySQL login replacing the demo data's); lives no longer
// than the bridge and the server.
class MySqlDemoService : public DemoService
{
public:
    MySqlDemoService(DemoBridge &bridge, const MariaDbServer &server);
    ~MySqlDemoService() override;

    // The service on the program's MariaDB server (MariaDbServer::shared);
    // nullptr when there is none.
    static std::unique_ptr<DemoService> start(DemoBridge &bridge, QString *note);
    MySqlDemoService(const MySqlDemoService &) = delete;
    MySqlDemoService &operator=(const MySqlDemoService &) = delete;

    // "Velmora.Bridge.MySql.<service>, Velmora.Bridge.MySql".
    static QString serviceType(const QString &service);
    static QString foreignHostMessage();
    static QString notLoggedInMessage();
    static QString administratorMessage(const QString &user);
    // Connections kept open at once, over all logins.
    static constexpr int KeptConnections = 8;

    // One catalogue call: its services, method, parameters and statement.
    struct Catalogue;

private:
    struct Login
    {
        QString connection; // the QSqlDatabase's name
        QString user;
        QString password;
        bool open = false;
        // The utf8mb4 collation its session was last in, as MariaDB
        // reported it; empty: utf8mb4's own.
        QByteArray collation;

        int connections() const { return open ? 1 : 0; }
        bool inTransaction() const;
        void close();
    };

    QJsonObject logIn(const DemoBridge::Call &call);
    // The caller's login, whose connection stands; nullptr with *error when
    // there is none (the login ended when the server ended its connection).
    Login *loginOf(const DemoBridge::Call &call, QString *error);
    DemoBridge::Written catalogue(const DemoBridge::Call &call, const Catalogue &entry);
    DemoBridge::Written browse(const DemoBridge::Call &call);
    QJsonObject designedTable(const DemoBridge::Call &call, bool create);
    DemoBridge::Written script(const DemoBridge::Call &call);
    DemoBridge::Written execute(const DemoBridge::Call &call);
    // One page of `base` (a SELECT with `binds` for its ?), filtered and
    // sorted as the request asks.
    DemoBridge::Written page(const DemoBridge::Call &call, QSqlDatabase &db, const QString &table,
        const QString &base, const QVariantList &binds, const QStringList &order);
    static void writeResult(MatrixReplyWriter &writer, QSqlQuery &query, const QString &table,
        quint64 currentPage, quint64 totalPages);

    DemoBridge &m_bridge;
    const MariaDbServer &m_server;
    ServerLogins<Login> m_logins; // by application token
    int m_connections = 0;
};
