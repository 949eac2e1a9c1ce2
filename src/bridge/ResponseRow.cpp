#include "bridge/ResponseRow.h"

#include "utilities/RunTime.h"

namespace {

QVariant plainValue(const QVariant &value)
{
    return RunTime::isNil(value) ? QVariant() : value;
}

} // namespace

void ResponseRow::setColumns(const QList<ResponseRowColumn> &cells)
{
    m_cells = cells;
    rebuildIndex();
}

void ResponseRow::appendColumn(const ResponseRowColumn &cell)
{
    m_cells.append(cell);
    indexCell(m_cells.size() - 1);
}

void ResponseRow::appendColumn(ResponseRowColumn &&cell)
{
    m_cells.append(std::move(cell));
    indexCell(m_cells.size() - 1);
}

void ResponseRow::appendColumn(quint64 column, const QVariant &value)
{
    appendColumn(ResponseRowColumn(column, value));
}

QVariantMap ResponseRow::ToDictionary(const QList<ResponseColumn> &columns) const
{
    // Among the cells of one column only the last counts: it either sets the
    // name or, without a value, removes it.
    QVariantMap dictionary;
    for (const ResponseColumn &column : columns) {
        const int cell = cellIndexForColumn(column.Order());
        if (cell < 0)
            continue;
        const QVariant &value = m_cells.at(cell).Value();
        if (RunTime::isNil(value))
            dictionary.remove(column.Name());
        else
            dictionary.insert(column.Name(), value);
    }
    return dictionary;
}

QVariant ResponseRow::GetColumnValue(
    const QString &name, const QList<ResponseColumn> &columns) const
{
    // The last column of that name with a cell decides, as in ToDictionary.
    for (auto it = columns.crbegin(); it != columns.crend(); ++it) {
        if (it->Name() != name)
            continue;
        const int cell = cellIndexForColumn(it->Order());
        if (cell >= 0)
            return plainValue(m_cells.at(cell).Value());
    }
    return {};
}

void ResponseRow::SetColumnValue(
    const QString &name, const QVariant &value, const QList<ResponseColumn> &columns)
{
    quint64 order = 0;
    for (const ResponseColumn &column : columns) {
        if (column.Name() == name) {
            order = column.Order();
            break;
        }
    }
    int first = -1;
    if (m_dense) {
        first = cellIndexForColumn(order);
    } else {
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            if (m_cells.at(i).Column() == order) {
                first = int(i);
                break;
            }
        }
    }
    if (first >= 0)
        m_cells[first].setValue(value);
    else
        appendColumn(order, value);
}

int ResponseRow::cellIndexForColumn(quint64 order) const
{
    if (m_dense) {
        if (order < m_base)
            return -1;
        const quint64 position = order - m_base;
        return position < quint64(m_cells.size()) ? int(position) : -1;
    }
    return m_index.value(order, -1);
}

QVariant ResponseRow::valueForColumn(quint64 order) const
{
    const int cell = cellIndexForColumn(order);
    return cell < 0 ? QVariant() : plainValue(m_cells.at(cell).Value());
}

void ResponseRow::setCellValue(int cellIndex, const QVariant &value)
{
    m_cells[cellIndex].setValue(value);
}

void ResponseRow::indexCell(qsizetype position)
{
    const quint64 column = m_cells.at(position).Column();
    if (m_dense) {
        if (position == 0) {
            m_base = column;
            return;
        }
        if (column >= m_base && column - m_base == quint64(position))
            return;
        // The cells no longer run on by one: index them all by column.
        m_dense = false;
        m_index.clear();
        m_index.reserve(m_cells.size());
        for (qsizetype i = 0; i < position; ++i)
            m_index.insert(m_cells.at(i).Column(), int(i));
    }
    m_index.insert(column, int(position));
}

void ResponseRow::rebuildIndex()
{
    m_dense = true;
    m_base = 0;
    m_index.clear();
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        indexCell(i);
}
