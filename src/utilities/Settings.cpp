/*
 * Reads one stored preference as text; an unset key gives a null text.
 */
#include "Settings.h"

#include "Preferences.h"

QString Settings::GetSettings(const QString &key)
{
    const QVariant value = Preferences::value(key);
    return value.isValid() ? value.toString() : QString();
}
