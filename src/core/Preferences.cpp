#include "Preferences.h"

#include <QMutex>
#include <QSettings>

namespace {
QMutex defaultsLock;
QVariantMap &defaultsStore()
{
    static QVariantMap defaults;
    return defaults;
}

bool toBool(const QVariant &value)
{
    if (!value.isValid())
        return false;
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("yes"))
        return true;
    return value.toInt() != 0;
}
} // namespace

Preferences::Preferences(QObject *parent) : QObject(parent) {}

QVariant Preferences::value(const QString &key)
{
    QSettings settings;
    const QVariant stored = settings.value(key);
    if (stored.isValid())
        return stored;
    QMutexLocker lock(&defaultsLock);
    return defaultsStore().value(key);
}

void Preferences::setValue(const QString &key, const QVariant &value)
{
    QSettings settings;
    settings.setValue(key, value);
}

void Preferences::registerDefaults(const QVariantMap &defaults)
{
    QMutexLocker lock(&defaultsLock);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        defaultsStore().insert(it.key(), it.value());
}

QVariantMap Preferences::registeredDefaults()
{
    QMutexLocker lock(&defaultsLock);
    return defaultsStore();
}

bool Preferences::sslvalidation() const
{
    const QVariant stored = value(QStringLiteral("sslvalidation"));
    return stored.isValid() ? toBool(stored) : true;
}

void Preferences::setSslvalidation(bool value)
{
    setValue(QStringLiteral("sslvalidation"), value);
}

bool Preferences::debug() const
{
    return toBool(value(QStringLiteral("debug")));
}

void Preferences::setDebug(bool value)
{
    setValue(QStringLiteral("debug"), value);
}
