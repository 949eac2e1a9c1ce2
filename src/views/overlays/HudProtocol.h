#pragma once

// What shows a view controller's progress overlay, the one a bridge request
// shows while it runs: showHud puts it up, hideHud takes it down. Main
// thread only.
class HudProtocol
{
public:
    virtual ~HudProtocol() = default;

    virtual void showHud() = 0;
    virtual void hideHud() = 0;
};
