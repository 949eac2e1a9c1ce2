/*
 * Adds the DB2 module to the shared registries: its server kind, three data controller classes,
 * its detail form and a screen factory under APP_DB2.
 */
#include "app/ModuleRegistration.h"

#include "modules/database/db2/DB2BridgeDataController.h"
#include "modules/database/db2/DB2BridgeScreenData.h"
#include "modules/database/db2/DB2DataController.h"
#include "modules/database/db2/DB2DetailViewController.h"
#include "modules/database/db2/DB2Kind.h"
#include "modules/database/db2/DB2QueryDataController.h"
#include "modules/database/db2/DB2ScreenFactory.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"

void registerDB2Module()
{
    ServerKindRegistry::registerKind(DB2Kind::kind());
    // They are registered by metaobject, so they can be made by class name.
    ClassRegistry::registerClasses({
        &DB2DataController::staticMetaObject,
        &DB2BridgeDataController::staticMetaObject,
        &DB2QueryDataController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<DB2DetailViewController>();
    // Forwards each APP_DB2 screen request, with its id and parent unchanged, to
    // DB2ScreenFactory::GetScreen and returns its answer as it is.
    ScreenFactoryRegistry::registerFactory(
        APP_DB2, [](const QString &id, Parent *parent) -> ScreenData * {
            return DB2ScreenFactory::GetScreen(id, parent);
        });
}
