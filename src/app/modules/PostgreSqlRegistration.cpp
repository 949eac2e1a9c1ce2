#include "app/ModuleRegistration.h"

#include "modules/database/postgresql/PostgreSqlKind.h"
#include "screens/ServerKindRegistry.h"

void registerPostgreSqlModule()
{
    ServerKindRegistry::registerKind(PostgreSqlKind::kind());
}
