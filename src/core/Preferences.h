#pragma once

#include <QObject>
#include <QVariant>

// The user's settings, each one key of the settings store with a registered
// default. Every read goes to the store, nothing is cached. Owned by the
// application delegate; callable from any thread.
class Preferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool sslvalidation READ sslvalidation WRITE setSslvalidation)
    Q_PROPERTY(bool debug READ debug WRITE setDebug)
public:
    Q_INVOKABLE explicit Preferences(QObject *parent = nullptr);

    bool sslvalidation() const;
    void setSslvalidation(bool value);
    bool debug() const;
    void setDebug(bool value);

    // A stored value, or the registered default of the key.
    static QVariant value(const QString &key);
    static void setValue(const QString &key, const QVariant &value);
    static void registerDefaults(const QVariantMap &defaults);
    static QVariantMap registeredDefaults();
};
