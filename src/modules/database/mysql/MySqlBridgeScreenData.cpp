/*
 * Gives each MySQL screen record the module's application tag when built.
 */
#include "modules/database/mysql/MySqlBridgeScreenData.h"

#include "screens/ScreenIdentifiers.h"

MySqlBridgeScreenData::MySqlBridgeScreenData(QObject *parent)
    : BridgeScreenData(parent)
{
    setApplication(APP_MYSQL);
}
