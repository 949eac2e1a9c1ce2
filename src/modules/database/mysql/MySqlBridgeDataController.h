#pragma once

#include "modules/database/framework/DatabaseBridgeDataController.h"
#include "modules/database/mysql/MySqlDialect.h"

// The data controller of the MySQL object screens: the shared object
// actions (Script, the table designer, Drop) by MySqlDialect.
class MySqlBridgeDataController : public DatabaseBridgeDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlBridgeDataController(QObject *parent = nullptr)
        : DatabaseBridgeDataController(MySqlDialect::dialect(), parent)
    {
    }
};
