#include "bridge/PagePreparer.h"

#include "platform/NamedThreadPool.h"
#include "platform/SignalStack.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

#include <unistd.h>

namespace {

// The pages go in steps of one large page: the unit in which the system
// zeroes an array that asked for large pages.
constexpr quintptr Step = 2 * 1024 * 1024;

} // namespace

QThreadPool &PagePreparer::threads()
{
    static NamedThreadPool pool(QStringLiteral("page preparers"), 2);
    return pool;
}

struct PagePreparer::State
{
    char *data = nullptr;
    qsizetype size = 0;
    // Written by the preparing thread, read by the writer.
    std::atomic<qsizetype> prepared { 0 };
    std::mutex mutex;
    std::condition_variable idle; // when a step ends after a stop
    qsizetype wanted = 0; // under the mutex, as the four below
    // A run is queued on the shared threads or under way.
    bool running = false;
    // The run is writing into the array: the only thing a stop waits for.
    // A run still queued behind other arrays' runs touches nothing once
    // stopped, so a stop never waits for a thread to come free.
    bool writing = false;
    bool stopped = false;
    QByteArray kept;
};

PagePreparer::PagePreparer(char *data, qsizetype size, qsizetype written)
    : m_state(std::make_shared<State>())
{
    m_state->data = data;
    m_state->size = std::max<qsizetype>(size, 0);
    m_state->prepared = std::clamp<qsizetype>(written, 0, m_state->size);
    m_state->wanted = m_state->prepared;
}

PagePreparer::~PagePreparer()
{
    std::unique_lock lock(m_state->mutex);
    m_state->stopped = true;
    if (m_state->kept.isNull())
        m_state->idle.wait(lock, [this] { return !m_state->writing; });
}

void PagePreparer::prepareUpTo(qsizetype length)
{
    length = std::clamp<qsizetype>(length, 0, m_state->size);
    const std::lock_guard lock(m_state->mutex);
    if (m_state->stopped || length <= m_state->wanted)
        return;
    m_state->wanted = length;
    if (!m_state->running && m_state->prepared.load(std::memory_order_relaxed) < length) {
        m_state->running = true;
        threads().start([state = m_state] { run(state); });
    }
}

qsizetype PagePreparer::prepared() const
{
    return m_state->prepared.load(std::memory_order_acquire);
}

void PagePreparer::stop()
{
    std::unique_lock lock(m_state->mutex);
    m_state->stopped = true;
    m_state->idle.wait(lock, [this] { return !m_state->writing; });
}

void PagePreparer::keep(QByteArray array)
{
    std::unique_lock lock(m_state->mutex);
    m_state->stopped = true;
    if (m_state->writing)
        m_state->kept = std::move(array);
    // else the array goes with this call
}

void PagePreparer::run(const std::shared_ptr<State> &state)
{
    SignalStack::installForCurrentThread();
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto begin = quintptr(state->data);
    for (;;) {
        const qsizetype from = state->prepared.load(std::memory_order_relaxed);
        {
            std::unique_lock lock(state->mutex);
            state->writing = false; // the step before, if any, is over
            if (state->stopped || from >= state->wanted) {
                state->running = false;
                const QByteArray kept = std::exchange(state->kept, QByteArray());
                lock.unlock();
                state->idle.notify_all();
                return; // a kept array goes here
            }
            state->writing = true;
        }
        // To the end of the large page that holds `from`: one write in each
        // page, the first at `from` itself, where the writer has not written.
        const quintptr end = std::min<quintptr>(
            (begin + quintptr(from) + Step) & ~(Step - 1), begin + quintptr(state->size));
        for (quintptr at = begin + quintptr(from); at < end; at = (at | (page - 1)) + 1)
            *reinterpret_cast<volatile char *>(at) = 0;
        state->prepared.store(qsizetype(end - begin), std::memory_order_release);
    }
}
