#pragma once

#include "screens/BridgeScreenData.h"

// A screen definition of the Windows module: a bridge definition that
// carries the module's application tag, so the identifiers its screens ask
// for come back to WindowsScreenFactory. Owned like ScreenData; main thread
// only.
class WindowsBridgeScreenData : public BridgeScreenData
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit WindowsBridgeScreenData(QObject *parent = nullptr);
};
