/*
 * Keeps a result row as a shared CellStore plus this row's index in it. Reads go straight to the
 * store and give nothing, 0 or nil when there is no store. Every change goes through own(). For an
 * empty row, own() first makes a one-row store. For a store someone else holds, it first copies
 * the row out, so no other holder sees the change. Name look-ups turn a name into a column Order,
 * then ask the store for the last cell of that Order.
 */
#include "bridge/ResponseRow.h"

#include "bridge/CellStore.h"

QList<ResponseRowColumn> ResponseRow::Columns() const
{
    QList<ResponseRowColumn> cells;
    // A default row has no store and so no cells.
    if (!m_store)
        return cells;
    const quint32 count = m_store->cellCount(m_row);
    cells.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        cells.append(
            ResponseRowColumn(m_store, m_store->cellAt(m_row, i), m_store->column(m_row, i)));
    return cells;
}

void ResponseRow::setColumns(const QList<ResponseRowColumn> &cells)
{
    // A new store rather than own(): all old cells are replaced, so copying them first would be
    // wasted.
    auto store = CellStore::make();
    // Order() still reads the old store here, so the row number is kept.
    const quint32 row = store->appendRow(Order());
    for (const ResponseRowColumn &cell : cells)
        store->appendVariant(row, cell.Column(), cell.Value());
    m_store = std::move(store);
    m_row = row;
}

void ResponseRow::appendColumn(const ResponseRowColumn &cell)
{
    appendColumn(cell.Column(), cell.Value());
}

void ResponseRow::appendColumn(quint64 column, const QVariant &value)
{
    // The call's object, own(), is evaluated before its arguments, so m_row is read after own()
    // may have moved the row into a new store.
    own().appendVariant(m_row, column, value);
}

int ResponseRow::cellCount() const
{
    return m_store ? int(m_store->cellCount(m_row)) : 0;
}

quint64 ResponseRow::Order() const
{
    return m_store ? m_store->order(m_row) : 0;
}

void ResponseRow::setOrder(quint64 order)
{
    own().setOrder(m_row, order);
}

QVariantMap ResponseRow::ToDictionary(const QList<ResponseColumn> &columns) const
{
    // Among the cells of one column only the last counts: it either sets the
    // name or, without a value, removes it.
    QVariantMap dictionary;
    if (!m_store)
        return dictionary;
    for (const ResponseColumn &column : columns) {
        const int position = m_store->lastPosition(m_row, column.Order());
        if (position < 0)
            continue;
        const quint32 cell = m_store->cellAt(m_row, quint32(position));
        // With columns x of Order 1 and x of Order 2, a cell 1 = 5 and a cell 2 without value, x
        // is first inserted as 5, then removed.
        if (m_store->hasValue(cell))
            dictionary.insert(column.Name(), m_store->value(cell));
        else
            dictionary.remove(column.Name());
    }
    return dictionary;
}

QVariant ResponseRow::GetColumnValue(
    const QString &name, const QList<ResponseColumn> &columns) const
{
    if (!m_store)
        return {};
    // The last column of that name with a cell decides, as in ToDictionary.
    for (auto it = columns.crbegin(); it != columns.crend(); ++it) {
        if (it->Name() != name)
            continue;
        const int position = m_store->lastPosition(m_row, it->Order());
        if (position >= 0)
            return m_store->plainValue(m_store->cellAt(m_row, quint32(position)));
    }
    return {};
}

void ResponseRow::SetColumnValue(
    const QString &name, const QVariant &value, const QList<ResponseColumn> &columns)
{
    // 0 when no column has the name, so a cell of column 0 is set or added.
    quint64 order = 0;
    for (const ResponseColumn &column : columns) {
        if (column.Name() == name) {
            order = column.Order();
            break;
        }
    }
    own().setColumnValue(m_row, order, value);
}

int ResponseRow::cellIndexForColumn(quint64 order) const
{
    return m_store ? m_store->lastPosition(m_row, order) : -1;
}

QVariant ResponseRow::valueForColumn(quint64 order) const
{
    const int position = cellIndexForColumn(order);
    return position < 0 ? QVariant()
                        : m_store->plainValue(m_store->cellAt(m_row, quint32(position)));
}

void ResponseRow::setCellValue(int cellIndex, const QVariant &value)
{
    CellStore &store = own();
    store.setValue(store.cellAt(m_row, quint32(cellIndex)), value);
}

bool operator==(const ResponseRow &a, const ResponseRow &b)
{
    if (a.m_store == b.m_store && a.m_row == b.m_row)
        return true;
    if (a.Order() != b.Order() || a.cellCount() != b.cellCount())
        return false;
    // Both without cells when either has no store.
    if (!a.m_store || !b.m_store)
        return true;
    return a.m_store->sameRow(a.m_row, *b.m_store, b.m_row);
}

CellStore &ResponseRow::own()
{
    if (!m_store) {
        m_store = CellStore::make();
        m_row = m_store->appendRow(0);
    } else if (m_store.use_count() > 1) {
        auto copy = CellStore::make();
        m_row = copy->appendRowFrom(*m_store, m_row);
        m_store = std::move(copy);
    }
    return *m_store;
}
