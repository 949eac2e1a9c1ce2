#include "app/ModuleRegistration.h"

#include "modules/database/db2/DB2Kind.h"
#include "screens/ServerKindRegistry.h"

void registerDB2Module()
{
    ServerKindRegistry::registerKind(DB2Kind::kind());
}
