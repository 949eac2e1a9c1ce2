#pragma once

#include "bridge/ResponseColumn.h"
#include "bridge/ResponseRow.h"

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
// Speed: cell look-up by column name goes through a name -> column index that
// the table builds on first use (and that MatrixResponse builds before it
// hands a table over), then through the row's order -> cell index, so a grid
// reads a cell in constant time: value(row, name) or value(row, column).
// Both keep the meaning of ResponseRow::ToDictionary (the later column of a
// repeated name and the later cell of a repeated column win; a missing cell
// is nil).
//
// Value record, cheap to copy (implicitly shared lists, shared index). Copies
// are independent: a data controller's `table` is a copy of its response's
// table, so a change made to one is not seen in the other. Const functions are
// safe from several threads once the index is built (tables coming from
// MatrixResponse have it; call prepareIndex() on hand-built tables before
// sharing them with another thread).
class ResponseTable
{
    Q_GADGET
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QList<ResponseColumn> Columns READ Columns WRITE setColumns)
    Q_PROPERTY(QList<ResponseRow> Rows READ Rows WRITE setRows)
    Q_PROPERTY(quint64 CurrentPage READ CurrentPage WRITE setCurrentPage)
    Q_PROPERTY(quint64 TotalPages READ TotalPages WRITE setTotalPages)
public:
    ResponseTable() = default;

    const QString &Name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QList<ResponseColumn> &Columns() const { return m_columns; }
    void setColumns(const QList<ResponseColumn> &columns);
    void appendColumn(const ResponseColumn &column);
    const QList<ResponseRow> &Rows() const { return m_rows; }
    void setRows(const QList<ResponseRow> &rows) { m_rows = rows; }
    void appendRow(const ResponseRow &row) { m_rows.append(row); }
    void appendRow(ResponseRow &&row) { m_rows.append(std::move(row)); }
    void reserveRows(qsizetype count) { m_rows.reserve(count); }
    // A row to change (SetColumnValue, setCellValue); detaches from copies.
    ResponseRow &rowAt(int row) { return m_rows[row]; }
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
    int rowCount() const { return int(m_rows.size()); }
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
    // Builds the name index now (normally built on first look-up).
    void prepareIndex() const;

private:
    struct ColumnIndex;
    const ColumnIndex &index() const;
    QVariant valueInGroup(const ResponseRow &row, int group) const;

    QString m_name;
    QList<ResponseColumn> m_columns;
    QList<ResponseRow> m_rows;
    quint64 m_currentPage = 0;
    quint64 m_totalPages = 0;
    mutable std::shared_ptr<const ColumnIndex> m_index;
};

Q_DECLARE_METATYPE(ResponseTable)
