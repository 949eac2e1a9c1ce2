#pragma once

#include <QString>
#include <QVariant>

#include <memory>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class DecimalFormat;
U_NAMESPACE_END

// A number formatter over ICU's DecimalFormat: decimal, currency or percent
// style in the current locale (QLocale()), with the pattern language that the
// format rewriting works on ("#,##0.###", "¤#,##0.00"). A value type; one
// instance is not to be shared between threads.
class DecimalFormatter
{
public:
    enum Style { Decimal = 1, Currency = 2, Percent = 3 };

    explicit DecimalFormatter(Style style = Decimal);
    DecimalFormatter(const DecimalFormatter &other);
    DecimalFormatter &operator=(const DecimalFormatter &other);
    DecimalFormatter(DecimalFormatter &&other) noexcept;
    DecimalFormatter &operator=(DecimalFormatter &&other) noexcept;
    ~DecimalFormatter();

    bool isValid() const { return m_format != nullptr; }

    QString stringFromNumber(double value) const;
    QString stringFromNumber(qint64 value) const;
    // The number the whole text reads as (qint64 when integral, else double);
    // invalid when it does not read.
    QVariant numberFromString(const QString &text) const;

    int maximumFractionDigits() const;
    void setMaximumFractionDigits(int digits);
    void setMinimumFractionDigits(int digits);
    void setGroupingSeparator(const QString &separator);
    void setGroupingSize(int size);
    void setUsesGroupingSeparator(bool uses);
    // Rounds toward zero instead of to the nearest (half even).
    void setRoundsTowardZero(bool towardZero);

    // The whole pattern, "positive" or "positive;negative".
    QString pattern() const;
    bool setPattern(const QString &pattern);
    QString positiveFormat() const;
    QString negativeFormat() const;
    QString currencySymbol() const;

private:
    std::unique_ptr<icu::DecimalFormat> m_format;
};
