#pragma once

#include "screens/BridgeScreenData.h"
#include "screens/ScreenIdentifiers.h"

// A screen definition of the SQL Server module: a bridge definition that
// carries the module's application tag, so the identifiers its screens ask
// for come back to SqlServerScreenFactory. Its Script parameters and Help
// command are the bridge definition's. Owned like ScreenData; main thread
// only.
class SqlServerBridgeScreenData : public BridgeScreenData
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerBridgeScreenData(QObject *parent = nullptr)
        : BridgeScreenData(parent)
    {
        setApplication(APP_SQLSERVER);
    }
};
