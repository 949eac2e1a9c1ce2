#include "bridge/BridgeCaller.h"

#include "bridge/Bridge.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "bridge/StringEncryption.h"
#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"
#include "platform/Exception.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QCoreApplication>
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
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <optional>

Q_LOGGING_CATEGORY(lcBridge, "ostrada.bridge")

namespace {

// Error codes of the client's own failures (HTTP status failures carry the status).
enum ErrorCode {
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

// The class-level state. Written on the main thread; synchronous calls read it
// from worker threads, hence the lock.
struct CallerState
{
    QMutex lock;
    QString token;
    QString appToken;
    QString urlBridge;
    QString urlBridgeMatrix;
    QVariant timeOut;
};

CallerState &state()
{
    static CallerState instance;
    return instance;
}

// What a waiting synchronous caller shares with the continuation.
struct PendingCall
{
    QMutex lock;
    QWaitCondition finished;
    bool done = false;
    BridgeResponsePtr result;
};

// How one exchange ended on the wire: an error, or the body (undefined, or
// empty, for an empty or blank body). A paged reply keeps its raw bytes: the
// records are read straight from them, much faster than through a parsed
// document. Other bodies are parsed here.
struct Outcome
{
    Error error;
    QJsonValue value = QJsonValue(QJsonValue::Undefined);
    QByteArray rawBody;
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

// The managers of the client, on the main thread, where every exchange runs.
// Requests that validate certificates and requests that do not never share a
// manager: a connection on which certificate errors were once ignored is
// kept for reuse, and must not carry a later request that has to validate.
QPointer<QNetworkAccessManager> validatingManager;
QPointer<QNetworkAccessManager> trustingManager;

// Closes the managers' connections while the application object still exists
// (the TLS layer needs it to shut a connection down).
void deleteManagers()
{
    delete validatingManager.data();
    delete trustingManager.data();
}

QNetworkAccessManager *manager(bool validateCertificates)
{
    QPointer<QNetworkAccessManager> &instance
        = validateCertificates ? validatingManager : trustingManager;
    if (!instance) {
        if (!validatingManager && !trustingManager)
            qAddPostRoutine(deleteManagers);
        instance = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return instance;
}

bool sslValidation()
{
    if (const TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate()) {
        if (const Preferences *preferences = delegate->currentPreferences())
            return preferences->sslvalidation();
    }
    return true;
}

int timeoutMilliseconds()
{
    bool ok = false;
    const double seconds = BridgeCaller::TimeOut().toDouble(&ok);
    if (!ok || seconds <= 0)
        return DefaultTimeoutSeconds * 1000;
    return int(qMin(seconds, 24.0 * 3600.0) * 1000.0);
}

QString urlFor(bool matrix)
{
    if (const TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate())
        return matrix ? delegate->urlBridgeMatrix() : delegate->urlBridge();
    return matrix ? BridgeCaller::UrlBridgeMatrix() : BridgeCaller::UrlBridge();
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

Exception notAnObjectFailure()
{
    return Exception(
        QStringLiteral("NSInvalidArgumentException"), LocalizedStrings::ReplyNotObject());
}

Outcome readOutcome(QNetworkReply *reply, bool timedOut, bool keepRawBody)
{
    Outcome outcome;
    const QString domain = BridgeCaller::errorDomain();
    if (timedOut) {
        outcome.error = Error(domain, ErrorTimedOut, BridgeCaller::timeoutFailure());
        return outcome;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        outcome.error = Error(domain, int(reply->error()), reply->errorString());
        return outcome;
    }
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        outcome.error = Error(domain, code, BridgeCaller::statusCodeFailure(code));
        return outcome;
    }
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        outcome.error = Error(domain, int(reply->error()), reply->errorString());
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
    if (body.trimmed().isEmpty())
        return outcome;
    if (keepRawBody) {
        outcome.rawBody = body;
        return outcome;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        outcome.error = unparsableFailure(parseError);
        return outcome;
    }
    outcome.value
        = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    return outcome;
}

// Ends one reply: deletes it later, applies the time-out, answers certificate
// errors by the given rule, and hands the outcome over on the main thread.
void watch(QNetworkReply *reply, bool validateCertificates, int timeoutMs, bool keepRawBody,
    const std::function<void(const Outcome &)> &done)
{
    auto timedOut = std::make_shared<bool>(false);
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(timeoutMs);
    if (!validateCertificates) {
        // The user chose to trust any certificate of the bridge: this reply only.
        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
            [reply](const QList<QSslError> &) { reply->ignoreSslErrors(); });
    }
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, timer, timedOut, keepRawBody, done] {
            timer->stop();
            reply->deleteLater();
            done(readOutcome(reply, *timedOut, keepRawBody));
        });
}

void release(const std::shared_ptr<PendingCall> &call, const BridgeResponsePtr &result)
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

void failExchange(const BridgeRequestPtr &request, const std::shared_ptr<PendingCall> &call,
    const BridgeResponsePtr &result, const Error &error)
{
    qCWarning(lcBridge).noquote() << "Bridge call" << callName(request)
                                  << "failed:" << error.localizedDescription();
    result->setError(error);
    completeWithError(request, result);
    release(call, result);
}

// A paged reply from its raw body; an empty or blank body reads as an empty
// reply. False, with the transport failure in `error`, when the body is not
// JSON; raises when it is JSON that cannot be read as a reply.
bool readMatrixBody(const QByteArray &body, MatrixResponse &response, Error &error)
{
    if (body.isEmpty()) {
        response.FromVariant(QVariant());
        return true;
    }
    QJsonParseError parseError;
    switch (response.readBody(body, &parseError)) {
    case MatrixResponse::BodyKind::NotJson:
        error = unparsableFailure(parseError);
        return false;
    case MatrixResponse::BodyKind::OtherJson:
        throw notAnObjectFailure();
    case MatrixResponse::BodyKind::Object:
        break;
    }
    return true;
}

// The reply continuation (main thread).
void finishExchange(const BridgeRequestPtr &request, const std::shared_ptr<PendingCall> &call,
    const Outcome &outcome)
{
    auto result = std::make_shared<BridgeResponse>();
    result->setBridgeRequest(request);

    if (outcome.error) {
        failExchange(request, call, result, outcome.error);
        return;
    }

    QString message;
    Error unparsable;
    try {
        if (request->requestType() == BridgeRequest::Matrix) {
            MatrixResponse response;
            if (readMatrixBody(outcome.rawBody, response, unparsable)) {
                if (!response.Success())
                    message = response.Message();
                result->setMatrixResponse(response);
            }
        } else {
            if (outcome.value.isArray())
                throw notAnObjectFailure();
            const SingleResponse response
                = SingleResponse::fromJsonObject(outcome.value.toObject());
            if (!response.Success())
                message = response.Message();
            result->setSingleResponse(response);
        }
    } catch (const std::exception &exception) {
        // The reply parsed but does not fit the records. The delegate still
        // gets its end of the call, so that no screen waits for ever.
        const auto *known = dynamic_cast<const Exception *>(&exception);
        const QString reason = known ? known->reason() : QString::fromLocal8Bit(exception.what());
        qCWarning(lcBridge).noquote()
            << "Bridge call" << callName(request) << "gave a reply that cannot be read:" << reason;
        result->setError(Error(BridgeCaller::errorDomain(), ErrorUnreadable, reason));
        result->setErrorShown(true);
        MessageHelper::ShowException(exception);
        completeWithError(request, result);
        release(call, result);
        return;
    }
    if (unparsable) {
        failExchange(request, call, result, unparsable);
        return;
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

void startExchange(const QString &url, const BridgeRequestPtr &request,
    const std::shared_ptr<PendingCall> &call, const QByteArray &body, const Error &bodyError)
{
    if (BridgeCallerProtocol *delegate = request->delegate())
        guarded([&] { delegate->requestStarted(request); });

    if (bodyError) {
        Outcome outcome;
        outcome.error = bodyError;
        finishExchange(request, call, outcome);
        return;
    }

    QNetworkRequest networkRequest { QUrl(url) };
    networkRequest.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    networkRequest.setRawHeader("Accept", "application/json");
    const bool validate = sslValidation();
    QNetworkReply *reply = manager(validate)->post(networkRequest, body);
    const bool paged = request->requestType() == BridgeRequest::Matrix;
    watch(reply, validate, timeoutMilliseconds(), paged,
        [request, call](const Outcome &outcome) { finishExchange(request, call, outcome); });
}

BridgeRequestPtr makeRequest(uint type, const QString &bridgeType, const QString &method,
    const QVariantList &parameters, BridgeCallerProtocol *delegate,
    const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    auto request = std::make_shared<BridgeRequest>();
    request->setRequestType(type);
    request->setBridgeType(bridgeType);
    request->setBridgeMethod(method);
    request->setMethodParameters(parameters);
    request->setDelegate(delegate);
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
    const BridgeResponseHandler &handler, const LoginParameters &build,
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
    BridgeCaller::InvokeSingle(type, method, *parameters, delegate, handler, QVariant(), false);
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

// --- state ------------------------------------------------------------------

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
    return state().timeOut;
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
        state().timeOut = bridge->timeout();
    }
    resetBridgeUrl();
}

void BridgeCaller::resetBridgeUrl()
{
    if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate()) {
        delegate->setUrlBridge(UrlBridge());
        delegate->setUrlBridgeMatrix(UrlBridgeMatrix());
    }
}

// --- logins -------------------------------------------------------------------

void BridgeCaller::GetToken(
    const Bridge *bridge, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    if (!bridge)
        return;
    setBridgeUrl(bridge);
    // The record may be gone by the time the version reply arrives.
    const QVariantList credentials { text(bridge->userid()), text(bridge->password()) };
    const DelegateRef delegateRef(delegate);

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
        = [credentials, delegateRef, afterLogin](const BridgeResponsePtr &response) {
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
                  credentials, delegateRef.get(), afterLogin, QVariant(), false);
          };

    InvokeSingle(QString::fromLatin1(VersionType), QString::fromLatin1(VersionMethod),
        QVariantList { QCoreApplication::applicationVersion() }, delegate, afterVersion,
        QVariant(), false);
}

void BridgeCaller::GetAppToken(const QString &type, const QString &method, const Server *server,
    BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    moduleLogin(
        type, server, delegate, handler,
        [server](const QVariant &password) {
            return QVariantList { text(server->server()), number(server->port()),
                text(server->user()), password, text(Token()) };
        },
        method);
}

void BridgeCaller::GetMySqlToken(
    const Server *server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql"), server,
        delegate, handler, [server](const QVariant &password) {
            return QVariantList { text(server->server()), number(server->port()),
                text(server->user()), text(server->database()), password, text(Token()) };
        });
}

void BridgeCaller::GetPostgreSqlToken(
    const Server *server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    GetAppToken(QStringLiteral("Velmora.Bridge.PostgreSql.Connection, Velmora.Bridge.PostgreSql"),
        QString::fromLatin1(ModuleLoginMethod), server, delegate, handler);
}

void BridgeCaller::GetOracleToken(
    const Server *server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.Oracle.Connection, Velmora.Bridge.Oracle"), server,
        delegate, handler, [server](const QVariant &password) {
            return QVariantList { text(server->server()), text(server->user()), password,
                yesNo(server->winauth()), text(Token()) };
        });
}

void BridgeCaller::GetDB2Token(
    const Server *server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.DB2.Connection, Velmora.Bridge.DB2"), server,
        delegate, handler, [server](const QVariant &password) {
            return QVariantList { text(server->server()), number(server->port()),
                text(server->database()), text(server->user()), password, text(Token()) };
        });
}

void BridgeCaller::GetSqlServerToken(
    const Server *server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.Sql.Connection, Velmora.Bridge.Sql"), server,
        delegate, handler, [server](const QVariant &password) {
            return QVariantList { text(server->server()), text(server->user()), password,
                yesNo(server->winauth()), text(Token()) };
        });
}

void BridgeCaller::GetAccessToken(
    const Server *server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.Access.Connection, Velmora.Bridge.Access"), server,
        delegate, handler, [server](const QVariant &password) -> std::optional<QVariantList> {
            // The Access form stores the database path encrypted like the password.
            QVariant database;
            if (!wireSecret(server->database(), &database))
                return std::nullopt;
            return QVariantList { text(server->server()), text(server->user()), password, database,
                text(Token()) };
        });
}

void BridgeCaller::GetTFSToken(
    const Server *server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    moduleLogin(QStringLiteral("Velmora.Bridge.TFS.Connection, Velmora.Bridge.TFS"), server,
        delegate, handler, [server](const QVariant &password) {
            return QVariantList { text(server->server()), text(server->user()), password,
                text(Token()) };
        });
}

void BridgeCaller::GetWindowsToken(
    const Server *server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    moduleLogin(QString::fromLatin1(WindowsTokenType), server, delegate, handler,
        [server](const QVariant &password) {
            return QVariantList { text(server->server()), text(server->user()), password,
                text(server->domain()), text(Token()) };
        });
}

void BridgeCaller::GetVisualStudioToken(
    const Server *server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    moduleLogin(QString::fromLatin1(VisualStudioTokenType), server, delegate, handler,
        [server](const QVariant &password) {
            return QVariantList { text(server->server()), text(server->user()), password,
                text(Token()) };
        });
}

void BridgeCaller::initBridgeServer(
    const Bridge *bridge, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    if (!bridge)
        return;
    const QVariantList parameters { text(bridge->server()), number(bridge->port()),
        yesNo(bridge->ssl()), text(Token()),
        sslValidation() ? QStringLiteral("S") : QStringLiteral("N") };
    InvokeSingle(QString::fromLatin1(VisualStudioTokenType), QStringLiteral("InitBridgeServer"),
        parameters, delegate, handler, QVariant(), false);
}

// --- single calls ---------------------------------------------------------------

BridgeResponsePtr BridgeCaller::InvokeAppSingle(const QString &type, const QString &method,
    QVariantList &parameters, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler,
    const QVariant &tag, bool synchronous)
{
    return InvokeSingleType(
        AppToken(), type, method, parameters, delegate, handler, tag, synchronous);
}

BridgeResponsePtr BridgeCaller::InvokeAppSingle(const QString &type, const QString &method,
    QVariantList &parameters, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler,
    const QVariant &tag)
{
    return InvokeAppSingle(type, method, parameters, delegate, handler, tag, false);
}

BridgeResponsePtr BridgeCaller::InvokeSingleType(const QString &token, const QString &type,
    const QString &method, QVariantList &parameters, BridgeCallerProtocol *delegate,
    const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    parameters.insert(0, token.isNull() ? Token() : token);
    return InvokeSingle(type, method, parameters, delegate, handler, tag, synchronous);
}

BridgeResponsePtr BridgeCaller::InvokeSingle(const QString &type, const QString &method,
    const QVariantList &parameters, BridgeCallerProtocol *delegate,
    const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    return Invoke(makeRequest(
        BridgeRequest::Single, type, method, parameters, delegate, handler, tag, synchronous));
}

// --- paged calls ------------------------------------------------------------------

BridgeResponsePtr BridgeCaller::InvokeAppMatrix(const QString &type, const QString &method,
    const QVariantMap &properties, QVariantList &extraParams, BridgeCallerProtocol *delegate,
    const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    return InvokeMatrix(
        AppToken(), type, method, properties, extraParams, delegate, handler, tag, synchronous);
}

BridgeResponsePtr BridgeCaller::InvokeAppMatrix(const QString &type, const QString &method,
    const QVariantMap &properties, QVariantList &extraParams, BridgeCallerProtocol *delegate,
    const BridgeResponseHandler &handler, const QVariant &tag)
{
    return InvokeAppMatrix(type, method, properties, extraParams, delegate, handler, tag, false);
}

BridgeResponsePtr BridgeCaller::InvokeMatrix(const QString &token, const QString &type,
    const QString &method, const QVariantMap &properties, QVariantList &extraParams,
    BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler, const QVariant &tag,
    bool synchronous)
{
    extraParams.insert(0, token.isNull() ? Token() : token);
    BridgeRequestPtr request = makeRequest(
        BridgeRequest::Matrix, type, method, extraParams, delegate, handler, tag, synchronous);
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
    return JSONPost(urlFor(false), request);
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
    return JSONPost(urlFor(true), request);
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

    std::shared_ptr<PendingCall> call;
    if (request->synchronous())
        call = std::make_shared<PendingCall>();
    runOnMainThread([url, request, call, body, bodyError] {
        startExchange(url, request, call, body, bodyError);
    });
    if (!call)
        return nullptr;

    QMutexLocker lock(&call->lock);
    while (!call->done)
        call->finished.wait(&call->lock);
    return call->result;
}

void BridgeCaller::SimpleJSONGet(
    const QString &url, const std::function<void(const QJsonValue &)> &handler)
{
    runOnMainThread([url, handler] {
        QNetworkRequest request { QUrl(url) };
        request.setRawHeader("Accept", "application/json");
        QNetworkReply *reply = manager(true)->get(request);
        // Vendor requests always validate certificates, whatever the bridges do.
        watch(reply, true, DefaultTimeoutSeconds * 1000, false, [handler](const Outcome &outcome) {
            if (outcome.error) {
                qCWarning(lcBridge).noquote()
                    << "Web request failed:" << outcome.error.localizedDescription();
            }
            if (!handler)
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

QString BridgeCaller::errorDomain()
{
    return QStringLiteral("BridgeCaller");
}
