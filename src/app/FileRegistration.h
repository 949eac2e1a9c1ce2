#pragma once

// Registers the file browsers' data controllers (Documents, general
// Documents, cloud, general cloud, remote) with the class registry under the
// names the file-browser screen definitions use. The application calls it
// once at start-up, before the first screen is built; calling it again is
// harmless. Main thread.
void registerFileClasses();
