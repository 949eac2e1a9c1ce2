/*
 * Registers the query studio's data controller class, its scene and two segues to it, then runs
 * each database module's own registration.
 */
#include "app/DatabaseRegistration.h"

#include "app/ModuleRegistration.h"
#include "screens/ClassRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "tools/querystudio/QueryDataController.h"
#include "tools/querystudio/QueryStudioViewController.h"
#include "views/navigation/Storyboard.h"

void registerDatabaseModules()
{
    ClassRegistry::registerClass(&QueryDataController::staticMetaObject);
    const QString studio = QStringLiteral("QueryStudioViewController");
    Storyboard::registerScene(studio, [] { return new QueryStudioViewController; });
    // Both segue identifiers lead to the same scene name, so either one opens a new
    // QueryStudioViewController.
    Storyboard::registerSegue(SEGUE_QUERY_STUDIO, studio);
    Storyboard::registerSegue(SEGUE_QUERY, studio);

    registerMySqlModule();
    registerPostgreSqlModule();
    registerOracleModule();
    registerDB2Module();
    registerSqlServerModule();
    registerAccessModule();
}
