#include "app/ModuleRegistration.h"

#include "modules/windows/WindowsKind.h"
#include "screens/ServerKindRegistry.h"

void registerWindowsModule()
{
    ServerKindRegistry::registerKind(WindowsKind::kind());
}
