/*
 * Bounds the statements of a call in time and its reply in size, separately for each thread. A
 * Scope sets the deadline and reply limit for its thread, nests through a thread-local pointer,
 * and on destruction runs its atEnd callbacks in reverse order. The free functions read the
 * innermost scope. A Watch registers a cancel and an end callback with the single Watchdog thread.
 * Once the watch is due, that thread marks the scope stopped and calls cancel every Repeat, then
 * calls end once if the statement still runs after the grace period.
 */
#include "demo/bridge/CallBound.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace CallBound {

namespace {

using Clock = std::chrono::steady_clock;

// A statement that goes on after its cancel is cancelled again this often
// (a cancel that came between two statements of a text, or before the
// statement reached the server, finds nothing to end).
constexpr auto Repeat = std::chrono::seconds(1);
// The grace period after the first cancel before the session is ended instead of cancelled again;
// while stopAll() is in force, Repeat is used instead.
constexpr auto EndAfter = std::chrono::seconds(EndSeconds);

// Set by stopAll() and never cleared here: from then on, stopIfExpired() returns true and each new
// Watch is due at once.
std::atomic<bool> stoppingAll { false };
// The innermost Scope of this thread. Scopes must therefore end in reverse order of construction,
// on the thread that made them.
thread_local Scope *current = nullptr;

QString amount(double value)
{
    // Four significant digits: 2.5 gives "2.5", and 1.0 / 3 gives "0.3333".
    return QString::number(value, 'g', 4);
}

} // namespace

// The thread that cancels watched statements past their bound: it sleeps
// until the earliest one is due. Cancels run with the list locked, so that
// a watch, which takes the lock to leave, is never cancelled after it went.
class Watchdog
{
public:
    static Watchdog &instance()
    {
        static Watchdog watchdog;
        return watchdog;
    }

    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            // The flag is set under the lock, so run() cannot miss the notify between checking
            // m_quit and waiting.
            m_quit = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    void add(Watch *watch)
    {
        {
            const std::lock_guard lock(m_mutex);
            // The thread is started lazily, by the first watch.
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            m_watches.push_back(watch);
        }
        m_wake.notify_one();
    }

    void remove(Watch *watch)
    {
        const std::lock_guard lock(m_mutex);
        m_watches.remove(watch);
    }

    void dueNow()
    {
        {
            const std::lock_guard lock(m_mutex);
            // Every watch becomes due now, so the next round cancels each one at once.
            for (Watch *watch : m_watches)
                watch->m_due = Clock::now();
        }
        m_wake.notify_one();
    }

private:
    Watchdog() = default;

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            const Clock::time_point now = Clock::now();
            Clock::time_point next = Clock::time_point::max();
            for (Watch *watch : m_watches) {
                // A watch whose session was already ended is parked at max, so it is neither
                // cancelled nor ended again.
                if (watch->m_due <= now && watch->m_ended) {
                    watch->m_due = Clock::time_point::max();
                } else if (watch->m_due <= now) {
                    if (watch->m_scope)
                        watch->m_scope->m_stopped = true;
                    watch->m_cancelled = std::min(watch->m_cancelled, now);
                    // The statement counts as waiting only when it is not inside an Away section
                    // and has been back for at least Repeat. For example, back at 10 s and now at
                    // 10.5 s means it is not waiting yet.
                    const bool waiting = !watch->m_away
                        && now - Clock::time_point(Clock::duration(watch->m_back)) >= Repeat;
                    // A bridge that stops waits no longer than the next
                    // round for a statement to heed the cancel.
                    const auto grace = stoppingAll ? Repeat : EndAfter;
                    // Suppose a watch is first due at time t. Cancels go out at t, t+1 s, t+2 s
                    // and so on; end runs at the first round at or after t plus the grace in which
                    // the statement is waiting.
                    if (watch->m_end && waiting && now - watch->m_cancelled >= grace) {
                        // The statement does not heed the cancel: its
                        // session ends, once.
                        watch->m_ended = true;
                        if (watch->m_scope)
                            watch->m_scope->m_ended = true;
                        watch->m_end();
                        watch->m_due = Clock::time_point::max();
                    } else {
                        watch->m_cancel();
                        watch->m_due = now + Repeat;
                    }
                }
                next = std::min(next, watch->m_due);
            }
            // With no watch due, the thread sleeps until add(), dueNow() or the destructor
            // notifies it.
            if (next == Clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, next);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::list<Watch *> m_watches;
    std::thread m_thread;
    bool m_quit = false;
};

QString timeMessage(int milliseconds)
{
    return QStringLiteral("The statement was stopped: it ran past the demo bridge's time limit "
                          "of %1 s for the statements of a call, as a server's statement "
                          "time-out stops one.")
        .arg(amount(milliseconds / 1000.0));
}

QString replyMessage(qint64 bytes)
{
    return QStringLiteral("The reply was stopped: it grew past the demo bridge's size limit of "
                          "%1 MB for a reply.")
        .arg(amount(double(bytes) / (1 << 20)));
}

QString stoppingMessage()
{
    return QStringLiteral("The statement was stopped: the demo bridge is stopping.");
}

QString sessionEndedMessage(int milliseconds)
{
    return QStringLiteral("The statement ran past the demo bridge's time limit of %1 s for the "
                          "statements of a call and did not heed the cancel: its session on the "
                          "server was ended, which rolls back what it had not committed. Log in "
                          "again to go on.")
        .arg(amount(milliseconds / 1000.0));
}

// A replyBytes of 0 or less means the default; milliseconds of 0 or less means no deadline.
Scope::Scope(int milliseconds, qint64 replyBytes)
    : m_outer(current)
    , m_milliseconds(milliseconds)
    , m_replyBytes(replyBytes > 0 ? replyBytes : DefaultReplyBytes)
    , m_due(milliseconds > 0 ? Clock::now() + std::chrono::milliseconds(milliseconds)
                             : Clock::time_point::max())
{
    current = this;
}

Scope::~Scope()
{
    // Each callback is moved out before it is popped, so a callback that calls atEnd() adds to
    // this same scope and runs in this loop.
    while (!m_atEnd.empty()) {
        const std::function<void()> ended = std::move(m_atEnd.back());
        m_atEnd.pop_back();
        ended();
    }
    current = m_outer;
}

QString Scope::message() const
{
    if (isStopping())
        return stoppingMessage();
    return m_ended ? sessionEndedMessage(m_milliseconds) : timeMessage(m_milliseconds);
}

bool stopIfExpired()
{
    Scope *scope = current;
    if (!scope)
        return false;
    // Stopping is sticky: it stays set until ranToTheirEnd() clears it.
    if (scope->m_stopped)
        return true;
    if (!stoppingAll && Clock::now() < scope->m_due)
        return false;
    scope->m_stopped = true;
    return true;
}

bool stopped()
{
    return current && current->stopped();
}

QString messageOr(const QString &own)
{
    return stopped() ? current->message() : own;
}

qint64 replyBytes()
{
    return current ? current->replyBytes() : DefaultReplyBytes;
}

bool sessionEnded()
{
    return current && current->ended();
}

void ranToTheirEnd()
{
    // An ended session cannot be resumed, so its flag stays set.
    if (current && !current->ended())
        current->m_stopped = false;
}

bool atEnd(std::function<void()> ended)
{
    // Without a scope, the callback is dropped and false is returned.
    if (!current)
        return false;
    current->m_atEnd.push_back(std::move(ended));
    return true;
}

// The due time is copied from the scope's deadline at construction; without a scope, the watch is
// due only after stopAll().
Watch::Watch(std::function<void()> cancel, std::function<void()> end)
    : m_cancel(std::move(cancel))
    , m_end(std::move(end))
    , m_scope(current)
    , m_due(stoppingAll ? Clock::now()
              : m_scope ? m_scope->m_due
                        : Clock::time_point::max())
    , m_cancelled(Clock::time_point::max())
    , m_back(Clock::now().time_since_epoch().count())
{
    Watchdog::instance().add(this);
}

Watch::~Watch()
{
    // remove() takes the list lock, so once this returns the watchdog calls neither cancel nor end
    // for this watch.
    Watchdog::instance().remove(this);
}

void Watch::cancelNow()
{
    m_cancel();
}

Watch::Away::Away(Watch &watch)
    : m_watch(watch)
{
    // While the watch is away, the watchdog only cancels and never ends the session; on return,
    // m_back restarts the Repeat wait.
    m_watch.m_away = true;
}

Watch::Away::~Away()
{
    m_watch.m_back = Clock::now().time_since_epoch().count();
    m_watch.m_away = false;
}

void stopAll()
{
    stoppingAll = true;
    Watchdog::instance().dueNow();
}

bool isStopping()
{
    return stoppingAll;
}

} // namespace CallBound
