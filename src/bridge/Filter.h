#pragma once

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One condition of a table's filter list, as the filter form
// and the filter list keep it. `AndOr` and
// `Operator` hold the localized texts the user saw; writing translates them to
// the English wire words. Texts are null QStrings when unset (written as JSON
// null). Value record: the filter list keeps them in a QList and replaces an
// edited one at its position.
class Filter
{
    Q_GADGET
    Q_PROPERTY(QString AndOr READ AndOr WRITE setAndOr)
    Q_PROPERTY(QString Header READ Header WRITE setHeader)
    Q_PROPERTY(QString Operator READ Operator WRITE setOperator)
    Q_PROPERTY(QString Value READ Value WRITE setValue)
    Q_PROPERTY(QString SQL READ SQL WRITE setSQL)
    Q_PROPERTY(QString Column READ Column WRITE setColumn)
public:
    Filter() = default;

    const QString &AndOr() const { return m_andOr; }
    void setAndOr(const QString &v) { m_andOr = v; }
    const QString &Header() const { return m_header; }
    void setHeader(const QString &v) { m_header = v; }
    const QString &Operator() const { return m_operator; }
    void setOperator(const QString &v) { m_operator = v; }
    const QString &Value() const { return m_value; }
    void setValue(const QString &v) { m_value = v; }
    const QString &SQL() const { return m_sql; }
    void setSQL(const QString &v) { m_sql = v; }
    const QString &Column() const { return m_column; }
    void setColumn(const QString &v) { m_column = v; }

    // The wire object inside "Filters": "Column", "Value", "SQL" (JSON null
    // when unset) and the translated "Operator" and "AndOr" (left out when
    // the text is not in wireWords()). "Header" is never sent.
    QVariantMap toDictionary() const;
    // Localized display text -> English wire word, for the eight operators
    // and And/Or; built from LocalizedStrings at each call.
    static QHash<QString, QString> wireWords();

    friend bool operator==(const Filter &, const Filter &) = default;

private:
    QString m_andOr;
    QString m_header;
    QString m_operator;
    QString m_value;
    QString m_sql;
    QString m_column;
};
