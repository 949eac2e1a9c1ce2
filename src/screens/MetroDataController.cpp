/*
 * Opens the shown screen's child by performing its segue on the grid; the tapped index is ignored,
 * and nothing happens without a grid or a shown screen.
 */
#include "screens/MetroDataController.h"

#include "bridge/BridgeCaller.h"
#include "screens/GridScreen.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"

MetroDataController::MetroDataController(QObject *parent)
    : BaseMetroDataController(parent)
{
}

void MetroDataController::tapOnDisclosure(qint64)
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    if (!owner || !screen)
        return;
    // The bridge URL is reset only when leaving the home screen, and before the segue runs.
    if (screen->id() == SCREEN_HOME)
        BridgeCaller::resetBridgeUrl();
    owner->performSegue(screen->toSegue(), viewController());
}
