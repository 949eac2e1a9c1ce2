#pragma once

// Every module's registration, called once at start-up before the first
// window: its server kind (the list screen, the shared list and form, the
// login), its classes by name, its forms, its screen factory by application
// tag and its scenes. registerModules() registers all of them; each module
// has its own function in app/modules/.
void registerModules();

void registerMySqlModule();
void registerPostgreSqlModule();
void registerOracleModule();
void registerDB2Module();
void registerSqlServerModule();
void registerAccessModule();
void registerWindowsModule();
void registerTFSModule();
void registerVisualStudioModule();
