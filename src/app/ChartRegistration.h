#pragma once

// Plugs the charts in: the full-screen chart screen as the storyboard scene
// "ChartHostViewController", and both chart screens by class name, for the
// modules that chart their results. The application calls it once at
// start-up, before the first screen is built; calling it again is harmless.
// Main thread.
void registerChartClasses();
