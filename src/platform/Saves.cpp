/*
 * Keeps one process-wide registry of saves under way behind one mutex. Each Pending takes a fresh
 * id when made and gives it back once, through done(), its destructor or a move-assignment over
 * it. waitForAll waits on the count of saves running off the window and is woken by each done().
 * underWay lists every registered save by name.
 */
#include "platform/Saves.h"

#include "platform/NamedThreadPool.h"

#include <QMap>
#include <QMutex>
#include <QWaitCondition>

#include <utility>

namespace {

struct Registry
{
    QMutex lock;
    QWaitCondition ended;
    // Ids start at 1, leaving 0 for a Pending that holds no save: default-made, moved from, or
    // already done.
    quint64 last = 0;
    // By id: what it is, and whether it runs off the window.
    QMap<quint64, std::pair<QString, bool>> underWay;
    int offTheWindow = 0;
};

// Never destroyed: a save may end as the process ends.
Registry &registry()
{
    static Registry *saves = new Registry;
    return *saves;
}

} // namespace

Saves::Pending::Pending(const QString &what, Runs runs)
{
    Registry &saves = registry();
    const QMutexLocker lock(&saves.lock);
    m_id = ++saves.last;
    const bool off = runs == Runs::OffTheWindow;
    saves.underWay.insert(m_id, { what, off });
    if (off)
        ++saves.offTheWindow;
}

Saves::Pending::~Pending()
{
    done();
}

Saves::Pending::Pending(Pending &&other) noexcept
    : m_id(std::exchange(other.m_id, 0))
{
}

Saves::Pending &Saves::Pending::operator=(Pending &&other) noexcept
{
    if (this != &other) {
        done();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void Saves::Pending::done()
{
    if (m_id == 0)
        return;
    Registry &saves = registry();
    const QMutexLocker lock(&saves.lock);
    // The id is cleared before the lookup, so a second done(), or the destructor after done(),
    // returns at once.
    const auto found = saves.underWay.find(std::exchange(m_id, 0));
    if (found == saves.underWay.end())
        return;
    if (found->second)
        --saves.offTheWindow;
    saves.underWay.erase(found);
    saves.ended.wakeAll();
}

QThreadPool &Saves::threads()
{
    // Writing waits on the disk: a second thread keeps one slow document
    // from holding the next.
    static NamedThreadPool pool(QStringLiteral("saves"), 2);
    return pool;
}

bool Saves::waitForAll(QDeadlineTimer deadline)
{
    Registry &saves = registry();
    QMutexLocker lock(&saves.lock);
    while (saves.offTheWindow > 0) {
        // On timeout, answers whether the last save ended in the meantime.
        if (!saves.ended.wait(&saves.lock, deadline))
            return saves.offTheWindow == 0;
    }
    return true;
}

QStringList Saves::underWay()
{
    Registry &saves = registry();
    const QMutexLocker lock(&saves.lock);
    QStringList what;
    for (const auto &[name, off] : std::as_const(saves.underWay))
        what << name;
    return what;
}
