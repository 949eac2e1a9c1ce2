#pragma once

#include <QDateTime>

#include <functional>
#include <utility>

// The device's clock: the present moment in the device's time zone. Tests
// fix it (set) and put the system clock back (reset) so that what depends
// on "now" can be checked. Main thread.
class Clock
{
public:
    Clock() = delete;

    static QDateTime now() { return source() ? source()() : QDateTime::currentDateTime(); }
    static void set(std::function<QDateTime()> clock) { source() = std::move(clock); }
    static void reset() { source() = nullptr; }

private:
    static std::function<QDateTime()> &source()
    {
        static std::function<QDateTime()> clock;
        return clock;
    }
};
