/*
 * Runs the database registrations first, then the Windows, TFS and Visual Studio modules.
 */
#include "app/ModuleRegistration.h"

#include "app/DatabaseRegistration.h"

void registerModules()
{
    registerDatabaseModules();
    registerWindowsModule();
    registerTFSModule();
    registerVisualStudioModule();
}
