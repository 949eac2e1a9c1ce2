/*
 * Builds the static table of Access module screens and hands screens out of it. rows() lists each
 * screen as a ScreenRow: the home menu, one object list per kind of Access object with its column
 * screens under it, and the query studio; objects() and columnList() fill the fields those list
 * screens share. screenTable() builds the table once with the module's default data controller and
 * row views, and GetScreen makes an AccessBridgeScreenData for an identifier from it.
 */
#include "modules/database/access/AccessScreenFactory.h"

#include "modules/database/access/AccessBridgeDataController.h"
#include "modules/database/access/AccessBridgeScreenData.h"
#include "modules/database/access/AccessQueryDataController.h"
#include "screens/ButtonCode.h"
#include "screens/MetroDataController.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenIdentifiers.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/GenericRowViewController.h"

namespace {

// These identifiers serve both as row ids and as the screens named in parameters, so each is
// spelled once here.
const QString Tables = QStringLiteral("SCREEN_ACCESS_TABLE");
const QString TableIndexes = QStringLiteral("SCREEN_ACCESS_TABLE_INDEX");
const QString Queries = QStringLiteral("SCREEN_ACCESS_QUERY");
const QString Relations = QStringLiteral("SCREEN_ACCESS_RELATION");

// Object lists offer BUTTON_SCRIPT as well; column lists leave it out.
const QList<quint32> ObjectButtons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_SCRIPT,
    BUTTON_SHARE, BUTTON_HOME, BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE };
const QList<quint32> ColumnButtons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_SHARE,
    BUTTON_HOME, BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE };

// Object lists show tiles first, column lists the grid first.
ScreenRow objects(const QString &id, const char *title, const char *type, const char *method,
    const QList<QPair<QString, QString>> &parameters, const QStringList &keys, const char *image,
    const char *entity, const QString &childscreen = QString())
{
    // The generic row view is the main one and the columns view the alternate; childscreen names
    // the screen a row leads to and is left empty for forms, reports, modules and macros.
    return { .id = id,
        .title = QString::fromLatin1(title),
        .type = QString::fromLatin1(type),
        .method = QString::fromLatin1(method),
        .parameters = parameters,
        .keyFields = keys,
        .childscreen = childscreen,
        .buttons = ObjectButtons,
        .rowView = ClassReference(&GenericRowViewController::staticMetaObject),
        .alternateRowView = ClassReference(&ColumnsRowViewController::staticMetaObject),
        .image = QString::fromLatin1(image),
        .entity = QString::fromLatin1(entity) };
}

ScreenRow columnList(const QString &id, const char *type, const char *method,
    const QList<QPair<QString, QString>> &parameters, const QStringList &keys,
    const QString &titleField)
{
    // Every column list is titled "Columns" with the columns image; titleField is passed through,
    // empty for a table's own columns.
    return { .id = id,
        .title = QStringLiteral("Columns"),
        .type = QString::fromLatin1(type),
        .method = QString::fromLatin1(method),
        .parameters = parameters,
        .keyFields = keys,
        .titleField = titleField,
        .buttons = ColumnButtons,
        .image = QStringLiteral("columns") };
}

// Home has seven children: tables, queries, relations, forms, reports, modules and macros. A table
// leads to its own home with columns, indexes and browse; browse drops expand and collapse and has
// no alternate row view. Index columns take both the Table and the Index parameter, and relation
// columns are keyed by Table and Name.
QList<ScreenRow> rows()
{
    const ClassReference columns(&ColumnsRowViewController::staticMetaObject);
    const ClassReference query(&AccessQueryDataController::staticMetaObject);
    // Pairs the parameter name "Table" with the Tables screen's identifier, for the screens under
    // a table.
    const QList<QPair<QString, QString>> ofTable = { { QStringLiteral("Table"), Tables } };
    // The query studio row takes its application from its parent, shows no disclosure, uses
    // AccessQueryDataController and sends results to SCREEN_QUERY_RESULT.
    return {
        { .id = SCREEN_ACCESS_HOME,
            .title = QStringLiteral("Home"),
            .childScreens = { Tables, Queries, Relations, QStringLiteral("SCREEN_ACCESS_FORM"),
                QStringLiteral("SCREEN_ACCESS_REPORT"), QStringLiteral("SCREEN_ACCESS_MODULE"),
                QStringLiteral("SCREEN_ACCESS_MACRO") },
            .buttons = { BUTTON_HOME } },
        objects(Tables, "Tables", "Access.Table", "Tables", {}, { QStringLiteral("Table") },
            "tables", "TABLE", QStringLiteral("SCREEN_ACCESS_TABLE_HOME")),
        { .id = QStringLiteral("SCREEN_ACCESS_TABLE_HOME"),
            .title = QStringLiteral("Home"),
            .titleField = QStringLiteral("Table"),
            .childScreens = { QStringLiteral("SCREEN_ACCESS_TABLE_COLUMN"), TableIndexes,
                QStringLiteral("SCREEN_ACCESS_TABLE_BROWSE") },
            .buttons = { BUTTON_HOME } },
        columnList(QStringLiteral("SCREEN_ACCESS_TABLE_COLUMN"), "Access.Table", "Columns",
            ofTable, { QStringLiteral("TableColumn") }, QString()),
        { .id = QStringLiteral("SCREEN_ACCESS_TABLE_BROWSE"),
            .title = QStringLiteral("Browse"),
            .type = QStringLiteral("Access.Table"),
            .method = QStringLiteral("Browse"),
            .parameters = ofTable,
            .buttons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_QUERY, BUTTON_SHARE, BUTTON_HOME,
                BUTTON_REFRESH },
            .rowView = columns,
            .alternateRowView = ClassReference(),
            .image = QStringLiteral("columns") },
        objects(TableIndexes, "Indexes", "Access.Table", "Indexes", ofTable,
            { QStringLiteral("Index"), QStringLiteral("Table") }, "indexes", "INDEX",
            QStringLiteral("SCREEN_ACCESS_INDEX_COUMN")),
        // The identifier is spelled so.
        columnList(QStringLiteral("SCREEN_ACCESS_INDEX_COUMN"), "Access.Table", "IndexColumns",
            { { QStringLiteral("Table"), Tables }, { QStringLiteral("Index"), TableIndexes } },
            { QStringLiteral("IndexColumn") }, QStringLiteral("Index")),
        objects(Queries, "Queries", "Access.Query", "Queries", {}, { QStringLiteral("Query") },
            "queries", "QUERY", QStringLiteral("SCREEN_ACCESS_QUERY_COLUMN")),
        columnList(QStringLiteral("SCREEN_ACCESS_QUERY_COLUMN"), "Access.Query", "Columns",
            { { QStringLiteral("Query"), Queries } }, { QStringLiteral("QueryColumn") },
            QStringLiteral("Query")),
        objects(Relations, "Relations", "Access.Relation", "Relations", {},
            { QStringLiteral("Relation") }, "relations", "RELATION",
            QStringLiteral("SCREEN_ACCESS_RELATION_COLUMN")),
        columnList(QStringLiteral("SCREEN_ACCESS_RELATION_COLUMN"), "Access.Relation", "Columns",
            { { QStringLiteral("Relation"), Relations } },
            { QStringLiteral("Table"), QStringLiteral("Name") }, QStringLiteral("Relation")),
        objects(QStringLiteral("SCREEN_ACCESS_FORM"), "Forms", "Access.Database", "Forms", {},
            { QStringLiteral("Form") }, "forms", "FORM"),
        objects(QStringLiteral("SCREEN_ACCESS_REPORT"), "Reports", "Access.Database", "Reports",
            {}, { QStringLiteral("Report") }, "reports", "REPORT"),
        objects(QStringLiteral("SCREEN_ACCESS_MODULE"), "Modules", "Access.Database", "Modules",
            {}, { QStringLiteral("Module") }, "modules", "MODULE"),
        objects(QStringLiteral("SCREEN_ACCESS_MACRO"), "Macros", "Access.Database", "Macros", {},
            { QStringLiteral("Macro") }, "macros", "MACRO"),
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

const ModuleScreenTable &AccessScreenFactory::screenTable()
{
    // A function-local static, built from rows() on the first call only; C++ runs that
    // initialisation once even if two threads call at once. The first argument gives the module's
    // data controller, row views and menu classes.
    static const ModuleScreenTable table(
        {
            .dataController = &AccessBridgeDataController::staticMetaObject,
            .rowView = &ColumnsRowViewController::staticMetaObject,
            .alternateRowView = &GenericRowViewController::staticMetaObject,
            .menuDataController = &MetroDataController::staticMetaObject,
            .menuRowView = &GenericRowViewController::staticMetaObject,
        },
        rows());
    return table;
}

AccessBridgeScreenData *AccessScreenFactory::GetScreen(const QString &id, Parent *parent)
{
    // Looks the identifier up in the shared table; AccessBridgeScreenData carries the Access
    // application tag.
    return screenTable().GetScreen<AccessBridgeScreenData>(id, parent);
}
