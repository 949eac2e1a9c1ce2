#pragma once

#include <QtGlobal>

#include <iterator>

// A forward iterator over a range that makes its elements on demand: it
// holds a position and answers `range.at(position)` by value. For ranges
// that are views (table rows read in place, rows made when asked for),
// where there is no element in memory to refer to.
template <typename Range, typename Value> class PositionIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = qsizetype;
    using pointer = void;
    using reference = Value;

    PositionIterator() = default;
    PositionIterator(const Range *range, qsizetype position)
        : m_range(range)
        , m_position(position)
    {
    }

    Value operator*() const { return m_range->at(m_position); }
    PositionIterator &operator++()
    {
        ++m_position;
        return *this;
    }
    PositionIterator operator++(int)
    {
        PositionIterator before = *this;
        ++m_position;
        return before;
    }
    friend bool operator==(const PositionIterator &a, const PositionIterator &b)
    {
        return a.m_position == b.m_position;
    }

private:
    const Range *m_range = nullptr;
    qsizetype m_position = 0;
};
