#include "bridge/MatrixRequest.h"

#include "bridge/JSONConverter.h"
#include "utilities/RunTime.h"

QVariantMap MatrixRequest::toDictionary() const
{
    QVariantMap dictionary;
    dictionary.insert(QStringLiteral("PageSize"), m_pageSize);
    if (!m_type.isNull())
        dictionary.insert(QStringLiteral("Type"), m_type);
    if (!m_method.isNull())
        dictionary.insert(QStringLiteral("Method"), m_method);
    if (m_parametersSet) {
        // JSON values go as they are; a record (which could not be written
        // as JSON) goes as its dictionary, as in a single call.
        QVariantList parameters;
        parameters.reserve(m_parameters.size());
        for (const QVariant &parameter : m_parameters)
            parameters.append(RunTime::dictionaryOrValue(parameter));
        dictionary.insert(QStringLiteral("Parameters"), parameters);
    }
    if (!m_id.isNull())
        dictionary.insert(QStringLiteral("Id"), m_id);
    QVariantList tables;
    tables.reserve(m_tables.size());
    for (const RequestTable &table : m_tables)
        tables.append(table.toDictionary());
    dictionary.insert(QStringLiteral("Tables"), tables);
    return dictionary;
}

QByteArray MatrixRequest::ToJSON() const
{
    return JSONConverter::ToJSON(toDictionary());
}
