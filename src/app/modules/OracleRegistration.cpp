#include "app/ModuleRegistration.h"

#include "modules/database/oracle/OracleKind.h"
#include "screens/ServerKindRegistry.h"

void registerOracleModule()
{
    ServerKindRegistry::registerKind(OracleKind::kind());
}
