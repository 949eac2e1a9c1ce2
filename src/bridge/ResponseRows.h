#pragma once

#include "bridge/ResponseRow.h"
#include "utilities/PositionIterator.h"

#include <QList>

#include <memory>

class CellStore;

// The rows of a result table, or a selection of them, read in place: a
// light range over the table's cell store that hands out ResponseRow views
// by position. What ResponseTable::Rows answers, and what a data controller
// holds as its rows instead of a copy of each row.
//
// Value, cheap to copy; the rows it shows stay as they were when it was
// made, whatever later happens to the table (the table copies its store
// before changing it). Const functions are safe from several threads.
class ResponseRows
{
public:
    using const_iterator = PositionIterator<ResponseRows, ResponseRow>;

    ResponseRows() = default;

    qsizetype size() const;
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    // The row at that position (a view); an empty row out of range.
    ResponseRow at(qsizetype position) const;
    ResponseRow operator[](qsizetype position) const { return at(position); }
    ResponseRow first() const { return at(0); }
    ResponseRow last() const { return at(size() - 1); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // Every row as a ResponseRow of its own (views, made now).
    operator QList<ResponseRow>() const;

    // The row's value of the column of that Order, as valueForColumn gives
    // it, without making the row.
    QVariant valueForColumn(qsizetype position, quint64 order) const;
    // The rows at those positions, in the order given.
    ResponseRows selection(const QList<qsizetype> &positions) const;
    // The position of the row; -1 when none. A row of the same table is
    // found by its place, any other by equal contents.
    qsizetype indexOf(const ResponseRow &row) const;

private:
    friend class ResponseTable;
    explicit ResponseRows(std::shared_ptr<CellStore> store)
        : m_store(std::move(store))
    {
    }
    quint32 storeRow(qsizetype position) const
    {
        return m_selected ? m_selection.at(position) : quint32(position);
    }

    std::shared_ptr<CellStore> m_store;
    // The store's rows shown, in order, when not every row is.
    QList<quint32> m_selection;
    bool m_selected = false;
};
