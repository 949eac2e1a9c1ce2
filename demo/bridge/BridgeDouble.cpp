#include "demo/bridge/BridgeDouble.h"

#include "demo/bridge/HttpRequestReader.h"
#include "demo/bridge/ReferenceCipher.h"
#include "demo/bridge/ReplyStream.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <iterator>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <utility>

namespace {

// The pointer is the BIO's own buffer, so the copy must be taken before BIO_free.
QByteArray bioText(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

// A fresh EC key and a self-signed certificate for 127.0.0.1, valid for a day.
bool makeSelfSigned(QSslCertificate *certificate, QSslKey *key)
{
    // Each later step runs only while ok holds, and the key and certificate are freed at the end
    // on every path.
    EVP_PKEY *pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (!pkey)
        return false;
    X509 *x509 = X509_new();
    bool ok = x509 != nullptr;
    if (ok) {
        // Version value 2 is X.509 v3, which the subjectAltName extension below needs.
        X509_set_version(x509, 2);
        // The serial is the current time in seconds, so certificates made in different seconds
        // differ.
        ASN1_INTEGER_set(X509_get_serialNumber(x509), long(QDateTime::currentSecsSinceEpoch()));
        // Starting an hour back keeps a client whose clock runs a little behind from rejecting the
        // certificate as not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 3600);
        X509_set_pubkey(x509, pkey);
        X509_NAME *name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
            reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
        // Issuer equals subject, which makes the certificate self-signed.
        X509_set_issuer_name(x509, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x509, x509, nullptr, nullptr, 0);
        if (X509_EXTENSION *ext = X509V3_EXT_conf_nid(
                nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")) {
            X509_add_ext(x509, ext, -1);
            X509_EXTENSION_free(ext);
        }
        ok = X509_sign(x509, pkey, EVP_sha256()) > 0;
    }
    if (ok) {
        BIO *certBio = BIO_new(BIO_s_mem());
        BIO *keyBio = BIO_new(BIO_s_mem());
        // The PEM text carries the key and certificate into Qt's types, and a null result on
        // either side counts as failure.
        ok = PEM_write_bio_X509(certBio, x509) == 1
            && PEM_write_bio_PrivateKey(keyBio, pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (ok) {
            *certificate = QSslCertificate(bioText(certBio), QSsl::Pem);
            *key = QSslKey(bioText(keyBio), QSsl::Ec, QSsl::Pem);
            ok = !certificate->isNull() && !key->isNull();
        }
        BIO_free(certBio);
        BIO_free(keyBio);
    }
    X509_free(x509);
    EVP_PKEY_free(pkey);
    return ok;
}

// A client that took nothing of its reply for this long may be dropped while
// the replies held for clients are past their bound.
constexpr auto QuietWhenFull = std::chrono::seconds(1);
// What a client must take to count as taking its reply.
constexpr qint64 TakenAtLeast = 64 * 1024;

// The bytes written to a connection that its client has not acknowledged
// yet (they wait in the system's buffer).
qint64 queuedBySystem(QTcpSocket *socket)
{
    // SIOCOUTQ asks Linux how many sent bytes are still unacknowledged in the socket's queue. A
    // socket without a descriptor, or a failing ioctl, counts as zero.
    int queued = 0;
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor < 0 || ::ioctl(int(descriptor), SIOCOUTQ, &queued) != 0)
        return 0;
    return queued;
}

// Reason phrases for the statuses this double sends; any other status gets the generic word, since
// HTTP clients go by the number.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

BridgeDouble::Reply BridgeDouble::Reply::json(const QJsonObject &object)
{
    Reply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

BridgeDouble::Reply BridgeDouble::Reply::json(const QJsonArray &array)
{
    Reply reply;
    reply.body = QJsonDocument(array).toJson(QJsonDocument::Compact);
    return reply;
}

// A top-level PageSize (default -1) is overridden by the first entry of Tables, which also gives
// Page (default 1), Filters and Sorts; later entries are ignored. For example, {PageSize: 50,
// Tables: [{Page: 3}]} gives page 3 of size 50.
BridgeDouble::Request::PageAsk BridgeDouble::Request::pageAsk() const
{
    PageAsk ask;
    ask.pageSize = json.value(QStringLiteral("PageSize")).toInteger(-1);
    const QJsonArray tables = json.value(QStringLiteral("Tables")).toArray();
    if (!tables.isEmpty()) {
        const QJsonObject asked = tables.first().toObject();
        ask.page = asked.value(QStringLiteral("Page")).toInteger(1);
        ask.pageSize = asked.value(QStringLiteral("PageSize")).toInteger(ask.pageSize);
        ask.filters = asked.value(QStringLiteral("Filters")).toArray();
        ask.sorts = asked.value(QStringLiteral("Sorts")).toArray();
    }
    return ask;
}

// The id is 32 hex digits of SHA-1 over the compact JSON of [type, method, parameters without the
// first, more...]. Two requests that differ only in their first parameter therefore get the same
// id.
QString BridgeDouble::Request::queryId(const QJsonArray &more) const
{
    QJsonArray query = parameters();
    if (!query.isEmpty())
        query.removeFirst();
    query.prepend(method());
    query.prepend(type());
    for (const QJsonValue &value : more)
        query.append(value);
    return QString::fromLatin1(QCryptographicHash::hash(
        QJsonDocument(query).toJson(QJsonDocument::Compact), QCryptographicHash::Sha1)
                                   .toHex()
                                   .left(32));
}

// Names compare without case, as HTTP requires; the first match wins, and a missing header gives
// an empty array.
QByteArray BridgeDouble::Request::header(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return {};
}

// If the certificate cannot be made, the HTTPS server still listens, with the default TLS
// configuration, after a warning.
BridgeDouble::BridgeDouble(Scheme scheme, QObject *parent)
    : QObject(parent)
    , m_scheme(scheme)
{
    if (scheme == Https) {
        auto server = std::make_unique<QSslServer>();
        if (makeSelfSigned(&m_certificate, &m_key)) {
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(m_certificate);
            config.setPrivateKey(m_key);
            // Clients are not asked for a certificate.
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
        } else {
            qWarning("BridgeDouble: could not make a self-signed certificate");
        }
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // QSslServer queues a connection only once its handshake is done, and
    // pendingConnectionAvailable fires then for both server kinds.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
        &BridgeDouble::acceptPending);
    m_holdTimer = new QTimer(this);
    connect(m_holdTimer, &QTimer::timeout, this, &BridgeDouble::checkHeld);
    // Port 0 lets the system choose, and port() reports the choice.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qWarning("BridgeDouble: cannot listen on 127.0.0.1");
}

BridgeDouble::~BridgeDouble()
{
    // Sockets are children of the double; let none call back into it while it dies.
    const QList<QTcpSocket *> sockets = m_buffers.keys();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        delete socket;
    }
}

bool BridgeDouble::isListening() const
{
    return m_server->isListening();
}

// The current listener is closed first, so a failed listen leaves the double not listening at all.
bool BridgeDouble::listen(quint16 port)
{
    m_server->close();
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 BridgeDouble::port() const
{
    return m_server->serverPort();
}

QString BridgeDouble::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(isHttps() ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

QString BridgeDouble::urlBridge() const
{
    return baseUrl() + QStringLiteral("/api/Bridge");
}

QString BridgeDouble::urlBridgeMatrix() const
{
    return baseUrl() + QStringLiteral("/api/BridgeMatrix");
}

// A newline separates type and method, so two pairs collide only if a name itself contains one.
QString BridgeDouble::key(const QString &type, const QString &method)
{
    return type + QLatin1Char('\n') + method;
}

void BridgeDouble::reply(const QString &type, const QString &method, const QJsonObject &body)
{
    reply(type, method, [body](const Request &) { return Reply::json(body); });
}

// Only the handler is replaced; any fault already set for the pair stays.
void BridgeDouble::reply(const QString &type, const QString &method, const Handler &handler)
{
    Script &script = m_scripts[key(type, method)];
    script.handler = handler;
}

// A pair with no handler gets a plain success reply for the fault to distort, so fault() alone is
// enough to script a call.
void BridgeDouble::fault(const QString &type, const QString &method, Fault fault, int value)
{
    Script &script = m_scripts[key(type, method)];
    if (!script.handler)
        script.handler = [](const Request &) { return Reply::json(success()); };
    script.fault = fault;
    script.value = value;
}

void BridgeDouble::setFallback(const Handler &handler)
{
    m_fallback = handler;
}

void BridgeDouble::serveGet(const QString &path, const QJsonValue &value)
{
    m_gets.insert(path, value);
}

// The fallback, held replies and open connections are left as they are.
void BridgeDouble::clear()
{
    m_scripts.clear();
    m_gets.clear();
    m_requests.clear();
}

QList<BridgeDouble::Request> BridgeDouble::requestsFor(
    const QString &type, const QString &method) const
{
    QList<Request> found;
    for (const Request &request : m_requests) {
        if (request.type() == type && request.method() == method)
            found.append(request);
    }
    return found;
}

QJsonObject BridgeDouble::success(const QJsonArray &rows)
{
    return { { QStringLiteral("Success"), true }, { QStringLiteral("Rows"), rows } };
}

// A null message leaves Message out, while an empty but non-null one is sent as empty.
QJsonObject BridgeDouble::failure(const QString &message)
{
    QJsonObject body { { QStringLiteral("Success"), false },
        { QStringLiteral("Rows"), QJsonArray() } };
    if (!message.isNull())
        body.insert(QStringLiteral("Message"), message);
    return body;
}

// Every column is a shown String of length 50, and rows and cells are numbered from 1. For
// example, one row [a, b] gives Order 1 with Columns [{Column 1, Value a}, {Column 2, Value b}].
QJsonObject BridgeDouble::matrixSuccess(const QString &tableName,
    const QList<QPair<QString, QString>> &columns, const QList<QJsonArray> &rows, int currentPage,
    int totalPages, const QString &id)
{
    QJsonArray columnList;
    for (int i = 0; i < columns.size(); ++i) {
        columnList.append(QJsonObject { { QStringLiteral("Name"), columns.at(i).first },
            { QStringLiteral("Header"), columns.at(i).second },
            { QStringLiteral("Type"), QStringLiteral("String") },
            { QStringLiteral("Order"), i + 1 }, { QStringLiteral("Length"), 50 },
            { QStringLiteral("Hide"), QStringLiteral("N") } });
    }
    QJsonArray rowList;
    for (int r = 0; r < rows.size(); ++r) {
        QJsonArray cells;
        for (int c = 0; c < rows.at(r).size(); ++c) {
            cells.append(QJsonObject { { QStringLiteral("Column"), c + 1 },
                { QStringLiteral("Value"), rows.at(r).at(c) } });
        }
        rowList.append(QJsonObject {
            { QStringLiteral("Order"), r + 1 }, { QStringLiteral("Columns"), cells } });
    }
    const QJsonObject table { { QStringLiteral("Name"), tableName },
        { QStringLiteral("CurrentPage"), currentPage },
        { QStringLiteral("TotalPages"), totalPages }, { QStringLiteral("Columns"), columnList },
        { QStringLiteral("Rows"), rowList } };
    QJsonObject body { { QStringLiteral("Success"), true },
        { QStringLiteral("Message"), QString() },
        { QStringLiteral("Tables"), QJsonArray { table } } };
    if (!id.isNull())
        body.insert(QStringLiteral("Id"), id);
    return body;
}

// The socket becomes a child of the double and gets a buffer entry, since m_buffers is the set of
// live connections that heldBytes() and checkHeld() walk. Bytes that arrived before readyRead was
// connected are read at once so they are not missed.
void BridgeDouble::acceptPending()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            m_unsent.remove(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void BridgeDouble::readFrom(QTcpSocket *socket)
{
    // Bytes collect per connection until a whole request is present, and the loop then answers
    // every complete request in the buffer, so pipelined requests are answered in turn.
    QByteArray &buffer = m_buffers[socket];
    buffer.append(socket->readAll());
    for (;;) {
        Request request;
        const HttpRequestReader::Result read = HttpRequestReader::take(buffer, &request);
        if (read.outcome == HttpRequestReader::Outcome::NeedMore)
            return;
        if (read.outcome == HttpRequestReader::Outcome::Refused) {
            // Where this request ends is unknown, so nothing after it can be
            // read: answer, close, and read no more from this connection.
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            buffer.clear();
            Reply refusal;
            refusal.status = read.status;
            refusal.contentType = "text/plain; charset=utf-8";
            refusal.body = read.reason;
            send(socket, refusal);
            return;
        }
        // Recording keeps a copy for requestsFor(). By the time requestReceived fires, the answer
        // may already be written, streaming, delayed or held.
        if (m_recording)
            m_requests.append(request);
        emit requestArrived(request);
        answer(socket, request);
        emit requestReceived();
    }
}

void BridgeDouble::answer(QTcpSocket *socket, const Request &request)
{
    Reply reply;
    // GET paths are answered from the serveGet() values alone, arrays or objects as JSON, and any
    // other path gets 404.
    if (request.verb == "GET") {
        const auto found = m_gets.constFind(request.path);
        if (found == m_gets.cend()) {
            reply.status = 404;
            reply.contentType = "text/plain";
            reply.body = "Not Found";
        } else {
            reply = found->isArray() ? Reply::json(found->toArray())
                                     : Reply::json(found->toObject());
        }
        send(socket, reply);
        return;
    }
    // Only POSTs to the two bridge paths reach the scripts.
    if (request.verb != "POST"
        || !(request.path == QLatin1String("/api/Bridge")
            || request.path == QLatin1String("/api/BridgeMatrix"))) {
        reply.status = 404;
        reply.contentType = "text/plain";
        reply.body = "Not Found";
        send(socket, reply);
        return;
    }

    const auto found = m_scripts.constFind(key(request.type(), request.method()));
    // The fallback answers only unscripted pairs, and no fault is applied to its reply.
    if (found == m_scripts.cend() && m_fallback) {
        deliver(socket, m_fallback(request));
        return;
    }
    // An unscripted pair with no fallback still gets status 200, with a failure body that names
    // the pair.
    if (found == m_scripts.cend()) {
        reply = Reply::json(failure(QStringLiteral("No reply scripted for %1 / %2")
                                        .arg(request.type(), request.method())));
        send(socket, reply);
        return;
    }
    if (found->fault == Fault::None && request.isMatrix()) {
        // A large paged reply may be sent while it is written; what its
        // client does not take is held within the double's bounds.
        Request streamed = request;
        // The stream is handed checkHeld() to call so that its buffered bytes count against the
        // bounds. When the handler marks reply.sent, the stream has already answered and nothing
        // more is written.
        streamed.stream = std::make_shared<ReplyStream>(
            socket, QByteArrayLiteral("application/json; charset=utf-8"), [this] { checkHeld(); });
        reply = found->handler(streamed);
        if (reply.sent)
            return;
    } else {
        reply = found->handler(request);
    }
    // Faults reshape the handler's reply. Delay and Trickle take their time from value, HttpStatus
    // uses value or 500 when value is zero, and Hold parks the reply until release().
    switch (found->fault) {
    case Fault::None:
        break;
    case Fault::Delay:
        reply.delayMs = found->value;
        break;
    case Fault::HttpStatus:
        reply.status = found->value ? found->value : 500;
        break;
    case Fault::ContentType:
        reply.contentType = "text/html";
        reply.body = "<html><body>Bridge</body></html>";
        break;
    case Fault::Unparsable:
        reply.body = "{\"Success\": tru";
        break;
    case Fault::Blank:
        reply.body = " ";
        break;
    case Fault::EmptyBody:
        reply.body.clear();
        reply.contentType.clear();
        break;
    case Fault::Trickle:
        // Trickle cuts the body into pieces of a fiftieth each, rounded up, sent value
        // milliseconds apart.
        reply.pieces = 50;
        reply.pieceIntervalMs = found->value;
        break;
    case Fault::Hold:
        reply.held = true;
        break;
    }
    deliver(socket, reply);
}

void BridgeDouble::deliver(QTcpSocket *socket, const Reply &reply)
{
    if (!reply.held) {
        send(socket, reply);
        return;
    }
    // A held send first checks that the socket still exists when it is released.
    QPointer<QTcpSocket> guard(socket);
    m_held.append([this, guard, reply] {
        if (guard)
            send(guard, reply);
    });
}

// The list is swapped out first, so it is already empty while the sends run; the return value is
// how many replies were sent.
int BridgeDouble::release()
{
    const QList<std::function<void()>> held = std::exchange(m_held, {});
    for (const std::function<void()> &send : held)
        send();
    return int(held.size());
}

void BridgeDouble::send(QTcpSocket *socket, const Reply &reply)
{
    QPointer<QTcpSocket> guard(socket);
    // The write runs now or after delayMs. The guard and the state check skip a connection that
    // closed in the meantime.
    auto write = [this, guard, reply] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
            + reasonPhrase(reply.status) + "\r\n";
        if (!reply.contentType.isEmpty())
            head += "Content-Type: " + reply.contentType + "\r\n";
        // Content-Length is the whole body even when trickled, so the client waits for every
        // piece.
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (reply.pieces <= 1 || reply.pieceIntervalMs <= 0) {
            // Apart: a large body is handed to the socket as it is, not copied.
            guard->write(head);
            guard->write(reply.body);
            guard->disconnectFromHost();
            checkHeld();
            return;
        }
        guard->write(head);
        // Pieces round up. For example, a 1001-byte body in 50 pieces gives 21-byte pieces, sent
        // in 48 writes with the last of 14 bytes.
        const qsizetype pieceSize = (reply.body.size() + reply.pieces - 1) / reply.pieces;
        // The timer is a child of the socket, so it goes with the connection.
        auto *timer = new QTimer(guard);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, guard, [guard, timer, sent, pieceSize, reply] {
            guard->write(reply.body.mid(*sent, pieceSize));
            *sent += pieceSize;
            if (*sent >= reply.body.size()) {
                timer->stop();
                guard->disconnectFromHost();
            }
        });
        timer->start(reply.pieceIntervalMs);
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, write);
    else
        write();
}

void BridgeDouble::setHoldBounds(qint64 heldBytes, int stallMs)
{
    // Zero in either bound turns off that check.
    m_heldBound = qMax<qint64>(0, heldBytes);
    m_stallMs = qMax(0, stallMs);
    // Often enough to drop a stalled client soon after its time, rarely
    // enough to cost nothing.
    m_holdTimer->setInterval(m_stallMs > 0 ? std::clamp(m_stallMs / 4, 50, 1000) : 1000);
}

// Counts only the bytes Qt still holds for each socket, not what waits in the system's buffer.
qint64 BridgeDouble::heldBytes() const
{
    qint64 held = 0;
    for (auto it = m_buffers.keyBegin(); it != m_buffers.keyEnd(); ++it)
        held += (*it)->bytesToWrite();
    return held;
}

void BridgeDouble::checkHeld()
{
    using Clock = std::chrono::steady_clock;
    // With both bounds off nothing is tracked, and the timer is never started from here.
    if (m_heldBound <= 0 && m_stallMs <= 0)
        return;
    const Clock::time_point now = Clock::now();
    qint64 held = 0;
    // A connection may go while another is flushed: each is looked up again.
    const QList<QTcpSocket *> sockets = m_buffers.keys();
    for (QTcpSocket *socket : sockets) {
        // Flushing first hands the system what it will take, so only what it refuses counts as
        // held.
        if (m_buffers.contains(socket)
            && (socket->state() == QAbstractSocket::ConnectedState
                || socket->state() == QAbstractSocket::ClosingState))
            socket->flush();
        const qint64 bytes = m_buffers.contains(socket) ? socket->bytesToWrite() : 0;
        if (bytes == 0) {
            m_unsent.remove(socket);
            continue;
        }
        // What the client has not taken: what the socket holds and what the
        // system has yet to hand over (the system takes some into its own
        // buffer whether the client reads or not).
        const qint64 untaken = bytes + queuedBySystem(socket);
        Unsent &unsent = m_unsent[socket];
        // Held from now on, or taken from since `since`. A client that
        // reads nothing still takes a few kilobytes now and then (the
        // system's buffers make room): what counts is taking more.
        if (unsent.untaken == 0 || untaken + TakenAtLeast <= unsent.untaken) {
            unsent.since = now;
            unsent.untaken = untaken;
        } else if (untaken > unsent.untaken) {
            unsent.untaken = untaken; // more written to it
        }
        unsent.bytes = bytes;
        held += bytes;
    }
    // Entries for connections that have gone are dropped before ranking.
    for (auto it = m_unsent.begin(); it != m_unsent.end();)
        it = m_buffers.contains(it.key()) ? std::next(it) : m_unsent.erase(it);
    QList<QTcpSocket *> waited(m_unsent.keyBegin(), m_unsent.keyEnd());
    // Ranked by the time of last progress, so with too much held the longest-quiet clients go
    // first.
    std::sort(waited.begin(), waited.end(), [this](QTcpSocket *a, QTcpSocket *b) {
        return m_unsent.value(a).since < m_unsent.value(b).since;
    });
    for (QTcpSocket *socket : waited) {
        const Unsent unsent = m_unsent.value(socket);
        const auto quiet = now - unsent.since;
        const bool stalled = m_stallMs > 0 && quiet >= std::chrono::milliseconds(m_stallMs);
        // Crowding drops only clients quiet for at least a second, and it stops once the running
        // total is back within the bound. For example, with a 10 MB bound and 12 MB held, dropping
        // the oldest quiet client holding 3 MB leaves 9 MB and spares the rest.
        const bool crowding = m_heldBound > 0 && held > m_heldBound && quiet >= QuietWhenFull;
        if (!stalled && !crowding)
            continue;
        held -= unsent.bytes;
        m_unsent.remove(socket);
        emit clientDropped(
            unsent.bytes, std::chrono::duration_cast<std::chrono::milliseconds>(quiet).count());
        socket->abort();
    }
    // The timer runs only while some connection still has unsent bytes.
    if (m_unsent.isEmpty())
        m_holdTimer->stop();
    else if (!m_holdTimer->isActive())
        m_holdTimer->start();
}

// The key is the first 16 characters of the token, and a null decryption gives a null string.
QString BridgeDouble::readSecret(const QString &wire, const QString &token)
{
    const QByteArray plain = ReferenceCipher::decrypt(wire, token.left(16).toUtf8());
    return plain.isNull() ? QString() : QString::fromUtf8(plain);
}
