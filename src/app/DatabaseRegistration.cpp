#include "app/DatabaseRegistration.h"

#include "modules/database/mysql/MySqlBridgeDataController.h"
#include "modules/database/mysql/MySqlBridgeScreenData.h"
#include "modules/database/mysql/MySqlDataController.h"
#include "modules/database/mysql/MySqlDetailViewController.h"
#include "modules/database/mysql/MySqlQueryDataController.h"
#include "modules/database/mysql/MySqlScreenFactory.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "tools/querystudio/QueryDataController.h"
#include "tools/querystudio/QueryStudioViewController.h"
#include "views/navigation/Storyboard.h"

void registerDatabaseModules()
{
    ClassRegistry::registerClasses({
        &QueryDataController::staticMetaObject,
        &MySqlDataController::staticMetaObject,
        &MySqlBridgeDataController::staticMetaObject,
        &MySqlQueryDataController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<MySqlDetailViewController>();

    ScreenFactoryRegistry::registerFactory(
        APP_MYSQL, [](const QString &id, Parent *parent) -> ScreenData * {
            return MySqlScreenFactory::GetScreen(id, parent);
        });

    const QString studio = QStringLiteral("QueryStudioViewController");
    Storyboard::registerScene(studio, [] { return new QueryStudioViewController; });
    Storyboard::registerSegue(SEGUE_QUERY_STUDIO, studio);
    Storyboard::registerSegue(SEGUE_QUERY, studio);
}
