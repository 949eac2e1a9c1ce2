/*
 * Holds the state of the one listener: the HTTP server and its advertiser, the handler map, the
 * expected peer's addresses and this device's own address toward that peer. start() opens a
 * ListenerHTTPConnection and announces its port; stop() drops both. expectPeer() fills the peer
 * list, at once for a literal address or localhost, otherwise after an asynchronous host look-up,
 * and acceptsPeer() checks incoming addresses against that list. m_lock guards the handlers, the
 * peers and the own address, which other threads read. The two timeouts are atomics so that any
 * thread may read them.
 */
#include "modules/visualstudio/Listener.h"

#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"
#include "modules/visualstudio/ListenerAdvertiser.h"
#include "modules/visualstudio/ListenerHTTPConnection.h"
#include "modules/visualstudio/RequestHandler.h"
#include "utilities/MessageHelper.h"

#include <QHostInfo>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QPointer>
#include <QUdpSocket>

#include <atomic>
#include <utility>

namespace {

// Empty means no override, and getIPAddress then reports the address toward the peer.
QString &ipOverride()
{
    static QString address;
    return address;
}

// Starts at the class constant; the setters store milliseconds here, and readers load them
// atomically.
std::atomic<qint64> &requestTimeoutMs()
{
    static std::atomic<qint64> timeout { Listener::RequestTimeout.count() };
    return timeout;
}

std::atomic<qint64> &endingTimeoutMs()
{
    static std::atomic<qint64> timeout { Listener::EndingTimeout.count() };
    return timeout;
}

// The IPv4 address this device sends from to reach the first of `peers` that
// an IPv4 route leads to; empty when none does. A datagram socket "connected"
// to the peer sends nothing: the system only picks the route and with it the
// local address, which is the one the peer can answer, whichever interface
// (a container bridge, a VPN) comes first in the device's list.
QString ownAddressToward(const QList<QHostAddress> &peers, quint16 port)
{
    for (const QHostAddress &peer : peers) {
        bool isIPv4 = false;
        const quint32 ipv4 = peer.toIPv4Address(&isIPv4);
        if (!isIPv4)
            continue;
        // A fresh probe is made for each peer and is closed at the end of its iteration.
        QUdpSocket probe;
        probe.connectToHost(QHostAddress(ipv4), port);
        if (probe.state() != QAbstractSocket::ConnectedState)
            continue;
        const QHostAddress own = probe.localAddress();
        // AnyIPv4 names no usable local address, so the next peer is tried.
        if (own.protocol() == QAbstractSocket::IPv4Protocol && own != QHostAddress::AnyIPv4)
            return own.toString();
    }
    return QString();
}

} // namespace

Listener *Listener::singleton()
{
    // The mutex makes sure the instance is created once, even when several threads ask for it at
    // the same time.
    static QMutex creation;
    QMutexLocker locker(&creation);
    static Listener *instance = nullptr;
    if (!instance)
        instance = new Listener;
    return instance;
}

Listener::Listener()
    : m_advertiser(new ListenerAdvertiser(this))
{
    // With no app delegate or no preferences, the port stays at 12345.
    const TrelkAppDelegate *app = TrelkAppDelegate::ApplicationDelegate();
    const Preferences *preferences = app ? app->currentPreferences() : nullptr;
    if (preferences)
        m_listenerPort = preferences->listenerPort();
}

Listener::~Listener() = default;

bool Listener::start()
{
    return start(m_listenerPort);
}

bool Listener::start(qint64 port)
{
    // An out-of-range port is reported and nothing changes, so a server already running keeps
    // running.
    if (port < 1 || port > 65535) {
        MessageHelper::ShowMessage(
            tr("The listener port %1 is not a port: set one from 1 to 65535 in the settings.")
                .arg(port),
            true);
        return false;
    }
    // When already running, the same port is kept as it is. A different port closes the running
    // server first, so a failed restart leaves none running.
    if (m_isStarted && m_httpServer) {
        if (port == m_listenerPort)
            return true;
        m_httpServer.reset();
    }
    m_isStarted = false;
    auto server = std::make_unique<ListenerHTTPConnection>(this);
    QString error;
    if (!server->listenOn(quint16(port), &error)) {
        // A failed start withdraws any announcement, so no port is advertised that nothing listens
        // on.
        m_advertiser->withdraw();
        MessageHelper::ShowMessage(
            tr("The build listener could not start on port %1: %2").arg(port).arg(error), true);
        return false;
    }
    m_httpServer = std::move(server);
    m_isStarted = true;
    m_listenerPort = port;
    m_advertiser->advertise(quint16(port));
    return true;
}

void Listener::stop()
{
    m_httpServer.reset();
    m_isStarted = false;
    m_advertiser->withdraw();
}

void Listener::addRequestHandler(const std::shared_ptr<RequestHandler> &handler)
{
    if (!handler)
        return;
    QMutexLocker locker(&m_lock);
    // A handler with the same name replaces the earlier one.
    m_requestHandlers.insert(handler->name(), handler);
}

std::shared_ptr<RequestHandler> Listener::addRequestHandler(const QString &name,
    const QString &path, const std::function<void(const QString &)> &dataReceived)
{
    auto handler = std::make_shared<RequestHandler>(name, path, dataReceived);
    addRequestHandler(handler);
    return handler;
}

std::shared_ptr<RequestHandler> Listener::addRequestHandler(
    const QString &path, const std::function<void(const QString &)> &dataReceived)
{
    // The path also serves as the handler's name.
    return addRequestHandler(path, path, dataReceived);
}

std::shared_ptr<RequestHandler> Listener::handler(const QString &name) const
{
    QMutexLocker locker(&m_lock);
    return m_requestHandlers.value(name);
}

void Listener::expectPeer(const QString &host, quint16 port, const std::function<void()> &known)
{
    // Callbacks collect until an answer arrives, so every call made during one look-up is told of
    // the same result.
    if (known)
        m_awaitingPeer.append(known);
    // Each call numbers its look-up, and only the answer for the latest number is taken. An older
    // answer that arrives late therefore cannot replace a newer peer.
    const quint64 lookup = ++m_lookup;
    // Works out the own address before locking, since the probes need no lock, then replaces the
    // peer list whole. A loopback peer sets m_anyLocalPeer, which lets acceptsPeer take any of the
    // device's own addresses.
    const auto take = [this, port](const QList<QHostAddress> &addresses) {
        const QString own = ownAddressToward(addresses, port);
        QMutexLocker locker(&m_lock);
        m_peers.clear();
        m_anyLocalPeer = false;
        for (const QHostAddress &address : addresses) {
            m_peers.append(address);
            if (address.isLoopback())
                m_anyLocalPeer = true;
        }
        m_ownAddress = own;
    };
    const auto tell = [this] {
        // The list is emptied before the calls, so a callback that calls expectPeer again adds to
        // a fresh list and is not run twice.
        const QList<std::function<void()>> awaiting = std::exchange(m_awaitingPeer, {});
        for (const std::function<void()> &call : awaiting)
            call();
    };
    QHostAddress address;
    // An empty host clears the peers: acceptsPeer then refuses every address, and getIPAddress
    // gives "error" unless overridden.
    if (host.isEmpty()) {
        take({});
        tell();
        return;
    }
    if (address.setAddress(host)) {
        take({ address });
        tell();
        return;
    }
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        take({ QHostAddress(QHostAddress::LocalHost) });
        tell();
        return;
    }
    {
        // Unknown until the answer; the peers stay.
        QMutexLocker locker(&m_lock);
        m_ownAddress.clear();
    }
    QPointer<Listener> self(this);
    // The answer is dropped if the listener is gone or a later call has raised m_lookup.
    QHostInfo::lookupHost(host, this, [self, lookup, take, tell](const QHostInfo &info) {
        if (self && self->m_lookup == lookup) {
            take(info.addresses());
            tell();
        }
    });
}

bool Listener::acceptsPeer(const QHostAddress &peer) const
{
    QMutexLocker locker(&m_lock);
    bool mapped = false;
    const QHostAddress v4(peer.toIPv4Address(&mapped));
    const QHostAddress address = mapped ? v4 : peer;
    for (const QHostAddress &known : m_peers) {
        if (known.isEqual(address, QHostAddress::TolerantConversion))
            return true;
    }
    // With a loopback peer expected, any address of this device is accepted, because a local
    // sender may send from any of them.
    if (m_anyLocalPeer) {
        if (address.isLoopback())
            return true;
        for (const QHostAddress &own : QNetworkInterface::allAddresses()) {
            if (own.isEqual(address, QHostAddress::TolerantConversion))
                return true;
        }
    }
    return false;
}

QString Listener::getIPAddress()
{
    // The override wins, even while no peer is expected.
    if (!ipOverride().isEmpty())
        return ipOverride();
    const Listener *listener = singleton();
    QMutexLocker locker(&listener->m_lock);
    return listener->m_ownAddress.isEmpty() ? QStringLiteral("error") : listener->m_ownAddress;
}

void Listener::setIPAddressOverride(const QString &address)
{
    ipOverride() = address;
}

std::chrono::milliseconds Listener::requestTimeout()
{
    return std::chrono::milliseconds(requestTimeoutMs().load());
}

void Listener::setRequestTimeout(std::chrono::milliseconds timeout)
{
    requestTimeoutMs() = timeout.count();
}

std::chrono::milliseconds Listener::endingTimeout()
{
    return std::chrono::milliseconds(endingTimeoutMs().load());
}

void Listener::setEndingTimeout(std::chrono::milliseconds timeout)
{
    endingTimeoutMs() = timeout.count();
}
