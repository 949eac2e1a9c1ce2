#pragma once

class VyxPopoverController;

// What an arrow popover tells its delegate; every member is optional (the
// base versions do nothing). Held weakly by the popover. Main thread only.
class VyxPopoverControllerDelegate
{
public:
    virtual ~VyxPopoverControllerDelegate() = default;

    // The popover closed (an outside touch, its Close button, its owner).
    virtual void popoverControllerDidDismissPopover(VyxPopoverController *popover)
    {
        static_cast<void>(popover);
    }
    // Another popover was presented while this one shows.
    virtual void presentedNewPopoverController(
        VyxPopoverController *newPopover, VyxPopoverController *visiblePopover)
    {
        static_cast<void>(newPopover);
        static_cast<void>(visiblePopover);
    }
    // The Close button was pressed; the popover closes itself afterwards.
    virtual void closebuttonClicked(VyxPopoverController *popover) { static_cast<void>(popover); }
};
