#include "bridge/MatrixReplyDocumentReader.h"

#include "bridge/MatrixReplyTreeReader.h"
#include "bridge/MemoryReleaser.h"

#include <QScopeGuard>

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>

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

// The usual reply, read from the document with nothing but the shape the
// bridge sends in mind: known keys, each at most once, in any order, members
// passed over where the reply, a table or a row holds others, scalar cell
// values. Anything else (a repeated key, an unknown key where one is an
// error, a list or object as a cell value, a field of the wrong kind) raises
// Unusual, and the same document is read again by the tree reader, which
// settles it with its exact rules and messages. So this road only ever gives
// what the tree reader would have given, several times faster: it reads the
// document's tape itself, and a cell costs a few loads.
struct Unusual
{
};

// A scalar field, read: its texts stay in the document while the reply is
// read.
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
    static QString string(const Scalar &value) { return utf16(value.text); }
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

// A known key as words of its bytes, so that a key is compared in two loads
// instead of a call. The document keeps its texts in a buffer with padding
// after it, so reading sixteen bytes from a key's start never leaves it.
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

class UsualReader : FieldRules<Scalars>
{
    using Rules = FieldRules<Scalars>;

public:
    explicit UsualReader(const simdjson::dom::document &document)
        : m_tape(document.tape.get())
        , m_strings(document.string_buf.get())
    {
    }

    // `replyBytes`: the size of the whole reply, which bounds its tables.
    MatrixReplyParser::Reply readReply(size_t replyBytes) const
    {
        MatrixReplyParser::Reply read;
        std::array<Scalar, 4> fields;
        forFields<Others::Skipped, ReplyKeys>(Root, [&](size_t key, size_t value) {
            if (key == 3)
                readList(value, fields[3],
                    [&](size_t table) { read.tables.append(readTable(table, replyBytes)); });
            else
                fields[key] = readScalar(value);
        });
        Rules::readReplyFields(read, fields.data());
        Rules::isList(fields[3], noOwner, {});
        return read;
    }

private:
    // The document's tape: one word per value (two for a number, whose
    // second word is the number itself), the kind in its top byte and, for
    // a text, where it lies in the document's texts (its length in four
    // bytes, then its bytes); an object or list starts with a word that
    // says where the word after its end is. The root value is the second
    // word.
    static constexpr size_t Root = 1;
    static constexpr quint64 PayloadMask = (quint64(1) << 56) - 1;

    Q_ALWAYS_INLINE char kindAt(size_t at) const { return char(m_tape[at] >> 56); }
    // The word after the value at `at`.
    Q_ALWAYS_INLINE size_t after(size_t at) const
    {
        switch (kindAt(at)) {
        case '{':
        case '[':
            return size_t(quint32(m_tape[at]));
        case 'l':
        case 'u':
        case 'd':
            return at + 2;
        default:
            return at + 1;
        }
    }
    Q_ALWAYS_INLINE std::string_view textAt(size_t at) const
    {
        const quint8 *text = m_strings + (m_tape[at] & PayloadMask);
        quint32 length;
        std::memcpy(&length, text, sizeof length);
        return { reinterpret_cast<const char *>(text + sizeof length), length };
    }
    Q_ALWAYS_INLINE qint64 integerAt(size_t at) const
    {
        return std::bit_cast<qint64>(m_tape[at + 1]);
    }

    // Owners are only asked for a message, and a failure here is read again.
    static QString noOwner() { return {}; }

    // What an object may hold beside its known keys: the reply, a table and a
    // row pass over other members; a column or a cell refuses them.
    enum class Others { Skipped, Refused };

    // Calls `onField` with the place in `keys` of each known field of the
    // object at `at` and where its value is; a repeated key, or anything but
    // an object, is unusual.
    template <Others others, const auto &keys, typename OnField>
    Q_ALWAYS_INLINE void forFields(size_t at, OnField &&onField) const
    {
        constexpr size_t N = keys.size();
        static_assert(N <= 32);
        static constexpr auto patterns = patternsOf(keys);
        static_assert(std::all_of(keys.begin(), keys.end(),
            [](std::string_view key) { return key.size() <= sizeof(KeyPattern::words); }));
        if (kindAt(at) != '{')
            throw Unusual {};
        const size_t end = after(at) - 1;
        quint32 seen = 0;
        for (size_t field = at + 1; field < end; field = after(field + 1)) {
            const std::string_view key = textAt(field);
            size_t i = 0;
            while (i < N && !matches(key, patterns[i]))
                ++i;
            if (i == N) {
                if (others == Others::Refused)
                    throw Unusual {};
                continue;
            }
            if (seen & (1u << i))
                throw Unusual {};
            seen |= 1u << i;
            onField(i, field + 1);
        }
    }

    // A list field: its elements go to `onElement` and the slot says Array;
    // anything else is read as a scalar for the rules to judge.
    template <typename OnElement>
    Q_ALWAYS_INLINE void readList(size_t at, Scalar &slot, OnElement &&onElement) const
    {
        if (kindAt(at) != '[') {
            slot = readScalar(at);
            return;
        }
        slot.kind = Kind::Array;
        const size_t end = after(at) - 1;
        for (size_t element = at + 1; element < end; element = after(element))
            onElement(element);
    }

    Q_ALWAYS_INLINE Scalar readScalar(size_t at) const
    {
        Scalar scalar;
        switch (kindAt(at)) {
        case '"':
            scalar.kind = Kind::String;
            scalar.text = textAt(at);
            break;
        case 'l':
            scalar.kind = Kind::Number;
            scalar.number = numberOfInteger(integerAt(at));
            break;
        case 'u':
            scalar.kind = Kind::Number;
            scalar.number = numberOfUnsigned(m_tape[at + 1]);
            break;
        case 'd':
            scalar.kind = Kind::Number;
            scalar.number = numberOf(std::bit_cast<double>(m_tape[at + 1]));
            break;
        case 't':
        case 'f':
            scalar.kind = Kind::Bool;
            scalar.boolean = kindAt(at) == 't';
            break;
        case 'n':
            scalar.kind = Kind::Null;
            break;
        default:
            throw Unusual {};
        }
        return scalar;
    }

    ResponseTable readTable(size_t at, size_t replyBytes) const
    {
        ResponseTable table;
        std::array<Scalar, 5> fields;
        QList<ResponseColumn> columns;
        std::shared_ptr<CellStore> cells;
        forFields<Others::Skipped, TableKeys>(at, [&](size_t key, size_t field) {
            if (key == 3) {
                readList(
                    field, fields[3], [&](size_t column) { columns.append(readColumn(column)); });
            } else if (key == 4) {
                cells = CellStore::make();
                // Room for every row at once: a large page never moves its
                // cells while it is read.
                cells->reserveForReply(replyBytes);
                readList(field, fields[4], [&](size_t row) { readRow(*cells, row); });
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

    ResponseColumn readColumn(size_t at) const
    {
        std::array<Scalar, 6> fields;
        forFields<Others::Refused, ColumnKeys>(
            at, [&](size_t key, size_t field) { fields[key] = readScalar(field); });
        return Rules::readColumnFields(fields.data(), noOwner);
    }

    // The row's order may follow its cells: the row is made first and given
    // its order once the object is read.
    void readRow(CellStore &cells, size_t at) const
    {
        const quint32 row = cells.appendRow(0);
        std::array<Scalar, 2> fields;
        forFields<Others::Skipped, RowKeys>(at, [&](size_t key, size_t field) {
            if (key == 1)
                readList(field, fields[1], [&](size_t cell) { readCell(cells, row, cell); });
            else
                fields[0] = readScalar(field);
        });
        cells.setOrder(row, Rules::readUnsigned(fields[0], noOwner, {}));
        Rules::isList(fields[1], noOwner, {});
    }

    // A cell as the bridge writes it, {"Column":n,"Value":v} with n a plain
    // integer, is taken as it stands; any other is read field by field.
    Q_ALWAYS_INLINE void readCell(CellStore &cells, quint32 row, size_t at) const
    {
        static constexpr auto patterns = patternsOf(CellKeys);
        if (kindAt(at) == '{' && kindAt(at + 1) == '"' && kindAt(at + 2) == 'l'
            && kindAt(at + 4) == '"' && matches(textAt(at + 1), patterns[0])
            && matches(textAt(at + 4), patterns[1]) && integerAt(at + 2) >= 0
            && after(at + 5) == after(at) - 1) {
            storeValue(cells, row, quint64(integerAt(at + 2)), at + 5);
            return;
        }
        size_t fields[2] = { 0, 0 };
        forFields<Others::Refused, CellKeys>(
            at, [&](size_t key, size_t field) { fields[key] = field; });
        const quint64 column
            = fields[0] ? Rules::readCellColumn(readScalar(fields[0]), noOwner) : 0;
        if (fields[1])
            storeValue(cells, row, column, fields[1]);
        else
            cells.appendNil(row, column); // no "Value" is no value
    }

    Q_ALWAYS_INLINE void storeValue(CellStore &cells, quint32 row, quint64 column, size_t at) const
    {
        switch (kindAt(at)) {
        case '"':
            cells.appendText(row, column, textAt(at));
            break;
        case 'l':
            cells.appendInteger(row, column, integerAt(at));
            break;
        default:
            // A JSON null is no value.
            Scalars::store(cells, row, column, readScalar(at));
            break;
        }
    }

    const std::uint64_t *m_tape;
    const std::uint8_t *m_strings;
};

// A thread keeps a parser between replies, so that the usual small page
// costs no allocation; it holds about 14 bytes for each byte of the largest
// document it has read (structural indexes 4, the tape 8, texts 5/3), so it
// reads documents of up to 64 KiB, about 0.9 MB held. Larger replies share
// the large parser below.
constexpr size_t KeptParserCapacity = 64 * 1024;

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
    if (capacity < length + simdjson::SIMDJSON_PADDING)
        return std::nullopt;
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
    simdjson::dom::element root;
    if ((large && !LargeParser::fit(*parser, length))
        || parser->parse(data, length, false).get(root) != simdjson::SUCCESS
        || root.type() != simdjson::dom::element_type::OBJECT)
        return std::nullopt;
    try {
        return UsualReader(parser->doc).readReply(length);
    } catch (const Unusual &) {
    } catch (const Exception &) {
    }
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
