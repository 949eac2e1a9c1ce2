/*
 * Handles the MySQL tables screen's buttons. Add and Edit open the table designer through its
 * segue. Script asks the bridge for an object's CREATE statement, and Delete builds a DROP TABLE
 * statement; both results are stored as extra data and the query studio segue is performed. Schema
 * and table names come from the rows selected along the grid's navigation path, and tapping an
 * item does nothing.
 */
#include "modules/database/mysql/MySqlBridgeDataController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/ResponseRow.h"
#include "modules/database/framework/ModuleScreenTable.h"
#include "modules/database/mysql/MySqlScreenIdentifiers.h"
#include "screens/GridScreen.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "utilities/Strings.h"
#include "views/navigation/Storyboard.h"

#include <QScopeGuard>

namespace {

const QString DesignerScreen = QStringLiteral("SCREEN_MYSQL_TABLE_ADD_EDIT_ID");
const QString DesignerSegue = QStringLiteral("SEGUE_MYSQL_TABLE");

// Wraps the name in backticks and doubles any backtick inside it, so a`b becomes `a``b`.
QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

} // namespace

MySqlBridgeDataController::MySqlBridgeDataController(QObject *parent)
    : TableDataController(parent)
{
}

MySqlBridgeDataController::~MySqlBridgeDataController() = default;

QString MySqlBridgeDataController::serviceType(const QString &shortType)
{
    return ModuleScreenTable::serviceType(shortType);
}

QString MySqlBridgeDataController::dropTableStatement(const QString &schema, const QString &table)
{
    // Schema and table are quoted separately, for example giving DROP TABLE `shop`.`orders` .
    return QStringLiteral("DROP TABLE %1.%2 ").arg(quotedName(schema), quotedName(table));
}

// A tap on an item does nothing on this screen.
void MySqlBridgeDataController::tapOnItem(qint64) { }

void MySqlBridgeDataController::scriptTouched(QObject *)
{
    // Without a selected row, the button does nothing.
    if (!isRowSelected())
        return;
    GridScreen *owner = grid();
    auto *screen = qobject_cast<BridgeScreenData *>(shownScreen());
    // The object's name comes from the screen's first key field, so a screen without key fields
    // cannot script.
    if (!owner || !screen || screen->keyFields().isEmpty())
        return;
    const QString entity = screen->bridgeEntity();
    const QVariant row = getRowData(owner->selectedRow());
    const QVariant key
        = row.value<ResponseRow>().GetColumnValue(screen->keyFields().first(), table().Columns());
    const QVariant schema
        = getColumnValueInScreen(SCREEN_MYSQL_DATABASES, MYSQL_SCHEMA_NAME, owner->parentNode());

    // The parameters in order are the object name, the schema from the databases screen's selected
    // row, and the screen's bridge entity.
    QVariantList parameters { Strings::getString(key), Strings::getString(schema), entity };
    // The view controller is the call's delegate when it implements BridgeCallerProtocol;
    // otherwise the delegate is null.
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    BridgeCaller::InvokeAppMatrix(serviceType(QStringLiteral("MySql.Database")),
        QStringLiteral("Script"), { { QStringLiteral("PageSize"), -1 } }, parameters, delegate,
        this, [this, entity](const BridgeResponsePtr &response) {
            const MatrixResponse *reply = response ? response->matrixResponse() : nullptr;
            if (!reply || !reply->Success())
                return;
            // A reply without that column opens the studio without a script.
            QString script = QStringLiteral("");
            if (!reply->Tables().isEmpty() && !reply->Tables().first().Rows().isEmpty()) {
                const ResponseTable &result = reply->Tables().first();
                // The script is read from the column named "CREATE " plus the entity; for example,
                // an entity of TABLE reads the column "CREATE TABLE".
                script = Strings::getString(result.Rows().first().GetColumnValue(
                    QStringLiteral("CREATE ") + entity, result.Columns()));
            }
            // The script is stored before the segue is performed, so it is in place when the
            // studio opens.
            setExtraData(script);
            if (GridScreen *grid = this->grid())
                grid->performSegue(SEGUE_QUERY_STUDIO, viewController());
        });
}

void MySqlBridgeDataController::addRow()
{
    showTableAddEditScreen();
}

void MySqlBridgeDataController::editRow()
{
    showTableAddEditScreen();
}

void MySqlBridgeDataController::showTableAddEditScreen()
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    // Only the tables screen opens the designer; on any other screen Add and Edit do nothing.
    if (!owner || !screen || screen->id() != SCREEN_MYSQL_TABLE)
        return;
    if (!Storyboard::hasSegue(DesignerSegue)) {
        MessageHelper::ShowMessage(
            LocalizedStrings::NotAvailable(tr("The table designer")), false);
        return;
    }
    // The designer for this one segue; the disclosure keeps leading to the
    // table's objects whatever the segue does.
    const QString child = screen->childscreen();
    // qScopeGuard runs when the function returns, so the child screen is put back right after
    // performSegue, and on no other path once it is set.
    auto restore = qScopeGuard([screen, child] { screen->setChildscreen(child); });
    screen->setChildscreen(DesignerScreen);
    owner->performSegue(DesignerSegue, viewController());
}

bool MySqlBridgeDataController::deleteRow()
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    if (!owner || !screen || screen->id() != SCREEN_MYSQL_TABLE)
        return false;
    const QVariant schema
        = getColumnValueInScreen(SCREEN_MYSQL_DATABASES, MYSQL_SCHEMA_NAME, owner->parentNode());
    const QVariant table
        = getColumnValueInScreen(SCREEN_MYSQL_TABLE, MYSQL_TABLE_NAME, owner->parentNode());
    // Nothing is dropped here; the statement is only handed to the query studio, to be run from
    // there.
    setExtraData(dropTableStatement(Strings::getString(schema), Strings::getString(table)));
    owner->performSegue(SEGUE_QUERY_STUDIO, viewController());
    // Always returns false, because no row is removed from the grid.
    return false;
}
