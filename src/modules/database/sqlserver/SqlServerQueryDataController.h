#pragma once

#include "bridge/BridgeCaller.h"
#include "modules/database/framework/DatabaseQueryDataController.h"
#include "modules/database/sqlserver/SqlServerDialect.h"

// The query studio's link to a SQL Server: runs the studio's text on the
// database chosen above the studio (none above a database), by
// SqlServerDialect, and runs the texts of the Size and Help actions for
// their result grids. Owned by the studio; main thread only.
class SqlServerQueryDataController : public DatabaseQueryDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerQueryDataController(QObject *parent = nullptr)
        : DatabaseQueryDataController(SqlServerDialect::dialect(), parent)
    {
    }

    using DatabaseQueryDataController::executeQuery;
    // One text on one database ("" for none), every row in one page, as a
    // query ("N"); the reply goes to the handler, bound to `context`.
    static void executeQuery(const QString &database, const QString &text,
        BridgeCallerProtocol *delegate, QObject *context, const BridgeResponseHandler &handler);
};
