#include "app/ModuleRegistration.h"

#include "modules/tfs/TFSKind.h"
#include "screens/ServerKindRegistry.h"

void registerTFSModule()
{
    ServerKindRegistry::registerKind(TFSKind::kind());
}
