/*
 * Lets a synchronous caller block on a worker thread until the main thread delivers its result.
 * release() stores the response and wakes the waiter. waitFor() sleeps on a condition variable
 * with an idle deadline, which touch() pushes back whenever the exchange makes progress. A
 * process-wide set of waiting calls lets releaseAll() and endAll() wake every waiter when the
 * application quits. A waiter that gives up marks the call abandoned, so delivery reports that
 * error instead of the reply, and it asks the main thread to abort the network reply.
 */
#include "bridge/BridgePendingCall.h"

#include "bridge/BridgeFailures.h"
#include "bridge/BridgeTransport.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSet>

Q_DECLARE_LOGGING_CATEGORY(lcBridge)

namespace {

// The synchronous callers waiting now, so that quitting can release them.
struct WaitingCalls
{
    // Guards the set and the ended flag. releaseAll and enlist take it before a call's own lock,
    // the same order in both.
    QMutex lock;
    QSet<BridgePendingCall *> calls;
    // The application ends: no caller waits any more.
    bool ended = false;
};

WaitingCalls &waitingCalls()
{
    static WaitingCalls instance;
    return instance;
}

} // namespace

BridgePendingCall::BridgePendingCall(int idleLimitMs)
    : m_idleLimitMs(idleLimitMs)
    , m_deadline(idleLimitMs)
{
}

void BridgePendingCall::touch()
{
    QMutexLocker locker(&m_lock);
    // Progress restores the full idle limit, so a reply that keeps moving is never timed out,
    // however long it takes overall.
    m_deadline.setRemainingTime(m_idleLimitMs);
}

std::optional<Error> BridgePendingCall::abandonment()
{
    QMutexLocker locker(&m_lock);
    return m_abandoned ? std::optional<Error>(m_abandonedWith) : std::nullopt;
}

void BridgePendingCall::setIdleLimit(int idleLimitMs)
{
    QMutexLocker locker(&m_lock);
    m_idleLimitMs = idleLimitMs;
    // A new limit restarts the countdown from now.
    m_deadline.setRemainingTime(m_idleLimitMs);
}

void BridgePendingCall::setReply(QNetworkReply *reply)
{
    QMutexLocker locker(&m_lock);
    m_reply = reply;
}

void BridgePendingCall::release(const BridgePendingCallPtr &call, const BridgeResponsePtr &result)
{
    if (!call)
        return;
    QMutexLocker lock(&call->m_lock);
    // Set under the call's lock, which waitFor holds while it checks m_done, so a wake-up cannot
    // be missed.
    call->m_result = result;
    call->m_done = true;
    call->m_finished.wakeAll();
}

void BridgePendingCall::releaseAll()
{
    WaitingCalls &waiting = waitingCalls();
    QMutexLocker lock(&waiting.lock);
    for (BridgePendingCall *call : std::as_const(waiting.calls)) {
        QMutexLocker callLock(&call->m_lock);
        // Only m_quitting is set here; each waiter marks itself abandoned when it wakes and sees
        // the flag.
        call->m_quitting = true;
        call->m_finished.wakeAll();
    }
}

void BridgePendingCall::endAll()
{
    {
        WaitingCalls &waiting = waitingCalls();
        QMutexLocker lock(&waiting.lock);
        // Set before the waiters are woken, so a call enlisted afterwards gives up at once instead
        // of waiting with nobody left to release it.
        waiting.ended = true;
    }
    releaseAll();
}

void BridgePendingCall::enlist(const BridgePendingCallPtr &call)
{
    if (!call)
        return;
    WaitingCalls &waiting = waitingCalls();
    QMutexLocker lock(&waiting.lock);
    // The raw pointer stays in the set only while waitFor runs, and waitFor removes it before
    // returning.
    waiting.calls.insert(call.get());
    // Made as the application ends: given up before anything is sent.
    if (waiting.ended) {
        QMutexLocker callLock(&call->m_lock);
        call->m_quitting = true;
        call->m_abandoned = true;
        call->m_abandonedWith = BridgeFailures::quitting();
    }
}

BridgeResponsePtr BridgePendingCall::waitFor(
    const BridgeRequestPtr &request, const BridgePendingCallPtr &call)
{
    WaitingCalls &waiting = waitingCalls();
    enlist(call);
    BridgeResponsePtr result;
    bool gaveUp = false;
    {
        QMutexLocker lock(&call->m_lock);
        while (!call->m_done) {
            // Checked before every wait, so a call enlisted after endAll never sleeps. With a
            // limit of 60000 ms and no touch, the wait ends after about a minute with timedOut().
            if (call->m_quitting || call->m_deadline.hasExpired()) {
                call->m_abandoned = true;
                call->m_abandonedWith
                    = call->m_quitting ? BridgeFailures::quitting() : BridgeFailures::timedOut();
                auto failed = std::make_shared<BridgeResponse>();
                failed->setBridgeRequest(request);
                failed->setError(call->m_abandonedWith);
                call->m_result = failed;
                gaveUp = true;
                break;
            }
            // Wakes on release, on quit, at the deadline or spuriously, and the loop rechecks in
            // each case. The wait in progress ends at the deadline it was given, even if a touch
            // moves m_deadline, and the next pass then sees the new deadline.
            call->m_finished.wait(&call->m_lock, call->m_deadline);
        }
        result = call->m_result;
    }
    {
        QMutexLocker lock(&waiting.lock);
        waiting.calls.remove(call.get());
    }
    // Only a waiter that gave up aborts the reply; a released call's exchange has already ended.
    if (gaveUp) {
        qCWarning(lcBridge).noquote()
            << "Stopped waiting for the bridge call" << BridgeTransport::callName(request) << ":"
            << result->error().localizedDescription();
        // The exchange, if it still runs, ends with the same error.
        BridgeTransport::runOnMainThread([call] {
            if (call->m_reply)
                call->m_reply->abort();
        });
    }
    return result;
}
