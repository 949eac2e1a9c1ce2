#include "platform/NamedThreadPool.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QThread>

#include <algorithm>

namespace {

struct Pools
{
    QMutex lock;
    QList<NamedThreadPool *> all; // under the lock, as the flag below
    // waitForAll() is to run when the application object goes.
    bool waitPending = false;
};

Pools &pools()
{
    static Pools registry;
    return registry;
}

// Waits until no pool has work, running or queued: work that ends may start
// more on a pool already waited for, so the round is repeated until none
// had any.
void waitForAll()
{
    Pools &registry = pools();
    bool busy = true;
    while (busy) {
        QList<NamedThreadPool *> all;
        {
            const QMutexLocker lock(&registry.lock);
            registry.waitPending = false;
            all = registry.all;
        }
        busy = false;
        for (NamedThreadPool *pool : std::as_const(all)) {
            if (!pool->waitForDone(0)) {
                busy = true;
                pool->waitForDone();
            }
        }
    }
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
        qAddPostRoutine(waitForAll);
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

int NamedThreadPool::perProcessor(int least, int most)
{
    return std::clamp(QThread::idealThreadCount(), least, std::max(least, most));
}
