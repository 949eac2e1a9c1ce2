/*
 * Gives each Windows screen definition the module's application tag.
 */
#include "modules/windows/WindowsBridgeScreenData.h"

#include "screens/ScreenIdentifiers.h"

WindowsBridgeScreenData::WindowsBridgeScreenData(QObject *parent)
    : BridgeScreenData(parent)
{
    setApplication(APP_WINDOWS);
}
