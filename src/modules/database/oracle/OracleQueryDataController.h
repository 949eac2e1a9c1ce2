#pragma once

#include "modules/database/framework/DatabaseQueryDataController.h"
#include "modules/database/oracle/OracleDialect.h"

// The query studio's data controller in the Oracle module: runs a query in
// the context of the user chosen on the users screen (OracleDialect).
class OracleQueryDataController : public DatabaseQueryDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OracleQueryDataController(QObject *parent = nullptr)
        : DatabaseQueryDataController(OracleDialect::dialect(), parent)
    {
    }
};
