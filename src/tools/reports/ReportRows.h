#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The rows of a report, read by column position (the report's columns in
// order) and row index. Made on the main thread from a report source and
// never changed after, so that an export step may read it on any thread.
class ReportRows
{
public:
    virtual ~ReportRows() = default;

    virtual quint64 count() const = 0;
    virtual int columnCount() const = 0;
    // The raw value of the cell; invalid (nil) when the row has none.
    virtual QVariant value(quint64 row, int column) const = 0;
    // The text of the cell as exports write it, replacing `text`; empty for
    // nil. Sources with a cheaper way to text override it.
    virtual void text(quint64 row, int column, QString &text) const;

    // The text of a value in every export: empty for nil, a number its
    // shortest decimal text that reads back the same, true and false "1" and
    // "0", a text itself, anything else its description.
    static QString cellText(const QVariant &value);
};

// Rows held as lists of values (one list per row, one value per column).
class ListReportRows : public ReportRows
{
public:
    ListReportRows(int columns, QList<QVariantList> rows)
        : m_columns(columns)
        , m_rows(std::move(rows))
    {
    }

    quint64 count() const override { return quint64(m_rows.size()); }
    int columnCount() const override { return m_columns; }
    QVariant value(quint64 row, int column) const override;

private:
    int m_columns = 0;
    QList<QVariantList> m_rows;
};
