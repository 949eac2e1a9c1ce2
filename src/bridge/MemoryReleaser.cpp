/*
 * Queues frees and idle-cache checks by due time in one process-wide releaser, whose single worker
 * thread starts with the first work and runs each due item outside the lock. The namespace-level
 * add() feeds that releaser until its destructor sets ended; from then on frees run on the
 * caller's thread and checks are dropped. waitForReleases() waits on the done signal, and
 * dropPages() works apart from the queue.
 */
#include "bridge/MemoryReleaser.h"

#include "platform/SignalStack.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Set when the releaser has gone with the program's other statics: later
// frees run at once, later checks are dropped.
std::atomic<bool> ended { false };

// A piece of work: a free, which always runs, or a check on a cache that
// lets its memory go once idle, which is dropped while the program ends: the
// cache it looks at may be gone already, and its memory goes with it anyway.
struct Work
{
    std::function<void()> run;
    bool check = false;
};

class Releaser
{
public:
    ~Releaser()
    {
        // Queued work is moved out under the lock, so the woken thread finds nothing to run; the
        // frees among it run here after the join.
        std::multimap<Clock::time_point, Work> left;
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            left = std::move(m_work);
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        // Set only after the join, so any later free runs at once instead of reaching a releaser
        // being destroyed.
        ended = true;
        for (auto &[due, work] : left) {
            if (!work.check)
                work.run();
        }
    }

    void add(Clock::time_point due, Work work)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_stopping) {
                m_work.emplace(due, std::move(work));
                // Started under the lock, so two first callers cannot both start the thread.
                if (!m_thread.joinable())
                    m_thread = std::thread([this] { run(); });
                m_wake.notify_all();
                return;
            }
        }
        // Reached only once stopping: a free still runs, on the caller's thread, and a check is
        // dropped.
        if (!work.check)
            work.run();
    }

    void waitFor(Clock::time_point until)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] {
            // Work due after `until` does not hold the wait.
            return m_stopping
                || ((m_work.empty() || m_work.begin()->first > until) && m_running == 0);
        });
    }

private:
    void run()
    {
        SignalStack::installForCurrentThread();
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (m_work.empty()) {
                m_wake.wait(lock);
                continue;
            }
            const auto next = m_work.begin();
            if (next->first > Clock::now()) {
                // Also wakes early when add() queues earlier work, since add() notifies m_wake.
                m_wake.wait_until(lock, next->first);
                continue;
            }
            Work work = std::move(next->second);
            m_work.erase(next);
            ++m_running;
            lock.unlock();
            work.run();
            // Clearing the work before relocking destroys what its function captured outside the
            // lock, and before m_running drops, so waitFor() sees those frees done.
            work = {}; // what it held goes here too
            lock.lock();
            --m_running;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::multimap<Clock::time_point, Work> m_work;
    int m_running = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

Releaser &releaser()
{
    static Releaser instance;
    return instance;
}

void add(Clock::time_point due, Work work)
{
    if (ended) {
        if (!work.check)
            work.run();
        return;
    }
    releaser().add(due, std::move(work));
}

} // namespace

void MemoryReleaser::release(std::function<void()> work)
{
    add(Clock::now(), Work { std::move(work), false });
}

void MemoryReleaser::releaseAfter(std::chrono::milliseconds delay, std::function<void()> work)
{
    add(Clock::now() + delay, Work { std::move(work), true });
}

void MemoryReleaser::waitForReleases()
{
    if (!ended)
        releaser().waitFor(Clock::now());
}

void MemoryReleaser::dropPages(void *data, size_t size)
{
    constexpr size_t Step = 2 * 1024 * 1024;
    // Blocks under two steps (four megabytes) are left alone.
    if (!data || size < 2 * Step)
        return;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    // Start rounds up and end down to page boundaries; with 4096-byte pages, data at 0x1010 and
    // size 0x500000 give at 0x2000 and end 0x501000.
    uintptr_t at = (uintptr_t(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(data) + size) & ~(page - 1);
    while (at < end) {
        const size_t length = std::min<uintptr_t>(Step, end - at);
        madvise(reinterpret_cast<void *>(at), length, MADV_DONTNEED);
        at += length;
        // Lets other threads waiting on the memory map go between steps.
        std::this_thread::yield();
    }
}
