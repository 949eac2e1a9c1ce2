#pragma once

// Plugs the database modules and the query studio in: the modules' screen
// factories by application tag (in place of the generic stand-in), their
// data controllers and forms by class name, and the query studio's scene
// with the segues that open it ("QUERY_STUDIO", "Query"). The application
// calls it once at start-up, before the first screen is built; calling it
// again is harmless. Main thread.
void registerDatabaseModules();
