#pragma once

#include <atomic>

// The one scale every delay and animation of the app goes through: 1 in the
// product, 0 in tests so that nothing waits. Any thread may read it.
class Timing
{
public:
    Timing() = delete;

    static double scale() { return factor().load(); }
    static void setScale(double scale) { factor().store(scale < 0 ? 0 : scale); }
    // A delay of `seconds`, scaled, in whole milliseconds.
    static int msecs(double seconds)
    {
        const double ms = seconds * scale() * 1000.0;
        return ms <= 0 ? 0 : static_cast<int>(ms + 0.5);
    }

private:
    static std::atomic<double> &factor()
    {
        static std::atomic<double> value{1.0};
        return value;
    }
};
