/*
 * Turns one filter condition into the wire dictionary sent inside "Filters". The localized
 * operator and And/Or texts are translated back to English through a table rebuilt at each call.
 */
#include "bridge/Filter.h"

#include "utilities/LocalizedStrings.h"

#include <QVariant>

namespace {

// An unset text travels as JSON null.
QVariant textOrNull(const QString &text)
{
    return text.isNull() ? QVariant::fromValue(nullptr) : QVariant(text);
}

} // namespace

QVariantMap Filter::toDictionary() const
{
    QVariantMap dictionary;
    const QHash<QString, QString> words = wireWords();
    const auto andOr = words.constFind(m_andOr);
    // A null text, or one that is not in the current language's table, leaves the key out rather
    // than sending the word untranslated.
    if (!m_andOr.isNull() && andOr != words.cend())
        dictionary.insert(QStringLiteral("AndOr"), andOr.value());
    // Column, Value and SQL are always written, as JSON null when unset; Header is never written
    // here.
    dictionary.insert(QStringLiteral("Column"), textOrNull(m_column));
    const auto op = words.constFind(m_operator);
    if (!m_operator.isNull() && op != words.cend())
        dictionary.insert(QStringLiteral("Operator"), op.value());
    dictionary.insert(QStringLiteral("Value"), textOrNull(m_value));
    dictionary.insert(QStringLiteral("SQL"), textOrNull(m_sql));
    return dictionary;
}

QHash<QString, QString> Filter::wireWords()
{
    // Built at each call so that a change of language is honoured; the
    // English texts are the wire words themselves.
    return {
        { LocalizedStrings::EqualTo(), QStringLiteral("Equal To") },
        { LocalizedStrings::NotEqualTo(), QStringLiteral("Not Equal To") },
        { LocalizedStrings::GreaterThan(), QStringLiteral("Greater Than") },
        { LocalizedStrings::GreaterThanOrEqualTo(), QStringLiteral("Greater Than or Equal To") },
        { LocalizedStrings::LessThan(), QStringLiteral("Less Than") },
        { LocalizedStrings::LessThanOrEqualTo(), QStringLiteral("Less Than or Equal To") },
        { LocalizedStrings::Contains(), QStringLiteral("Contains") },
        { LocalizedStrings::NotContains(), QStringLiteral("Not Contains") },
        { LocalizedStrings::And(), QStringLiteral("And") },
        { LocalizedStrings::Or(), QStringLiteral("Or") },
    };
}
