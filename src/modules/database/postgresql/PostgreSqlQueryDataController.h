#pragma once

#include "modules/database/framework/DatabaseQueryDataController.h"
#include "modules/database/postgresql/PostgreSqlDialect.h"

// The query studio's data controller in the PostgreSQL module: runs a query
// in the database chosen further up the screens (PostgreSqlDialect).
class PostgreSqlQueryDataController : public DatabaseQueryDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit PostgreSqlQueryDataController(QObject *parent = nullptr)
        : DatabaseQueryDataController(PostgreSqlDialect::dialect(), parent)
    {
    }
};
