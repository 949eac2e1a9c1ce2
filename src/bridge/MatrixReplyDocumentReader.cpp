#include "bridge/MatrixReplyDocumentReader.h"

#include "bridge/MatrixReplyTreeReader.h"

#include <simdjson.h>

#include <algorithm>

using namespace MatrixReplyRules;

namespace {

struct SimdJson
{
    // simdjson has no "absent" element: `defined` says whether there is one.
    struct Value
    {
        simdjson::dom::element element;
        bool defined = false;
    };

    Q_ALWAYS_INLINE static Kind kind(const Value &value)
    {
        if (!value.defined)
            return Kind::Undefined;
        switch (value.element.type()) {
        case simdjson::dom::element_type::NULL_VALUE:
            return Kind::Null;
        case simdjson::dom::element_type::BOOL:
            return Kind::Bool;
        case simdjson::dom::element_type::INT64:
        case simdjson::dom::element_type::UINT64:
        case simdjson::dom::element_type::DOUBLE:
            return Kind::Number;
        case simdjson::dom::element_type::STRING:
            return Kind::String;
        case simdjson::dom::element_type::ARRAY:
            return Kind::Array;
        case simdjson::dom::element_type::OBJECT:
            return Kind::Object;
        }
        return Kind::Undefined;
    }
    static bool boolean(const Value &value) { return value.element.get_bool().value_unsafe(); }
    static QString string(const Value &value) { return text(value.element); }
    static Number number(const Value &value) { return number(value.element); }
    // A value as RawJson::toVariant gives the same value read by Qt.
    static QVariant variant(const Value &value) { return variant(value.element); }
    Q_ALWAYS_INLINE static void store(
        CellStore &cells, quint32 row, quint64 column, const Value &value)
    {
        if (!value.defined) {
            cells.appendNil(row, column);
            return;
        }
        const simdjson::dom::element element = value.element;
        switch (element.type()) {
        case simdjson::dom::element_type::STRING:
            cells.appendText(row, column, element.get_string().value_unsafe());
            break;
        case simdjson::dom::element_type::INT64:
        case simdjson::dom::element_type::UINT64:
        case simdjson::dom::element_type::DOUBLE: {
            const Number n = number(element);
            if (n.whole)
                cells.appendInteger(row, column, n.integer);
            else
                cells.appendReal(row, column, n.real);
            break;
        }
        case simdjson::dom::element_type::BOOL:
            cells.appendBool(row, column, element.get_bool().value_unsafe());
            break;
        case simdjson::dom::element_type::NULL_VALUE:
            cells.appendNil(row, column);
            break;
        case simdjson::dom::element_type::ARRAY:
        case simdjson::dom::element_type::OBJECT:
            // Lists and objects as cell values are rare.
            cells.appendVariant(row, column, variant(element));
            break;
        }
    }
    static qsizetype size(const Value &array) { return qsizetype(arrayOf(array.element).size()); }
    template <typename OnElement> static void forEach(const Value &array, OnElement &&onElement)
    {
        for (simdjson::dom::element element : arrayOf(array.element))
            onElement(Value { element, true });
    }
    // One pass over the object; a repeated key takes its last value, as in
    // QJsonDocument.
    template <size_t N> static Fields<Value, N> pick(const Value &value, const Keys<N> &keys)
    {
        Fields<Value, N> fields;
        const simdjson::dom::object object = objectOf(value.element);
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string_view key = it.key();
            size_t i = 0;
            while (i < N && !sameKey(key, keys[i]))
                ++i;
            if (i < N)
                fields.values[i] = Value { it.value(), true };
            else
                fields.unknown = true;
        }
        return fields;
    }
    // Keys are short: compared here rather than by a call to memcmp for
    // each field of each cell.
    Q_ALWAYS_INLINE static bool sameKey(std::string_view key, std::string_view wanted)
    {
        if (key.size() != wanted.size())
            return false;
        for (size_t i = 0; i < key.size(); ++i) {
            if (key[i] != wanted[i])
                return false;
        }
        return true;
    }
    // The least unknown key, by its bytes.
    template <size_t N> static QString unknownKey(const Value &value, const Keys<N> &keys)
    {
        std::string_view least;
        bool found = false;
        for (const simdjson::dom::key_value_pair field : objectOf(value.element)) {
            if (std::find(keys.begin(), keys.end(), field.key) != keys.end())
                continue;
            if (!found || field.key < least)
                least = field.key;
            found = true;
        }
        return found ? utf16(least) : QString();
    }

    // By value: a range-for over a member of the temporary result would
    // outlive it.
    static simdjson::dom::array arrayOf(simdjson::dom::element element)
    {
        return element.get_array().value_unsafe();
    }
    static simdjson::dom::object objectOf(simdjson::dom::element element)
    {
        return element.get_object().value_unsafe();
    }
    static QString text(simdjson::dom::element element)
    {
        return utf16(element.get_string().value_unsafe());
    }
    Q_ALWAYS_INLINE static Number number(simdjson::dom::element element)
    {
        switch (element.type()) {
        case simdjson::dom::element_type::INT64:
            return numberOfInteger(element.get_int64().value_unsafe());
        case simdjson::dom::element_type::UINT64:
            return numberOfUnsigned(element.get_uint64().value_unsafe());
        default:
            return numberOf(element.get_double().value_unsafe());
        }
    }
    static QVariant variant(simdjson::dom::element element)
    {
        switch (element.type()) {
        case simdjson::dom::element_type::ARRAY: {
            QVariantList list;
            for (simdjson::dom::element child : arrayOf(element))
                list.append(variant(child));
            return list;
        }
        case simdjson::dom::element_type::OBJECT: {
            // A repeated key keeps its last value, as QJsonDocument keeps it.
            QVariantMap map;
            for (const simdjson::dom::key_value_pair field : objectOf(element))
                map.insert(utf16(field.key), variant(field.value));
            return map;
        }
        case simdjson::dom::element_type::INT64:
        case simdjson::dom::element_type::UINT64:
        case simdjson::dom::element_type::DOUBLE: {
            const Number n = number(element);
            return n.whole ? QVariant(qlonglong(n.integer)) : QVariant(n.real);
        }
        case simdjson::dom::element_type::STRING:
            return text(element);
        case simdjson::dom::element_type::BOOL:
            return QVariant(element.get_bool().value_unsafe());
        case simdjson::dom::element_type::NULL_VALUE:
            break;
        }
        return QVariant::fromValue(nullptr);
    }
};

} // namespace

std::optional<MatrixReplyParser::Reply> MatrixReplyDocumentReader::read(
    const char *data, size_t length, size_t capacity)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (capacity < length + simdjson::SIMDJSON_PADDING
        || parser.parse(data, length, false).get(root) != simdjson::SUCCESS
        || root.type() != simdjson::dom::element_type::OBJECT)
        return std::nullopt;
    return TreeReader<SimdJson>::readReply(SimdJson::Value { root, true });
}
