#include "bridge/MatrixReplyQtReader.h"

#include "bridge/MatrixReplyTreeReader.h"

#include <QCborArray>
#include <QCborMap>

#include <algorithm>
#include <array>
#include <optional>

using namespace MatrixReplyRules;

namespace {

// A page number with the bytes it was written with: a tagged pair of the
// number as QJsonDocument parsed it and its text. Only the page fields of
// tables are ever given this form, and only here.
constexpr QCborTag WrittenNumber = QCborTag(0x6e756d);

bool isWrittenNumber(const QCborValue &value)
{
    return value.isTag() && value.tag() == WrittenNumber;
}

// The number as parsed, for a written one; any other value as it is.
QCborValue parsed(const QCborValue &value)
{
    return isWrittenNumber(value) ? value.taggedValue().toArray().at(0) : value;
}

struct QtJson
{
    using Value = QCborValue;

    static Kind kind(const QCborValue &value)
    {
        if (isWrittenNumber(value))
            return Kind::Number;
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
        const QCborValue number = parsed(value);
        if (number.isInteger()) {
            const qint64 integer = number.toInteger();
            return { true, integer, double(integer) };
        }
        return numberOf(number.toDouble());
    }
    // A written number is read from its text. Otherwise QJsonDocument has
    // kept a whole number as an integer as far as a qint64 goes, and a
    // double is no exact page number.
    static std::optional<quint64> page(const QCborValue &value)
    {
        if (isWrittenNumber(value)) {
            const QByteArray written = value.taggedValue().toArray().at(1).toByteArray();
            return pageNumberOf(std::string_view(written.constData(), size_t(written.size())));
        }
        if (value.isInteger() && value.toInteger() >= 0)
            return quint64(value.toInteger());
        return std::nullopt;
    }
    static QVariant variant(const QCborValue &value) { return RawJson::toVariant(parsed(value)); }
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

// Finds, in the bytes of a reply that QJsonDocument has taken, the page
// numbers of its tables as they are written. The bytes are JSON (as
// QJsonDocument takes it), so they are only followed, not checked; anything
// unexpected gives up (Broken).
class WrittenPages
{
public:
    // The page fields of one table: the last number written for each, or
    // none when the last value written there is no number.
    struct Table
    {
        QByteArrayView fields[2];
    };
    static constexpr std::array<QLatin1StringView, 2> Keys { QLatin1StringView("CurrentPage"),
        QLatin1StringView("TotalPages") };

    static QList<Table> find(QByteArrayView text)
    {
        if (text.startsWith("\xEF\xBB\xBF"))
            text = text.sliced(3); // QJsonDocument skips a byte order mark
        WrittenPages reading(text);
        try {
            return reading.tables();
        } catch (const Broken &) {
            return {};
        }
    }

private:
    struct Broken
    {
    };

    explicit WrittenPages(QByteArrayView text)
        : m_at(text.begin())
        , m_end(text.end())
    {
    }

    QList<Table> tables()
    {
        // A repeated key takes its last value, as in QJsonDocument.
        const char *tables = nullptr;
        members([&](QByteArrayView key) {
            if (isKey(key, QLatin1StringView("Tables")))
                tables = m_at;
            skipValue();
        });
        QList<Table> found;
        if (!tables)
            return found;
        m_at = tables;
        elements([&] {
            Table table;
            if (peek() == '{') {
                members([&](QByteArrayView key) {
                    for (size_t i = 0; i < Keys.size(); ++i) {
                        if (isKey(key, Keys[i])) {
                            table.fields[i] = number();
                            return;
                        }
                    }
                    skipValue();
                });
            } else {
                skipValue();
            }
            found.append(table);
        });
        return found;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void space()
    {
        while (m_at != m_end && isSpace(*m_at))
            ++m_at;
    }
    char peek()
    {
        space();
        if (m_at == m_end)
            throw Broken {};
        return *m_at;
    }
    void expect(char c)
    {
        if (peek() != c)
            throw Broken {};
        ++m_at;
    }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }

    // Each member of the object here: `onMember` is given its key, as
    // written between its quotes, and reads its value.
    template <typename OnMember> void members(OnMember &&onMember)
    {
        expect('{');
        if (take('}'))
            return;
        do {
            const QByteArrayView key = text();
            expect(':');
            onMember(key);
        } while (take(','));
        expect('}');
    }
    // Each element of the list here, read by `onElement`.
    template <typename OnElement> void elements(OnElement &&onElement)
    {
        if (peek() != '[') {
            skipValue();
            return;
        }
        ++m_at;
        if (take(']'))
            return;
        do
            onElement();
        while (take(','));
        expect(']');
    }

    // The characters of the text here, between its quotes.
    QByteArrayView text()
    {
        expect('"');
        const char *start = m_at;
        while (m_at != m_end && *m_at != '"') {
            if (*m_at == '\\' && ++m_at == m_end)
                break;
            ++m_at;
        }
        if (m_at == m_end)
            throw Broken {};
        return QByteArrayView(start, m_at++);
    }
    // A literal or a number: up to the next separator.
    QByteArrayView scalar()
    {
        const char *start = m_at;
        while (m_at != m_end && !isSpace(*m_at) && *m_at != ',' && *m_at != ']' && *m_at != '}')
            ++m_at;
        if (m_at == start)
            throw Broken {};
        return QByteArrayView(start, m_at);
    }
    // The number here as written; none for any other value.
    QByteArrayView number()
    {
        const char first = peek();
        if (first == '-' || first == '.' || (first >= '0' && first <= '9'))
            return scalar();
        skipValue();
        return {};
    }
    void skipValue()
    {
        switch (peek()) {
        case '"':
            text();
            return;
        case '{':
        case '[':
            break;
        default:
            scalar();
            return;
        }
        qsizetype depth = 0;
        do {
            if (m_at == m_end)
                throw Broken {};
            switch (*m_at) {
            case '"':
                text();
                continue;
            case '{':
            case '[':
                ++depth;
                break;
            case '}':
            case ']':
                --depth;
                break;
            default:
                break;
            }
            ++m_at;
        } while (depth > 0);
    }

    // Whether a key, as written, is `wanted` (ASCII) once its escapes are
    // read.
    static bool isKey(QByteArrayView written, QLatin1StringView wanted)
    {
        qsizetype matched = 0;
        for (qsizetype i = 0; i < written.size(); ++i) {
            char c = written[i];
            if (c == '\\') {
                if (++i == written.size())
                    return false;
                switch (written[i]) {
                case '"':
                case '\\':
                case '/':
                    c = written[i];
                    break;
                case 'b':
                    c = '\b';
                    break;
                case 'f':
                    c = '\f';
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'u': {
                    if (written.size() - i <= 4)
                        return false;
                    bool ok = false;
                    const uint code = written.sliced(i + 1, 4).toUInt(&ok, 16);
                    if (!ok || code >= 0x80)
                        return false;
                    c = char(code);
                    i += 4;
                    break;
                }
                default:
                    return false;
                }
            }
            if (matched == wanted.size() || wanted[matched] != QLatin1Char(c))
                return false;
            ++matched;
        }
        return matched == wanted.size();
    }

    const char *m_at;
    const char *m_end;
};

// The reply's values, with the page numbers of its tables given their
// written form where the bytes are at hand.
QCborValue valuesOf(const QJsonObject &object, QByteArrayView written)
{
    QCborValue values = RawJson::values(object);
    if (written.isEmpty())
        return values;
    const QList<WrittenPages::Table> pages = WrittenPages::find(written);
    QCborMap reply = values.toMap();
    const QLatin1StringView tablesKey("Tables");
    QCborArray tables = reply.value(tablesKey).toArray();
    if (pages.isEmpty() || pages.size() != tables.size())
        return values;
    for (qsizetype t = 0; t < tables.size(); ++t) {
        if (!tables.at(t).isMap())
            continue;
        QCborMap table = tables.at(t).toMap();
        for (size_t i = 0; i < WrittenPages::Keys.size(); ++i) {
            const QByteArrayView text = pages.at(t).fields[i];
            const QCborValue number = table.value(WrittenPages::Keys[i]);
            if (text.isEmpty() || !(number.isInteger() || number.isDouble()))
                continue;
            table.insert(WrittenPages::Keys[i],
                QCborValue(
                    WrittenNumber, QCborArray { number, QByteArray(text.data(), text.size()) }));
        }
        tables[t] = table;
    }
    reply.insert(tablesKey, tables);
    return reply;
}

} // namespace

MatrixReplyParser::Reply MatrixReplyQtReader::read(
    const QJsonObject &object, QByteArrayView written)
{
    return TreeReader<QtJson>::readReply(valuesOf(object, written));
}
