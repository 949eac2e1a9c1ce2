#pragma once

#include "bridge/ResponseTable.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The body of a single bridge call, built by BridgeCaller. Texts are null QStrings when unset and
// are then left out. Parameters are positional: texts, numbers, or records that answer
// toDictionary (a QVariant holding a gadget or QObject* whose class has a Q_INVOKABLE `QVariantMap
// toDictionary() const`, such as ResponseTable): such an element is written as its dictionary (a
// nested JSON object). `table` travels with the request but is never written. Value record;
// toDictionary/ToJSON are not virtual: write a MatrixRequest through its own type.
class SingleRequest
{
    Q_GADGET
    Q_PROPERTY(QString Type READ Type WRITE setType)
    Q_PROPERTY(QString Method READ Method WRITE setMethod)
    Q_PROPERTY(QVariantList Parameters READ Parameters WRITE setParameters)
    Q_PROPERTY(QString Id READ Id WRITE setId)
    Q_PROPERTY(ResponseTable table READ table WRITE setTable)
public:
    SingleRequest() = default;

    const QString &Type() const { return m_type; }
    void setType(const QString &v) { m_type = v; }
    const QString &Method() const { return m_method; }
    void setMethod(const QString &v) { m_method = v; }
    const QVariantList &Parameters() const { return m_parameters; }
    // Setting the list (even empty) makes it "set" (see MatrixRequest).
    void setParameters(const QVariantList &v)
    {
        m_parameters = v;
        m_parametersSet = true;
    }
    bool hasParameters() const { return m_parametersSet; }
    void clearParameters()
    {
        m_parameters.clear();
        m_parametersSet = false;
    }
    const QString &Id() const { return m_id; }
    void setId(const QString &v) { m_id = v; }
    const ResponseTable &table() const { return m_table; }
    void setTable(const ResponseTable &v) { m_table = v; }

    // The JSON object of the request: "Type", "Method", "Id" when set;
    // "Parameters" always (empty when none), records replaced by their
    // dictionaries.
    QVariantMap toDictionary() const;
    // toDictionary written by JSONConverter::ToJSON (pretty-printed UTF-8).
    QByteArray ToJSON() const;

protected:
    QString m_type;
    QString m_method;
    QVariantList m_parameters;
    bool m_parametersSet = false;
    QString m_id;
    ResponseTable m_table;
};
