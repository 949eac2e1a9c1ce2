/*
 * Registers the Windows module with the application's shared registries: its server kind, its two
 * data-controller classes, its two detail forms and a factory that builds its screens.
 */
#include "app/ModuleRegistration.h"

#include "modules/windows/WindowsBridgeDataController.h"
#include "modules/windows/WindowsBridgeScreenData.h"
#include "modules/windows/WindowsDataController.h"
#include "modules/windows/WindowsDetailViewController.h"
#include "modules/windows/WindowsKind.h"
#include "modules/windows/WindowsScreenFactory.h"
#include "modules/windows/WindowsUserDetailViewController.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"
#include "views/forms/QuickDetailViewController.h"

void registerWindowsModule()
{
    ServerKindRegistry::registerKind(WindowsKind::kind());
    // Classes are handed over as their static meta-objects, so the registry works from Qt's
    // meta-object data rather than from instances.
    ClassRegistry::registerClasses({
        &WindowsDataController::staticMetaObject,
        &WindowsBridgeDataController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<WindowsDetailViewController>();
    QuickDetailViewController::registerForm<WindowsUserDetailViewController>();

    ScreenFactoryRegistry::registerFactory(
        APP_WINDOWS, [](const QString &id, Parent *parent) -> ScreenData * {
            return WindowsScreenFactory::GetScreen(id, parent);
        });
}
