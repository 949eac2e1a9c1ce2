#include "bridge/BridgeCaller.h"

#include "bridge/Bridge.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "bridge/StringEncryption.h"
#include "platform/Exception.h"
#include "platform/SignalStack.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <exception>
#include <map>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcBridge, "ostrada.bridge")

namespace {

// Error codes of the client's own failures (HTTP status failures carry the status).
enum ErrorCode {
    ErrorCancelled = -999,
    ErrorTimedOut = -1001,
    ErrorContentType = -1011,
    ErrorUnparsable = -1016,
    ErrorUnreadable = -1017,
    ErrorMainThread = -1020,
};

const char *const VersionType = "Ostrada.Bridge.License";
const char *const VersionMethod = "VersionCheck";
const char *const LoginType = "Hollin.Service.Authentication, Hollin.Service";
const char *const LoginMethod = "GetToken";
const char *const ModuleLoginMethod = "GetToken";
const char *const WindowsTokenType = "Velmora.Bridge.Windows.Token, Velmora.Bridge.Windows";
// The Visual Studio bridge names its service without the assembly part.
const char *const VisualStudioTokenType = "Velmora.Bridge.Windows.Token";

// Without a bridge login (or with a record that has none) a call still ends.
constexpr int DefaultTimeoutSeconds = 60;
// How much longer than the time-out a synchronous caller waits for an
// exchange that shows no sign of life: room for a busy main thread and for
// reading a large reply.
constexpr int WaitMarginMs = 5000;

// The class-level state. Written on the main thread; synchronous calls read it
// from worker threads, hence the lock.
struct CallerState
{
    QMutex lock;
    QString token;
    QString appToken;
    QString urlBridge;
    QString urlBridgeMatrix;
    BridgeCaller::Configuration configuration;
    QPointer<QObject> listenerContext;
    BridgeCaller::ConfigurationListener listener;
};

CallerState &state()
{
    static CallerState instance;
    return instance;
}

int timeoutMilliseconds(const QVariant &timeOut)
{
    bool ok = false;
    const double seconds = timeOut.toDouble(&ok);
    if (!ok || seconds <= 0)
        return DefaultTimeoutSeconds * 1000;
    return int(qMin(seconds, 24.0 * 3600.0) * 1000.0);
}

// What a waiting synchronous caller shares with the exchange. The exchange
// pushes the deadline on at every sign of life; a caller that gives up
// (deadline, quit) leaves it abandoned, and the exchange then ends with the
// caller's error.
struct PendingCall
{
    QMutex lock;
    QWaitCondition finished;
    bool done = false;
    BridgeResponsePtr result;
    int idleLimitMs = 0;
    QDeadlineTimer deadline;
    bool quitting = false;
    bool abandoned = false;
    Error abandonedWith;
    QPointer<QNetworkReply> reply; // main thread only

    explicit PendingCall(int limitMs)
        : idleLimitMs(limitMs)
        , deadline(limitMs)
    {
    }
    void touch()
    {
        QMutexLocker locker(&lock);
        deadline.setRemainingTime(idleLimitMs);
    }
    std::optional<Error> abandonment()
    {
        QMutexLocker locker(&lock);
        return abandoned ? std::optional<Error>(abandonedWith) : std::nullopt;
    }
};
using PendingCallPtr = std::shared_ptr<PendingCall>;

// The synchronous callers waiting now, so that quitting can release them.
struct WaitingCalls
{
    QMutex lock;
    QSet<PendingCall *> calls;
};

WaitingCalls &waitingCalls()
{
    static WaitingCalls instance;
    return instance;
}

void releaseWaitingCalls()
{
    WaitingCalls &waiting = waitingCalls();
    QMutexLocker lock(&waiting.lock);
    for (PendingCall *call : std::as_const(waiting.calls)) {
        QMutexLocker callLock(&call->lock);
        call->quitting = true;
        call->finished.wakeAll();
    }
}

// The bytes of a reply body as they were taken from the network: pieces
// copied out of the reply one at a time, or the one buffer that the network
// layer filled on its own thread. Joined by whoever reads them, which for a
// paged reply is never the main thread.
struct RawBody
{
    QByteArrayList pieces;
    QSharedPointer<char> buffer;
    qsizetype size = 0;

    bool isEmpty() const { return size == 0; }
    QByteArray take()
    {
        if (buffer) {
            QByteArray whole(buffer.data(), size);
            buffer.reset();
            return whole;
        }
        if (pieces.size() == 1)
            return std::exchange(pieces.first(), QByteArray());
        QByteArray whole;
        whole.reserve(size);
        for (QByteArray &piece : pieces)
            whole.append(std::exchange(piece, QByteArray()));
        pieces.clear();
        return whole;
    }
};

// How one exchange ended on the wire: an error, or the body (undefined, or
// empty, for an empty or blank body). A paged reply keeps its raw bytes: they
// are read into records off the main thread, straight from the bytes, much
// faster than through a parsed document. Other bodies are parsed here.
struct Outcome
{
    Error error;
    QJsonValue value = QJsonValue(QJsonValue::Undefined);
    RawBody rawBody;
};

// A reply read into its records, or why it could not be: a failure of the
// transport kind (`transport`), or a reply that does not fit the records
// (`unreadable`, the exception raised while reading it).
struct ReadReply
{
    Error transport;
    std::exception_ptr unreadable;
    std::optional<SingleResponse> single;
    std::optional<MatrixResponse> matrix;
};

bool isMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void runOnMainThread(const std::function<void()> &work)
{
    if (isMainThread())
        work();
    else if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, work, Qt::QueuedConnection);
}

// Paged replies are read here, never on a pool that synchronous callers may
// fill while they wait for those very replies.
QThreadPool &readers()
{
    static QThreadPool pool;
    return pool;
}

// The managers of the client, on the main thread, where every exchange runs.
// Requests that validate certificates and requests that do not never share a
// manager: a connection on which certificate errors were once ignored is
// kept for reuse, and must not carry a later request that has to validate.
QPointer<QNetworkAccessManager> validatingManager;
QPointer<QNetworkAccessManager> trustingManager;

// Ends the client's work while the application object still exists: waiting
// callers are let go, readers finish, and the managers close their
// connections (the TLS layer needs the application to shut one down).
void shutDown()
{
    releaseWaitingCalls();
    readers().waitForDone();
    delete validatingManager.data();
    delete trustingManager.data();
}

QNetworkAccessManager *manager(bool validateCertificates)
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
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, releaseWaitingCalls);
    }
    return instance;
}

bool acceptedContentType(const QByteArray &header)
{
    const QByteArray mime = header.split(';').value(0).trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime == "text/javascript";
}

Error unparsableFailure(const QJsonParseError &parseError)
{
    return Error(BridgeCaller::errorDomain(), ErrorUnparsable,
        LocalizedStrings::ReplyNotJSON(parseError.errorString(), parseError.offset));
}

Error timedOut()
{
    return Error(BridgeCaller::errorDomain(), ErrorTimedOut, BridgeCaller::timeoutFailure());
}

Error quitting()
{
    return Error(BridgeCaller::errorDomain(), ErrorCancelled, BridgeCaller::quitFailure());
}

Error cancelled()
{
    return Error(BridgeCaller::errorDomain(), ErrorCancelled, BridgeCaller::cancelledFailure());
}

Exception notAnObjectFailure()
{
    return Exception(
        QStringLiteral("NSInvalidArgumentException"), LocalizedStrings::ReplyNotObject());
}

// The client aborts a reply only for a call that has already ended otherwise
// (receiver gone, caller gone), and those are told apart before the outcome
// is read; so a reply that ends cancelled has stood idle past its time-out.
Error transportFailure(const QNetworkReply *reply)
{
    switch (reply->error()) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return timedOut();
    default:
        return Error(BridgeCaller::errorDomain(), int(reply->error()), reply->errorString());
    }
}

Outcome readOutcome(QNetworkReply *reply, RawBody body, bool keepRawBody)
{
    Outcome outcome;
    const QString domain = BridgeCaller::errorDomain();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        outcome.error = transportFailure(reply);
        return outcome;
    }
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        outcome.error = Error(domain, code, BridgeCaller::statusCodeFailure(code));
        return outcome;
    }
    if (reply->error() != QNetworkReply::NoError) {
        outcome.error = transportFailure(reply);
        return outcome;
    }
    if (body.isEmpty())
        return outcome;
    const QByteArray contentType = reply->rawHeader("Content-Type");
    if (!acceptedContentType(contentType)) {
        outcome.error = Error(domain, ErrorContentType,
            BridgeCaller::contentTypeFailure(QString::fromLatin1(contentType)));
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
        outcome.error = unparsableFailure(parseError);
        return outcome;
    }
    outcome.value
        = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    return outcome;
}

// The body of one reply as it is taken from the network. The main thread
// never copies more than one piece at a time, so a large page that arrives
// faster than it is taken does not stall the window; and a paged reply of a
// known length is collected by the network layer on its own thread into one
// buffer, which the main thread does not touch at all.
struct Collected
{
    RawBody body;
    bool finished = false;
    bool stepQueued = false;
    bool ended = false;
    bool keepRawBody = false;
    std::function<void()> onActivity;
    std::function<void(Outcome)> done;
};
using CollectedPtr = std::shared_ptr<Collected>;

constexpr qint64 PieceSize = 256 * 1024;
// The largest paged reply that the network layer collects in one buffer.
constexpr int LargestSharedBuffer = 256 * 1024 * 1024;

void collect(QNetworkReply *reply, const CollectedPtr &collected)
{
    collected->stepQueued = false;
    if (collected->ended)
        return;
    const QVariant shared = reply->attribute(QNetworkRequest::DownloadBufferAttribute);
    if (shared.isValid()) {
        if (!collected->finished)
            return;
        collected->body.buffer = shared.value<QSharedPointer<char>>();
        collected->body.size = reply->isOpen() ? qsizetype(reply->bytesAvailable()) : 0;
    } else {
        if (reply->isOpen() && reply->bytesAvailable() > 0) { // not after an abort
            QByteArray piece = reply->read(PieceSize);
            collected->body.size += piece.size();
            collected->body.pieces.append(std::move(piece));
            if (collected->onActivity)
                collected->onActivity();
        }
        if (reply->isOpen() && reply->bytesAvailable() > 0) {
            // The rest in later steps, with the window's own events in between.
            if (!std::exchange(collected->stepQueued, true)) {
                QMetaObject::invokeMethod(
                    reply, [reply, collected] { collect(reply, collected); },
                    Qt::QueuedConnection);
            }
            return;
        }
        if (!collected->finished)
            return;
    }
    collected->ended = true;
    reply->deleteLater();
    collected->done(
        readOutcome(reply, std::exchange(collected->body, RawBody()), collected->keepRawBody));
}

// Ends one reply: collects its body as it arrives, reports each sign of life,
// answers certificate errors by the given rule, deletes the reply later and
// hands the outcome over on the main thread.
void watch(QNetworkReply *reply, bool validateCertificates, bool keepRawBody,
    const std::function<void()> &onActivity, const std::function<void(Outcome)> &done)
{
    auto collected = std::make_shared<Collected>();
    collected->keepRawBody = keepRawBody;
    collected->onActivity = onActivity;
    collected->done = done;
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
        [reply, collected] { collect(reply, collected); });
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

// The continuations of all exchanges run in the order in which their replies
// arrived, although a paged reply is read on a worker thread meanwhile: each
// arrival takes a ticket, and a continuation waits for those before it. A
// continuation that runs a nested event loop lets the next ones run inside
// it, in order, as the event loop would have. Main thread only.
class Deliveries
{
public:
    quint64 takeTicket() { return m_nextTicket++; }
    void deliver(quint64 ticket, std::function<void()> continuation)
    {
        m_ready.emplace(ticket, std::move(continuation));
        for (auto next = m_ready.find(m_nextToRun); next != m_ready.end();
             next = m_ready.find(m_nextToRun)) {
            const std::function<void()> run = std::move(next->second);
            m_ready.erase(next);
            ++m_nextToRun;
            guarded(run); // whatever happens, the next ones still run
        }
    }

private:
    quint64 m_nextTicket = 0;
    quint64 m_nextToRun = 0;
    std::map<quint64, std::function<void()>> m_ready;
};

Deliveries &deliveries()
{
    static Deliveries instance;
    return instance;
}

void release(const PendingCallPtr &call, const BridgeResponsePtr &result)
{
    if (!call)
        return;
    QMutexLocker lock(&call->lock);
    call->result = result;
    call->done = true;
    call->finished.wakeAll();
}

QString callName(const BridgeRequestPtr &request)
{
    return request->bridgeType() + QLatin1Char('/') + request->bridgeMethod();
}

void completeWithError(const BridgeRequestPtr &request, const BridgeResponsePtr &result)
{
    BridgeCallerProtocol *delegate = request->delegate();
    if (delegate) {
        guarded([&] { delegate->requestCompleted(result); });
    } else if (!request->hadDelegate() && !result->errorShown()) {
        // Nobody else would tell the user that the call failed.
        MessageHelper::ShowError(result->error());
    }
}

void failExchange(const BridgeRequestPtr &request, const PendingCallPtr &call,
    const BridgeResponsePtr &result, const Error &error)
{
    qCWarning(lcBridge).noquote() << "Bridge call" << callName(request)
                                  << "failed:" << error.localizedDescription();
    result->setError(error);
    completeWithError(request, result);
    release(call, result);
}

// The receiver went away: nothing is delivered. A live delegate still gets
// the end of the call it saw start, marked as shown so that nobody tells the
// user of a call they left.
void dropExchange(
    const BridgeRequestPtr &request, const PendingCallPtr &call, const BridgeResponsePtr &result)
{
    qCDebug(lcBridge).noquote() << "Bridge call" << callName(request)
                                << "dropped: its receiver is gone";
    result->setError(cancelled());
    result->setErrorShown(true);
    if (BridgeCallerProtocol *delegate = request->delegate())
        guarded([&] { delegate->requestCompleted(result); });
    release(call, result);
}

// A paged reply from its raw body; an empty or blank body reads as an empty
// reply. Any thread: this is the part that runs on a reader.
ReadReply readMatrixReply(const QByteArray &body)
{
    ReadReply read;
    try {
        MatrixResponse response;
        if (body.trimmed().isEmpty()) {
            response.FromVariant(QVariant());
        } else {
            QJsonParseError parseError;
            switch (response.readBody(body, &parseError)) {
            case MatrixResponse::BodyKind::NotJson:
                read.transport = unparsableFailure(parseError);
                return read;
            case MatrixResponse::BodyKind::OtherJson:
                throw notAnObjectFailure();
            case MatrixResponse::BodyKind::Object:
                break;
            }
        }
        read.matrix = std::move(response);
    } catch (...) {
        read.unreadable = std::current_exception();
    }
    return read;
}

ReadReply readSingleReply(const QJsonValue &value)
{
    ReadReply read;
    try {
        if (value.isArray())
            throw notAnObjectFailure();
        read.single = SingleResponse::fromJsonObject(value.toObject());
    } catch (...) {
        read.unreadable = std::current_exception();
    }
    return read;
}

// The continuation of an exchange (main thread, in order of arrival).
void completeExchange(const BridgeRequestPtr &request, const PendingCallPtr &call, ReadReply read)
{
    auto result = std::make_shared<BridgeResponse>();
    result->setBridgeRequest(request);
    if (request->receiverGone()) {
        dropExchange(request, call, result);
        return;
    }
    if (const std::optional<Error> abandoned = call ? call->abandonment() : std::nullopt) {
        failExchange(request, call, result, *abandoned);
        return;
    }
    if (read.transport) {
        failExchange(request, call, result, read.transport);
        return;
    }
    if (read.unreadable) {
        // The reply parsed but does not fit the records. The delegate still
        // gets its end of the call, so that no screen waits for ever.
        try {
            std::rethrow_exception(read.unreadable);
        } catch (const std::exception &exception) {
            const auto *known = dynamic_cast<const Exception *>(&exception);
            const QString reason
                = known ? known->reason() : QString::fromLocal8Bit(exception.what());
            qCWarning(lcBridge).noquote() << "Bridge call" << callName(request)
                                          << "gave a reply that cannot be read:" << reason;
            result->setError(Error(BridgeCaller::errorDomain(), ErrorUnreadable, reason));
            result->setErrorShown(true);
            MessageHelper::ShowException(exception);
        }
        completeWithError(request, result);
        release(call, result);
        return;
    }

    QString message;
    if (read.matrix) {
        if (!read.matrix->Success())
            message = read.matrix->Message();
        result->setMatrixResponse(std::move(*read.matrix));
    } else if (read.single) {
        if (!read.single->Success())
            message = read.single->Message();
        result->setSingleResponse(std::move(*read.single));
    }
    guarded([&] {
        if (!message.isEmpty())
            MessageHelper::ShowMessage(message, true);
        if (BridgeCallerProtocol *delegate = request->delegate())
            delegate->requestCompleted(result);
        if (const BridgeResponseHandler handler = request->bridgeResponseHandler())
            handler(result);
    });
    release(call, result);
}

// The end of an exchange on the wire (main thread). A paged body goes to a
// reader, and from there only the records come back; everything else is read
// here. Either way the continuation keeps its place in the order of arrival.
void finishExchange(const BridgeRequestPtr &request, const PendingCallPtr &call, Outcome outcome)
{
    const quint64 ticket = deliveries().takeTicket();
    const bool matrix = request->requestType() == BridgeRequest::Matrix;
    const bool dropped = request->receiverGone() || (call && call->abandonment());
    if (matrix && !outcome.error && !outcome.rawBody.isEmpty() && !dropped) {
        if (call)
            call->touch();
        readers().start([ticket, request, call, raw = std::move(outcome.rawBody)]() mutable {
            SignalStack::installForCurrentThread();
            QByteArray body = raw.take();
            qCDebug(lcBridge).noquote()
                << QStringLiteral("Reading the reply of %1 (%2 bytes) off the main thread")
                       .arg(callName(request))
                       .arg(body.size());
            ReadReply read = readMatrixReply(body);
            body = QByteArray(); // freed here rather than on the main thread
            if (call)
                call->touch();
            runOnMainThread([ticket, request, call, read = std::move(read)]() mutable {
                deliveries().deliver(ticket, [request, call, read = std::move(read)]() mutable {
                    completeExchange(request, call, std::move(read));
                });
            });
        });
        return;
    }
    ReadReply read; // a call that is dropped needs none
    if (outcome.error)
        read.transport = outcome.error;
    else if (matrix && !dropped)
        read = readMatrixReply(QByteArray()); // no body: an empty reply
    else if (!dropped)
        read = readSingleReply(outcome.value);
    deliveries().deliver(ticket, [request, call, read = std::move(read)]() mutable {
        completeExchange(request, call, std::move(read));
    });
}

// Sends the request (main thread): the address and the time-out are read from
// the configuration now, with the request.
void startExchange(const QString &url, const BridgeRequestPtr &request, const PendingCallPtr &call,
    const QByteArray &body, const Error &bodyError)
{
    if (request->receiverGone() || (call && call->abandonment())) {
        // Gone before anything was sent: nothing to send, nobody to tell.
        auto result = std::make_shared<BridgeResponse>();
        result->setBridgeRequest(request);
        result->setError(cancelled());
        result->setErrorShown(true);
        release(call, result);
        return;
    }
    if (BridgeCallerProtocol *delegate = request->delegate())
        guarded([&] { delegate->requestStarted(request); });

    if (bodyError) {
        Outcome outcome;
        outcome.error = bodyError;
        finishExchange(request, call, std::move(outcome));
        return;
    }

    const BridgeCaller::Configuration configuration = BridgeCaller::configuration();
    const bool paged = request->requestType() == BridgeRequest::Matrix;
    const QString target = !url.isEmpty() ? url
        : paged                           ? configuration.urlBridgeMatrix
                                          : configuration.urlBridge;
    const int timeoutMs = timeoutMilliseconds(configuration.timeOut);
    QNetworkRequest networkRequest { QUrl(target) };
    networkRequest.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    networkRequest.setRawHeader("Accept", "application/json");
    networkRequest.setTransferTimeout(timeoutMs);
    if (paged) {
        networkRequest.setAttribute(
            QNetworkRequest::MaximumDownloadBufferSizeAttribute, LargestSharedBuffer);
    }
    const bool validate = configuration.sslvalidation;
    QNetworkReply *reply = manager(validate)->post(networkRequest, body);

    std::function<void()> onActivity;
    if (call) {
        {
            QMutexLocker lock(&call->lock);
            call->reply = reply;
            call->idleLimitMs = timeoutMs + WaitMarginMs;
            call->deadline.setRemainingTime(call->idleLimitMs);
        }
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
    watch(reply, validate, paged, onActivity,
        [request, call](Outcome outcome) { finishExchange(request, call, std::move(outcome)); });
}

// Waits, off the main thread, for the exchange of a synchronous call.
BridgeResponsePtr waitFor(const BridgeRequestPtr &request, const PendingCallPtr &call)
{
    WaitingCalls &waiting = waitingCalls();
    {
        QMutexLocker lock(&waiting.lock);
        waiting.calls.insert(call.get());
    }
    BridgeResponsePtr result;
    bool gaveUp = false;
    {
        QMutexLocker lock(&call->lock);
        while (!call->done) {
            if (call->quitting || call->deadline.hasExpired()) {
                call->abandoned = true;
                call->abandonedWith = call->quitting ? quitting() : timedOut();
                auto failed = std::make_shared<BridgeResponse>();
                failed->setBridgeRequest(request);
                failed->setError(call->abandonedWith);
                call->result = failed;
                gaveUp = true;
                break;
            }
            call->finished.wait(&call->lock, call->deadline);
        }
        result = call->result;
    }
    {
        QMutexLocker lock(&waiting.lock);
        waiting.calls.remove(call.get());
    }
    if (gaveUp) {
        qCWarning(lcBridge).noquote() << "Stopped waiting for the bridge call" << callName(request)
                                      << ":" << result->error().localizedDescription();
        // The exchange, if it still runs, ends with the same error.
        runOnMainThread([call] {
            if (call->reply)
                call->reply->abort();
        });
    }
    return result;
}

BridgeRequestPtr makeRequest(uint type, const QString &bridgeType, const QString &method,
    const QVariantList &parameters, BridgeCallerProtocol *delegate, QObject *context,
    const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    auto request = std::make_shared<BridgeRequest>();
    request->setRequestType(type);
    request->setBridgeType(bridgeType);
    request->setBridgeMethod(method);
    request->setMethodParameters(parameters);
    request->setDelegate(delegate);
    request->setContext(context);
    request->setBridgeResponseHandler(handler);
    request->setTag(tag);
    request->setSynchronous(synchronous);
    return request;
}

// Positional parameters keep their place even when a value is missing.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

QVariant number(const QVariant &value)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (ok)
        return n;
    return value.isValid() ? value : QVariant();
}

bool isYes(const QVariant &value)
{
    if (!value.isValid())
        return false;
    const QString textValue = value.toString().trimmed().toLower();
    if (textValue == QLatin1String("true") || textValue == QLatin1String("yes")
        || textValue == QLatin1String("s"))
        return true;
    return value.toInt() != 0;
}

QVariant yesNo(const QVariant &value)
{
    return isYes(value) ? QStringLiteral("S") : QStringLiteral("N");
}

// A stored secret (server password, Access database) as it goes on the wire:
// decrypted with the application password and encrypted again keyed by Token.
// Nothing stored gives the empty text. False when something is stored but can
// no longer be decrypted: sending an encryption of nothing instead would only
// fail at the server with a misleading message.
bool wireSecret(const QString &stored, QVariant *wire)
{
    if (stored.isEmpty()) {
        *wire = QStringLiteral("");
        return true;
    }
    const QString plain = CryptoHelper::decrypt(stored);
    if (plain.isNull())
        return false;
    const QString encrypted = StringEncryption::EncryptString(plain, BridgeCaller::Token());
    *wire = encrypted.isNull() ? QStringLiteral("") : encrypted;
    return true;
}

void reportUnreadableSecret()
{
    MessageHelper::ShowMessage(LocalizedStrings::PasswordInvalid(), true);
}

// A module login: the stored password goes on the wire re-encrypted with
// Token; `build` places it (and Token last) in the module's own parameter
// list, and may answer nothing when another stored secret cannot be read.
// When a secret cannot be read, the user is told and nothing is sent.
using LoginParameters = std::function<std::optional<QVariantList>(const QVariant &password)>;

void moduleLogin(const QString &type, const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler, const LoginParameters &build,
    const QString &method = QString::fromLatin1(ModuleLoginMethod))
{
    if (!server)
        return;
    QVariant password;
    std::optional<QVariantList> parameters;
    if (wireSecret(server->password(), &password))
        parameters = build(password);
    if (!parameters) {
        reportUnreadableSecret();
        return;
    }
    BridgeCaller::InvokeSingle(
        type, method, *parameters, delegate, context, handler, QVariant(), false);
}

// Bridge versions 1.5.0 to 1.5.4 lack what the client needs. A "1.5" version
// without a readable third part is treated as one of them.
bool isOutdatedBridge(const QString &version)
{
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    if (parts.value(0) != QLatin1String("1") || parts.value(1) != QLatin1String("5"))
        return false;
    const QString third = parts.value(2);
    qsizetype digits = 0;
    while (digits < third.size() && third.at(digits).isDigit())
        ++digits;
    if (digits == 0)
        return true;
    return third.left(digits).toLongLong() <= 4;
}

// Guards a delegate across two calls (the version check and the login).
struct DelegateRef
{
    explicit DelegateRef(BridgeCallerProtocol *delegate)
        : raw(delegate)
        , object(dynamic_cast<QObject *>(delegate))
        , tracked(!object.isNull())
    {
    }
    BridgeCallerProtocol *get() const { return tracked && !object ? nullptr : raw; }

    BridgeCallerProtocol *raw;
    QPointer<QObject> object;
    bool tracked;
};

} // namespace

// --- configuration and state ------------------------------------------------------

BridgeCaller::Configuration BridgeCaller::configuration()
{
    QMutexLocker lock(&state().lock);
    return state().configuration;
}

void BridgeCaller::setConfiguration(const Configuration &configuration)
{
    ConfigurationListener listener;
    {
        QMutexLocker lock(&state().lock);
        if (state().configuration == configuration)
            return;
        state().configuration = configuration;
        if (state().listenerContext)
            listener = state().listener;
    }
    if (listener)
        listener(configuration);
}

void BridgeCaller::setConfigurationListener(
    QObject *context, const ConfigurationListener &listener)
{
    QMutexLocker lock(&state().lock);
    state().listenerContext = context;
    state().listener = context ? listener : ConfigurationListener();
}

QString BridgeCaller::Token()
{
    QMutexLocker lock(&state().lock);
    return state().token;
}

void BridgeCaller::setToken(const QString &token)
{
    QMutexLocker lock(&state().lock);
    state().token = token;
}

QString BridgeCaller::AppToken()
{
    QMutexLocker lock(&state().lock);
    return state().appToken;
}

void BridgeCaller::setAppToken(const QString &token)
{
    QMutexLocker lock(&state().lock);
    state().appToken = token;
}

QString BridgeCaller::UrlBridge()
{
    QMutexLocker lock(&state().lock);
    return state().urlBridge;
}

QString BridgeCaller::UrlBridgeMatrix()
{
    QMutexLocker lock(&state().lock);
    return state().urlBridgeMatrix;
}

QVariant BridgeCaller::TimeOut()
{
    QMutexLocker lock(&state().lock);
    return state().configuration.timeOut;
}

void BridgeCaller::setBridgeUrl(const Bridge *bridge)
{
    if (!bridge)
        return;
    const QString scheme = isYes(bridge->ssl()) ? QStringLiteral("https") : QStringLiteral("http");
    const QVariant port = bridge->port();
    bool ok = false;
    const qlonglong portNumber = port.toLongLong(&ok);
    const QString portText = ok ? QString::number(portNumber) : port.toString();
    const QString base = QStringLiteral("%1://%2:%3").arg(scheme, bridge->server(), portText);
    {
        QMutexLocker lock(&state().lock);
        state().urlBridge = base + QStringLiteral("/api/Bridge");
        state().urlBridgeMatrix = base + QStringLiteral("/api/BridgeMatrix");
    }
    Configuration changed = configuration();
    changed.timeOut = bridge->timeout();
    changed.urlBridge = UrlBridge();
    changed.urlBridgeMatrix = UrlBridgeMatrix();
    setConfiguration(changed);
}

void BridgeCaller::resetBridgeUrl()
{
    Configuration changed = configuration();
    changed.urlBridge = UrlBridge();
    changed.urlBridgeMatrix = UrlBridgeMatrix();
    setConfiguration(changed);
}

// --- logins -------------------------------------------------------------------

void BridgeCaller::GetToken(const Bridge *bridge, BridgeCallerProtocol *delegate, QObject *context,
    const BridgeResponseHandler &handler)
{
    if (!bridge)
        return;
    setBridgeUrl(bridge);
    // The record may be gone by the time the version reply arrives.
    const QVariantList credentials { text(bridge->userid()), text(bridge->password()) };
    const DelegateRef delegateRef(delegate);
    // The login call is bound to the same receiver; the version handler only
    // runs while it lives.
    const QPointer<QObject> receiver(context);

    const BridgeResponseHandler afterLogin = [handler](const BridgeResponsePtr &response) {
        const SingleResponse *reply = response->singleResponse();
        if (!reply || !reply->Success())
            return; // the bridge's message has been shown
        if (reply->Rows().isEmpty()) {
            MessageHelper::ShowMessage(LocalizedStrings::LatestBridgeServer(), false);
            return;
        }
        setToken(reply->Rows().at(0).toString());
        if (handler)
            handler(response);
    };

    const BridgeResponseHandler afterVersion
        = [credentials, delegateRef, receiver, afterLogin](const BridgeResponsePtr &response) {
              const SingleResponse *reply = response->singleResponse();
              if (!reply || !reply->Success()) {
                  MessageHelper::ShowMessage(LocalizedStrings::LatestBridgeServer(), false);
                  return;
              }
              const QVariantList rows = reply->Rows();
              if (rows.size() == 2) {
                  MessageHelper::ShowMessage(rows.at(0).toString(), false);
                  return;
              }
              if (rows.isEmpty() || isOutdatedBridge(rows.at(0).toString())) {
                  MessageHelper::ShowMessage(LocalizedStrings::LatestBridgeServer(), false);
                  return;
              }
              InvokeSingle(QString::fromLatin1(LoginType), QString::fromLatin1(LoginMethod),
                  credentials, delegateRef.get(), receiver.data(), afterLogin, QVariant(), false);
          };

    InvokeSingle(QString::fromLatin1(VersionType), QString::fromLatin1(VersionMethod),
        QVariantList { QCoreApplication::applicationVersion() }, delegate, context, afterVersion,
        QVariant(), false);
}

void BridgeCaller::GetAppToken(const QString &type, const QString &method, const Server *server,
    BridgeCallerProtocol *delegate, QObject *context, const BridgeResponseHandler &handler)
{
    moduleLogin(
        type, server, delegate, context, handler,
        [server](const QVariant &password) {
            return QVariantList { text(server->server()), number(server->port()),
                text(server->user()), password, text(Token()) };
        },
        method);
}

void BridgeCaller::GetMySqlToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql"), server,
        delegate, context, handler, [server](const QVariant &password) {
            return QVariantList { text(server->server()), number(server->port()),
                text(server->user()), text(server->database()), password, text(Token()) };
        });
}

void BridgeCaller::GetPostgreSqlToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    GetAppToken(QStringLiteral("Velmora.Bridge.PostgreSql.Connection, Velmora.Bridge.PostgreSql"),
        QString::fromLatin1(ModuleLoginMethod), server, delegate, context, handler);
}

void BridgeCaller::GetOracleToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.Oracle.Connection, Velmora.Bridge.Oracle"), server,
        delegate, context, handler, [server](const QVariant &password) {
            return QVariantList { text(server->server()), text(server->user()), password,
                yesNo(server->winauth()), text(Token()) };
        });
}

void BridgeCaller::GetDB2Token(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.DB2.Connection, Velmora.Bridge.DB2"), server,
        delegate, context, handler, [server](const QVariant &password) {
            return QVariantList { text(server->server()), number(server->port()),
                text(server->database()), text(server->user()), password, text(Token()) };
        });
}

void BridgeCaller::GetSqlServerToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.Sql.Connection, Velmora.Bridge.Sql"), server,
        delegate, context, handler, [server](const QVariant &password) {
            return QVariantList { text(server->server()), text(server->user()), password,
                yesNo(server->winauth()), text(Token()) };
        });
}

void BridgeCaller::GetAccessToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.Access.Connection, Velmora.Bridge.Access"), server,
        delegate, context, handler,
        [server](const QVariant &password) -> std::optional<QVariantList> {
            // The Access form stores the database path encrypted like the password.
            QVariant database;
            if (!wireSecret(server->database(), &database))
                return std::nullopt;
            return QVariantList { text(server->server()), text(server->user()), password, database,
                text(Token()) };
        });
}

void BridgeCaller::GetTFSToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.TFS.Connection, Velmora.Bridge.TFS"), server,
        delegate, context, handler, [server](const QVariant &password) {
            return QVariantList { text(server->server()), text(server->user()), password,
                text(Token()) };
        });
}

void BridgeCaller::GetWindowsToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    moduleLogin(QString::fromLatin1(WindowsTokenType), server, delegate, context, handler,
        [server](const QVariant &password) {
            return QVariantList { text(server->server()), text(server->user()), password,
                text(server->domain()), text(Token()) };
        });
}

void BridgeCaller::GetVisualStudioToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    moduleLogin(QString::fromLatin1(VisualStudioTokenType), server, delegate, context, handler,
        [server](const QVariant &password) {
            return QVariantList { text(server->server()), text(server->user()), password,
                text(Token()) };
        });
}

void BridgeCaller::initBridgeServer(const Bridge *bridge, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    if (!bridge)
        return;
    const QVariantList parameters { text(bridge->server()), number(bridge->port()),
        yesNo(bridge->ssl()), text(Token()),
        configuration().sslvalidation ? QStringLiteral("S") : QStringLiteral("N") };
    InvokeSingle(QString::fromLatin1(VisualStudioTokenType), QStringLiteral("InitBridgeServer"),
        parameters, delegate, context, handler, QVariant(), false);
}

// --- single calls ---------------------------------------------------------------

BridgeResponsePtr BridgeCaller::InvokeAppSingle(const QString &type, const QString &method,
    QVariantList &parameters, BridgeCallerProtocol *delegate, QObject *context,
    const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    return InvokeSingleType(
        AppToken(), type, method, parameters, delegate, context, handler, tag, synchronous);
}

BridgeResponsePtr BridgeCaller::InvokeAppSingle(const QString &type, const QString &method,
    QVariantList &parameters, BridgeCallerProtocol *delegate, QObject *context,
    const BridgeResponseHandler &handler, const QVariant &tag)
{
    return InvokeAppSingle(type, method, parameters, delegate, context, handler, tag, false);
}

BridgeResponsePtr BridgeCaller::InvokeSingleType(const QString &token, const QString &type,
    const QString &method, QVariantList &parameters, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    parameters.insert(0, token.isNull() ? Token() : token);
    return InvokeSingle(type, method, parameters, delegate, context, handler, tag, synchronous);
}

BridgeResponsePtr BridgeCaller::InvokeSingle(const QString &type, const QString &method,
    const QVariantList &parameters, BridgeCallerProtocol *delegate, QObject *context,
    const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    return Invoke(makeRequest(BridgeRequest::Single, type, method, parameters, delegate, context,
        handler, tag, synchronous));
}

// --- paged calls ------------------------------------------------------------------

BridgeResponsePtr BridgeCaller::InvokeAppMatrix(const QString &type, const QString &method,
    const QVariantMap &properties, QVariantList &extraParams, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    return InvokeMatrix(AppToken(), type, method, properties, extraParams, delegate, context,
        handler, tag, synchronous);
}

BridgeResponsePtr BridgeCaller::InvokeAppMatrix(const QString &type, const QString &method,
    const QVariantMap &properties, QVariantList &extraParams, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler, const QVariant &tag)
{
    return InvokeAppMatrix(
        type, method, properties, extraParams, delegate, context, handler, tag, false);
}

BridgeResponsePtr BridgeCaller::InvokeMatrix(const QString &token, const QString &type,
    const QString &method, const QVariantMap &properties, QVariantList &extraParams,
    BridgeCallerProtocol *delegate, QObject *context, const BridgeResponseHandler &handler,
    const QVariant &tag, bool synchronous)
{
    extraParams.insert(0, token.isNull() ? Token() : token);
    BridgeRequestPtr request = makeRequest(BridgeRequest::Matrix, type, method, extraParams,
        delegate, context, handler, tag, synchronous);
    request->setRequestProperties(properties);
    return Invoke(request);
}

// --- common path ----------------------------------------------------------------------

BridgeResponsePtr BridgeCaller::Invoke(const BridgeRequestPtr &request)
{
    if (!request)
        return nullptr;
    switch (request->requestType()) {
    case BridgeRequest::Single:
        return invokeSingle(request);
    case BridgeRequest::Matrix:
        return invokeMatrix(request);
    default:
        return nullptr;
    }
}

BridgeResponsePtr BridgeCaller::invokeSingle(const BridgeRequestPtr &request)
{
    if (!request->singleRequest()) {
        SingleRequest single;
        single.setType(request->bridgeType());
        single.setMethod(request->bridgeMethod());
        single.setParameters(request->methodParameters());
        request->setSingleRequest(single);
    }
    return JSONPost(QString(), request);
}

BridgeResponsePtr BridgeCaller::invokeMatrix(const BridgeRequestPtr &request)
{
    if (!request->matrixRequest()) {
        MatrixRequest matrix;
        matrix.setType(request->bridgeType());
        matrix.setMethod(request->bridgeMethod());
        matrix.setParameters(request->methodParameters());
        const QVariantMap properties = request->requestProperties();
        const QMetaObject &meta = MatrixRequest::staticMetaObject;
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            if (it.key() == QLatin1String("Tables")
                && it.value().metaType() != QMetaType::fromType<QList<RequestTable>>()) {
                // A plain list of RequestTable values.
                QList<RequestTable> tables;
                const QVariantList items = it.value().toList();
                for (const QVariant &item : items)
                    tables.append(item.value<RequestTable>());
                matrix.setTables(tables);
                continue;
            }
            const int index = meta.indexOfProperty(it.key().toLatin1().constData());
            if (index < 0)
                continue;
            if (!meta.property(index).writeOnGadget(&matrix, it.value())) {
                qCWarning(lcBridge).noquote()
                    << "Bridge call" << callName(request) << "ignored the request value"
                    << it.key() << "of an unsuitable type";
            }
        }
        request->setMatrixRequest(matrix);
    }
    return JSONPost(QString(), request);
}

BridgeResponsePtr BridgeCaller::JSONPost(const QString &url, const BridgeRequestPtr &request)
{
    if (!request)
        return nullptr;
    if (request->synchronous() && isMainThread()) {
        qCWarning(lcBridge).noquote()
            << "Refused a synchronous bridge call on the main thread:" << callName(request);
        auto refused = std::make_shared<BridgeResponse>();
        refused->setBridgeRequest(request);
        refused->setError(Error(errorDomain(), ErrorMainThread, mainThreadFailure()));
        return refused;
    }
    if (!QCoreApplication::instance())
        return nullptr;

    QByteArray body;
    Error bodyError;
    try {
        if (const SingleRequest *single = request->singleRequest())
            body = single->ToJSON();
        else if (const MatrixRequest *matrix = request->matrixRequest())
            body = matrix->ToJSON();
    } catch (const std::exception &exception) {
        const auto *known = dynamic_cast<const Exception *>(&exception);
        bodyError = Error(errorDomain(), ErrorUnreadable,
            known ? known->reason() : QString::fromLocal8Bit(exception.what()));
    }

    PendingCallPtr call;
    if (request->synchronous())
        call = std::make_shared<PendingCall>(timeoutMilliseconds(TimeOut()) + WaitMarginMs);
    runOnMainThread([url, request, call, body, bodyError] {
        startExchange(url, request, call, body, bodyError);
    });
    return call ? waitFor(request, call) : nullptr;
}

void BridgeCaller::SimpleJSONGet(
    const QString &url, QObject *context, const std::function<void(const QJsonValue &)> &handler)
{
    const QPointer<QObject> receiver(context);
    const bool bound = context != nullptr;
    runOnMainThread([url, receiver, bound, handler] {
        QNetworkRequest request { QUrl(url) };
        request.setRawHeader("Accept", "application/json");
        request.setTransferTimeout(DefaultTimeoutSeconds * 1000);
        // Vendor requests always validate certificates, whatever the bridges do.
        QNetworkReply *reply = manager(true)->get(request);
        watch(reply, true, false, nullptr, [receiver, bound, handler](const Outcome &outcome) {
            if (outcome.error) {
                qCWarning(lcBridge).noquote()
                    << "Web request failed:" << outcome.error.localizedDescription();
            }
            if (!handler || (bound && !receiver))
                return;
            const QJsonValue value = outcome.error || outcome.value.isUndefined()
                ? QJsonValue(QJsonArray())
                : outcome.value;
            guarded([&] { handler(value); });
        });
    });
}

QString BridgeCaller::statusCodeFailure(int status)
{
    return LocalizedStrings::UnexpectedStatusCode(QStringLiteral("200-299"), status);
}

QString BridgeCaller::contentTypeFailure(const QString &contentType)
{
    return LocalizedStrings::UnexpectedContentType(
        QStringLiteral("application/json, text/json or text/javascript"),
        contentType.isEmpty() ? QStringLiteral("none") : contentType);
}

QString BridgeCaller::timeoutFailure()
{
    return LocalizedStrings::RequestTimedOut();
}

QString BridgeCaller::mainThreadFailure()
{
    return LocalizedStrings::SynchronousCallOnMainThread();
}

QString BridgeCaller::cancelledFailure()
{
    return QStringLiteral("The request was cancelled: its receiver is gone.");
}

QString BridgeCaller::quitFailure()
{
    return QStringLiteral("The request was cancelled: the application is quitting.");
}

QString BridgeCaller::errorDomain()
{
    return QStringLiteral("BridgeCaller");
}
