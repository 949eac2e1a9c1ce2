/*
 * Reads rows from either a plain QVariant list or a result table, branching on m_isTable in each
 * method; table rows are wrapped as ResponseRow values only when read.
 */
#include "screens/RowList.h"

QVariant RowList::at(qsizetype position) const
{
    if (position < 0 || position >= size())
        return {};
    return m_isTable ? QVariant::fromValue(m_table.at(position)) : m_items.at(position);
}

qsizetype RowList::indexOf(const QVariant &row) const
{
    if (m_isTable) {
        // A table row is found only from a QVariant holding a ResponseRow; any other type answers
        // -1 without comparing.
        if (row.metaType() != QMetaType::fromType<ResponseRow>())
            return -1;
        return m_table.indexOf(*static_cast<const ResponseRow *>(row.constData()));
    }
    return m_items.indexOf(row);
}

QVariantList RowList::toList() const
{
    if (!m_isTable)
        return m_items;
    QVariantList items;
    const qsizetype rows = m_table.size();
    items.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i)
        items.append(QVariant::fromValue(m_table.at(i)));
    return items;
}

RowList RowList::filtered(const std::function<bool(const QVariant &)> &test) const
{
    if (!m_isTable) {
        QVariantList passing;
        for (const QVariant &item : m_items) {
            // A null test keeps nothing.
            if (test && test(item))
                passing.append(item);
        }
        return passing;
    }
    QList<qsizetype> passing;
    const qsizetype rows = m_table.size();
    for (qsizetype i = 0; i < rows; ++i) {
        if (test && test(QVariant::fromValue(m_table.at(i))))
            passing.append(i);
    }
    // The result stays a table: the passing positions become a selection of the same rows, read in
    // place.
    return RowList(m_table.selection(passing));
}
