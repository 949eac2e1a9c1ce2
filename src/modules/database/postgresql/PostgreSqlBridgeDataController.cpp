/*
 * Binds the shared database bridge controller to PostgreSqlDialect and builds the Script call.
 * scriptTouched checks the selection and the screen, then reads the schema from the path above the
 * grid. It then hands scriptParameters' list to requestScript, asking for the "text" column.
 */
#include "modules/database/postgresql/PostgreSqlBridgeDataController.h"

#include "modules/database/postgresql/PostgreSqlDialect.h"
#include "modules/database/postgresql/PostgreSqlScreenIdentifiers.h"
#include "screens/BridgeScreenData.h"
#include "screens/GridScreen.h"
#include "utilities/Strings.h"

PostgreSqlBridgeDataController::PostgreSqlBridgeDataController(QObject *parent)
    : DatabaseBridgeDataController(PostgreSqlDialect::dialect(), parent)
{
}

QVariantList PostgreSqlBridgeDataController::scriptParameters(
    const DatabaseDialect::ScriptTarget &target, const QVariant &database, const QVariant &schema)
{
    // For example, database "sales", key values ["orders"], schema "public" and entity "TABLE"
    // give ["sales", ["orders"], "public", "TABLE"].
    return { Strings::getString(database), QVariant(requiredKeyValues(target)),
        Strings::getString(schema), target.entity };
}

void PostgreSqlBridgeDataController::scriptTouched(QObject *)
{
    if (!isRowSelected())
        return;
    auto *screen = qobject_cast<BridgeScreenData *>(shownScreen());
    GridScreen *owner = grid();
    // Screens without key fields or an entity have nothing to name, so the button does nothing
    // there.
    if (!owner || !screen || screen->keyFields().isEmpty() || screen->bridgeEntity().isEmpty())
        return;
    const QVariant schema = getColumnValueInScreen(
        SCREEN_POSTGRESQL_SCHEMA, POSTGRESQL_SCHEMA_NAME, owner->parentNode());
    const DatabaseDialect::ScriptTarget target = scriptTarget();
    // The target's context supplies the database, not a lookup on the path.
    requestScript(dialect().serviceType(dialect().scriptService), dialect().scriptMethod,
        scriptParameters(target, target.context, schema), QStringLiteral("text"));
}
