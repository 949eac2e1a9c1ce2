#include "platform/NamedThreadPool.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <climits>

namespace {

struct Pools
{
    QMutex lock;
    QList<NamedThreadPool *> all; // under the lock, as the flag below
    // waitForAllToEnd() is to run when the application object goes.
    bool waitPending = false;
};

Pools &pools()
{
    static Pools registry;
    return registry;
}

// The post routine: every pool's work ends before the application object.
void waitForAllToEnd()
{
    {
        Pools &registry = pools();
        const QMutexLocker lock(&registry.lock);
        registry.waitPending = false;
    }
    NamedThreadPool::waitForAll(QDeadlineTimer(QDeadlineTimer::Forever));
}

} // namespace

NamedThreadPool::NamedThreadPool(const QString &name, int maxThreads)
{
    setObjectName(name);
    setMaxThreadCount(std::max(maxThreads, 1));
    Pools &registry = pools();
    const QMutexLocker lock(&registry.lock);
    registry.all.append(this);
    // A post routine runs once, as the application object goes.
    if (!registry.waitPending) {
        registry.waitPending = true;
        qAddPostRoutine(waitForAllToEnd);
    }
}

NamedThreadPool::~NamedThreadPool()
{
    Pools &registry = pools();
    {
        const QMutexLocker lock(&registry.lock);
        registry.all.removeOne(this);
    }
    waitForDone();
}

bool NamedThreadPool::waitForAll(QDeadlineTimer deadline)
{
    // Work that ends may start more on a pool already waited for: the round
    // is repeated until none had any.
    Pools &registry = pools();
    bool busy = true;
    while (busy) {
        QList<NamedThreadPool *> all;
        {
            const QMutexLocker lock(&registry.lock);
            all = registry.all;
        }
        busy = false;
        for (NamedThreadPool *pool : std::as_const(all)) {
            if (!pool->waitForDone(0)) {
                busy = true;
                if (!pool->waitForDone(int(std::min<qint64>(deadline.remainingTime(), INT_MAX))))
                    return false;
            }
        }
    }
    return true;
}

int NamedThreadPool::perProcessor(int least, int most)
{
    return std::clamp(QThread::idealThreadCount(), least, std::max(least, most));
}
