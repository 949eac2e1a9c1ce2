#include "app/ModuleRegistration.h"

#include "modules/visualstudio/VisualStudioKind.h"
#include "screens/ServerKindRegistry.h"

void registerVisualStudioModule()
{
    ServerKindRegistry::registerKind(VisualStudioKind::kind());
}
