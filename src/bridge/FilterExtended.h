#pragma once

#include "bridge/Filter.h"

#include <QDateTime>
#include <QVariant>

// A Filter with typed editor values. Offered as a record; no
// screen creates it and its added fields are never sent. `id` is a new
// UUID text at creation. yesnoValue and numericValue are NSNumber properties
// (an invalid QVariant is nil). Value record.
class FilterExtended : public Filter
{
    Q_GADGET
    Q_CLASSINFO("NSNumber", "yesnoValue numericValue")
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString textValue READ textValue WRITE setTextValue)
    Q_PROPERTY(QDateTime dateValue READ dateValue WRITE setDateValue)
    Q_PROPERTY(QVariant yesnoValue READ yesnoValue WRITE setYesnoValue)
    Q_PROPERTY(QVariant numericValue READ numericValue WRITE setNumericValue)
public:
    FilterExtended();

    const QString &id() const { return m_id; }
    void setId(const QString &v) { m_id = v; }
    const QString &textValue() const { return m_textValue; }
    void setTextValue(const QString &v) { m_textValue = v; }
    const QDateTime &dateValue() const { return m_dateValue; }
    void setDateValue(const QDateTime &v) { m_dateValue = v; }
    const QVariant &yesnoValue() const { return m_yesnoValue; }
    void setYesnoValue(const QVariant &v) { m_yesnoValue = v; }
    const QVariant &numericValue() const { return m_numericValue; }
    void setNumericValue(const QVariant &v) { m_numericValue = v; }

private:
    QString m_id;
    QString m_textValue;
    QDateTime m_dateValue;
    QVariant m_yesnoValue;
    QVariant m_numericValue;
};
