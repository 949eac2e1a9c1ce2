#pragma once

#include "modules/database/db2/DB2Dialect.h"
#include "modules/database/framework/DatabaseQueryDataController.h"

// The query studio's data controller in the DB2 module: runs a query in the
// schema chosen on the schemas screen (DB2Dialect).
class DB2QueryDataController : public DatabaseQueryDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DB2QueryDataController(QObject *parent = nullptr)
        : DatabaseQueryDataController(DB2Dialect::dialect(), parent)
    {
    }
};
