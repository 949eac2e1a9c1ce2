#pragma once

class Theme;
class ViewController;
class QObject;

// Brings a changed theme onto the screens already open: for each screen of
// the main window's navigation stack, from the first to the top, the bars
// are styled again; a grid screen repaints its background and rebuilds its
// row presenter (which took its colours and images when it was made); a
// screen's toolbar and top bar are built again in the new button colour.
// The view on top is repainted.
//
// Stateless; main thread only.
class StyleReloader
{
public:
    StyleReloader() = delete;

    // Runs reapply() each time `theme` reports a reload (Theme::reloadStyle),
    // for as long as `context` lives.
    static void follow(Theme *theme, QObject *context);
    // Every screen of the stack the application delegate's current view
    // controller stands in.
    static void reapply();
    // One screen.
    static void reapply(ViewController *controller);
};
