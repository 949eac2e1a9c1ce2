#pragma once

// The resources of the viewers (the user guide, the browser's and the colour
// picker's images), compiled into the view library; loaded once, on first
// need, before any of them is looked up. Any thread.
class ViewerResources
{
public:
    ViewerResources() = delete;

    static void ensureLoaded();
};
