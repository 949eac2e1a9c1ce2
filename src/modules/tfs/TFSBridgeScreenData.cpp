/*
 * Tags each TFS screen definition with the TFS application when it is built.
 */
#include "modules/tfs/TFSBridgeScreenData.h"

#include "screens/ScreenIdentifiers.h"

TFSBridgeScreenData::TFSBridgeScreenData(QObject *parent)
    : BridgeScreenData(parent)
{
    setApplication(APP_TFS);
}
