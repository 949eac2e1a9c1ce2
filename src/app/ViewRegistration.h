#pragma once

// Registers the view layer's classes that screen definitions name (the row
// presenters and the generic forms) with the class registry. The
// application calls it once at start-up, before the first screen is built;
// calling it again is harmless. Main thread.
void registerViewClasses();
