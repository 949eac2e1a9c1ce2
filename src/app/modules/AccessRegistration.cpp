/*
 * Adds the Access module to the shared registries: its server kind, three data controller classes
 * by metaobject, its detail form, and a screen factory under APP_ACCESS.
 */
#include "app/ModuleRegistration.h"

#include "modules/database/access/AccessBridgeDataController.h"
#include "modules/database/access/AccessBridgeScreenData.h"
#include "modules/database/access/AccessDataController.h"
#include "modules/database/access/AccessDetailViewController.h"
#include "modules/database/access/AccessKind.h"
#include "modules/database/access/AccessQueryDataController.h"
#include "modules/database/access/AccessScreenFactory.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"

void registerAccessModule()
{
    ServerKindRegistry::registerKind(AccessKind::kind());
    ClassRegistry::registerClasses({
        &AccessDataController::staticMetaObject,
        &AccessBridgeDataController::staticMetaObject,
        &AccessQueryDataController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<AccessDetailViewController>();
    // Screen requests tagged APP_ACCESS reach AccessScreenFactory::GetScreen with the same id and
    // parent, and whatever it answers, null included, goes back to the caller.
    ScreenFactoryRegistry::registerFactory(
        APP_ACCESS, [](const QString &id, Parent *parent) -> ScreenData * {
            return AccessScreenFactory::GetScreen(id, parent);
        });
}
