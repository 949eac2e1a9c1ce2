#pragma once

#include <cmath>

// A stretch of one coordinate of the plot space: where it starts and how
// long it is (the length may be negative for a reversed range). A plain
// value.
class ChartRange
{
public:
    constexpr ChartRange() = default;
    constexpr ChartRange(double location, double length)
        : location(location)
        , length(length)
    {
    }

    double end() const { return location + length; }
    double minimum() const { return std::fmin(location, end()); }
    double maximum() const { return std::fmax(location, end()); }
    double midPoint() const { return location + length / 2; }
    // The same midpoint, `factor` times as long.
    ChartRange expandedBy(double factor) const
    {
        const double grown = length * factor;
        return ChartRange(midPoint() - grown / 2, grown);
    }
    bool contains(double value) const { return value >= minimum() && value <= maximum(); }
    bool isUsable() const
    {
        return std::isfinite(location) && std::isfinite(length) && length != 0;
    }
    bool operator==(const ChartRange &other) const = default;

    double location = 0;
    double length = 0;
};
