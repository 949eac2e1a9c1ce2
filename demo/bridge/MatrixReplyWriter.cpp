/*
 * Builds the reply's JSON text in one growing Buffer, whose room() hands out write space and whose
 * put, number, whole and string calls advance `used`; the free helpers beside it escape text and
 * measure its escaped size beforehand. The writer's methods track where the text stands (the
 * columns, then the rows, of the current table) to place commas and brackets. They expect this
 * order: beginTable, addColumn, then beginRow, cells and endRow for each row, then endTable, and
 * at the close finish or fail. Each addition is checked by fits(), which counts bytes already sent
 * plus those still buffered. With a sink, sendFull hands the buffer over at row ends and inside
 * long text cells, then reuses its room.
 */
#include "demo/bridge/MatrixReplyWriter.h"

#include "demo/bridge/CallBound.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr char Hex[] = "0123456789abcdef";
// The buffer grows at least to this, or to limit if that is lower, so small first writes do not
// set off a chain of tiny doublings.
constexpr qsizetype FirstRoom = 4096;
// A value at least this long gets room for what it writes, measured first,
// rather than for the most it could write.
constexpr qsizetype MeasuredValue = 64 * 1024;
// What the room may grow to past the bound: the structure that closes a
// reply cut at its bound.
constexpr qsizetype ClosingRoom = 1024 * 1024;

// The bytes one ASCII character takes in a JSON string.
qsizetype asciiSize(unsigned char c)
{
    // Printable ASCII other than quote and backslash stands as itself, DEL (0x7f) included.
    if (c >= 0x20 && c != '"' && c != '\\')
        return 1;
    // Quote, backslash and the three named control characters take a two-byte escape; any other
    // control character takes a backslash, u, two zeros and two hex digits, six bytes; e.g. 0x01
    // counts 6.
    return c == '"' || c == '\\' || c == '\n' || c == '\r' || c == '\t' ? 2 : 6;
}

// Exact size of a UTF-8 value written as a JSON string, quotes included; bytes past ASCII count
// one each because putUtf8 copies them unchanged; e.g. a"b gives 2 + 1 + 2 + 1 = 6.
qsizetype stringSize(QByteArrayView utf8)
{
    qsizetype size = 2;
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        size += c >= 0x80 ? 1 : asciiSize(c);
    }
    return size;
}

// Exact size of UTF-16 text as string(QStringView) writes it in UTF-8, quotes included; e.g. a
// lone "é" (U+00E9) gives 2 + 2 = 4.
qsizetype stringSize(QStringView text)
{
    qsizetype size = 2;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            size += asciiSize(static_cast<unsigned char>(c));
        } else if (c < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            // A valid pair is one code point past U+FFFF: four UTF-8 bytes for two units, and the
            // low unit is skipped.
            size += 4;
            ++i;
        } else {
            // Other units up to U+FFFF take three bytes, and so does a lone surrogate, which is
            // written as U+FFFD.
            size += 3;
        }
    }
    return size;
}

// Writes one ASCII character as it stands in a JSON string (at most six
// bytes) and answers where the next one goes.
char *putAscii(char *p, unsigned char c)
{
    if (c >= 0x20 && c != '"' && c != '\\') {
        *p++ = char(c);
        return p;
    }
    *p++ = '\\';
    switch (c) {
    case '"':
    case '\\':
        *p++ = char(c);
        break;
    case '\n':
        *p++ = 'n';
        break;
    case '\r':
        *p++ = 'r';
        break;
    case '\t':
        *p++ = 't';
        break;
    default:
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = Hex[c >> 4];
        *p++ = Hex[c & 0xf];
    }
    return p;
}

// Writes UTF-8 text as it stands in a JSON string, without the quotes, and
// answers where what follows goes. Bytes of characters past ASCII are copied
// as they are.
char *putUtf8(char *p, QByteArrayView utf8)
{
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80)
            *p++ = byte;
        else
            p = putAscii(p, c);
    }
    return p;
}

// Whether a JSON number is written without fraction or exponent and lies
// outside qint64's range.
bool isLargeInteger(QByteArrayView token)
{
    // Text shorter than 19 characters cannot pass qint64's largest value, which has 19 digits; a
    // fraction or exponent makes the number a double in any case.
    if (token.size() < 19 || token.contains('.') || token.contains('e') || token.contains('E'))
        return false;
    qint64 value = 0;
    const auto [end, error] = std::from_chars(token.begin(), token.end(), value);
    // from_chars reports out of range for digits past qint64 in either sign, so
    // "9223372036854775808" counts as large and "-9223372036854775808" does not.
    return error == std::errc::result_out_of_range;
}

} // namespace

// Answers where `size` more bytes go past `used`; the caller writes there, then advances `used`.
// When the array is too small it grows to the larger of what is needed and twice its size (at
// least FirstRoom), the doubling capped at limit; e.g. an empty buffer asked for 10 bytes grows to
// 4096. The pointer lasts only until the next growth.
char *MatrixReplyWriter::Buffer::room(qsizetype size)
{
    if (used + size > bytes.size())
        bytes.resize(qMax(used + size, qMin(qMax(bytes.size() * 2, FirstRoom), limit)));
    return bytes.data() + used;
}

void MatrixReplyWriter::Buffer::put(QByteArrayView text)
{
    std::memcpy(room(text.size()), text.data(), size_t(text.size()));
    used += text.size();
}

template <typename Number> void MatrixReplyWriter::Buffer::number(Number value)
{
    // 32 bytes hold any integer, or the shortest form of a double that to_chars writes.
    char *start = room(32);
    const auto [end, error] = std::to_chars(start, start + 32, value);
    used += end - start;
}

void MatrixReplyWriter::Buffer::whole(quint64 value)
{
    // Up to qint64's largest value the number is written bare; above it, e.g.
    // 18446744073709551615, it becomes a quoted string, so a reader never meets an integer past
    // signed 64 bits.
    if (value <= quint64(std::numeric_limits<qint64>::max())) {
        number(value);
        return;
    }
    // 24 bytes hold the 20 digits of the largest quint64.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    string(QByteArrayView(digits, end - digits));
}

void MatrixReplyWriter::Buffer::scientific(double value)
{
    // Scientific form always carries an exponent, so 2^64 is written as 1.8446744073709552e+19 and
    // reads back as a double.
    char *start = room(32);
    const auto [end, error]
        = std::to_chars(start, start + 32, value, std::chars_format::scientific);
    used += end - start;
}

void MatrixReplyWriter::Buffer::string(QByteArrayView utf8)
{
    // Below MeasuredValue the room is the worst case, six bytes per input byte plus the quotes;
    // from it on the value is measured first, so a 1 MiB value reserves about 1 MiB rather than 6
    // MiB.
    char *start = room(utf8.size() < MeasuredValue ? utf8.size() * 6 + 2 : stringSize(utf8));
    char *p = start;
    *p++ = '"';
    p = putUtf8(p, utf8);
    *p++ = '"';
    used += p - start;
}

void MatrixReplyWriter::Buffer::characters(QByteArrayView utf8)
{
    // The same sizing as string(), less the two quotes.
    char *start = room(utf8.size() < MeasuredValue ? utf8.size() * 6 : stringSize(utf8) - 2);
    char *p = putUtf8(start, utf8);
    used += p - start;
}

void MatrixReplyWriter::Buffer::string(QStringView text)
{
    // Straight from UTF-16; at most six bytes per unit.
    char *start = room(text.size() < MeasuredValue ? text.size() * 6 + 2 : stringSize(text));
    char *p = start;
    *p++ = '"';
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            p = putAscii(p, static_cast<unsigned char>(c));
            continue;
        }
        // A high surrogate followed by a low one joins into one code point, consuming both units.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        else if (QChar::isSurrogate(c))
            c = 0xfffd; // a lone half of a pair
        // Encodes the code point as UTF-8, two bytes below U+0800, three below U+10000, else four,
        // the last continuation byte written after the branch; e.g. U+20AC gives e2 82 ac.
        if (c < 0x800) {
            *p++ = char(0xc0 | (c >> 6));
        } else if (c < 0x10000) {
            *p++ = char(0xe0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3f));
        } else {
            *p++ = char(0xf0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3f));
            *p++ = char(0x80 | ((c >> 6) & 0x3f));
        }
        *p++ = char(0x80 | (c & 0x3f));
    }
    *p++ = '"';
    used += p - start;
}

MatrixReplyWriter::MatrixReplyWriter()
    : m_bound(CallBound::replyBytes())
{
    // Doubling stops at the bound plus ClosingRoom; the qMin keeps that sum from overflowing
    // qsizetype when the bound is huge.
    m_out.limit = qsizetype(qMin<qint64>(m_bound, std::numeric_limits<qsizetype>::max() / 2))
        + ClosingRoom;
    // The reply's own fields follow its tables, so that the body is written
    // once, where it is sent from, whatever the outcome and the message turn
    // out to be.
    m_out.put("{\"Tables\":[");
}

// Delegates so that the body is opened the same way; once m_sink is set, sendFull and sentTextCell
// hand pieces over.
MatrixReplyWriter::MatrixReplyWriter(Sink sink, qsizetype pieceSize)
    : MatrixReplyWriter()
{
    m_sink = std::move(sink);
    m_pieceSize = pieceSize;
}

void MatrixReplyWriter::sendFull()
{
    // Sends only once at least m_pieceSize bytes are buffered. Afterwards `used` returns to 0
    // while the array keeps its room for reuse, and m_sentBytes carries the count sent, so fits()
    // still sees the whole reply.
    if (!m_sink || m_out.used < m_pieceSize)
        return;
    m_sink(m_out.view());
    m_sentBytes += m_out.used;
    m_out.used = 0;
    m_sent = true;
}

// What was written is not taken back: the text stays past the bound, and m_full stops what comes
// after.
void MatrixReplyWriter::checkBound()
{
    if (!fits(0))
        m_full = true;
}

template <typename Write> void MatrixReplyWriter::cell(int column, qsizetype least, Write write)
{
    if (m_full)
        return;
    // The cell's start and end besides the value.
    constexpr qsizetype Frame = 32;
    // Checked before writing; `least` is a lower bound on the value's size, e.g. 4 for null.
    if (!fits(least + Frame)) {
        m_full = true;
        return;
    }
    // The mark and first-cell flag let a cell that overran once written be removed whole, leaving
    // the row as it was; write never sends, so resetting `used` is enough.
    const qsizetype mark = m_out.used;
    const bool first = m_firstCell;
    beginCell(column);
    write();
    m_out.put('}');
    if (!fits(0)) {
        m_out.used = mark;
        m_firstCell = first;
        m_full = true;
    }
}

void MatrixReplyWriter::beginTable(const QString &name, quint64 currentPage, quint64 totalPages)
{
    if (m_full)
        return;
    // A comma before each table but the first.
    if (m_tables++ > 0)
        m_out.put(',');
    m_out.put("{\"Name\":");
    m_out.string(QStringView(name));
    m_out.put(",\"CurrentPage\":");
    // Page numbers go through whole(), so one past qint64 is written as a string.
    m_out.whole(currentPage);
    m_out.put(",\"TotalPages\":");
    m_out.whole(totalPages);
    m_out.put(",\"Columns\":[");
    m_columns = 0;
    // Cell prefixes belong to one table's columns and are rebuilt for each table.
    m_cellStarts.clear();
    m_tableRows = 0;
    m_state = State::Columns;
    checkBound();
}

void MatrixReplyWriter::addColumn(const QString &name, const QString &type)
{
    if (m_full)
        return;
    if (m_columns++ > 0)
        m_out.put(',');
    m_out.put("{\"Name\":");
    m_out.string(QStringView(name));
    m_out.put(",\"Header\":");
    m_out.string(QStringView(name));
    m_out.put(",\"Type\":");
    m_out.string(QStringView(type));
    m_out.put(",\"Length\":0,\"Order\":");
    // Order is the count after the increment, so the first column has Order 1.
    m_out.number(m_columns);
    m_out.put(",\"Hide\":\"N\"}");
    // Column n's prefix sits at index n - 1, where beginCell looks for it.
    m_cellStarts.append("{\"Column\":" + QByteArray::number(m_columns) + ",\"Value\":");
    checkBound();
}

void MatrixReplyWriter::beginRow()
{
    if (m_full)
        return;
    // A table's first row closes the Columns array and opens Rows; each later row is preceded by a
    // comma.
    if (m_state == State::Columns)
        m_out.put("],\"Rows\":[");
    else if (m_tableRows > 0)
        m_out.put(',');
    m_state = State::Rows;
    ++m_tableRows;
    ++m_totalRows;
    m_out.put("{\"Order\":");
    // Order counts rows within this table from 1; m_totalRows counts across all tables.
    m_out.number(m_tableRows);
    m_out.put(",\"Columns\":[");
    m_firstCell = true;
    m_rowOpen = true;
    checkBound();
}

void MatrixReplyWriter::beginCell(int column)
{
    if (!m_firstCell)
        m_out.put(',');
    m_firstCell = false;
    // A column number outside 1 to the column count has the same prefix built on the spot.
    if (column >= 1 && column <= m_cellStarts.size()) {
        m_out.put(m_cellStarts.at(column - 1));
        return;
    }
    m_out.put("{\"Column\":");
    m_out.number(column);
    m_out.put(",\"Value\":");
}

void MatrixReplyWriter::nullCell(int column)
{
    cell(column, 4, [this] { m_out.put("null"); });
}

void MatrixReplyWriter::integerCell(int column, qint64 value)
{
    cell(column, 1, [this, value] { m_out.number(value); });
}

void MatrixReplyWriter::unsignedCell(int column, quint64 value)
{
    cell(column, 1, [this, value] { m_out.whole(value); });
}

void MatrixReplyWriter::doubleCell(int column, double value)
{
    cell(column, 1, [this, value] {
        // The shortest form of a whole double from 2^63 up has no exponent
        // (2^64 is "18446744073709551616"), which reads as an integer too
        // large.
        if (!std::isfinite(value))
            m_out.put("null");
        else if (std::fabs(value) >= 0x1p63)
            m_out.scientific(value);
        else
            m_out.number(value);
    });
}

void MatrixReplyWriter::textCell(int column, const QString &value)
{
    // The value takes at least its unit count plus the quotes, since each UTF-16 unit gives at
    // least one UTF-8 byte.
    cell(column, value.size() + 2, [this, &value] { m_out.string(QStringView(value)); });
}

void MatrixReplyWriter::textCell(int column, QByteArrayView utf8)
{
    // With a sink, a value of at least one piece goes out as pieces and cannot be rolled back once
    // sent, so it takes the measured path.
    if (m_sink && utf8.size() >= m_pieceSize) {
        sentTextCell(column, {}, utf8);
        return;
    }
    cell(column, utf8.size() + 2, [this, utf8] { m_out.string(utf8); });
}

void MatrixReplyWriter::textCell(int column, QByteArrayView head, QByteArrayView utf8)
{
    if (m_sink && head.size() + utf8.size() >= m_pieceSize) {
        sentTextCell(column, head, utf8);
        return;
    }
    cell(column, head.size() + utf8.size() + 2, [this, head, utf8] {
        m_out.put('"');
        m_out.characters(head);
        m_out.characters(utf8);
        m_out.put('"');
    });
}

void MatrixReplyWriter::sentTextCell(int column, QByteArrayView head, QByteArrayView utf8)
{
    if (m_full)
        return;
    constexpr qsizetype Frame = 32;
    // Measured exactly before anything is written, each part's quotes included (two bytes more
    // than are written), because pieces sent mid-cell cannot be taken back.
    if (!fits(stringSize(head) + stringSize(utf8) + Frame)) {
        m_full = true;
        return;
    }
    beginCell(column);
    m_out.put('"');
    for (const QByteArrayView part : { head, utf8 }) {
        // Slices of m_pieceSize input bytes: 200 KiB with 64 KiB pieces gives 64, 64, 64 and 8
        // KiB, each followed by sendFull, which sends once the buffer holds a piece.
        for (qsizetype at = 0; at < part.size(); at += m_pieceSize) {
            m_out.characters(part.sliced(at, qMin(m_pieceSize, part.size() - at)));
            sendFull();
        }
    }
    m_out.put("\"}");
}

void MatrixReplyWriter::numberTokenCell(int column, QByteArrayView token)
{
    // A bare token writes exactly its length; the quoted form's two extra bytes are caught by the
    // check after writing.
    cell(column, token.size(), [this, token] {
        if (isLargeInteger(token))
            m_out.string(token);
        else
            m_out.put(token);
    });
}

void MatrixReplyWriter::endRow()
{
    // A row skipped because the reply was full was never opened, so nothing is closed for it.
    if (!m_rowOpen)
        return;
    // A row left open by a cell that overran is still closed, so the body stays well-formed past
    // the bound, within ClosingRoom.
    m_out.put("]}");
    m_rowOpen = false;
    checkBound();
    sendFull();
}

void MatrixReplyWriter::endTable()
{
    // No table open, e.g. beginTable returned early because the reply was full.
    if (m_state == State::None)
        return;
    if (m_rowOpen)
        endRow();
    // A table without rows still gets an empty Rows array.
    m_out.put(m_state == State::Columns ? QByteArrayView("],\"Rows\":[]}") : QByteArrayView("]}"));
    m_state = State::None;
    sendFull();
}

QByteArray MatrixReplyWriter::finish(const QString &message, const QString &id)
{
    // Once full, the reply is answered as the failure naming the bound, whatever rows were
    // written.
    if (m_full)
        return fail(boundMessage());
    // Closes the Tables array the constructor opened.
    m_out.put("],\"Success\":true,\"Message\":");
    m_out.string(QStringView(message));
    if (!id.isNull()) {
        m_out.put(",\"Id\":");
        m_out.string(QStringView(id));
    }
    return end("}");
}

QString MatrixReplyWriter::boundMessage() const
{
    return CallBound::replyMessage(m_bound);
}

QByteArray MatrixReplyWriter::fail(const QString &message)
{
    // Nothing has left yet, so the tables written are dropped and the standalone failure body
    // answered.
    if (!m_sent) {
        m_out = Buffer();
        return failure(message);
    }
    // Sent text cannot be taken back, so the open table is closed and the failure fields follow
    // the tables.
    if (m_state != State::None)
        endTable();
    m_out.put("],\"Success\":false,\"Message\":");
    m_out.string(QStringView(message));
    return end("}");
}

QByteArray MatrixReplyWriter::end(QByteArrayView fields)
{
    m_out.put(fields);
    // After sending, the last bytes go to the sink as well and the caller gets an empty array.
    if (m_sent) {
        m_sink(m_out.view());
        m_out = Buffer();
        return QByteArray();
    }
    // The array is moved out rather than copied; truncate drops the unwritten room past `used`.
    QByteArray body = std::exchange(m_out.bytes, QByteArray());
    body.truncate(m_out.used);
    body.squeeze(); // gives the spare room back, without a copy
    m_out.used = 0;
    return body;
}

// Written into a fresh Buffer whose limit is the default, with the fields ahead of an empty Tables
// array.
QByteArray MatrixReplyWriter::failure(const QString &message)
{
    Buffer body;
    body.put("{\"Success\":false,\"Message\":");
    body.string(QStringView(message));
    body.put(",\"Tables\":[]}");
    body.bytes.truncate(body.used);
    return body.bytes;
}

// E.g. "-0.5e+3" passes; "012" fails because a leading zero stands alone; "1." and "-" fail for
// want of digits, and so does empty text.
bool MatrixReplyWriter::numberToken(QByteArrayView text)
{
    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > start;
    };
    if (i < n && text[i] == '-')
        ++i;
    if (i < n && text[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < n && text[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    // Anything after the number, e.g. a trailing space, fails.
    return i == n;
}
