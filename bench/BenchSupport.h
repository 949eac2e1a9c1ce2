#pragma once

// Shared by the benchmark programs: heap measured as glibc counts it, a
// stopwatch, a thread's wait for a processor, and the median of the ratios
// of paired timings.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariantList>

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

// Nanoseconds the calling thread has spent waiting for a processor (0 where
// the kernel does not say). Taken out of a gap between two timer ticks, it
// leaves the time the thread itself was kept from its events, whatever the
// load of the machine.
inline qint64 runQueueWait()
{
    QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stats.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
}

// Seconds that the body takes.
template <typename Body> double timed(Body &&body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Rows of mixed cells: the first `textColumns` columns text (`pattern` with
// the column and the row number), then integers up to `integerColumns`, then
// doubles.
inline QList<QVariantList> mixedRows(
    int rowCount, int columnCount, int textColumns, int integerColumns, const QString &pattern)
{
    QList<QVariantList> rows;
    rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        QVariantList values;
        for (int c = 0; c < columnCount; ++c) {
            if (c < textColumns)
                values.append(pattern.arg(c).arg(r));
            else if (c < integerColumns)
                values.append(r * 31 + c);
            else
                values.append(r * 0.25 + c);
        }
        rows.append(values);
    }
    return rows;
}
