#pragma once

#include <QString>

#include <unicode/locid.h>
#include <unicode/unistr.h>

// Hands texts and the current locale between Qt and ICU. Both sides hold
// UTF-16, so the texts are copied without re-encoding. Stateless; any thread.
class IcuConvert
{
public:
    static icu::UnicodeString toIcu(const QString &text);
    static QString fromIcu(const icu::UnicodeString &text);
    // The ICU locale of the current QLocale.
    static icu::Locale currentLocale();
};
