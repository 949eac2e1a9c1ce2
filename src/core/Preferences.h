#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// The user's settings, each one key of the settings store with a registered
// default. Every read goes to the store, nothing is cached, and every write
// goes to the store at once. One instance, owned by the application delegate
// (currentPreferences); the store may be read from any thread, so the debug
// log may read `debug` wherever it logs from.
//
// A value that does not convert to its key's type (a hand-edited settings
// file) reads as the key's registered default rather than as garbage.
class Preferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int tiles READ tiles WRITE setTiles)
    Q_PROPERTY(int rows READ rows WRITE setRows)
    Q_PROPERTY(bool sslvalidation READ sslvalidation WRITE setSslvalidation)
    Q_PROPERTY(bool statusbar READ statusbar WRITE setStatusbar)
    Q_PROPERTY(bool firstlaunch READ firstlaunch WRITE setFirstlaunch)
    Q_PROPERTY(int listenerPort READ listenerPort WRITE setListenerPort)
    Q_PROPERTY(bool autofitfont READ autofitfont WRITE setAutofitfont)
    Q_PROPERTY(QString imagetheme READ imagetheme WRITE setImagetheme)
    Q_PROPERTY(QString bartheme READ bartheme WRITE setBartheme)
    Q_PROPERTY(bool ioslanguage READ ioslanguage WRITE setIoslanguage)
    Q_PROPERTY(QString background READ background WRITE setBackground)
    Q_PROPERTY(bool gradient READ gradient WRITE setGradient)
    Q_PROPERTY(bool debug READ debug WRITE setDebug)
    Q_PROPERTY(bool disablebuttonborder READ disablebuttonborder WRITE setDisablebuttonborder)
    Q_PROPERTY(QString tilestheme READ tilestheme WRITE setTilestheme)
public:
    Q_INVOKABLE explicit Preferences(QObject *parent = nullptr);

    int tiles() const;
    void setTiles(int value);
    int rows() const;
    void setRows(int value);
    bool sslvalidation() const;
    void setSslvalidation(bool value);
    bool statusbar() const;
    void setStatusbar(bool value);
    bool firstlaunch() const;
    void setFirstlaunch(bool value);
    int listenerPort() const;
    void setListenerPort(int value);
    bool autofitfont() const;
    void setAutofitfont(bool value);
    QString imagetheme() const;
    void setImagetheme(const QString &value);
    // The stored "Default" stands for the image theme.
    QString bartheme() const;
    void setBartheme(const QString &value);
    bool ioslanguage() const;
    void setIoslanguage(bool value);
    QString background() const;
    void setBackground(const QString &value);
    bool gradient() const;
    void setGradient(bool value);
    bool debug() const;
    void setDebug(bool value);
    // Always true: buttons are drawn without the bordered image whatever is stored.
    bool disablebuttonborder() const;
    void setDisablebuttonborder(bool value);
    QString tilestheme() const;
    void setTilestheme(const QString &value);

    // The system key of the interface languages for the next start, first
    // the preferred one; the settings form writes ["en"] or removes it.
    static constexpr const char *AppleLanguagesKey = "AppleLanguages";
    // The stored languages, empty when the device's language is to be used.
    static QStringList appleLanguages();

    // Restores every key to its default (tiles and rows for the screen of the
    // moment) but keeps firstlaunch.
    void resetPreferences();

    // The fifteen keys with their defaults, computed now from the device's
    // idiom and screen height.
    static QVariantMap defaultValues();
    // Registers defaultValues() as the store's defaults.
    static void registerDefaults();

    // A stored value, or the registered default of the key.
    static QVariant value(const QString &key);
    static void setValue(const QString &key, const QVariant &value);
    // Adds to (or replaces in) the registered defaults.
    static void registerDefaults(const QVariantMap &defaults);
    static QVariantMap registeredDefaults();
    // Forgets every registered default (tests start from a clean store).
    static void clearRegisteredDefaults();

signals:
    // Through this object's setter (the settings form, resetPreferences).
    void sslvalidationChanged(bool value);
};
