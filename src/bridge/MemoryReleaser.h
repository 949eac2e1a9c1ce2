#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

// Frees large blocks of memory on a thread of its own, so that neither the
// window's thread nor a reader waits while hundreds of megabytes go back to
// the system, and runs the checks that let go of caches once they have been
// idle for a while. A free given while the program ends runs at once, on the
// caller's thread; a check then is dropped, with the cache it would look at.
//
// Class methods; any thread. The thread starts with the first work given and
// ends when the program does.
class MemoryReleaser
{
public:
    MemoryReleaser() = delete;

    // Runs the work on the releaser's thread, as soon as it is free.
    static void release(std::function<void()> work);
    // Runs a check on the releaser's thread once the delay has passed; one
    // still waiting when the program ends is dropped.
    static void releaseAfter(std::chrono::milliseconds delay, std::function<void()> work);
    // Waits until the work given before this call and due by now has run
    // (memory is measured after it).
    static void waitForReleases();
    // Hands the whole pages of a block that is about to be freed back to the
    // system a few megabytes at a time, so that freeing it afterwards is
    // quick. Freeing hundreds of megabytes at once holds the process's
    // memory map for as long, and every other thread that touches new memory
    // meanwhile (the window's) waits; handing pages back a few at a time
    // lets it through between them. The block's contents are lost. Any
    // thread; blocks under a few megabytes are left as they are.
    static void dropPages(void *data, size_t size);
};
