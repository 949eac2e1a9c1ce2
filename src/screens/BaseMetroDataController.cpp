/*
 * Builds a menu screen's rows from the shown screen's child screens, leaving the rows as they were
 * when there are none, and filters them with the menu search block.
 */
#include "screens/BaseMetroDataController.h"

#include "screens/ScreenData.h"

BaseMetroDataController::BaseMetroDataController(QObject *parent)
    : TableDataController(parent)
{
}

void BaseMetroDataController::loadData(Parent *node)
{
    ScreenData *screen = shownScreen();
    if (screen && !screen->childScreens().isEmpty())
        setRows(buildContentMenu(screen->childScreens(), node));
}

void BaseMetroDataController::searchData(const QString &text)
{
    filterRows(text, getMenuSearchBlock(text));
}
