#pragma once

#include <cstddef>

// The alternate stack that the fatal-signal handlers run on. Linux keeps one
// per thread, and a new thread starts without any: a stack overflow there
// would leave the handler no stack to run on, and the crash no report. The
// crash handlers give the thread that installs them one; every other thread
// that runs the program's own work (thread-pool tasks included) calls
// installForCurrentThread() first. Any thread may call it, as often as it
// likes; the stack is released when its thread ends.
class SignalStack
{
public:
    SignalStack() = delete;

    // Room for the report writer and the unwinder that walks the stack.
    static constexpr std::size_t minimumSize = 64 * 1024;

    // Gives the calling thread an alternate stack unless it has one of at
    // least minimumSize already (the sanitizer runtimes give every thread
    // theirs). True when the thread has one afterwards.
    static bool installForCurrentThread();
};
