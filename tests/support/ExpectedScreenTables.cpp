/*
 * Holds the screen tables that tests expect for each module, one function per module, each
 * returning the module constant and its rows in the order written. A row gives a screen or action
 * identifier, its title, image and entity names, and the button numbers every device shows. It
 * also gives a tablet's extras and a phone's extras, then the class names of its row view and
 * alternate row view. The three names below stand for the row views most rows use, so changing one
 * changes every row that takes it.
 */
#include "support/ScreenTableCheck.h"

#include "screens/ScreenIdentifiers.h"

// Each row: id, title, image, entity, buttons on every device, a tablet's
// extras, a phone's extras, row view, alternate row view.

namespace {

// Most list screens take Columns as the row view with Generic as the alternate, or the other way
// round. Which way varies per screen: MySQL Databases is Generic then Columns, while MySQL Users
// is Columns then Generic.
const char *const Columns = "ColumnsRowViewController";
// Generic is also the row view of the home and object hub screens, which pair it with None as the
// alternate.
const char *const Generic = "GenericRowViewController";
// None fills a row-view slot where a screen expects no class. Hubs, browse, add/edit and event log
// screens have no alternate, and query, source and action rows have neither view.
const char *const None = "";

} // namespace

// In MySQL, the home and database hubs and the table home show only buttons 5 and 12. Object lists
// share 4, 5, 7, 12, 27, 35, 40, and exactly those naming an entity (TABLE, VIEW, PROCEDURE,
// FUNCTION, TRIGGER) add 8. The browse screen drops 35 and has no alternate view. The add/edit
// screen shows 1, 2, 3, 8, 12, 40 with Columns and no alternate.
ExpectedScreenTable ExpectedScreenTables::mySql()
{
    // Tables is the only MySQL row with device extras: a tablet also shows 1, 2, 3 and a phone
    // shows 30. The two query rows close the list and recur, identical, at the end of the
    // PostgreSQL, DB2, SQL Server and Oracle tables. The database query shows 12 and 40, and the
    // studio shows 9, 12, 31, 32, both with no row view.
    return { APP_MYSQL,
        {
            { "SCREEN_MYSQL_HOME", "Objects", "", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_MYSQL_DATABASES", "Databases", "databases", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_MYSQL_USERS", "Users", "users", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_DATABASE", "Objects", "database", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_MYSQL_TABLE", "Tables", "tables", "TABLE", { 4, 5, 7, 8, 12, 27, 35, 40 }, { 1, 2, 3 }, { 30 }, Columns, Generic },
            { "SCREEN_MYSQL_TABLE_ADD_EDIT_ID", "Table", "", "", { 1, 2, 3, 8, 12, 40 }, {}, {}, Columns, None },
            { "SCREEN_MYSQL_TABLE_HOME", "Objects", "", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_MYSQL_VIEW", "Views", "views", "VIEW", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_PROCEDURE", "Procedures", "procedures", "PROCEDURE", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_FUNCTION", "Functions", "functions", "FUNCTION", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_INDEX", "Indexes", "indexes", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_TRIGGER", "Triggers", "triggers", "TRIGGER", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_TABLE_COLUMN", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_TABLE_BROWSE_ID", "Browse", "columns", "", { 4, 5, 7, 12, 27, 40 }, {}, {}, Columns, None },
            { "SCREEN_MYSQL_TABLE_INDEX", "Indexes", "indexes", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_TABLE_CONSTRAINT", "Constraints", "constraints", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_TABLE_TRIGGER", "Triggers", "triggers", "TRIGGER", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_INDEX_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_TABLE_INDEX_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_TABLE_CONSTRAINT_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "Columns", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_PROCEDURE_ARGUMENTS", "Arguments", "arguments", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_MYSQL_FUNCTION_ARGUMENTS", "Arguments", "arguments", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_QUERY_DATABASE", "Query", "", "", { 12, 40 }, {}, {}, None, None },
            { "SCREEN_QUERY_STUDIO", "Query", "", "", { 9, 12, 31, 32 }, {}, {}, None, None },
        } };
}

// PostgreSQL follows the MySQL button pattern: hubs show 5 and 12, lists show 4, 5, 7, 12, 27, 35,
// 40 plus 8 exactly where an entity is named, and browse drops 35. Unlike MySQL, its index screens
// carry the entity INDEX and so show 8. Constraints use CONSTRAINT on tables but DOMAINCONSTRAINT
// on domains.
ExpectedScreenTable ExpectedScreenTables::postgreSql()
{
    // No PostgreSQL row has device extras, the tables screen included. The schema list sits under
    // the image "database" while the schema hub uses "schemas". Both the schema list and the
    // databases list take Generic as the row view with Columns as the alternate.
    return { APP_POSTGRESQL,
        {
            { "SCREEN_POSTGRESQL_HOME", "Objects", "", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_POSTGRESQL_DATABASES", "Databases", "databases", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_POSTGRESQL_USERS", "Users", "users", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_SCHEMA", "Schemas", "database", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_POSTGRESQL_SCHEMA_HOME", "Objects", "schemas", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_POSTGRESQL_SCHEMA_DOMAIN", "Domains", "domains", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_SCHEMA_FUNCTION", "Functions", "functions", "FUNCTION", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_SCHEMA_SEQUENCE", "Sequences", "sequences", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_SCHEMA_TABLE", "Tables", "tables", "TABLE", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_SCHEMA_TRIGGER", "Triggers", "triggers", "TRIGGER", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_SCHEMA_VIEW", "Views", "views", "VIEW", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_SCHEMA_INDEX", "Indexes", "indexes", "INDEX", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_SCHEMA_INDEX_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_DOMAIN_CONSTRAINT", "Constraints", "constraints", "DOMAINCONSTRAINT", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_TABLE_HOME", "Objects", "", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_POSTGRESQL_TABLE_COLUMN", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_TABLE_BROWSE_ID", "Browse", "columns", "", { 4, 5, 7, 12, 27, 40 }, {}, {}, Columns, None },
            { "SCREEN_POSTGRESQL_TABLE_INDEX", "Indexes", "indexes", "INDEX", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_TABLE_CONSTRAINT", "Constraints", "constraints", "CONSTRAINT", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_TABLE_TRIGGER", "Triggers", "triggers", "TRIGGER", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_TABLE_RULE", "Rules", "rules", "RULE", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_CONSTRAINT_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_INDEX_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_VIEW_COLUMN", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_POSTGRESQL_FUNCTION_ARGUMENTS", "Arguments", "arguments", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_QUERY_DATABASE", "Query", "", "", { 12, 40 }, {}, {}, None, None },
            { "SCREEN_QUERY_STUDIO", "Query", "", "", { 9, 12, 31, 32 }, {}, {}, None, None },
        } };
}

// DB2 keeps the same button sets, and 8 appears only on the five screens that name an entity:
// tables, table constraints, views, procedures and functions. Its trigger and index screens name
// no entity and so lack 8, unlike the trigger screens of MySQL and PostgreSQL.
ExpectedScreenTable ExpectedScreenTables::db2()
{
    // The application objects and security hubs show 5 and 12 like the other hubs. Procedure and
    // function argument lists are titled "Columns" while struct type arguments are titled
    // "Arguments". Aliases and nicknames share the image "aliases", and struct and distinct types
    // share "types". As in PostgreSQL, no row has device extras.
    return { APP_DB2,
        {
            { "SCREEN_DB2_SCREEN_DB2_SCHEMA", "Schemas", "db2", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_DB2_SCHEMA_HOME", "Objects", "schemas", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_DB2_TABLE", "Tables", "tables", "TABLE", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_TABLE_HOME", "Objects", "", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_DB2_TABLE_COLUMN", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_TABLE_BROWSE", "Browse", "columns", "", { 4, 5, 7, 12, 27, 40 }, {}, {}, Columns, None },
            { "SCREEN_DB2_TABLE_INDEX", "Indexes", "indexes", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_TABLE_INDEX_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_TABLE_CONSTRAINT", "Constraints", "constraints", "CONSTRAINT", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_TABLE_CONSTRAINT_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_TABLE_TRIGGER", "Triggers", "triggers", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_VIEW", "Views", "views", "VIEW", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_VIEW_HOME", "Objects", "", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_DB2_VIEW_COLUMN", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_VIEW_TRIGGER", "Triggers", "triggers", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_ALIASE", "Aliases", "aliases", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_NICKNAME", "NickNames", "aliases", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_TRIGGER", "Triggers", "triggers", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_INDEX", "Indexes", "indexes", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_INDEX_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_TABLESPACE", "Table Spaces", "tablespaces", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_APPLICATION_OBJECTS", "Application Objects", "objects", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_DB2_APPLICATION_OBJECT_PROCEDURE", "Procedures", "procedures", "PROCEDURE", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_PROCEDURE_ARGUMENTS", "Columns", "arguments", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_APPLICATION_OBJECT_FUNCTION", "Functions", "functions", "FUNCTION", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_FUNCTION_ARGUMENTS", "Columns", "arguments", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_APPLICATION_OBJECT_PACKAGE", "Packages", "packages", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_APPLICATION_OBJECT_STRU_TYPE", "Struct Types", "types", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_STRUCT_TYPE_ARGUMENTS", "Arguments", "arguments", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_APPLICATION_OBJECT_DIST_TYPE", "Distinct Types", "types", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_USERGROUPS", "Security", "securities", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_DB2_USER_GROUP_USER", "Users", "users", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_DB2_USER_GROUP_GROUP", "Groups", "groups", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_QUERY_DATABASE", "Query", "", "", { 12, 40 }, {}, {}, None, None },
            { "SCREEN_QUERY_STUDIO", "Query", "", "", { 9, 12, 31, 32 }, {}, {}, None, None },
        } };
}

// Access hubs differ from the other database modules: the home and table home screens show button
// 12 only, not 5 and 12. Each object list naming an entity (tables, indexes, queries, relations,
// forms, reports, modules, macros) shows 4, 5, 7, 8, 12, 27, 35, 40. Those lists take Generic as
// the row view with Columns as the alternate, and the column lists under them reverse that
// pairing.
ExpectedScreenTable ExpectedScreenTables::access()
{
    // Access has the query studio row but no database query row, and its browse screen drops 35
    // and has no alternate view, as in the other modules.
    return { APP_ACCESS,
        {
            { "SCREEN_ACCESS_HOME", "Home", "", "", { 12 }, {}, {}, Generic, None },
            { "SCREEN_ACCESS_TABLE", "Tables", "tables", "TABLE", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_ACCESS_TABLE_HOME", "Home", "", "", { 12 }, {}, {}, Generic, None },
            { "SCREEN_ACCESS_TABLE_COLUMN", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ACCESS_TABLE_BROWSE", "Browse", "columns", "", { 4, 5, 7, 12, 27, 40 }, {}, {}, Columns, None },
            { "SCREEN_ACCESS_TABLE_INDEX", "Indexes", "indexes", "INDEX", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_ACCESS_INDEX_COUMN", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ACCESS_QUERY", "Queries", "queries", "QUERY", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_ACCESS_QUERY_COLUMN", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ACCESS_RELATION", "Relations", "relations", "RELATION", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_ACCESS_RELATION_COLUMN", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ACCESS_FORM", "Forms", "forms", "FORM", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_ACCESS_REPORT", "Reports", "reports", "REPORT", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_ACCESS_MODULE", "Modules", "modules", "MODULE", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_ACCESS_MACRO", "Macros", "macros", "MACRO", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_QUERY_STUDIO", "Query", "", "", { 9, 12, 31, 32 }, {}, {}, None, None },
        } };
}

// The SQL Server hubs show 5 and 12 with Generic and no alternate: home, database, table and view
// homes, programmability, functions, types, security, roles, server objects, management and agent.
// Its lists extend the common set. Databases and tables add 13, and 25 appears only alongside 8.
// Synonyms, stored procedures, rules, defaults and database users carry 8 and 25 without naming an
// entity.
ExpectedScreenTable ExpectedScreenTables::sqlServer()
{
    // Entity names here are plurals or type names in mixed case (Tables, Keys, AggregateFunctions,
    // UserDefinedTableType), and the statistics screens name Statistics without showing 8. Agent
    // jobs add 14 and 15, while log archives, like browse, drop 35 and have no alternate. Only the
    // tables screen has device extras: 1, 2, 3 on a tablet and 30 on a phone, as in MySQL and
    // Oracle.
    return { APP_SQLSERVER,
        {
            { "SCREEN_SQLSERVER_HOME", "Objects", "", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_DATABASE_HOME", "Objects", "database", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_TABLE_HOME_ID", "Objects", "", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_VIEW_HOME_ID", "Objects", "", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_DATABASE_PROGRAMMABILITY", "Programmability", "procedures", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_PROG_FUNCTION_ID", "Functions", "functions", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_PROG_TYPE_ID", "Types", "types", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_DATABASE_SECURITY", "Security", "securities", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_DB_SECURITY_ROLE_ID", "Roles", "groups", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_SECURITY", "Security", "securities", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_SERVER_OBJECTS", "Server Objects", "objects", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_MANAGEMENT", "Management", "management", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_AGENT", "Agent", "agents", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_SQLSERVER_DATABASES", "Databases", "databases", "", { 4, 5, 7, 12, 13, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_SQLSERVER_DATABASE_TABLE", "Tables", "tables", "Tables", { 4, 5, 7, 8, 12, 13, 25, 27, 35, 40 }, { 1, 2, 3 }, { 30 }, Columns, Generic },
            { "SCREEN_SQLSERVER_TABLE_COLUMN_ID", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_TABLE_BROWSE_ID", "Browse", "columns", "", { 4, 5, 7, 12, 27, 40 }, {}, {}, Columns, None },
            { "SCREEN_SQLSERVER_TABLE_KEY_ID", "Keys", "securities", "Keys", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_TABLE_CONSTRAINT_ID", "Constraints", "constraints", "Constraints", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_TABLE_TRIIGER_ID", "Triggers", "triggers", "Triggers", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_TABLE_INDEX_ID", "Indexes", "indexes", "Indexes", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_TABLE_STATISTIC_ID", "Statistics", "statistics", "Statistics", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_DATABASE_VIEW", "Views", "views", "Views", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_VIEW_COLUMN_ID", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_VIEW_TRIGGER_ID", "Triggers", "triggers", "Triggers", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_VIEW_INDEX_ID", "Indexes", "indexes", "Indexes", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_VIEW_STATISTIC_ID", "Statistics", "statistics", "Statistics", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_DATABASE_SYNONYM", "Synonyms", "aliases", "", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID", "Stored Procedures", "procedures", "", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_STOREDPROCEDURE_PARAMETER_ID", "Parameters", "arguments", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID", "Aggregate", "functions", "AggregateFunctions", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_PARAMETERS_ID", "Parameters", "arguments", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_FUNCTION_SCALAR_ID", "Scalar", "functions", "Functions", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID", "Parameters", "arguments", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_FUNCTION_TABLE_ID", "Table Valued", "functions", "Functions", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_PROG_DATABASE_TRIGGER_ID", "Triggers", "triggers", "", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_PROG_ASSEMBLY_ID", "Assemblies", "assemblies", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_TYPE_USERDEFINED_DATATYPE_ID", "Data Types", "types", "UserDefinedDataType", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_TYPE_USERDEFINED_TABLETYPE_ID", "Table Types", "types", "UserDefinedTableType", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_TYPE_USERDEFINED_TYPE_ID", "Types", "types", "UserDefinedType", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_TYPE_XMLSCHEMA_ID", "Xml Schema", "schemas", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_PROG_RULE_ID", "Rules", "rules", "", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_PROG_DEFAULT_ID", "Defaults", "defaults", "", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_DB_SECURITY_USER_ID", "Users", "users", "", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_DB_SECURITY_ROLE_APPLICATION_ID", "Application", "appgroups", "ApplicationRole", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_DB_SECURITY_ROLE_DATABASE_ID", "Database", "groups", "DatabaseRole", { 4, 5, 7, 8, 12, 25, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_DB_SECURITY_SCHEMA_ID", "Schemas", "schemas", "", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_DB_SECURITY_ASYMMETRICKEY_ID", "Asymmetric Keys", "securities", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_DB_SECURITY_SYMMETRICKEYID", "Symmetric Keys", "securities", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_DB_SECURITY_DATABSE_AUDIT_SPECIFICATION_ID", "Audit Specification", "databaseaudit", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_SECURITY_LOGIN_ID", "Logins", "users", "", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_SECURITY_SERVER_ROLE_ID", "Server Roles", "groups", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_SECURITY_CREDENTIAL_ID", "Credentials", "users", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_SECURITY_AUDIT_ID", "Audits", "audits", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_SECURITY_SERVER_AUDIT_SPECIFICATION_ID", "Audit Specification", "serverauditspecs", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_BACKUP_DEVICE_ID", "Backup Devices", "backupdevices", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_LOG_ID", "Logs", "logs", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_LOG_ARCHIVE_ID", "Archive", "logs", "", { 4, 5, 7, 12, 27, 40 }, {}, {}, Columns, None },
            { "SCREEN_SQLSERVER_AGENT_JOB_ID", "Jobs", "agents", "", { 4, 5, 7, 8, 12, 14, 15, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_AGENT_JOB__ACTIVITY_ID", "Job Activity", "serverauditspecs", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_AGENT_ALERT_ID", "Alerts", "alerts", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_AGENT_OPERATOR_ID", "Operators", "users", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_AGENT_LOG_ID", "Logs", "logs", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_SQLSERVER_AGENT_LOG_ARCHIVE_ID", "Archive", "logs", "", { 4, 5, 7, 12, 27, 40 }, {}, {}, Columns, None },
            { "SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID", "Table", "", "", { 1, 2, 3, 8, 12, 40 }, {}, {}, Columns, None },
            { "SCREEN_QUERY_DATABASE", "Query", "", "", { 12, 40 }, {}, {}, None, None },
            { "SCREEN_QUERY_STUDIO", "Query", "", "", { 9, 12, 31, 32 }, {}, {}, None, None },
        } };
}

// Oracle's hubs (user, table and view homes) show 5 and 12. Its top-level lists for tables, views,
// packages, procedures, functions, triggers, types and sequences add 10 and 11 to the entity set
// 4, 5, 7, 8, 12, 27, 35, 40. Indexes, synonyms and the per-table and per-view entity lists carry
// 8 without 10 and 11.
ExpectedScreenTable ExpectedScreenTables::oracle()
{
    // Unlike the other Oracle lists, the users list has no image, and it pairs Generic with
    // Columns as the alternate. Package children and the package and function argument lists are
    // titled "Columns", while procedure arguments are titled "Arguments". The tables screen
    // carries the usual device extras. The add/edit, browse and two query rows have the same
    // buttons and views as in MySQL.
    return { APP_ORACLE,
        {
            { "SCREEN_ORACLE_USER_HOME", "Objects", "user", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_ORACLE_TABLE_HOME", "Objects", "", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_ORACLE_VIEW_HOME_ID", "Objects", "", "", { 5, 12 }, {}, {}, Generic, None },
            { "SCREEN_ORACLE_USERS", "Users", "", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_ORACLE_TABLE", "Tables", "tables", "TABLE", { 4, 5, 7, 8, 10, 11, 12, 27, 35, 40 }, { 1, 2, 3 }, { 30 }, Columns, Generic },
            { "SCREEN_ORACLE_VIEW", "Views", "views", "VIEW", { 4, 5, 7, 8, 10, 11, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_INDEX", "Indexes", "indexes", "INDEX", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_INDEX_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_PACKAGE", "Packages", "packages", "PACKAGE", { 4, 5, 7, 8, 10, 11, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_PACKAGE_CHILDREN", "Columns", "procedures", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_PACKAGE_ARGUMENTS", "Columns", "arguments", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_PROCEDURE", "Procedures", "procedures", "PROCEDURE", { 4, 5, 7, 8, 10, 11, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_PROCEDURE_ARGUMENTS", "Arguments", "arguments", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_FUNCTION", "Functions", "functions", "FUNCTION", { 4, 5, 7, 8, 10, 11, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_FUNCTION_ARGUMENTS", "Columns", "arguments", "", { 4, 5, 7, 12, 27, 35 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_TRIGGER", "Triggers", "triggers", "TRIGGER", { 4, 5, 7, 8, 10, 11, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_TYPE", "Types", "types", "TYPE", { 4, 5, 7, 8, 10, 11, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_SEQUENCE", "Sequences", "sequences", "SEQUENCE", { 4, 5, 7, 8, 10, 11, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_SYNONYM", "Synonyms", "aliases", "SYNONYM", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_TABLE_BROWSE_ID", "Browse", "columns", "", { 4, 5, 7, 12, 27, 40 }, {}, {}, Columns, None },
            { "SCREEN_ORACLE_TABLE_COLUMN", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_TABLE_CONSTRAINT", "Constraints", "constraints", "CONSTRAINT", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_TABLE_CONSTRAINT_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_TABLE_INDEX", "Indexes", "indexes", "INDEX", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_TABLE_INDEX_COLUMNS", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_TABLE_TRIGGER", "Triggers", "triggers", "TRIGGER", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_VIEW_COLUMN", "Columns", "columns", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_VIEW_TRIGGER", "Triggers", "triggers", "TRIGGER", { 4, 5, 7, 8, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_DEPENDENCY", "Dependencies", "odependency", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_REFERENCE", "References", "oreference", "", { 4, 5, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_ORACLE_TABLE_ADD_EDIT_ID", "Table", "", "", { 1, 2, 3, 8, 12, 40 }, {}, {}, Columns, None },
            { "SCREEN_QUERY_DATABASE", "Query", "", "", { 12, 40 }, {}, {}, None, None },
            { "SCREEN_QUERY_STUDIO", "Query", "", "", { 9, 12, 31, 32 }, {}, {}, None, None },
        } };
}

// TFS lists use the base set 4, 7, 12, 27, 35, 40, with no 5, and no TFS row names an entity or
// shows 8. Work item lists add 1 and 2, and changeset lists add 16. Builds add 14, build details
// 15, 16, 17, and pending changes 18 and 19. Workspaces and mappings add 3, while source control
// and the work items under builds and changesets add 17.
ExpectedScreenTable ExpectedScreenTables::tfs()
{
    // The collection and changeset-changes screens have an empty title. Collections and projects
    // take Generic with Columns as the alternate, and their hubs show 12 only. The source screen
    // shows 12 and 40 with no row view, like the database modules' query rows.
    return { APP_TFS,
        {
            { "SCREEN_TFS_COLLECTION_ID", "", "collections", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_TFS_COLLECTION_HOME_ID", "Objects", "collections", "", { 12 }, {}, {}, Generic, None },
            { "SCREEN_TFS_PROJECT_ID", "Projects", "projects", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Generic, Columns },
            { "SCREEN_TFS_PROJECT_HOME_ID", "Objects", "projects", "", { 12 }, {}, {}, Generic, None },
            { "SCREEN_TFS_QUERY_ID", "Queries", "workitemqueries", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_EXECUTE_QUERY_ID", "Result", "workitems", "", { 1, 2, 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_WORKITEM_ID", "WorkItems", "workitems", "", { 1, 2, 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_WORKITEM_CHANGESET_ID", "ChangeSets", "thistory", "", { 4, 7, 12, 16, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_BUILD_ID", "Builds", "build", "", { 4, 7, 12, 14, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_BUILD_DETAIL_ID", "Builds", "build", "", { 4, 7, 12, 15, 16, 17, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_BUILD_CHANGESET_ID", "Changesets", "thistory", "", { 4, 7, 12, 16, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_BUILD_WORKITEM_ID", "WorkItems", "workitems", "", { 1, 2, 4, 7, 12, 17, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_CHANGESET_CHANGES_ID", "", "thistory", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_CHANGESET_WORKITEM_ID", "WorkItems", "workitems", "", { 1, 2, 4, 7, 12, 17, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_SOURCE_ID", "Source", "", "", { 12, 40 }, {}, {}, None, None },
            { "SCREEN_TFS_BRANCH_ID", "Branches", "schemas", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_PENDINGSET_ID", "Pending Sets", "pendingsets", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_PENDINGSET_CHANGES_ID", "Pending Changes", "pendingsets", "", { 4, 7, 12, 18, 19, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_LABEL_ID", "Labels", "labels", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_LABEL_ITEMS_ID", "Labels", "labels", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_SOURCE_CONTROL_ID", "SourceControl", "sourcecontrol", "", { 4, 7, 12, 17, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_SOURCECONTROL_HISTORY_ID", "Changesets", "thistory", "", { 4, 7, 12, 16, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_WORKSPACE_ID", "WorkSpaces", "workspace", "", { 3, 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_WORKSPACE_MAPPING_ID", "Mapping", "workspace", "", { 3, 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_USER_ID", "Users", "users", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_GROUP_ID", "Groups", "groups", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_SHELVESET_ID", "ShelveSets", "shelvesets", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID", "Changes", "shelvesets", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
        } };
}

// Windows lists share the TFS base set 4, 7, 12, 27, 35, 40. Services add 14, 15, 22, 23;
// application pools and sites add 14, 15, 23; computers add 15, 23. The hypervisor adds 14, 15,
// 22, 24, ESX adds 14, 15, 24, and user and member-of lists add 1 and 3. The home, event log, IIS
// and directory hubs show 12 only.
ExpectedScreenTable ExpectedScreenTables::windows()
{
    // The three event logs drop 35, add 26 and have no alternate view. Rows whose identifier
    // starts with ACTION_ expect no buttons and no row view, and the save-group action also has an
    // empty title and image.
    return { APP_WINDOWS,
        {
            { "SCREEN_WIN_HOME_ID", "Management", "", "", { 12 }, {}, {}, Generic, None },
            { "SCREEN_WIN_SERVICE_ID", "Services", "services", "", { 4, 7, 12, 14, 15, 22, 23, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_WIN_PROCESS_ID", "Processes", "services", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_WIN_EVENTLOG_ID", "EventLogs", "eventlogs", "", { 12 }, {}, {}, Generic, None },
            { "SCREEN_WIN_EVENTLOG_APPLICATION_ID", "Application", "eventlogs", "", { 4, 7, 12, 26, 27, 40 }, {}, {}, Columns, None },
            { "SCREEN_WIN_EVENTLOG_SYSTEM_ID", "System", "eventlogs", "", { 4, 7, 12, 26, 27, 40 }, {}, {}, Columns, None },
            { "SCREEN_WIN_EVENTLOG_SECURITY_ID", "Security", "eventlogs", "", { 4, 7, 12, 26, 27, 40 }, {}, {}, Columns, None },
            { "SCREEN_WIN_IIS_ID", "IIS", "iis", "", { 12 }, {}, {}, Generic, None },
            { "SCREEN_WIN_IIS_APPLICATION_POOL_ID", "Application Pools", "iisapplicationpool", "", { 4, 7, 12, 14, 15, 23, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_WIN_IIS_SITE_ID", "Sites", "iissite", "", { 4, 7, 12, 14, 15, 23, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_WIN_SITE_APPLICATION_ID", "Applications", "iisapplications", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_WIN_ACTIVE_DIRECTORY_ID", "Active Directory", "activedirectory", "", { 12 }, {}, {}, Generic, None },
            { "SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID", "BuiltIn", "adbuiltin", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID", "Groups", "groups", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID", "Computer", "adcomputer", "", { 4, 7, 12, 15, 23, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID", "Users", "users", "", { 1, 3, 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID", "Active Directory", "", "", { 12 }, {}, {}, Generic, None },
            { "SCREEN_WIN_USER_MEMBEROF_ID", "MemberOf", "groups", "", { 1, 3, 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "ACTION_WIN_USER_SET_PASSWORD_ID", "Set Password", "usersetpassword", "", {}, {}, {}, None, None },
            { "ACTION_WIN_USER_CHANGE_STATE_ID", "Enable/Disable", "userenabledisable", "", {}, {}, {}, None, None },
            { "ACTION_WIN_USER_UNLOCK_ID", "Unlock", "userunlock", "", {}, {}, {}, None, None },
            { "SCREEN_WIN_USER_GROUP_SELECTION_ID", "Select Group", "groups", "", { 4, 7, 12, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "ACTION_WIN_USER_SAVE_GROUP_ID", "", "", "", {}, {}, {}, None, None },
            { "SCREEN_WIN_HYPERVISOR_ID", "HyperVisor", "hypervisor", "", { 4, 7, 12, 14, 15, 22, 24, 27, 35, 40 }, {}, {}, Columns, Generic },
            { "SCREEN_WIN_ESX_ID", "ESX", "esx", "", { 4, 7, 12, 14, 15, 24, 27, 35, 40 }, {}, {}, Columns, Generic },
        } };
}

// Visual Studio names its row views directly instead of using the shared constants. Only its home
// row shows 12, together with 31 and no row view. Every other row shows 4 and 27, and only the
// results row shows 40, alongside 13.
ExpectedScreenTable ExpectedScreenTables::visualStudio()
{
    // The explorer row, with 1, 2, 3, 32 and 35, is the only one using
    // VisualStudioExplorerRowViewController. The unit test class and method lists add 14, and the
    // object browser shows 8 although it names no entity.
    return { APP_VISUALSTUDIO,
        {
            { "SCREEN_VISUALSTUDIO_HOME", "Visual Studio", "", "", { 12, 31 }, {}, {}, None, None },
            { "SCREEN_VISUALSTUDIO_EXPLORER", "Explorer", "", "", { 1, 2, 3, 4, 27, 32, 35 }, {}, {}, "VisualStudioExplorerRowViewController", "ListSelectColumnsRowViewController" },
            { "SCREEN_VISUALSTUDIO_ADD_REFERENCE_SOLUTION", "Add Reference", "workitems", "", { 4, 27 }, {}, {}, "ListSelectRowViewController", None },
            { "SCREEN_VISUALSTUDIO_ADD_GAC", "Add Reference", "workitems", "", { 4, 27, 35 }, {}, {}, "ListSelectColumnsRowViewController", "ListSelectRowViewController" },
            { "SCREEN_VISUALSTUDIO_BUILD_CONFIG", "Configuration", "workitems", "", { 4, 27 }, {}, {}, "ListSelectColumnsRowViewController", None },
            { "SCREEN_VISUALSTUDIO_ERROR_LIST", "Errors", "alerts", "", { 4, 27 }, {}, {}, "ListSelectColumnsRowViewController", None },
            { "SCREEN_VISUALSTUDIO_UNIT_TEST_ID", "Test Classes", "unittests", "", { 4, 14, 27, 35 }, {}, {}, "ListSelectRowViewController", "ListSelectColumnsRowViewController" },
            { "SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID", "Test Methods", "unittests", "", { 4, 14, 27, 35 }, {}, {}, "ListSelectRowViewController", "ListSelectColumnsRowViewController" },
            { "SCREEN_VISUALSTUDIO_RUN_UNIT_TEST_ID", "Results", "unittests", "", { 4, 13, 27, 40 }, {}, {}, "ListSelectColumnsRowViewController", None },
            { "SCREEN_VISUALSTUDIO_REFLECTOR_ID", "Object Browser", "", "", { 4, 8, 27, 35 }, {}, {}, "ListSelectRowViewController", None },
        } };
}

