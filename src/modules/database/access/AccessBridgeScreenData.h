#pragma once

#include "screens/BridgeScreenData.h"
#include "screens/ScreenIdentifiers.h"

// A screen definition of the Access module: a bridge definition that
// carries the module's application tag, so the identifiers its screens ask
// for come back to AccessScreenFactory. Owned like ScreenData; main thread
// only.
class AccessBridgeScreenData : public BridgeScreenData
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit AccessBridgeScreenData(QObject *parent = nullptr)
        : BridgeScreenData(parent)
    {
        setApplication(APP_ACCESS);
    }
};
