#pragma once

#include "utilities/RunTime.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <optional>

// JSON writing and reading of records and dictionaries; class
// functions only, safe from any thread. Records are Q_GADGET values or
// QObjects, mapped by RunTime.
class JSONConverter
{
public:
    JSONConverter() = delete;

    // ToJSON: pretty-printed UTF-8 JSON. A dictionary is written directly;
    // a record is first turned into RunTime::dictionaryFromClass.
    static QByteArray ToJSON(const QVariantMap &dictionary);
    static QByteArray ToJSON(const QObject *object);
    template <typename T> static QByteArray ToJSON(const T &record) { return ::ToJSON(record); }

    // FromJSON:class: with NSDictionary: the parsed object; nullopt when the
    // data is not JSON (or not a JSON object).
    static std::optional<QVariantMap> FromJSON(const QByteArray &data);
    // FromJSON:class: with a QObject class; nullptr when the data is not JSON.
    static std::unique_ptr<QObject> FromJSON(
        const QByteArray &data, const QMetaObject *metaObject);
    // FromJSON:class: with a record type: std::optional<T> for gadgets,
    // std::unique_ptr<T> for QObjects.
    template <typename T> static auto FromJSON(const QByteArray &data)
    {
        return ::FromJSON<T>(data);
    }

    // FromDictionary:class: with NSDictionary: the dictionary itself.
    static QVariantMap FromDictionary(const QVariantMap &dictionary) { return dictionary; }
    static std::unique_ptr<QObject> FromDictionary(
        const QVariantMap &dictionary, const QMetaObject *metaObject);
    template <typename T> static auto FromDictionary(const QVariantMap &dictionary)
    {
        return ::FromDictionary<T>(dictionary);
    }
};
