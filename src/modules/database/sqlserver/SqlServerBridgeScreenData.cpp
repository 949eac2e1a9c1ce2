/*
 * Builds the module's screen definition and tags it APP_SQLSERVER, so screens resolve here.
 */
#include "modules/database/sqlserver/SqlServerBridgeScreenData.h"

#include "screens/ScreenIdentifiers.h"

SqlServerBridgeScreenData::SqlServerBridgeScreenData(QObject *parent)
    : BridgeScreenData(parent)
{
    setApplication(APP_SQLSERVER);
}
