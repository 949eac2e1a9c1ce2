/*
 * Defines the PostgreSQL module's screens as a static ModuleScreenTable: module-wide defaults plus
 * one ScreenRow per screen, built by rows(). Rows link by identifier through childscreen or
 * childScreens. Each parameter pair names a column and a screen on the navigation path, so a list
 * call gathers its arguments from the screens opened above it. Rows that set an entity and carry
 * the Script button feed PostgreSqlBridgeDataController, while the two query screens use
 * PostgreSqlQueryDataController instead. GetScreen turns an identifier into a PostgreSqlScreenData
 * record.
 */
#include "modules/database/postgresql/PostgreSqlScreenFactory.h"

#include "modules/database/postgresql/PostgreSqlBridgeDataController.h"
#include "modules/database/postgresql/PostgreSqlQueryDataController.h"
#include "modules/database/postgresql/PostgreSqlScreenData.h"
#include "modules/database/postgresql/PostgreSqlScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "screens/MetroDataController.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenIdentifiers.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/GenericRowViewController.h"

namespace {

// The dialect reads Databases and the bridge controller reads Schemas, so these three are bound by
// reference to the shared strings rather than copied.
const QString &Databases = SCREEN_POSTGRESQL_DATABASES;
const QString &Schemas = SCREEN_POSTGRESQL_SCHEMA;
// Tables supplies table_name to every InTable call and to the constraint and index column screens.
const QString &Tables = SCREEN_POSTGRESQL_SCHEMA_TABLE;
// The remaining identifiers are local text. Rows refer to each other only by this text, so each
// must be spelled the same in its row's id and wherever a parent row or parameter names it.
const QString Domains = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_DOMAIN");
// Functions, tables, views and indexes are the schema-level lists that lead further down;
// sequences and triggers below a schema open nothing further.
const QString Functions = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_FUNCTION");
// Views are keyed by table_name like tables, and their column screen reads table_name from the
// views row, not the tables row.
const QString Views = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_VIEW");
// There are two index lists: SchemaIndexes below the schema menu and TableIndexes below the table
// menu, each leading to its own column screen.
const QString SchemaIndexes = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_INDEX");
// TableIndexes' column screen reads indexname from it but table_name from Tables. The schema-level
// column screen reads both indexname and tablename from the index row.
const QString TableIndexes = QStringLiteral("SCREEN_POSTGRESQL_TABLE_INDEX");
// Table constraints, triggers and rules are keyed by their own name plus table_name, so the Script
// call's key values carry the table too. The schema-level triggers pair trigger_name with
// event_object_table instead.
const QString TableConstraints = QStringLiteral("SCREEN_POSTGRESQL_TABLE_CONSTRAINT");

// These are catalogue columns read from rows on the path: datname of a database, schema_name of a
// schema, and table_name of a table or view.
const QString &Database = POSTGRESQL_DATNAME;
const QString &Schema = POSTGRESQL_SCHEMA_NAME;
const QString &TableName = POSTGRESQL_TABLE_NAME;

// The toolbars the table repeats.
const QList<quint32> ListButtons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_SHARE,
    BUTTON_HOME, BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE };
// ListButtons plus BUTTON_SCRIPT. Every row given these buttons also sets an entity, which the
// bridge controller's Script needs before it sends anything.
const QList<quint32> ScriptButtons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_SHARE,
    BUTTON_SCRIPT, BUTTON_HOME, BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE };
// The toolbar of the three menu rows: the server home, a schema's objects and a table's objects.
const QList<quint32> MenuButtons = { BUTTON_QUERY, BUTTON_HOME };

// The parameters below a schema, and "the three" below a table: the
// database first, the innermost object next, the schema last.
const QList<QPair<QString, QString>> InSchema = { { Database, Databases }, { Schema, Schemas } };
// For a table "orders" in schema "public" of database "sales", the pairs take datname from the
// databases row, table_name from the tables row and schema_name from the schemas row, so the
// values run "sales", "orders", "public".
const QList<QPair<QString, QString>> InTable
    = { { Database, Databases }, { TableName, Tables }, { Schema, Schemas } };

// Builds the row list afresh each time it is called. The database and schema lists set tiles as
// rowView and columns as the alternate, the reverse of the defaults passed in screenTable.
QList<ScreenRow> rows()
{
    // These are meta-object references standing for the row view and data controller classes,
    // shared by the rows below.
    const ClassReference columns(&ColumnsRowViewController::staticMetaObject);
    const ClassReference tiles(&GenericRowViewController::staticMetaObject);
    // The query data controller is set only on the two query rows. SCREEN_QUERY_DATABASE carries
    // share and home, and SCREEN_QUERY_STUDIO carries mail, home, save and open; both lead to
    // SCREEN_QUERY_RESULT.
    const ClassReference query(&PostgreSqlQueryDataController::staticMetaObject);
    // Each row is one screen: type and method name the bridge call that fills its list, keyFields
    // name the columns that identify a selected row, titleField names the heading column, and
    // image names its icon. Leaf lists such as users, sequences, browse and the column screens
    // have no childscreen. The users and databases lists take no parameters. Browse has no key
    // fields and drops BUTTON_EXPANDCOLLAPSE from the list toolbar. The query screens have no row
    // views and no disclosure, and take their application from the parent.
    return {
        { .id = SCREEN_POSTGRESQL_HOME,
            .title = QStringLiteral("Objects"),
            .titleField = QStringLiteral("name"),
            .childScreens = { QStringLiteral("SCREEN_POSTGRESQL_USERS"), Databases },
            .buttons = MenuButtons },
        { .id = Databases,
            .title = QStringLiteral("Databases"),
            .type = QStringLiteral("PostgreSql.Database"),
            .method = QStringLiteral("Databases"),
            .keyFields = { Database },
            .childscreen = Schemas,
            .buttons = ListButtons,
            .rowView = tiles,
            .alternateRowView = columns,
            .image = QStringLiteral("databases") },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_USERS"),
            .title = QStringLiteral("Users"),
            .type = QStringLiteral("PostgreSql.User"),
            .method = QStringLiteral("GetAllUsers"),
            .keyFields = { QStringLiteral("usename") },
            .buttons = ListButtons,
            .image = QStringLiteral("users") },
        { .id = Schemas,
            .title = QStringLiteral("Schemas"),
            .type = QStringLiteral("PostgreSql.Database"),
            .method = QStringLiteral("Schemas"),
            .parameters = { { Database, Databases } },
            .keyFields = { Schema },
            .childscreen = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_HOME"),
            .buttons = ListButtons,
            .rowView = tiles,
            .alternateRowView = columns,
            .image = QStringLiteral("database") },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_HOME"),
            .title = QStringLiteral("Objects"),
            .titleField = Schema,
            .childScreens
            = { Domains, Functions, QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_SEQUENCE"), Tables,
                QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_TRIGGER"), Views, SchemaIndexes },
            .buttons = MenuButtons,
            .image = QStringLiteral("schemas") },
        { .id = Domains,
            .title = QStringLiteral("Domains"),
            .type = QStringLiteral("PostgreSql.Database"),
            .method = QStringLiteral("Domains"),
            .parameters = InSchema,
            .keyFields = { QStringLiteral("domain_name") },
            .childscreen = QStringLiteral("SCREEN_POSTGRESQL_DOMAIN_CONSTRAINT"),
            .buttons = ListButtons,
            .image = QStringLiteral("domains") },
        { .id = Functions,
            .title = QStringLiteral("Functions"),
            .type = QStringLiteral("PostgreSql.Function"),
            .method = QStringLiteral("Functions"),
            .parameters = InSchema,
            .keyFields = { QStringLiteral("routine_name") },
            .childscreen = QStringLiteral("SCREEN_POSTGRESQL_FUNCTION_ARGUMENTS"),
            .buttons = ScriptButtons,
            .image = QStringLiteral("functions"),
            .entity = QStringLiteral("FUNCTION") },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_SEQUENCE"),
            .title = QStringLiteral("Sequences"),
            .type = QStringLiteral("PostgreSql.Database"),
            .method = QStringLiteral("Sequences"),
            .parameters = InSchema,
            .keyFields = { QStringLiteral("sequence_name") },
            .buttons = ListButtons,
            .image = QStringLiteral("sequences") },
        { .id = Tables,
            .title = QStringLiteral("Tables"),
            .type = QStringLiteral("PostgreSql.Table"),
            .method = QStringLiteral("Tables"),
            .parameters = InSchema,
            .keyFields = { TableName },
            .childscreen = QStringLiteral("SCREEN_POSTGRESQL_TABLE_HOME"),
            .buttons = ScriptButtons,
            .image = QStringLiteral("tables"),
            .entity = QStringLiteral("TABLE") },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_TRIGGER"),
            .title = QStringLiteral("Triggers"),
            .type = QStringLiteral("PostgreSql.Database"),
            .method = QStringLiteral("Triggers"),
            .parameters = InSchema,
            .keyFields = { QStringLiteral("trigger_name"), QStringLiteral("event_object_table") },
            .buttons = ScriptButtons,
            .image = QStringLiteral("triggers"),
            .entity = QStringLiteral("TRIGGER") },
        { .id = Views,
            .title = QStringLiteral("Views"),
            .type = QStringLiteral("PostgreSql.View"),
            .method = QStringLiteral("Views"),
            .parameters = InSchema,
            .keyFields = { TableName },
            .childscreen = QStringLiteral("SCREEN_POSTGRESQL_VIEW_COLUMN"),
            .buttons = ScriptButtons,
            .image = QStringLiteral("views"),
            .entity = QStringLiteral("VIEW") },
        { .id = SchemaIndexes,
            .title = QStringLiteral("Indexes"),
            .type = QStringLiteral("PostgreSql.Database"),
            .method = QStringLiteral("Indexes"),
            .parameters = InSchema,
            .keyFields = { QStringLiteral("indexname") },
            .childscreen = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_INDEX_COLUMNS"),
            .buttons = ScriptButtons,
            .image = QStringLiteral("indexes"),
            .entity = QStringLiteral("INDEX") },
        // No schema: the index row names its table ("tablename").
        { .id = QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_INDEX_COLUMNS"),
            .title = QStringLiteral("Columns"),
            .type = QStringLiteral("PostgreSql.Database"),
            .method = QStringLiteral("IndexColumns"),
            .parameters
            = { { Database, Databases }, { QStringLiteral("indexname"), SchemaIndexes },
                { QStringLiteral("tablename"), SchemaIndexes } },
            .keyFields = { QStringLiteral("column_name") },
            .titleField = QStringLiteral("indexname"),
            .buttons = ListButtons,
            .image = QStringLiteral("columns") },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_DOMAIN_CONSTRAINT"),
            .title = QStringLiteral("Constraints"),
            .type = QStringLiteral("PostgreSql.Database"),
            .method = QStringLiteral("DomainConstraints"),
            .parameters = { { Database, Databases }, { QStringLiteral("domain_name"), Domains },
                { Schema, Schemas } },
            .keyFields = { QStringLiteral("constraint_name") },
            .buttons = ScriptButtons,
            .image = QStringLiteral("constraints"),
            .entity = QStringLiteral("DOMAINCONSTRAINT") },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_TABLE_HOME"),
            .title = QStringLiteral("Objects"),
            .titleField = TableName,
            .childScreens = { QStringLiteral("SCREEN_POSTGRESQL_TABLE_COLUMN"), TableIndexes,
                TableConstraints, QStringLiteral("SCREEN_POSTGRESQL_TABLE_TRIGGER"),
                QStringLiteral("SCREEN_POSTGRESQL_TABLE_RULE"),
                QStringLiteral("SCREEN_POSTGRESQL_TABLE_BROWSE_ID") },
            .buttons = MenuButtons },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_TABLE_COLUMN"),
            .title = QStringLiteral("Columns"),
            .type = QStringLiteral("PostgreSql.Table"),
            .method = QStringLiteral("Columns"),
            .parameters = InTable,
            .keyFields = { QStringLiteral("column_name") },
            .buttons = ListButtons,
            .image = QStringLiteral("columns") },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_TABLE_BROWSE_ID"),
            .title = QStringLiteral("Browse"),
            .type = QStringLiteral("PostgreSql.Table"),
            .method = QStringLiteral("Browse"),
            .parameters = InTable,
            .buttons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_SHARE, BUTTON_HOME,
                BUTTON_REFRESH },
            .rowView = columns,
            .alternateRowView = ClassReference(),
            .image = QStringLiteral("columns") },
        { .id = TableIndexes,
            .title = QStringLiteral("Indexes"),
            .type = QStringLiteral("PostgreSql.Table"),
            .method = QStringLiteral("Indexes"),
            .parameters = InTable,
            .keyFields = { QStringLiteral("indexname") },
            .childscreen = QStringLiteral("SCREEN_POSTGRESQL_INDEX_COLUMNS"),
            .buttons = ScriptButtons,
            .image = QStringLiteral("indexes"),
            .entity = QStringLiteral("INDEX") },
        { .id = TableConstraints,
            .title = QStringLiteral("Constraints"),
            .type = QStringLiteral("PostgreSql.Table"),
            .method = QStringLiteral("Constraints"),
            .parameters = InTable,
            .keyFields = { QStringLiteral("constraint_name"), TableName },
            .childscreen = QStringLiteral("SCREEN_POSTGRESQL_CONSTRAINT_COLUMNS"),
            .buttons = ScriptButtons,
            .image = QStringLiteral("constraints"),
            .entity = QStringLiteral("CONSTRAINT") },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_TABLE_TRIGGER"),
            .title = QStringLiteral("Triggers"),
            .type = QStringLiteral("PostgreSql.Table"),
            .method = QStringLiteral("Triggers"),
            .parameters = InTable,
            .keyFields = { QStringLiteral("trigger_name"), TableName },
            .buttons = ScriptButtons,
            .image = QStringLiteral("triggers"),
            .entity = QStringLiteral("TRIGGER") },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_TABLE_RULE"),
            .title = QStringLiteral("Rules"),
            .type = QStringLiteral("PostgreSql.Table"),
            .method = QStringLiteral("Rules"),
            .parameters = InTable,
            .keyFields = { QStringLiteral("rulename"), TableName },
            .buttons = ScriptButtons,
            .image = QStringLiteral("rules"),
            .entity = QStringLiteral("RULE") },
        // No schema parameter on the two column lists below a table's index
        // and constraint.
        { .id = QStringLiteral("SCREEN_POSTGRESQL_CONSTRAINT_COLUMNS"),
            .title = QStringLiteral("Columns"),
            .type = QStringLiteral("PostgreSql.Table"),
            .method = QStringLiteral("ConstraintColumns"),
            .parameters = { { Database, Databases },
                { QStringLiteral("constraint_name"), TableConstraints }, { TableName, Tables } },
            .keyFields = { QStringLiteral("column_name") },
            .titleField = QStringLiteral("constraint_name"),
            .buttons = ListButtons,
            .image = QStringLiteral("columns") },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_INDEX_COLUMNS"),
            .title = QStringLiteral("Columns"),
            .type = QStringLiteral("PostgreSql.Table"),
            .method = QStringLiteral("IndexColumns"),
            .parameters = { { Database, Databases }, { QStringLiteral("indexname"), TableIndexes },
                { TableName, Tables } },
            .keyFields = { QStringLiteral("column_name") },
            .titleField = QStringLiteral("indexname"),
            .buttons = ListButtons,
            .image = QStringLiteral("columns") },
        { .id = QStringLiteral("SCREEN_POSTGRESQL_VIEW_COLUMN"),
            .title = QStringLiteral("Columns"),
            .type = QStringLiteral("PostgreSql.View"),
            .method = QStringLiteral("Columns"),
            .parameters = { { Database, Databases }, { TableName, Views }, { Schema, Schemas } },
            .keyFields = { QStringLiteral("column_name") },
            .titleField = TableName,
            .buttons = ListButtons,
            .image = QStringLiteral("columns") },
        // The function row supplies its specific name; the heading is its
        // routine name.
        { .id = QStringLiteral("SCREEN_POSTGRESQL_FUNCTION_ARGUMENTS"),
            .title = QStringLiteral("Arguments"),
            .type = QStringLiteral("PostgreSql.Function"),
            .method = QStringLiteral("Arguments"),
            .parameters = { { Database, Databases },
                { QStringLiteral("specific_name"), Functions }, { Schema, Schemas } },
            .keyFields = { QStringLiteral("parameter_name") },
            .titleField = QStringLiteral("routine_name"),
            .buttons = ListButtons,
            .image = QStringLiteral("arguments") },
        { .id = SCREEN_QUERY_DATABASE,
            .title = QStringLiteral("Query"),
            .childscreen = SCREEN_QUERY_RESULT,
            .buttons = { BUTTON_SHARE, BUTTON_HOME },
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

// Built on the first call and then shared; a function-local static is initialised exactly once,
// even when callers race. The defaults name PostgreSqlBridgeDataController as data controller,
// columns as the row view with tiles as the alternate, and MetroDataController with tiles for
// menus. Only the query rows set a data controller of their own.
const ModuleScreenTable &PostgreSqlScreenFactory::screenTable()
{
    // rows() runs only inside this static's initialiser, so its list is built once per process.
    static const ModuleScreenTable table(
        {
            .dataController = &PostgreSqlBridgeDataController::staticMetaObject,
            .rowView = &ColumnsRowViewController::staticMetaObject,
            .alternateRowView = &GenericRowViewController::staticMetaObject,
            .menuDataController = &MetroDataController::staticMetaObject,
            .menuRowView = &GenericRowViewController::staticMetaObject,
        },
        rows());
    return table;
}

// Every identifier goes through the one shared table; the template argument fixes the record's
// class to PostgreSqlScreenData.
PostgreSqlScreenData *PostgreSqlScreenFactory::GetScreen(const QString &id, Parent *parent)
{
    return screenTable().GetScreen<PostgreSqlScreenData>(id, parent);
}
