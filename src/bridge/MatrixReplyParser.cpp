#include "bridge/MatrixReplyParser.h"

#include "bridge/CellStore.h"
#include "bridge/MatrixResponse.h"
#include "platform/Exception.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/RawJson.h"

#include <QCborArray>
#include <QCborMap>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

// The reading rules are written once, as ReplyReader, over two views of a JSON
// value: QtJson (a parsed QJsonObject, seen in its CBOR form so that keys and
// texts keep the bytes they were written with) and SimdJson (an element of
// simdjson's document). Each view answers the same few questions, so both
// roads give the same records and the same errors, in the same order. Keys are
// compared, and ordered, as their UTF-8 bytes on both roads.
namespace {

[[noreturn]] void fail(const QString &problem)
{
    throw Exception(QString::fromLatin1(MatrixResponse::ReadExceptionName),
        LocalizedStrings::ReplyNotReadable(problem));
}

QString where(const char *kind, qsizetype index)
{
    return QStringLiteral("%1 %2").arg(QLatin1StringView(kind)).arg(index + 1);
}

enum class Kind { Undefined, Null, Bool, Number, String, Array, Object };

// A JSON number as QJsonDocument keeps it: a whole number that fits a qint64
// is an integer however it is written ("1E2", "-2.5e3", "1.0"), anything
// else a double.
struct Number
{
    bool whole = false;
    qint64 integer = 0;
    double real = 0;
};

Number numberOf(double real)
{
    if (real >= -0x1p63 && real < 0x1p63 && double(qint64(real)) == real)
        return { true, qint64(real), real };
    return { false, 0, real };
}

Number numberOfInteger(qint64 integer)
{
    return { true, integer, double(integer) };
}

// What simdjson reads as unsigned is past qint64's range.
Number numberOfUnsigned(quint64 integer)
{
    if (integer <= quint64(std::numeric_limits<qint64>::max()))
        return numberOfInteger(qint64(integer));
    return numberOf(double(integer));
}

// A negative number wraps as a cast would; one past either 64-bit limit
// stops at the limit.
quint64 unsignedOf(double real)
{
    if (real <= 0)
        return real > -0x1p63 ? quint64(qint64(real)) : quint64(1) << 63;
    return real < 0x1p64 ? quint64(real) : std::numeric_limits<quint64>::max();
}

// The fields of an object that the reader knows, by position in the key
// list (undefined when absent), and whether the object holds other keys.
template <typename Value, size_t N> struct Fields
{
    std::array<Value, N> values;
    bool unknown = false;
};

template <size_t N> using Keys = std::array<std::string_view, N>;

constexpr Keys<4> ReplyKeys { "Success", "Message", "Id", "Tables" };
constexpr Keys<5> TableKeys { "Name", "CurrentPage", "TotalPages", "Columns", "Rows" };
constexpr Keys<6> ColumnKeys { "Name", "Header", "Type", "Order", "Length", "Hide" };
constexpr Keys<2> RowKeys { "Order", "Columns" };
constexpr Keys<2> CellKeys { "Column", "Value" };

QLatin1StringView latin1(std::string_view key)
{
    return QLatin1StringView(key.data(), qsizetype(key.size()));
}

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
    // Keeps a leading byte order mark, as the other road does.
    static QString utf16(std::string_view text)
    {
        return RawJson::fromUtf8(QByteArrayView(text.data(), qsizetype(text.size())));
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

// Owners (the "table 1, row 3" of a message) are passed as callables and
// only spelled out when something fails: most fields are read without one.
//
// The rules for the fields themselves, whatever the road that found them.
template <typename J> class FieldRules
{
public:
    using Value = typename J::Value;

    template <typename Owner>
    static quint64 readUnsigned(const Value &value, const Owner &owner, QLatin1StringView key)
    {
        switch (J::kind(value)) {
        case Kind::Number: {
            const Number number = J::number(value);
            if (number.whole)
                return quint64(number.integer);
            if (!std::isfinite(number.real))
                fail(QStringLiteral("%1: \"%2\" is not a number").arg(owner(), key));
            return unsignedOf(number.real);
        }
        case Kind::Bool:
            return J::boolean(value) ? 1 : 0;
        case Kind::Null:
            fail(QStringLiteral("%1: \"%2\" is null").arg(owner(), key));
        case Kind::Undefined:
            fail(QStringLiteral("%1 has no \"%2\"").arg(owner(), key));
        default:
            fail(QStringLiteral("%1: \"%2\" is not a number").arg(owner(), key));
        }
    }

    // A text field: null or absent is no text; a number or boolean keeps its
    // text form; a list or object is an error.
    template <typename Owner>
    static QString readText(const Value &value, const Owner &owner, QLatin1StringView key)
    {
        switch (J::kind(value)) {
        case Kind::String:
            return J::string(value);
        case Kind::Null:
        case Kind::Undefined:
            return {};
        case Kind::Bool:
        case Kind::Number:
            return J::variant(value).toString();
        default:
            fail(QStringLiteral("%1: \"%2\" is not a text").arg(owner(), key));
        }
    }

    // Whether there is a list to read; a missing or null list is an empty one.
    template <typename Owner>
    static bool isList(const Value &value, const Owner &owner, QLatin1StringView key)
    {
        switch (J::kind(value)) {
        case Kind::Array:
            return true;
        case Kind::Undefined:
        case Kind::Null:
            return false;
        default:
            fail(QStringLiteral("%1: \"%2\" is not a list").arg(owner(), key));
        }
    }

    static bool readSuccess(const Value &value)
    {
        switch (J::kind(value)) {
        case Kind::Undefined:
            return false;
        case Kind::Bool:
            return J::boolean(value);
        case Kind::Number: {
            const Number number = J::number(value);
            return number.whole ? number.integer != 0 : number.real != 0;
        }
        case Kind::String: {
            // A text reads as a yes when it starts with Y, T or a non-zero digit.
            const QString text = J::string(value).trimmed();
            if (text.isEmpty())
                return false;
            const QChar first = text.at(0).toUpper();
            if (first == u'Y' || first == u'T')
                return true;
            if (first == u'+' || first == u'-')
                return text.size() > 1 && text.at(1) >= u'1' && text.at(1) <= u'9';
            return first >= u'1' && first <= u'9';
        }
        case Kind::Null:
            fail(QStringLiteral("\"Success\" is null"));
        default:
            fail(QStringLiteral("\"Success\" is not a boolean"));
        }
    }

    // The reply's own fields, by their place in ReplyKeys.
    static void readReplyFields(MatrixReplyParser::Reply &read, const Value *fields)
    {
        const auto reply = [] { return QStringLiteral("the reply"); };
        read.success = readSuccess(fields[0]);
        read.message = readText(fields[1], reply, latin1(ReplyKeys[1]));
        read.id = readText(fields[2], reply, latin1(ReplyKeys[2]));
    }

    // A table's page fields, by their place in TableKeys.
    template <typename Owner>
    static void readTableFields(ResponseTable &table, const Value *fields, const Owner &owner)
    {
        table.setName(readText(fields[0], owner, latin1(TableKeys[0])));
        table.setCurrentPage(readUnsigned(fields[1], owner, latin1(TableKeys[1])));
        table.setTotalPages(readUnsigned(fields[2], owner, latin1(TableKeys[2])));
    }

    // A column, its fields by their place in ColumnKeys.
    template <typename Owner>
    static ResponseColumn readColumnFields(const Value *fields, const Owner &owner)
    {
        const Value &name = fields[0], &header = fields[1], &type = fields[2], &order = fields[3],
                    &length = fields[4], &hide = fields[5];
        ResponseColumn column;
        if (J::kind(name) != Kind::Undefined)
            column.setName(readText(name, owner, latin1(ColumnKeys[0])));
        if (J::kind(header) != Kind::Undefined)
            column.setHeader(readText(header, owner, latin1(ColumnKeys[1])));
        if (J::kind(type) != Kind::Undefined)
            column.setType(readText(type, owner, latin1(ColumnKeys[2])));
        if (J::kind(order) != Kind::Undefined)
            column.setOrder(readUnsigned(order, owner, latin1(ColumnKeys[3])));
        if (J::kind(length) != Kind::Undefined)
            column.setLength(readUnsigned(length, owner, latin1(ColumnKeys[4])));
        if (J::kind(hide) != Kind::Undefined)
            column.setHide(readText(hide, owner, latin1(ColumnKeys[5])));
        return column;
    }

    // A cell's column: none is column 0.
    template <typename Owner>
    static quint64 readCellColumn(const Value &column, const Owner &owner)
    {
        if (J::kind(column) == Kind::Undefined)
            return 0;
        return readUnsigned(column, owner, latin1(CellKeys[0]));
    }
};

// The reading of a whole reply from a value that can be looked at in any
// order: QtJson and simdjson's document.
template <typename J> class ReplyReader : FieldRules<J>
{
    using Rules = FieldRules<J>;

public:
    using Value = typename J::Value;

    static MatrixReplyParser::Reply readReply(const Value &root)
    {
        const auto reply = [] { return QStringLiteral("the reply"); };
        const Fields<Value, 4> fields = J::pick(root, ReplyKeys);
        MatrixReplyParser::Reply read;
        Rules::readReplyFields(read, fields.values.data());
        const Value &tables = fields.values[3];
        if (Rules::isList(tables, reply, latin1(ReplyKeys[3]))) {
            read.tables.reserve(J::size(tables));
            qsizetype index = 0;
            J::forEach(tables,
                [&](const Value &table) { read.tables.append(readTable(table, index++)); });
        }
        return read;
    }

private:
    template <typename Owner> static void requireObject(const Value &value, const Owner &what)
    {
        if (J::kind(value) != Kind::Object)
            fail(QStringLiteral("%1 is not an object").arg(what()));
    }

    template <size_t N, typename Owner>
    [[noreturn]] static void failUnknownKey(
        const Value &object, const Owner &owner, const Keys<N> &keys)
    {
        const QString key = J::unknownKey(object, keys);
        if (key.isNull())
            fail(QStringLiteral("%1 holds an unknown key").arg(owner()));
        fail(QStringLiteral("%1 holds the unknown key \"%2\"").arg(owner(), key));
    }

    template <typename Owner>
    static ResponseColumn readColumn(const Value &value, const Owner &owner)
    {
        requireObject(value, owner);
        const Fields<Value, 6> fields = J::pick(value, ColumnKeys);
        ResponseColumn column = Rules::readColumnFields(fields.values.data(), owner);
        if (fields.unknown)
            failUnknownKey(value, owner, ColumnKeys);
        return column;
    }

    static void readRow(
        CellStore &cells, const Value &value, qsizetype rowIndex, const QString &tableName)
    {
        const auto owner
            = [&] { return tableName + QStringLiteral(", ") + where("row", rowIndex); };
        requireObject(value, owner);
        const Fields<Value, 2> fields = J::pick(value, RowKeys);
        const quint32 row
            = cells.appendRow(Rules::readUnsigned(fields.values[0], owner, latin1(RowKeys[0])));

        const Value &cellList = fields.values[1];
        if (!Rules::isList(cellList, owner, latin1(RowKeys[1])))
            return;
        if (rowIndex == 0)
            cells.reserveCells(size_t(J::size(cellList)) * cells.rowCapacity());
        qsizetype cellIndex = 0;
        J::forEach(cellList, [&](const Value &cellValue) {
            const auto cellOwner = [&] {
                return QStringLiteral("%1, %2, %3")
                    .arg(tableName, where("row", rowIndex), where("cell", cellIndex));
            };
            requireObject(cellValue, cellOwner);
            const Fields<Value, 2> cell = J::pick(cellValue, CellKeys);
            const quint64 column = Rules::readCellColumn(cell.values[0], cellOwner);
            // A JSON null, or no "Value", is no value.
            J::store(cells, row, column, cell.values[1]);
            if (cell.unknown)
                failUnknownKey(cellValue, cellOwner, CellKeys);
            ++cellIndex;
        });
    }

    static ResponseTable readTable(const Value &value, qsizetype tableIndex)
    {
        const QString name = where("table", tableIndex);
        const auto owner = [&name] { return name; };
        requireObject(value, owner);
        const Fields<Value, 5> fields = J::pick(value, TableKeys);
        ResponseTable table;
        Rules::readTableFields(table, fields.values.data(), owner);

        QList<ResponseColumn> columns;
        if (Rules::isList(fields.values[3], owner, latin1(TableKeys[3]))) {
            columns.reserve(J::size(fields.values[3]));
            J::forEach(fields.values[3], [&](const Value &column) {
                const qsizetype index = columns.size();
                columns.append(readColumn(
                    column, [&] { return name + QStringLiteral(", ") + where("column", index); }));
            });
        }
        table.setColumns(columns);

        if (Rules::isList(fields.values[4], owner, latin1(TableKeys[4]))) {
            auto cells = std::make_shared<CellStore>();
            cells->reserveRows(size_t(J::size(fields.values[4])));
            qsizetype rowIndex = 0;
            J::forEach(fields.values[4],
                [&](const Value &row) { readRow(*cells, row, rowIndex++, name); });
            cells->squeeze();
            table.setCellStore(std::move(cells));
        }
        table.prepareIndex();
        return table;
    }
};

// The usual reply read in one pass with simdjson's on-demand front end, which
// builds no document: each value is read where it stands, and only the texts
// are copied out (into the parser's buffer, then into the cell store). Only
// the shape the bridge sends is read this way: known keys, each at most once,
// in any order, members the reader passes over, scalar cell values. Anything
// else (a repeated or escaped key, an unknown key where one is an error, a
// list or object as a cell value, a field of the wrong kind, text that
// simdjson refuses) raises Unusual, and the reply is read again through the
// document, which settles it with its exact rules and messages. So this road
// only ever gives what the document's road would have given.
namespace ondemand = simdjson::ondemand;

struct Unusual
{
};

template <typename T> Q_ALWAYS_INLINE T take(simdjson::simdjson_result<T> &&result)
{
    T value;
    if (std::move(result).get(value) != simdjson::SUCCESS)
        throw Unusual {};
    return value;
}

// A scalar field, read: its texts stay in the parser's buffer while the reply
// is read.
struct Scalar
{
    Kind kind = Kind::Undefined;
    bool boolean = false;
    Number number;
    std::string_view text;
};

struct Scalars
{
    using Value = Scalar;

    static Kind kind(const Scalar &value) { return value.kind; }
    static bool boolean(const Scalar &value) { return value.boolean; }
    static QString string(const Scalar &value) { return SimdJson::utf16(value.text); }
    static Number number(const Scalar &value) { return value.number; }
    static QVariant variant(const Scalar &value)
    {
        switch (value.kind) {
        case Kind::Number:
            return value.number.whole ? QVariant(qlonglong(value.number.integer))
                                      : QVariant(value.number.real);
        case Kind::String:
            return string(value);
        case Kind::Bool:
            return QVariant(value.boolean);
        default:
            break;
        }
        return QVariant::fromValue(nullptr);
    }
    Q_ALWAYS_INLINE static void store(
        CellStore &cells, quint32 row, quint64 column, const Scalar &value)
    {
        switch (value.kind) {
        case Kind::String:
            cells.appendText(row, column, value.text);
            break;
        case Kind::Number:
            if (value.number.whole)
                cells.appendInteger(row, column, value.number.integer);
            else
                cells.appendReal(row, column, value.number.real);
            break;
        case Kind::Bool:
            cells.appendBool(row, column, value.boolean);
            break;
        default:
            cells.appendNil(row, column);
            break;
        }
    }
};

class OnDemandReader : FieldRules<Scalars>
{
    using Rules = FieldRules<Scalars>;

public:
    static MatrixReplyParser::Reply readReply(ondemand::document &document)
    {
        MatrixReplyParser::Reply read;
        std::array<Scalar, 4> fields;
        forFields<Others::Skipped>(
            take(document.get_object()), ReplyKeys, [&](size_t key, ondemand::value &value) {
                if (key == 3)
                    readList(value, fields[3],
                        [&](ondemand::value &table) { read.tables.append(readTable(table)); });
                else
                    fields[key] = readScalar(value);
            });
        // Nothing may follow the object.
        if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
            throw Unusual {};
        Rules::readReplyFields(read, fields.data());
        Rules::isList(fields[3], noOwner, {});
        return read;
    }

private:
    // Owners are only asked for a message, and a failure here is read again.
    static QString noOwner() { return {}; }

    // What an object may hold beside its known keys: the reply, a table and a
    // row pass over other members; a column or a cell refuses them.
    enum class Others { Skipped, Refused };

    // Calls `onField` with the place in `keys` of each known field of the
    // object; a repeated key is unusual.
    template <Others others, size_t N, typename OnField>
    Q_ALWAYS_INLINE static void forFields(
        ondemand::object object, const Keys<N> &keys, OnField &&onField)
    {
        static_assert(N <= 32);
        quint32 seen = 0;
        for (auto result : object) {
            ondemand::field field = take(std::move(result));
            const ondemand::raw_json_string key = field.key();
            size_t i = 0;
            while (i < N && !key.unsafe_is_equal(keys[i]))
                ++i;
            if (i == N) {
                if (others == Others::Refused)
                    throw Unusual {};
                // Its key might still be one of the known ones, escaped.
                const std::string_view unescaped = take(field.unescaped_key());
                if (std::find(keys.begin(), keys.end(), unescaped) != keys.end())
                    throw Unusual {};
                checkValue(field.value());
                continue;
            }
            if (seen & (1u << i))
                throw Unusual {};
            seen |= 1u << i;
            onField(i, field.value());
        }
    }

    // A member passed over is still read whole, so that text the document
    // would refuse is refused here too. One nested deeper than a reply's
    // members ever are is left to the document, which knows its depth limit.
    static constexpr int MemberDepth = 64;
    static void checkValue(ondemand::value value, int depth = MemberDepth)
    {
        switch (take(value.type())) {
        case ondemand::json_type::array:
            if (depth == 0)
                throw Unusual {};
            for (auto result : take(value.get_array()))
                checkValue(take(std::move(result)), depth - 1);
            break;
        case ondemand::json_type::object:
            if (depth == 0)
                throw Unusual {};
            for (auto result : take(value.get_object())) {
                ondemand::field field = take(std::move(result));
                take(field.unescaped_key());
                checkValue(field.value(), depth - 1);
            }
            break;
        default:
            readScalar(value);
            break;
        }
    }

    // A list field: its elements go to `onElement` and the slot says Array;
    // anything else is read as a scalar for the rules to judge.
    template <typename OnElement>
    static void readList(ondemand::value &value, Scalar &slot, OnElement &&onElement)
    {
        if (take(value.type()) != ondemand::json_type::array) {
            slot = readScalar(value);
            return;
        }
        slot.kind = Kind::Array;
        for (auto result : take(value.get_array())) {
            ondemand::value element = take(std::move(result));
            onElement(element);
        }
    }

    Q_ALWAYS_INLINE static Scalar readScalar(ondemand::value &value)
    {
        Scalar scalar;
        switch (take(value.type())) {
        case ondemand::json_type::string:
            scalar.kind = Kind::String;
            scalar.text = take(value.get_string());
            break;
        case ondemand::json_type::number: {
            scalar.kind = Kind::Number;
            switch (take(value.get_number_type())) {
            case ondemand::number_type::signed_integer:
                scalar.number = numberOfInteger(take(value.get_int64()));
                break;
            case ondemand::number_type::unsigned_integer:
                scalar.number = numberOfUnsigned(take(value.get_uint64()));
                break;
            default:
                scalar.number = numberOf(take(value.get_double()));
                break;
            }
            break;
        }
        case ondemand::json_type::boolean:
            scalar.kind = Kind::Bool;
            scalar.boolean = take(value.get_bool());
            break;
        case ondemand::json_type::null:
            if (!take(value.is_null()))
                throw Unusual {};
            scalar.kind = Kind::Null;
            break;
        default:
            throw Unusual {};
        }
        return scalar;
    }

    static ResponseTable readTable(ondemand::value &value)
    {
        ResponseTable table;
        std::array<Scalar, 5> fields;
        QList<ResponseColumn> columns;
        std::shared_ptr<CellStore> cells;
        forFields<Others::Skipped>(
            take(value.get_object()), TableKeys, [&](size_t key, ondemand::value &field) {
                if (key == 3) {
                    readList(field, fields[3],
                        [&](ondemand::value &column) { columns.append(readColumn(column)); });
                } else if (key == 4) {
                    cells = std::make_shared<CellStore>();
                    readList(
                        field, fields[4], [&](ondemand::value &row) { readRow(*cells, row); });
                } else {
                    fields[key] = readScalar(field);
                }
            });
        Rules::readTableFields(table, fields.data(), noOwner);
        Rules::isList(fields[3], noOwner, {});
        table.setColumns(columns);
        if (Rules::isList(fields[4], noOwner, {})) {
            cells->squeeze();
            table.setCellStore(std::move(cells));
        }
        table.prepareIndex();
        return table;
    }

    static ResponseColumn readColumn(ondemand::value &value)
    {
        std::array<Scalar, 6> fields;
        forFields<Others::Refused>(take(value.get_object()), ColumnKeys,
            [&](size_t key, ondemand::value &field) { fields[key] = readScalar(field); });
        return Rules::readColumnFields(fields.data(), noOwner);
    }

    // The row's order may follow its cells: the row is made first and given
    // its order once the object is read.
    static void readRow(CellStore &cells, ondemand::value &value)
    {
        const quint32 row = cells.appendRow(0);
        std::array<Scalar, 2> fields;
        forFields<Others::Skipped>(
            take(value.get_object()), RowKeys, [&](size_t key, ondemand::value &field) {
                if (key == 1)
                    readList(field, fields[1],
                        [&](ondemand::value &cell) { readCell(cells, row, cell); });
                else
                    fields[0] = readScalar(field);
            });
        cells.setOrder(row, Rules::readUnsigned(fields[0], noOwner, {}));
        Rules::isList(fields[1], noOwner, {});
    }

    Q_ALWAYS_INLINE static void readCell(CellStore &cells, quint32 row, ondemand::value &value)
    {
        std::array<Scalar, 2> fields;
        forFields<Others::Refused>(take(value.get_object()), CellKeys,
            [&](size_t key, ondemand::value &field) { fields[key] = readScalar(field); });
        // A JSON null, or no "Value", is no value.
        Scalars::store(cells, row, Rules::readCellColumn(fields[0], noOwner), fields[1]);
    }
};

// A thread keeps an on-demand parser between replies, so that the usual small
// page costs no allocation; it holds about 5.7 bytes for each byte of the
// largest document it has read (structural indexes 4, texts 5/3), so it reads
// documents of up to 160 KiB, about 0.9 MB held. A larger reply gets a
// parser of its own, freed as soon as the reply is read, as is the document
// parser (about 15 bytes a byte) that reads unusual replies.
constexpr size_t KeptParserCapacity = 160 * 1024;

} // namespace

std::optional<MatrixReplyParser::Reply> MatrixReplyParser::parse(const QByteArray &data)
{
    thread_local ondemand::parser kept;
    // QJsonDocument skips a byte order mark; simdjson does not know one.
    const QByteArrayView text
        = data.startsWith("\xEF\xBB\xBF") ? QByteArrayView(data).sliced(3) : QByteArrayView(data);
    if (text.isEmpty())
        return std::nullopt;

    // simdjson reads a little past the end; where the array has that room
    // the bytes are read in place instead of copied.
    const qsizetype room = data.capacity() - (text.data() - data.data()) - text.size();
    std::optional<simdjson::padded_string> copy;
    simdjson::padded_string_view view;
    if (room >= qsizetype(simdjson::SIMDJSON_PADDING)) {
        view = simdjson::padded_string_view(
            text.data(), size_t(text.size()), size_t(text.size() + room));
    } else {
        copy.emplace(text.data(), size_t(text.size()));
        view = *copy;
    }

    {
        std::unique_ptr<ondemand::parser> own;
        ondemand::parser *parser = &kept;
        if (size_t(text.size()) > KeptParserCapacity) {
            own = std::make_unique<ondemand::parser>();
            parser = own.get();
        }
        try {
            ondemand::document document = take(parser->iterate(view));
            return OnDemandReader::readReply(document);
        } catch (const Unusual &) {
        } catch (const Exception &) {
        }
    }

    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(view.data(), view.length(), false).get(root) != simdjson::SUCCESS
        || root.type() != simdjson::dom::element_type::OBJECT)
        return std::nullopt;
    return ReplyReader<SimdJson>::readReply(SimdJson::Value { root, true });
}

MatrixReplyParser::Reply MatrixReplyParser::read(const QJsonObject &object)
{
    return ReplyReader<QtJson>::readReply(RawJson::values(object));
}
