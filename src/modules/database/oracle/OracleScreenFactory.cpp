/*
 * Declares every screen of the Oracle module as rows of one ModuleScreenTable, and makes screen
 * records from it. rows() lists each screen's bridge type and method, parameters, key field, child
 * screen and toolbar; catalogue() fills the shape shared by the object lists. Each parameter pairs
 * a column with the screen it is read from. screenTable() builds the table once, together with its
 * default classes. GetScreen hands out records, and rewrites the method and parameters of the
 * dependency and reference screens from the screen they are opened from.
 */
#include "modules/database/oracle/OracleScreenFactory.h"

#include "modules/database/oracle/OracleBridgeDataController.h"
#include "modules/database/oracle/OracleBridgeScreenData.h"
#include "modules/database/oracle/OracleQueryDataController.h"
#include "modules/database/oracle/OracleScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "screens/MetroDataController.h"
#include "screens/ModuleScreenTable.h"
#include "screens/Parent.h"
#include "screens/ScreenIdentifiers.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/GenericRowViewController.h"

namespace {

// The names bound by reference alias shared identifier constants. The plain QStrings are
// identifiers that only this file spells out.
const QString &Users = SCREEN_ORACLE_USERS;
const QString &Tables = SCREEN_ORACLE_TABLE;
const QString &Views = SCREEN_ORACLE_VIEW;
const QString Indexes = QStringLiteral("SCREEN_ORACLE_INDEX");
const QString Packages = QStringLiteral("SCREEN_ORACLE_PACKAGE");
const QString PackageChildren = QStringLiteral("SCREEN_ORACLE_PACKAGE_CHILDREN");
const QString Procedures = QStringLiteral("SCREEN_ORACLE_PROCEDURE");
const QString Functions = QStringLiteral("SCREEN_ORACLE_FUNCTION");
const QString &TableConstraints = SCREEN_ORACLE_TABLE_CONSTRAINT;
const QString TableIndexes = QStringLiteral("SCREEN_ORACLE_TABLE_INDEX");

const QString &UserName = ORACLE_USERNAME;
const QString &TableName = ORACLE_TABLE_NAME;

// L: the list toolbar; the others add script, dependency and reference.
const QList<quint32> L = { BUTTON_REFRESH, BUTTON_QUERY, BUTTON_SEARCH, BUTTON_HOME, BUTTON_DETAIL,
    BUTTON_EXPANDCOLLAPSE, BUTTON_SHARE };
// Both lists extend L, so they keep L's order with their extra buttons at the end. LRelated
// differs from LScript only by the dependency and reference buttons.
const QList<quint32> LScript = L + QList<quint32> { BUTTON_SCRIPT };
const QList<quint32> LRelated
    = L + QList<quint32> { BUTTON_SCRIPT, BUTTON_DEPENDENCY, BUTTON_REFERENCE };
const QList<quint32> MenuButtons = { BUTTON_QUERY, BUTTON_HOME };

// The list is taken by value, so the shared L is never changed. removeAll drops every copy of the
// code, and a code that is not present leaves the list as it was.
QList<quint32> without(QList<quint32> buttons, quint32 code)
{
    buttons.removeAll(code);
    return buttons;
}

// The one parameter of most object lists: the user name, taken from the users screen.
const QList<QPair<QString, QString>> OfUser = { { UserName, Users } };

// Fills a catalogue row. The type, method, image and entity come as Latin-1 C strings, and the
// single key becomes a one-element keyFields. When no title field or child screen is passed, they
// stay null QStrings; every other ScreenRow field keeps its default.
ScreenRow catalogue(const QString &id, const QString &title, const char *type, const char *method,
    const QList<QPair<QString, QString>> &parameters, const QString &key,
    const QList<quint32> &buttons, const char *image, const char *entity = "",
    const QString &childscreen = QString(), const QString &titleField = QString())
{
    return { .id = id,
        .title = title,
        .type = QString::fromLatin1(type),
        .method = QString::fromLatin1(method),
        .parameters = parameters,
        .keyFields = { key },
        .titleField = titleField,
        .childscreen = childscreen,
        .buttons = buttons,
        .image = QString::fromLatin1(image),
        .entity = QString::fromLatin1(entity) };
}

QList<ScreenRow> rows()
{
    // The columns row view is used twice: as the users screen's alternate row view and as the
    // table designer's row view.
    const ClassReference columns(&ColumnsRowViewController::staticMetaObject);
    const ClassReference query(&OracleQueryDataController::staticMetaObject);
    // Tables, their columns, constraints and triggers send the table name and the user. View
    // columns and triggers send VIEW_NAME from the views screen instead.
    const QList<QPair<QString, QString>> ofTable = { { TableName, Tables }, { UserName, Users } };
    const QList<QPair<QString, QString>> ofView
        = { { QStringLiteral("VIEW_NAME"), Views }, { UserName, Users } };
    // The users row swaps the table's default row views: its main view is the generic one, and the
    // columns view is the alternate. The three "Objects" hubs have no bridge call; they list
    // childScreens and show only MenuButtons. The function arguments drop the share button. The
    // two related screens here carry only placeholder calls, which GetScreen replaces. The
    // designer row gets its bridge parameters through "tableParameters". Both query rows take
    // their application from the parent.
    QList<ScreenRow> table {
        { .id = Users,
            .title = QStringLiteral("Users"),
            .type = QStringLiteral("Oracle.User"),
            .method = QStringLiteral("GetAllUsers"),
            .keyFields = { UserName },
            .titleField = QStringLiteral("name"),
            .childscreen = SCREEN_ORACLE_USER_HOME,
            .buttons = L,
            .rowView = ClassReference(&GenericRowViewController::staticMetaObject),
            .alternateRowView = columns },
        { .id = SCREEN_ORACLE_USER_HOME,
            .title = QStringLiteral("Objects"),
            .titleField = UserName,
            .childScreens = { Tables, Views, Indexes, Procedures, Functions,
                QStringLiteral("SCREEN_ORACLE_TRIGGER"), QStringLiteral("SCREEN_ORACLE_TYPE"),
                QStringLiteral("SCREEN_ORACLE_SEQUENCE"), QStringLiteral("SCREEN_ORACLE_SYNONYM"),
                Packages },
            .buttons = MenuButtons,
            .image = QStringLiteral("user") },
        { .id = QStringLiteral("SCREEN_ORACLE_TABLE_HOME"),
            .title = QStringLiteral("Objects"),
            .titleField = TableName,
            .childScreens = { QStringLiteral("SCREEN_ORACLE_TABLE_COLUMN"), TableConstraints,
                TableIndexes, QStringLiteral("SCREEN_ORACLE_TABLE_TRIGGER"),
                QStringLiteral("SCREEN_ORACLE_TABLE_BROWSE_ID") },
            .buttons = MenuButtons },
        { .id = QStringLiteral("SCREEN_ORACLE_VIEW_HOME_ID"),
            .title = QStringLiteral("Objects"),
            .titleField = QStringLiteral("VIEW_NAME"),
            .childScreens = { QStringLiteral("SCREEN_ORACLE_VIEW_COLUMN"),
                QStringLiteral("SCREEN_ORACLE_VIEW_TRIGGER") },
            .buttons = MenuButtons },
        catalogue(Views, "Views", "Oracle.View", "Views", OfUser, "VIEW_NAME", LRelated, "views",
            "VIEW", QStringLiteral("SCREEN_ORACLE_VIEW_HOME_ID")),
        catalogue(Indexes, "Indexes", "Oracle.Database", "Indexes", OfUser, "INDEX_NAME", LScript,
            "indexes", "INDEX", QStringLiteral("SCREEN_ORACLE_INDEX_COLUMNS")),
        catalogue(QStringLiteral("SCREEN_ORACLE_INDEX_COLUMNS"), "Columns", "Oracle.Database",
            "IndexColumns", { { QStringLiteral("INDEX_NAME"), Indexes }, { UserName, Users } },
            "COLUMN_NAME", L, "columns", "", QString(), QStringLiteral("INDEX_NAME")),
        catalogue(Packages, "Packages", "Oracle.Package", "Packages", OfUser, "OBJECT_NAME",
            LRelated, "packages", "PACKAGE", PackageChildren),
        catalogue(PackageChildren, "Columns", "Oracle.Package", "Children",
            { { QStringLiteral("OBJECT_NAME"), Packages }, { UserName, Users } }, "PROCEDURE_NAME",
            L, "procedures", "", QStringLiteral("SCREEN_ORACLE_PACKAGE_ARGUMENTS"),
            QStringLiteral("OBJECT_NAME")),
        catalogue(QStringLiteral("SCREEN_ORACLE_PACKAGE_ARGUMENTS"), "Columns", "Oracle.Package",
            "Arguments",
            { { QStringLiteral("PROCEDURE_NAME"), PackageChildren },
                { QStringLiteral("OBJECT_NAME"), Packages }, { UserName, Users } },
            "ARGUMENT_NAME", L, "arguments", "", QString(), QStringLiteral("PROCEDURE_NAME")),
        catalogue(Procedures, "Procedures", "Oracle.Procedure", "Procedures", OfUser,
            "OBJECT_NAME", LRelated, "procedures", "PROCEDURE",
            QStringLiteral("SCREEN_ORACLE_PROCEDURE_ARGUMENTS")),
        catalogue(QStringLiteral("SCREEN_ORACLE_PROCEDURE_ARGUMENTS"), "Arguments",
            "Oracle.Procedure", "Arguments",
            { { QStringLiteral("OBJECT_NAME"), Procedures }, { UserName, Users } },
            "ARGUMENT_NAME", L, "arguments", "", QString(), QStringLiteral("OBJECT_NAME")),
        catalogue(Functions, "Functions", "Oracle.Function", "Functions", OfUser, "OBJECT_NAME",
            LRelated, "functions", "FUNCTION", QStringLiteral("SCREEN_ORACLE_FUNCTION_ARGUMENTS")),
        catalogue(QStringLiteral("SCREEN_ORACLE_FUNCTION_ARGUMENTS"), "Columns", "Oracle.Function",
            "Arguments", { { QStringLiteral("OBJECT_NAME"), Functions }, { UserName, Users } },
            "ARGUMENT_NAME", without(L, BUTTON_SHARE), "arguments", "", QString(),
            QStringLiteral("OBJECT_NAME")),
        catalogue(QStringLiteral("SCREEN_ORACLE_TRIGGER"), "Triggers", "Oracle.Database",
            "Triggers", OfUser, "TRIGGER_NAME", LRelated, "triggers", "TRIGGER"),
        catalogue(QStringLiteral("SCREEN_ORACLE_TYPE"), "Types", "Oracle.Database", "Types",
            OfUser, "TYPE_NAME", LRelated, "types", "TYPE"),
        catalogue(QStringLiteral("SCREEN_ORACLE_SEQUENCE"), "Sequences", "Oracle.Database",
            "Sequences", OfUser, "SEQUENCE_NAME", LRelated, "sequences", "SEQUENCE"),
        catalogue(QStringLiteral("SCREEN_ORACLE_SYNONYM"), "Synonyms", "Oracle.Database",
            "Synonyms", OfUser, "SYNONYM_NAME", LScript, "aliases", "SYNONYM"),
        catalogue(QStringLiteral("SCREEN_ORACLE_TABLE_COLUMN"), "Columns", "Oracle.Table",
            "Columns", ofTable, "COLUMN_NAME", L, "columns"),
        catalogue(TableConstraints, "Constraints", "Oracle.Table", "Constraints", ofTable,
            "CONSTRAINT_NAME", LScript, "constraints", "CONSTRAINT",
            QStringLiteral("SCREEN_ORACLE_TABLE_CONSTRAINT_COLUMNS")),
        // The table and the constraint only, without the user.
        catalogue(QStringLiteral("SCREEN_ORACLE_TABLE_CONSTRAINT_COLUMNS"), "Columns",
            "Oracle.Table", "ConstraintColumns",
            { { TableName, Tables }, { QStringLiteral("CONSTRAINT_NAME"), TableConstraints } },
            "COLUMN_NAME", L, "columns", "", QString(), QStringLiteral("CONSTRAINT_NAME")),
        catalogue(TableIndexes, "Indexes", "Oracle.Table", "Indexes", ofTable, "INDEX_NAME",
            LScript, "indexes", "INDEX", QStringLiteral("SCREEN_ORACLE_TABLE_INDEX_COLUMNS")),
        catalogue(QStringLiteral("SCREEN_ORACLE_TABLE_INDEX_COLUMNS"), "Columns", "Oracle.Table",
            "IndexColumns",
            { { QStringLiteral("INDEX_NAME"), TableIndexes }, { UserName, Users } }, "COLUMN_NAME",
            L, "columns", "", QString(), QStringLiteral("INDEX_NAME")),
        catalogue(QStringLiteral("SCREEN_ORACLE_TABLE_TRIGGER"), "Triggers", "Oracle.Table",
            "Triggers", ofTable, "TRIGGER_NAME", LScript, "triggers", "TRIGGER"),
        catalogue(QStringLiteral("SCREEN_ORACLE_VIEW_COLUMN"), "Columns", "Oracle.View", "Columns",
            ofView, "COLUMN_NAME", L, "columns"),
        catalogue(QStringLiteral("SCREEN_ORACLE_VIEW_TRIGGER"), "Triggers", "Oracle.View",
            "Triggers", ofView, "TRIGGER_NAME", LScript, "triggers", "TRIGGER"),
        // Their call and first parameter follow the screen they are opened
        // from (GetScreen).
        catalogue(SCREEN_ORACLE_DEPENDENCY, "Dependencies", "Oracle.Database", "Dependencies",
            OfUser, "NAME", L, "odependency"),
        catalogue(SCREEN_ORACLE_REFERENCE, "References", "Oracle.Database", "References", OfUser,
            "NAME", L, "oreference"),
        { .id = QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID"),
            .title = QStringLiteral("Table"),
            .type = QStringLiteral("Oracle.Table"),
            .method = QStringLiteral("Columns"),
            .buttons
            = { BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE, BUTTON_SCRIPT, BUTTON_HOME, BUTTON_SHARE },
            .dataController = ClassReference("OracleTableAddEditDataController"),
            .rowView = columns,
            .alternateRowView = ClassReference(),
            .detailViewController = ClassReference("OracleTableColumnDetailViewController"),
            .determinBridgeParameters = QStringLiteral("tableParameters") },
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
    // The tables row is built outside the list because it also needs tablet and phone buttons,
    // which catalogue() takes no parameters for: separate add, edit and delete buttons on a
    // tablet, and one combined button on a phone.
    ScreenRow tables = catalogue(Tables, "Tables", "Oracle.Table", "Tables", OfUser, TableName,
        LRelated, "tables", "TABLE", QStringLiteral("SCREEN_ORACLE_TABLE_HOME"));
    tables.tabletButtons = { BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE };
    tables.phoneButtons = { BUTTON_ADDEDITDELETE };
    table.append(tables);
    // Browse has no expand/collapse button, and it passes an empty key.
    ScreenRow browse
        = catalogue(QStringLiteral("SCREEN_ORACLE_TABLE_BROWSE_ID"), "Browse", "Oracle.Table",
            "Browse", ofTable, QString(), without(L, BUTTON_EXPANDCOLLAPSE), "columns");
    // catalogue() would still leave one empty string as a key field, so the list is cleared to
    // leave Browse with no key at all.
    browse.keyFields.clear();
    // Browse's alternate row view is set to an empty ClassReference.
    browse.alternateRowView = ClassReference();
    table.append(browse);
    return table;
}

} // namespace

const ModuleScreenTable &OracleScreenFactory::screenTable()
{
    // The first argument gives the classes the table uses by default: a data controller and two
    // row views, plus a separate controller and row view for menus. The static is built once, on
    // the first call.
    static const ModuleScreenTable table(
        {
            .dataController = &OracleBridgeDataController::staticMetaObject,
            .rowView = &ColumnsRowViewController::staticMetaObject,
            .alternateRowView = &GenericRowViewController::staticMetaObject,
            .menuDataController = &MetroDataController::staticMetaObject,
            .menuRowView = &GenericRowViewController::staticMetaObject,
        },
        rows());
    return table;
}

OracleBridgeScreenData *OracleScreenFactory::GetScreen(const QString &id, Parent *parent)
{
    // Every id except the dependency and reference screens gets the record just as the table makes
    // it.
    OracleBridgeScreenData *record = screenTable().GetScreen<OracleBridgeScreenData>(id, parent);
    if (id != SCREEN_ORACLE_DEPENDENCY && id != SCREEN_ORACLE_REFERENCE)
        return record;
    // Named by the first key field of the screen it is opened from; from
    // tables and views each screen calls its own method, from every other
    // kind the two are swapped.
    const auto *from = parent ? qobject_cast<const BridgeScreenData *>(parent->screen()) : nullptr;
    // With no parent, or with a parent screen that is not a bridge screen, the record keeps the
    // method and OfUser parameters from its row.
    if (!from)
        return record;
    // Worked cases: Dependencies from Tables gives true == true and calls "Dependencies".
    // Dependencies from Procedures gives true != false and calls "References". References from
    // Views gives false != true and calls "References". References from Packages gives false ==
    // false and calls "Dependencies".
    const bool tableOrView = from->id() == Tables || from->id() == Views;
    const bool dependency = id == SCREEN_ORACLE_DEPENDENCY;
    record->setBridgeMethod(
        dependency == tableOrView ? QStringLiteral("Dependencies") : QStringLiteral("References"));
    // A new map replaces the row's parameters. From Tables it holds TABLE_NAME from the tables
    // screen, then USERNAME from the users screen. A source screen with no key fields leaves only
    // the user.
    BridgeScreenData::ParameterMap parameters;
    if (!from->keyFields().isEmpty())
        parameters.insert(from->keyFields().first(), from->id());
    parameters.insert(UserName, Users);
    record->setBridgeParameters(parameters);
    return record;
}
