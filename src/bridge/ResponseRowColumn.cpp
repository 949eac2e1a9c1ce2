/*
 * Keeps a cell either as a view of a shared store (m_store and m_cell) or as a value of its own in
 * m_value; the column is always held here.
 */
#include "bridge/ResponseRowColumn.h"

#include "bridge/CellStore.h"
#include "utilities/RunTime.h"

void ResponseRowColumn::setColumn(quint64 column)
{
    detach();
    m_column = column;
}

QVariant ResponseRowColumn::Value() const
{
    return m_store ? m_store->value(m_cell) : m_value;
}

void ResponseRowColumn::setValue(const QVariant &value)
{
    m_store.reset();
    m_value = value;
}

bool ResponseRowColumn::hasValue() const
{
    return m_store ? m_store->hasValue(m_cell) : !RunTime::isNil(m_value);
}

void ResponseRowColumn::detach()
{
    if (!m_store)
        return;
    m_value = m_store->value(m_cell);
    m_store.reset();
}
