#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>

// How far one call of the demo bridge may go: its statements end within a
// time bound, as a server's statement time-out ends them, and its reply
// within a size bound (MatrixReplyWriter keeps to replyBytes()). The bridge
// answers every login from one thread, so a statement that ran on would
// keep every other login waiting.
//
// DemoBridge opens a Scope around each call's handler on its thread, and
// what the handler runs on a database keeps to it:
//   - SQLite checks it between the steps of its program (its progress
//     handler calls stopIfExpired());
//   - a statement that waits on a server (PostgreSQL, MariaDB) is kept
//     under a Watch, whose cancel (PQcancel, KILL QUERY) a thread of the
//     bound's own calls once the bound passes, and again each second while
//     the statement goes on.
// A call one of whose statements was stopped so answers Success false with
// message(), whatever the statement itself answered (an interrupted
// SLEEP() answers 1).
//
// stopAll() is for a bridge that is told to stop: every watched statement
// is cancelled at once, and so is every later one (any thread, not from a
// signal handler).
namespace CallBound {

// A few seconds: a demo's statements take well under a second, its largest
// page (100,000 rows of 10 columns) about one.
constexpr int DefaultSeconds = 10;
// Well above the largest page a demo serves (the 100,000 x 10 page is
// about 31 MB).
constexpr qint64 DefaultReplyBytes = qint64(512) << 20;

// "The statement was stopped: it ran past the demo bridge's time limit of
// 10 s ..."
QString timeMessage(int milliseconds);
// "The reply was stopped: it grew past the demo bridge's size limit of
// 512 MB ..."
QString replyMessage(qint64 bytes);
QString stoppingMessage();

class Scope
{
public:
    // `milliseconds` <= 0: no time bound; `replyBytes` <= 0: the default.
    Scope(int milliseconds, qint64 replyBytes);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    bool stopped() const { return m_stopped.load(); }
    qint64 replyBytes() const { return m_replyBytes; }
    // Why a statement was stopped: the time bound, or the bridge stopping.
    QString message() const;

private:
    friend bool stopIfExpired();
    friend class Watch;
    friend class Watchdog;

    Scope *m_outer;
    int m_milliseconds;
    qint64 m_replyBytes;
    std::chrono::steady_clock::time_point m_due;
    std::atomic<bool> m_stopped { false };
};

// Whether the current call of this thread is past its bound (or the bridge
// stops); when it is, the call is marked stopped. False outside a call.
bool stopIfExpired();
// Whether a statement of the current call was stopped; false outside one.
bool stopped();
// The current call's message() when one of its statements was stopped, else
// `own`.
QString messageOr(const QString &own);
// The current call's reply bound; DefaultReplyBytes outside a call.
qint64 replyBytes();

// Ends a statement that runs past the current call's bound. Lives on the
// stack of the call around the statement, on the bridge's thread; outside
// a call it only answers stopAll().
class Watch
{
public:
    // `cancel` is called from the bound's thread, never after the watch is
    // gone, and must not wait for the bridge's thread.
    explicit Watch(std::function<void()> cancel);
    ~Watch();
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    // Cancels the statement now, from this thread (a reply that reached its
    // size bound needs no more rows); the call is not marked stopped.
    void cancelNow();

private:
    friend class Watchdog;
    std::function<void()> m_cancel;
    Scope *m_scope;
    std::chrono::steady_clock::time_point m_due;
};

// Cancels every watched statement and every later one, and makes every
// later check expire: the bridge is stopping.
void stopAll();
bool isStopping();

} // namespace CallBound
