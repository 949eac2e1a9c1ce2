/*
 * Forwards JSON writing and reading of dictionaries and QObject records to RunTime. A record is
 * first turned into a dictionary, and parsed JSON is turned back into a class through its
 * meta-object.
 */
#include "bridge/JSONConverter.h"

QByteArray JSONConverter::ToJSON(const QVariantMap &d)
{
    return RunTime::jsonFromDictionary(d);
}
QByteArray JSONConverter::ToJSON(const QObject *o)
{
    return RunTime::jsonFromDictionary(RunTime::dictionaryFromClass(o));
}
std::optional<QVariantMap> JSONConverter::FromJSON(const QByteArray &data)
{
    return RunTime::dictionaryFromJson(data);
}
std::unique_ptr<QObject> JSONConverter::FromJSON(const QByteArray &data, const QMetaObject *mo)
{
    const auto d = RunTime::dictionaryFromJson(data);
    // When the data does not parse to a dictionary, no object is created and nullptr is returned.
    return d ? RunTime::classFromDictionary(*d, mo) : nullptr;
}
std::unique_ptr<QObject> JSONConverter::FromDictionary(const QVariantMap &d, const QMetaObject *mo)
{
    return RunTime::classFromDictionary(d, mo);
}
