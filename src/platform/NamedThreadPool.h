#pragma once

#include <QDeadlineTimer>
#include <QThreadPool>

// A thread pool of one kind of long work's own, named after that work. Long
// work never runs on QThreadPool::globalInstance(): Qt's raster painting
// splits a large fill across that pool and waits for its parts, so a task
// that holds one of its threads holds every paint of the window meanwhile.
//
// Each kind of work makes its pool once, as a function's static. When the
// application object goes (where Qt waits for its own pool), every such
// pool is waited for, its queued work included: no work outlives the
// application that it reports to or paints with. The pools themselves go
// after main(). The app waits for them with a bound before that
// (waitForAll), as it ends. Made from any thread; any thread may start work
// on one.
class NamedThreadPool : public QThreadPool
{
public:
    // At most `maxThreads` threads, one at least.
    NamedThreadPool(const QString &name, int maxThreads);
    ~NamedThreadPool() override;

    // Waits until no pool has work, running or queued, or the deadline has
    // passed: true when none has. Any thread but a pool's own.
    static bool waitForAll(QDeadlineTimer deadline);

    // One thread per processor the program may run on, within [least, most]:
    // for work that keeps a processor busy.
    static int perProcessor(int least, int most);
};
