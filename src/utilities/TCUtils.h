#pragma once

#include <QDateTime>
#include <QString>

// Date arithmetic and the date formats of lists, logs and reports, in the
// current locale (QLocale()) and the system time zone. Formatters of the fixed
// styles are made once per thread and kept for the run. Any thread may call it.
class TCUtils
{
public:
    // Calendar unit codes of TC_dateByAddingCalendarUnits.
    enum CalendarUnit {
        Year = 4,
        Month = 8,
        Day = 16,
        Hour = 32,
        Minute = 64,
        Second = 128,
        Week = 256
    };

    // The date plus amount units (Gregorian calendar); any other unit logs a
    // warning and answers the date unchanged.
    static QDateTime TC_dateByAddingCalendarUnits(const QDateTime &date, int unit, int amount);
    // Seconds since 1970-01-01 UTC, with fraction.
    static double ConvertToUnixTime(const QDateTime &date);
    // Invalid for NaN, infinities and times too far off for a QDateTime.
    static QDateTime ConvertFromUnixTime(double seconds);
    // The date written with a new formatter of the (Unicode date) pattern.
    static QString FormatDate(const QDateTime &date, const QString &format);
    // The date's day at 00:00.
    static QDateTime getOnlyDate(const QDateTime &date);
    // The date's time of day on the calendar's first day (0001-01-01).
    static QDateTime getOnlyTime(const QDateTime &date);
    // Medium date style, no time.
    static QString getDateString(const QDateTime &date);
    // Medium date style and short time style.
    static QString getDateTimeString(const QDateTime &date);
    // Medium time style, no date.
    static QString getTimeString(const QDateTime &date);
    // "MMM yyyy".
    static QString getMonthYearString(const QDateTime &date);
    // "yyyy".
    static QString getYearString(const QDateTime &date);
    // The date read with "yyyy-MM-dd HH:mm:ss ZZZ"; invalid when the whole text
    // does not read.
    static QDateTime convertFromString(const QString &text);
};
