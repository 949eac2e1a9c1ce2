#pragma once

#include <QMetaType>
#include <QObject>
#include <QVariant>

#include <memory>

class CellStore;

// One cell of a paged reply row. `Column` is the `Order` of the column the
// cell belongs to (not its position); `Value` is any JSON value, invalid
// QVariant = no value (a JSON null reads as no value).
//
// A cell that a row hands out (ResponseRow::Columns) is a light view of the
// table's cell store: its value is made when it is read. A cell made here
// (or changed here) holds its own column and value. Either way a copy is
// independent of the row: setting it never changes the table. Value record.
class ResponseRowColumn
{
    Q_GADGET
    Q_PROPERTY(quint64 Column READ Column WRITE setColumn)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)
public:
    ResponseRowColumn() = default;
    ResponseRowColumn(quint64 column, QVariant value)
        : m_column(column)
        , m_value(std::move(value))
    {
    }

    quint64 Column() const { return m_column; }
    void setColumn(quint64 column);
    QVariant Value() const;
    void setValue(const QVariant &value);

    // The cell carries a value (not nil).
    bool hasValue() const;

    friend bool operator==(const ResponseRowColumn &a, const ResponseRowColumn &b)
    {
        return a.m_column == b.m_column && a.Value() == b.Value();
    }

private:
    friend class ResponseRow;
    ResponseRowColumn(std::shared_ptr<const CellStore> store, quint32 cell, quint64 column)
        : m_store(std::move(store))
        , m_cell(cell)
        , m_column(column)
    {
    }
    // Keeps the value here and lets go of the store.
    void detach();

    std::shared_ptr<const CellStore> m_store;
    quint32 m_cell = 0;
    quint64 m_column = 0;
    QVariant m_value;
};

Q_DECLARE_TYPEINFO(ResponseRowColumn, Q_RELOCATABLE_TYPE);
