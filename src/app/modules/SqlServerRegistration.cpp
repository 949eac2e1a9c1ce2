#include "app/ModuleRegistration.h"

#include "modules/database/sqlserver/SqlServerKind.h"
#include "screens/ServerKindRegistry.h"

void registerSqlServerModule()
{
    ServerKindRegistry::registerKind(SqlServerKind::kind());
}
