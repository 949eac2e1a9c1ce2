#pragma once

#include "bridge/Query.h"
#include "modules/database/framework/DatabaseDialect.h"
#include "tools/querystudio/QueryDataController.h"

// The query studio's data controller in a database module: runs a query on
// the server, in the context selected further up the screens (none from
// above it), by the module's dialect. Owned by the studio; main thread only.
class DatabaseQueryDataController : public QueryDataController
{
    Q_OBJECT
public:
    ~DatabaseQueryDataController() override;

    const DatabaseDialect &dialect() const { return m_dialect; }

    // One paged call [query, "S"/"N", context] with the studio as delegate
    // and receiver and the query's tag as the request's tag; then the
    // application delegate holds the studio. Only a query marked
    // asynchronous is sent (the studio marks every run so).
    Q_INVOKABLE void executeQuery(const Query &query);

protected:
    DatabaseQueryDataController(DatabaseDialect dialect, QObject *parent);

    // What follows the token: the text, the flag and the context, which is
    // the empty text when the studio was opened above any; no context for a
    // dialect without one.
    virtual QVariantList queryParameters(const Query &query) const;

private:
    DatabaseDialect m_dialect;
};
