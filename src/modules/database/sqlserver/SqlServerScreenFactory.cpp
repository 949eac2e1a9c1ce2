/*
 * Declares every screen of the SQL Server module as one ModuleScreenTable. This covers the menu
 * screens, the catalogue screens that list database and server objects through bridge services,
 * the table designer and the query studio. Each row names its bridge type and method, its
 * parameters as (column, screen that supplies it) pairs, its key field, toolbar and image; small
 * helpers build the repeated shapes. The table is built once, on the first call to screenTable.
 * GetScreen asks it for a definition, then rewires the shared function parameters screen when it
 * was opened from the table-valued functions.
 */
#include "modules/database/sqlserver/SqlServerScreenFactory.h"

#include "modules/database/sqlserver/SqlServerBridgeDataController.h"
#include "modules/database/sqlserver/SqlServerBridgeScreenData.h"
#include "modules/database/sqlserver/SqlServerQueryDataController.h"
#include "modules/database/sqlserver/SqlServerScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "screens/MetroDataController.h"
#include "screens/ModuleScreenTable.h"
#include "screens/Parent.h"
#include "screens/ScreenIdentifiers.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/GenericRowViewController.h"

namespace {

using Parameters = QList<QPair<QString, QString>>;

// Screen ids used as parameter sources: references to the shared identifiers where they exist,
// literal ids for the rest.
const QString &Databases = SCREEN_SQLSERVER_DATABASES;
const QString &Tables = SCREEN_SQLSERVER_DATABASE_TABLE;
const QString &Views = SCREEN_SQLSERVER_DATABASE_VIEW;
const QString StoredProcedures = QStringLiteral("SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID");
const QString AggregateFunctions = QStringLiteral("SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID");
const QString &ScalarFunctions = SCREEN_SQLSERVER_FUNCTION_SCALAR_ID;
const QString &TableFunctions = SCREEN_SQLSERVER_FUNCTION_TABLE_ID;
const QString ServerLogs = QStringLiteral("SCREEN_SQLSERVER_LOG_ID");
const QString ServerLogArchive = QStringLiteral("SCREEN_SQLSERVER_LOG_ARCHIVE_ID");
const QString AgentLogs = QStringLiteral("SCREEN_SQLSERVER_AGENT_LOG_ID");
// The tables and views screens begin their Script parameters with a pair that holds this name on
// both sides, ahead of the object's own pairs.
const QString Placeholder = QStringLiteral("PLACEHOLDER_PARAM");

// Column names that the bridge parameters are read by; ArchiveNo and Name also serve as key fields
// of several listing screens.
const QString &Database = SQLSERVER_DATABASE;
const QString &Schema = SQLSERVER_SCHEMA;
const QString &Table = SQLSERVER_TABLE;
const QString &View = SQLSERVER_VIEW;
const QString ArchiveNo = QStringLiteral("ArchiveNo");
const QString Name = QStringLiteral("Name");

// The toolbars: L is the set every catalogue screen has.
const QList<quint32> L = { BUTTON_REFRESH, BUTTON_QUERY, BUTTON_SEARCH, BUTTON_HOME, BUTTON_DETAIL,
    BUTTON_EXPANDCOLLAPSE, BUTTON_SHARE };
// L plus Script, and L plus Script and Help; scripted chooses between the two by whether it is
// given a help command.
const QList<quint32> LScript = L + QList<quint32> { BUTTON_SCRIPT };
const QList<quint32> LScriptHelp = L + QList<quint32> { BUTTON_SCRIPT, BUTTON_HELP };
// L without BUTTON_EXPANDCOLLAPSE, used by Browse and both log archive screens.
const QList<quint32> LWithout35
    = { BUTTON_REFRESH, BUTTON_QUERY, BUTTON_SEARCH, BUTTON_HOME, BUTTON_DETAIL, BUTTON_SHARE };
// The whole toolbar of each menu screen.
const QList<quint32> MenuButtons = { BUTTON_QUERY, BUTTON_HOME };

// The parameters of a screen below a database, a table and a view.
const Parameters InDatabase = { { Database, Databases } };
// Each pair is (column, screen that supplies it). For a table, its name and schema come from the
// tables screen's selected row and the database from the databases screen. Example: a Columns
// screen opened from table Orders, schema dbo, in database Sales asks with Table=Orders,
// Schema=dbo, Database=Sales.
const Parameters InTable = { { Table, Tables }, { Schema, Tables }, { Database, Databases } };
// The same three values for a view, with the name and schema read from the views screen.
const Parameters InView = { { View, Views }, { Schema, Views }, { Database, Databases } };

// Script parameters: the row's key on the screen itself, then the screens
// above it.
Parameters keyIn(const QString &key, const QString &screen, const Parameters &above)
{
    // Example: keyIn("Key", keys, InTable) gives Key from the keys screen first, then Table,
    // Schema and Database exactly as InTable lists them.
    return Parameters { { key, screen } } + above;
}
// A schema-bound object of a database: its name and schema from its own
// screen, the database from the databases screen.
Parameters objectIn(const QString &key, const QString &screen)
{
    // Unlike keyIn over InTable, the Schema comes from the object's own screen rather than from a
    // table or view above it, and only the database is read from higher up.
    return { { key, screen }, { Schema, screen }, { Database, Databases } };
}

ScreenRow menu(const QString &id, const QString &title, const QString &titleField,
    const QStringList &children, const QString &image)
{
    // Every menu gets MenuButtons. Only the homes of the server, a database, a table and a view
    // set a titleField: the server's "name", then the Database, Table and View columns.
    return { .id = id,
        .title = title,
        .titleField = titleField,
        .childScreens = children,
        .buttons = MenuButtons,
        .image = image };
}

QList<ScreenRow> menus()
{
    // The tree: the server home leads to databases, server security, server objects, management
    // and the agent. A database home leads to tables, views, synonyms, programmability and
    // database security; a table or view home leads to its parts; programmability leads on to the
    // functions and types menus.
    return {
        menu(SCREEN_SQLSERVER_HOME, QStringLiteral("Objects"), QStringLiteral("name"),
            { Databases, QStringLiteral("SCREEN_SQLSERVER_SECURITY"),
                QStringLiteral("SCREEN_SQLSERVER_SERVER_OBJECTS"),
                QStringLiteral("SCREEN_SQLSERVER_MANAGEMENT"),
                QStringLiteral("SCREEN_SQLSERVER_AGENT") },
            QString()),
        menu(QStringLiteral("SCREEN_SQLSERVER_DATABASE_HOME"), QStringLiteral("Objects"), Database,
            { Tables, Views, QStringLiteral("SCREEN_SQLSERVER_DATABASE_SYNONYM"),
                QStringLiteral("SCREEN_SQLSERVER_DATABASE_PROGRAMMABILITY"),
                QStringLiteral("SCREEN_SQLSERVER_DATABASE_SECURITY") },
            QStringLiteral("database")),
        menu(QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID"), QStringLiteral("Objects"), Table,
            { QStringLiteral("SCREEN_SQLSERVER_TABLE_COLUMN_ID"),
                QStringLiteral("SCREEN_SQLSERVER_TABLE_KEY_ID"),
                QStringLiteral("SCREEN_SQLSERVER_TABLE_CONSTRAINT_ID"),
                SCREEN_SQLSERVER_TABLE_TRIIGER_ID, SCREEN_SQLSERVER_TABLE_INDEX_ID,
                QStringLiteral("SCREEN_SQLSERVER_TABLE_STATISTIC_ID"),
                QStringLiteral("SCREEN_SQLSERVER_TABLE_BROWSE_ID") },
            QString()),
        menu(QStringLiteral("SCREEN_SQLSERVER_VIEW_HOME_ID"), QStringLiteral("Objects"), View,
            { QStringLiteral("SCREEN_SQLSERVER_VIEW_COLUMN_ID"), SCREEN_SQLSERVER_VIEW_TRIGGER_ID,
                SCREEN_SQLSERVER_VIEW_INDEX_ID,
                QStringLiteral("SCREEN_SQLSERVER_VIEW_STATISTIC_ID") },
            QString()),
        menu(QStringLiteral("SCREEN_SQLSERVER_DATABASE_PROGRAMMABILITY"),
            QStringLiteral("Programmability"), QString(),
            { StoredProcedures, QStringLiteral("SCREEN_SQLSERVER_PROG_FUNCTION_ID"),
                QStringLiteral("SCREEN_SQLSERVER_PROG_DATABASE_TRIGGER_ID"),
                QStringLiteral("SCREEN_SQLSERVER_PROG_ASSEMBLY_ID"),
                QStringLiteral("SCREEN_SQLSERVER_PROG_TYPE_ID"),
                QStringLiteral("SCREEN_SQLSERVER_PROG_RULE_ID"),
                QStringLiteral("SCREEN_SQLSERVER_PROG_DEFAULT_ID") },
            QStringLiteral("procedures")),
        menu(QStringLiteral("SCREEN_SQLSERVER_PROG_FUNCTION_ID"), QStringLiteral("Functions"),
            QString(), { AggregateFunctions, TableFunctions, ScalarFunctions },
            QStringLiteral("functions")),
        menu(QStringLiteral("SCREEN_SQLSERVER_PROG_TYPE_ID"), QStringLiteral("Types"), QString(),
            { QStringLiteral("SCREEN_SQLSERVER_TYPE_USERDEFINED_DATATYPE_ID"),
                QStringLiteral("SCREEN_SQLSERVER_TYPE_USERDEFINED_TABLETYPE_ID"),
                QStringLiteral("SCREEN_SQLSERVER_TYPE_USERDEFINED_TYPE_ID"),
                QStringLiteral("SCREEN_SQLSERVER_TYPE_XMLSCHEMA_ID") },
            QStringLiteral("types")),
        menu(QStringLiteral("SCREEN_SQLSERVER_DATABASE_SECURITY"), QStringLiteral("Security"),
            QString(),
            { SCREEN_SQLSERVER_DB_SECURITY_USER_ID,
                QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_ROLE_ID"),
                QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_SCHEMA_ID"),
                QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_ASYMMETRICKEY_ID"),
                QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_SYMMETRICKEYID"),
                QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_DATABSE_AUDIT_SPECIFICATION_ID") },
            QStringLiteral("securities")),
        menu(QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_ROLE_ID"), QStringLiteral("Roles"),
            QString(),
            { QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_ROLE_APPLICATION_ID"),
                QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_ROLE_DATABASE_ID") },
            QStringLiteral("groups")),
        menu(QStringLiteral("SCREEN_SQLSERVER_SECURITY"), QStringLiteral("Security"), QString(),
            { QStringLiteral("SCREEN_SQLSERVER_SECURITY_LOGIN_ID"),
                QStringLiteral("SCREEN_SQLSERVER_SECURITY_SERVER_ROLE_ID"),
                QStringLiteral("SCREEN_SQLSERVER_SECURITY_CREDENTIAL_ID"),
                QStringLiteral("SCREEN_SQLSERVER_SECURITY_AUDIT_ID"),
                QStringLiteral("SCREEN_SQLSERVER_SECURITY_SERVER_AUDIT_SPECIFICATION_ID") },
            QStringLiteral("securities")),
        menu(QStringLiteral("SCREEN_SQLSERVER_SERVER_OBJECTS"), QStringLiteral("Server Objects"),
            QString(), { QStringLiteral("SCREEN_SQLSERVER_BACKUP_DEVICE_ID") },
            QStringLiteral("objects")),
        menu(QStringLiteral("SCREEN_SQLSERVER_MANAGEMENT"), QStringLiteral("Management"),
            QString(), { ServerLogs }, QStringLiteral("management")),
        menu(QStringLiteral("SCREEN_SQLSERVER_AGENT"), QStringLiteral("Agent"), QString(),
            { SCREEN_SQLSERVER_AGENT_JOB_ID,
                QStringLiteral("SCREEN_SQLSERVER_AGENT_JOB__ACTIVITY_ID"),
                QStringLiteral("SCREEN_SQLSERVER_AGENT_ALERT_ID"),
                QStringLiteral("SCREEN_SQLSERVER_AGENT_OPERATOR_ID"), AgentLogs },
            QStringLiteral("agents")),
    };
}

// A catalogue screen that only lists (L, key, no child).
ScreenRow listing(const QString &id, const QString &title, const QString &type,
    const QString &method, const Parameters &parameters, const QString &key, const QString &image)
{
    // The toolbar is always L and the key a single field; no child screen, entity, Script
    // parameters or help command is set, so these screens only list.
    return { .id = id,
        .title = title,
        .type = type,
        .method = method,
        .parameters = parameters,
        .keyFields = { key },
        .buttons = L,
        .image = image };
}

// A catalogue screen with Script (and Help when it names a command).
ScreenRow scripted(const QString &id, const QString &title, const QString &type,
    const QString &method, const Parameters &parameters, const QString &key, const QString &image,
    const QString &entity, const Parameters &script, const QString &help = QString())
{
    // An empty help selects LScript, so Help appears only when a command is given; the entity may
    // be empty, as it is for synonyms, procedures, rules and defaults.
    return { .id = id,
        .title = title,
        .type = type,
        .method = method,
        .parameters = parameters,
        .keyFields = { key },
        .buttons = help.isEmpty() ? LScript : LScriptHelp,
        .image = image,
        .entity = entity,
        .scriptParameters = script,
        .helpCommand = help };
}

QList<ScreenRow> catalogue()
{
    // Row view classes: columns is the column layout, tiles the generic one. The databases screen
    // uses tiles as its row view and columns as its alternate.
    const ClassReference columns(&ColumnsRowViewController::staticMetaObject);
    const ClassReference tiles(&GenericRowViewController::staticMetaObject);
    // Bridge service types shared by several screens, and sp_help, the help procedure most
    // scripted screens name.
    const QString sqlTable = QStringLiteral("Sql.Table");
    const QString sqlViews = QStringLiteral("Sql.Views");
    const QString sqlFunction = QStringLiteral("Sql.Function");
    const QString sqlTypes = QStringLiteral("Sql.Types");
    const QString sqlRole = QStringLiteral("Sql.Role");
    const QString sqlAgent = QStringLiteral("Sql.Agent");
    const QString sqlHelp = QStringLiteral("sp_help");

    QList<ScreenRow> rows;
    // The databases screen has no parameters and lists the user databases through GetUserDatabase,
    // keyed by Database. InDatabase, InTable and InView all read the database from it. Its toolbar
    // adds Size to L, and its child is the database home.
    rows << ScreenRow { .id = Databases,
        .title = QStringLiteral("Databases"),
        .type = QStringLiteral("Sql.Database"),
        .method = QStringLiteral("GetUserDatabase"),
        .keyFields = { Database },
        .childscreen = QStringLiteral("SCREEN_SQLSERVER_DATABASE_HOME"),
        .buttons = L + QList<quint32> { BUTTON_SIZE },
        .rowView = tiles,
        .alternateRowView = columns,
        .image = QStringLiteral("databases") };

    // Tables and what a table holds.
    rows << ScreenRow { .id = Tables,
        .title = QStringLiteral("Tables"),
        .type = sqlTable,
        .method = QStringLiteral("GetUserTables"),
        .parameters = InDatabase,
        .keyFields = { Table },
        .childscreen = QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID"),
        .buttons = LScriptHelp + QList<quint32> { BUTTON_SIZE },
        .tabletButtons = { BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE },
        .phoneButtons = { BUTTON_ADDEDITDELETE },
        .image = QStringLiteral("tables"),
        .entity = QStringLiteral("Tables"),
        .scriptParameters = { { Placeholder, Placeholder }, { Table, Tables }, { Schema, Tables },
            { Database, Databases } },
        .helpCommand = sqlHelp };
    // A table's columns only list, keyed by Name, under the table's three parameters.
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_TABLE_COLUMN_ID"), QStringLiteral("Columns"),
        sqlTable, QStringLiteral("GetColumns"), InTable, Name, QStringLiteral("columns"));
    // Browse has no key field and no alternate row view, and its toolbar lacks expand/collapse; it
    // calls the Table service's Browse with the table's three parameters.
    rows << ScreenRow { .id = QStringLiteral("SCREEN_SQLSERVER_TABLE_BROWSE_ID"),
        .title = QStringLiteral("Browse"),
        .type = sqlTable,
        .method = QStringLiteral("Browse"),
        .parameters = InTable,
        .buttons = LWithout35,
        .alternateRowView = ClassReference(),
        .image = QStringLiteral("columns") };
    // Each scripted part of a table reads its own key from its own screen, then the table's name,
    // schema and database through keyIn.
    const QString keys = QStringLiteral("SCREEN_SQLSERVER_TABLE_KEY_ID");
    rows << scripted(keys, QStringLiteral("Keys"), sqlTable, QStringLiteral("GetKeys"), InTable,
        QStringLiteral("Key"), QStringLiteral("securities"), QStringLiteral("Keys"),
        keyIn(QStringLiteral("Key"), keys, InTable));
    const QString constraints = QStringLiteral("SCREEN_SQLSERVER_TABLE_CONSTRAINT_ID");
    // Constraints offer Help with sp_help, while Keys, built above without a help command, offer
    // Script alone.
    rows << scripted(constraints, QStringLiteral("Constraints"), sqlTable,
        QStringLiteral("GetConstraints"), InTable, QStringLiteral("Constraint"),
        QStringLiteral("constraints"), QStringLiteral("Constraints"),
        keyIn(QStringLiteral("Constraint"), constraints, InTable), sqlHelp);
    // Triggers and indexes name their own help procedures, sp_helptrigger and sp_helpindex, in
    // place of sp_help.
    rows << scripted(SCREEN_SQLSERVER_TABLE_TRIIGER_ID, QStringLiteral("Triggers"), sqlTable,
        QStringLiteral("GetTriggers"), InTable, QStringLiteral("Trigger"),
        QStringLiteral("triggers"), QStringLiteral("Triggers"),
        keyIn(QStringLiteral("Trigger"), SCREEN_SQLSERVER_TABLE_TRIIGER_ID, InTable),
        QStringLiteral("sp_helptrigger"));
    rows << scripted(SCREEN_SQLSERVER_TABLE_INDEX_ID, QStringLiteral("Indexes"), sqlTable,
        QStringLiteral("GetIndexes"), InTable, Name, QStringLiteral("indexes"),
        QStringLiteral("Indexes"), keyIn(Name, SCREEN_SQLSERVER_TABLE_INDEX_ID, InTable),
        QStringLiteral("sp_helpindex"));
    // Statistics carry Script parameters and an entity but offer no Script.
    const QString tableStatistics = QStringLiteral("SCREEN_SQLSERVER_TABLE_STATISTIC_ID");
    // scripted would give LScript here; the reset of buttons to L just below is what removes the
    // Script button.
    ScreenRow statistics = scripted(tableStatistics, QStringLiteral("Statistics"), sqlTable,
        QStringLiteral("GetStatistics"), InTable, QStringLiteral("Statistic"),
        QStringLiteral("statistics"), QStringLiteral("Statistics"),
        keyIn(QStringLiteral("Statistic"), tableStatistics, InTable));
    statistics.buttons = L;
    rows << statistics;

    // Views and what a view holds.
    rows << ScreenRow { .id = Views,
        .title = QStringLiteral("Views"),
        .type = sqlViews,
        .method = QStringLiteral("GetUserViews"),
        .parameters = InDatabase,
        .keyFields = { View },
        .childscreen = QStringLiteral("SCREEN_SQLSERVER_VIEW_HOME_ID"),
        .buttons = LScriptHelp,
        .image = QStringLiteral("views"),
        .entity = QStringLiteral("Views"),
        .scriptParameters = { { Placeholder, Placeholder }, { View, Views }, { Schema, Views },
            { Database, Databases } },
        .helpCommand = sqlHelp };
    // A view's parts mirror a table's, with InView in place of InTable and the Views service;
    // there are no keys, constraints or browse screen for views.
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_VIEW_COLUMN_ID"), QStringLiteral("Columns"),
        sqlViews, QStringLiteral("GetColumns"), InView, Name, QStringLiteral("columns"));
    rows << scripted(SCREEN_SQLSERVER_VIEW_TRIGGER_ID, QStringLiteral("Triggers"), sqlViews,
        QStringLiteral("GetTriggers"), InView, QStringLiteral("Trigger"),
        QStringLiteral("triggers"), QStringLiteral("Triggers"),
        keyIn(QStringLiteral("Trigger"), SCREEN_SQLSERVER_VIEW_TRIGGER_ID, InView),
        QStringLiteral("sp_helptrigger"));
    rows << scripted(SCREEN_SQLSERVER_VIEW_INDEX_ID, QStringLiteral("Indexes"), sqlViews,
        QStringLiteral("GetIndexes"), InView, Name, QStringLiteral("indexes"),
        QStringLiteral("Indexes"), keyIn(Name, SCREEN_SQLSERVER_VIEW_INDEX_ID, InView),
        QStringLiteral("sp_helpindex"));
    const QString viewStatistics = QStringLiteral("SCREEN_SQLSERVER_VIEW_STATISTIC_ID");
    // View statistics follow the table's pattern: built with Script parameters and an entity, then
    // cut back to L.
    statistics = scripted(viewStatistics, QStringLiteral("Statistics"), sqlViews,
        QStringLiteral("GetStatistics"), InView, QStringLiteral("Statistic"),
        QStringLiteral("statistics"), QStringLiteral("Statistics"),
        keyIn(QStringLiteral("Statistic"), viewStatistics, InView));
    statistics.buttons = L;
    rows << statistics;

    const QString synonyms = QStringLiteral("SCREEN_SQLSERVER_DATABASE_SYNONYM");
    // Synonyms and the programmability objects below are schema-bound: objectIn reads the name and
    // schema from their own screen. No entity is given for synonyms.
    rows << scripted(synonyms, QStringLiteral("Synonyms"), QStringLiteral("Sql.Synonyms"),
        QStringLiteral("GetSynonyms"), InDatabase, QStringLiteral("Synonym"),
        QStringLiteral("aliases"), QString(), objectIn(QStringLiteral("Synonym"), synonyms),
        sqlHelp);

    // Programmability.
    ScreenRow procedures = scripted(StoredProcedures, QStringLiteral("Stored Procedures"),
        QStringLiteral("Sql.StoredProcedure"), QStringLiteral("GetUserStoredProcedure"),
        InDatabase, QStringLiteral("StoredProcedure"), QStringLiteral("procedures"), QString(),
        objectIn(QStringLiteral("StoredProcedure"), StoredProcedures), sqlHelp);
    // The child is set after scripted builds the row: the parameters screen, which reads the
    // procedure and its schema from the procedures screen.
    procedures.childscreen = QStringLiteral("SCREEN_SQLSERVER_STOREDPROCEDURE_PARAMETER_ID");
    rows << procedures;
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_STOREDPROCEDURE_PARAMETER_ID"),
        QStringLiteral("Parameters"), QStringLiteral("Sql.StoredProcedure"),
        QStringLiteral("GetParameters"),
        objectIn(QStringLiteral("StoredProcedure"), StoredProcedures), Name,
        QStringLiteral("arguments"));
    // Aggregates have their own parameters screen and bridge method,
    // GetAggregateFunctionParameters, and the entity "AggregateFunctions".
    ScreenRow aggregate = scripted(AggregateFunctions, QStringLiteral("Aggregate"), sqlFunction,
        QStringLiteral("GetAggregateFunctions"), InDatabase, QStringLiteral("Function"),
        QStringLiteral("functions"), QStringLiteral("AggregateFunctions"),
        objectIn(QStringLiteral("Function"), AggregateFunctions), sqlHelp);
    aggregate.childscreen = QStringLiteral("SCREEN_SQLSERVER_FUNCTION_AGGREGATE_PARAMETERS_ID");
    rows << aggregate;
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_FUNCTION_AGGREGATE_PARAMETERS_ID"),
        QStringLiteral("Parameters"), sqlFunction,
        QStringLiteral("GetAggregateFunctionParameters"),
        objectIn(QStringLiteral("Function"), AggregateFunctions), Name,
        QStringLiteral("arguments"));
    // The scalar and table-valued screens both use the entity "Functions" and both lead to
    // SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID.
    ScreenRow scalar = scripted(ScalarFunctions, QStringLiteral("Scalar"), sqlFunction,
        QStringLiteral("GetScalarValuedFunctions"), InDatabase, QStringLiteral("Function"),
        QStringLiteral("functions"), QStringLiteral("Functions"),
        objectIn(QStringLiteral("Function"), ScalarFunctions), sqlHelp);
    scalar.childscreen = SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID;
    rows << scalar;
    // Its Function and Schema come from whichever functions screen opened
    // it (SqlServerScreenFactory::GetScreen); the scalar one by default.
    rows << listing(SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID, QStringLiteral("Parameters"),
        sqlFunction, QStringLiteral("GetFunctionParameters"),
        objectIn(QStringLiteral("Function"), ScalarFunctions), Name, QStringLiteral("arguments"));
    ScreenRow tableValued = scripted(TableFunctions, QStringLiteral("Table Valued"), sqlFunction,
        QStringLiteral("GetTableValuedFunctions"), InDatabase, QStringLiteral("Function"),
        QStringLiteral("functions"), QStringLiteral("Functions"),
        objectIn(QStringLiteral("Function"), TableFunctions), sqlHelp);
    tableValued.childscreen = SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID;
    rows << tableValued;
    const QString databaseTriggers = QStringLiteral("SCREEN_SQLSERVER_PROG_DATABASE_TRIGGER_ID");
    // Database triggers are not schema-bound: keyIn takes only the trigger from its screen and the
    // database from the databases screen, with no Schema pair.
    rows << scripted(databaseTriggers, QStringLiteral("Triggers"), QStringLiteral("Sql.Trigger"),
        QStringLiteral("GetTriggers"), InDatabase, QStringLiteral("Trigger"),
        QStringLiteral("triggers"), QString(),
        keyIn(QStringLiteral("Trigger"), databaseTriggers, InDatabase));
    // Assemblies only list, keyed by Assembly, with no Script or Help.
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_PROG_ASSEMBLY_ID"),
        QStringLiteral("Assemblies"), QStringLiteral("Sql.Assemblies"),
        QStringLiteral("GetUserAssembly"), InDatabase, QStringLiteral("Assembly"),
        QStringLiteral("assemblies"));
    // The three user-defined type screens differ only in id, title, bridge method and entity; the
    // loop turns each into a scripted row keyed by Type, with help sp_help.
    const struct
    {
        const char *id;
        const char *title;
        const char *method;
        const char *entity;
    } types[] = {
        { "SCREEN_SQLSERVER_TYPE_USERDEFINED_DATATYPE_ID", "Data Types", "GetUserDefinedDatatype",
            "UserDefinedDataType" },
        { "SCREEN_SQLSERVER_TYPE_USERDEFINED_TABLETYPE_ID", "Table Types",
            "GetUserDefinedTabletype", "UserDefinedTableType" },
        { "SCREEN_SQLSERVER_TYPE_USERDEFINED_TYPE_ID", "Types", "GetUserDefinedtype",
            "UserDefinedType" },
    };
    for (const auto &type : types) {
        // Each id is both the screen and the source of the type's name and schema in its Script
        // parameters.
        const QString id = QString::fromLatin1(type.id);
        rows << scripted(id, QString::fromLatin1(type.title), sqlTypes,
            QString::fromLatin1(type.method), InDatabase, QStringLiteral("Type"),
            QStringLiteral("types"), QString::fromLatin1(type.entity),
            objectIn(QStringLiteral("Type"), id), sqlHelp);
    }
    // The XML schema screen only lists, under the same Types service, keyed by XmlSchema.
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_TYPE_XMLSCHEMA_ID"),
        QStringLiteral("Xml Schema"), sqlTypes, QStringLiteral("GetXMLSchema"), InDatabase,
        QStringLiteral("XmlSchema"), QStringLiteral("schemas"));
    // Rules and defaults are schema-bound like the types, with sp_help and no entity.
    const QString rules = QStringLiteral("SCREEN_SQLSERVER_PROG_RULE_ID");
    rows << scripted(rules, QStringLiteral("Rules"), QStringLiteral("Sql.Rule"),
        QStringLiteral("GetRules"), InDatabase, QStringLiteral("Rule"), QStringLiteral("rules"),
        QString(), objectIn(QStringLiteral("Rule"), rules), sqlHelp);
    const QString defaults = QStringLiteral("SCREEN_SQLSERVER_PROG_DEFAULT_ID");
    rows << scripted(defaults, QStringLiteral("Defaults"), QStringLiteral("Sql.Default"),
        QStringLiteral("GetDefault"), InDatabase, QStringLiteral("Default"),
        QStringLiteral("defaults"), QString(), objectIn(QStringLiteral("Default"), defaults),
        sqlHelp);

    // A database's security.
    rows << scripted(SCREEN_SQLSERVER_DB_SECURITY_USER_ID, QStringLiteral("Users"),
        QStringLiteral("Sql.User"), QStringLiteral("GetDatabaseUsers"), InDatabase, Name,
        QStringLiteral("users"), QString(),
        keyIn(Name, SCREEN_SQLSERVER_DB_SECURITY_USER_ID, InDatabase),
        QStringLiteral("sp_helpuser"));
    const QString applicationRoles
        = QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_ROLE_APPLICATION_ID");
    // Both role screens key by Name and use sp_helprole; their entities, ApplicationRole and
    // DatabaseRole, tell the two apart.
    rows << scripted(applicationRoles, QStringLiteral("Application"), sqlRole,
        QStringLiteral("GetApplicationRoles"), InDatabase, Name, QStringLiteral("appgroups"),
        QStringLiteral("ApplicationRole"), keyIn(Name, applicationRoles, InDatabase),
        QStringLiteral("sp_helprole"));
    const QString databaseRoles = QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_ROLE_DATABASE_ID");
    rows << scripted(databaseRoles, QStringLiteral("Database"), sqlRole,
        QStringLiteral("GetDatabaseRoles"), InDatabase, Name, QStringLiteral("groups"),
        QStringLiteral("DatabaseRole"), keyIn(Name, databaseRoles, InDatabase),
        QStringLiteral("sp_helprole"));
    const QString schemas = QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_SCHEMA_ID");
    // Schemas offer Script but no Help, since no help command is passed.
    rows << scripted(schemas, QStringLiteral("Schemas"), QStringLiteral("Sql.Schema"),
        QStringLiteral("GetSecuritySchemas"), InDatabase, Name, QStringLiteral("schemas"),
        QString(), keyIn(Name, schemas, InDatabase));
    // The key and audit-specification screens only list, keyed by Name under the database.
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_ASYMMETRICKEY_ID"),
        QStringLiteral("Asymmetric Keys"), QStringLiteral("Sql.AsymmetricKeys"),
        QStringLiteral("GetAsymmetricKeys"), InDatabase, Name, QStringLiteral("securities"));
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_SYMMETRICKEYID"),
        QStringLiteral("Symmetric Keys"), QStringLiteral("Sql.SymmetricKeys"),
        QStringLiteral("GetSymmetricKeys"), InDatabase, Name, QStringLiteral("securities"));
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_DATABSE_AUDIT_SPECIFICATION_ID"),
        QStringLiteral("Audit Specification"), QStringLiteral("Sql.DatabaseAuditSpecification"),
        QStringLiteral("GetDatabaseAuditSpecifications"), InDatabase, Name,
        QStringLiteral("databaseaudit"));

    // The server's security: no database is chosen on this path, so the
    // logins' Database parameter never has a value.
    const QString logins = QStringLiteral("SCREEN_SQLSERVER_SECURITY_LOGIN_ID");
    // Its Script parameters are the login alone, taken from its own screen, with nothing from the
    // screens above.
    rows << scripted(logins, QStringLiteral("Logins"), QStringLiteral("Sql.Login"),
        QStringLiteral("GetLogin"), InDatabase, QStringLiteral("Login"), QStringLiteral("users"),
        QString(), { { QStringLiteral("Login"), logins } });
    // Server roles, credentials and audits pass no parameters ({}), as do the backup device, log
    // and agent lists below; each one lists through its own service and key.
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_SECURITY_SERVER_ROLE_ID"),
        QStringLiteral("Server Roles"), QStringLiteral("Sql.ServerRole"),
        QStringLiteral("GetServerRole"), {}, QStringLiteral("ServerRole"),
        QStringLiteral("groups"));
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_SECURITY_CREDENTIAL_ID"),
        QStringLiteral("Credentials"), QStringLiteral("Sql.Credential"),
        QStringLiteral("GetCredential"), {}, QStringLiteral("Credential"),
        QStringLiteral("users"));
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_SECURITY_AUDIT_ID"), QStringLiteral("Audits"),
        QStringLiteral("Sql.Audit"), QStringLiteral("GetAudits"), {}, QStringLiteral("Audit"),
        QStringLiteral("audits"));
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_SECURITY_SERVER_AUDIT_SPECIFICATION_ID"),
        QStringLiteral("Audit Specification"), QStringLiteral("Sql.ServeAuditSpecifications"),
        QStringLiteral("GetServeAuditSpecification"), {}, Name,
        QStringLiteral("serverauditspecs"));

    // Server objects and management.
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_BACKUP_DEVICE_ID"),
        QStringLiteral("Backup Devices"), QStringLiteral("Sql.BackupDevice"),
        QStringLiteral("GetBackupDevice"), {}, QStringLiteral("BackUpDevice"),
        QStringLiteral("backupdevices"));
    // Server logs are keyed by ArchiveNo; a row opens the archive screen, which reads ArchiveNo
    // from this screen.
    ScreenRow serverLogs
        = listing(ServerLogs, QStringLiteral("Logs"), QStringLiteral("Sql.SqlLogs"),
            QStringLiteral("GetSqlLogs"), {}, ArchiveNo, QStringLiteral("logs"));
    serverLogs.childscreen = ServerLogArchive;
    rows << serverLogs;
    // The archives name a child screen but lead nowhere: no disclosure.
    rows << ScreenRow { .id = ServerLogArchive,
        .title = QStringLiteral("Archive"),
        .type = QStringLiteral("Sql.SqlLogs"),
        .method = QStringLiteral("GetSqlLogArchive"),
        .parameters = { { ArchiveNo, ServerLogs } },
        .titleField = ArchiveNo,
        .childscreen = ServerLogArchive,
        .buttons = LWithout35,
        .alternateRowView = ClassReference(),
        .image = QStringLiteral("logs"),
        .disclosure = false };

    // The agent.
    rows << ScreenRow { .id = SCREEN_SQLSERVER_AGENT_JOB_ID,
        .title = QStringLiteral("Jobs"),
        .type = sqlAgent,
        .method = QStringLiteral("GetJobs"),
        .keyFields = { SQLSERVER_JOB },
        .buttons = LScript + QList<quint32> { BUTTON_START, BUTTON_STOP },
        .image = QStringLiteral("agents"),
        .toolbarMethod = QStringLiteral("showAgentAction:"),
        .scriptParameters = { { SQLSERVER_JOB, SCREEN_SQLSERVER_AGENT_JOB_ID } } };
    // Job activity lists by Name under the agent service.
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_AGENT_JOB__ACTIVITY_ID"),
        QStringLiteral("Job Activity"), sqlAgent, QStringLiteral("GetJobActivity"), {}, Name,
        QStringLiteral("serverauditspecs"));
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_AGENT_ALERT_ID"), QStringLiteral("Alerts"),
        sqlAgent, QStringLiteral("GetAlerts"), {}, QStringLiteral("Alert"),
        QStringLiteral("alerts"));
    rows << listing(QStringLiteral("SCREEN_SQLSERVER_AGENT_OPERATOR_ID"),
        QStringLiteral("Operators"), sqlAgent, QStringLiteral("GetOperators"), {},
        QStringLiteral("Operator"), QStringLiteral("users"));
    // Agent logs mirror the server logs, with the agent service and their own archive screen as
    // child.
    ScreenRow agentLogs = listing(AgentLogs, QStringLiteral("Logs"), sqlAgent,
        QStringLiteral("GetLogs"), {}, ArchiveNo, QStringLiteral("logs"));
    agentLogs.childscreen = QStringLiteral("SCREEN_SQLSERVER_AGENT_LOG_ARCHIVE_ID");
    rows << agentLogs;
    // The agent archive reads ArchiveNo from the agent logs screen and calls GetLogDetails. Unlike
    // the server archive, it also sets ArchiveNo as its key field.
    rows << ScreenRow { .id = QStringLiteral("SCREEN_SQLSERVER_AGENT_LOG_ARCHIVE_ID"),
        .title = QStringLiteral("Archive"),
        .type = sqlAgent,
        .method = QStringLiteral("GetLogDetails"),
        .parameters = { { ArchiveNo, AgentLogs } },
        .keyFields = { ArchiveNo },
        .titleField = ArchiveNo,
        .childscreen = ServerLogArchive,
        .buttons = LWithout35,
        .alternateRowView = ClassReference(),
        .image = QStringLiteral("logs"),
        .disclosure = false };
    // Rows enter the table in this order, after the menus and before the designer and query
    // screens.
    return rows;
}

QList<ScreenRow> others()
{
    // Both query screens use SqlServerQueryDataController and set applicationFromParent; they
    // differ only in their toolbars.
    const ClassReference columns(&ColumnsRowViewController::staticMetaObject);
    const ClassReference query(&SqlServerQueryDataController::staticMetaObject);
    return {
        // The table designer, reached only from the tables screen's Add and
        // Edit; its data controller computes the columns call's parameters.
        { .id = SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID,
            .title = QStringLiteral("Table"),
            .type = QStringLiteral("Sql.Table"),
            .method = QStringLiteral("GetColumns"),
            .buttons
            = { BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE, BUTTON_SCRIPT, BUTTON_HOME, BUTTON_SHARE },
            .dataController = ClassReference("TableAddEditDataController"),
            .rowView = columns,
            .alternateRowView = ClassReference(),
            .detailViewController = ClassReference("TableColumnDetailViewController"),
            .determinBridgeParameters = QStringLiteral("tableParameters") },
        // The query studio, opened through the segue "Query" and through
        // "QUERY_STUDIO"; its Table button opens the result screen.
        { .id = SCREEN_QUERY_DATABASE,
            .title = QStringLiteral("Query"),
            .childscreen = SCREEN_QUERY_RESULT,
            .buttons = { BUTTON_HOME, BUTTON_SHARE },
            .dataController = query,
            .rowView = ClassReference(),
            .alternateRowView = ClassReference(),
            .disclosure = false,
            .applicationFromParent = true },
        { .id = SCREEN_QUERY_STUDIO,
            .title = QStringLiteral("Query"),
            .childscreen = SCREEN_QUERY_RESULT,
            .buttons = { BUTTON_MAIL, BUTTON_HOME, BUTTON_SAVE, BUTTON_OPEN },
            .dataController = query,
            .rowView = ClassReference(),
            .alternateRowView = ClassReference(),
            .disclosure = false,
            .applicationFromParent = true },
    };
}

} // namespace

// Built on the first call as a function-local static, so its initialization runs once, and later
// calls return the same table. Its defaults are the bridge data controller, column rows with
// generic alternates, and metro menus with generic rows; its rows are the menus, then the
// catalogue, then the others.
const ModuleScreenTable &SqlServerScreenFactory::screenTable()
{
    static const ModuleScreenTable table(
        {
            .dataController = &SqlServerBridgeDataController::staticMetaObject,
            .rowView = &ColumnsRowViewController::staticMetaObject,
            .alternateRowView = &GenericRowViewController::staticMetaObject,
            .menuDataController = &MetroDataController::staticMetaObject,
            .menuRowView = &GenericRowViewController::staticMetaObject,
        },
        menus() + catalogue() + others());
    return table;
}

// Asks the table for the definition of id as a SqlServerBridgeScreenData, then adjusts it when the
// shared function parameters screen is opened from the table-valued functions.
SqlServerBridgeScreenData *SqlServerScreenFactory::GetScreen(const QString &id, Parent *parent)
{
    SqlServerBridgeScreenData *record
        = screenTable().GetScreen<SqlServerBridgeScreenData>(id, parent);
    // One parameters screen serves the scalar and the table-valued
    // functions: the function and its schema come from the one it was
    // opened from.
    if (id == SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID && parent && parent->screen()
        && parent->screen()->id() == TableFunctions) {
        // Example: opened from TableFunctions, Function and Schema map to
        // SCREEN_SQLSERVER_FUNCTION_TABLE_ID instead of the scalar screen, and Database still maps
        // to the databases screen, the three pairs objectIn gives.
        BridgeScreenData::ParameterMap parameters;
        for (const auto &[column, screenId] : objectIn(QStringLiteral("Function"), TableFunctions))
            parameters.insert(column, screenId);
        record->setBridgeParameters(parameters);
    }
    return record;
}
