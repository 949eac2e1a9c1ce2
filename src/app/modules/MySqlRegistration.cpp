#include "app/ModuleRegistration.h"

#include "modules/database/mysql/MySqlBridgeDataController.h"
#include "modules/database/mysql/MySqlBridgeScreenData.h"
#include "modules/database/mysql/MySqlDataController.h"
#include "modules/database/mysql/MySqlDetailViewController.h"
#include "modules/database/mysql/MySqlKind.h"
#include "modules/database/mysql/MySqlQueryDataController.h"
#include "modules/database/mysql/MySqlScreenFactory.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"

void registerMySqlModule()
{
    ServerKindRegistry::registerKind(MySqlKind::kind());
    ClassRegistry::registerClasses({
        &MySqlDataController::staticMetaObject,
        &MySqlBridgeDataController::staticMetaObject,
        &MySqlQueryDataController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<MySqlDetailViewController>();
    ScreenFactoryRegistry::registerFactory(
        APP_MYSQL, [](const QString &id, Parent *parent) -> ScreenData * {
            return MySqlScreenFactory::GetScreen(id, parent);
        });
}
