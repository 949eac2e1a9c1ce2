#pragma once

#include "modules/database/db2/DB2Dialect.h"
#include "modules/database/framework/DatabaseBridgeDataController.h"

// The data controller of the DB2 object screens: Script by DB2Dialect;
// DB2 has no table designer and no drop action.
class DB2BridgeDataController : public DatabaseBridgeDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DB2BridgeDataController(QObject *parent = nullptr)
        : DatabaseBridgeDataController(DB2Dialect::dialect(), parent)
    {
    }
};
