#pragma once

// Shared by the benchmark programs: heap measured as glibc counts it, a
// stopwatch, and the median of the ratios of paired timings.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

// Bytes of heap in use in every arena, after giving back what can be given
// back: what the process really holds, free lists and untouched reserve
// aside.
inline size_t heapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

inline double megabytes(size_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// The median of a run's per-iteration ratios (0 when there are none).
inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Seconds that the body takes.
template <typename Body> double timed(Body &&body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
