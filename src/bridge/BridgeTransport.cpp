#include "bridge/BridgeTransport.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeCallerProtocol.h"
#include "bridge/BridgeCallerState.h"
#include "bridge/BridgeDelivery.h"
#include "bridge/BridgeFailures.h"
#include "bridge/MatrixReplyParser.h"
#include "bridge/PagePreparer.h"
#include "utilities/ExceptionGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <utility>

#include <sys/mman.h>

namespace {

// Room for a busy main thread and for reading a large reply.
constexpr int WaitMarginMs = 5000;

constexpr qint64 PieceSize = 256 * 1024;
// Past this a body of unknown length is given room for the largest.
constexpr qsizetype LargeBody = 4 * 1024 * 1024;
// The longest that one step of taking a body holds the main thread.
constexpr qint64 StepMs = 2;
// How far ahead of the pieces the pages of a large body are put in place.
constexpr qsizetype PreparedAhead = 8 * 1024 * 1024;
// How soon a step comes back when the pages for the next piece are not in
// place yet.
constexpr int PagesWaitMs = 1;
// The largest paged reply that the network layer collects in one buffer.
constexpr int LargestSharedBuffer = 256 * 1024 * 1024;
// The room a large body of unknown length is given at once.
constexpr qsizetype LargeBodyRoom = LargestSharedBuffer;

// Tests switch the shared buffer off to take the same replies on the public
// road.
std::atomic<bool> sharedBufferUsed { true };

#if defined(OSTRADA_QT_DOWNLOAD_BUFFER)
// Qt's download buffer, through two attributes that Qt keeps for its own
// use (written for Qt 6.4.2; the define is set by the check of the Qt
// version when the build is configured). A request that asks for it with
// MaximumDownloadBufferSizeAttribute has a body of announced length up to
// that size collected by the network layer on its own thread, into one
// buffer that the reply then shares through DownloadBufferAttribute: the
// window's thread never copies a piece of it. The buffer stays Qt's: the
// client only reads it, and lets go of its share once the body is copied.
// The library the program runs with must be the one it was built for.
bool sharedBufferAvailable()
{
    static const bool sameQt = std::strcmp(qVersion(), QT_VERSION_STR) == 0;
    return sameQt;
}

void askForSharedBuffer(QNetworkRequest &request)
{
    request.setAttribute(QNetworkRequest::MaximumDownloadBufferSizeAttribute, LargestSharedBuffer);
}

// The buffer, once the network layer has made one for the reply; null
// otherwise.
QSharedPointer<char> sharedBufferOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::DownloadBufferAttribute)
        .value<QSharedPointer<char>>();
}
#else
bool sharedBufferAvailable()
{
    return false;
}

void askForSharedBuffer(QNetworkRequest &) { }

QSharedPointer<char> sharedBufferOf(QNetworkReply *)
{
    return {};
}
#endif

// The managers of the client, on the main thread, where every exchange runs.
QPointer<QNetworkAccessManager> validatingManager;
QPointer<QNetworkAccessManager> trustingManager;

// Ends the client's work while the application object still exists: waiting
// callers are let go (and later ones go at once), readers finish, and the
// managers close their connections (the TLS layer needs the application to
// shut one down).
void shutDown()
{
    BridgePendingCall::endAll();
    BridgeDelivery::waitForReaders();
    delete validatingManager.data();
    delete trustingManager.data();
}

bool acceptedContentType(const QByteArray &header)
{
    const QByteArray mime = header.split(';').value(0).trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime == "text/javascript";
}

BridgeTransport::Outcome readOutcome(
    QNetworkReply *reply, BridgeTransport::RawBody body, bool keepRawBody)
{
    BridgeTransport::Outcome outcome;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        outcome.error = BridgeFailures::transport(reply);
        return outcome;
    }
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        outcome.error = BridgeFailures::status(code);
        return outcome;
    }
    if (reply->error() != QNetworkReply::NoError) {
        outcome.error = BridgeFailures::transport(reply);
        return outcome;
    }
    if (body.isEmpty())
        return outcome;
    const QByteArray contentType = reply->rawHeader("Content-Type");
    if (!acceptedContentType(contentType)) {
        outcome.error = BridgeFailures::contentType(contentType);
        return outcome;
    }
    if (keepRawBody) {
        outcome.rawBody = std::move(body); // a blank one is told by its reader
        return outcome;
    }
    const QByteArray text = body.take();
    if (text.trimmed().isEmpty())
        return outcome;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        outcome.error = BridgeFailures::unparsable(parseError);
        return outcome;
    }
    outcome.value
        = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    return outcome;
}

// The body of one reply as it is taken from the network. The main thread
// never copies more than one piece at a time, so a large page that arrives
// faster than it is taken does not stall the window; each piece goes
// straight to its place in the body's one array, which has the reader's
// room after it, so the body is never joined or copied again.
struct Collected
{
    BridgeTransport::RawBody body;
    qsizetype padding = 0;
    bool finished = false;
    bool stepQueued = false;
    QTimer *stepTimer = nullptr; // the reply's child
    bool ended = false;
    bool keepRawBody = false;
    bool sharedBuffer = false; // the network layer's buffer was asked for
    std::function<void()> onActivity;
    std::function<void(BridgeTransport::Outcome)> done;
};
using CollectedPtr = std::shared_ptr<Collected>;

// Fresh memory costs a fault per page, and on a virtual machine a fault is
// dear: a large body takes its pages two megabytes at a time where the
// system allows it.
void adviseLargePages(char *data, qsizetype size)
{
    constexpr quintptr Large = 2 * 1024 * 1024;
    if (size < qsizetype(4 * Large))
        return;
    const quintptr begin = (quintptr(data) + Large - 1) & ~(Large - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(Large - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

qsizetype announcedLength(QNetworkReply *reply)
{
    bool ok = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    return ok && length > 0 && length <= LargeBodyRoom ? qsizetype(length) : 0;
}

void finishCollecting(QNetworkReply *reply, const CollectedPtr &collected)
{
    collected->ended = true;
    reply->deleteLater();
    collected->done(readOutcome(reply, std::exchange(collected->body, BridgeTransport::RawBody()),
        collected->keepRawBody));
}

void collect(QNetworkReply *reply, const CollectedPtr &collected)
{
    collected->stepQueued = false;
    if (collected->ended)
        return;
    if (collected->sharedBuffer) {
        if (QSharedPointer<char> shared = sharedBufferOf(reply)) {
            // A body of announced length is collected by the network layer
            // on its own thread; the main thread does not touch it.
            if (!collected->finished)
                return;
            collected->body.buffer = std::move(shared);
            collected->body.size = reply->isOpen() ? qsizetype(reply->bytesAvailable()) : 0;
            finishCollecting(reply, collected);
            return;
        }
    }
    // Pieces until the step has taken its share of the window's time, so
    // that a body that came faster than it was taken goes in a few steps.
    QElapsedTimer step;
    step.start();
    bool took = false;
    bool waitingForPages = false;
    while (reply->isOpen() && reply->bytesAvailable() > 0 // not after an abort
        && step.elapsed() < StepMs) {
        qint64 count = qMin(PieceSize, reply->bytesAvailable());
        char *to
            = collected->body.room(qsizetype(count), collected->padding, announcedLength(reply));
        // A large array is written only where its pages are in place: the
        // first write to a fresh page would cost the main thread a fault, and
        // to a fresh large page the time to zero two megabytes, which no step
        // can cut short.
        count = collected->body.writable(qsizetype(count));
        if (count == 0) {
            waitingForPages = true;
            break;
        }
        const qint64 read = reply->read(to, count);
        if (read <= 0)
            break;
        collected->body.size += qsizetype(read);
        took = true;
    }
    if (took && collected->onActivity)
        collected->onActivity();
    if (reply->isOpen() && reply->bytesAvailable() > 0) {
        // The rest in later steps, with the window's own events in between:
        // a step comes back as a timer, which takes its turn with the
        // window's timers and input, where a posted call would be run in the
        // same pass as the network layer's posts and hold the window until
        // the body is taken. A step that found the pages for its piece not
        // yet in place comes back a little later.
        if (!std::exchange(collected->stepQueued, true)) {
            if (!collected->stepTimer) {
                collected->stepTimer = new QTimer(reply);
                collected->stepTimer->setSingleShot(true);
                collected->stepTimer->setInterval(0);
                QObject::connect(collected->stepTimer, &QTimer::timeout, reply,
                    [reply, collected] { collect(reply, collected); });
            }
            collected->stepTimer->start(waitingForPages ? PagesWaitMs : 0);
        }
        return;
    }
    if (collected->finished)
        finishCollecting(reply, collected);
}

} // namespace

BridgeTransport::RawBody &BridgeTransport::RawBody::operator=(const RawBody &other)
{
    if (this != &other) {
        letGoOfPages();
        buffer = other.buffer;
        bytes = other.bytes;
        size = other.size;
        m_pages = other.m_pages;
    }
    return *this;
}

BridgeTransport::RawBody &BridgeTransport::RawBody::operator=(RawBody &&other) noexcept
{
    if (this != &other) {
        letGoOfPages();
        buffer = std::move(other.buffer);
        bytes = std::move(other.bytes);
        size = std::exchange(other.size, 0);
        m_pages = std::move(other.m_pages);
    }
    return *this;
}

BridgeTransport::RawBody::~RawBody()
{
    letGoOfPages();
}

// The array goes with its pages still being put in place: the preparer keeps
// it until its step is over, so that the array's owner never waits for it.
void BridgeTransport::RawBody::letGoOfPages()
{
    if (m_pages)
        std::exchange(m_pages, nullptr)->keep(std::exchange(bytes, QByteArray()));
}

char *BridgeTransport::RawBody::room(qsizetype count, qsizetype padding, qsizetype expected)
{
    const qsizetype needed = size + count + padding;
    if (needed <= bytes.size())
        return bytes.data() + size;
    if (m_pages) { // the array is about to move
        m_pages->stop();
        m_pages.reset();
    }
    qsizetype grown = bytes.size() * 2;
    if (bytes.isEmpty() && expected > 0) {
        grown = expected + padding; // sized once
    } else if (bytes.size() >= LargeBody) {
        // A large body of unknown length takes room for the largest at
        // once: address space, not memory, as only the pages written are
        // taken, and the pages it has then never move again.
        grown = qMax(grown, LargeBodyRoom);
    }
    // Grown by realloc, which moves a large array by remapping its pages
    // rather than copying them.
    bytes.resize(qMax(needed, grown));
    adviseLargePages(bytes.data(), bytes.size());
    return bytes.data() + size;
}

qsizetype BridgeTransport::RawBody::writable(qsizetype count)
{
    if (bytes.size() < LargeBody)
        return count;
    if (!m_pages)
        m_pages = std::make_shared<PagePreparer>(bytes.data(), bytes.size(), size);
    m_pages->prepareUpTo(size + count + PreparedAhead);
    return std::clamp<qsizetype>(m_pages->prepared() - size, 0, count);
}

QByteArray BridgeTransport::RawBody::take(qsizetype padding)
{
    if (m_pages) {
        m_pages->stop();
        m_pages.reset();
    }
    if (size == 0) {
        bytes = QByteArray();
        buffer.reset();
        return QByteArray();
    }
    if (buffer) {
        // The network layer's buffer has no room after the body: copied
        // once, into pages taken two megabytes at a time where the system
        // allows it, which costs little beside pages taken one by one.
        const qsizetype length = std::exchange(size, 0);
        bytes = QByteArray();
        std::memcpy(room(length, padding, length), buffer.data(), size_t(length));
        size = length;
        buffer.reset();
    }
    room(0, padding);
    QByteArray whole = std::exchange(bytes, QByteArray());
    whole.truncate(size); // the room stays
    size = 0;
    return whole;
}

bool BridgeTransport::isMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void BridgeTransport::runOnMainThread(const std::function<void()> &work)
{
    if (isMainThread())
        work();
    else if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, work, Qt::QueuedConnection);
}

QString BridgeTransport::callName(const BridgeRequestPtr &request)
{
    return request->bridgeType() + QLatin1Char('/') + request->bridgeMethod();
}

QNetworkAccessManager *BridgeTransport::manager(bool validateCertificates)
{
    QPointer<QNetworkAccessManager> &instance
        = validateCertificates ? validatingManager : trustingManager;
    QCoreApplication *app = QCoreApplication::instance();
    if (!instance) {
        if (!validatingManager && !trustingManager)
            qAddPostRoutine(shutDown);
        instance = new QNetworkAccessManager(app);
    }
    // Callers that wait for an exchange are let go as soon as the application
    // leaves its event loop: no reply could reach them after that.
    static QPointer<QCoreApplication> watched;
    if (watched != app) {
        watched = app;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, BridgePendingCall::releaseAll);
    }
    return instance;
}

// Ends one reply: collects its body as it arrives, reports each sign of life,
// answers certificate errors by the given rule, deletes the reply later and
// hands the outcome over on the main thread.
void BridgeTransport::watch(QNetworkReply *reply, bool validateCertificates, bool keepRawBody,
    bool sharedBuffer, const std::function<void()> &onActivity,
    const std::function<void(Outcome)> &done)
{
    auto collected = std::make_shared<Collected>();
    collected->keepRawBody = keepRawBody;
    collected->sharedBuffer = sharedBuffer;
    collected->padding = keepRawBody ? MatrixReplyParser::Padding : 0;
    collected->onActivity = onActivity;
    collected->done = done;
    // New bytes are taken at once, unless a step is already on its way.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, collected] {
        if (!collected->stepQueued)
            collect(reply, collected);
    });
    if (onActivity) {
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, onActivity);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, onActivity);
    }
    if (!validateCertificates) {
        // The user chose to trust any certificate of the bridge: this reply only.
        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
            [reply](const QList<QSslError> &) { reply->ignoreSslErrors(); });
    }
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, collected] {
        collected->finished = true;
        collect(reply, collected);
    });
}

void BridgeTransport::start(const QString &url, const BridgeRequestPtr &request,
    const BridgePendingCallPtr &call, const QByteArray &body, const Error &bodyError)
{
    if (request->receiverGone() || (call && call->abandonment())) {
        // Gone before anything was sent: nothing to send, nobody to tell.
        auto result = std::make_shared<BridgeResponse>();
        result->setBridgeRequest(request);
        result->setError(BridgeFailures::cancelled());
        result->setErrorShown(true);
        BridgePendingCall::release(call, result);
        return;
    }
    if (BridgeCallerProtocol *delegate = request->delegate())
        guarded([&] { delegate->requestStarted(request); });

    if (bodyError) {
        Outcome outcome;
        outcome.error = bodyError;
        BridgeDelivery::finish(request, call, std::move(outcome));
        return;
    }

    const BridgeCaller::Configuration configuration = BridgeCaller::configuration();
    const bool paged = request->requestType() == BridgeRequest::Matrix;
    const QString target = !url.isEmpty() ? url
        : paged                           ? configuration.urlBridgeMatrix
                                          : configuration.urlBridge;
    const int timeoutMs = BridgeCallerState::timeoutMilliseconds(configuration.timeOut);
    QNetworkRequest networkRequest { QUrl(target) };
    networkRequest.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    networkRequest.setRawHeader("Accept", "application/json");
    networkRequest.setTransferTimeout(timeoutMs);
    const bool sharedBuffer = paged && sharedBufferAvailable() && sharedBufferUsed;
    if (sharedBuffer)
        askForSharedBuffer(networkRequest);
    const bool validate = configuration.sslvalidation;
    QNetworkReply *reply = manager(validate)->post(networkRequest, body);

    std::function<void()> onActivity;
    if (call) {
        call->setReply(reply);
        call->setIdleLimit(timeoutMs + WaitMarginMs);
        onActivity = [call] { call->touch(); };
    }
    if (QObject *context = request->context()) {
        // A receiver that goes away ends its exchange, which frees the
        // connection and any caller waiting for it.
        QObject::connect(context, &QObject::destroyed, reply, [guard = QPointer(reply)] {
            QMetaObject::invokeMethod(
                guard, [guard] { guard->abort(); }, Qt::QueuedConnection);
        });
    }
    watch(reply, validate, paged, sharedBuffer, onActivity, [request, call](Outcome outcome) {
        BridgeDelivery::finish(request, call, std::move(outcome));
    });
}

void BridgeTransport::get(const QString &url, const std::function<void(const Outcome &)> &done)
{
    runOnMainThread([url, done] {
        QNetworkRequest request { QUrl(url) };
        request.setRawHeader("Accept", "application/json");
        request.setTransferTimeout(BridgeCallerState::timeoutMilliseconds(QVariant()));
        // Vendor requests always validate certificates, whatever the bridges do.
        QNetworkReply *reply = manager(true)->get(request);
        watch(
            reply, true, false, false, nullptr, [done](const Outcome &outcome) { done(outcome); });
    });
}

int BridgeTransport::waitMarginMs()
{
    return WaitMarginMs;
}

bool BridgeTransport::sharedBufferBuilt()
{
    return sharedBufferAvailable();
}

void BridgeTransport::setSharedBufferUsed(bool used)
{
    sharedBufferUsed = used;
}
