#pragma once

#include "bridge/BridgeRequest.h"
#include "bridge/BridgeResponse.h"
#include "platform/Error.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QPointer>
#include <QWaitCondition>

#include <memory>
#include <optional>

class QNetworkReply;

// What a caller that waits for a synchronous call shares with the exchange
// that serves it. The exchange pushes the deadline on at every sign of life
// (touch) and releases the caller with the response; a caller that gives up
// (the deadline passed, the application quits) leaves the call abandoned,
// and the exchange then ends with the caller's error.
//
// Shared by the waiting thread and the main thread; every member but
// `reply` (main thread only) is read and written under `lock`.
class BridgePendingCall
{
public:
    explicit BridgePendingCall(int idleLimitMs);

    // A sign of life of the exchange: the deadline starts again.
    void touch();
    // The caller's error once it gave up.
    std::optional<Error> abandonment();
    // The exchange's idle limit, now that its time-out is known.
    void setIdleLimit(int idleLimitMs);
    void setReply(QNetworkReply *reply);

    // Hands the result to the waiting caller (nothing for a null call).
    static void release(
        const std::shared_ptr<BridgePendingCall> &call, const BridgeResponsePtr &result);
    // Counts the call among the waiting ones, so that quitting releases it:
    // done before its exchange starts, since the application may quit as
    // soon as the request is out, before the caller begins to wait.
    static void enlist(const std::shared_ptr<BridgePendingCall> &call);
    // Blocks the calling thread (never the main thread) until the exchange
    // released the call, the exchange showed no sign of life for its idle
    // limit, or the application quits; answers the response, which carries
    // the error of a caller that gave up.
    static BridgeResponsePtr waitFor(
        const BridgeRequestPtr &request, const std::shared_ptr<BridgePendingCall> &call);
    // Lets every waiting caller go (the application quits).
    static void releaseAll();
    // Lets every waiting caller go, and from now on every call that is
    // enlisted goes at once: the application ends.
    static void endAll();

private:
    QMutex m_lock;
    QWaitCondition m_finished;
    bool m_done = false;
    BridgeResponsePtr m_result;
    int m_idleLimitMs = 0;
    QDeadlineTimer m_deadline;
    bool m_quitting = false;
    bool m_abandoned = false;
    Error m_abandonedWith;
    QPointer<QNetworkReply> m_reply; // main thread only
};
using BridgePendingCallPtr = std::shared_ptr<BridgePendingCall>;
