#pragma once

#include "bridge/BridgePendingCall.h"
#include "bridge/BridgeRequest.h"
#include "bridge/BridgeTransport.h"

// The end of every exchange, in the order in which the replies arrived:
// each arrival takes a ticket and its continuation waits for those before
// it, although a paged reply is read into its records on a worker thread
// meanwhile (never on a pool that synchronous callers may fill while they
// wait for those very replies). The continuation shows the bridge's message
// of a failed reply, tells the delegate, runs the handler and releases a
// waiting caller; a call whose receiver went away is dropped, and a reply
// that does not fit the records is reported as such. A continuation that
// runs a nested event loop lets the next ones run inside it, in order, as
// the event loop would have.
//
// Class methods; main thread only, but for waitForReaders().
class BridgeDelivery
{
public:
    BridgeDelivery() = delete;

    // The outcome of an exchange on the wire (main thread).
    static void finish(const BridgeRequestPtr &request, const BridgePendingCallPtr &call,
        BridgeTransport::Outcome outcome);
    // Waits until the readers of paged replies are done (the client shuts
    // down).
    static void waitForReaders();
};
