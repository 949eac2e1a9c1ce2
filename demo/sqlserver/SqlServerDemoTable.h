#pragma once

#include "demo/bridge/DemoBridge.h"

#include <QList>
#include <QString>
#include <QVariant>

class MatrixReplyWriter;

// A table a demo service answers from memory (a catalogue it keeps itself,
// or rows it read whole from SQLite), paged, filtered and sorted as a paged
// request asks:
//
//     SqlServerDemoTable table(QStringLiteral("Tables"), { { "Table", "VARCHAR" }, { "Rows", "INT"
//     } }); table.addRow({ QStringLiteral("Orders"), 42 }); return table.answer(call);
//
// The first table of the request's "Tables" gives Page, PageSize (else the
// call's PageSize; -1 or 0: every row on one page), Filters (Column,
// Operator as its English wire word, Value, AndOr; joined in order, AND
// before OR) and Sorts (Column, Ascending; before the rows' own order). The
// reply gives CurrentPage (within 1..TotalPages) and TotalPages (at least
// 1). Values are written by their type: null, whole numbers, decimals,
// booleans (1 or 0) and text. A filter or sort naming an unknown column is
// refused with a message. A plain value; any thread.
class SqlServerDemoTable
{
public:
    struct Column
    {
        QString name;
        QString type;
    };

    SqlServerDemoTable(QString name, QList<Column> columns);

    const QString &name() const { return m_name; }
    const QList<Column> &columns() const { return m_columns; }
    const QList<QVariantList> &rows() const { return m_rows; }
    // A row of values in column order; missing values are null.
    void addRow(const QVariantList &values);
    // The index of a column, -1 when there is none.
    int column(const QString &name) const;

    // The reply to a paged call for this table.
    DemoBridge::Written answer(const DemoBridge::Call &call, const QString &message = {}) const;
    // Writes the rows of one page into a reply being written.
    void write(MatrixReplyWriter &writer, const QList<QVariantList> &rows, quint64 currentPage,
        quint64 totalPages) const;
    // The whole table on one page, as one of several tables of a reply.
    void write(MatrixReplyWriter &writer) const;

    static DemoBridge::Written failure(const QString &message);

private:
    bool accepts(const QVariantList &row, const QList<QPair<QString, QJsonObject>> &filters) const;

    QString m_name;
    QList<Column> m_columns;
    QList<QVariantList> m_rows;
};
