/*
 * Adds the Oracle module to the shared registries: its server kind, five classes by metaobject,
 * two detail forms, a screen factory under APP_ORACLE, and the table designer's scene with its
 * segue.
 */
#include "app/ModuleRegistration.h"

#include "modules/database/oracle/OracleBridgeDataController.h"
#include "modules/database/oracle/OracleBridgeScreenData.h"
#include "modules/database/oracle/OracleDataController.h"
#include "modules/database/oracle/OracleDetailViewController.h"
#include "modules/database/oracle/OracleKind.h"
#include "modules/database/oracle/OracleQueryDataController.h"
#include "modules/database/oracle/OracleScreenFactory.h"
#include "modules/database/oracle/OracleTableAddEditDataController.h"
#include "modules/database/oracle/OracleTableColumnDetailViewController.h"
#include "modules/database/oracle/OracleTableViewController.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"
#include "views/navigation/Storyboard.h"

void registerOracleModule()
{
    ServerKindRegistry::registerKind(OracleKind::kind());
    // The designer, listed last, is also a storyboard scene below, so it can be made by class name
    // or through its segue.
    ClassRegistry::registerClasses({
        &OracleDataController::staticMetaObject,
        &OracleBridgeDataController::staticMetaObject,
        &OracleQueryDataController::staticMetaObject,
        &OracleTableAddEditDataController::staticMetaObject,
        &OracleTableViewController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<OracleDetailViewController>();
    QuickDetailViewController::registerForm<OracleTableColumnDetailViewController>();
    // Requests tagged APP_ORACLE reach OracleScreenFactory::GetScreen with their id and parent,
    // and its ScreenData pointer is handed back unchanged.
    ScreenFactoryRegistry::registerFactory(
        APP_ORACLE, [](const QString &id, Parent *parent) -> ScreenData * {
            return OracleScreenFactory::GetScreen(id, parent);
        });

    // The table designer, opened from the tables screen.
    const QString designer = QStringLiteral("OracleTableViewController");
    // Each request for the scene builds a new OracleTableViewController, and SEGUE_ORACLE_TABLE
    // reaches it through the shared designer name.
    Storyboard::registerScene(designer, [] { return new OracleTableViewController; });
    Storyboard::registerSegue(QStringLiteral("SEGUE_ORACLE_TABLE"), designer);
}
