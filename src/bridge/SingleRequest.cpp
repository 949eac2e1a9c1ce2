/*
 * Turns a SingleRequest into its wire dictionary and JSON. Each parameter passes through
 * RunTime::dictionaryOrValue so that records become nested objects, null texts are dropped, and
 * ToJSON writes that same dictionary.
 */
#include "bridge/SingleRequest.h"

#include "bridge/JSONConverter.h"
#include "utilities/RunTime.h"

QVariantMap SingleRequest::toDictionary() const
{
    QVariantList parameters;
    parameters.reserve(m_parameters.size());
    for (const QVariant &parameter : m_parameters)
        parameters.append(RunTime::dictionaryOrValue(parameter));

    QVariantMap dictionary;
    if (!m_type.isNull())
        dictionary.insert(QStringLiteral("Type"), m_type);
    if (!m_method.isNull())
        dictionary.insert(QStringLiteral("Method"), m_method);
    if (!m_id.isNull())
        dictionary.insert(QStringLiteral("Id"), m_id);
    // This key is written even when hasParameters() is false.
    dictionary.insert(QStringLiteral("Parameters"), parameters);
    return dictionary;
}

QByteArray SingleRequest::ToJSON() const
{
    return JSONConverter::ToJSON(toDictionary());
}
