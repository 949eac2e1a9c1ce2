/*
 * Runs a query-studio query through the MySQL script service in the schema chosen further up the
 * screen path. The studio is then recorded with the application delegate as the one awaiting the
 * asynchronous result.
 */
#include "modules/database/mysql/MySqlQueryDataController.h"

#include "bridge/BridgeCaller.h"
#include "core/TrelkAppDelegate.h"
#include "modules/database/framework/ModuleScreenTable.h"
#include "modules/database/mysql/MySqlScreenIdentifiers.h"
#include "tools/querystudio/QueryStudioViewController.h"
#include "utilities/Strings.h"

MySqlQueryDataController::MySqlQueryDataController(QObject *parent)
    : QueryDataController(parent)
{
}

MySqlQueryDataController::~MySqlQueryDataController() = default;

void MySqlQueryDataController::executeQuery(const Query &query)
{
    QueryStudioViewController *studio = queryViewController();
    // Nothing runs without a studio or for a query that is not asynchronous.
    if (!studio || !query.isAsync())
        return;
    // The schema is read from the databases screen on the path above the studio's parent node.
    const QVariant database
        = getColumnValueInScreen(SCREEN_MYSQL_DATABASES, MYSQL_SCHEMA_NAME, studio->parentNode());
    QVariantList parameters { query.query(), query.nonquery(), Strings::getString(database) };
    // The query text, the non-query flag and the schema go as the call's arguments, and the
    // query's tag travels with the call beside the studio.
    BridgeCaller::InvokeAppMatrix(ModuleScreenTable::serviceType(QStringLiteral("MySql.Script")),
        QStringLiteral("Execute"), { { QStringLiteral("PageSize"), -1 } }, parameters, studio,
        studio, {}, QVariant::fromValue<QObject *>(query.tag()));
    if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate())
        delegate->setAsyncQueryViewController(studio);
}
