#pragma once

#include "bridge/BridgeCaller.h"

#include <QMutex>
#include <QPointer>

// The bridge client's class-level state: the two tokens, the addresses of
// the logged-in bridge and the configuration with its listener. Written on
// the main thread; synchronous calls read it from worker threads, hence the
// lock. One instance for the process (instance()); any thread.
class BridgeCallerState
{
public:
    static BridgeCallerState &instance();

    BridgeCaller::Configuration configuration();
    // Stores the configuration and tells the listener when it changed.
    void setConfiguration(const BridgeCaller::Configuration &configuration);
    void setListener(QObject *context, const BridgeCaller::ConfigurationListener &listener);

    QString token();
    void setToken(const QString &token);
    QString appToken();
    void setAppToken(const QString &token);
    QString urlBridge();
    QString urlBridgeMatrix();
    void setUrls(const QString &urlBridge, const QString &urlBridgeMatrix);

    // The time-out of a configuration in milliseconds: its seconds, or 60
    // when it has none or a value that is no positive number; a day at most.
    static int timeoutMilliseconds(const QVariant &timeOut);

private:
    BridgeCallerState() = default;

    QMutex m_lock;
    QString m_token;
    QString m_appToken;
    QString m_urlBridge;
    QString m_urlBridgeMatrix;
    BridgeCaller::Configuration m_configuration;
    QPointer<QObject> m_listenerContext;
    BridgeCaller::ConfigurationListener m_listener;
};
