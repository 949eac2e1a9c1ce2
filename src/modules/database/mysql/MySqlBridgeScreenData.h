#pragma once

#include "screens/BridgeScreenData.h"
#include "screens/ScreenIdentifiers.h"

// A screen definition of the MySQL module: a bridge definition that carries
// the module's application tag, so the identifiers its screens ask for come
// back to MySqlScreenFactory. Owned like ScreenData; main thread only.
class MySqlBridgeScreenData : public BridgeScreenData
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlBridgeScreenData(QObject *parent = nullptr)
        : BridgeScreenData(parent)
    {
        setApplication(APP_MYSQL);
    }
};
