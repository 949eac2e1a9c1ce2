#pragma once

#include "screens/BridgeScreenData.h"

// A screen definition of the TFS module: a bridge definition that carries
// the module's application tag, so the identifiers its screens ask for come
// back to TFSScreenFactory. Owned like ScreenData; main thread only.
class TFSBridgeScreenData : public BridgeScreenData
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFSBridgeScreenData(QObject *parent = nullptr);
};
