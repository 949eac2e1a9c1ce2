#pragma once

#include "screens/BridgeScreenData.h"
#include "screens/ScreenIdentifiers.h"

// A screen definition of the Oracle module: a bridge definition that
// carries the module's application tag, so the identifiers its screens ask
// for come back to OracleScreenFactory. Owned like ScreenData; main thread
// only.
class OracleBridgeScreenData : public BridgeScreenData
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OracleBridgeScreenData(QObject *parent = nullptr)
        : BridgeScreenData(parent)
    {
        setApplication(APP_ORACLE);
    }
};
