/*
 * Builds the app's shared number formatters with fixed grouping and fraction settings on locale
 * defaults. It also reads and writes dates in fixed patterns that do not depend on the locale.
 */
#include "utilities/Formatter.h"

DecimalFormatter Formatter::NumberFormatter()
{
    DecimalFormatter formatter(DecimalFormatter::Decimal);
    formatter.setUsesGroupingSeparator(true);
    formatter.setGroupingSize(3);
    // A blank replaces the locale's grouping symbol, so 1234567 reads "1 234 567" in every locale.
    formatter.setGroupingSeparator(QStringLiteral(" "));
    formatter.setMaximumFractionDigits(0);
    return formatter;
}

DecimalFormatter Formatter::NumberFormatterPercent()
{
    DecimalFormatter formatter(DecimalFormatter::Percent);
    formatter.setMaximumFractionDigits(1);
    return formatter;
}

QDateTime Formatter::DateForString(const QString &text)
{
    // The time part is required, so a bare "2020-01-31" does not read and gives an invalid date.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Formatter::FormatDate(const QDateTime &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QVariant Formatter::NumberWithDouble(double value)
{
    return QVariant(value);
}
