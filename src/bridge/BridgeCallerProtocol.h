#pragma once

#include <memory>

class BridgeRequest;
class BridgeResponse;

// What the bridge client tells the screen that made a call: the call is about
// to be sent, and the call ended (with a reply, or with `error` set). Both
// come in pairs for every exchange that is sent, always on the main thread,
// so a screen may count its running calls.
//
// A delegate is normally a QObject that also derives from this interface; the
// client then holds it through a QPointer and never calls a destroyed one.
// When the receiver a call is bound to goes away first, the delegate still
// gets the requestCompleted that closes the requestStarted it had, with an
// error marked as already shown (nothing to tell the user). The base versions
// do nothing, which is what a delegate that does not implement an operation
// gets.
class BridgeCallerProtocol
{
public:
    virtual ~BridgeCallerProtocol() = default;

    virtual void requestStarted(const std::shared_ptr<BridgeRequest> & /*request*/) { }
    virtual void requestCompleted(const std::shared_ptr<BridgeResponse> & /*response*/) { }
};
