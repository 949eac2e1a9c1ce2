#pragma once

#include "modules/database/framework/DatabaseQueryDataController.h"
#include "modules/database/mysql/MySqlDialect.h"

// The query studio's data controller in the MySQL module: runs a query in
// the database chosen further up the screens (MySqlDialect).
class MySqlQueryDataController : public DatabaseQueryDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlQueryDataController(QObject *parent = nullptr)
        : DatabaseQueryDataController(MySqlDialect::dialect(), parent)
    {
    }
};
