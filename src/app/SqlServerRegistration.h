#pragma once

// Plugs the SQL Server module in: its saved-server list and connection form,
// its screen factory for "APP_SQLSERVER", its data controllers and forms by
// class name, and the table designer's scene with the segue that opens it
// ("SEGUE_TABLE"). The application calls it once at start-up, after
// registerDatabaseModules() (the query studio's scene); calling it again is
// harmless. Main thread.
void registerSqlServerModule();
