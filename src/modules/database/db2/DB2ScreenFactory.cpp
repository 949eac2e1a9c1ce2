/*
 * Builds the DB2 module's screen table once and hands out records from it. Rows are made by two
 * helpers: list() for bridge-backed grids whose parameters each take a column from a named screen
 * above them, and menu() for screens that only offer child screens. The schemas screen is the
 * root; a schema's home menu fans out to tables, views and the other object lists, and several
 * lists lead on to a column or argument list keyed by the parent row. The two query rows take
 * their application from the parent and use DB2QueryDataController.
 */
#include "modules/database/db2/DB2ScreenFactory.h"

#include "modules/database/db2/DB2BridgeDataController.h"
#include "modules/database/db2/DB2BridgeScreenData.h"
#include "modules/database/db2/DB2QueryDataController.h"
#include "screens/ButtonCode.h"
#include "screens/MetroDataController.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenIdentifiers.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/GenericRowViewController.h"

namespace {

// A reference, not a copy, to the shared identifier that DB2Dialect also uses as its context
// screen, so the root row here and the context lookup name the same screen.
const QString &Schemas = SCREEN_DB2_SCREEN_DB2_SCHEMA;
const QString Tables = QStringLiteral("SCREEN_DB2_TABLE");
const QString Views = QStringLiteral("SCREEN_DB2_VIEW");
const QString TableIndexes = QStringLiteral("SCREEN_DB2_TABLE_INDEX");
const QString TableConstraints = QStringLiteral("SCREEN_DB2_TABLE_CONSTRAINT");
const QString Indexes = QStringLiteral("SCREEN_DB2_INDEX");
const QString Procedures = QStringLiteral("SCREEN_DB2_APPLICATION_OBJECT_PROCEDURE");
const QString Functions = QStringLiteral("SCREEN_DB2_APPLICATION_OBJECT_FUNCTION");
const QString StructTypes = QStringLiteral("SCREEN_DB2_APPLICATION_OBJECT_STRU_TYPE");

// Column names used both as key fields and as parameter names in the pairs below.
const QString Schema = QStringLiteral("SCHEMANAME");
const QString TabName = QStringLiteral("TABNAME");

// Buttons for every ordinary list. WithScript appends Script and is given only to the five rows
// that also name an entity (tables, constraints, views, procedures, functions); scriptTouched
// sends that entity along with the key.
const QList<quint32> Common = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_SHARE,
    BUTTON_REFRESH, BUTTON_HOME, BUTTON_EXPANDCOLLAPSE };
const QList<quint32> WithScript = Common + QList<quint32> { BUTTON_SCRIPT };
const QList<quint32> MenuButtons = { BUTTON_QUERY, BUTTON_HOME };

// Each pair is {column, screen}: the column's value is read from that screen's selected row up the
// navigation path. InSchema takes SCHEMANAME from the schemas screen; InTable adds TABNAME from
// the tables screen.
const QList<QPair<QString, QString>> InSchema = { { Schema, Schemas } };
const QList<QPair<QString, QString>> InTable = { { TabName, Tables }, { Schema, Schemas } };

// Makes a bridge list row: type and method name the bridge call, key becomes the only key field,
// and the C strings are read as Latin-1. Omitted trailing arguments mean Common buttons, no script
// entity, no single child screen and no title field.
ScreenRow list(const QString &id, const char *title, const char *type, const char *method,
    const QList<QPair<QString, QString>> &parameters, const char *key, const char *image,
    const QList<quint32> &buttons = Common, const char *entity = "",
    const QString &childscreen = QString(), const char *titleField = "")
{
    return { .id = id,
        .title = QString::fromLatin1(title),
        .type = QString::fromLatin1(type),
        .method = QString::fromLatin1(method),
        .parameters = parameters,
        .keyFields = { QString::fromLatin1(key) },
        .titleField = QString::fromLatin1(titleField),
        .childscreen = childscreen,
        .buttons = buttons,
        .image = QString::fromLatin1(image),
        .entity = QString::fromLatin1(entity) };
}

// Makes a menu row: it names several child screens rather than one, has no bridge type or method,
// and always gets MenuButtons. titleField is the column passed by the caller (Schema, TABNAME,
// VIEWNAME), or empty for the two grouping menus, Application Objects and Security.
ScreenRow menu(const QString &id, const char *title, const QString &titleField,
    const QStringList &children, const char *image = "")
{
    return { .id = id,
        .title = QString::fromLatin1(title),
        .titleField = titleField,
        .childScreens = children,
        .buttons = MenuButtons,
        .image = QString::fromLatin1(image) };
}

// Returns the rows in a fixed order: the schemas root, its home menu, then each object list
// followed by the screens beneath it, and the two query rows last.
QList<ScreenRow> rows()
{
    const ClassReference columns(&ColumnsRowViewController::staticMetaObject);
    const ClassReference tiles(&GenericRowViewController::staticMetaObject);
    const ClassReference query(&DB2QueryDataController::staticMetaObject);
    // The root has no parameters and shows tiles first with columns as the alternate, the reverse
    // of the table-wide pair set in screenTable().
    ScreenRow schemas = list(Schemas, "Schemas", "DB2.Database", "Schemas", {}, "SCHEMANAME",
        "db2", Common, "", SCREEN_DB2_SCHEMA_HOME);
    schemas.rowView = tiles;
    schemas.alternateRowView = columns;
    // Browse has no key, so it passes "", which list() would turn into one empty key field;
    // keyFields is cleared below. Its buttons are Common without Expand/Collapse.
    ScreenRow browse = list(QStringLiteral("SCREEN_DB2_TABLE_BROWSE"), "Browse", "DB2.Table",
        "Browse", InTable, "", "columns",
        { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_SHARE, BUTTON_REFRESH, BUTTON_HOME });
    // With no key fields, scriptTouched returns before asking for a script.
    browse.keyFields.clear();
    browse.rowView = columns;
    browse.alternateRowView = ClassReference();
    // Both view parameters come from the Views row itself; unlike InTable, no value comes from the
    // schemas screen.
    const QList<QPair<QString, QString>> ofView
        = { { QStringLiteral("VIEWNAME"), Views }, { QStringLiteral("VIEWSCHEMA"), Views } };
    // Each child id named in these rows has its own row in this list, apart from
    // SCREEN_QUERY_RESULT. Lists leading to column or argument lists (indexes, constraints,
    // procedures, functions, struct types) give the child a titleField equal to the parent's key,
    // e.g. INDNAME. Constraint columns take TABNAME and SCHEMANAME from the tables and schemas
    // screens, while both index column lists take INDNAME and INDSCHEMA from the index row.
    return {
        schemas,
        menu(SCREEN_DB2_SCHEMA_HOME, "Objects", Schema,
            { Tables, Views, QStringLiteral("SCREEN_DB2_ALIASE"),
                QStringLiteral("SCREEN_DB2_NICKNAME"), QStringLiteral("SCREEN_DB2_TRIGGER"),
                Indexes, QStringLiteral("SCREEN_DB2_TABLESPACE"),
                QStringLiteral("SCREEN_DB2_APPLICATION_OBJECTS"),
                QStringLiteral("SCREEN_DB2_USERGROUPS") },
            "schemas"),
        list(Tables, "Tables", "DB2.Table", "Tables", InSchema, "TABNAME", "tables", WithScript,
            "TABLE", QStringLiteral("SCREEN_DB2_TABLE_HOME")),
        menu(QStringLiteral("SCREEN_DB2_TABLE_HOME"), "Objects", TabName,
            { QStringLiteral("SCREEN_DB2_TABLE_COLUMN"), TableConstraints, TableIndexes,
                QStringLiteral("SCREEN_DB2_TABLE_TRIGGER"),
                QStringLiteral("SCREEN_DB2_TABLE_BROWSE") }),
        list(QStringLiteral("SCREEN_DB2_TABLE_COLUMN"), "Columns", "DB2.Table", "Columns", InTable,
            "COLNAME", "columns"),
        browse,
        list(TableIndexes, "Indexes", "DB2.Table", "Indexes", InTable, "INDNAME", "indexes",
            Common, "", QStringLiteral("SCREEN_DB2_TABLE_INDEX_COLUMNS")),
        // Index name and index schema both from the index row.
        list(QStringLiteral("SCREEN_DB2_TABLE_INDEX_COLUMNS"), "Columns", "DB2.Table",
            "IndexColumns",
            { { QStringLiteral("INDNAME"), TableIndexes },
                { QStringLiteral("INDSCHEMA"), TableIndexes } },
            "COLNAME", "columns", Common, "", QString(), "INDNAME"),
        list(TableConstraints, "Constraints", "DB2.Table", "Constraints", InTable, "CONSTNAME",
            "constraints", WithScript, "CONSTRAINT",
            QStringLiteral("SCREEN_DB2_TABLE_CONSTRAINT_COLUMNS")),
        list(QStringLiteral("SCREEN_DB2_TABLE_CONSTRAINT_COLUMNS"), "Columns", "DB2.Table",
            "ConstraintColumns",
            { { QStringLiteral("CONSTNAME"), TableConstraints }, { TabName, Tables },
                { Schema, Schemas } },
            "COLNAME", "columns", Common, "", QString(), "CONSTNAME"),
        list(QStringLiteral("SCREEN_DB2_TABLE_TRIGGER"), "Triggers", "DB2.Table", "Triggers",
            InTable, "TRIGNAME", "triggers"),
        list(Views, "Views", "DB2.View", "Views", InSchema, "VIEWNAME", "views", WithScript,
            "VIEW", QStringLiteral("SCREEN_DB2_VIEW_HOME")),
        menu(QStringLiteral("SCREEN_DB2_VIEW_HOME"), "Objects", QStringLiteral("VIEWNAME"),
            { QStringLiteral("SCREEN_DB2_VIEW_COLUMN"),
                QStringLiteral("SCREEN_DB2_VIEW_TRIGGER") }),
        // The view's own schema, from the view row.
        list(QStringLiteral("SCREEN_DB2_VIEW_COLUMN"), "Columns", "DB2.View", "Columns", ofView,
            "COLNAME", "columns"),
        list(QStringLiteral("SCREEN_DB2_VIEW_TRIGGER"), "Triggers", "DB2.View", "Triggers", ofView,
            "TRIGNAME", "triggers"),
        list(QStringLiteral("SCREEN_DB2_ALIASE"), "Aliases", "DB2.Table", "Aliases", InSchema,
            "TABNAME", "aliases"),
        list(QStringLiteral("SCREEN_DB2_NICKNAME"), "NickNames", "DB2.Table", "NickNames",
            InSchema, "TABNAME", "aliases"),
        list(QStringLiteral("SCREEN_DB2_TRIGGER"), "Triggers", "DB2.Database", "Triggers",
            InSchema, "TRIGNAME", "triggers"),
        list(Indexes, "Indexes", "DB2.Database", "Indexes", InSchema, "INDNAME", "indexes", Common,
            "", QStringLiteral("SCREEN_DB2_INDEX_COLUMNS")),
        list(QStringLiteral("SCREEN_DB2_INDEX_COLUMNS"), "Columns", "DB2.Database", "IndexColumns",
            { { QStringLiteral("INDNAME"), Indexes }, { QStringLiteral("INDSCHEMA"), Indexes } },
            "COLNAME", "columns", Common, "", QString(), "INDNAME"),
        // The database's table spaces, not limited to the schema.
        list(QStringLiteral("SCREEN_DB2_TABLESPACE"), "Table Spaces", "DB2.Database",
            "TableSpaces", {}, "TBSPACE", "tablespaces"),
        menu(QStringLiteral("SCREEN_DB2_APPLICATION_OBJECTS"), "Application Objects", QString(),
            { Procedures, Functions, QStringLiteral("SCREEN_DB2_APPLICATION_OBJECT_PACKAGE"),
                StructTypes, QStringLiteral("SCREEN_DB2_APPLICATION_OBJECT_DIST_TYPE") },
            "objects"),
        list(Procedures, "Procedures", "DB2.Procedure", "Procedures", InSchema, "ROUTINENAME",
            "procedures", WithScript, "PROCEDURE",
            QStringLiteral("SCREEN_DB2_PROCEDURE_ARGUMENTS")),
        list(QStringLiteral("SCREEN_DB2_PROCEDURE_ARGUMENTS"), "Columns", "DB2.Procedure",
            "Arguments", { { QStringLiteral("ROUTINENAME"), Procedures }, { Schema, Schemas } },
            "PARMNAME", "arguments", Common, "", QString(), "ROUTINENAME"),
        list(Functions, "Functions", "DB2.Function", "Functions", InSchema, "ROUTINENAME",
            "functions", WithScript, "FUNCTION", QStringLiteral("SCREEN_DB2_FUNCTION_ARGUMENTS")),
        list(QStringLiteral("SCREEN_DB2_FUNCTION_ARGUMENTS"), "Columns", "DB2.Function",
            "Arguments", { { QStringLiteral("ROUTINENAME"), Functions }, { Schema, Schemas } },
            "PARMNAME", "arguments", Common, "", QString(), "ROUTINENAME"),
        list(QStringLiteral("SCREEN_DB2_APPLICATION_OBJECT_PACKAGE"), "Packages", "DB2.Database",
            "Packages", InSchema, "PKGNAME", "packages"),
        list(StructTypes, "Struct Types", "DB2.Type", "StructTypes", InSchema, "TYPENAME", "types",
            Common, "", QStringLiteral("SCREEN_DB2_STRUCT_TYPE_ARGUMENTS")),
        list(QStringLiteral("SCREEN_DB2_STRUCT_TYPE_ARGUMENTS"), "Arguments", "DB2.Type",
            "Arguments", { { QStringLiteral("TYPENAME"), StructTypes }, { Schema, Schemas } },
            "ATTR_NAME", "arguments", Common, "", QString(), "TYPENAME"),
        list(QStringLiteral("SCREEN_DB2_APPLICATION_OBJECT_DIST_TYPE"), "Distinct Types",
            "DB2.Type", "DistinctTypes", InSchema, "TYPENAME", "types"),
        menu(QStringLiteral("SCREEN_DB2_USERGROUPS"), "Security", QString(),
            { QStringLiteral("SCREEN_DB2_USER_GROUP_USER"),
                QStringLiteral("SCREEN_DB2_USER_GROUP_GROUP") },
            "securities"),
        list(QStringLiteral("SCREEN_DB2_USER_GROUP_USER"), "Users", "DB2.Database", "Users",
            InSchema, "GRANTEE", "users"),
        list(QStringLiteral("SCREEN_DB2_USER_GROUP_GROUP"), "Groups", "DB2.Database", "Groups",
            InSchema, "GRANTEE", "groups"),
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

// The table is a function-local static, so rows() runs once, inside the first call, and C++ makes
// that first initialisation thread-safe; later calls return the same object.
const ModuleScreenTable &DB2ScreenFactory::screenTable()
{
    // The first argument gives the table-wide classes: DB2BridgeDataController for data, the
    // columns view with tiles as alternate, and MetroDataController with tiles for menus.
    static const ModuleScreenTable table(
        {
            .dataController = &DB2BridgeDataController::staticMetaObject,
            .rowView = &ColumnsRowViewController::staticMetaObject,
            .alternateRowView = &GenericRowViewController::staticMetaObject,
            .menuDataController = &MetroDataController::staticMetaObject,
            .menuRowView = &GenericRowViewController::staticMetaObject,
        },
        rows());
    return table;
}

DB2BridgeScreenData *DB2ScreenFactory::GetScreen(const QString &id, Parent *parent)
{
    // Asks the table for a DB2BridgeScreenData, whose constructor sets APP_DB2, so records made
    // here start with the DB2 application tag.
    return screenTable().GetScreen<DB2BridgeScreenData>(id, parent);
}
