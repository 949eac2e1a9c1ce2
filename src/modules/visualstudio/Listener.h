#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class ListenerAdvertiser;
class ListenerHTTPConnection;
class RequestHandler;

// The device's own HTTP listener, through which a Visual Studio machine's
// bridge streams build output back while a build runs: POST requests to a
// registered path, each body handed as text to the path's handler and
// answered "Received".
//
// Only posts are taken that come from the address the listener was told to
// expect (the Visual Studio machine's; a machine on this device itself may
// use any of the device's addresses), to a registered path exactly (no
// query), with a declared body of at most MaxBody bytes; the body is read as
// UTF-8 with bad bytes replaced. Everything else is refused, and the
// refusals are written to the debug log: the first few of each peer in a
// minute, then their count. A sender that waits for leave to send its body
// (Expect: 100-continue) is told at once: "100 Continue", or the refusal
// when the head already decides it; a refused body that comes all the same
// is read and dropped, so that its sender gets the refusal, not a reset:
// as much as it declared, when that is at most four times MaxBody, else a
// little, and then the connection closes. At most MaxConnections
// connections from one address are open at once, besides those that are
// ending (below); a further one closes that address's
// connection idle longest between requests (never one on which a next
// request has arrived), or, when none is, is answered 503 and closed. A
// connection is closed when it has not sent a whole request head within
// IdleTimeout of opening, or within a second more of its last answer (the
// answers announce IdleTimeout, "Keep-Alive: timeout=5", which the peer
// counts from when they arrive), when its body stalls IdleTimeout, or when
// one request, head and body, takes longer than requestTimeout() from its
// first byte, however its bytes trickle in. A connection whose peer leaves
// more than MaxUnsent bytes of answers untaken is not read until they are
// taken; when the peer takes none of them for requestTimeout(), nothing
// more of it is handled, and the connection closes once the peer has taken
// the answers already made (or none of them for requestTimeout() again):
// the peer can tell which of its posts were taken, those answered. A peer
// that stops sending has every whole request it sent answered before the
// connection closes. A connection that ends, for whatever reason, keeps no
// new post out while it waits for its peer to take its last answers; of one
// address at most MaxConnections are ending, whatever they wait for (past
// it, the one ending longest whose answers the system has all taken is
// closed; when none has, the one ending longest once it has had a second
// to end of itself; past four times the bound, the one ending longest),
// each for endingTimeout() at most in all. A close reads first what the
// peer has sent, when that is little, so that the peer gets an end after
// its answers, not a reset.
//
// One shared instance (singleton(), made on first use); the port is read
// once from the listenerPort preference. It is started by the first build
// and runs until the process ends or stop(); while it runs it is announced
// on the local network as an "_http._tcp" service where an Avahi daemon
// runs (ListenerAdvertiser), and silently not otherwise. The handler map is guarded by
// one lock; handlers are called on the main thread. Main thread for
// start/stop; registration and lookups from any thread.
class Listener : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 MaxBody = 16 * 1024 * 1024;
    static constexpr int MaxConnections = 16;
    static constexpr std::chrono::milliseconds IdleTimeout { 5000 };
    static constexpr std::chrono::milliseconds RequestTimeout { 60000 };
    static constexpr qint64 MaxUnsent = 64 * 1024;
    static constexpr std::chrono::milliseconds EndingTimeout { 180000 };

    // The bound on one request, RequestTimeout unless a test shortened it;
    // it holds for requests begun after the change. Any thread.
    static std::chrono::milliseconds requestTimeout();
    static void setRequestTimeout(std::chrono::milliseconds timeout);
    // The most an ending connection waits for its peer in all,
    // EndingTimeout unless a test shortened it; it holds for connections
    // that begin ending after the change. Any thread.
    static std::chrono::milliseconds endingTimeout();
    static void setEndingTimeout(std::chrono::milliseconds timeout);

    static Listener *singleton();
    ~Listener() override;

    bool isStarted() const { return m_isStarted; }
    qint64 listenerPort() const { return m_listenerPort; }

    // Starts on listenerPort(); nothing while it runs on that port.
    bool start();
    // Starts or restarts on `port`. A port outside 1-65535 or one that cannot
    // be opened is reported in an "Error" alert, and the answer is false.
    bool start(qint64 port);
    void stop();

    void addRequestHandler(const std::shared_ptr<RequestHandler> &handler);
    std::shared_ptr<RequestHandler> addRequestHandler(const QString &name, const QString &path,
        const std::function<void(const QString &)> &dataReceived);
    std::shared_ptr<RequestHandler> addRequestHandler(
        const QString &path, const std::function<void(const QString &)> &dataReceived);
    std::shared_ptr<RequestHandler> handler(const QString &name) const;
    ListenerAdvertiser *advertiser() const { return m_advertiser; }

    // The peer whose posts are taken: an address, or a host name looked up
    // now. A loopback address stands for this device: any of its own
    // addresses is then taken. With the peer comes this device's own address
    // toward it (getIPAddress), the one the system sends from to reach the
    // peer's `port`. `known`, when given, is called on the main thread once
    // both are known: at once for an address, after the look-up for a name
    // (a look-up overtaken by a later call calls it with the later answer).
    // While a name is looked up, the peers taken so far are still taken, so
    // that a build still posting is not cut off. Main thread.
    void expectPeer(
        const QString &host, quint16 port = 0, const std::function<void()> &known = {});
    bool acceptsPeer(const QHostAddress &address) const;

    // The IPv4 address by which this device reaches the expected peer, as
    // text; "error" while no peer is expected, its name is still being looked
    // up, or no IPv4 route leads to it. Any thread.
    static QString getIPAddress();
    // Replaces getIPAddress's answer (an empty text: back to the device's).
    static void setIPAddressOverride(const QString &address);

signals:
    // A request was refused, with why (peer, path as sent, size), or a
    // connection given up on for answers its peer did not take.
    void refused(const QString &reason);

private:
    Listener();
    friend class ListenerHTTPConnection;

    bool m_isStarted = false;
    qint64 m_listenerPort = 12345;
    std::unique_ptr<ListenerHTTPConnection> m_httpServer;
    ListenerAdvertiser *m_advertiser = nullptr;
    mutable QMutex m_lock;
    QHash<QString, std::shared_ptr<RequestHandler>> m_requestHandlers;
    QList<QHostAddress> m_peers;
    bool m_anyLocalPeer = false;
    QString m_ownAddress;
    quint64 m_lookup = 0;
    QList<std::function<void()>> m_awaitingPeer;
};
