#pragma once

#include <QMetaType>
#include <QObject>
#include <QVariant>

// One cell of a paged reply row. `Column` is the `Order` of the
// column the cell belongs to (not its position); `Value` is any JSON value,
// invalid QVariant = no value (a JSON null reads as no value).
// Value record, cheap to copy; owned by its ResponseRow.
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
    void setColumn(quint64 column) { m_column = column; }
    const QVariant &Value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }

    // The cell carries a value (not nil).
    bool hasValue() const;

    friend bool operator==(const ResponseRowColumn &, const ResponseRowColumn &) = default;

private:
    quint64 m_column = 0;
    QVariant m_value;
};
