/*
 * Runs one text on a database through the dialect's execute service. It sets PageSize to -1 and
 * passes the text, "N" and the database as parameters, in that order.
 */
#include "modules/database/sqlserver/SqlServerQueryDataController.h"

void SqlServerQueryDataController::executeQuery(const QString &database, const QString &text,
    BridgeCallerProtocol *delegate, QObject *context, const BridgeResponseHandler &handler)
{
    const DatabaseDialect dialect = SqlServerDialect::dialect();
    QVariantList parameters { text, QStringLiteral("N"), database };
    BridgeCaller::InvokeAppMatrix(dialect.serviceType(dialect.executeService),
        dialect.executeMethod, { { QStringLiteral("PageSize"), -1 } }, parameters, delegate,
        context, handler);
}
