#include "platform/SignalStack.h"

#include <csignal>
#include <sys/mman.h>

namespace {

bool hasUsableStack()
{
    stack_t current {};
    return ::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)
        && current.ss_size >= SignalStack::minimumSize;
}

// One thread's stack, made on the thread's first call and released by the
// thread's end (thread_local destruction, before the C library takes the
// thread down).
class ThreadStack
{
public:
    ThreadStack()
    {
        if (hasUsableStack())
            return;
        void *memory = ::mmap(nullptr, SignalStack::minimumSize, PROT_READ | PROT_WRITE,
            MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED)
            return;
        stack_t stack {};
        stack.ss_sp = memory;
        stack.ss_size = SignalStack::minimumSize;
        if (::sigaltstack(&stack, nullptr) != 0) {
            ::munmap(memory, SignalStack::minimumSize);
            return;
        }
        m_memory = memory;
    }

    ~ThreadStack()
    {
        if (!m_memory)
            return;
        // Switched off only while it is still the thread's own: whoever
        // replaced it keeps theirs.
        stack_t current {};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == m_memory) {
            stack_t off {};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
        ::munmap(m_memory, SignalStack::minimumSize);
    }

    ThreadStack(const ThreadStack &) = delete;
    ThreadStack &operator=(const ThreadStack &) = delete;

private:
    void *m_memory = nullptr;
};

} // namespace

bool SignalStack::installForCurrentThread()
{
    thread_local ThreadStack stack;
    return hasUsableStack();
}
