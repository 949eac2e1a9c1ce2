/*
 * Writes a Sort as its wire object, sending a null column as an explicit JSON null rather than
 * leaving the key out.
 */
#include "bridge/Sort.h"

#include <QVariant>

QVariantMap Sort::toDictionary() const
{
    QVariantMap dictionary;
    dictionary.insert(QStringLiteral("Column"),
        m_column.isNull() ? QVariant::fromValue(nullptr) : QVariant(m_column));
    dictionary.insert(QStringLiteral("Ascending"), m_ascending);
    return dictionary;
}
