#pragma once

// Registers the storyboard scenes of the view layer (the grid screen scene
// "MainCollectionViewController", the file dialog "FileBrowserViewController"
// and the list picker "ListSelectViewController") and the segues that open a
// grid screen ("Menu", "Menus1"). The application calls it once at start-up,
// before the main window is made; calling it again is harmless. Main thread.
void registerViewScenes();
