/*
 * Handles the Script, Dependencies and References actions of the Oracle object screens.
 * scriptTouched asks the dialect's script service for the selected row, changing the entity for
 * foreign-key constraints. The other two actions share openRelated, which segues to the related
 * screen. Each action does nothing when no row is selected or the grid is gone.
 */
#include "modules/database/oracle/OracleBridgeDataController.h"

#include "bridge/ResponseRow.h"
#include "modules/database/oracle/OracleDialect.h"
#include "modules/database/oracle/OracleScreenIdentifiers.h"
#include "screens/BridgeScreenData.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "utilities/Strings.h"

OracleBridgeDataController::OracleBridgeDataController(QObject *parent)
    : DatabaseBridgeDataController(OracleDialect::dialect(), parent)
{
}

void OracleBridgeDataController::scriptTouched(QObject *)
{
    if (!isRowSelected())
        return;
    auto *screen = qobject_cast<BridgeScreenData *>(shownScreen());
    GridScreen *owner = grid();
    // Scripting needs a bridge screen with at least one key field, since the script target is
    // built from the key.
    if (!owner || !screen || screen->keyFields().isEmpty())
        return;
    const DatabaseDialect::ScriptTarget target = scriptTarget();
    QString entity = target.entity;
    // A foreign key is scripted as a referential constraint.
    if (screen->id() == SCREEN_ORACLE_TABLE_CONSTRAINT) {
        // Reads CONSTRAINT_TYPE of the selected row through the table's column list. Only the
        // value "R" replaces the entity; every other constraint type keeps the target's entity.
        const ResponseRow row = getRowData(owner->selectedRow()).value<ResponseRow>();
        if (Strings::getString(
                row.GetColumnValue(QStringLiteral("CONSTRAINT_TYPE"), table().Columns()))
            == QLatin1String("R"))
            entity = QStringLiteral("REF_CONSTRAINT");
    }
    // Sends [key, context, entity] to the dialect's script service and method, and reads the
    // answer from the "QUERY" column.
    requestScript(dialect().serviceType(dialect().scriptService), dialect().scriptMethod,
        { Strings::getString(target.key), Strings::getString(target.context), entity },
        QStringLiteral("QUERY"));
}

void OracleBridgeDataController::dependentTouched(QObject *)
{
    openRelated(SCREEN_ORACLE_DEPENDENCY);
}

void OracleBridgeDataController::referenceTouched(QObject *)
{
    openRelated(SCREEN_ORACLE_REFERENCE);
}

void OracleBridgeDataController::openRelated(const QString &screenId)
{
    if (!isRowSelected())
        return;
    GridScreen *owner = grid();
    if (!owner)
        return;
    // The screen's own segue, naming the related screen; the screen's child
    // is left as it is.
    const Parent *node = owner->parentNode();
    // Prefers the parent node's next segue. It falls back to the shown screen's own segue when
    // there is no node or the node's segue is empty.
    QString segue = node ? node->nextSegue() : QString();
    if (segue.isEmpty() && shownScreen())
        segue = shownScreen()->toSegue();
    owner->performSegueToScreen(segue, screenId, viewController());
}
