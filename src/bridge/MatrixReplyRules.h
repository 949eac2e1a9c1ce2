#pragma once

#include "bridge/CellStore.h"
#include "bridge/MatrixReplyParser.h"
#include "bridge/MatrixResponse.h"
#include "platform/Exception.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/RawJson.h"

#include <QLatin1StringView>
#include <QString>
#include <QVariant>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

// The reading rules of a paged reply, written once over a view of a JSON
// value (a type J that answers the same few questions: kind, boolean,
// string, number, page, variant, store, size, forEach, pick and
// unknownKey), so that every reader gives the same records and the same
// errors, in the same order. Keys are compared, and ordered, as their UTF-8
// bytes on every road. Used by the readers of this folder only
// (MatrixReplyQtReader, MatrixReplyDocumentReader); stateless, safe from
// any thread.
namespace MatrixReplyRules {

[[noreturn]] inline void fail(const QString &problem)
{
    throw Exception(QString::fromLatin1(MatrixResponse::ReadExceptionName),
        LocalizedStrings::ReplyNotReadable(problem));
}

inline QString where(const char *kind, qsizetype index)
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

inline Number numberOf(double real)
{
    if (real >= -0x1p63 && real < 0x1p63 && double(qint64(real)) == real)
        return { true, qint64(real), real };
    return { false, 0, real };
}

inline Number numberOfInteger(qint64 integer)
{
    return { true, integer, double(integer) };
}

// What simdjson reads as unsigned is past qint64's range.
inline Number numberOfUnsigned(quint64 integer)
{
    if (integer <= quint64(std::numeric_limits<qint64>::max()))
        return numberOfInteger(qint64(integer));
    return numberOf(double(integer));
}

// A negative number wraps as a cast would; one past either 64-bit limit
// stops at the limit.
inline quint64 unsignedOf(double real)
{
    if (real <= 0)
        return real > -0x1p63 ? quint64(qint64(real)) : quint64(1) << 63;
    return real < 0x1p64 ? quint64(real) : std::numeric_limits<quint64>::max();
}

// A page number as written: a JSON integer, with neither a fraction nor an
// exponent, from 0 to 2^64 - 1, read exactly ("-0" is 0). nullopt for any
// other number: only the integer form says exactly which whole number it is
// on every road (simdjson's document and a parsed object keep the other forms
// as doubles, which have lost their digits).
inline std::optional<quint64> pageNumberOf(std::string_view written)
{
    const bool negative = written.starts_with('-');
    const std::string_view digits = written.substr(negative ? 1 : 0);
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    quint64 value = 0;
    for (const char c : digits) {
        const auto digit = quint64(static_cast<unsigned char>(c)) - quint64('0');
        if (digit > 9 || value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

// The fields of an object that the reader knows, by position in the key
// list (undefined when absent), and whether the object holds other keys.
template <typename Value, size_t N> struct Fields
{
    std::array<Value, N> values;
    bool unknown = false;
};

template <size_t N> using Keys = std::array<std::string_view, N>;

inline constexpr Keys<4> ReplyKeys { "Success", "Message", "Id", "Tables" };
inline constexpr Keys<5> TableKeys { "Name", "CurrentPage", "TotalPages", "Columns", "Rows" };
inline constexpr Keys<6> ColumnKeys { "Name", "Header", "Type", "Order", "Length", "Hide" };
inline constexpr Keys<2> RowKeys { "Order", "Columns" };
inline constexpr Keys<2> CellKeys { "Column", "Value" };

inline QLatin1StringView latin1(std::string_view key)
{
    return QLatin1StringView(key.data(), qsizetype(key.size()));
}

// Keeps a leading byte order mark, as QJsonDocument's road does.
inline QString utf16(std::string_view text)
{
    return RawJson::fromUtf8(QByteArrayView(text.data(), qsizetype(text.size())));
}

// Owners (the "table 1, row 3" of a message) are passed as callables and
// only spelled out when something fails: most fields are read without one.
//
// The rules for the fields themselves, whatever the road that found them.
template <typename J> class FieldRules
{
public:
    using Value = typename J::Value;

    // An order, length or column number: a number that is not whole wraps
    // or stops as unsignedOf() says.
    template <typename Owner>
    static quint64 readUnsigned(const Value &value, const Owner &owner, QLatin1StringView key)
    {
        return readCount(value, owner, key, [&]() -> std::optional<quint64> {
            const Number number = J::number(value);
            if (number.whole)
                return quint64(number.integer);
            if (!std::isfinite(number.real))
                return std::nullopt;
            return unsignedOf(number.real);
        });
    }

    // A page number (a table's "CurrentPage" and "TotalPages") is exact or
    // refused: see pageNumberOf().
    template <typename Owner>
    static quint64 readPage(const Value &value, const Owner &owner, QLatin1StringView key)
    {
        return readCount(value, owner, key, [&] { return J::page(value); });
    }

    // A number field as `ofNumber` reads a number (nullopt: no such
    // number); a boolean is 1 or 0.
    template <typename Owner, typename OfNumber>
    static quint64 readCount(
        const Value &value, const Owner &owner, QLatin1StringView key, const OfNumber &ofNumber)
    {
        switch (J::kind(value)) {
        case Kind::Number:
            if (const std::optional<quint64> count = ofNumber())
                return *count;
            fail(QStringLiteral("%1: \"%2\" is not a number").arg(owner(), key));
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
        table.setCurrentPage(readPage(fields[1], owner, latin1(TableKeys[1])));
        table.setTotalPages(readPage(fields[2], owner, latin1(TableKeys[2])));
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

} // namespace MatrixReplyRules
