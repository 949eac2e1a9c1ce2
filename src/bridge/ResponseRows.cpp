/*
 * Keeps a row range as a shared store plus, when m_selected, a list of store row indexes; storeRow
 * maps each position directly or through that list.
 */
#include "bridge/ResponseRows.h"

#include "bridge/CellStore.h"

qsizetype ResponseRows::size() const
{
    if (m_selected)
        return m_selection.size();
    return m_store ? qsizetype(m_store->rowCount()) : 0;
}

ResponseRow ResponseRows::at(qsizetype position) const
{
    // Out of range gives a row with no store, whose reads are empty.
    if (position < 0 || position >= size())
        return ResponseRow();
    return ResponseRow(m_store, storeRow(position));
}

ResponseRows::operator QList<ResponseRow>() const
{
    QList<ResponseRow> rows;
    const qsizetype count = size();
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        rows.append(at(i));
    return rows;
}

QVariant ResponseRows::valueForColumn(qsizetype position, quint64 order) const
{
    if (position < 0 || position >= size())
        return {};
    const quint32 row = storeRow(position);
    const int cell = m_store->lastPosition(row, order);
    return cell < 0 ? QVariant() : m_store->plainValue(m_store->cellAt(row, quint32(cell)));
}

ResponseRows ResponseRows::selection(const QList<qsizetype> &positions) const
{
    ResponseRows chosen(m_store);
    chosen.m_selected = true;
    chosen.m_selection.reserve(positions.size());
    // Mapped through this range, so positions [1, 0] of a selection [5, 7] hold store rows 7 and
    // 5.
    for (const qsizetype position : positions)
        chosen.m_selection.append(storeRow(position));
    return chosen;
}

qsizetype ResponseRows::indexOf(const ResponseRow &row) const
{
    const qsizetype count = size();
    // A view of this store is found by its row index, directly or by its place in the selection;
    // any other row is found by equal contents.
    if (row.m_store && row.m_store == m_store) {
        if (!m_selected)
            return row.m_row < quint32(count) ? qsizetype(row.m_row) : -1;
        return m_selection.indexOf(row.m_row);
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (at(i) == row)
            return i;
    }
    return -1;
}
