#pragma once

class SimplePopupViewController;

// What a simple popup tells its delegate (optional: the base does nothing).
// Held weakly by the popup. Main thread only.
class SimplePopoverControllerDelegate
{
public:
    virtual ~SimplePopoverControllerDelegate() = default;

    // The popup closed (an outside touch, its Done item, its owner).
    virtual void SimplePopoverControllerDidDismissPopover(SimplePopupViewController *popup)
    {
        static_cast<void>(popup);
    }
};
