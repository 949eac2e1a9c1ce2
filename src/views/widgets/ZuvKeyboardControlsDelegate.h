#pragma once

class QWidget;
class ZuvKeyboardControls;

// What the keyboard bar tells the screen whose fields it serves; both
// members are optional (the base versions do nothing). Held weakly by the
// bar. Main thread only.
class ZuvKeyboardControlsDelegate
{
public:
    virtual ~ZuvKeyboardControlsDelegate() = default;

    // Previous (direction 0) or Next (1) moved the bar to `field`, now active.
    virtual void keyboardControlsPreviousNextPressed(
        ZuvKeyboardControls *controls, int direction, QWidget *field)
    {
        static_cast<void>(controls);
        static_cast<void>(direction);
        static_cast<void>(field);
    }
    // Done was pressed.
    virtual void keyboardControlsDonePressed(ZuvKeyboardControls *controls)
    {
        static_cast<void>(controls);
    }
};
