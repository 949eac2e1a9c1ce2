#include "app/ModuleRegistration.h"

#include "modules/database/oracle/OracleBridgeDataController.h"
#include "modules/database/oracle/OracleBridgeScreenData.h"
#include "modules/database/oracle/OracleDataController.h"
#include "modules/database/oracle/OracleDetailViewController.h"
#include "modules/database/oracle/OracleKind.h"
#include "modules/database/oracle/OracleQueryDataController.h"
#include "modules/database/oracle/OracleScreenFactory.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"

void registerOracleModule()
{
    ServerKindRegistry::registerKind(OracleKind::kind());
    ClassRegistry::registerClasses({
        &OracleDataController::staticMetaObject,
        &OracleBridgeDataController::staticMetaObject,
        &OracleQueryDataController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<OracleDetailViewController>();
    ScreenFactoryRegistry::registerFactory(
        APP_ORACLE, [](const QString &id, Parent *parent) -> ScreenData * {
            return OracleScreenFactory::GetScreen(id, parent);
        });
}
