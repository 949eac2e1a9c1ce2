#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The reply of a single bridge call, read by BridgeCaller
// with the generic mapping: "Success" (boolean or number),
// "Message", "Rows" (kept unchanged: a login's token is Rows()[0]) and "Id";
// other keys are ignored, missing keys leave NO / nil. A JSON null "Success"
// raises Exception (RunTime::MappingExceptionName). A JSON null "Message" or
// "Id" reads as a null QString (no message). Value record.
class SingleResponse
{
    Q_GADGET
    Q_PROPERTY(QString Message READ Message WRITE setMessage)
    Q_PROPERTY(bool Success READ Success WRITE setSuccess)
    Q_PROPERTY(QVariantList Rows READ Rows WRITE setRows)
    Q_PROPERTY(QString Id READ Id WRITE setId)
public:
    SingleResponse() = default;

    const QString &Message() const { return m_message; }
    void setMessage(const QString &v) { m_message = v; }
    bool Success() const { return m_success; }
    void setSuccess(bool v) { m_success = v; }
    const QVariantList &Rows() const { return m_rows; }
    void setRows(const QVariantList &v) { m_rows = v; }
    const QString &Id() const { return m_id; }
    void setId(const QString &v) { m_id = v; }

    // FromDictionary: a new reply read from the parsed JSON object.
    static SingleResponse fromDictionary(const QVariantMap &dictionary);
    static SingleResponse fromJsonObject(const QJsonObject &object);
    // The parsed reply as the transport holds it: a QVariantMap or a
    // QJsonObject/QJsonValue/QJsonDocument; anything else (an empty body,
    // nil) gives an empty reply (Success NO).
    static SingleResponse fromVariant(const QVariant &value);

protected:
    QString m_message;
    bool m_success = false;
    QVariantList m_rows;
    QString m_id;
};
