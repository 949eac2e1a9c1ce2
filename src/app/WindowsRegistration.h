#pragma once

// Plugs the Windows module in: its screen factory by application tag, its
// data controllers and forms by class name. The application calls it once
// at start-up, before the first screen is built; calling it again is
// harmless. Main thread.
void registerWindowsModule();
