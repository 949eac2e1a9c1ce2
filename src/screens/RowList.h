#pragma once

#include "bridge/ResponseRows.h"
#include "utilities/PositionIterator.h"

#include <QList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <initializer_list>

// The rows a data controller shows, as a list of QVariants: either row
// objects held in a list (menu tiles, stored records, filters and sorts), or
// the rows of a result table read in place (ResponseRows), where a row is
// made, as a QVariant holding a ResponseRow view, only when it is asked
// for. A page of 100,000 rows is shown without a copy of any of them.
//
// Value, cheap to copy. Converts to a QVariantList (made then) for code that
// changes rows one by one. Const functions are safe from several threads.
class RowList
{
public:
    using const_iterator = PositionIterator<RowList, QVariant>;

    RowList() = default;
    RowList(const QVariantList &items)
        : m_items(items)
    {
    }
    RowList(std::initializer_list<QVariant> items)
        : m_items(items)
    {
    }
    // The rows of a result table, read in place.
    explicit RowList(const ResponseRows &rows)
        : m_table(rows)
        , m_isTable(true)
    {
    }

    qsizetype size() const { return m_isTable ? m_table.size() : m_items.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    // The row at that position; invalid (nil) out of range.
    QVariant at(qsizetype position) const;
    QVariant value(qsizetype position) const { return at(position); }
    QVariant first() const { return at(0); }
    QVariant last() const { return at(size() - 1); }
    // The position of the first row equal to `row` (a table row: that very
    // row); -1 when none.
    qsizetype indexOf(const QVariant &row) const;
    bool contains(const QVariant &row) const { return indexOf(row) >= 0; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    QVariantList toList() const;
    operator QVariantList() const { return toList(); }

    // The table's rows when these are a table's, else null: for reading
    // cells in place.
    const ResponseRows *tableRows() const { return m_isTable ? &m_table : nullptr; }
    // The rows for which the test answers true, in order; of the same kind.
    RowList filtered(const std::function<bool(const QVariant &)> &test) const;

private:
    QVariantList m_items;
    ResponseRows m_table;
    bool m_isTable = false;
};
