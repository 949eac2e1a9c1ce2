/*
 * Builds the wire object of one requested table, turning each filter and sort into its own
 * dictionary in list order.
 */
#include "bridge/RequestTable.h"

#include <QVariantList>

QVariantMap RequestTable::toDictionary() const
{
    QVariantList filters;
    filters.reserve(m_filters.size());
    for (const Filter &filter : m_filters)
        filters.append(filter.toDictionary());
    QVariantList sorts;
    sorts.reserve(m_sorts.size());
    for (const Sort &sort : m_sorts)
        sorts.append(sort.toDictionary());

    QVariantMap dictionary;
    // A null name leaves the key out, while an empty, non-null one is sent.
    if (!m_name.isNull())
        dictionary.insert(QStringLiteral("Name"), m_name);
    dictionary.insert(QStringLiteral("PageSize"), m_pageSize);
    dictionary.insert(QStringLiteral("Page"), m_page);
    dictionary.insert(QStringLiteral("Filters"), filters);
    dictionary.insert(QStringLiteral("Sorts"), sorts);
    return dictionary;
}
