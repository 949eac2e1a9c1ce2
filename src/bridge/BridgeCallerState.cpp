/*
 * Holds the bridge client's process-wide settings behind one mutex: each getter copies a field out
 * under the lock and each setter writes under it, so worker threads always read a whole value.
 * Only setConfiguration calls back out, to the listener registered through setListener, and only
 * when the configuration really changed.
 */
#include "bridge/BridgeCallerState.h"

namespace {

// Without a bridge login (or with a record that has none) a call still ends.
constexpr int DefaultTimeoutSeconds = 60;

} // namespace

BridgeCallerState &BridgeCallerState::instance()
{
    // A function-local static is built on first use, and C++11 makes that first use thread-safe.
    static BridgeCallerState state;
    return state;
}

BridgeCaller::Configuration BridgeCallerState::configuration()
{
    QMutexLocker lock(&m_lock);
    return m_configuration;
}

void BridgeCallerState::setConfiguration(const BridgeCaller::Configuration &configuration)
{
    BridgeCaller::ConfigurationListener listener;
    {
        QMutexLocker lock(&m_lock);
        // An equal configuration returns early, so the listener hears only of real changes.
        if (m_configuration == configuration)
            return;
        m_configuration = configuration;
        // The context is a QPointer, so once its QObject is destroyed it reads null and the stored
        // listener is no longer called.
        if (m_listenerContext)
            listener = m_listener;
    }
    // The listener runs after the lock is released, so a listener that reads or sets this state
    // again cannot deadlock on the mutex.
    if (listener)
        listener(configuration);
}

void BridgeCallerState::setListener(
    QObject *context, const BridgeCaller::ConfigurationListener &listener)
{
    QMutexLocker lock(&m_lock);
    m_listenerContext = context;
    // A null context clears the listener, so passing nullptr unregisters it.
    m_listener = context ? listener : BridgeCaller::ConfigurationListener();
}

QString BridgeCallerState::token()
{
    QMutexLocker lock(&m_lock);
    return m_token;
}

void BridgeCallerState::setToken(const QString &token)
{
    QMutexLocker lock(&m_lock);
    m_token = token;
}

QString BridgeCallerState::appToken()
{
    QMutexLocker lock(&m_lock);
    return m_appToken;
}

void BridgeCallerState::setAppToken(const QString &token)
{
    QMutexLocker lock(&m_lock);
    m_appToken = token;
}

QString BridgeCallerState::urlBridge()
{
    QMutexLocker lock(&m_lock);
    return m_urlBridge;
}

QString BridgeCallerState::urlBridgeMatrix()
{
    QMutexLocker lock(&m_lock);
    return m_urlBridgeMatrix;
}

void BridgeCallerState::setUrls(const QString &urlBridge, const QString &urlBridgeMatrix)
{
    QMutexLocker lock(&m_lock);
    m_urlBridge = urlBridge;
    m_urlBridgeMatrix = urlBridgeMatrix;
}

int BridgeCallerState::timeoutMilliseconds(const QVariant &timeOut)
{
    // Example: 30.0 gives 30000 and 1.5 gives 1500. Zero, -5, an empty QVariant or text that is no
    // number give 60000. 200000 seconds is capped at 86400 and gives 86400000, which still fits an
    // int.
    bool ok = false;
    const double seconds = timeOut.toDouble(&ok);
    if (!ok || seconds <= 0)
        return DefaultTimeoutSeconds * 1000;
    return int(qMin(seconds, 24.0 * 3600.0) * 1000.0);
}
