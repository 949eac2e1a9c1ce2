#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// The description of one result column of a paged reply. Cells
// refer to their column by `Order`, not by position. Texts are null QStrings
// when unset (a JSON null reads as unset). Value record, cheap to copy; owned
// by its ResponseTable.
class ResponseColumn
{
    Q_GADGET
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QString Header READ Header WRITE setHeader)
    Q_PROPERTY(QString Type READ Type WRITE setType)
    Q_PROPERTY(quint64 Length READ Length WRITE setLength)
    Q_PROPERTY(quint64 Order READ Order WRITE setOrder)
    Q_PROPERTY(QString Hide READ Hide WRITE setHide)
public:
    ResponseColumn() = default;
    ResponseColumn(QString name, QString header, quint64 order, QString type = {},
        quint64 length = 0, QString hide = QStringLiteral("N"))
        : m_name(std::move(name))
        , m_header(std::move(header))
        , m_type(std::move(type))
        , m_length(length)
        , m_order(order)
        , m_hide(std::move(hide))
    {
    }

    const QString &Name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QString &Header() const { return m_header; }
    void setHeader(const QString &header) { m_header = header; }
    const QString &Type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    quint64 Length() const { return m_length; }
    void setLength(quint64 length) { m_length = length; }
    quint64 Order() const { return m_order; }
    void setOrder(quint64 order) { m_order = order; }
    const QString &Hide() const { return m_hide; }
    void setHide(const QString &hide) { m_hide = hide; }

    // Shown in grids only when `Hide` is "N".
    bool isHidden() const { return m_hide != QLatin1String("N"); }
    // A technical column (name begins with "QDGUDP"): its value names an
    // image; left out of header texts and exports.
    bool isTechnical() const { return m_name.startsWith(QLatin1String("QDGUDP")); }

    friend bool operator==(const ResponseColumn &, const ResponseColumn &) = default;

private:
    QString m_name;
    QString m_header;
    QString m_type;
    quint64 m_length = 0;
    quint64 m_order = 0;
    QString m_hide;
};
