/*
 * Builds a SingleResponse from whichever parsed-JSON form the transport hands over. Every branch
 * ends in fromDictionary, which lets RunTime::classFromDictionary fill the gadget's properties by
 * key.
 */
#include "bridge/SingleResponse.h"

#include "utilities/RawJson.h"
#include "utilities/RunTime.h"

#include <QJsonDocument>
#include <QJsonValue>

SingleResponse SingleResponse::fromDictionary(const QVariantMap &dictionary)
{
    return RunTime::classFromDictionary<SingleResponse>(dictionary);
}

SingleResponse SingleResponse::fromJsonObject(const QJsonObject &object)
{
    // Keys as written: "\uFEFFSuccess" is not "Success".
    return fromDictionary(RawJson::toVariantMap(object));
}

SingleResponse SingleResponse::fromVariant(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap:
        return fromDictionary(value.toMap());
    // The hash is copied into a map entry by entry because fromDictionary accepts only a
    // QVariantMap.
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        QVariantMap map;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return fromDictionary(map);
    }
    case QMetaType::QJsonObject:
        return fromJsonObject(value.toJsonObject());
    case QMetaType::QJsonValue:
        // A JSON value that is not an object gives an empty QJsonObject through toObject, so the
        // reply keeps its defaults, with Success false.
        return fromJsonObject(value.toJsonValue().toObject());
    case QMetaType::QJsonDocument:
        return fromJsonObject(value.toJsonDocument().object());
    default:
        return {};
    }
}
