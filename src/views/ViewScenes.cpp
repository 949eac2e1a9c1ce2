/*
 * Registers the main collection grid scene under its class name, with a factory that makes a new
 * controller each time, and routes both menu segues to that scene.
 */
#include "ViewScenes.h"

#include "MainCollectionViewController.h"
#include "ScreenIdentifiers.h"
#include "Storyboard.h"

void registerViewScenes()
{
    const QString grid = QStringLiteral("MainCollectionViewController");
    Storyboard::registerScene(grid, [] { return new MainCollectionViewController; });
    Storyboard::registerSegue(SEGUE_MENU, grid);
    Storyboard::registerSegue(SEGUE_MENUS1, grid);
}
