/*
 * Turns each cell's kind byte and eight-byte payload back into a value, and builds rows cell by
 * cell. A text payload packs the text's byte offset in the shared buffer into its high 32 bits and
 * its length in characters into its low 32 bits. Writes go through slot(), whose inline path
 * appends to the last row while its columns number on by one. Otherwise placeSlot() moves the
 * row's cells to the end of the store, and placeColumn() keeps or starts an explicit column list,
 * turning the row from Numbered to Ascending to Unordered as the columns require. A changed value
 * is appended as a QVariant and the cell is repointed to it.
 */
#include "bridge/CellStore.h"

#include "platform/Exception.h"
#include "utilities/RawJson.h"
#include "utilities/RunTime.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// ORs every code unit together, so one test after the loop decides: the result stays below 0x100
// only when no unit uses a bit above the low eight. An empty view answers true.
bool isLatin1(QStringView text)
{
    char16_t any = 0;
    for (const QChar c : text)
        any |= c.unicode();
    return any < 0x100;
}

// The shortest row ({"Order":1,"Columns":[]}) and cell ({"Column":1}) that
// a reply can hold.
constexpr size_t ShortestRow = 24;
constexpr size_t ShortestCell = 12;

// Thrown when a count or offset would no longer fit the 32-bit fields of a row or a payload.
[[noreturn]] void tooLarge()
{
    throw Exception(QStringLiteral("NSInvalidArgumentException"),
        QStringLiteral("The result table is too large to be held."));
}

// A text of the buffer as a QString of its own. An empty text is "", never
// a null string, wherever it lies: a store whose texts are all empty has no
// buffer at all.
Q_ALWAYS_INLINE QString textAt(const char *at, qsizetype length, bool wide)
{
    if (length == 0)
        return QStringLiteral("");
    // Made uninitialised and filled directly, because every one of the `length` units is written
    // below.
    QString text(length, Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(text.data());
    // A Utf16 text is kept as raw UTF-16 units, so its bytes copy over unchanged. memcpy needs no
    // alignment, and a text's offset can be odd when a Latin-1 text of odd length lies before it.
    if (wide) {
        std::memcpy(static_cast<void *>(to), at, size_t(length) * sizeof(char16_t));
        return text;
    }
    // Widened here rather than by QString::fromLatin1: the texts of a reply
    // are short, and its layers cost more than the widening itself.
    const auto *from = reinterpret_cast<const uchar *>(at);
    qsizetype i = 0;
#if defined(__SSE2__)
    // Zero-extends sixteen Latin-1 bytes at a time by interleaving them with zero bytes: the low
    // eight become the first eight units and the high eight the next eight. For 21 characters: one
    // 16-byte step, then the 8-byte step is skipped (16 + 8 > 21), and the loop below does the
    // last five. The 8-byte step loads only eight bytes, so it never reads past the text.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= length; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
    if (i + 8 <= length) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_unpacklo_epi8(bytes, zero));
        i += 8;
    }
#endif
    for (; i < length; ++i)
        to[i] = from[i];
    return text;
}

} // namespace

std::shared_ptr<CellStore> CellStore::make()
{
    return std::make_shared<CellStore>();
}

std::shared_ptr<CellStore> CellStore::copyOf(const CellStore &other)
{
    return std::make_shared<CellStore>(other);
}

// Counts capacity rather than size, so room reserved by reserveForReply() is counted until
// squeeze() hands it back.
size_t CellStore::heapBytes() const
{
    return m_rows.capacity() * sizeof(Row) + m_kinds.capacity() * sizeof(Kind)
        + m_payload.capacity() * sizeof(quint64) + m_columns.capacity() * sizeof(quint64)
        + m_text.capacity();
}

// A Numbered row derives the column from its first number: key 5 and position 2 give column 7.
// Other layouts read the stored list that starts at the row's key.
quint64 CellStore::column(quint32 row, quint32 position) const
{
    const Row &r = m_rows[row];
    return r.layout == Layout::Numbered ? r.key + position : columnsOf(r)[position];
}

// For ascending columns, upper_bound lands just past the last equal entry, so the entry before it
// is the column's last cell: columns 1,3,3,4 and column 3 give position 2. Unordered columns are
// scanned from the end, so the first hit is the last one.
int CellStore::searchLastPosition(const Row &r, quint64 column) const
{
    const quint64 *columns = columnsOf(r);
    if (r.layout == Layout::Ascending) {
        const quint64 *found = std::upper_bound(columns, columns + r.count, column);
        return found != columns && found[-1] == column ? int(found - columns - 1) : -1;
    }
    for (quint32 i = r.count; i-- > 0;) {
        if (columns[i] == column)
            return int(i);
    }
    return -1;
}

// A Numbered row holds each column at most once, so its first and last positions are the same. An
// ascending row uses lower_bound to reach the first equal entry.
int CellStore::firstPosition(quint32 row, quint64 column) const
{
    const Row &r = m_rows[row];
    switch (r.layout) {
    case Layout::Numbered:
        return lastPosition(row, column);
    case Layout::Ascending: {
        const quint64 *begin = columnsOf(r);
        const quint64 *found = std::lower_bound(begin, begin + r.count, column);
        return found != begin + r.count && *found == column ? int(found - begin) : -1;
    }
    case Layout::Unordered:
        break;
    }
    const quint64 *columns = columnsOf(r);
    for (quint32 i = 0; i < r.count; ++i) {
        if (columns[i] == column)
            return int(i);
    }
    return -1;
}

QString CellStore::text(quint64 payload, bool wide) const
{
    return textAt(m_text.data() + (payload >> 32), qsizetype(payload & 0xffffffffu), wide);
}

QVariant CellStore::textValue(quint64 payload, bool wide) const
{
    // The new text is moved into a variant made with an empty one:
    // QVariant(const QString &) would share it and let go of it again, two
    // atomic counts for every cell read. The variant is its own and not
    // shared, so its text is written in place.
    const QString empty;
    QVariant value(QMetaType::fromType<QString>(), &empty);
    *static_cast<QString *>(const_cast<void *>(value.constData()))
        = textAt(m_text.data() + (payload >> 32), qsizetype(payload & 0xffffffffu), wide);
    return value;
}

// Gives the bits that appendReal() stored; the result means something only for a Real cell.
double CellStore::real(quint32 cell) const
{
    return std::bit_cast<double>(m_payload[cell]);
}

QLatin1StringView CellStore::latin1(quint32 cell) const
{
    const quint64 payload = m_payload[cell];
    const qsizetype length = qsizetype(payload & 0xffffffffu);
    if (length == 0)
        return QLatin1StringView(""); // not a null view: see textAt()
    return QLatin1StringView(m_text.data() + (payload >> 32), length);
}

// Nil leaves the switch and answers an invalid QVariant. A Variant cell's payload is its index in
// m_variants.
QVariant CellStore::value(quint32 cell) const
{
    const quint64 payload = m_payload[cell];
    switch (m_kinds[cell]) {
    case Kind::Nil:
        break;
    case Kind::False:
        return QVariant(false);
    case Kind::True:
        return QVariant(true);
    case Kind::Integer:
        return QVariant(qlonglong(payload));
    case Kind::Real:
        return QVariant(std::bit_cast<double>(payload));
    case Kind::Latin1:
        return textValue(payload, false);
    case Kind::Utf16:
        return textValue(payload, true);
    case Kind::Variant:
        return m_variants.at(qsizetype(payload));
    }
    return {};
}

// A Variant cell can hold a nil that a caller wrote, so RunTime is asked instead of taking the
// value as present.
bool CellStore::hasValue(quint32 cell) const
{
    switch (m_kinds[cell]) {
    case Kind::Nil:
        return false;
    case Kind::Variant:
        return !RunTime::isNil(m_variants.at(qsizetype(m_payload[cell])));
    default:
        return true;
    }
}

// Compares through column() and value(), so a Numbered row and an Ascending row with the same
// columns and equal values count as the same.
bool CellStore::sameRow(quint32 row, const CellStore &other, quint32 otherRow) const
{
    const Row &r = m_rows[row];
    const Row &o = other.m_rows[otherRow];
    if (r.order != o.order || r.count != o.count)
        return false;
    for (quint32 i = 0; i < r.count; ++i) {
        if (column(row, i) != other.column(otherRow, i)
            || value(r.first + i) != other.value(o.first + i))
            return false;
    }
    return true;
}

void CellStore::reserveCells(size_t cells)
{
    m_kinds.reserve(cells);
    m_payload.reserve(cells);
}

// The new row starts at the current end of the cells, with no cells and the Numbered layout; its
// first cell sets the key.
quint32 CellStore::appendRow(quint64 order)
{
    // Checked before the push, so the index that is returned always fits a quint32.
    if (m_rows.size() >= std::numeric_limits<quint32>::max())
        tooLarge();
    Row row;
    row.order = order;
    row.first = quint32(m_kinds.size());
    m_rows.push_back(row);
    return quint32(m_rows.size() - 1);
}

void CellStore::appendBool(quint32 row, quint64 column, bool value)
{
    slot(row, column, value ? Kind::True : Kind::False, 0);
}

void CellStore::appendWideText(quint32 row, quint64 column, std::string_view utf8)
{
    // A leading byte order mark is part of the text, as it is of any other.
    appendText(
        row, column, RawJson::fromUtf8(QByteArrayView(utf8.data(), qsizetype(utf8.size()))));
}

// A text whose units all fit one byte is stored narrow: storeText() with a null source only makes
// room, and each unit is then narrowed in place. Any other text is copied as UTF-16 bytes, with
// its length still counted in characters.
void CellStore::appendText(quint32 row, quint64 column, QStringView text)
{
    if (isLatin1(text)) {
        const quint64 payload = storeText(nullptr, size_t(text.size()), size_t(text.size()));
        char *at = m_text.data() + (payload >> 32);
        for (const QChar c : text)
            *at++ = char(c.unicode());
        slot(row, column, Kind::Latin1, payload);
        return;
    }
    slot(row, column, Kind::Utf16,
        storeText(text.utf16(), size_t(text.size()) * sizeof(char16_t), size_t(text.size())));
}

// Variants are only ever appended, never removed, so the index stored as payload stays valid while
// the store lives.
void CellStore::appendVariant(quint32 row, quint64 column, const QVariant &value)
{
    m_variants.append(value);
    slot(row, column, Kind::Variant, quint64(m_variants.size() - 1));
}

void CellStore::setValue(quint32 cell, const QVariant &value)
{
    // The old value's text, if any, stays unused in the buffer: writes are
    // rare, and a table is read far more than it is written.
    m_variants.append(value);
    m_kinds[cell] = Kind::Variant;
    m_payload[cell] = quint64(m_variants.size() - 1);
}

// When the row lacks the column, a new Variant cell goes at the end of the row, which can move the
// row to the end of the store.
void CellStore::setColumnValue(quint32 row, quint64 column, const QVariant &value)
{
    const int position = firstPosition(row, column);
    if (position >= 0)
        setValue(cellAt(row, quint32(position)), value);
    else
        appendVariant(row, column, value);
}

quint32 CellStore::appendRowFrom(const CellStore &other, quint32 row)
{
    if (&other == this) {
        // Growing the buffers would move what is being copied.
        const CellStore source = other;
        return appendRowFrom(source, row);
    }
    const quint32 copy = appendRow(other.order(row));
    const Row &from = other.m_rows[row];
    for (quint32 i = 0; i < from.count; ++i) {
        const quint32 cell = from.first + i;
        const quint64 column = other.column(row, i);
        const quint64 payload = other.m_payload[cell];
        // A text is copied into this store's buffer, its byte count taken from its kind: a Utf16
        // text of 5 characters is 10 bytes. A variant is appended to this store's list under a new
        // index. Nil, bools and numbers carry their payload over unchanged.
        switch (const Kind kind = other.m_kinds[cell]) {
        case Kind::Latin1:
        case Kind::Utf16: {
            const size_t length = size_t(payload & 0xffffffffu);
            const size_t bytes = kind == Kind::Utf16 ? length * sizeof(char16_t) : length;
            slot(copy, column, kind,
                storeText(other.m_text.data() + (payload >> 32), bytes, length));
            break;
        }
        case Kind::Variant:
            appendVariant(copy, column, other.m_variants.at(qsizetype(payload)));
            break;
        default:
            slot(copy, column, kind, payload);
            break;
        }
    }
    return copy;
}

// A reply of 2400 bytes makes room for 100 rows (2400 / 24) and 200 cells (2400 / 12), and for as
// many text bytes as the reply has, since no text can be longer. The cell and text requests are
// capped at the 32-bit limits.
void CellStore::reserveForReply(size_t bytes)
{
    m_rows.reserve(m_rows.size() + bytes / ShortestRow);
    reserveCells(m_kinds.size() + std::min(bytes / ShortestCell, MaximumCells));
    m_text.reserve(m_text.size() + std::min(bytes, size_t(std::numeric_limits<quint32>::max())));
}

void CellStore::squeeze()
{
    m_rows.squeeze();
    m_kinds.squeeze();
    m_payload.squeeze();
    m_columns.squeeze();
    m_text.squeeze();
    m_variants.squeeze();
}

void CellStore::textTooLarge()
{
    tooLarge();
}

void CellStore::placeSlot(quint32 row, quint64 column, Kind kind, quint64 payload)
{
    Row &r = m_rows[row];
    const size_t end = m_kinds.size();
    if (end >= MaximumCells)
        tooLarge();
    // Example: row 0 holds cells 0..2 and row 1 holds cells 3..4. Appending to row 0 copies its
    // three cells to 5..7 and leaves the old copies unused, so every row's cells stay consecutive.
    if (r.first + r.count != end) {
        // Other rows' cells follow: the row moves to the end of the store.
        Kind *kinds = m_kinds.extend(r.count);
        // The source is read through data() only after extend(), so it comes from the buffer as it
        // is once grown.
        std::memcpy(static_cast<void *>(kinds), m_kinds.data() + r.first, r.count * sizeof(Kind));
        quint64 *payloads = m_payload.extend(r.count);
        std::memcpy(payloads, m_payload.data() + r.first, r.count * sizeof(quint64));
        r.first = quint32(end);
    }
    // A Numbered row stays Numbered only while each new column is the last one plus one. With key
    // 4 and 3 cells, column 7 is accepted; column 9 or 2 turns the row into a column list.
    if (r.layout != Layout::Numbered)
        placeColumn(r, column);
    else if (r.count == 0)
        r.key = column;
    else if (column < r.key || column - r.key != r.count)
        placeColumn(r, column);
    m_kinds.push_back(kind);
    m_payload.push_back(payload);
    ++r.count;
}

// Converting a Numbered row writes out its implicit columns key, key+1, … at the end of m_columns
// and points key there. A list that other columns now follow is copied to the end in the same way,
// so the new column can be pushed right after it.
void CellStore::placeColumn(Row &row, quint64 column)
{
    const size_t end = m_columns.size();
    if (row.layout == Layout::Numbered) {
        quint64 *columns = m_columns.extend(row.count);
        for (quint32 i = 0; i < row.count; ++i)
            columns[i] = row.key + i;
        row.key = end;
        row.layout = Layout::Ascending;
    } else if (row.key + row.count != end) {
        quint64 *columns = m_columns.extend(row.count);
        std::memcpy(columns, m_columns.data() + row.key, row.count * sizeof(quint64));
        row.key = end;
    }
    // m_columns.back() is the row's last column here, since the list was just made to end the
    // buffer. A smaller column makes the row Unordered for good; an equal one keeps it Ascending.
    if (row.layout == Layout::Ascending && row.count > 0 && column < m_columns.back())
        row.layout = Layout::Unordered;
    m_columns.push_back(column);
}
