#include "app/ModuleRegistration.h"

#include "modules/database/access/AccessKind.h"
#include "screens/ServerKindRegistry.h"

void registerAccessModule()
{
    ServerKindRegistry::registerKind(AccessKind::kind());
}
