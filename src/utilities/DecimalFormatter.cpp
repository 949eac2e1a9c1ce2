/*
 * Wraps one owned ICU DecimalFormat built for the current locale in the chosen style. Every method
 * forwards to it and falls back to an empty string, an invalid variant, 0 or no action when
 * creation failed, so isValid is the only check a caller needs. Setters change the live format in
 * place, and a later setPattern can replace fraction and grouping settings made before it. Copies
 * clone the ICU object and share nothing, and a moved-from instance holds no format and reads as
 * invalid.
 */
#include "utilities/DecimalFormatter.h"

#include "utilities/IcuConvert.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>

namespace {

// The factories return the NumberFormat base, but only a DecimalFormat offers the pattern and
// symbol calls used here. So a failed status or any other subclass is deleted and null is
// returned, which leaves the formatter invalid.
icu::DecimalFormat *create(DecimalFormatter::Style style)
{
    const icu::Locale locale = IcuConvert::currentLocale();
    UErrorCode status = U_ZERO_ERROR;
    icu::NumberFormat *format = nullptr;
    switch (style) {
    case DecimalFormatter::Currency:
        format = icu::NumberFormat::createCurrencyInstance(locale, status);
        break;
    case DecimalFormatter::Percent:
        format = icu::NumberFormat::createPercentInstance(locale, status);
        break;
    case DecimalFormatter::Decimal:
        format = icu::NumberFormat::createInstance(locale, status);
        break;
    }
    auto *decimal = dynamic_cast<icu::DecimalFormat *>(format);
    if (U_FAILURE(status) || !decimal) {
        delete format;
        return nullptr;
    }
    return decimal;
}

} // namespace

DecimalFormatter::DecimalFormatter(Style style)
    : m_format(create(style))
{
}

DecimalFormatter::DecimalFormatter(const DecimalFormatter &other)
    : m_format(other.m_format ? other.m_format->clone() : nullptr)
{
}

DecimalFormatter &DecimalFormatter::operator=(const DecimalFormatter &other)
{
    // On self-assignment the current format is kept rather than swapped for a clone of itself.
    if (this != &other)
        m_format.reset(other.m_format ? other.m_format->clone() : nullptr);
    return *this;
}

DecimalFormatter::DecimalFormatter(DecimalFormatter &&other) noexcept = default;
DecimalFormatter &DecimalFormatter::operator=(DecimalFormatter &&other) noexcept = default;
DecimalFormatter::~DecimalFormatter() = default;

QString DecimalFormatter::stringFromNumber(double value) const
{
    if (!m_format)
        return {};
    icu::UnicodeString out;
    m_format->format(value, out);
    return IcuConvert::fromIcu(out);
}

QString DecimalFormatter::stringFromNumber(qint64 value) const
{
    if (!m_format)
        return {};
    icu::UnicodeString out;
    // Passing int64_t selects ICU's integer overload, so large values are written exactly instead
    // of going through double.
    m_format->format(int64_t(value), out);
    return IcuConvert::fromIcu(out);
}

QVariant DecimalFormatter::numberFromString(const QString &text) const
{
    if (!m_format || text.isEmpty())
        return {};
    const icu::UnicodeString input = IcuConvert::toIcu(text);
    icu::Formattable result;
    icu::ParsePosition position(0);
    m_format->parse(input, result, position);
    // The whole text must be consumed. For example, "12abc" stops at index 2 of 5 and gives an
    // invalid result rather than 12.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::Formattable::Type type = result.getType();
    // Integral results, such as "1 000" in a grouped decimal style, stay integers, and only
    // fractional ones such as "1.5" become double.
    if (type == icu::Formattable::kLong || type == icu::Formattable::kInt64)
        return QVariant(qint64(result.getInt64(status)));
    const double value = result.getDouble(status);
    return U_SUCCESS(status) ? QVariant(value) : QVariant();
}

int DecimalFormatter::maximumFractionDigits() const
{
    return m_format ? m_format->getMaximumFractionDigits() : 0;
}

void DecimalFormatter::setMaximumFractionDigits(int digits)
{
    if (m_format)
        m_format->setMaximumFractionDigits(digits);
}

void DecimalFormatter::setMinimumFractionDigits(int digits)
{
    if (m_format)
        m_format->setMinimumFractionDigits(digits);
}

void DecimalFormatter::setGroupingSeparator(const QString &separator)
{
    if (!m_format)
        return;
    // The symbols are copied, changed and applied back as a set. Setting the monetary separator
    // too makes the Currency style group the same way.
    icu::DecimalFormatSymbols symbols(*m_format->getDecimalFormatSymbols());
    symbols.setSymbol(
        icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, IcuConvert::toIcu(separator));
    symbols.setSymbol(
        icu::DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol, IcuConvert::toIcu(separator));
    m_format->setDecimalFormatSymbols(symbols);
}

void DecimalFormatter::setGroupingSize(int size)
{
    if (m_format)
        m_format->setGroupingSize(size);
}

void DecimalFormatter::setUsesGroupingSeparator(bool uses)
{
    if (m_format)
        m_format->setGroupingUsed(uses);
}

void DecimalFormatter::setRoundsTowardZero(bool towardZero)
{
    if (m_format)
        m_format->setRoundingMode(
            towardZero ? icu::DecimalFormat::kRoundDown : icu::DecimalFormat::kRoundHalfEven);
}

QString DecimalFormatter::pattern() const
{
    if (!m_format)
        return {};
    icu::UnicodeString out;
    m_format->toPattern(out);
    return IcuConvert::fromIcu(out);
}

bool DecimalFormatter::setPattern(const QString &pattern)
{
    if (!m_format)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    m_format->applyPattern(IcuConvert::toIcu(pattern), status);
    return U_SUCCESS(status);
}

QString DecimalFormatter::positiveFormat() const
{
    // The text before the first ";" gives "#,##0.###" for "#,##0.###;(#,##0.###)".
    return pattern().section(QLatin1Char(';'), 0, 0);
}

QString DecimalFormatter::negativeFormat() const
{
    const QString whole = pattern();
    const qsizetype separator = whole.indexOf(QLatin1Char(';'));
    // A pattern without ";" has no explicit negative part, so "#,##0" is reported as "-#,##0".
    return separator < 0 ? QLatin1Char('-') + whole : whole.mid(separator + 1);
}

QString DecimalFormatter::currencySymbol() const
{
    if (!m_format)
        return {};
    return IcuConvert::fromIcu(m_format->getDecimalFormatSymbols()->getSymbol(
        icu::DecimalFormatSymbols::kCurrencySymbol));
}
