/*
 * Maps scene names to factories that build a new view controller on each request, and maps segue
 * names to those scene names.
 */
#include "app/ViewScenes.h"

#include "screens/ScreenIdentifiers.h"
#include "views/grids/FileBrowserViewController.h"
#include "views/grids/ListSelectViewController.h"
#include "views/grids/MainCollectionViewController.h"
#include "views/navigation/Storyboard.h"

void registerViewScenes()
{
    // One name serves the scene and both segues, so either segue opens a new
    // MainCollectionViewController.
    const QString grid = QStringLiteral("MainCollectionViewController");
    Storyboard::registerScene(grid, [] { return new MainCollectionViewController; });
    Storyboard::registerSegue(SEGUE_MENU, grid);
    Storyboard::registerSegue(SEGUE_MENUS1, grid);
    Storyboard::registerScene(
        QStringLiteral("FileBrowserViewController"), [] { return new FileBrowserViewController; });
    Storyboard::registerScene(
        QStringLiteral("ListSelectViewController"), [] { return new ListSelectViewController; });
}
