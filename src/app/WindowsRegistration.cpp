/*
 * Registers the Windows module's data controller class, its user form and a screen factory under
 * APP_WINDOWS that forwards to WindowsScreenFactory.
 */
#include "app/WindowsRegistration.h"

#include "modules/windows/WindowsBridgeDataController.h"
#include "modules/windows/WindowsBridgeScreenData.h"
#include "modules/windows/WindowsScreenFactory.h"
#include "modules/windows/WindowsUserDetailViewController.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "views/forms/QuickDetailViewController.h"

void registerWindowsModule()
{
    ClassRegistry::registerClasses({
        &WindowsBridgeDataController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<WindowsUserDetailViewController>();

    // The lambda passes the screen id and parent through unchanged and returns
    // WindowsScreenFactory's answer as it is, null included.
    ScreenFactoryRegistry::registerFactory(
        APP_WINDOWS, [](const QString &id, Parent *parent) -> ScreenData * {
            return WindowsScreenFactory::GetScreen(id, parent);
        });
}
