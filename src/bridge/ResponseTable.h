#pragma once

#include "bridge/ResponseColumn.h"
#include "bridge/ResponseRow.h"
#include "bridge/ResponseRows.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// One result table of a paged reply: what every grid shows.
//
// The cells of all rows live in one compact CellStore (see there); `Rows`
// and `row()` hand out light ResponseRow views of it, and a value is made
// only when a caller reads it. A table of 10,000 rows is a handful of
// allocations, not one per row and cell.
//
// Speed: cell look-up by column name goes through a name -> column index that
// the table builds on first use (and that MatrixResponse builds before it
// hands a table over), then through the row's order -> cell search of the
// store, so a grid reads a cell in constant time: value(row, name) or
// value(row, column). The index finds a name by a few of its characters,
// without a general-purpose hash, and knows the Order of a name that only
// one column has, so the usual cell is a few loads away from its name. Both
// keep the meaning of ResponseRow::ToDictionary (the later column of a
// repeated name and the later cell of a repeated column win; a missing cell
// is nil).
//
// Value record, cheap to copy (implicitly shared lists, shared store and
// index). Copies are independent: a data controller's `table` is a copy of
// its response's table, so a change made to one is not seen in the other
// (the store is copied before a change while anyone else holds it). Const
// functions are safe from several threads once the index is built (tables
// coming from MatrixResponse have it; call prepareIndex() on hand-built
// tables before sharing them with another thread).
class ResponseTable
{
    Q_GADGET
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QList<ResponseColumn> Columns READ Columns WRITE setColumns)
    Q_PROPERTY(QList<ResponseRow> Rows READ rowList WRITE setRows)
    Q_PROPERTY(quint64 CurrentPage READ CurrentPage WRITE setCurrentPage)
    Q_PROPERTY(quint64 TotalPages READ TotalPages WRITE setTotalPages)
public:
    ResponseTable() = default;

    const QString &Name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QList<ResponseColumn> &Columns() const { return m_columns; }
    void setColumns(const QList<ResponseColumn> &columns);
    void appendColumn(const ResponseColumn &column);
    // The rows, read in place.
    ResponseRows Rows() const { return ResponseRows(m_store); }
    // The rows as a list of their own (views, made now).
    QList<ResponseRow> rowList() const { return Rows(); }
    void setRows(const QList<ResponseRow> &rows);
    // Appends a copy of the row's cells.
    void appendRow(const ResponseRow &row);
    void reserveRows(qsizetype count);
    quint64 CurrentPage() const { return m_currentPage; }
    void setCurrentPage(quint64 page) { m_currentPage = page; }
    quint64 TotalPages() const { return m_totalPages; }
    void setTotalPages(quint64 pages) { m_totalPages = pages; }

    // isColumnExists: some column's Name equals the name.
    bool isColumnExists(const QString &name) const;
    // columnForHeader: the Name of the first column whose Header equals the
    // header; a null QString (nil) when none.
    QString columnForHeader(const QString &header) const;
    // GetRowsForColumn: each row's value of the named column, in row order;
    // an invalid QVariant (nil, JSON null when written) where a row has none.
    QVariantList GetRowsForColumn(const QString &name) const;
    // toDictionary: the table as sent back as a parameter of a single call:
    // "Columns" (Name/Header/Type when set, Length, Order; no Hide) and "Rows"
    // (Order, "Columns" of {Column, Value when set}); no Name or paging.
    Q_INVOKABLE QVariantMap toDictionary() const;

    // --- fast access for grids, exports and data controllers ---------------
    int rowCount() const;
    int columnCount() const { return int(m_columns.size()); }
    // Position in Columns of the first column with that name; -1 when none.
    int indexOfColumn(const QString &name) const;
    // The row's value of the named column, as ToDictionary would give it;
    // nil when the name is unknown, the row is out of range or has no cell.
    QVariant value(int row, const QString &columnName) const;
    // The same for the column at position columnIndex in Columns (its Name
    // decides, so a repeated name reads as ToDictionary reads it).
    QVariant value(int row, int columnIndex) const;
    // SetColumnValue on one row with the table's columns.
    void setValue(int row, const QString &columnName, const QVariant &value);
    // ToDictionary of one row with the table's columns.
    QVariantMap rowDictionary(int row) const;
    // One row (a view); an empty row out of range.
    ResponseRow row(int index) const { return Rows().at(index); }
    // Builds the name index now (normally built on first look-up).
    void prepareIndex() const;
    // The rows are those of the store (the reply reader fills one).
    void setCellStore(std::shared_ptr<CellStore> store) { m_store = std::move(store); }
    // The store itself, for readers that take cells in their own form; null
    // for a table without rows.
    const CellStore *cellStore() const { return m_store.get(); }

private:
    struct ColumnIndex;
    const ColumnIndex &index() const;
    void buildIndex() const;
    QVariant valueInGroup(quint32 row, int group) const;
    // The store to change: this table's own.
    CellStore &ownStore();

    QString m_name;
    QList<ResponseColumn> m_columns;
    std::shared_ptr<CellStore> m_store;
    quint64 m_currentPage = 0;
    quint64 m_totalPages = 0;
    mutable std::shared_ptr<const ColumnIndex> m_index;
};

Q_DECLARE_METATYPE(ResponseTable)
