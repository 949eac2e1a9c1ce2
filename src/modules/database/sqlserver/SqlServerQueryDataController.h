#pragma once

#include "bridge/BridgeCaller.h"
#include "bridge/Query.h"
#include "tools/querystudio/QueryDataController.h"

// The query studio's link to a SQL Server: runs the studio's text on the
// database chosen above the studio (none above a database), and runs the
// texts of the Size and Help actions for their result grids. Owned by the
// studio; main thread only.
class SqlServerQueryDataController : public QueryDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerQueryDataController(QObject *parent = nullptr);
    ~SqlServerQueryDataController() override;

    // One paged call [text, "S"/"N", database] with the studio as delegate
    // and receiver and the query's tag as the request's tag; then the
    // application delegate holds the studio. Only a query marked
    // asynchronous is sent (the studio marks every run so).
    Q_INVOKABLE void executeQuery(const Query &query);

    // One text on one database ("" for none), every row in one page; the
    // reply goes to the handler, bound to `context`.
    static void executeQuery(const QString &database, const QString &text,
        BridgeCallerProtocol *delegate, QObject *context, const BridgeResponseHandler &handler);
};
