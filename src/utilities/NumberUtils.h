#pragma once

#include "utilities/DecimalFormatter.h"

#include <QString>
#include <QVariant>

#include <map>

// Number formatting with a fixed number of fraction digits: the decimal and
// currency formatters are kept per fraction-digit count for the whole run (one
// cache per thread). Any thread may call it.
class NumberUtils
{
public:
    // Keyed by the fraction-digit count written as decimal text.
    using FormatterCache = std::map<QString, DecimalFormatter>;

    // The cached formatter for fraction digits f, or a new one of the style
    // (1 decimal, 2 currency) with at most f fraction digits and its patterns
    // rewritten by getFormat, then kept in the cache. The reference stays valid
    // as long as the cache does.
    static const DecimalFormatter &getFormatter(FormatterCache &cache, uint fraction, int style);
    // Fixes the digits of a pattern: in the integer part every "0" becomes "#"
    // and then the last digit place "0"; in the fraction part every "#" becomes
    // "0". Each ";"-separated sub-pattern is rewritten on its own.
    static QString getFormat(const QString &pattern);
    static const DecimalFormatter &getNumberFormatterWithDecimal(uint fraction);
    static const DecimalFormatter &getCurrencyFormatterWithDecimal(uint fraction);
    // The number with exactly f fraction digits.
    static QString getStringWithDecimal(const QVariant &number, uint fraction);
    static QString getCurrencyWithDecimal(const QVariant &number, uint fraction);
    // The currency symbol of the current locale.
    static QString getCurrencySymbol();
    // Whether a value of this type is a number object: the integer types and
    // bool (a number object holds both) and, unless only integral ones are
    // wanted, float and double.
    static bool isNumberType(QMetaType type, bool integralOnly = false);
};
