#pragma once

#include "utilities/DecimalFormatter.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// The shared number and date formats of lists and reports. Stateless; any
// thread may call it.
class Formatter
{
public:
    // Groups of 3 digits separated by one blank, no fraction digits.
    static DecimalFormatter NumberFormatter();
    // Percent style with at most 1 fraction digit.
    static DecimalFormatter NumberFormatterPercent();
    // The local date read with "yyyy-MM-dd HH:mm:ss"; invalid when it does not read.
    static QDateTime DateForString(const QString &text);
    // The date written as "yyyy-MM-dd".
    static QString FormatDate(const QDateTime &date);
    static QVariant NumberWithDouble(double value);
};
