/*
 * Builds DecimalFormatter instances for a given fraction-digit count and caches them, with one
 * cache per thread for each of the two styles, then formats QVariant numbers through them.
 * getFormatter rewrites each new formatter's pattern with getFormat before caching it, so every
 * cached formatter carries the rewritten pattern. write picks the integer or the floating overload
 * by the variant's type.
 */
#include "utilities/NumberUtils.h"

namespace {

// Worked example: "#,##0.00#" splits into "#,##0" and "00#". The integer part becomes "#,###" and
// then "#,##0". The fraction part becomes "000", giving "#,##0.000". An integer part with no "#"
// or "0" keeps its characters unchanged.
QString rewriteSubPattern(const QString &pattern)
{
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    QString integer = dot < 0 ? pattern : pattern.left(dot);
    integer.replace(QLatin1Char('0'), QLatin1Char('#'));
    // The last digit place, not the last character: a suffix such as " ¤"
    // must survive.
    const qsizetype last = integer.lastIndexOf(QLatin1Char('#'));
    if (last >= 0)
        integer[last] = QLatin1Char('0');
    if (dot < 0)
        return integer;
    QString fraction = pattern.mid(dot + 1);
    fraction.replace(QLatin1Char('#'), QLatin1Char('0'));
    return integer + QLatin1Char('.') + fraction;
}

QString write(const DecimalFormatter &formatter, const QVariant &number)
{
    if (NumberUtils::isNumberType(number.metaType(), true))
        return formatter.stringFromNumber(number.toLongLong());
    return formatter.stringFromNumber(number.toDouble());
}

} // namespace

const DecimalFormatter &NumberUtils::getFormatter(FormatterCache &cache, uint fraction, int style)
{
    // The style is not part of the key, so one cache must only ever serve one style; the two
    // wrappers below each keep their own. For example, fraction 2 gives key "2".
    const QString key = QString::number(fraction);
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    DecimalFormatter formatter(
        style == 2 ? DecimalFormatter::Currency : DecimalFormatter::Decimal);
    formatter.setMaximumFractionDigits(int(fraction));
    // After the rewrite, every fraction place in the pattern is required and at least one integer
    // digit is kept.
    formatter.setPattern(getFormat(formatter.pattern()));
    // std::map never moves its elements on later inserts, so the returned reference stays valid
    // for the cache's lifetime.
    return cache.emplace(key, std::move(formatter)).first->second;
}

QString NumberUtils::getFormat(const QString &pattern)
{
    QStringList parts = pattern.split(QLatin1Char(';'));
    for (QString &part : parts)
        part = rewriteSubPattern(part);
    return parts.join(QLatin1Char(';'));
}

const DecimalFormatter &NumberUtils::getNumberFormatterWithDecimal(uint fraction)
{
    // thread_local gives each thread its own cache without locking; the returned reference points
    // into the calling thread's cache.
    thread_local FormatterCache decimals;
    return getFormatter(decimals, fraction, 1);
}

const DecimalFormatter &NumberUtils::getCurrencyFormatterWithDecimal(uint fraction)
{
    thread_local FormatterCache currencies;
    return getFormatter(currencies, fraction, 2);
}

QString NumberUtils::getStringWithDecimal(const QVariant &number, uint fraction)
{
    return write(getNumberFormatterWithDecimal(fraction), number);
}

QString NumberUtils::getCurrencyWithDecimal(const QVariant &number, uint fraction)
{
    return write(getCurrencyFormatterWithDecimal(fraction), number);
}

QString NumberUtils::getCurrencySymbol()
{
    return DecimalFormatter(DecimalFormatter::Currency).currencySymbol();
}

// Char types are not counted here, unlike RunTime::isNumber.
bool NumberUtils::isNumberType(QMetaType type, bool integralOnly)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return !integralOnly;
    default:
        return false;
    }
}
