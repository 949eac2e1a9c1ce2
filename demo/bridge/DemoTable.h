#pragma once

#include "demo/bridge/BridgeDouble.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One result table of a demo service that keeps its data in memory rather
// than in a database: named, typed columns and rows of JSON values, answered
// as one page of a paged call the way a database-backed service answers it.
//
//     DemoTable table("Builds", { { "Name", "String" }, { "Runs", "Int32" } });
//     table.addRow({ "Nightly", 3 });
//     return table.page(call.request); // the reply of api/BridgeMatrix
//
// page() reads the request as the wire model has it: the first table of
// "Tables" gives Page, PageSize (else the call's PageSize; -1 or 0: every
// row on one page), Filters (Column, Operator as its English wire word,
// Value, AndOr; "And" binding tighter than "Or", as in SQL) and Sorts
// (Column, Ascending; before the rows' own order, which is kept otherwise).
// A number cell compares with a filter value as a number when the value
// reads as one; texts compare ignoring case; "Contains" looks for the value
// in a cell's text. The reply gives CurrentPage (the page asked for, within
// 1..TotalPages), TotalPages (at least 1) and an Id that stays the same for
// one query (the call, its parameters after the token, its filters and
// sorts). A filter or sort naming no column of the table, or a filter
// without a known operator, answers Success false saying so.
//
// A plain value; any thread.
class DemoTable
{
public:
    struct Column
    {
        QString name;
        QString type; // the .NET type name a bridge reports: "String", "Int32", ...
    };

    DemoTable(const QString &name, const QList<Column> &columns);

    QString name() const { return m_name; }
    QList<Column> columns() const { return m_columns; }
    // The index of the column of that name (exact), or -1.
    int columnIndex(const QString &name) const;
    // Cells in column order; missing trailing cells are null.
    void addRow(const QJsonArray &cells);
    qsizetype rowCount() const { return m_rows.size(); }
    QJsonArray row(qsizetype index) const { return m_rows.value(index); }

    // The reply to a paged call for this table.
    QJsonObject page(const BridgeDouble::Request &request) const;
    // Every row on one page, whatever the request asks.
    QJsonObject all() const;

private:
    struct Condition
    {
        int column = -1;
        QString comparison;
        QJsonValue value;
        bool orBefore = false;
    };

    bool conditions(const QJsonArray &filters, QList<Condition> *out, QString *error) const;
    static bool matches(const QJsonArray &row, const QList<Condition> &conditions);
    static bool holds(const QJsonValue &cell, const Condition &condition);
    QJsonObject reply(const QList<QJsonArray> &rows, qint64 currentPage, qint64 totalPages,
        const QString &id) const;

    QString m_name;
    QList<Column> m_columns;
    QList<QJsonArray> m_rows;
};
