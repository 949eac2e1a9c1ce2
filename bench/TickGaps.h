#pragma once

// The window's thread seen from a timer that ticks every millisecond: the
// longest gap between two ticks, as measured and with the thread's own wait
// for a processor taken out, so that a gap the load of the machine made is
// told apart from one the code made. GUI thread only.
#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

class TickGaps
{
public:
    // `onTick` runs at each tick before that tick's gap is counted, so that
    // a phase which ended inside the gap can take the longest gap so far
    // without it.
    explicit TickGaps(std::function<void()> onTick = {})
        : m_onTick(std::move(onTick))
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 waited = runQueueWait();
            if (m_onTick)
                m_onTick();
            m_longest = std::max(m_longest, now - m_lastTick);
            m_longestOwn = std::max(m_longestOwn, (now - m_lastTick) - (waited - m_lastWaited));
            m_lastTick = now;
            m_lastWaited = waited;
        });
        m_lastWaited = runQueueWait();
        m_clock.start();
        m_ticker.start(1);
    }
    void stop() { m_ticker.stop(); }
    double longestMs() const { return double(m_longest) / 1e6; }
    // The longest gap without the thread's own wait for a processor.
    double longestOwnMs() const { return double(m_longestOwn) / 1e6; }
    void resetLongest()
    {
        m_longest = 0;
        m_longestOwn = 0;
    }

private:
    std::function<void()> m_onTick;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_lastWaited = 0;
    qint64 m_longest = 0;
    qint64 m_longestOwn = 0;
};

struct IdleGaps
{
    double longestMs = 0;
    double longestOwnMs = 0;
};

// The gaps of an idle event loop that runs for `milliseconds`: what the
// machine's own scheduling adds to every gap measured beside it.
inline IdleGaps idleGaps(int milliseconds)
{
    QEventLoop loop;
    TickGaps gaps;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return { gaps.longestMs(), gaps.longestOwnMs() };
}

// The worst idle gaps over the benchmark's iterations, as its counters.
inline void reportIdleGaps(benchmark::State &state, int milliseconds)
{
    IdleGaps worst;
    for (auto _ : state) {
        const IdleGaps gaps = idleGaps(milliseconds);
        worst.longestMs = std::max(worst.longestMs, gaps.longestMs);
        worst.longestOwnMs = std::max(worst.longestOwnMs, gaps.longestOwnMs);
    }
    state.counters["longest_gui_gap_ms"] = worst.longestMs;
    state.counters["longest_own_gap_ms"] = worst.longestOwnMs;
}
