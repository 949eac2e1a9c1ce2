#pragma once

#include "modules/database/access/AccessDialect.h"
#include "modules/database/framework/DatabaseBridgeDataController.h"

// The data controller of the Access object screens: Script by
// AccessDialect; Access has no table designer and no drop action.
class AccessBridgeDataController : public DatabaseBridgeDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit AccessBridgeDataController(QObject *parent = nullptr)
        : DatabaseBridgeDataController(AccessDialect::dialect(), parent)
    {
    }
};
