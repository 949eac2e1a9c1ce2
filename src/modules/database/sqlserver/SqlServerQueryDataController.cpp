#include "modules/database/sqlserver/SqlServerQueryDataController.h"

#include "core/TrelkAppDelegate.h"
#include "modules/database/framework/ModuleScreenTable.h"
#include "modules/database/sqlserver/SqlServerScreenIdentifiers.h"
#include "tools/querystudio/QueryStudioViewController.h"
#include "utilities/Strings.h"

namespace {

QString scriptService()
{
    return ModuleScreenTable::serviceType(QStringLiteral("Sql.Script"));
}

} // namespace

SqlServerQueryDataController::SqlServerQueryDataController(QObject *parent)
    : QueryDataController(parent)
{
}

SqlServerQueryDataController::~SqlServerQueryDataController() = default;

void SqlServerQueryDataController::executeQuery(const Query &query)
{
    QueryStudioViewController *studio = queryViewController();
    if (!studio || !query.isAsync())
        return;
    const QVariant database = getColumnValueInScreen(
        SCREEN_SQLSERVER_DATABASES, SQLSERVER_DATABASE, studio->parentNode());
    QVariantList parameters { query.query(), query.nonquery(), Strings::getString(database) };
    BridgeCaller::InvokeAppMatrix(scriptService(), QStringLiteral("Execute"),
        { { QStringLiteral("PageSize"), -1 } }, parameters, studio, studio, {},
        QVariant::fromValue<QObject *>(query.tag()));
    if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate())
        delegate->setAsyncQueryViewController(studio);
}

void SqlServerQueryDataController::executeQuery(const QString &database, const QString &text,
    BridgeCallerProtocol *delegate, QObject *context, const BridgeResponseHandler &handler)
{
    QVariantList parameters { text, QStringLiteral("N"), database };
    BridgeCaller::InvokeAppMatrix(scriptService(), QStringLiteral("Execute"),
        { { QStringLiteral("PageSize"), -1 } }, parameters, delegate, context, handler);
}
