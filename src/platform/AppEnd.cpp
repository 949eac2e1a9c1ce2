/*
 * Bounds the end of the process with one detached watcher thread, which waits on a shared deadline
 * and exit code and, once the deadline has passed, removes the work folders and calls _Exit. endBy
 * only ever moves the deadline earlier, keeps the latest exit code and wakes the watcher to
 * re-check. endNow skips the watcher and ends the process at once.
 */
#include "platform/AppEnd.h"

#include "platform/Paths.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace {

struct Watch
{
    std::mutex lock;
    std::condition_variable changed;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    int exitCode = 0;
    bool started = false;
};

// Never destroyed: its thread waits on it while the process ends.
Watch &watch()
{
    static Watch *watch = new Watch;
    return *watch;
}

[[noreturn]] void end(int exitCode)
{
    Paths::removeWorkFoldersInUse();
    std::_Exit(exitCode);
}

void watchTheEnd()
{
    Watch &w = watch();
    std::unique_lock lock(w.lock);
    for (;;) {
        const auto deadline = *w.deadline;
        w.changed.wait_until(lock, deadline);
        // The deadline is read again after waking because endBy may have moved it earlier; a wake
        // before it is due simply loops and waits for the new value.
        if (std::chrono::steady_clock::now() >= *w.deadline) {
            const int exitCode = w.exitCode;
            lock.unlock();
            end(exitCode);
        }
    }
}

// Writes what `stream` holds unless another thread holds the stream.
void flushIfFree(FILE *stream)
{
    if (::ftrylockfile(stream) != 0)
        return;
    std::fflush(stream);
    ::funlockfile(stream);
}

} // namespace

namespace AppEnd {

void endBy(std::chrono::steady_clock::time_point deadline, int exitCode)
{
    Watch &w = watch();
    const std::lock_guard lock(w.lock);
    if (!w.deadline || deadline < *w.deadline)
        w.deadline = deadline;
    w.exitCode = exitCode;
    if (!w.started) {
        w.started = true;
        std::thread(watchTheEnd).detach();
    }
    w.changed.notify_all();
}

void endNow(int exitCode)
{
    flushIfFree(stdout);
    flushIfFree(stderr);
    end(exitCode);
}

} // namespace AppEnd
