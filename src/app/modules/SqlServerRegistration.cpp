/*
 * Adds the SQL Server module to the shared registries: its server kind, five classes by
 * metaobject, two detail forms, a screen factory under APP_SQLSERVER, and the table designer's
 * scene with the SEGUE_TABLE segue.
 */
#include "app/ModuleRegistration.h"

#include "modules/database/sqlserver/SqlServerBridgeDataController.h"
#include "modules/database/sqlserver/SqlServerBridgeScreenData.h"
#include "modules/database/sqlserver/SqlServerDataController.h"
#include "modules/database/sqlserver/SqlServerDetailViewController.h"
#include "modules/database/sqlserver/SqlServerKind.h"
#include "modules/database/sqlserver/SqlServerQueryDataController.h"
#include "modules/database/sqlserver/SqlServerScreenFactory.h"
#include "modules/database/sqlserver/SqlServerScreenIdentifiers.h"
#include "modules/database/sqlserver/TableAddEditDataController.h"
#include "modules/database/sqlserver/TableColumnDetailViewController.h"
#include "modules/database/sqlserver/TableViewController.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"
#include "views/navigation/Storyboard.h"

void registerSqlServerModule()
{
    ServerKindRegistry::registerKind(SqlServerKind::kind());
    // TableViewController, listed last, is also the storyboard scene below, so it can be made by
    // class name or opened by segue.
    ClassRegistry::registerClasses({
        &SqlServerDataController::staticMetaObject,
        &SqlServerBridgeDataController::staticMetaObject,
        &SqlServerQueryDataController::staticMetaObject,
        &TableAddEditDataController::staticMetaObject,
        &TableViewController::staticMetaObject,
    });
    QuickDetailViewController::registerForm<SqlServerDetailViewController>();
    QuickDetailViewController::registerForm<TableColumnDetailViewController>();
    // SqlServerScreenFactory::GetScreen gets every APP_SQLSERVER request with its id and parent,
    // and its answer goes back unchanged.
    ScreenFactoryRegistry::registerFactory(
        APP_SQLSERVER, [](const QString &id, Parent *parent) -> ScreenData * {
            return SqlServerScreenFactory::GetScreen(id, parent);
        });

    // The table designer, opened from a database's tables screen.
    const QString designer = QStringLiteral("TableViewController");
    // A new TableViewController is built for each request of the scene, and the segue finds the
    // scene by the designer string, so both calls must use the same name.
    Storyboard::registerScene(designer, [] { return new TableViewController; });
    Storyboard::registerSegue(SEGUE_TABLE, designer);
}
