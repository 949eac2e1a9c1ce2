#include "bridge/MatrixReplyQtReader.h"

#include "bridge/MatrixReplyTreeReader.h"

#include <QCborArray>
#include <QCborMap>

#include <algorithm>

using namespace MatrixReplyRules;

namespace {

struct QtJson
{
    using Value = QCborValue;

    static Kind kind(const QCborValue &value)
    {
        switch (value.type()) {
        case QCborValue::Null:
            return Kind::Null;
        case QCborValue::True:
        case QCborValue::False:
            return Kind::Bool;
        case QCborValue::Integer:
        case QCborValue::Double:
            return Kind::Number;
        case QCborValue::String:
            return Kind::String;
        case QCborValue::Array:
            return Kind::Array;
        case QCborValue::Map:
            return Kind::Object;
        default:
            break;
        }
        return Kind::Undefined;
    }
    static bool boolean(const QCborValue &value) { return value.isTrue(); }
    static QString string(const QCborValue &value) { return RawJson::text(value); }
    static Number number(const QCborValue &value)
    {
        if (value.isInteger()) {
            const qint64 integer = value.toInteger();
            return { true, integer, double(integer) };
        }
        return numberOf(value.toDouble());
    }
    static QVariant variant(const QCborValue &value) { return RawJson::toVariant(value); }
    static void store(CellStore &cells, quint32 row, quint64 column, const QCborValue &value)
    {
        switch (value.type()) {
        case QCborValue::Integer:
            cells.appendInteger(row, column, value.toInteger());
            break;
        case QCborValue::Double:
            cells.appendReal(row, column, value.toDouble());
            break;
        case QCborValue::True:
        case QCborValue::False:
            cells.appendBool(row, column, value.isTrue());
            break;
        case QCborValue::String:
            cells.appendText(row, column, RawJson::text(value));
            break;
        case QCborValue::Array:
        case QCborValue::Map:
            cells.appendVariant(row, column, variant(value));
            break;
        default:
            cells.appendNil(row, column);
            break;
        }
    }
    static qsizetype size(const QCborValue &array) { return array.toArray().size(); }
    template <typename OnElement>
    static void forEach(const QCborValue &array, OnElement &&onElement)
    {
        for (const QCborValue element : array.toArray())
            onElement(element);
    }
    template <size_t N>
    static Fields<QCborValue, N> pick(const QCborValue &value, const Keys<N> &keys)
    {
        // A look-up compares the bytes of the keys, as simdjson does.
        const QCborMap object = value.toMap();
        Fields<QCborValue, N> fields;
        qsizetype known = 0;
        for (size_t i = 0; i < N; ++i) {
            fields.values[i] = object.value(latin1(keys[i]));
            known += !fields.values[i].isUndefined();
        }
        fields.unknown = known != object.size();
        return fields;
    }
    // The least unknown key, by its bytes.
    template <size_t N> static QString unknownKey(const QCborValue &value, const Keys<N> &keys)
    {
        const QCborMap object = value.toMap();
        QByteArray least;
        QCborValue leastKey;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QByteArray key = RawJson::utf8(it.key());
            if (std::find(
                    keys.begin(), keys.end(), std::string_view(key.data(), size_t(key.size())))
                != keys.end())
                continue;
            if (leastKey.isUndefined() || key < least) {
                least = key;
                leastKey = it.key();
            }
        }
        return leastKey.isUndefined() ? QString() : RawJson::text(leastKey);
    }
};

} // namespace

MatrixReplyParser::Reply MatrixReplyQtReader::read(const QJsonObject &object)
{
    return TreeReader<QtJson>::readReply(RawJson::values(object));
}
