#pragma once

#include "bridge/PodBuffer.h"

#include <QLatin1StringView>
#include <QList>
#include <QStringView>
#include <QVariant>

#include <bit>
#include <cstring>
#include <memory>
#include <string_view>

// The cells of a result table's rows, in one compact store: per cell a kind
// byte and eight bytes of payload (an integer, a double, or where a text
// lies), every text in one shared buffer (one byte a character where each
// character fits Latin-1, else UTF-16), and beside them the few values that
// have no compact form (lists, objects, values that callers write) as
// QVariants. A value is made only when it is read.
//
// A row is an order, a run of consecutive cells and a way to find a cell by
// its column's Order: cells that number their columns on by one (what the
// bridge sends) need nothing more than the first number; otherwise the
// columns are kept beside the cells and searched, by halves when they
// ascend. The last cell of a column is the one that counts when reading,
// the first one when writing, as ResponseRow describes.
//
// Shared through std::shared_ptr by a ResponseTable, its copies and the row
// and cell views made from it; a holder changes it only while it is the only
// holder (copy on write). Const functions are safe from several threads.
// Made by make() and copyOf(). The buffers of a large store come from the
// LargeBlockCache and go back to it when the store goes: letting go of the
// previous page of a large result costs the window nothing, and the next
// page is written into the same memory.
class CellStore
{
public:
    enum class Kind : quint8 { Nil, False, True, Integer, Real, Latin1, Utf16, Variant };

    static std::shared_ptr<CellStore> make();
    static std::shared_ptr<CellStore> copyOf(const CellStore &other);
    // The heap that the store's buffers take (QVariants aside).
    size_t heapBytes() const;

    quint32 rowCount() const { return quint32(m_rows.size()); }
    quint64 order(quint32 row) const { return m_rows[row].order; }
    quint32 cellCount(quint32 row) const { return m_rows[row].count; }
    // The store-wide index of the cell at `position` in the row.
    quint32 cellAt(quint32 row, quint32 position) const { return m_rows[row].first + position; }
    quint64 column(quint32 row, quint32 position) const;
    // The position in the row of the last (or first) cell of the column; -1
    // when the row has none. Inline for the usual row, whose cells number
    // their columns on by one: a grid asks this for every cell it shows.
    int lastPosition(quint32 row, quint64 column) const
    {
        const Row &r = m_rows[row];
        if (r.layout == Layout::Numbered)
            return column >= r.key && column - r.key < r.count ? int(column - r.key) : -1;
        return searchLastPosition(r, column);
    }
    int firstPosition(quint32 row, quint64 column) const;

    // The value of a cell (store-wide index); nil for a JSON null.
    QVariant value(quint32 cell) const;
    // The cell carries a value (not nil).
    bool hasValue(quint32 cell) const;
    // The value, or an invalid QVariant for any nil (a JSON null, or a
    // nullptr that a caller wrote).
    QVariant plainValue(quint32 cell) const
    {
        if (m_kinds[cell] == Kind::Variant && !hasValue(cell)) [[unlikely]]
            return {};
        return value(cell);
    }
    // The cell's own form, read without making a value: its kind, the
    // number of an Integer or Real, the characters of a Latin1 text (valid
    // while the store lives), a Utf16 text.
    Kind kind(quint32 cell) const { return m_kinds[cell]; }
    qint64 integer(quint32 cell) const { return qint64(m_payload[cell]); }
    double real(quint32 cell) const;
    QLatin1StringView latin1(quint32 cell) const;
    QString utf16(quint32 cell) const { return text(m_payload[cell], true); }
    // Same order, same columns and equal values, cell for cell.
    bool sameRow(quint32 row, const CellStore &other, quint32 otherRow) const;

    // --- building and changing: only by the store's one holder -------------
    void reserveRows(size_t rows) { m_rows.reserve(rows); }
    size_t rowCapacity() const { return m_rows.capacity(); }
    void reserveCells(size_t cells);
    // A new row at the end, without cells; answers its index.
    quint32 appendRow(quint64 order);
    void setOrder(quint32 row, quint64 order) { m_rows[row].order = order; }
    // A new cell at the end of the row.
    void appendNil(quint32 row, quint64 column) { slot(row, column, Kind::Nil, 0); }
    void appendBool(quint32 row, quint64 column, bool value);
    Q_ALWAYS_INLINE void appendInteger(quint32 row, quint64 column, qint64 value)
    {
        slot(row, column, Kind::Integer, quint64(value));
    }
    Q_ALWAYS_INLINE void appendReal(quint32 row, quint64 column, double value)
    {
        slot(row, column, Kind::Real, std::bit_cast<quint64>(value));
    }
    // Valid UTF-8, kept as written (a leading byte order mark included).
    // Inline for the usual text of a reply, plain ASCII.
    Q_ALWAYS_INLINE void appendText(quint32 row, quint64 column, std::string_view utf8)
    {
        if (isAscii(utf8))
            appendAsciiText(row, column, utf8);
        else
            appendWideText(row, column, utf8);
    }
    // A text that the caller knows to be plain ASCII.
    Q_ALWAYS_INLINE void appendAsciiText(quint32 row, quint64 column, std::string_view ascii)
    {
        slot(row, column, Kind::Latin1, storeText(ascii.data(), ascii.size(), ascii.size()));
    }
    void appendText(quint32 row, quint64 column, QStringView text);
    // Kept exactly as given, type included.
    void appendVariant(quint32 row, quint64 column, const QVariant &value);
    // Changes the value of a cell (store-wide index); kept as given.
    void setValue(quint32 cell, const QVariant &value);
    // Sets the first cell of the column in the row, or appends one.
    void setColumnValue(quint32 row, quint64 column, const QVariant &value);
    // A copy of another store's row at the end; answers its index.
    quint32 appendRowFrom(const CellStore &other, quint32 row);
    // Room for the rows and cells of a reply of `bytes` bytes of JSON, so
    // that reading it never moves what is read: as many rows and cells as
    // the shortest row and cell objects would make, and its size of text.
    // Untouched room costs address space only, and squeeze() gives it back.
    void reserveForReply(size_t bytes);
    // Hands unused room back once the store is built.
    void squeeze();

private:
    static constexpr size_t MaximumCells = 0xffffffffu;

    enum class Layout : quint8 {
        Numbered, // cell i belongs to column `key` + i
        Ascending, // columns at m_columns[key...], never descending
        Unordered, // columns at m_columns[key...]
    };
    struct Row
    {
        quint64 order = 0;
        quint64 key = 0;
        quint32 first = 0;
        quint32 count = 0;
        Layout layout = Layout::Numbered;
    };

    // A new cell at the end of the row, filled with kind and payload; moves
    // the row's cells (and columns) to the end of the store first when
    // other cells follow them. Inline for the usual cell of a reply: the
    // next one of the last row, numbering its column on by one.
    Q_ALWAYS_INLINE void slot(quint32 row, quint64 column, Kind kind, quint64 payload)
    {
        Row &r = m_rows[row];
        if (r.layout == Layout::Numbered && r.count != 0 && r.first + r.count == m_kinds.size()
            && column >= r.key && column - r.key == r.count && m_kinds.size() < MaximumCells) {
            m_kinds.push_back(kind);
            m_payload.push_back(payload);
            ++r.count;
            return;
        }
        placeSlot(row, column, kind, payload);
    }
    void placeSlot(quint32 row, quint64 column, Kind kind, quint64 payload);
    void appendWideText(quint32 row, quint64 column, std::string_view utf8);
    Q_ALWAYS_INLINE static bool isAscii(std::string_view text)
    {
        // Eight bytes at a time: texts are short, but there are many of them.
        const char *at = text.data();
        const char *end = at + text.size();
        quint64 any = 0;
        for (; end - at >= 8; at += 8) {
            quint64 word;
            std::memcpy(&word, at, sizeof word);
            any |= word;
        }
        for (; at < end; ++at)
            any |= static_cast<unsigned char>(*at);
        return (any & 0x8080808080808080ull) == 0;
    }
    // Where a text's bytes go; answers its payload: where it starts in the
    // text buffer (bytes) and its length (characters).
    Q_ALWAYS_INLINE quint64 storeText(const void *bytes, size_t size, size_t length)
    {
        const size_t offset = m_text.size();
        if (offset + size > 0xffffffffu) [[unlikely]]
            textTooLarge();
        char *at = m_text.extend(size);
        if (bytes && size)
            std::memcpy(at, bytes, size);
        return (quint64(offset) << 32) | quint64(length);
    }
    [[noreturn]] static void textTooLarge();
    void placeColumn(Row &row, quint64 column);
    const quint64 *columnsOf(const Row &row) const { return m_columns.data() + row.key; }
    int searchLastPosition(const Row &row, quint64 column) const;
    QString text(quint64 payload, bool wide) const;
    QVariant textValue(quint64 payload, bool wide) const;

    PodBuffer<Row> m_rows;
    PodBuffer<Kind> m_kinds;
    PodBuffer<quint64> m_payload;
    PodBuffer<quint64> m_columns;
    PodBuffer<char> m_text;
    QList<QVariant> m_variants;
};
