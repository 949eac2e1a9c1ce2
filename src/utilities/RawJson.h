#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCborValue>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Keys and texts of a parsed JSON document as its bytes wrote them.
//
// QJsonDocument keeps a text that arrived as raw UTF-8 in that form, and
// decodes it whenever it hands it out (iterating an object's keys,
// QJsonValue::toString, toVariant, toVariantMap) as a stream, which drops
// one leading byte order mark. A look-up by key compares the stored bytes.
// So {"\uFEFFSuccess": true, "Success": false}, the mark written raw, holds
// two keys, finds "Success" false, and iterates as "Success" twice (the
// later one, true, wins in a QVariantMap). Read through here, keys and texts
// keep their marks: two keys are equal only when their UTF-8 bytes are, and
// keys order as their bytes (code points), as simdjson's keys do.
//
// Stateless class functions; safe from any thread.
class RawJson
{
public:
    RawJson() = delete;

    // UTF-8 decoded with a leading byte order mark kept as a character.
    static QString fromUtf8(QByteArrayView utf8);
    // The object's values with their texts as written: the CBOR form of the
    // object keeps each text's own bytes.
    static QCborValue values(const QJsonObject &object);
    // The UTF-8 bytes of a text value or key of values() (empty for any
    // other value).
    static QByteArray utf8(const QCborValue &text);
    // The text (or key) with its byte order marks, as written; other
    // characters as QJsonValue::toString gives them.
    static QString text(const QCborValue &text);
    // A value of values() as QJsonValue::toVariant() gives it (lists, maps
    // of text keys, qlonglong for whole numbers, double, bool, a nullptr for
    // null), texts and keys as written.
    static QVariant toVariant(const QCborValue &value);
    // QJsonObject::toVariantMap, keys and texts as written.
    static QVariantMap toVariantMap(const QJsonObject &object);
};
