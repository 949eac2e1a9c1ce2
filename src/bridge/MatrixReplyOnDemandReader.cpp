#include "bridge/MatrixReplyOnDemandReader.h"

#include "bridge/MatrixReplyRules.h"
#include "bridge/MemoryReleaser.h"

#include <simdjson.h>

#include <algorithm>
#include <memory>
#include <mutex>

using namespace MatrixReplyRules;

namespace {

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

class OnDemandReader : FieldRules<Scalars>
{
    using Rules = FieldRules<Scalars>;

public:
    // `replyBytes`: the size of the whole reply, which bounds its tables.
    static MatrixReplyParser::Reply readReply(ondemand::document &document, size_t replyBytes)
    {
        MatrixReplyParser::Reply read;
        std::array<Scalar, 4> fields;
        forFields<Others::Skipped>(
            take(document.get_object()), ReplyKeys, [&](size_t key, ondemand::value &value) {
                if (key == 3)
                    readList(value, fields[3], [&](ondemand::value &table) {
                        read.tables.append(readTable(table, replyBytes));
                    });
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
                refuseLongFraction(value);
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

    // The installed simdjson's one-pass reader misreads a number with 20 or
    // more digits after "0." (0.1234567890123456789012 reads as 0.0017...),
    // where its document reads it right: a number with that many digits is
    // left to the document. Such numbers are rare, so the count costs
    // nothing on the usual reply.
    static constexpr size_t MostDigitsReadHere = 19;
    static void refuseLongFraction(ondemand::value &value)
    {
        const std::string_view token = value.raw_json_token();
        size_t digits = 0;
        for (const char c : token) {
            if (c == 'e' || c == 'E')
                break;
            digits += c >= '0' && c <= '9';
        }
        if (digits > MostDigitsReadHere)
            throw Unusual {};
    }

    static ResponseTable readTable(ondemand::value &value, size_t replyBytes)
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
                    cells = CellStore::make();
                    // Room for every row at once: a large page never moves
                    // its cells while it is read.
                    cells->reserveForReply(replyBytes);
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
// documents of up to 160 KiB, about 0.9 MB held. Larger replies share the
// large parser below; the document parser (about 15 bytes a byte) that reads
// unusual replies is freed as soon as the reply is read.
constexpr size_t KeptParserCapacity = 160 * 1024;

// Large replies share one parser, kept for a while after its last reply, so
// that paging through a large result reads each page into memory already in
// use instead of hundreds of megabytes fresh from the system; once it has
// been idle that long, it is freed on the releaser's thread. A large reply
// read while the parser is lent gets a parser of its own.
class LargeParser
{
public:
    static std::unique_ptr<ondemand::parser> take()
    {
        Slot &slot = Slot::instance();
        const std::lock_guard lock(slot.mutex);
        if (slot.parser)
            return std::move(slot.parser);
        return std::make_unique<ondemand::parser>();
    }

    static void giveBack(std::unique_ptr<ondemand::parser> parser)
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
    static bool fit(ondemand::parser &parser, size_t length)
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
        std::unique_ptr<ondemand::parser> parser;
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
        std::unique_ptr<ondemand::parser> idle;
        Slot &slot = Slot::instance();
        {
            const std::lock_guard lock(slot.mutex);
            if (slot.generation == generation)
                idle = std::move(slot.parser);
        }
    }
};

} // namespace

std::optional<MatrixReplyParser::Reply> MatrixReplyOnDemandReader::read(
    const char *data, size_t length, size_t capacity)
{
    thread_local ondemand::parser kept;
    if (capacity < length + simdjson::SIMDJSON_PADDING)
        return std::nullopt;
    const simdjson::padded_string_view view(data, length, capacity);
    std::unique_ptr<ondemand::parser> large;
    ondemand::parser *parser = &kept;
    if (length > KeptParserCapacity) {
        large = LargeParser::take();
        parser = large.get();
    }
    std::optional<MatrixReplyParser::Reply> reply;
    try {
        if (!large || LargeParser::fit(*parser, length)) {
            ondemand::document document = take(parser->iterate(view));
            reply = OnDemandReader::readReply(document, length);
        }
    } catch (const Unusual &) {
    } catch (const Exception &) {
    }
    if (large)
        LargeParser::giveBack(std::move(large));
    return reply;
}

size_t MatrixReplyOnDemandReader::keptLargeParserCapacity()
{
    return LargeParser::keptCapacity();
}

void MatrixReplyOnDemandReader::setLargeParserKeptFor(std::chrono::milliseconds keptFor)
{
    LargeParser::setKeptFor(keptFor);
}
