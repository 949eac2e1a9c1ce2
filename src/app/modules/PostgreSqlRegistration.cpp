/*
 * Adds the PostgreSQL module to the shared registries: its server kind, three data controller
 * classes by metaobject, its detail form and a screen factory under APP_POSTGRESQL.
 */
#include "app/ModuleRegistration.h"

#include "modules/database/postgresql/PostegreSqlDataController.h"
#include "modules/database/postgresql/PostgreSqlBridgeDataController.h"
#include "modules/database/postgresql/PostgreSqlDetailViewController.h"
#include "modules/database/postgresql/PostgreSqlKind.h"
#include "modules/database/postgresql/PostgreSqlQueryDataController.h"
#include "modules/database/postgresql/PostgreSqlScreenData.h"
#include "modules/database/postgresql/PostgreSqlScreenFactory.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"

void registerPostgreSqlModule()
{
    ServerKindRegistry::registerKind(PostgreSqlKind::kind());
    ClassRegistry::registerClasses({
        &PostegreSqlDataController::staticMetaObject,
        &PostgreSqlBridgeDataController::staticMetaObject,
        &PostgreSqlQueryDataController::staticMetaObject,
    });
    // The form is registered by type, as a template argument, rather than by metaobject like the
    // controllers above.
    QuickDetailViewController::registerForm<PostgreSqlDetailViewController>();
    // Each APP_POSTGRESQL screen request is forwarded with its id and parent to
    // PostgreSqlScreenFactory::GetScreen, and the result is returned as it is, null included.
    ScreenFactoryRegistry::registerFactory(
        APP_POSTGRESQL, [](const QString &id, Parent *parent) -> ScreenData * {
            return PostgreSqlScreenFactory::GetScreen(id, parent);
        });
}
