/*
 * Defines the MySQL module's screens as one table of rows and makes screen records from it. Each
 * row gives a screen's id, its catalogue call as a type and method, the key fields a chosen row
 * hands down, the parameters it reads from screens above it, its buttons and its children. A
 * parameter is a pair of column and source screen, so a screen with parameters only works when
 * opened below the screens its pairs name. The table is built on first use, and each GetScreen
 * call reads that same table.
 */
#include "modules/database/mysql/MySqlScreenFactory.h"

#include "modules/database/mysql/MySqlBridgeDataController.h"
#include "modules/database/mysql/MySqlBridgeScreenData.h"
#include "modules/database/mysql/MySqlQueryDataController.h"
#include "modules/database/mysql/MySqlScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "screens/MetroDataController.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenIdentifiers.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/GenericRowViewController.h"

namespace {

// These references bind to the shared identifiers, which MySqlDialect also uses, so the dialect
// looks for the schema and table on the very screens defined here.
const QString &Databases = SCREEN_MYSQL_DATABASES;
const QString &Tables = SCREEN_MYSQL_TABLE;
// Local identifiers: each must match a row's id below and the childScreens or childscreen entry
// that opens it, character for character.
const QString Views = QStringLiteral("SCREEN_MYSQL_VIEW");
const QString Indexes = QStringLiteral("SCREEN_MYSQL_INDEX");
const QString Procedures = QStringLiteral("SCREEN_MYSQL_PROCEDURE");
const QString Functions = QStringLiteral("SCREEN_MYSQL_FUNCTION");
// Indexes and constraints of one table get their own screens, apart from the database-wide Indexes
// screen.
const QString TableIndexes = QStringLiteral("SCREEN_MYSQL_TABLE_INDEX");
const QString TableConstraints = QStringLiteral("SCREEN_MYSQL_TABLE_CONSTRAINT");

// A row's keyFields name what a selection hands down, and the parameter pairs read those same
// columns back, so these must stay equal to the key fields of the databases and tables rows.
const QString &Schema = MYSQL_SCHEMA_NAME;
const QString &TableName = MYSQL_TABLE_NAME;

// The toolbars the table repeats.
const QList<quint32> ListButtons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_SHARE,
    BUTTON_HOME, BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE };
// ScriptButtons is ListButtons with BUTTON_SCRIPT added after query and share moved after refresh;
// every row using it sets an entity for the dialect's script.
const QList<quint32> ScriptButtons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_SCRIPT,
    BUTTON_HOME, BUTTON_REFRESH, BUTTON_SHARE, BUTTON_EXPANDCOLLAPSE };
// ChildButtons has the same buttons as ListButtons with share moved after refresh and no script
// button.
const QList<quint32> ChildButtons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_HOME,
    BUTTON_REFRESH, BUTTON_SHARE, BUTTON_EXPANDCOLLAPSE };
// The three menu rows use this set, offering only query and home.
const QList<quint32> MenuButtons = { BUTTON_QUERY, BUTTON_HOME };

// The parameters of a screen below a database, and below a table.
const QList<QPair<QString, QString>> InDatabase = { { Schema, Databases } };
// Each pair is a column and the screen it is read from, the closer screen first: below a table,
// TABLE_NAME comes from the tables screen and SCHEMA_NAME from the databases screen.
const QList<QPair<QString, QString>> InTable = { { TableName, Tables }, { Schema, Databases } };

// Called once, from the static in screenTable(). The server's home menu leads to Users and
// Databases, and neither takes parameters because both sit straight below the server.
QList<ScreenRow> rows()
{
    // The designer row names its data controller and column form by class-name strings rather than
    // meta-objects, and gets its bridge parameters through "tableParameters". Its id must stay
    // equal to MySqlDialect's designerScreen.
    const ClassReference columns(&ColumnsRowViewController::staticMetaObject);
    // Only the Tables row sets separate tablet and phone buttons: add, edit and delete as three
    // buttons on a tablet, one combined button on a phone.
    const ClassReference tiles(&GenericRowViewController::staticMetaObject);
    // Both query screens share this controller reference and take their application from the
    // parent screen.
    const ClassReference query(&MySqlQueryDataController::staticMetaObject);
    // How rows chain: choosing a schema on Databases opens SCREEN_MYSQL_DATABASE titled by
    // SCHEMA_NAME. Tables then calls MySql.Table Tables with that schema, and a chosen table opens
    // SCREEN_MYSQL_TABLE_HOME, whose Columns screen reads TABLE_NAME from Tables and SCHEMA_NAME
    // from Databases. A row's entity joins the dialect's script column, so Views scripts from
    // "CREATE VIEW". The database-wide index columns read TABLE_NAME from the Indexes screen,
    // because no Tables screen lies on that path.
    return {
        { .id = SCREEN_MYSQL_HOME,
            .title = QStringLiteral("Objects"),
            .titleField = QStringLiteral("name"),
            .childScreens = { QStringLiteral("SCREEN_MYSQL_USERS"), Databases },
            .buttons = MenuButtons },
        { .id = Databases,
            .title = QStringLiteral("Databases"),
            .type = QStringLiteral("MySql.Database"),
            .method = QStringLiteral("Databases"),
            .keyFields = { Schema },
            .childscreen = QStringLiteral("SCREEN_MYSQL_DATABASE"),
            .buttons = ListButtons,
            .rowView = tiles,
            .alternateRowView = columns,
            .image = QStringLiteral("databases") },
        { .id = QStringLiteral("SCREEN_MYSQL_USERS"),
            .title = QStringLiteral("Users"),
            .type = QStringLiteral("MySql.User"),
            .method = QStringLiteral("GetAllUsers"),
            .keyFields = { QStringLiteral("USER") },
            .buttons = ListButtons,
            .image = QStringLiteral("users") },
        { .id = QStringLiteral("SCREEN_MYSQL_DATABASE"),
            .title = QStringLiteral("Objects"),
            .titleField = Schema,
            .childScreens = { Tables, Views, Indexes, Procedures, Functions,
                QStringLiteral("SCREEN_MYSQL_TRIGGER") },
            .buttons = MenuButtons,
            .image = QStringLiteral("database") },
        { .id = Tables,
            .title = QStringLiteral("Tables"),
            .type = QStringLiteral("MySql.Table"),
            .method = QStringLiteral("Tables"),
            .parameters = InDatabase,
            .keyFields = { TableName },
            .childscreen = QStringLiteral("SCREEN_MYSQL_TABLE_HOME"),
            .buttons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_SCRIPT, BUTTON_SHARE,
                BUTTON_HOME, BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE },
            .tabletButtons = { BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE },
            .phoneButtons = { BUTTON_ADDEDITDELETE },
            .image = QStringLiteral("tables"),
            .entity = QStringLiteral("TABLE") },
        { .id = QStringLiteral("SCREEN_MYSQL_TABLE_ADD_EDIT_ID"),
            .title = QStringLiteral("Table"),
            .type = QStringLiteral("MySql.Table"),
            .method = QStringLiteral("Columns"),
            .buttons
            = { BUTTON_HOME, BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE, BUTTON_SCRIPT, BUTTON_SHARE },
            .dataController = ClassReference("MySqlTableAddEditDataController"),
            .rowView = columns,
            .alternateRowView = ClassReference(),
            .detailViewController = ClassReference("MySqlTableColumnDetailViewController"),
            .determinBridgeParameters = QStringLiteral("tableParameters") },
        { .id = QStringLiteral("SCREEN_MYSQL_TABLE_HOME"),
            .title = QStringLiteral("Objects"),
            .titleField = TableName,
            .childScreens = { QStringLiteral("SCREEN_MYSQL_TABLE_COLUMN"), TableConstraints,
                TableIndexes, QStringLiteral("SCREEN_MYSQL_TABLE_TRIGGER"),
                QStringLiteral("SCREEN_MYSQL_TABLE_BROWSE_ID") },
            .buttons = MenuButtons },
        { .id = Views,
            .title = QStringLiteral("Views"),
            .type = QStringLiteral("MySql.View"),
            .method = QStringLiteral("Views"),
            .parameters = InDatabase,
            .keyFields = { TableName },
            .childscreen = QStringLiteral("Columns"),
            .buttons = ScriptButtons,
            .image = QStringLiteral("views"),
            .entity = QStringLiteral("VIEW") },
        { .id = Procedures,
            .title = QStringLiteral("Procedures"),
            .type = QStringLiteral("MySql.Procedure"),
            .method = QStringLiteral("Procedures"),
            .parameters = InDatabase,
            .keyFields = { QStringLiteral("SPECIFIC_NAME") },
            .childscreen = QStringLiteral("SCREEN_MYSQL_PROCEDURE_ARGUMENTS"),
            .buttons = ScriptButtons,
            .image = QStringLiteral("procedures"),
            .entity = QStringLiteral("PROCEDURE") },
        { .id = Functions,
            .title = QStringLiteral("Functions"),
            .type = QStringLiteral("MySql.Function"),
            .method = QStringLiteral("Functions"),
            .parameters = InDatabase,
            .keyFields = { QStringLiteral("SPECIFIC_NAME") },
            .childscreen = QStringLiteral("SCREEN_MYSQL_FUNCTION_ARGUMENTS"),
            .buttons = ScriptButtons,
            .image = QStringLiteral("functions"),
            .entity = QStringLiteral("FUNCTION") },
        { .id = Indexes,
            .title = QStringLiteral("Indexes"),
            .type = QStringLiteral("MySql.Database"),
            .method = QStringLiteral("Indexes"),
            .parameters = InDatabase,
            .keyFields = { QStringLiteral("INDEX_NAME") },
            .childscreen = QStringLiteral("SCREEN_MYSQL_INDEX_COLUMNS"),
            .buttons = ChildButtons,
            .image = QStringLiteral("indexes") },
        { .id = QStringLiteral("SCREEN_MYSQL_TRIGGER"),
            .title = QStringLiteral("Triggers"),
            .type = QStringLiteral("MySql.Database"),
            .method = QStringLiteral("Triggers"),
            .parameters = InDatabase,
            .keyFields = { QStringLiteral("TRIGGER_NAME") },
            .buttons = ScriptButtons,
            .image = QStringLiteral("triggers"),
            .entity = QStringLiteral("TRIGGER") },
        { .id = QStringLiteral("SCREEN_MYSQL_TABLE_COLUMN"),
            .title = QStringLiteral("Columns"),
            .type = QStringLiteral("MySql.Table"),
            .method = QStringLiteral("Columns"),
            .parameters = InTable,
            .keyFields = { QStringLiteral("COLUMN_NAME") },
            .buttons = ChildButtons,
            .image = QStringLiteral("columns") },
        { .id = QStringLiteral("SCREEN_MYSQL_TABLE_BROWSE_ID"),
            .title = QStringLiteral("Browse"),
            .type = QStringLiteral("MySql.Table"),
            .method = QStringLiteral("Browse"),
            .parameters = InTable,
            .buttons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_HOME, BUTTON_REFRESH,
                BUTTON_SHARE },
            .rowView = columns,
            .alternateRowView = ClassReference(),
            .image = QStringLiteral("columns") },
        { .id = TableIndexes,
            .title = QStringLiteral("Indexes"),
            .type = QStringLiteral("MySql.Table"),
            .method = QStringLiteral("Indexes"),
            .parameters = InTable,
            .keyFields = { QStringLiteral("INDEX_NAME") },
            .childscreen = QStringLiteral("SCREEN_MYSQL_TABLE_INDEX_COLUMNS"),
            .buttons = ChildButtons,
            .image = QStringLiteral("indexes") },
        { .id = TableConstraints,
            .title = QStringLiteral("Constraints"),
            .type = QStringLiteral("MySql.Table"),
            .method = QStringLiteral("Constraints"),
            .parameters = InTable,
            .keyFields = { QStringLiteral("CONSTRAINT_NAME") },
            .childscreen = QStringLiteral("SCREEN_MYSQL_TABLE_CONSTRAINT_COLUMNS"),
            .buttons = ChildButtons,
            .image = QStringLiteral("constraints") },
        { .id = QStringLiteral("SCREEN_MYSQL_TABLE_TRIGGER"),
            .title = QStringLiteral("Triggers"),
            .type = QStringLiteral("MySql.Table"),
            .method = QStringLiteral("Triggers"),
            .parameters = InTable,
            .keyFields = { QStringLiteral("TRIGGER_NAME") },
            .buttons = ScriptButtons,
            .image = QStringLiteral("triggers"),
            .entity = QStringLiteral("TRIGGER") },
        { .id = QStringLiteral("SCREEN_MYSQL_INDEX_COLUMNS"),
            .title = QStringLiteral("Columns"),
            .type = QStringLiteral("MySql.Database"),
            .method = QStringLiteral("IndexColumns"),
            .parameters = { { QStringLiteral("INDEX_NAME"), Indexes }, { TableName, Indexes },
                { Schema, Databases } },
            .keyFields = { QStringLiteral("COLUMN_NAME") },
            .titleField = QStringLiteral("INDEX_NAME"),
            .buttons = ChildButtons,
            .image = QStringLiteral("columns") },
        { .id = QStringLiteral("SCREEN_MYSQL_TABLE_INDEX_COLUMNS"),
            .title = QStringLiteral("Columns"),
            .type = QStringLiteral("MySql.Table"),
            .method = QStringLiteral("IndexColumns"),
            .parameters = { { QStringLiteral("INDEX_NAME"), TableIndexes }, { TableName, Tables },
                { Schema, Databases } },
            .keyFields = { QStringLiteral("COLUMN_NAME") },
            .titleField = QStringLiteral("INDEX_NAME"),
            .buttons = ChildButtons,
            .image = QStringLiteral("columns") },
        { .id = QStringLiteral("SCREEN_MYSQL_TABLE_CONSTRAINT_COLUMNS"),
            .title = QStringLiteral("Columns"),
            .type = QStringLiteral("MySql.Table"),
            .method = QStringLiteral("ConstraintColumns"),
            .parameters = { { QStringLiteral("CONSTRAINT_NAME"), TableConstraints },
                { TableName, Tables }, { Schema, Databases } },
            .keyFields = { QStringLiteral("COLUMN_NAME") },
            .titleField = QStringLiteral("CONSTRAINT_NAME"),
            .buttons = ChildButtons,
            .image = QStringLiteral("columns") },
        // A view's columns: the identifier has no "SCREEN_" prefix.
        { .id = QStringLiteral("Columns"),
            .title = QStringLiteral("Columns"),
            .type = QStringLiteral("MySql.View"),
            .method = QStringLiteral("Columns"),
            .parameters = { { TableName, Views }, { Schema, Databases } },
            .keyFields = { QStringLiteral("COLUMN_NAME") },
            .titleField = TableName,
            .buttons = ChildButtons,
            .image = QStringLiteral("columns") },
        { .id = QStringLiteral("SCREEN_MYSQL_PROCEDURE_ARGUMENTS"),
            .title = QStringLiteral("Arguments"),
            .type = QStringLiteral("MySql.Procedure"),
            .method = QStringLiteral("Arguments"),
            .parameters
            = { { QStringLiteral("SPECIFIC_NAME"), Procedures }, { Schema, Databases } },
            .keyFields = { QStringLiteral("PARAMETER_NAME") },
            .titleField = QStringLiteral("SPECIFIC_NAME"),
            .buttons = ChildButtons,
            .image = QStringLiteral("arguments") },
        { .id = QStringLiteral("SCREEN_MYSQL_FUNCTION_ARGUMENTS"),
            .title = QStringLiteral("Arguments"),
            .type = QStringLiteral("MySql.Function"),
            .method = QStringLiteral("Arguments"),
            .parameters
            = { { QStringLiteral("SPECIFIC_NAME"), Functions }, { Schema, Databases } },
            .keyFields = { QStringLiteral("PARAMETER_NAME") },
            .titleField = QStringLiteral("SPECIFIC_NAME"),
            .buttons = ChildButtons,
            .image = QStringLiteral("arguments") },
        // The query studio, opened through the segue "Query" and through
        // "QUERY_STUDIO"; its Table button opens the result screen.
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

// The table lives in a function-local static, so C++ builds it once, on the first call and with
// thread-safe initialisation, and each later call returns that same object.
const ModuleScreenTable &MySqlScreenFactory::screenTable()
{
    // Module-wide classes passed beside the rows: the bridge data controller with column and tile
    // row views, and for menus MetroDataController with tile rows.
    static const ModuleScreenTable table(
        {
            .dataController = &MySqlBridgeDataController::staticMetaObject,
            .rowView = &ColumnsRowViewController::staticMetaObject,
            .alternateRowView = &GenericRowViewController::staticMetaObject,
            .menuDataController = &MetroDataController::staticMetaObject,
            .menuRowView = &GenericRowViewController::staticMetaObject,
        },
        rows());
    return table;
}

// Each call makes a new record typed as MySqlBridgeScreenData, whose constructor sets the MySQL
// application tag, so screens opened from it are looked up in this table again.
MySqlBridgeScreenData *MySqlScreenFactory::GetScreen(const QString &id, Parent *parent)
{
    return screenTable().GetScreen<MySqlBridgeScreenData>(id, parent);
}
