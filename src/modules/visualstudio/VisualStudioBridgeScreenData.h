#pragma once

#include "screens/BridgeScreenData.h"
#include "screens/ScreenIdentifiers.h"

// A screen definition of the Visual Studio module: a bridge definition that
// carries the module's application tag, so the identifiers its screens ask
// for come back to VisualStudioScreenFactory. Owned like ScreenData; main
// thread only.
class VisualStudioBridgeScreenData : public BridgeScreenData
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit VisualStudioBridgeScreenData(QObject *parent = nullptr)
        : BridgeScreenData(parent)
    {
        setApplication(APP_VISUALSTUDIO);
    }
};
