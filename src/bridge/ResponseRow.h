#pragma once

#include "bridge/ResponseColumn.h"
#include "bridge/ResponseRowColumn.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QVariantMap>

// One result row of a paged reply: its cells in the order sent
// (a cell may be missing) and the row's number. Cells are addressed by their
// column's `Order`; the row keeps an index from order to cell so that a
// lookup never scans the cells: when the cells' `Column` numbers run on by one
// (the usual reply) the index is arithmetic, otherwise a hash built as cells
// are added. Later cells of the same column win, as in ToDictionary.
//
// Value record, cheap to copy (implicitly shared lists); owned by its
// ResponseTable. The cells can only be changed through the row's functions,
// so the index stays true. Const functions are safe from several threads.
class ResponseRow
{
    Q_GADGET
    Q_PROPERTY(QList<ResponseRowColumn> Columns READ Columns WRITE setColumns)
    Q_PROPERTY(quint64 Order READ Order WRITE setOrder)
public:
    ResponseRow() = default;

    const QList<ResponseRowColumn> &Columns() const { return m_cells; }
    void setColumns(const QList<ResponseRowColumn> &cells);
    void appendColumn(const ResponseRowColumn &cell);
    void appendColumn(ResponseRowColumn &&cell);
    void appendColumn(quint64 column, const QVariant &value);
    void reserveColumns(qsizetype count) { m_cells.reserve(count); }
    quint64 Order() const { return m_order; }
    void setOrder(quint64 order) { m_order = order; }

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

    friend bool operator==(const ResponseRow &a, const ResponseRow &b)
    {
        return a.m_order == b.m_order && a.m_cells == b.m_cells;
    }

private:
    void indexCell(qsizetype position);
    void rebuildIndex();

    QList<ResponseRowColumn> m_cells;
    quint64 m_order = 0;
    // Dense: cell i belongs to column m_base + i. Otherwise m_index maps a
    // column order to its last cell.
    quint64 m_base = 0;
    bool m_dense = true;
    QHash<quint64, int> m_index;
};
