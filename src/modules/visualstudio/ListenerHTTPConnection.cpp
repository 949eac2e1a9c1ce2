#include "modules/visualstudio/ListenerHTTPConnection.h"

#include "modules/visualstudio/Listener.h"
#include "modules/visualstudio/RequestHandler.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include <sys/socket.h>

namespace {

// How long a peer may go on sending, or keep unread what it was sent, once
// its connection is ending.
constexpr int LingerMs = 2000;

// Ends the connection once what was written to it is out. The peer may still
// be sending the body it declared: closing while its bytes arrive would reset
// the connection, and the reset can take the answer with it. So this side
// only stops writing once the answer is out, and what still comes is read and
// dropped (by the socket's reader) until the peer closes, or at most
// LingerMs.
void closeGracefully(QTcpSocket *socket)
{
    socket->flush();
    const auto stopWriting = [socket] {
        if (socket->bytesToWrite() == 0 && socket->socketDescriptor() != -1)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    if (socket->bytesToWrite() == 0)
        stopWriting();
    else
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, stopWriting);
    QTimer::singleShot(LingerMs, socket, [socket] { socket->abort(); });
}

void respond(QTcpSocket *socket, const QByteArray &status, bool closes,
    const QByteArray &body = {}, const QByteArray &fields = {})
{
    QByteArray answer = "HTTP/1.1 " + status + "\r\n" + fields;
    if (!body.isEmpty())
        answer += "Content-Type: text/plain\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (closes)
        answer += "Connection: close\r\n";
    socket->write(answer + "\r\n" + body);
}

QHostAddress plainAddress(const QHostAddress &address)
{
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4) : address;
}

} // namespace

ListenerHTTPConnection::ListenerHTTPConnection(Listener *listener)
    : QTcpServer(listener)
    , m_listener(listener)
{
}

bool ListenerHTTPConnection::listenOn(quint16 port, QString *error)
{
    if (listen(QHostAddress::Any, port))
        return true;
    if (error)
        *error = errorString();
    return false;
}

void ListenerHTTPConnection::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const QHostAddress peer = plainAddress(socket->peerAddress());
    if (!m_listener->acceptsPeer(peer)) {
        emit m_listener->refused(QStringLiteral("peer %1").arg(peer.toString()));
        socket->abort();
        socket->deleteLater();
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (connectionsFrom(peer) >= Listener::MaxConnections) {
        emit m_listener->refused(QStringLiteral("too many connections"));
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        socket->readAll();
        respond(socket, "503 Service Unavailable", true);
        closeGracefully(socket);
        return;
    }
    Flow flow;
    flow.peer = peer;
    flow.deadline = new QTimer(socket);
    flow.deadline->setSingleShot(true);
    flow.deadline->setInterval(Listener::IdleTimeout);
    connect(flow.deadline, &QTimer::timeout, this, [this, socket] { timeOut(socket); });
    flow.deadline->start();
    m_flows.insert(socket, flow);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_flows.remove(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
}

void ListenerHTTPConnection::readFrom(QTcpSocket *socket)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end() || found->ending) {
        socket->readAll();
        return;
    }
    const QList<ListenerRequestReader::Verdict> verdicts = found->reader.read(socket->readAll());
    // The time allowed runs from the last answer, and from the last bytes of
    // a body under way.
    if (!verdicts.isEmpty() || found->reader.isWithinBody())
        found->deadline->start();
    for (const ListenerRequestReader::Verdict &verdict : verdicts) {
        if (verdict.isRefused()) {
            const QPointer<QTcpSocket> alive(socket);
            emit m_listener->refused(verdict.reason);
            if (alive)
                end(socket, verdict.refusal);
            return;
        }
        if (!answer(socket, verdict))
            return;
        if (verdict.closes) {
            end(socket);
            return;
        }
    }
}

bool ListenerHTTPConnection::answer(
    QTcpSocket *socket, const ListenerRequestReader::Verdict &request)
{
    const QPointer<ListenerHTTPConnection> self(this);
    const QPointer<QTcpSocket> alive(socket);
    const auto goesOn = [&self, &alive] { return self && alive; };
    // A handler of `refused` may end the listener, or the connection.
    const auto refuse = [&](const QString &reason, const QByteArray &status,
                            const QByteArray &fields = {}) {
        emit m_listener->refused(reason);
        if (goesOn())
            respond(socket, status, request.closes, {}, fields);
        return goesOn();
    };
    const QHostAddress peer = plainAddress(socket->peerAddress());
    if (!m_listener->acceptsPeer(peer))
        return refuse(QStringLiteral("peer %1").arg(peer.toString()), "403 Forbidden");
    const QUrl url = QUrl::fromEncoded(request.target);
    // Only the exact path: a query makes it another request.
    const std::shared_ptr<RequestHandler> handler
        = url.hasQuery() || url.hasFragment() ? nullptr : m_listener->handler(url.path());
    if (!handler)
        return refuse(QStringLiteral("path %1").arg(url.toString()), "404 Not Found");
    if (request.method != "POST")
        return refuse(QStringLiteral("method"), "405 Method Not Allowed", "Allow: POST\r\n");
    if (!request.body.isEmpty()) {
        // Bad bytes become U+FFFD: the output is still shown.
        const QString text = QString::fromUtf8(request.body);
        if (handler->dataReceived())
            handler->dataReceived()(text);
        handler->handleRequest(text);
    }
    if (goesOn())
        respond(socket, "200 OK", request.closes, QByteArrayLiteral("Received"));
    return goesOn();
}

void ListenerHTTPConnection::timeOut(QTcpSocket *socket)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end() || found->ending)
        return;
    if (!found->reader.isWithinRequest()) {
        end(socket);
        return;
    }
    const QPointer<QTcpSocket> alive(socket);
    emit m_listener->refused(QStringLiteral("request not sent in time"));
    if (alive)
        end(socket, "408 Request Timeout");
}

void ListenerHTTPConnection::end(QTcpSocket *socket, const QByteArray &refusal)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end() || found->ending)
        return;
    found->ending = true;
    found->deadline->stop();
    socket->readAll();
    if (!refusal.isEmpty())
        respond(socket, refusal, true);
    closeGracefully(socket);
}

int ListenerHTTPConnection::connectionsFrom(const QHostAddress &peer) const
{
    // One that is ending is gone within LingerMs whatever the peer does.
    return int(std::count_if(m_flows.cbegin(), m_flows.cend(),
        [&peer](const Flow &flow) { return !flow.ending && flow.peer == peer; }));
}
