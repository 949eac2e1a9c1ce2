#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

// How far one call of the demo bridge may go: its statements end within a
// time bound, as a server's statement time-out ends them, and its reply
// within a size bound (MatrixReplyWriter keeps to replyBytes()). The bridge
// answers every login from one thread, so a statement that ran on would
// keep every other login waiting.
//
// DemoBridge opens a Scope around each call's handler on its thread, and
// what the handler runs on a database keeps to it:
//   - SQLite checks it between the steps of its program (its progress
//     handler calls stopIfExpired()), and a login's copy bound to the call
//     is interrupted by a Watch of its own (SqliteLoginCopy);
//   - a statement that waits on a server (PostgreSQL, MariaDB) is kept
//     under a Watch, whose cancel (PQcancel, KILL QUERY) a thread of the
//     bound's own calls once the bound passes, and again each second while
//     the statement goes on. A statement that has not heeded the cancel
//     EndSeconds after the bound (one that catches it, a ROLLBACK that no
//     cancel stops) has its session on the server ended by the watch's end
//     (pg_terminate_backend, KILL CONNECTION, and the connection closed
//     under the bridge's reading of it), so that the call ends anyway.
// A call one of whose statements was stopped so answers Success false with
// message(), whatever the statement itself answered (an interrupted
// SLEEP() answers 1); one whose session was ended answers
// sessionEndedMessage(), and its login is over.
//
// stopAll() is for a bridge that is told to stop: every watched statement
// is cancelled at once, and so is every later one, and the session of one
// that goes on is ended a second later (any thread, not from a signal
// handler).
namespace CallBound {

// A few seconds: a demo's statements take well under a second, its largest
// page (100,000 rows of 10 columns) about one.
constexpr int DefaultSeconds = 10;
// Well above the largest page a demo serves (the 100,000 x 10 page is
// about 31 MB).
constexpr qint64 DefaultReplyBytes = qint64(512) << 20;
// How long a statement may go on after the bound's cancel before its
// session on the server is ended.
constexpr int EndSeconds = 3;

// "The statement was stopped: it ran past the demo bridge's time limit of
// 10 s ..."
QString timeMessage(int milliseconds);
// "The reply was stopped: it grew past the demo bridge's size limit of
// 512 MB ..."
QString replyMessage(qint64 bytes);
QString stoppingMessage();
// "The statement ran past the demo bridge's time limit of 10 s ... and did
// not heed the cancel: its session on the server was ended ..."
QString sessionEndedMessage(int milliseconds);

class Scope
{
public:
    // `milliseconds` <= 0: no time bound; `replyBytes` <= 0: the default.
    Scope(int milliseconds, qint64 replyBytes);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    bool stopped() const { return m_stopped.load(); }
    // Whether a watch of the call ended its statement's session.
    bool ended() const { return m_ended.load(); }
    qint64 replyBytes() const { return m_replyBytes; }
    // Why a statement was stopped: the time bound, or the bridge stopping;
    // sessionEndedMessage() when its session was ended.
    QString message() const;

private:
    friend bool stopIfExpired();
    friend void ranToTheirEnd();
    friend bool atEnd(std::function<void()> ended);
    friend class Watch;
    friend class Watchdog;

    Scope *m_outer;
    int m_milliseconds;
    qint64 m_replyBytes;
    std::chrono::steady_clock::time_point m_due;
    std::atomic<bool> m_stopped { false };
    std::atomic<bool> m_ended { false };
    std::vector<std::function<void()>> m_atEnd;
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
// Whether a watch of the current call ended its statement's session (the
// login is over); false outside a call.
bool sessionEnded();
// The current call's statements ran to their end by themselves (the server
// answered each without an error, as it does not for one it stopped): a
// cancel sent at the bound found nothing to stop, and the call is no longer
// marked stopped. Called once no watch of the call is left.
void ranToTheirEnd();
// Runs `ended` on this thread when the current call ends, after what its
// handler left (the last one added first): what a call took for itself
// (a Watch of its own, a database bound to it) is given back with the
// call. False, and `ended` dropped, outside a call.
bool atEnd(std::function<void()> ended);

// Ends a statement that runs past the current call's bound. Lives on the
// stack of the call around the statement, on the bridge's thread; outside
// a call it only answers stopAll().
class Watch
{
public:
    // `cancel` is called from the bound's thread, never after the watch is
    // gone, and must not wait for the bridge's thread; so is `end`, once,
    // when the statement goes on EndSeconds after the bound: it ends the
    // statement's session on the server and wakes the bridge's thread from
    // its reading (no end: the cancel goes on each second).
    explicit Watch(std::function<void()> cancel, std::function<void()> end = {});
    ~Watch();
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    // Cancels the statement now, from this thread (a reply that reached its
    // size bound needs no more rows); the call is not marked stopped.
    void cancelNow();
    // Whether `end` was called.
    bool ended() const { return m_ended.load(); }

    // While one lives the bridge's thread is away from the statement, on
    // the reply (writing it to a client that takes it slowly): what the
    // call waits for then is the client, not the server, so the session is
    // ended only once the thread has waited on the server again for a
    // second past EndSeconds.
    class Away
    {
    public:
        explicit Away(Watch &watch);
        ~Away();
        Away(const Away &) = delete;
        Away &operator=(const Away &) = delete;

    private:
        Watch &m_watch;
    };

private:
    friend class Watchdog;
    std::function<void()> m_cancel;
    std::function<void()> m_end;
    Scope *m_scope;
    std::chrono::steady_clock::time_point m_due;
    // When the bound's first cancel went out; max() before.
    std::chrono::steady_clock::time_point m_cancelled;
    std::atomic<bool> m_ended { false };
    // Whether the bridge's thread is away, and since when (a count of the
    // steady clock) it has been back.
    std::atomic<bool> m_away { false };
    std::atomic<std::chrono::steady_clock::rep> m_back;
};

// Cancels every watched statement and every later one, and makes every
// later check expire: the bridge is stopping.
void stopAll();
bool isStopping();

} // namespace CallBound
