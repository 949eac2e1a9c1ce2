#pragma once

#include "screens/BridgeScreenData.h"
#include "screens/ScreenIdentifiers.h"

// A screen definition of the PostgreSQL module: a bridge definition that
// carries the module's application tag, so the identifiers its screens ask
// for come back to PostgreSqlScreenFactory. Owned like ScreenData; main
// thread only.
class PostgreSqlScreenData : public BridgeScreenData
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit PostgreSqlScreenData(QObject *parent = nullptr)
        : BridgeScreenData(parent)
    {
        setApplication(APP_POSTGRESQL);
    }
};
