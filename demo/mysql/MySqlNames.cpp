/*
 * Writes names and texts into MySQL statement text, e.g. a`b as `a``b`, it's as 'it''s' and a\b as
 * 'a\\b'.
 */
#include "demo/mysql/MySqlNames.h"

QString MySqlNames::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QString MySqlNames::qualified(const QString &schema, const QString &name)
{
    if (schema.isEmpty())
        return quoteIdentifier(name);
    return quoteIdentifier(schema) + QLatin1Char('.') + quoteIdentifier(name);
}

// Backslashes are doubled first; the quote doubling that follows adds no backslash, so none is
// doubled twice.
QString MySqlNames::quoteText(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
