#pragma once

// Plugs the database modules and the query studio in: each database
// module's registration (app/modules/), the query studio's data controller
// base by class name and its scene with the segues that open it
// ("QUERY_STUDIO", "Query"). Part of registerModules(); calling it again is
// harmless. Main thread.
void registerDatabaseModules();
