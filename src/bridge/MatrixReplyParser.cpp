#include "MatrixReplyParser.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int MaxSkipDepth = 64;

// Strict UTF-8: no overlong forms, surrogates, code points past U+10FFFF or
// noncharacters. Anything doubtful goes to the careful reader instead.
bool isValidUtf8(const unsigned char *s, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned char low = 0x80, high = 0xBF;
        char32_t code;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = s[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if ((code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE)
            return false;
        i += extra + 1;
    }
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<MatrixReplyParser::Reply> MatrixReplyParser::parse(const QByteArray &data)
{
    MatrixReplyParser parser(data);
    Reply reply;
    if (!parser.parseReply(reply))
        return std::nullopt;
    parser.skipWhitespace();
    if (parser.m_p != parser.m_end)
        return std::nullopt;
    return reply;
}

bool MatrixReplyParser::parseReply(Reply &reply)
{
    unsigned seen = 0;
    auto once = [&seen](unsigned bit) {
        const bool first = !(seen & bit);
        seen |= bit;
        return first;
    };
    return parseObject([&](QByteArrayView key) {
        if (key == "Success") {
            if (!once(1))
                return false;
            if (parseLiteral("true", 4))
                reply.success = true;
            else if (parseLiteral("false", 5))
                reply.success = false;
            else
                return false;
            return true;
        }
        if (key == "Message")
            return once(2) && parseTextOrNull(reply.message);
        if (key == "Id")
            return once(4) && parseTextOrNull(reply.id);
        if (key == "Tables") {
            return once(8) && parseArray([&reply, this] {
                ResponseTable table;
                if (!parseTable(table))
                    return false;
                reply.tables.append(std::move(table));
                return true;
            });
        }
        return skipValue(0);
    });
}

bool MatrixReplyParser::parseTable(ResponseTable &table)
{
    unsigned seen = 0;
    auto once = [&seen](unsigned bit) {
        const bool first = !(seen & bit);
        seen |= bit;
        return first;
    };
    QList<ResponseColumn> columns;
    const bool parsed = parseObject([&](QByteArrayView key) {
        if (key == "Name") {
            QString name;
            if (!once(1) || !parseTextOrNull(name))
                return false;
            table.setName(name);
            return true;
        }
        if (key == "CurrentPage" || key == "TotalPages") {
            quint64 number = 0;
            if (!once(key == "CurrentPage" ? 2 : 4) || !parseUnsigned(number))
                return false;
            if (key == "CurrentPage")
                table.setCurrentPage(number);
            else
                table.setTotalPages(number);
            return true;
        }
        if (key == "Columns") {
            return once(8) && parseArray([&columns, this] {
                ResponseColumn column;
                if (!parseColumn(column))
                    return false;
                columns.append(std::move(column));
                return true;
            });
        }
        if (key == "Rows") {
            return once(16) && parseArray([&table, this] {
                ResponseRow row;
                if (!parseRow(row))
                    return false;
                table.appendRow(std::move(row));
                return true;
            });
        }
        return skipValue(0);
    });
    // Both page numbers are required; their absence is reported by the
    // careful reader.
    if (!parsed || (seen & 6) != 6)
        return false;
    table.setColumns(columns);
    table.prepareIndex();
    return true;
}

bool MatrixReplyParser::parseColumn(ResponseColumn &column)
{
    unsigned seen = 0;
    return parseObject([&](QByteArrayView key) {
        unsigned bit;
        QString text;
        quint64 number = 0;
        if (key == "Name" || key == "Header" || key == "Type" || key == "Hide") {
            bit = key == "Name" ? 1 : key == "Header" ? 2 : key == "Type" ? 4 : 8;
            if ((seen & bit) || !parseTextOrNull(text))
                return false;
            if (bit == 1)
                column.setName(text);
            else if (bit == 2)
                column.setHeader(text);
            else if (bit == 4)
                column.setType(text);
            else
                column.setHide(text);
        } else if (key == "Order" || key == "Length") {
            bit = key == "Order" ? 16 : 32;
            if ((seen & bit) || !parseUnsigned(number))
                return false;
            if (bit == 16)
                column.setOrder(number);
            else
                column.setLength(number);
        } else {
            return false; // an unknown key is an error the careful reader reports
        }
        seen |= bit;
        return true;
    });
}

bool MatrixReplyParser::parseRow(ResponseRow &row)
{
    unsigned seen = 0;
    const bool parsed = parseObject([&](QByteArrayView key) {
        if (key == "Order") {
            quint64 order = 0;
            if ((seen & 1) || !parseUnsigned(order))
                return false;
            seen |= 1;
            row.setOrder(order);
            return true;
        }
        if (key == "Columns") {
            if (seen & 2)
                return false;
            seen |= 2;
            return parseArray([&row, this] {
                ResponseRowColumn cell;
                if (!parseCell(cell))
                    return false;
                row.appendColumn(std::move(cell));
                return true;
            });
        }
        return skipValue(0);
    });
    return parsed && (seen & 1);
}

bool MatrixReplyParser::parseCell(ResponseRowColumn &cell)
{
    unsigned seen = 0;
    return parseObject([&](QByteArrayView key) {
        if (key == "Column") {
            quint64 column = 0;
            if ((seen & 1) || !parseUnsigned(column))
                return false;
            seen |= 1;
            cell.setColumn(column);
            return true;
        }
        if (key == "Value") {
            QVariant value;
            if ((seen & 2) || !parseScalar(value))
                return false;
            seen |= 2;
            cell.setValue(value);
            return true;
        }
        return false;
    });
}

template <typename OnKey> bool MatrixReplyParser::parseObject(OnKey &&onKey)
{
    skipWhitespace();
    if (!consume('{'))
        return false;
    skipWhitespace();
    if (consume('}'))
        return true;
    for (;;) {
        QByteArrayView key;
        skipWhitespace();
        if (!parseKey(key))
            return false;
        skipWhitespace();
        if (!consume(':'))
            return false;
        skipWhitespace();
        if (!onKey(key))
            return false;
        skipWhitespace();
        if (consume(','))
            continue;
        return consume('}');
    }
}

template <typename OnElement> bool MatrixReplyParser::parseArray(OnElement &&onElement)
{
    skipWhitespace();
    if (!consume('['))
        return false;
    skipWhitespace();
    if (consume(']'))
        return true;
    for (;;) {
        skipWhitespace();
        if (!onElement())
            return false;
        skipWhitespace();
        if (consume(','))
            continue;
        return consume(']');
    }
}

// Keys are compared as raw bytes. The known keys are plain ASCII; a key with
// an escape or a non-ASCII byte (rare in replies) makes this reader give up.
bool MatrixReplyParser::parseKey(QByteArrayView &key)
{
    if (!consume('"'))
        return false;
    const char *start = m_p;
    while (m_p < m_end) {
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            key = QByteArrayView(start, m_p - start);
            ++m_p;
            return true;
        }
        if (c == '\\' || c < 0x20 || c >= 0x80)
            return false;
        ++m_p;
    }
    return false;
}

bool MatrixReplyParser::parseString(QString &text)
{
    if (!consume('"'))
        return false;
    const char *start = m_p;
    bool ascii = true;
    while (m_p < m_end) {
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            const qsizetype length = m_p - start;
            ++m_p;
            if (ascii) {
                text = QString::fromLatin1(start, length);
                return true;
            }
            if (!isValidUtf8(reinterpret_cast<const unsigned char *>(start), length))
                return false;
            text = QString::fromUtf8(start, length);
            return true;
        }
        if (c == '\\')
            return parseEscapedString(start, text);
        if (c < 0x20)
            return false;
        if (c >= 0x80)
            ascii = false;
        ++m_p;
    }
    return false;
}

bool MatrixReplyParser::parseEscapedString(const char *start, QString &text)
{
    auto appendRun = [&text](const char *from, const char *to) {
        if (from == to)
            return true;
        if (!isValidUtf8(reinterpret_cast<const unsigned char *>(from), to - from))
            return false;
        text += QString::fromUtf8(from, to - from);
        return true;
    };
    auto readHex4 = [this](char16_t &unit) {
        if (m_end - m_p < 4)
            return false;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_p[i]);
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        m_p += 4;
        unit = char16_t(value);
        return true;
    };
    text.clear();
    const char *run = start;
    while (m_p < m_end) {
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            if (!appendRun(run, m_p))
                return false;
            ++m_p;
            return true;
        }
        if (c < 0x20)
            return false;
        if (c != '\\') {
            ++m_p;
            continue;
        }
        if (!appendRun(run, m_p) || m_end - m_p < 2)
            return false;
        const char escape = m_p[1];
        m_p += 2;
        switch (escape) {
        case '"':
            text += u'"';
            break;
        case '\\':
            text += u'\\';
            break;
        case '/':
            text += u'/';
            break;
        case 'b':
            text += u'\b';
            break;
        case 'f':
            text += u'\f';
            break;
        case 'n':
            text += u'\n';
            break;
        case 'r':
            text += u'\r';
            break;
        case 't':
            text += u'\t';
            break;
        case 'u': {
            char16_t unit;
            if (!readHex4(unit) || unit == 0 || QChar::isLowSurrogate(unit))
                return false;
            if (QChar::isHighSurrogate(unit)) {
                char16_t low;
                if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                    return false;
                m_p += 2;
                if (!readHex4(low) || !QChar::isLowSurrogate(low))
                    return false;
                text += QChar(unit);
                text += QChar(low);
            } else {
                text += QChar(unit);
            }
            break;
        }
        default:
            return false;
        }
        run = m_p;
    }
    return false;
}

bool MatrixReplyParser::parseTextOrNull(QString &text)
{
    if (m_p < m_end && *m_p == '"')
        return parseString(text);
    if (parseLiteral("null", 4)) {
        text = QString();
        return true;
    }
    return false;
}

// A plain non-negative integer; anything else (negative, fraction, exponent,
// more digits than fit) is left to the careful reader.
bool MatrixReplyParser::parseUnsigned(quint64 &number)
{
    const char *start = m_p;
    quint64 value = 0;
    while (m_p < m_end && *m_p >= '0' && *m_p <= '9' && m_p - start < 18) {
        value = value * 10 + quint64(*m_p - '0');
        ++m_p;
    }
    const qsizetype digits = m_p - start;
    if (digits == 0 || (digits > 1 && *start == '0'))
        return false;
    if (m_p < m_end && (*m_p == '.' || *m_p == 'e' || *m_p == 'E' || (*m_p >= '0' && *m_p <= '9')))
        return false;
    number = value;
    return true;
}

bool MatrixReplyParser::parseScalar(QVariant &value)
{
    if (m_p >= m_end)
        return false;
    switch (*m_p) {
    case '"': {
        QString text;
        if (!parseString(text))
            return false;
        value = QVariant(std::move(text));
        return true;
    }
    case 't':
        value = QVariant(true);
        return parseLiteral("true", 4);
    case 'f':
        value = QVariant(false);
        return parseLiteral("false", 5);
    case 'n':
        value = QVariant();
        return parseLiteral("null", 4);
    default:
        return parseNumber(value);
    }
}

// JSON numbers as QJsonDocument gives them: a whole number that fits becomes
// a qlonglong, anything else a double.
bool MatrixReplyParser::parseNumber(QVariant &value)
{
    const char *start = m_p;
    const char *p = m_p;
    if (p < m_end && *p == '-')
        ++p;
    const char *digits = p;
    if (p >= m_end || *p < '0' || *p > '9')
        return false;
    if (*p == '0') {
        ++p;
    } else {
        while (p < m_end && *p >= '0' && *p <= '9')
            ++p;
    }
    const qsizetype integerDigits = p - digits;
    bool isInteger = true;
    if (p < m_end && *p == '.') {
        isInteger = false;
        ++p;
        const char *fraction = p;
        while (p < m_end && *p >= '0' && *p <= '9')
            ++p;
        if (p == fraction)
            return false;
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        isInteger = false;
        ++p;
        if (p < m_end && (*p == '+' || *p == '-'))
            ++p;
        const char *exponent = p;
        while (p < m_end && *p >= '0' && *p <= '9')
            ++p;
        if (p == exponent)
            return false;
    }
    if (p < m_end && *p >= '0' && *p <= '9')
        return false; // a leading zero followed by digits
    if (isInteger) {
        // "-0" and integers near the 64-bit limits are left to the careful
        // reader.
        if (integerDigits > 18 || (start[0] == '-' && digits[0] == '0'))
            return false;
        qlonglong integer = 0;
        const auto [end, error] = std::from_chars(start, p, integer);
        if (error != std::errc() || end != p)
            return false;
        value = QVariant(integer);
    } else {
        double real = 0;
        const auto [end, error] = std::from_chars(start, p, real);
        if (error != std::errc() || end != p || !std::isfinite(real))
            return false;
        // QJsonDocument keeps a whole number as an integer however it is
        // written ("1E2", "-2.5e3", "1.0").
        if (real >= -0x1p63 && real < 0x1p63 && double(qint64(real)) == real)
            value = QVariant(qlonglong(real));
        else
            value = QVariant(real);
    }
    m_p = p;
    return true;
}

bool MatrixReplyParser::parseLiteral(const char *word, qsizetype length)
{
    if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0)
        return false;
    m_p += length;
    return true;
}

// Validates and steps over a value the reply does not use.
bool MatrixReplyParser::skipValue(int depth)
{
    if (depth > MaxSkipDepth || m_p >= m_end)
        return false;
    switch (*m_p) {
    case '{':
        return parseObject([this, depth](QByteArrayView) { return skipValue(depth + 1); });
    case '[':
        return parseArray([this, depth] { return skipValue(depth + 1); });
    default: {
        QVariant ignored;
        return parseScalar(ignored);
    }
    }
}

void MatrixReplyParser::skipWhitespace()
{
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
        ++m_p;
}

bool MatrixReplyParser::consume(char c)
{
    if (m_p < m_end && *m_p == c) {
        ++m_p;
        return true;
    }
    return false;
}
