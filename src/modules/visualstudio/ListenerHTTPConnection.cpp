#include "modules/visualstudio/ListenerHTTPConnection.h"

#include "modules/visualstudio/Listener.h"
#include "modules/visualstudio/RequestHandler.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include <sys/socket.h>

namespace {

const char *const Refused = "ostradaRefused";
// Headers longer than this are no build post.
constexpr qsizetype MaxHeader = 64 * 1024;
// How long a refused peer may go on sending before it is cut off.
constexpr int LingerMs = 2000;

// Answers `status` and ends the connection. The peer may still be sending
// the body it declared: closing while its bytes arrive would reset the
// connection, and the reset can take the answer with it. So this side only
// stops writing once the answer is out, and what still comes is read and
// dropped (by the socket's reader, which sees it refused) until the peer
// closes, or at most LingerMs.
void refuse(QTcpSocket *socket, const QByteArray &status)
{
    socket->setProperty(Refused, true);
    socket->readAll();
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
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

// Why a whole request head is refused: the answer's status and the reason
// for the log; an empty status lets it through with a body of `length`.
struct Verdict
{
    QByteArray status;
    QString reason;
    qint64 length = 0;
};

bool isNumber(const QByteArray &text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Verdict judge(const QByteArray &head)
{
    Verdict verdict;
    bool declared = false;
    bool chunked = false;
    bool unreadable = false;
    bool tooLarge = false;
    bool conflicting = false;
    const QList<QByteArray> lines = head.split('\n');
    // The request line first, then one field a line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (key == "content-length") {
            if (!isNumber(value)) {
                unreadable = true;
                continue;
            }
            bool fits = false;
            const qint64 length = value.toLongLong(&fits);
            if (!fits) {
                tooLarge = true;
                continue;
            }
            if (declared && length != verdict.length)
                conflicting = true;
            declared = true;
            verdict.length = length;
        } else if (key == "transfer-encoding") {
            chunked = true;
        }
    }
    if (chunked) {
        verdict.status = "411 Length Required";
        verdict.reason = QStringLiteral("body without a length");
    } else if (unreadable || conflicting) {
        // Where the body ends would be a guess: the next request's head
        // could not be found for sure.
        verdict.status = "400 Bad Request";
        verdict.reason = QStringLiteral("body length unclear");
    } else if (tooLarge || verdict.length > Listener::MaxBody) {
        verdict.status = "413 Content Too Large";
        verdict.reason = QStringLiteral("body too large");
    }
    return verdict;
}

// What the guard knows of one connection. Offsets count the connection's
// bytes from its first.
struct Flow
{
    QByteArray head; // the head being received, from its request line on
    qint64 headStart = 0; // where it starts
    qint64 body = 0; // bytes of the current body still to come
    qint64 seen = 0; // bytes looked at so far
    qint64 unread = 0; // of those, the ones the HTTP server has not read yet
    qint64 refuseAt = -1; // where the first refused request starts
    QByteArray refusal; // the status it is answered with
    QString reason;
};

// Reads every request's head whole, however its bytes arrive (in one piece,
// byte by byte, behind an earlier request's body), before the HTTP server
// acts on it: a peer the listener does not expect is cut off at once; a body
// declared larger than the bound, one without a declared length, and a head
// too long are refused, their bodies unread, once every request before them
// has been answered. A peer keeps at most Listener::MaxConnections
// connections open.
//
// The guard sees each new byte before the HTTP server reads it (its reader
// is connected to the socket first) and notes after the server what it left
// unread (a request behind the one answered), so each byte is looked at once
// and the server's position in the stream is always known.
class GuardedTcpServer : public QTcpServer
{
public:
    GuardedTcpServer(Listener *listener, QObject *parent)
        : QTcpServer(parent)
        , m_listener(listener)
    {
    }

    // Whether the HTTP server may answer the request it has just read from
    // `socket`; when that request is one the guard refused, its refusal is
    // sent instead and the answer is false.
    bool admits(QTcpSocket *socket)
    {
        const auto found = m_flows.find(socket);
        if (found == m_flows.end())
            return !socket->property(Refused).toBool();
        Flow &flow = *found;
        // The server has read up to the end of the request it answers.
        const qint64 read = flow.seen - socket->bytesAvailable();
        if (flow.refuseAt >= 0 && read > flow.refuseAt) {
            sendRefusal(socket, flow);
            return false;
        }
        return true;
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        if (!m_listener->acceptsPeer(socket->peerAddress())) {
            emit m_listener->refused(
                QStringLiteral("peer %1").arg(socket->peerAddress().toString()));
            socket->abort();
            socket->deleteLater();
            return;
        }
        if (m_flows.size() >= Listener::MaxConnections) {
            emit m_listener->refused(QStringLiteral("too many connections"));
            connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            refuse(socket, "503 Service Unavailable");
            return;
        }
        m_flows.insert(socket, Flow());
        connect(socket, &QObject::destroyed, this, [this, socket] { m_flows.remove(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { inspect(socket); });
        // The HTTP server connects its own reader while it takes the socket.
        addPendingConnection(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { afterServer(socket); });
    }

private:
    void inspect(QTcpSocket *socket)
    {
        if (socket->property(Refused).toBool()) {
            socket->readAll();
            return;
        }
        const auto found = m_flows.find(socket);
        if (found == m_flows.end())
            return;
        Flow &flow = *found;
        const qint64 available = socket->bytesAvailable();
        const qint64 fresh = available - flow.unread;
        if (fresh > 0) {
            if (flow.refuseAt < 0 && flow.head.isEmpty() && flow.body >= fresh) {
                // Inside a body whose size was checked.
                flow.body -= fresh;
                flow.seen += fresh;
            } else {
                scan(flow, socket->peek(available).mid(flow.unread));
            }
        }
        flow.unread = available;
        settle(socket, flow);
    }

    void afterServer(QTcpSocket *socket)
    {
        if (socket->property(Refused).toBool())
            return;
        const auto found = m_flows.find(socket);
        if (found == m_flows.end())
            return;
        found->unread = socket->bytesAvailable();
        settle(socket, *found);
    }

    // Follows the requests through `bytes`, the connection's next ones.
    static void scan(Flow &flow, const QByteArray &bytes)
    {
        qsizetype at = 0;
        while (at < bytes.size() && flow.refuseAt < 0) {
            if (flow.body > 0) {
                const qint64 taken = std::min<qint64>(flow.body, bytes.size() - at);
                flow.body -= taken;
                at += qsizetype(taken);
                continue;
            }
            if (flow.head.isEmpty()) {
                // Blank lines before a request line are skipped, as the HTTP
                // server skips them.
                if (bytes.at(at) == '\r' || bytes.at(at) == '\n') {
                    ++at;
                    continue;
                }
                flow.headStart = flow.seen + at;
            }
            const qsizetype lineEnd = bytes.indexOf('\n', at);
            const qsizetype next = lineEnd < 0 ? bytes.size() : lineEnd + 1;
            flow.head.append(bytes.constData() + at, next - at);
            at = next;
            if (flow.head.size() > MaxHeader) {
                flow.refuseAt = flow.headStart;
                flow.refusal = "431 Request Header Fields Too Large";
                flow.reason = QStringLiteral("header too large");
                break;
            }
            // An empty line ends the head; the HTTP server takes a line
            // ended by LF alone as well as by CR LF.
            if (lineEnd < 0 || !(flow.head.endsWith("\n\n") || flow.head.endsWith("\n\r\n")))
                continue;
            const Verdict verdict = judge(flow.head);
            flow.head.clear();
            if (!verdict.status.isEmpty()) {
                flow.refuseAt = flow.headStart;
                flow.refusal = verdict.status;
                flow.reason = verdict.reason;
                break;
            }
            flow.body = verdict.length;
        }
        flow.seen += bytes.size();
    }

    // Refuses once the HTTP server has read every request before the refused
    // one, so that those are answered first.
    void settle(QTcpSocket *socket, Flow &flow)
    {
        if (flow.refuseAt >= 0 && flow.seen - flow.unread >= flow.refuseAt)
            sendRefusal(socket, flow);
    }

    void sendRefusal(QTcpSocket *socket, const Flow &flow)
    {
        if (socket->property(Refused).toBool())
            return;
        emit m_listener->refused(flow.reason);
        refuse(socket, flow.refusal);
    }

    Listener *m_listener;
    QHash<QTcpSocket *, Flow> m_flows;
};

} // namespace

ListenerHTTPConnection::ListenerHTTPConnection(Listener *listener)
    : QAbstractHttpServer(listener)
    , m_listener(listener)
{
}

bool ListenerHTTPConnection::listenOn(quint16 port, QString *error)
{
    auto *tcp = new GuardedTcpServer(m_listener, this);
    if (!tcp->listen(QHostAddress::Any, port)) {
        if (error)
            *error = tcp->errorString();
        delete tcp;
        return false;
    }
    m_tcp = tcp;
    bind(tcp);
    return true;
}

bool ListenerHTTPConnection::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    if (!static_cast<GuardedTcpServer *>(m_tcp)->admits(socket))
        return true;
    if (!m_listener->acceptsPeer(socket->peerAddress())) {
        emit m_listener->refused(QStringLiteral("peer %1").arg(socket->peerAddress().toString()));
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::Forbidden);
        return true;
    }
    const QUrl url = request.url();
    // Only the exact path: a query makes it another request.
    std::shared_ptr<RequestHandler> handler
        = url.hasQuery() ? nullptr : m_listener->handler(url.path());
    if (!handler) {
        emit m_listener->refused(QStringLiteral("path %1").arg(url.toString()));
        return false;
    }
    if (request.method() != QHttpServerRequest::Method::Post) {
        emit m_listener->refused(QStringLiteral("method"));
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::MethodNotAllowed);
        return true;
    }
    const QByteArray body = request.body();
    if (body.size() > Listener::MaxBody) {
        emit m_listener->refused(QStringLiteral("body too large"));
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::PayloadTooLarge);
        return true;
    }
    if (!body.isEmpty()) {
        // Bad bytes become U+FFFD: the output is still shown.
        const QString text = QString::fromUtf8(body);
        if (handler->dataReceived())
            handler->dataReceived()(text);
        handler->handleRequest(text);
    }
    makeResponder(request, socket)
        .write(QByteArrayLiteral("Received"), QByteArrayLiteral("text/plain"));
    return true;
}

void ListenerHTTPConnection::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
