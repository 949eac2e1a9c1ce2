#include "modules/visualstudio/ListenerHTTPConnection.h"

#include "modules/visualstudio/Listener.h"
#include "modules/visualstudio/ListenerSocket.h"
#include "modules/visualstudio/RequestHandler.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// How long a connection that is ending, its last answer taken and nothing
// more of a request to come, waits at most for its peer to go away.
constexpr std::chrono::milliseconds Linger { 2000 };
// How long a connection that has just ended is left to end of itself before
// the bound on a peer's ending connections may close it: its last answers
// are on their way, and a peer that reads takes them well within it.
constexpr std::chrono::milliseconds EndingGrace { 1000 };
// How many of a peer's ending connections are kept at most, whatever they
// wait for and however young they are: past it the one ending longest is
// closed, in its grace or not.
constexpr int EndingCeiling = 4 * Listener::MaxConnections;
// What the closes of one pass of the event loop read at most of what their
// peers sent (a close reads it so that it is an end, not a reset); a close
// that finds more waiting than is left of it reads nothing and resets.
constexpr qint64 ReadAtClosePerPass = 2 * 1024 * 1024;
// How often an ending connection whose last answers the system still holds
// looks at how much of them its peer has taken: nothing tells of it.
constexpr std::chrono::milliseconds TakenPoll { 100 };
// How much longer than its answers announce a kept connection may sit idle
// before it is closed: the peer counts from when an answer reaches it, and
// may send just as its time runs out.
constexpr std::chrono::milliseconds KeepAliveGrace { 1000 };
// What a connection's socket holds unread at most: past it the system holds
// the peer's bytes, and then the peer.
constexpr qint64 ReadBuffer = 256 * 1024;
// How much of what was read is framed at a time: the answers to one piece's
// requests stay small beside Listener::MaxUnsent.
constexpr qsizetype ReadPiece = 8 * 1024;
// What is read and dropped at most of a refused body its head declared:
// past a few times the largest body taken, the peer is sending no build's
// output, and only StrayBytes are read. Also what is read and dropped at
// most of the requests a peer sent after the listener stopped handling them
// for its untaken answers, so that the connection ends cleanly behind them.
constexpr qint64 MaxDropped = 4 * Listener::MaxBody;
// What is read and dropped at most of a peer that goes on sending once
// nothing more of its request is known to come: after its last answer, a
// refused body it declared, or a refused head whose body's length is not
// known (whatever comes may be anything, without end).
constexpr qint64 StrayBytes = 256 * 1024;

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

// The deadlines never come early: a peer told it may sit idle five seconds
// must not find the connection closed at four and three quarters.
QTimer *newDeadline(QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

// The idle time allowed from now: within a request, Listener::IdleTimeout;
// between requests, the time the answers announce and a little more.
std::chrono::milliseconds waitingTime(const ListenerRequestReader &reader)
{
    return reader.isWithinRequest() ? Listener::IdleTimeout
                                    : Listener::IdleTimeout + KeepAliveGrace;
}

} // namespace

ListenerHTTPConnection::ListenerHTTPConnection(Listener *listener)
    : QTcpServer(listener)
    , m_listener(listener)
    , m_readAtCloseLeft(ReadAtClosePerPass)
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
    auto *socket = new ListenerSocket(this);
    if (!socket->take(descriptor)) {
        delete socket;
        return;
    }
    const QHostAddress peer = plainAddress(socket->peerAddress());
    if (!m_listener->acceptsPeer(peer)) {
        const QPointer<ListenerSocket> alive(socket);
        if (refuse(peer, QStringLiteral("peer %1").arg(peer.toString())) && alive) {
            endSocket(socket);
            socket->deleteLater();
        }
        return;
    }
    const bool full = connectionsFrom(peer) >= Listener::MaxConnections && !closeLongestIdle(peer);
    Flow flow;
    flow.peer = peer;
    flow.deadline = newDeadline(socket);
    flow.requestDeadline = newDeadline(socket);
    flow.untaken = newDeadline(socket);
    flow.taking = new QTimer(socket);
    flow.taking->setInterval(TakenPoll);
    flow.endBound = newDeadline(socket);
    connect(flow.deadline, &QTimer::timeout, this, [this, socket] { timeOut(socket); });
    connect(flow.requestDeadline, &QTimer::timeout, this, [this, socket] { timeOut(socket); });
    connect(flow.untaken, &QTimer::timeout, this, [this, socket] { answersUntaken(socket); });
    connect(flow.taking, &QTimer::timeout, this, [this, socket] { taken(socket); });
    connect(flow.endBound, &QTimer::timeout, this, [this, socket] { endedTooLong(socket); });
    m_flows.insert(socket, flow);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_flows.remove(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { sent(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { inputEnds(socket); });
    connect(socket, &ListenerSocket::writeFailed, this, [this, socket] { close(socket); });
    // Also while it ends: what is not read then waits in the system.
    socket->setReadBufferSize(ReadBuffer);
    if (full) {
        const QPointer<ListenerSocket> alive(socket);
        if (refuse(peer, QStringLiteral("too many connections")) && alive)
            end(socket, "503 Service Unavailable");
        return;
    }
    flow.deadline->start(Listener::IdleTimeout);
}

void ListenerHTTPConnection::readFrom(ListenerSocket *socket)
{
    for (;;) {
        // Found afresh each time: a handler may do anything.
        const auto found = m_flows.find(socket);
        if (found == m_flows.end()) {
            socket->readAll();
            return;
        }
        if (found->ending) {
            drop(socket, 0);
            return;
        }
        // A peer that does not take its answers is not read meanwhile: its
        // next requests wait, here, in the socket and then at the peer.
        if (socket->bytesToWrite() > Listener::MaxUnsent) {
            pause(*found);
            return;
        }
        if (found->paused)
            resume(*found);
        if (found->unreadAt == found->unread.size()) {
            found->unread = socket->readAll();
            found->unreadAt = 0;
            if (found->unread.isEmpty()) {
                // All that the peer sent is answered, or is going out.
                if (found->inputEnded)
                    end(socket);
                return;
            }
        }
        const QByteArrayView piece
            = QByteArrayView(found->unread)
                  .sliced(found->unreadAt)
                  .first(std::min(ReadPiece, found->unread.size() - found->unreadAt));
        found->unreadAt += piece.size();
        const QList<ListenerRequestReader::Verdict> verdicts = found->reader.read(piece);
        if (!found->inputEnded) {
            const bool requestEnded = std::any_of(verdicts.cbegin(), verdicts.cend(),
                [](const ListenerRequestReader::Verdict &verdict) {
                    return !verdict.expectsContinue && !verdict.isRefused();
                });
            // The time allowed runs from the last answer, and from the last
            // bytes of a body under way; a request's whole time from its
            // first bytes, also for a refused one whose body may follow.
            if (!verdicts.isEmpty() || found->reader.isWithinBody())
                found->deadline->start(waitingTime(found->reader));
            if (!found->reader.isWithinRequest() && !found->reader.isRefused())
                found->requestDeadline->stop();
            else if (requestEnded || !found->requestDeadline->isActive())
                found->requestDeadline->start(Listener::requestTimeout());
        }
        const QHostAddress peer = found->peer;
        const qint64 bodyLeft = found->reader.bodyLeft();
        for (const ListenerRequestReader::Verdict &verdict : verdicts) {
            if (verdict.isRefused()) {
                const QPointer<QTcpSocket> alive(socket);
                if (refuse(peer, verdict.reason) && alive)
                    end(socket, verdict.refusal, {}, bodyLeft);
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
    const QHostAddress &peer, const ListenerRequestReader::Verdict &request) const
{
    if (!m_listener->acceptsPeer(peer))
        return { nullptr, "403 Forbidden", {}, QStringLiteral("peer %1").arg(peer.toString()) };
    const QUrl url = QUrl::fromEncoded(request.target);
    // Only the exact path: a query makes it another request.
    std::shared_ptr<RequestHandler> handler
        = url.hasQuery() || url.hasFragment() ? nullptr : m_listener->handler(url.path());
    // The target as it was sent (visible ASCII, percent-encoding and all):
    // decoded, it could hold characters that disguise the log line.
    if (!handler)
        return { nullptr, "404 Not Found", {},
            QStringLiteral("path %1").arg(QString::fromLatin1(request.target)) };
    if (request.method != "POST")
        return { nullptr, "405 Method Not Allowed", "Allow: POST\r\n", QStringLiteral("method") };
    return { std::move(handler), {}, {}, {} };
}

bool ListenerHTTPConnection::answerHead(
    ListenerSocket *socket, const ListenerRequestReader::Verdict &head)
{
    const QHostAddress peer = peerOf(socket);
    const Judgement judgement = judge(peer, head);
    if (judgement.handler) {
        socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        return true;
    }
    // Refused before its body, which the peer then need not send; a peer
    // that sends it all the same has it read and dropped.
    const auto found = m_flows.constFind(socket);
    const qint64 bodyLeft = found == m_flows.cend() ? 0 : found->reader.bodyLeft();
    const QPointer<QTcpSocket> alive(socket);
    if (refuse(peer, judgement.reason) && alive)
        end(socket, judgement.status, judgement.fields, bodyLeft);
    return false;
}

bool ListenerHTTPConnection::answer(
    ListenerSocket *socket, const ListenerRequestReader::Verdict &request)
{
    const QPointer<ListenerHTTPConnection> self(this);
    const QPointer<QTcpSocket> alive(socket);
    const auto goesOn = [&self, &alive] { return self && alive; };
    const QHostAddress peer = peerOf(socket);
    const Judgement judgement = judge(peer, request);
    if (!judgement.handler) {
        // A handler of `refused` may end the listener, or the connection.
        refuse(peer, judgement.reason);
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

void ListenerHTTPConnection::pause(Flow &flow)
{
    if (flow.paused)
        return;
    flow.paused = true;
    // The peer is not late in sending: it does not read.
    flow.deadline->stop();
    flow.requestDeadline->stop();
    flow.untaken->start(Listener::requestTimeout());
}

void ListenerHTTPConnection::resume(Flow &flow)
{
    flow.paused = false;
    flow.untaken->stop();
    if (flow.inputEnded)
        return;
    flow.deadline->start(waitingTime(flow.reader));
    if (flow.reader.isWithinRequest())
        flow.requestDeadline->start(Listener::requestTimeout());
}

void ListenerHTTPConnection::sent(ListenerSocket *socket)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end())
        return;
    if (found->untaken->isActive())
        found->untaken->start();
    if (found->ending) {
        settle(socket, *found);
        return;
    }
    // A connection left unread for its untaken answers goes on once they
    // are taken.
    if (found->paused && socket->bytesToWrite() <= Listener::MaxUnsent)
        readFrom(socket);
}

void ListenerHTTPConnection::inputEnds(ListenerSocket *socket)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end())
        return;
    found->inputEnded = true;
    if (found->ending) {
        settle(socket, *found);
        return;
    }
    // Nothing more can come late: what came is answered.
    found->deadline->stop();
    found->requestDeadline->stop();
    readFrom(socket);
}

void ListenerHTTPConnection::timeOut(ListenerSocket *socket)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end())
        return;
    if (found->ending) {
        if (found->lingers) {
            close(socket);
            return;
        }
        // The rest of a refused body stalled, or took longer than the bound
        // of its request: it is waited for no more, the last answers are.
        found->dropLeft = 0;
        settle(socket, *found);
        return;
    }
    if (found->paused || found->inputEnded)
        return;
    if (!found->reader.isWithinRequest()) {
        end(socket);
        return;
    }
    const QHostAddress peer = found->peer;
    const QPointer<QTcpSocket> alive(socket);
    if (refuse(peer, QStringLiteral("request not sent in time")) && alive)
        end(socket, "408 Request Timeout");
}

void ListenerHTTPConnection::answersUntaken(ListenerSocket *socket)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end())
        return;
    const QHostAddress peer = found->peer;
    const QPointer<ListenerSocket> alive(socket);
    const QString untaken = QStringLiteral("answers not taken for %1 s")
                                .arg(double(Listener::requestTimeout().count()) / 1000.0);
    if (found->ending) {
        // Its last answers are not taken either: nothing more is waited
        // for. A peer given up on was told of already.
        if ((found->givenUp
                || refuse(peer, untaken + QStringLiteral("; the connection was closed")))
            && alive)
            close(socket);
        return;
    }
    // Not the peer's sending: its reading. What it sent and is not handled
    // stays unhandled; what was handled is answered, in order, so that the
    // peer can tell the one from the other.
    found->givenUp = true;
    if (refuse(peer, untaken + QStringLiteral("; nothing more of the connection is handled"))
        && alive)
        end(socket);
}

void ListenerHTTPConnection::end(
    ListenerSocket *socket, const QByteArray &refusal, const QByteArray &fields, qint64 dropLeft)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end() || found->ending)
        return;
    found->ending = true;
    found->endingSince.start();
    found->endBound->start(Listener::endingTimeout());
    found->paused = false;
    // A body declared past the bound is not waited for: only a little of it
    // is read, as of one whose length is not known.
    found->dropLeft = dropLeft > MaxDropped ? -1 : dropLeft;
    found->dropBudget
        = found->givenUp ? MaxDropped : std::max<qint64>(found->dropLeft, 0) + StrayBytes;
    found->deadline->stop();
    found->untaken->stop();
    const qint64 unread = found->unread.size() - found->unreadAt;
    found->unread.clear();
    found->unreadAt = 0;
    if (!refusal.isEmpty())
        respond(socket, refusal, true, {}, fields);
    socket->finishWriting();
    const QHostAddress peer = found->peer;
    // Once its grace is over, it may be the one past the bound.
    QTimer::singleShot(EndingGrace, this, [this, peer] { boundEnding(peer); });
    drop(socket, unread);
    boundEnding(peer);
}

void ListenerHTTPConnection::boundEnding(const QHostAddress &peer)
{
    // Past the bound, what the system takes of their answers goes out
    // first: none of them waits for the event loop to send what it could.
    int ending = 0;
    QList<QPointer<ListenerSocket>> unsent;
    for (auto it = m_flows.cbegin(); it != m_flows.cend(); ++it) {
        if (!it->ending || it->peer != peer)
            continue;
        ++ending;
        if (it.key()->bytesToWrite() > 0)
            unsent.append(it.key());
    }
    if (ending <= Listener::MaxConnections)
        return;
    for (const QPointer<ListenerSocket> &socket : unsent) {
        if (socket)
            socket->sendWaiting();
    }
    for (;;) {
        // Of the peer's ending connections: the one ending longest whose
        // answers the system has all taken (its close, what the peer sent
        // read first, is an end that the peer reads after them: nothing is
        // lost), the one ending longest past its grace, and the one ending
        // longest.
        ListenerSocket *taken = nullptr;
        ListenerSocket *pastGrace = nullptr;
        ListenerSocket *longest = nullptr;
        qint64 takenSince = -1;
        qint64 pastGraceSince = -1;
        qint64 longestSince = -1;
        ending = 0;
        for (auto it = m_flows.cbegin(); it != m_flows.cend(); ++it) {
            const Flow &flow = it.value();
            if (!flow.ending || flow.peer != peer)
                continue;
            ++ending;
            const qint64 since = flow.endingSince.elapsed();
            if (since > longestSince) {
                longestSince = since;
                longest = it.key();
            }
            if (since >= EndingGrace.count() && since > pastGraceSince) {
                pastGraceSince = since;
                pastGrace = it.key();
            }
            if (since > takenSince && it.key()->bytesToWrite() == 0) {
                takenSince = since;
                taken = it.key();
            }
        }
        if (ending <= Listener::MaxConnections)
            return;
        ListenerSocket *closed = taken ? taken
            : pastGrace                ? pastGrace
            : ending > EndingCeiling   ? longest
                                       : nullptr;
        if (!closed)
            return;
        const QPointer<ListenerSocket> alive(closed);
        const QString reason = closed == taken
            ? QStringLiteral("more than %1 ended connections of the peer; the one ending longest, "
                             "its answers all sent, was closed")
            : QStringLiteral("more than %1 ended connections wait for the peer to take their "
                             "answers; the one waiting longest was closed");
        if (!refuse(peer, reason.arg(Listener::MaxConnections)))
            return;
        if (alive)
            close(closed);
    }
}

void ListenerHTTPConnection::endedTooLong(ListenerSocket *socket)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end())
        return;
    const QPointer<ListenerSocket> alive(socket);
    if (refuse(found->peer,
            QStringLiteral("the peer took the answers of an ended connection for %1 s in all; "
                           "the connection was closed")
                .arg(double(Listener::endingTimeout().count()) / 1000.0))
        && alive)
        close(socket);
}

void ListenerHTTPConnection::drop(ListenerSocket *socket, qint64 bytes)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end())
        return;
    // Read only within the bound: past it the peer's bytes wait unread, and
    // the connection closes when its Linger ends.
    const qint64 room
        = std::min(std::max<qint64>(found->dropBudget - bytes, 0), socket->bytesAvailable());
    if (room > 0)
        bytes += socket->read(room).size();
    found->dropBudget = std::max<qint64>(found->dropBudget - bytes, 0);
    if (found->dropLeft > 0)
        found->dropLeft = std::max<qint64>(found->dropLeft - bytes, 0);
    if (found->dropBudget == 0)
        found->dropLeft = 0;
    // The peer may go on sending what it declared while its bytes keep
    // coming, within the bound of its request.
    if (found->dropLeft != 0 && (bytes > 0 || !found->deadline->isActive()))
        found->deadline->start(Listener::IdleTimeout);
    settle(socket, *found);
}

void ListenerHTTPConnection::settle(ListenerSocket *socket, Flow &flow)
{
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        // The peer has sent all it will: what is left is to get the answers
        // out.
        flow.deadline->stop();
        flow.requestDeadline->stop();
        if (socket->bytesToWrite() == 0)
            close(socket);
        else if (!flow.untaken->isActive())
            flow.untaken->start(Listener::requestTimeout());
        return;
    }
    if (flow.dropLeft != 0) {
        if (!flow.requestDeadline->isActive())
            flow.requestDeadline->start(Listener::requestTimeout());
        return;
    }
    flow.requestDeadline->stop();
    const qint64 untaken = socket->bytesUntaken();
    if (untaken > 0) {
        // The last answers are still going out, as fast as the peer takes
        // them. What the peer sent past the bound of bytes waits unread:
        // a close now would reset the connection and drop them.
        flow.deadline->stop();
        if (!flow.untaken->isActive())
            flow.untaken->start(Listener::requestTimeout());
        if (socket->bytesToWrite() == 0 && !flow.taking->isActive()) {
            flow.untakenLeft = untaken;
            flow.taking->start();
        }
        return;
    }
    flow.taking->stop();
    if (!flow.lingers) {
        flow.lingers = true;
        flow.untaken->stop();
        flow.deadline->start(Linger);
    }
}

void ListenerHTTPConnection::taken(ListenerSocket *socket)
{
    const auto found = m_flows.find(socket);
    if (found == m_flows.end())
        return;
    const qint64 untaken = socket->bytesUntaken();
    if (untaken < found->untakenLeft)
        found->untaken->start();
    found->untakenLeft = untaken;
    if (untaken == 0)
        settle(socket, *found);
}

void ListenerHTTPConnection::close(ListenerSocket *socket)
{
    if (const auto found = m_flows.find(socket); found != m_flows.end()) {
        found->deadline->stop();
        found->requestDeadline->stop();
        found->untaken->stop();
        found->taking->stop();
        found->endBound->stop();
        m_flows.erase(found);
    }
    QObject::disconnect(socket, nullptr, this, nullptr);
    endSocket(socket);
    socket->deleteLater();
}

void ListenerHTTPConnection::endSocket(ListenerSocket *socket)
{
    if (!m_readAtCloseRenewing) {
        m_readAtCloseRenewing = true;
        QTimer::singleShot(0, this, [this] {
            m_readAtCloseLeft = ReadAtClosePerPass;
            m_readAtCloseRenewing = false;
        });
    }
    m_readAtCloseLeft -= socket->end(m_readAtCloseLeft);
}

bool ListenerHTTPConnection::refuse(const QHostAddress &peer, const QString &reason)
{
    const QPointer<ListenerHTTPConnection> self(this);
    m_refusals.log(peer, reason);
    emit m_listener->refused(reason);
    return !self.isNull();
}

QHostAddress ListenerHTTPConnection::peerOf(ListenerSocket *socket) const
{
    // Not the socket's own: it forgets its peer once the peer stops sending.
    const auto found = m_flows.constFind(socket);
    return found == m_flows.cend() ? plainAddress(socket->peerAddress()) : found->peer;
}

int ListenerHTTPConnection::connectionsFrom(const QHostAddress &peer) const
{
    return int(std::count_if(m_flows.cbegin(), m_flows.cend(),
        [&peer](const Flow &flow) { return !flow.ending && flow.peer == peer; }));
}

bool ListenerHTTPConnection::closeLongestIdle(const QHostAddress &peer)
{
    ListenerSocket *longest = nullptr;
    qint64 longestIdle = -1;
    for (auto it = m_flows.cbegin(); it != m_flows.cend(); ++it) {
        const Flow &flow = it.value();
        ListenerSocket *socket = it.key();
        // Between requests: answered, with nothing of a next request read,
        // nothing waiting to be read here or in the system, and nothing
        // waiting to go out. A post the peer has sent is never dropped.
        if (flow.ending || flow.paused || flow.inputEnded || flow.peer != peer
            || !flow.sinceAnswer.isValid() || flow.reader.isWithinRequest()
            || flow.unreadAt < flow.unread.size() || socket->bytesToWrite() > 0)
            continue;
        const qint64 idle = flow.sinceAnswer.elapsed();
        if (idle > longestIdle && !socket->holdsUnread()) {
            longestIdle = idle;
            longest = socket;
        }
    }
    if (!longest)
        return false;
    end(longest);
    return true;
}
