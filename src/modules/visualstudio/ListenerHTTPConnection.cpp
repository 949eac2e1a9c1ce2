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
// What a connection's socket holds unread at most: past it the system holds
// the peer's bytes, and then the peer.
constexpr qint64 ReadBuffer = 256 * 1024;
// How much of what was read is framed at a time: the answers to one piece's
// requests stay small beside Listener::MaxUnsent.
constexpr qsizetype ReadPiece = 8 * 1024;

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
    // A connection kept open says how long it may sit idle, so that a
    // client does not send on it just as it is closed.
    if (closes)
        answer += "Connection: close\r\n";
    else
        answer += "Keep-Alive: timeout="
            + QByteArray::number(qint64(Listener::IdleTimeout.count() / 1000)) + "\r\n";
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
    if (connectionsFrom(peer) >= Listener::MaxConnections && !closeLongestIdle(peer)) {
        emit m_listener->refused(QStringLiteral("too many connections"));
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        socket->readAll();
        respond(socket, "503 Service Unavailable", true);
        closeGracefully(socket);
        return;
    }
    socket->setReadBufferSize(ReadBuffer);
    Flow flow;
    flow.peer = peer;
    flow.deadline = new QTimer(socket);
    flow.deadline->setSingleShot(true);
    flow.deadline->setInterval(Listener::IdleTimeout);
    connect(flow.deadline, &QTimer::timeout, this, [this, socket] { timeOut(socket); });
    flow.deadline->start();
    flow.requestDeadline = new QTimer(socket);
    flow.requestDeadline->setSingleShot(true);
    connect(flow.requestDeadline, &QTimer::timeout, this, [this, socket] { timeOut(socket); });
    m_flows.insert(socket, flow);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_flows.remove(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    // A connection left unread for its untaken answers goes on once they
    // are taken.
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        const auto found = m_flows.constFind(socket);
        if (found != m_flows.cend() && found->paused
            && socket->bytesToWrite() <= Listener::MaxUnsent)
            readFrom(socket);
    });
}

void ListenerHTTPConnection::readFrom(QTcpSocket *socket)
{
    for (;;) {
        // Found afresh each time: a handler may do anything.
        const auto found = m_flows.find(socket);
        if (found == m_flows.end() || found->ending) {
            socket->readAll();
            return;
        }
        // A peer that does not take its answers is not read meanwhile: its
        // next requests wait, here, in the socket and then at the peer.
        found->paused = socket->bytesToWrite() > Listener::MaxUnsent;
        if (found->paused)
            return;
        if (found->unreadAt == found->unread.size()) {
            found->unread = socket->readAll();
            found->unreadAt = 0;
            if (found->unread.isEmpty())
                return;
        }
        const QByteArrayView piece
            = QByteArrayView(found->unread)
                  .sliced(found->unreadAt)
                  .first(std::min(ReadPiece, found->unread.size() - found->unreadAt));
        found->unreadAt += piece.size();
        const QList<ListenerRequestReader::Verdict> verdicts = found->reader.read(piece);
        const bool requestEnded = std::any_of(
            verdicts.cbegin(), verdicts.cend(), [](const ListenerRequestReader::Verdict &verdict) {
                return !verdict.expectsContinue;
            });
        // The time allowed runs from the last answer, and from the last bytes
        // of a body under way; a request's whole time from its first bytes.
        if (!verdicts.isEmpty() || found->reader.isWithinBody())
            found->deadline->start();
        if (!found->reader.isWithinRequest())
            found->requestDeadline->stop();
        else if (requestEnded || !found->requestDeadline->isActive())
            found->requestDeadline->start(Listener::requestTimeout());
        for (const ListenerRequestReader::Verdict &verdict : verdicts) {
            if (verdict.isRefused()) {
                const QPointer<QTcpSocket> alive(socket);
                emit m_listener->refused(verdict.reason);
                if (alive)
                    end(socket, verdict.refusal);
                return;
            }
            if (verdict.expectsContinue) {
                if (!answerHead(socket, verdict))
                    return;
                continue;
            }
            if (!answer(socket, verdict))
                return;
            if (verdict.closes) {
                end(socket);
                return;
            }
        }
    }
}

ListenerHTTPConnection::Judgement ListenerHTTPConnection::judge(
    QTcpSocket *socket, const ListenerRequestReader::Verdict &request) const
{
    const QHostAddress peer = plainAddress(socket->peerAddress());
    if (!m_listener->acceptsPeer(peer))
        return { nullptr, "403 Forbidden", {}, QStringLiteral("peer %1").arg(peer.toString()) };
    const QUrl url = QUrl::fromEncoded(request.target);
    // Only the exact path: a query makes it another request.
    std::shared_ptr<RequestHandler> handler
        = url.hasQuery() || url.hasFragment() ? nullptr : m_listener->handler(url.path());
    if (!handler)
        return { nullptr, "404 Not Found", {}, QStringLiteral("path %1").arg(url.toString()) };
    if (request.method != "POST")
        return { nullptr, "405 Method Not Allowed", "Allow: POST\r\n", QStringLiteral("method") };
    return { std::move(handler), {}, {}, {} };
}

bool ListenerHTTPConnection::answerHead(
    QTcpSocket *socket, const ListenerRequestReader::Verdict &head)
{
    const Judgement judgement = judge(socket, head);
    if (judgement.handler) {
        socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        return true;
    }
    // Refused before its body, which the peer then need not send: what it
    // sends all the same is not read, and the connection ends.
    const QPointer<QTcpSocket> alive(socket);
    emit m_listener->refused(judgement.reason);
    if (alive)
        end(socket, judgement.status, judgement.fields);
    return false;
}

bool ListenerHTTPConnection::answer(
    QTcpSocket *socket, const ListenerRequestReader::Verdict &request)
{
    const QPointer<ListenerHTTPConnection> self(this);
    const QPointer<QTcpSocket> alive(socket);
    const auto goesOn = [&self, &alive] { return self && alive; };
    const Judgement judgement = judge(socket, request);
    if (!judgement.handler) {
        // A handler of `refused` may end the listener, or the connection.
        emit m_listener->refused(judgement.reason);
        if (goesOn())
            respond(socket, judgement.status, request.closes, {}, judgement.fields);
    } else {
        if (!request.body.isEmpty()) {
            // Bad bytes become U+FFFD: the output is still shown.
            const QString text = QString::fromUtf8(request.body);
            if (judgement.handler->dataReceived())
                judgement.handler->dataReceived()(text);
            judgement.handler->handleRequest(text);
        }
        if (goesOn())
            respond(socket, "200 OK", request.closes, QByteArrayLiteral("Received"));
    }
    if (!goesOn())
        return false;
    if (const auto found = m_flows.find(socket); found != m_flows.end())
        found->sinceAnswer.start();
    return true;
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

void ListenerHTTPConnection::end(
    QTcpSocket *socket, const QByteArray &refusal, const QByteArray &fields)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end() || found->ending)
        return;
    found->ending = true;
    found->deadline->stop();
    found->requestDeadline->stop();
    socket->readAll();
    if (!refusal.isEmpty())
        respond(socket, refusal, true, {}, fields);
    closeGracefully(socket);
}

int ListenerHTTPConnection::connectionsFrom(const QHostAddress &peer) const
{
    // One that is ending is gone within LingerMs whatever the peer does.
    return int(std::count_if(m_flows.cbegin(), m_flows.cend(),
        [&peer](const Flow &flow) { return !flow.ending && flow.peer == peer; }));
}

bool ListenerHTTPConnection::closeLongestIdle(const QHostAddress &peer)
{
    QTcpSocket *longest = nullptr;
    qint64 longestIdle = -1;
    for (auto it = m_flows.cbegin(); it != m_flows.cend(); ++it) {
        const Flow &flow = it.value();
        QTcpSocket *socket = it.key();
        // Between requests: answered, with nothing of a next request read
        // or waiting to be, and nothing waiting to go out.
        if (flow.ending || flow.peer != peer || !flow.sinceAnswer.isValid()
            || flow.reader.isWithinRequest() || flow.unreadAt < flow.unread.size()
            || socket->bytesAvailable() > 0 || socket->bytesToWrite() > 0)
            continue;
        if (flow.sinceAnswer.elapsed() > longestIdle) {
            longestIdle = flow.sinceAnswer.elapsed();
            longest = socket;
        }
    }
    if (!longest)
        return false;
    end(longest);
    return true;
}
