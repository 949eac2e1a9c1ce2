#pragma once

// Plugs the TFS module in: its screen factory by application tag, its data
// controllers and forms by class name, the file viewer's scene with its
// segue ("Source") and the module's images. The application calls it once
// at start-up, before the first screen is built; calling it again is
// harmless. Main thread.
void registerTFSModule();
