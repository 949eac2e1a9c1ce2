/*
 * Builds the JSON body of a table reply by appending text to m_tablesJson, with no document tree.
 * Calls must follow this order: beginTable, then addColumn for each column, then beginRow, cells
 * and endRow for each row, then endTable. finish wraps all tables in the success envelope. m_state
 * records whether the Columns array is still open, so the first beginRow or an empty endTable can
 * close it. Per-table and per-row counters decide where commas go.
 */
#include "support/MatrixReplyWriter.h"

#include <charconv>
#include <cmath>

namespace {

// to_chars writes the shortest round-trip form without regard to locale, so a double never picks
// up a decimal comma.
template <typename Number> void appendNumber(QByteArray &out, Number value)
{
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end - digits);
}

constexpr char Hex[] = "0123456789abcdef";

} // namespace

MatrixReplyWriter::MatrixReplyWriter()
{
    m_tablesJson.reserve(4096);
}

void MatrixReplyWriter::beginTable(const QString &name, quint64 currentPage, quint64 totalPages)
{
    // The post-increment puts a comma before every table except the first.
    if (m_tables++ > 0)
        m_tablesJson += ',';
    m_tablesJson += "{\"Name\":";
    appendString(m_tablesJson, name.toUtf8());
    m_tablesJson += ",\"CurrentPage\":";
    appendNumber(m_tablesJson, currentPage);
    m_tablesJson += ",\"TotalPages\":";
    appendNumber(m_tablesJson, totalPages);
    m_tablesJson += ",\"Columns\":[";
    m_columns = 0;
    m_tableRows = 0;
    m_state = State::Columns;
}

void MatrixReplyWriter::addColumn(const QString &name, const QString &type)
{
    const QByteArray utf8 = name.toUtf8();
    // m_columns is incremented before it is written, so Order is 1-based: the first column gets 1
    // and the third gets 3.
    if (m_columns++ > 0)
        m_tablesJson += ',';
    m_tablesJson += "{\"Name\":";
    appendString(m_tablesJson, utf8);
    m_tablesJson += ",\"Header\":";
    appendString(m_tablesJson, utf8);
    m_tablesJson += ",\"Type\":";
    appendString(m_tablesJson, type.toUtf8());
    m_tablesJson += ",\"Length\":0,\"Order\":";
    appendNumber(m_tablesJson, m_columns);
    m_tablesJson += ",\"Hide\":\"N\"}";
}

void MatrixReplyWriter::beginRow()
{
    // The first row of a table closes the Columns array and opens Rows; later rows only need a
    // separating comma.
    if (m_state == State::Columns)
        m_tablesJson += "],\"Rows\":[";
    else if (m_tableRows > 0)
        m_tablesJson += ',';
    m_state = State::Rows;
    ++m_tableRows;
    ++m_totalRows;
    m_tablesJson += "{\"Order\":";
    // Row Order is 1-based within each table, while m_totalRows counts across all tables.
    appendNumber(m_tablesJson, m_tableRows);
    m_tablesJson += ",\"Columns\":[";
    m_firstCell = true;
}

void MatrixReplyWriter::beginCell(int column)
{
    if (!m_firstCell)
        m_tablesJson += ',';
    m_firstCell = false;
    m_tablesJson += "{\"Column\":";
    appendNumber(m_tablesJson, column);
    m_tablesJson += ",\"Value\":";
}

void MatrixReplyWriter::nullCell(int column)
{
    beginCell(column);
    m_tablesJson += "null}";
}

void MatrixReplyWriter::integerCell(int column, qint64 value)
{
    beginCell(column);
    appendNumber(m_tablesJson, value);
    m_tablesJson += '}';
}

void MatrixReplyWriter::unsignedCell(int column, quint64 value)
{
    beginCell(column);
    appendNumber(m_tablesJson, value);
    m_tablesJson += '}';
}

void MatrixReplyWriter::doubleCell(int column, double value)
{
    beginCell(column);
    // NaN and infinities have no JSON form, so they are written as null.
    if (std::isfinite(value))
        appendNumber(m_tablesJson, value);
    else
        m_tablesJson += "null";
    m_tablesJson += '}';
}

void MatrixReplyWriter::textCell(int column, const QString &value)
{
    textCell(column, QByteArrayView(value.toUtf8()));
}

void MatrixReplyWriter::textCell(int column, QByteArrayView utf8)
{
    beginCell(column);
    appendString(m_tablesJson, utf8);
    m_tablesJson += '}';
}

// The token is appended unquoted and unchecked; numberToken is the test against JSON number
// grammar.
void MatrixReplyWriter::numberTokenCell(int column, QByteArrayView token)
{
    beginCell(column);
    m_tablesJson.append(token);
    m_tablesJson += '}';
}

void MatrixReplyWriter::endRow()
{
    m_tablesJson += "]}";
}

void MatrixReplyWriter::endTable()
{
    // A table with no rows still has Columns open, so it is closed and an empty Rows array is
    // added.
    m_tablesJson += m_state == State::Columns ? "],\"Rows\":[]}" : "]}";
    m_state = State::None;
}

QByteArray MatrixReplyWriter::finish(const QString &message, const QString &id) const
{
    QByteArray body;
    body.reserve(m_tablesJson.size() + message.size() + id.size() + 64);
    body += "{\"Success\":true,\"Message\":";
    appendString(body, message.toUtf8());
    // A null id leaves out Id entirely, while an empty but non-null id writes "Id":"".
    if (!id.isNull()) {
        body += ",\"Id\":";
        appendString(body, id.toUtf8());
    }
    body += ",\"Tables\":[";
    body += m_tablesJson;
    body += "]}";
    return body;
}

QByteArray MatrixReplyWriter::failure(const QString &message)
{
    QByteArray body = "{\"Success\":false,\"Message\":";
    appendString(body, message.toUtf8());
    body += ",\"Tables\":[]}";
    return body;
}

// For example "-1.5e+3" passes, while "012" fails: after the single leading 0 the next character
// is 1, not '.' or 'e', so i stops at 1, short of n = 3. "1." and the empty string also fail,
// because digits() finds nothing.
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
    return i == n;
}

void MatrixReplyWriter::appendString(QByteArray &out, QByteArrayView utf8)
{
    out += '"';
    qsizetype plain = 0; // start of the run not yet copied
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Bytes of 0x80 and above pass through unchanged, so multi-byte UTF-8 stays intact; only
        // control bytes, quotes and backslashes are escaped.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Copies the pending run of plain bytes in one append before writing the escape.
        out.append(utf8.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += Hex[c >> 4];
            out += Hex[c & 0xf];
        }
    }
    out.append(utf8.data() + plain, utf8.size() - plain);
    out += '"';
}
