#include "bridge/MatrixReplyDocumentReader.h"

#include "bridge/MatrixReplyTreeReader.h"
#include "bridge/MemoryReleaser.h"

#include <QScopeGuard>

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
    // simdjson holds an integer as written exactly, and any number with a
    // fraction or an exponent as a double.
    static std::optional<quint64> page(const Value &value)
    {
        switch (value.element.type()) {
        case simdjson::dom::element_type::INT64: {
            const qint64 integer = value.element.get_int64().value_unsafe();
            return integer >= 0 ? std::optional<quint64>(quint64(integer)) : std::nullopt;
        }
        case simdjson::dom::element_type::UINT64:
            return value.element.get_uint64().value_unsafe();
        default:
            return std::nullopt;
        }
    }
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

#if defined(OSTRADA_SIMDJSON_STAGE1)
// The one-pass reading below drives simdjson's first stage and reads its
// structural places and its text unescaping: internals of simdjson that
// differ from one version to the next. It is built only where the build was
// configured against the simdjson version it was written for (the define is
// set by that check); with any other version every reply takes the public
// road, simdjson's document.
//
// The usual reply, read in one pass over the bytes with nothing but the
// shape the bridge sends in mind: known keys, each at most once, in any
// order, members passed over where the reply, a table or a row holds others,
// scalar cell values. simdjson's first stage finds where every structural
// character, text and other value starts (and checks the UTF-8 and the texts'
// characters); this reader follows those places and writes the cells
// straight into the store, checking the grammar as it goes, so the document
// is never built. Anything else (a repeated key, an escaped key, an unknown
// key where one is an error, a list or object as a cell value, a field of the
// wrong kind, an integer past 63 bits, a number or text that is not plain
// JSON) raises Unusual, and the bytes are parsed into simdjson's document and
// read by the tree reader, which settles them with its exact rules and
// messages. So this road only ever gives what the tree reader would have
// given.
struct Unusual
{
};

struct Scalar
{
    Kind kind = Kind::Undefined;
    bool boolean = false;
    Number number;
    // A text's characters; a number's as written.
    std::string_view text;
};

struct Scalars
{
    using Value = Scalar;

    static Kind kind(const Scalar &value) { return value.kind; }
    static bool boolean(const Scalar &value) { return value.boolean; }
    static QString string(const Scalar &value) { return utf16(value.text); }
    static Number number(const Scalar &value) { return value.number; }
    static std::optional<quint64> page(const Scalar &value) { return pageNumberOf(value.text); }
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

// A known key as words of its bytes, so that a key is compared in two loads
// instead of a call. The reply's bytes have simdjson's padding after them,
// so reading sixteen bytes from a key's start never leaves their buffer.
struct KeyPattern
{
    size_t size = 0;
    quint64 words[2] {};
    quint64 masks[2] {};
};

static_assert(std::endian::native == std::endian::little);
static_assert(simdjson::SIMDJSON_PADDING >= 16);

template <size_t N> constexpr std::array<KeyPattern, N> patternsOf(const Keys<N> &keys)
{
    std::array<KeyPattern, N> patterns {};
    for (size_t k = 0; k < N; ++k) {
        const std::string_view key = keys[k];
        patterns[k].size = key.size();
        for (size_t i = 0; i < key.size(); ++i) {
            const auto byte = quint64(static_cast<unsigned char>(key[i]));
            patterns[k].words[i / 8] |= byte << (8 * (i % 8));
            patterns[k].masks[i / 8] |= quint64(0xff) << (8 * (i % 8));
        }
    }
    return patterns;
}

Q_ALWAYS_INLINE bool matches(std::string_view key, const KeyPattern &pattern)
{
    if (key.size() != pattern.size)
        return false;
    quint64 words[2];
    std::memcpy(words, key.data(), sizeof words);
    return (((words[0] ^ pattern.words[0]) & pattern.masks[0])
               | ((words[1] ^ pattern.words[1]) & pattern.masks[1]))
        == 0;
}

// Reads the reply from the places that simdjson's first stage found. A
// position is an index into those places; the text between two places is
// one structural character, text or other value, and white space.
class StructuralReader : FieldRules<Scalars>
{
    using Rules = FieldRules<Scalars>;

public:
    StructuralReader(const char *text, size_t length,
        const simdjson::internal::dom_parser_implementation &stage1)
        : m_text(text)
        , m_length(length)
        , m_places(stage1.structural_indexes.get())
        , m_count(stage1.n_structural_indexes)
        , m_stage1(stage1)
    {
    }

    MatrixReplyParser::Reply readReply()
    {
        MatrixReplyParser::Reply read;
        std::array<Scalar, 4> fields;
        forFields<Others::Skipped, ReplyKeys>([&](size_t key) {
            if (key == 3)
                readList(fields[3], [&] { read.tables.append(readTable()); });
            else
                fields[key] = readScalar();
        });
        if (m_at != m_count) // more after the reply's object
            throw Unusual {};
        Rules::readReplyFields(read, fields.data());
        Rules::isList(fields[3], noOwner, {});
        return read;
    }

private:
    // Deeper lists and objects among members passed over are left to the
    // document, which has its own limit.
    static constexpr int MaximumDepth = 64;

    Q_ALWAYS_INLINE static bool isSpace(char c)
    {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t';
    }
    // The character at the place `ahead` places on, or none past the last.
    Q_ALWAYS_INLINE char peek(quint32 ahead = 0) const
    {
        return m_at + ahead < m_count ? m_text[m_places[m_at + ahead]] : '\0';
    }
    Q_ALWAYS_INLINE bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    Q_ALWAYS_INLINE void expect(char c)
    {
        if (!take(c))
            throw Unusual {};
    }
    // Where the value at the place `at` ends: white space before the next
    // place is not its own.
    Q_ALWAYS_INLINE const char *endOf(quint32 at) const
    {
        const char *end = m_text + (at + 1 < m_count ? m_places[at + 1] : m_length);
        while (end > m_text && isSpace(end[-1]))
            --end;
        return end;
    }
    // The raw characters of the text at the place `at`, between its quotes.
    Q_ALWAYS_INLINE std::string_view rawTextAt(quint32 at) const
    {
        const char *start = m_text + m_places[at] + 1;
        const char *end = endOf(at) - 1;
        if (end < start || *end != '"')
            throw Unusual {};
        return { start, size_t(end - start) };
    }

    // What a text holds that needs care: escapes, and characters past ASCII.
    // Eight bytes at a time; the buffer has room after the text for the last
    // word.
    struct TextScan
    {
        bool escaped = false;
        bool ascii = true;
    };
    Q_ALWAYS_INLINE static TextScan scan(std::string_view text)
    {
        constexpr quint64 Ones = 0x0101010101010101ull;
        constexpr quint64 Highs = 0x8080808080808080ull;
        constexpr quint64 Backslashes = Ones * '\\';
        quint64 any = 0;
        quint64 backslash = 0;
        size_t i = 0;
        for (;; i += 8) {
            quint64 word;
            std::memcpy(&word, text.data() + i, sizeof word);
            const size_t left = text.size() - i;
            if (left < 8)
                word &= left == 0 ? 0 : ~quint64(0) >> (64 - 8 * left);
            any |= word;
            const quint64 x = word ^ Backslashes;
            backslash |= (x - Ones) & ~x & Highs;
            if (left <= 8)
                break;
        }
        return { backslash != 0, (any & Highs) == 0 };
    }

    // The text at the current place, escapes resolved by simdjson's own
    // reading of texts. An escaped text goes to `into`.
    template <typename Into>
    Q_ALWAYS_INLINE std::string_view readText(Into &&into, TextScan &found)
    {
        if (peek() != '"')
            throw Unusual {};
        const std::string_view raw = rawTextAt(m_at++);
        found = scan(raw);
        if (!found.escaped) [[likely]]
            return raw;
        auto *out = reinterpret_cast<quint8 *>(into(raw.size() + simdjson::SIMDJSON_PADDING));
        const quint8 *end
            = m_stage1.parse_string(reinterpret_cast<const quint8 *>(raw.data()), out);
        if (!end)
            throw Unusual {};
        const std::string_view text(reinterpret_cast<const char *>(out), size_t(end - out));
        found.ascii = scan(text).ascii;
        return text;
    }
    // A text read only for a while: until the next one.
    Q_ALWAYS_INLINE std::string_view readPassingText(TextScan &found)
    {
        return readText(
            [this](size_t size) {
                if (m_passing.size() < size)
                    m_passing.resize(size);
                return m_passing.data();
            },
            found);
    }
    // A text that stays until the reply is read.
    std::string_view readKeptText()
    {
        TextScan found;
        return readText(
            [this](size_t size) { return m_kept.emplace_back(size, '\0').data(); }, found);
    }
    // A key, compared as it is written: an escaped key is unusual.
    Q_ALWAYS_INLINE std::string_view readKey()
    {
        if (peek() != '"')
            throw Unusual {};
        const std::string_view key = rawTextAt(m_at++);
        if (scan(key).escaped)
            throw Unusual {};
        expect(':');
        return key;
    }

    // A JSON number at the current place, as simdjson's document would hold
    // it, or unusual where it is not plain JSON or past qint64's integers.
    Q_ALWAYS_INLINE Number readNumber()
    {
        const char *start = m_text + m_places[m_at];
        const char *end = endOf(m_at);
        const char *at = start;
        const bool negative = *at == '-';
        if (negative)
            ++at;
        const char *digits = at;
        quint64 magnitude = 0;
        if (at < end && *at == '0') {
            if (++at < end && quint8(*at - '0') < 10)
                throw Unusual {}; // no digit after a leading zero
        } else {
            while (at < end && quint8(*at - '0') < 10 && at - digits < 19)
                magnitude = magnitude * 10 + quint64(*at++ - '0');
        }
        if (at == digits)
            throw Unusual {};
        if (at == end) {
            ++m_at;
            if (negative) {
                if (magnitude > quint64(1) << 63)
                    throw Unusual {};
                return numberOfInteger(qint64(0 - magnitude));
            }
            if (magnitude > quint64(std::numeric_limits<qint64>::max()))
                throw Unusual {};
            return numberOfInteger(qint64(magnitude));
        }
        // A fraction, an exponent, or more digits than a qint64 holds.
        while (at < end && quint8(*at - '0') < 10)
            ++at;
        bool real = false;
        if (at < end && *at == '.') {
            real = true;
            const char *fraction = ++at;
            while (at < end && quint8(*at - '0') < 10)
                ++at;
            if (at == fraction)
                throw Unusual {};
        }
        if (at < end && (*at == 'e' || *at == 'E')) {
            real = true;
            ++at;
            if (at < end && (*at == '+' || *at == '-'))
                ++at;
            const char *exponent = at;
            while (at < end && quint8(*at - '0') < 10)
                ++at;
            if (at == exponent)
                throw Unusual {};
        }
        if (at != end || !real)
            throw Unusual {}; // not a number, or an integer past qint64
        double value = 0;
        const auto [last, problem] = std::from_chars(start, end, value);
        if (problem != std::errc() || last != end)
            throw Unusual {}; // past a double's range, either way
        ++m_at;
        return numberOf(value);
    }

    Q_ALWAYS_INLINE bool isWord(std::string_view word) const
    {
        const char *start = m_text + m_places[m_at];
        return size_t(endOf(m_at) - start) == word.size()
            && std::memcmp(start, word.data(), word.size()) == 0;
    }

    // A scalar value; its text, if any, stays until the reply is read.
    Scalar readScalar()
    {
        Scalar scalar;
        switch (peek()) {
        case '"':
            scalar.kind = Kind::String;
            scalar.text = readKeptText();
            return scalar;
        case 't':
        case 'f':
            scalar.kind = Kind::Bool;
            scalar.boolean = peek() == 't';
            if (!isWord(scalar.boolean ? "true" : "false"))
                throw Unusual {};
            ++m_at;
            return scalar;
        case 'n':
            if (!isWord("null"))
                throw Unusual {};
            ++m_at;
            scalar.kind = Kind::Null;
            return scalar;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            scalar.kind = Kind::Number;
            scalar.text
                = { m_text + m_places[m_at], size_t(endOf(m_at) - (m_text + m_places[m_at])) };
            scalar.number = readNumber();
            return scalar;
        default:
            throw Unusual {};
        }
    }

    // Passes over any value, checking it as the document would.
    void skipValue(int depth = 0)
    {
        if (depth > MaximumDepth)
            throw Unusual {};
        switch (peek()) {
        case '{':
            ++m_at;
            if (take('}'))
                return;
            do {
                readKey();
                skipValue(depth + 1);
            } while (take(','));
            expect('}');
            return;
        case '[':
            ++m_at;
            if (take(']'))
                return;
            do
                skipValue(depth + 1);
            while (take(','));
            expect(']');
            return;
        case '"': {
            TextScan found;
            readPassingText(found);
            return;
        }
        default:
            readScalar();
            return;
        }
    }

    // Owners are only asked for a message, and a failure here is read again.
    static QString noOwner() { return {}; }

    // What an object may hold beside its known keys: the reply, a table and a
    // row pass over other members; a column or a cell refuses them.
    enum class Others { Skipped, Refused };

    // Reads the object at the current place, calling `onField` with the place
    // in `keys` of each known field, its value at the current place, to be
    // read by it; a repeated key, or anything but an object, is unusual.
    template <Others others, const auto &keys, typename OnField>
    Q_ALWAYS_INLINE void forFields(OnField &&onField)
    {
        constexpr size_t N = keys.size();
        static_assert(N <= 32);
        static constexpr auto patterns = patternsOf(keys);
        static_assert(std::all_of(keys.begin(), keys.end(),
            [](std::string_view key) { return key.size() <= sizeof(KeyPattern::words); }));
        expect('{');
        if (take('}'))
            return;
        quint32 seen = 0;
        do {
            const std::string_view key = readKey();
            size_t i = 0;
            while (i < N && !matches(key, patterns[i]))
                ++i;
            if (i == N) {
                if (others == Others::Refused)
                    throw Unusual {};
                skipValue();
                continue;
            }
            if (seen & (1u << i))
                throw Unusual {};
            seen |= 1u << i;
            onField(i);
        } while (take(','));
        expect('}');
    }

    // A list field: its elements go to `onElement`, which reads each from
    // the current place, and the slot says Array; anything else is read as a
    // scalar for the rules to judge.
    template <typename OnElement>
    Q_ALWAYS_INLINE void readList(Scalar &slot, OnElement &&onElement)
    {
        if (peek() != '[') {
            slot = readScalar();
            return;
        }
        ++m_at;
        slot.kind = Kind::Array;
        if (take(']'))
            return;
        do
            onElement();
        while (take(','));
        expect(']');
    }

    ResponseTable readTable()
    {
        ResponseTable table;
        std::array<Scalar, 5> fields;
        QList<ResponseColumn> columns;
        std::shared_ptr<CellStore> cells;
        forFields<Others::Skipped, TableKeys>([&](size_t key) {
            if (key == 3) {
                readList(fields[3], [&] { columns.append(readColumn()); });
            } else if (key == 4) {
                cells = CellStore::make();
                // Room for every row at once, so that a large page never
                // moves its cells while it is read: the room for the rest
                // of the reply, given once per reply, to the first table
                // with rows. A reply holds one such table as a rule; the
                // store of any other grows as its rows are read.
                if (!m_reserved && peek() == '[' && peek(1) != ']') {
                    cells->reserveForReply(m_length - m_places[m_at]);
                    m_reserved = true;
                }
                readList(fields[4], [&] { readRow(*cells); });
            } else {
                fields[key] = readScalar();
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

    ResponseColumn readColumn()
    {
        std::array<Scalar, 6> fields;
        forFields<Others::Refused, ColumnKeys>([&](size_t key) { fields[key] = readScalar(); });
        return Rules::readColumnFields(fields.data(), noOwner);
    }

    // The row's order may follow its cells: the row is made first and given
    // its order once the object is read.
    void readRow(CellStore &cells)
    {
        const quint32 row = cells.appendRow(0);
        std::array<Scalar, 2> fields;
        forFields<Others::Skipped, RowKeys>([&](size_t key) {
            if (key == 1)
                readList(fields[1], [&] { readCell(cells, row); });
            else
                fields[0] = readScalar();
        });
        cells.setOrder(row, Rules::readUnsigned(fields[0], noOwner, {}));
        Rules::isList(fields[1], noOwner, {});
    }

    // The key at the place `at`, in the buffer, with its closing quote next.
    Q_ALWAYS_INLINE bool isKeyAt(quint32 at, const KeyPattern &pattern) const
    {
        const char *start = m_text + m_places[at] + 1;
        return start[pattern.size] == '"' && endOf(at) == start + pattern.size + 1
            && matches({ start, pattern.size }, pattern);
    }

    // A cell as the bridge writes it, {"Column":n,"Value":v} with n a plain
    // whole number, is taken as it stands; any other is read field by field.
    // Its column and value are read here rather than through readScalar():
    // every cell of a page passes this way, and the general reading costs
    // the page half as much again.
    Q_ALWAYS_INLINE void readCell(CellStore &cells, quint32 row)
    {
        static constexpr auto patterns = patternsOf(CellKeys);
        if (peek() == '{' && peek(1) == '"' && peek(2) == ':' && peek(4) == ',' && peek(5) == '"'
            && peek(6) == ':' && peek(8) == '}' && isKeyAt(m_at + 1, patterns[0])
            && isKeyAt(m_at + 5, patterns[1])) {
            const char *digit = m_text + m_places[m_at + 3];
            const char *end = endOf(m_at + 3);
            if (end - digit <= 18 && (*digit != '0' || end - digit == 1)) {
                quint64 column = 0;
                while (digit < end && quint8(*digit - '0') < 10)
                    column = column * 10 + quint64(*digit++ - '0');
                if (digit == end) {
                    m_at += 7;
                    storeValue(cells, row, column);
                    expect('}');
                    return;
                }
            }
        }
        quint32 value = 0;
        Scalar column;
        forFields<Others::Refused, CellKeys>([&](size_t key) {
            if (key == 0) {
                column = readScalar();
            } else {
                value = m_at;
                skipValue();
            }
        });
        const quint64 number = Rules::readCellColumn(column, noOwner);
        if (value == 0) {
            cells.appendNil(row, number); // no "Value" is no value
            return;
        }
        const quint32 end = m_at;
        m_at = value;
        storeValue(cells, row, number);
        m_at = end;
    }

    Q_ALWAYS_INLINE void storeValue(CellStore &cells, quint32 row, quint64 column)
    {
        switch (peek()) {
        case '"': {
            TextScan found;
            const std::string_view text = readPassingText(found);
            if (found.ascii)
                cells.appendAsciiText(row, column, text);
            else
                cells.appendText(row, column, text);
            return;
        }
        case '{':
        case '[':
            // Lists and objects as cell values are left to the document.
            throw Unusual {};
        case 't':
        case 'f':
        case 'n':
            // A JSON null is no value.
            Scalars::store(cells, row, column, readScalar());
            return;
        default: {
            const Number number = readNumber();
            if (number.whole)
                cells.appendInteger(row, column, number.integer);
            else
                cells.appendReal(row, column, number.real);
            return;
        }
        }
    }

    const char *m_text;
    size_t m_length;
    const quint32 *m_places;
    quint32 m_count;
    const simdjson::internal::dom_parser_implementation &m_stage1;
    quint32 m_at = 0;
    std::vector<char> m_passing;
    std::deque<std::string> m_kept;
    // Whether a table has taken the room for the rest of the reply.
    bool m_reserved = false;
};
#endif

// Tests switch the one-pass reading off to read the same replies on the
// public road.
std::atomic<bool> onePassUsed { true };

// A thread keeps a parser between replies, so that the usual small page
// costs no allocation; it holds about 14 bytes for each byte of the largest
// reply it has read (structural places 4, and for the document the tape 8
// and texts 5/3, touched only by a reply in another shape), so it reads
// replies of up to 64 KiB, about 0.9 MB held. Larger replies share the large
// parser below.
constexpr size_t KeptParserCapacity = 64 * 1024;

struct KeptParser
{
    // Room for a reply of `length` bytes; grown by halves again, so that
    // replies growing a little at a time do not each take new memory.
    static bool fit(simdjson::dom::parser &parser, size_t length)
    {
        if (parser.capacity() >= length)
            return true;
        const size_t grown
            = std::min(parser.capacity() + parser.capacity() / 2, KeptParserCapacity);
        return parser.allocate(std::max(length, grown)) == simdjson::SUCCESS;
    }
};

// Large replies share one parser, kept for a while after its last reply, so
// that paging through a large result reads each page into memory already in
// use instead of hundreds of megabytes fresh from the system; once it has
// been idle that long, it is freed on the releaser's thread. A large reply
// read while the parser is lent gets a parser of its own.
class LargeParser
{
public:
    static std::unique_ptr<simdjson::dom::parser> take()
    {
        Slot &slot = Slot::instance();
        const std::lock_guard lock(slot.mutex);
        if (slot.parser)
            return std::move(slot.parser);
        return std::make_unique<simdjson::dom::parser>();
    }

    static void giveBack(std::unique_ptr<simdjson::dom::parser> parser)
    {
        Slot &slot = Slot::instance();
        quint64 generation = 0;
        std::chrono::milliseconds keptFor;
        {
            const std::lock_guard lock(slot.mutex);
            if (!slot.parser)
                slot.parser = std::move(parser);
            generation = ++slot.generation;
            keptFor = slot.keptFor;
        }
        if (parser) // another one was given back meanwhile: this one goes
            MemoryReleaser::release([surplus = std::shared_ptr(std::move(parser))] {});
        MemoryReleaser::releaseAfter(keptFor, [generation] { releaseIfIdle(generation); });
    }

    // Room for a reply of `length` bytes, with some to spare, so that the
    // next page, a little larger, fits too.
    static bool fit(simdjson::dom::parser &parser, size_t length)
    {
        if (parser.capacity() >= length)
            return true;
        return parser.allocate(length + length / 8) == simdjson::SUCCESS;
    }

    static size_t keptCapacity()
    {
        Slot &slot = Slot::instance();
        const std::lock_guard lock(slot.mutex);
        return slot.parser ? slot.parser->capacity() : 0;
    }

    static void setKeptFor(std::chrono::milliseconds keptFor)
    {
        Slot &slot = Slot::instance();
        const std::lock_guard lock(slot.mutex);
        slot.keptFor = keptFor;
    }

private:
    struct Slot
    {
        std::mutex mutex;
        std::unique_ptr<simdjson::dom::parser> parser;
        // Counts the returns: a check made for an earlier one leaves the
        // parser to the check of the latest.
        quint64 generation = 0;
        std::chrono::milliseconds keptFor { 10000 };

        static Slot &instance()
        {
            static Slot slot;
            return slot;
        }
    };

    static void releaseIfIdle(quint64 generation)
    {
        std::unique_ptr<simdjson::dom::parser> idle;
        Slot &slot = Slot::instance();
        {
            const std::lock_guard lock(slot.mutex);
            if (slot.generation == generation)
                idle = std::move(slot.parser);
        }
    }
};

} // namespace

std::optional<MatrixReplyParser::Reply> MatrixReplyDocumentReader::read(
    const char *data, size_t length, size_t capacity)
{
    thread_local simdjson::dom::parser kept;
    if (length == 0 || capacity < length + simdjson::SIMDJSON_PADDING)
        return std::nullopt; // simdjson takes no empty text
    std::unique_ptr<simdjson::dom::parser> large;
    simdjson::dom::parser *parser = &kept;
    if (length > KeptParserCapacity) {
        large = LargeParser::take();
        parser = large.get();
    }
    // The parser goes back however the reading ends.
    const auto giveBack = qScopeGuard([&] {
        if (large)
            LargeParser::giveBack(std::move(large));
    });
    if (large ? !LargeParser::fit(*parser, length) : !KeptParser::fit(*parser, length))
        return std::nullopt;
#if defined(OSTRADA_SIMDJSON_STAGE1)
    const auto *bytes = reinterpret_cast<const quint8 *>(data);
    if (onePassUsed.load(std::memory_order_relaxed)
        && parser->implementation->stage1(bytes, length, simdjson::stage1_mode::regular)
            == simdjson::SUCCESS) {
        try {
            return StructuralReader(data, length, *parser->implementation).readReply();
        } catch (const Unusual &) {
        } catch (const Exception &) {
        }
    }
#endif
    simdjson::dom::element root;
    if (parser->parse(data, length, false).get(root) != simdjson::SUCCESS
        || root.type() != simdjson::dom::element_type::OBJECT)
        return std::nullopt;
    return TreeReader<SimdJson>::readReply(SimdJson::Value { root, true });
}

size_t MatrixReplyDocumentReader::keptLargeParserCapacity()
{
    return LargeParser::keptCapacity();
}

void MatrixReplyDocumentReader::setLargeParserKeptFor(std::chrono::milliseconds keptFor)
{
    LargeParser::setKeptFor(keptFor);
}

bool MatrixReplyDocumentReader::onePassBuilt()
{
#if defined(OSTRADA_SIMDJSON_STAGE1)
    return true;
#else
    return false;
#endif
}

void MatrixReplyDocumentReader::setOnePassUsed(bool used)
{
    onePassUsed = used;
}
