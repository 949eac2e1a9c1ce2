#pragma once

#include "bridge/Query.h"
#include "tools/querystudio/QueryDataController.h"

// The query studio's data controller in the MySQL module: runs a query on
// the server, in the database selected further up the screens (none from
// the module's home). Owned by the studio; main thread only.
class MySqlQueryDataController : public QueryDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlQueryDataController(QObject *parent = nullptr);
    ~MySqlQueryDataController() override;

    // One paged call [query, "S"/"N", database] with the studio as delegate
    // and receiver and the query's tag as the request's tag; then the
    // application delegate holds the studio. Only a query marked
    // asynchronous is sent (the studio marks every run so).
    Q_INVOKABLE void executeQuery(const Query &query);
};
