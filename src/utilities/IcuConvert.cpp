/*
 * Moves text between QString and icu::UnicodeString by reading one side's 16-bit buffer as the
 * other's code units, and names an ICU locale after the default QLocale, such as "de_DE".
 */
#include "utilities/IcuConvert.h"

#include <QLocale>

icu::UnicodeString IcuConvert::toIcu(const QString &text)
{
    return icu::UnicodeString(
        reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

QString IcuConvert::fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale IcuConvert::currentLocale()
{
    return icu::Locale(QLocale().name().toLatin1().constData());
}
