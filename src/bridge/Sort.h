#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One sort key of a table. Value record kept by the sort list
// in a QList.
class Sort
{
    Q_GADGET
    Q_PROPERTY(QString Header READ Header WRITE setHeader)
    Q_PROPERTY(bool Ascending READ Ascending WRITE setAscending)
    Q_PROPERTY(QString Column READ Column WRITE setColumn)
public:
    Sort() = default;
    Sort(QString column, bool ascending, QString header = {})
        : m_header(std::move(header))
        , m_ascending(ascending)
        , m_column(std::move(column))
    {
    }

    const QString &Header() const { return m_header; }
    void setHeader(const QString &v) { m_header = v; }
    bool Ascending() const { return m_ascending; }
    void setAscending(bool v) { m_ascending = v; }
    const QString &Column() const { return m_column; }
    void setColumn(const QString &v) { m_column = v; }

    // The wire object inside "Sorts": "Column" (JSON null when unset) and
    // "Ascending" (true/false); never "Header".
    QVariantMap toDictionary() const;

    friend bool operator==(const Sort &, const Sort &) = default;

private:
    QString m_header;
    bool m_ascending = false;
    QString m_column;
};
