/*
 * Reads and writes app settings through AppSettings, falling back to a process-wide map of
 * registered defaults guarded by a mutex. Each typed getter parses the stored value first, then
 * the registered default, then a fixed fallback, so text from a hand-edited file can still read as
 * a bool or a number. Getters see the computed defaults only after registerDefaults() has run.
 * resetPreferences writes those defaults back as stored values and keeps the firstlaunch flag.
 */
#include "core/Preferences.h"

#include "platform/AppSettings.h"
#include "utilities/DeviceHelper.h"
#include "utilities/RunTime.h"

#include <QMutex>

#include <optional>

namespace {
// This lock guards every read, merge and clear of the default map.
QMutex defaultsLock;
QVariantMap &defaultsStore()
{
    // The map is a function-local static, so it exists at first use whatever the order of static
    // initialisation.
    static QVariantMap defaults;
    return defaults;
}

QVariant registeredDefault(const QString &key)
{
    QMutexLocker lock(&defaultsLock);
    return defaultsStore().value(key);
}

// Values from a hand-edited settings file arrive as text; anything that is
// not clearly a boolean or a number does not count.
std::optional<bool> parseBool(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Example: " Yes " trims and lowers to yes and reads true, "0.0" parses as a number and reads
    // false, and "maybe" gives no value, so the caller falls back.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("no"))
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok)
        return number != 0;
    return std::nullopt;
}

std::optional<int> parseInt(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    // Converting through text means a stored bool true becomes "true" and fails to parse. A
    // decimal such as "3.5" also fails, leaving the default.
    const int number = value.toString().trimmed().toInt(&ok);
    if (ok)
        return number;
    return std::nullopt;
}

std::optional<QString> parseString(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    const int type = value.typeId();
    // Lists and maps are refused even where they could convert to text, so a setting of the wrong
    // shape falls back to the default.
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList
        || type == QMetaType::QVariantMap || type == QMetaType::QVariantHash
        || !value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

QVariant stored(const QString &key)
{
    // Each read opens a fresh AppSettings, so every getter sees the stored value with no copy
    // cached here.
    AppSettings settings;
    return settings.value(key);
}

// Stored value, else the registered default, else `fallback`.
bool readBool(const QString &key, bool fallback = false)
{
    if (const auto value = parseBool(stored(key)))
        return *value;
    // A stored value that fails to parse is skipped rather than read as false.
    return parseBool(registeredDefault(key)).value_or(fallback);
}

int readInt(const QString &key)
{
    if (const auto value = parseInt(stored(key)))
        return *value;
    return parseInt(registeredDefault(key)).value_or(0);
}

QString readString(const QString &key)
{
    if (const auto value = parseString(stored(key)))
        return *value;
    return parseString(registeredDefault(key)).value_or(QString());
}
} // namespace

Preferences::Preferences(QObject *parent)
    : QObject(parent)
{
}

QVariant Preferences::value(const QString &key)
{
    const QVariant value = stored(key);
    // Unlike the typed getters, this returns the raw stored variant without parsing it.
    return value.isValid() ? value : registeredDefault(key);
}

void Preferences::setValue(const QString &key, const QVariant &value)
{
    AppSettings settings;
    settings.setValue(key, value);
}

void Preferences::registerDefaults(const QVariantMap &defaults)
{
    QMutexLocker lock(&defaultsLock);
    // Registrations merge key by key: a later one overwrites the same key and leaves other keys in
    // place.
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        defaultsStore().insert(it.key(), it.value());
}

QVariantMap Preferences::registeredDefaults()
{
    QMutexLocker lock(&defaultsLock);
    return defaultsStore();
}

void Preferences::clearRegisteredDefaults()
{
    QMutexLocker lock(&defaultsLock);
    defaultsStore().clear();
}

QVariantMap Preferences::defaultValues()
{
    // Example: a screen height of 800 with a tile side of 60 gives tiles = 800 / 60 * 2 = 26 after
    // truncation, and rows = 800 / 30 = 26.
    const double height = DeviceHelper::getScreenSize().height();
    const double tileSide = DeviceHelper::isIPHONE() ? 60.0 : 65.0;
    return {
        { QStringLiteral("tiles"), static_cast<int>(height / tileSide * 2) },
        { QStringLiteral("rows"), static_cast<int>(height / 30) },
        { QStringLiteral("sslvalidation"), true },
        { QStringLiteral("statusbar"), false },
        { QStringLiteral("firstlaunch"), true },
        { QStringLiteral("listenerPort"), 12345 },
        { QStringLiteral("autofitfont"), true },
        { QStringLiteral("imagetheme"), QStringLiteral("Blue") },
        { QStringLiteral("bartheme"), QStringLiteral("Blue") },
        { QStringLiteral("ioslanguage"), true },
        { QStringLiteral("background"), QStringLiteral("TinyGrid") },
        { QStringLiteral("gradient"), false },
        { QStringLiteral("debug"), false },
        { QStringLiteral("disablebuttonborder"), true },
        { QStringLiteral("tilestheme"), QStringLiteral("Grey") },
    };
}

void Preferences::registerDefaults()
{
    registerDefaults(defaultValues());
}

QStringList Preferences::appleLanguages()
{
    const QVariant languages = stored(QString::fromLatin1(AppleLanguagesKey));
    // An absent key gives an empty list. A stored value is converted with toStringList.
    return languages.isValid() ? languages.toStringList() : QStringList();
}

void Preferences::resetPreferences()
{
    const bool keepFirstLaunch = firstlaunch();
    // The defaults are applied through this object's properties. firstlaunch is read before this
    // call and written back after it, so a reset does not restore its default.
    RunTime::classFromDictionary(defaultValues(), metaObject(), this);
    setFirstlaunch(keepFirstLaunch);
}

int Preferences::tiles() const
{
    return readInt(QStringLiteral("tiles"));
}
void Preferences::setTiles(int value)
{
    setValue(QStringLiteral("tiles"), value);
}

int Preferences::rows() const
{
    return readInt(QStringLiteral("rows"));
}
void Preferences::setRows(int value)
{
    setValue(QStringLiteral("rows"), value);
}

// Without any registered default this still answers true: checking
// certificates is the safe state to be in before start-up has run.
bool Preferences::sslvalidation() const
{
    return readBool(QStringLiteral("sslvalidation"), true);
}
void Preferences::setSslvalidation(bool value)
{
    setValue(QStringLiteral("sslvalidation"), value);
    // This is the only setter that emits a change signal, so listeners hear of validation changes
    // but not of other settings.
    emit sslvalidationChanged(value);
}

bool Preferences::statusbar() const
{
    return readBool(QStringLiteral("statusbar"));
}
void Preferences::setStatusbar(bool value)
{
    setValue(QStringLiteral("statusbar"), value);
}

bool Preferences::firstlaunch() const
{
    return readBool(QStringLiteral("firstlaunch"));
}
void Preferences::setFirstlaunch(bool value)
{
    setValue(QStringLiteral("firstlaunch"), value);
}

int Preferences::listenerPort() const
{
    // With nothing stored or registered this reads 0, readInt's fallback.
    return readInt(QStringLiteral("listenerPort"));
}
void Preferences::setListenerPort(int value)
{
    setValue(QStringLiteral("listenerPort"), value);
}

bool Preferences::autofitfont() const
{
    return readBool(QStringLiteral("autofitfont"));
}
void Preferences::setAutofitfont(bool value)
{
    setValue(QStringLiteral("autofitfont"), value);
}

QString Preferences::imagetheme() const
{
    return readString(QStringLiteral("imagetheme"));
}
void Preferences::setImagetheme(const QString &value)
{
    setValue(QStringLiteral("imagetheme"), value);
}

QString Preferences::bartheme() const
{
    const QString theme = readString(QStringLiteral("bartheme"));
    // A stored "Default" means follow the image theme, so it reads as imagetheme()'s value. Any
    // other name is returned as stored.
    return theme == QLatin1String("Default") ? imagetheme() : theme;
}
void Preferences::setBartheme(const QString &value)
{
    setValue(QStringLiteral("bartheme"), value);
}

bool Preferences::ioslanguage() const
{
    return readBool(QStringLiteral("ioslanguage"));
}
void Preferences::setIoslanguage(bool value)
{
    setValue(QStringLiteral("ioslanguage"), value);
}

QString Preferences::background() const
{
    return readString(QStringLiteral("background"));
}
void Preferences::setBackground(const QString &value)
{
    setValue(QStringLiteral("background"), value);
}

bool Preferences::gradient() const
{
    return readBool(QStringLiteral("gradient"));
}
void Preferences::setGradient(bool value)
{
    setValue(QStringLiteral("gradient"), value);
}

bool Preferences::debug() const
{
    return readBool(QStringLiteral("debug"));
}
void Preferences::setDebug(bool value)
{
    setValue(QStringLiteral("debug"), value);
}

bool Preferences::disablebuttonborder() const
{
    // Answers true whatever the setter stored or the defaults hold.
    return true;
}
void Preferences::setDisablebuttonborder(bool value)
{
    // The value is still stored, and value() returns it, though the getter ignores it.
    setValue(QStringLiteral("disablebuttonborder"), value);
}

QString Preferences::tilestheme() const
{
    return readString(QStringLiteral("tilestheme"));
}
void Preferences::setTilestheme(const QString &value)
{
    setValue(QStringLiteral("tilestheme"), value);
}
