/*
 * Gives the home screen its fixed, ordered list of server screens as child tiles, then runs the
 * base menu load.
 */
#include "screens/HomeDataController.h"

#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"

HomeDataController::HomeDataController(QObject *parent)
    : MetroDataController(parent)
{
}

void HomeDataController::loadData(Parent *node)
{
    if (ScreenData *screen = shownScreen()) {
        screen->setChildScreens({ SCREEN_MYSQL_SERVER, SCREEN_SQLSERVER, SCREEN_ORACLE_SERVER,
            SCREEN_POSTGRESQL_SERVER, SCREEN_DB2_SERVER, SCREEN_ACCESS_SERVER,
            SCREEN_WINOWS_SERVER, SCREEN_TFS_SERVER, SCREEN_VISUALSTUDIO_SERVER });
    }
    // The child list is set first, so it is in place before the base load runs.
    BaseMetroDataController::loadData(node);
}
