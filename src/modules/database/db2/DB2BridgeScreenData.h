#pragma once

#include "screens/BridgeScreenData.h"
#include "screens/ScreenIdentifiers.h"

// A screen definition of the DB2 module: a bridge definition that carries
// the module's application tag, so the identifiers its screens ask for come
// back to DB2ScreenFactory. Owned like ScreenData; main thread only.
class DB2BridgeScreenData : public BridgeScreenData
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DB2BridgeScreenData(QObject *parent = nullptr)
        : BridgeScreenData(parent)
    {
        setApplication(APP_DB2);
    }
};
