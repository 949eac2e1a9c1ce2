#include "modules/visualstudio/ListenerHTTPConnection.h"

#include "modules/visualstudio/Listener.h"
#include "modules/visualstudio/RequestHandler.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace {

const char *const Refused = "ostradaRefused";
// Headers longer than this are no build post.
constexpr qsizetype MaxHeader = 64 * 1024;

void refuse(QTcpSocket *socket, const QByteArray &status)
{
    socket->setProperty(Refused, true);
    socket->readAll();
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

// Looks at each request's head before the HTTP server reads it: a peer the
// listener does not expect is cut off at once, a body declared larger than
// the bound (or not declared at all) is refused without being read.
class GuardedTcpServer : public QTcpServer
{
public:
    GuardedTcpServer(Listener *listener, QObject *parent)
        : QTcpServer(parent)
        , m_listener(listener)
    {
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
        // Connected before the HTTP server's own reader, so it sees each
        // head first.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { inspect(socket); });
        connect(socket, &QObject::destroyed, this, [this, socket] { m_awaited.remove(socket); });
        addPendingConnection(socket);
    }

private:
    void inspect(QTcpSocket *socket)
    {
        if (socket->property(Refused).toBool()) {
            socket->readAll();
            return;
        }
        qint64 &awaited = m_awaited[socket];
        if (awaited > 0) {
            // Inside a body whose size was checked: let it through.
            awaited -= std::min<qint64>(awaited, socket->bytesAvailable());
            return;
        }
        const QByteArray head = socket->peek(MaxHeader);
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (head.size() >= MaxHeader) {
                emit m_listener->refused(QStringLiteral("header too large"));
                refuse(socket, "431 Request Header Fields Too Large");
            }
            return;
        }
        qint64 length = 0;
        bool chunked = false;
        const QList<QByteArray> lines = head.left(end).split('\n');
        for (const QByteArray &raw : lines) {
            const QByteArray line = raw.trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (key == "content-length") {
                bool ok = false;
                length = value.toLongLong(&ok);
                if (!ok || length < 0)
                    length = Listener::MaxBody + 1;
            } else if (key == "transfer-encoding") {
                chunked = true;
            }
        }
        if (chunked) {
            emit m_listener->refused(QStringLiteral("body without a length"));
            refuse(socket, "411 Length Required");
            return;
        }
        if (length > Listener::MaxBody) {
            emit m_listener->refused(QStringLiteral("body too large"));
            refuse(socket, "413 Content Too Large");
            return;
        }
        const qint64 available = socket->bytesAvailable() - (end + 4);
        awaited = std::max<qint64>(0, length - available);
        if (awaited == 0)
            m_awaited.remove(socket);
    }

    Listener *m_listener;
    QHash<QTcpSocket *, qint64> m_awaited;
};

} // namespace

ListenerHTTPConnection::ListenerHTTPConnection(Listener *listener)
    : m_listener(listener)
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
