/*
 * Returns a key's stored or default value as text, else an empty string.
 */
#include "core/Settings.h"

#include "core/Preferences.h"

QString Settings::GetSettings(const QString &key)
{
    const QVariant value = Preferences::value(key);
    return value.isValid() ? value.toString() : QString();
}
