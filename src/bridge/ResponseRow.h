#pragma once

#include "bridge/ResponseColumn.h"
#include "bridge/ResponseRowColumn.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QVariantMap>

#include <memory>

class CellStore;

// One result row of a paged reply: its cells in the order sent (a cell may
// be missing) and the row's number. Cells are addressed by their column's
// `Order`; later cells of the same column win, as in ToDictionary.
//
// A row of a table (ResponseTable::Rows, ResponseTable::row) is a light view
// of the table's cell store: an index, no cells of its own, and a value is
// made only when it is read. A row made here holds a store of its own. A
// row is still a value: changing it (setOrder, setColumns, SetColumnValue)
// first gives it its own copy of its cells when anyone else holds the
// store, so a change never reaches the table or another copy.
//
// Value record, cheap to copy (fits a QVariant without an allocation).
// Const functions are safe from several threads.
class ResponseRow
{
    Q_GADGET
    Q_PROPERTY(QList<ResponseRowColumn> Columns READ Columns WRITE setColumns)
    Q_PROPERTY(quint64 Order READ Order WRITE setOrder)
public:
    ResponseRow() = default;

    // The row's cells, in the order sent: views whose values are made when
    // read.
    QList<ResponseRowColumn> Columns() const;
    void setColumns(const QList<ResponseRowColumn> &cells);
    void appendColumn(const ResponseRowColumn &cell);
    void appendColumn(quint64 column, const QVariant &value);
    // The number of cells.
    int cellCount() const;
    quint64 Order() const;
    void setOrder(quint64 order);

    // ToDictionary: column Name -> cell Value. For each column in column
    // order, each cell whose Column equals the column's Order stores its
    // value under the column's name (a later cell replaces an earlier one; a
    // cell without a value removes the name); cells matching no column are
    // ignored.
    QVariantMap ToDictionary(const QList<ResponseColumn> &columns) const;
    // GetColumnValue: ToDictionary(columns) looked up by the name; an invalid
    // QVariant (nil) when absent. Does not build the dictionary.
    QVariant GetColumnValue(const QString &name, const QList<ResponseColumn> &columns) const;
    // SetColumnValue: the Order of the first column named so (0 when no
    // column bears the name); sets the first cell of that column, or appends
    // a new cell when there is none.
    void SetColumnValue(
        const QString &name, const QVariant &value, const QList<ResponseColumn> &columns);

    // Fast access by column order: the position of the last cell whose
    // Column equals the order, -1 when none.
    int cellIndexForColumn(quint64 order) const;
    // The value of that cell; nil when there is no such cell.
    QVariant valueForColumn(quint64 order) const;
    // True when some cell belongs to the column order.
    bool hasCellForColumn(quint64 order) const { return cellIndexForColumn(order) >= 0; }
    // Changes the value of one cell (its Column stays).
    void setCellValue(int cellIndex, const QVariant &value);

    // Same order and the same cells (columns and values), in the same order.
    friend bool operator==(const ResponseRow &a, const ResponseRow &b);

private:
    friend class ResponseRows;
    friend class ResponseTable;
    ResponseRow(std::shared_ptr<CellStore> store, quint32 row)
        : m_store(std::move(store))
        , m_row(row)
    {
    }
    // The store to change: this row's own, copied out of a shared one.
    CellStore &own();

    std::shared_ptr<CellStore> m_store;
    quint32 m_row = 0;
};

// A shared pointer and an index: moved as plain bytes, held inside a QVariant.
Q_DECLARE_TYPEINFO(ResponseRow, Q_RELOCATABLE_TYPE);
