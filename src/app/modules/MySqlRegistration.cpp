/*
 * Adds the MySQL module to the shared registries: its server kind, five classes by metaobject, two
 * detail forms, a screen factory under APP_MYSQL, and the table designer's scene and segue.
 */
#include "app/ModuleRegistration.h"

#include "modules/database/mysql/MySqlBridgeDataController.h"
#include "modules/database/mysql/MySqlBridgeScreenData.h"
#include "modules/database/mysql/MySqlDataController.h"
#include "modules/database/mysql/MySqlDetailViewController.h"
#include "modules/database/mysql/MySqlKind.h"
#include "modules/database/mysql/MySqlQueryDataController.h"
#include "modules/database/mysql/MySqlScreenFactory.h"
#include "modules/database/mysql/MySqlTableAddEditDataController.h"
#include "modules/database/mysql/MySqlTableColumnDetailViewController.h"
#include "modules/database/mysql/MySqlTableViewController.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"
#include "views/navigation/Storyboard.h"

void registerMySqlModule()
{
    ServerKindRegistry::registerKind(MySqlKind::kind());
    // MySqlTableViewController is both listed here and made a storyboard scene below, so it can be
    // built by class name or through its segue.
    ClassRegistry::registerClasses({
        &MySqlDataController::staticMetaObject,
        &MySqlBridgeDataController::staticMetaObject,
        &MySqlQueryDataController::staticMetaObject,
        &MySqlTableAddEditDataController::staticMetaObject,
        &MySqlTableViewController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<MySqlDetailViewController>();
    QuickDetailViewController::registerForm<MySqlTableColumnDetailViewController>();
    // APP_MYSQL screen requests go to MySqlScreenFactory::GetScreen with their id and parent
    // unchanged, and its answer is returned as it is.
    ScreenFactoryRegistry::registerFactory(
        APP_MYSQL, [](const QString &id, Parent *parent) -> ScreenData * {
            return MySqlScreenFactory::GetScreen(id, parent);
        });

    // The table designer, opened from the tables screen.
    const QString designer = QStringLiteral("MySqlTableViewController");
    Storyboard::registerScene(designer, [] { return new MySqlTableViewController; });
    // The segue names the scene by the same designer string, so following SEGUE_MYSQL_TABLE builds
    // a new MySqlTableViewController.
    Storyboard::registerSegue(QStringLiteral("SEGUE_MYSQL_TABLE"), designer);
}
