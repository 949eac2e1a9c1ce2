#pragma once

// Shared by the benchmark programs: heap measured as glibc counts it, and
// the median of the ratios of paired timings.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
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
