/*
 * Date arithmetic, Unix-time conversion and locale formatting, built on QDateTime and ICU's
 * DateFormat. The fixed styles go through cachedFormat, which builds each ICU formatter once per
 * thread under a string key and lends out a raw pointer. write then renders the QDateTime's
 * instant through that formatter. FormatDate builds a throwaway formatter on each call instead,
 * and convertFromString parses with a clone of the cached pattern formatter.
 */
#include "utilities/TCUtils.h"

#include "utilities/IcuConvert.h"

#include <QtGlobal>

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

// Builds a SimpleDateFormat for the pattern in the current locale; it is null when ICU rejects the
// pattern, and write turns that into an empty text.
std::unique_ptr<icu::DateFormat> makePattern(const QString &pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(
        IcuConvert::toIcu(pattern), IcuConvert::currentLocale(), status);
    if (U_FAILURE(status))
        return nullptr;
    return format;
}

// The keys name a style pair ("style:2:-1") or a pattern ("pattern:MMM yyyy").
const icu::DateFormat *cachedFormat(const std::string &key)
{
    // Each thread has its own map, so no formatter is used by two threads at once; entries live
    // until the thread ends.
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::DateFormat>> cache;
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second.get();
    std::unique_ptr<icu::DateFormat> format;
    if (key.rfind("pattern:", 0) == 0) {
        format = makePattern(QString::fromStdString(key.substr(8)));
    } else {
        // Example "style:2:-1": substr(6) is "2:-1", which stoi reads as 2, and the text after the
        // last colon gives -1.
        const int date = std::stoi(key.substr(6));
        const int time = std::stoi(key.substr(key.rfind(':') + 1));
        format.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::EStyle(date),
            icu::DateFormat::EStyle(time), IcuConvert::currentLocale()));
    }
    // A failed build is stored as null too, so a bad key is not rebuilt and every later call gets
    // null again.
    return cache.emplace(key, std::move(format)).first->second.get();
}

std::string styleKey(icu::DateFormat::EStyle date, icu::DateFormat::EStyle time)
{
    return "style:" + std::to_string(int(date)) + ":" + std::to_string(int(time));
}

QString write(const icu::DateFormat *format, const QDateTime &date)
{
    if (!format || !date.isValid())
        return {};
    icu::UnicodeString out;
    // UDate counts milliseconds since the epoch as a double, the same count that toMSecsSinceEpoch
    // gives.
    format->format(UDate(date.toMSecsSinceEpoch()), out);
    return IcuConvert::fromIcu(out);
}

} // namespace

QDateTime TCUtils::TC_dateByAddingCalendarUnits(const QDateTime &date, int unit, int amount)
{
    switch (unit) {
    case Year:
        return date.addYears(amount);
    case Month:
        return date.addMonths(amount);
    case Day:
        return date.addDays(amount);
    case Hour:
        // Widening to qint64 before multiplying keeps large amounts from overflowing int:
        // 1,000,000 hours is 3.6e9 seconds.
        return date.addSecs(qint64(amount) * 3600);
    case Minute:
        return date.addSecs(qint64(amount) * 60);
    case Second:
        return date.addSecs(amount);
    case Week:
        return date.addDays(qint64(amount) * 7);
    default:
        qWarning("addCalendar does not support that calendarUnit!");
        return date;
    }
}

double TCUtils::ConvertToUnixTime(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime TCUtils::ConvertFromUnixTime(double seconds)
{
    // Milliseconds must fit in 64 bits (about 292 million years either way);
    // converting a number outside that range, or NaN, is undefined.
    const double msecs = std::round(seconds * 1000.0);
    // The negated range test also rejects NaN, for which every comparison is false; 1e17 seconds
    // is 1e20 ms, past 2^63 ≈ 9.22e18, so the result is invalid.
    if (!(msecs >= -0x1p63 && msecs < 0x1p63))
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(msecs));
}

QString TCUtils::FormatDate(const QDateTime &date, const QString &format)
{
    // The caller's pattern is not cached; a rejected pattern gives a null formatter and so an
    // empty text.
    return write(makePattern(format).get(), date);
}

QDateTime TCUtils::getOnlyDate(const QDateTime &date)
{
    const QDateTime local = date.toLocalTime();
    // The time is dropped only after moving to local time, so 23:30 UTC in a UTC+2 zone becomes
    // 00:00 on the following local day.
    return QDateTime(local.date(), QTime(0, 0));
}

QDateTime TCUtils::getOnlyTime(const QDateTime &date)
{
    const QTime time = date.toLocalTime().time();
    // Milliseconds are dropped: 14:05:09.750 becomes 14:05:09 on 0001-01-01.
    return QDateTime(QDate(1, 1, 1), QTime(time.hour(), time.minute(), time.second()));
}

QString TCUtils::getDateString(const QDateTime &date)
{
    return write(cachedFormat(styleKey(icu::DateFormat::kMedium, icu::DateFormat::kNone)), date);
}

QString TCUtils::getDateTimeString(const QDateTime &date)
{
    return write(cachedFormat(styleKey(icu::DateFormat::kMedium, icu::DateFormat::kShort)), date);
}

QString TCUtils::getTimeString(const QDateTime &date)
{
    return write(cachedFormat(styleKey(icu::DateFormat::kNone, icu::DateFormat::kMedium)), date);
}

QString TCUtils::getMonthYearString(const QDateTime &date)
{
    return write(cachedFormat("pattern:MMM yyyy"), date);
}

QString TCUtils::getYearString(const QDateTime &date)
{
    return write(cachedFormat("pattern:yyyy"), date);
}

QDateTime TCUtils::convertFromString(const QString &text)
{
    const icu::DateFormat *format = cachedFormat("pattern:yyyy-MM-dd HH:mm:ss ZZZ");
    // An empty text gives an invalid result without parsing.
    if (!format || text.isEmpty())
        return {};
    const icu::UnicodeString input = IcuConvert::toIcu(text);
    icu::ParsePosition position(0);
    // A copy, because parsing changes the calendar the formatter carries.
    std::unique_ptr<icu::DateFormat> parser(format->clone());
    // Strict parsing, so an out-of-range field such as month 13 fails instead of rolling over into
    // the next year.
    parser->setLenient(false);
    const UDate parsed = parser->parse(input, position);
    // Trailing text is rejected too: a valid stamp followed by extra characters stops the index
    // short of the input length, and the result is invalid.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(parsed));
}
