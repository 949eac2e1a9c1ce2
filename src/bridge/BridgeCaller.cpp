/*
 * Implements the static bridge client. The configuration and token accessors forward to the
 * BridgeCallerState singleton, and the logins hand off to BridgeLogin and ModuleLogin. Every
 * Invoke variant builds one shared BridgeRequest; Invoke dispatches on its type to invokeSingle or
 * invokeMatrix, which build the wire body object once and cache it on the request. JSONPost
 * serialises that body on the calling thread and posts the network start to the main thread. For a
 * synchronous call it then blocks in BridgePendingCall until a response or a give-up.
 */
#include "bridge/BridgeCaller.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCallerState.h"
#include "bridge/BridgeFailures.h"
#include "bridge/BridgeLogin.h"
#include "bridge/BridgePendingCall.h"
#include "bridge/BridgeTransport.h"
#include "bridge/ModuleLogin.h"
#include "bridge/ModuleLoginValues.h"
#include "bridge/Server.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QPointer>

#include <exception>

// Every warning in this file goes under this one category, so logging rules can enable or silence
// them together.
Q_LOGGING_CATEGORY(lcBridge, "ostrada.bridge")

// The client's jobs live beside it: the configuration and tokens
// (BridgeCallerState), the network (BridgeTransport), the ordered delivery of
// replies (BridgeDelivery), synchronous waiting (BridgePendingCall), the
// bridge login (BridgeLogin) and the module logins with their secrets
// (ModuleLogin, ModuleLoginValues). This file is the front that binds them.

namespace {

// Fills every field common to both kinds of call; the paged path adds its properties to the
// returned pointer afterwards. Being shared, the request outlives this call while it travels to
// the main thread.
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

} // namespace

// --- configuration and state ------------------------------------------------------

BridgeCaller::Configuration BridgeCaller::configuration()
{
    // Each accessor in this section only forwards to the process-wide BridgeCallerState, which
    // holds the values.
    return BridgeCallerState::instance().configuration();
}

void BridgeCaller::setConfiguration(const Configuration &configuration)
{
    BridgeCallerState::instance().setConfiguration(configuration);
}

void BridgeCaller::setConfigurationListener(
    QObject *context, const ConfigurationListener &listener)
{
    BridgeCallerState::instance().setListener(context, listener);
}

QString BridgeCaller::Token()
{
    return BridgeCallerState::instance().token();
}

void BridgeCaller::setToken(const QString &token)
{
    BridgeCallerState::instance().setToken(token);
}

QString BridgeCaller::AppToken()
{
    return BridgeCallerState::instance().appToken();
}

void BridgeCaller::setAppToken(const QString &token)
{
    BridgeCallerState::instance().setAppToken(token);
}

QString BridgeCaller::UrlBridge()
{
    return BridgeCallerState::instance().urlBridge();
}

QString BridgeCaller::UrlBridgeMatrix()
{
    return BridgeCallerState::instance().urlBridgeMatrix();
}

QVariant BridgeCaller::TimeOut()
{
    // Read from the configuration, not from the state, so a change made through setConfiguration
    // or setBridgeUrl shows here at once.
    return configuration().timeOut;
}

void BridgeCaller::setBridgeUrl(const Bridge *bridge)
{
    // A null bridge leaves both the addresses and the configuration untouched.
    if (!bridge)
        return;
    const QString scheme = ModuleLoginValues::isYes(bridge->ssl()) ? QStringLiteral("https")
                                                                   : QStringLiteral("http");
    const QVariant port = bridge->port();
    bool ok = false;
    // A port that converts to a number is written in decimal; any other value is written in its
    // string form.
    const qlonglong portNumber = port.toLongLong(&ok);
    const QString portText = ok ? QString::number(portNumber) : port.toString();
    const QString base = QStringLiteral("%1://%2:%3").arg(scheme, bridge->server(), portText);
    // The state's addresses must be set first, because the configuration copies them back from
    // UrlBridge and UrlBridgeMatrix just below.
    BridgeCallerState::instance().setUrls(
        base + QStringLiteral("/api/Bridge"), base + QStringLiteral("/api/BridgeMatrix"));
    // The configuration is edited as a copy and written back through a single setConfiguration
    // call.
    Configuration changed = configuration();
    changed.timeOut = bridge->timeout();
    changed.urlBridge = UrlBridge();
    changed.urlBridgeMatrix = UrlBridgeMatrix();
    setConfiguration(changed);
}

void BridgeCaller::resetBridgeUrl()
{
    // Keeps the time-out and the certificate setting; only the two addresses are replaced by the
    // state's current ones.
    Configuration changed = configuration();
    changed.urlBridge = UrlBridge();
    changed.urlBridgeMatrix = UrlBridgeMatrix();
    setConfiguration(changed);
}

// --- logins -------------------------------------------------------------------

void BridgeCaller::GetToken(const Bridge *bridge, BridgeCallerProtocol *delegate, QObject *context,
    const BridgeResponseHandler &handler)
{
    BridgeLogin::logIn(bridge, delegate, context, handler);
}

void BridgeCaller::GetAppToken(const QString &type, const QString &method, const Server *server,
    BridgeCallerProtocol *delegate, QObject *context, const BridgeResponseHandler &handler)
{
    // A null server sends nothing and calls neither the delegate nor the handler.
    if (!server)
        return;
    ModuleLogin::Request request { type, method, {} };
    try {
        // Building the values may throw Exception; its reason is shown to the user and the call is
        // dropped before anything is sent.
        const ModuleLoginValues values(*server);
        // This is the wire order: server, port, user, password, then the bridge token last, unlike
        // ordinary calls, which put the token first.
        request.parameters = { values.text(server->server()), values.number(server->port()),
            values.text(server->user()), values.password(), values.bridgeToken() };
    } catch (const Exception &refusal) {
        MessageHelper::ShowMessage(refusal.reason(), true);
        return;
    }
    ModuleLogin::send(request, delegate, context, handler);
}

void BridgeCaller::GetMySqlToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    // Each module login only names its Server kind; ModuleLogin picks that kind's registered
    // builder and makes the parameters.
    ModuleLogin::send(Server::MySql, server, delegate, context, handler);
}

void BridgeCaller::GetPostgreSqlToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    ModuleLogin::send(Server::PostgreSql, server, delegate, context, handler);
}

void BridgeCaller::GetOracleToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    ModuleLogin::send(Server::Oracle, server, delegate, context, handler);
}

void BridgeCaller::GetDB2Token(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    ModuleLogin::send(Server::DB2, server, delegate, context, handler);
}

void BridgeCaller::GetSqlServerToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    ModuleLogin::send(Server::SqlServer, server, delegate, context, handler);
}

void BridgeCaller::GetAccessToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    ModuleLogin::send(Server::Access, server, delegate, context, handler);
}

void BridgeCaller::GetTFSToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    ModuleLogin::send(Server::TFS, server, delegate, context, handler);
}

void BridgeCaller::GetWindowsToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    ModuleLogin::send(Server::Windows, server, delegate, context, handler);
}

void BridgeCaller::GetVisualStudioToken(const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    ModuleLogin::send(Server::VisualStudio, server, delegate, context, handler);
}

// --- single calls ---------------------------------------------------------------

BridgeResponsePtr BridgeCaller::InvokeAppSingle(const QString &type, const QString &method,
    QVariantList &parameters, BridgeCallerProtocol *delegate, QObject *context,
    const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    // AppToken is null until a module login; InvokeSingleType then falls back to the bridge Token.
    return InvokeSingleType(
        AppToken(), type, method, parameters, delegate, context, handler, tag, synchronous);
}

BridgeResponsePtr BridgeCaller::InvokeAppSingle(const QString &type, const QString &method,
    QVariantList &parameters, BridgeCallerProtocol *delegate, QObject *context,
    const BridgeResponseHandler &handler, const QVariant &tag)
{
    // The short form is always asynchronous.
    return InvokeAppSingle(type, method, parameters, delegate, context, handler, tag, false);
}

BridgeResponsePtr BridgeCaller::InvokeSingleType(const QString &token, const QString &type,
    const QString &method, QVariantList &parameters, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    // The caller's list is changed in place, so calling twice with the same list puts two tokens
    // at its head. Only a null token falls back to Token; an empty but non-null token is sent as
    // it is.
    parameters.insert(0, token.isNull() ? Token() : token);
    return InvokeSingle(type, method, parameters, delegate, context, handler, tag, synchronous);
}

BridgeResponsePtr BridgeCaller::InvokeSingle(const QString &type, const QString &method,
    const QVariantList &parameters, BridgeCallerProtocol *delegate, QObject *context,
    const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    // Sends the list exactly as given, with no token inserted.
    return Invoke(makeRequest(BridgeRequest::Single, type, method, parameters, delegate, context,
        handler, tag, synchronous));
}

// --- paged calls ------------------------------------------------------------------

BridgeResponsePtr BridgeCaller::InvokeAppMatrix(const QString &type, const QString &method,
    const QVariantMap &properties, QVariantList &extraParams, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous)
{
    // Same fallback as the single form: a null AppToken becomes the bridge Token inside
    // InvokeMatrix.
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
    // Same in-place insertion and null-only fallback as InvokeSingleType, applied to extraParams.
    extraParams.insert(0, token.isNull() ? Token() : token);
    BridgeRequestPtr request = makeRequest(BridgeRequest::Matrix, type, method, extraParams,
        delegate, context, handler, tag, synchronous);
    // The properties are kept raw on the request; invokeMatrix turns them into MatrixRequest
    // fields.
    request->setRequestProperties(properties);
    return Invoke(request);
}

// --- common path ----------------------------------------------------------------------

BridgeResponsePtr BridgeCaller::Invoke(const BridgeRequestPtr &request)
{
    // A null request gives nullptr and sends nothing.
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
    // The wire object is built only once. A request that already carries one is sent with it
    // unchanged, so later changes to its type, method or parameters do not reach the body.
    if (!request->singleRequest()) {
        SingleRequest single;
        single.setType(request->bridgeType());
        single.setMethod(request->bridgeMethod());
        single.setParameters(request->methodParameters());
        request->setSingleRequest(single);
    }
    // An empty url leaves the address to be chosen on the main thread.
    return JSONPost(QString(), request);
}

BridgeResponsePtr BridgeCaller::invokeMatrix(const BridgeRequestPtr &request)
{
    // Same build-once rule as the single path.
    if (!request->matrixRequest()) {
        MatrixRequest matrix;
        matrix.setType(request->bridgeType());
        matrix.setMethod(request->bridgeMethod());
        matrix.setParameters(request->methodParameters());
        const QVariantMap properties = request->requestProperties();
        const QMetaObject &meta = MatrixRequest::staticMetaObject;
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            // Tables is converted only when it arrives as a variant list rather than a
            // QList<RequestTable>. Each item is read with value<RequestTable>(), which gives a
            // default table for an item of another type. A correctly typed Tables falls through to
            // the generic property write below.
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
            // Other keys are matched case-sensitively against MatrixRequest's gadget properties;
            // an unknown key is skipped without any log.
            const int index = meta.indexOfProperty(it.key().toLatin1().constData());
            if (index < 0)
                continue;
            // The write fails when the value cannot be converted to the property's type; the key
            // is then only logged, and the request is sent without it.
            if (!meta.property(index).writeOnGadget(&matrix, it.value())) {
                qCWarning(lcBridge).noquote()
                    << "Bridge call" << BridgeTransport::callName(request)
                    << "ignored the request value" << it.key() << "of an unsuitable type";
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
    // Checked before anything else, so a refused call reaches neither the delegate nor the
    // network.
    if (request->synchronous() && BridgeTransport::isMainThread()) {
        qCWarning(lcBridge).noquote() << "Refused a synchronous bridge call on the main thread:"
                                      << BridgeTransport::callName(request);
        auto refused = std::make_shared<BridgeResponse>();
        refused->setBridgeRequest(request);
        refused->setError(BridgeFailures::mainThread());
        return refused;
    }
    // Without a QCoreApplication nothing is sent and the result is nullptr, even for a synchronous
    // call.
    if (!QCoreApplication::instance())
        return nullptr;

    QByteArray body;
    Error bodyError;
    // Serialisation runs here on the calling thread. An exception from ToJSON does not escape: it
    // becomes bodyError, which is passed to BridgeTransport::start together with the empty body.
    try {
        if (const SingleRequest *single = request->singleRequest())
            body = single->ToJSON();
        else if (const MatrixRequest *matrix = request->matrixRequest())
            body = matrix->ToJSON();
    } catch (const std::exception &exception) {
        // An Exception supplies its own reason; any other std::exception supplies its what() text,
        // read as local 8-bit.
        const auto *known = dynamic_cast<const Exception *>(&exception);
        bodyError = BridgeFailures::unreadable(
            known ? known->reason() : QString::fromLocal8Bit(exception.what()));
    }

    BridgePendingCallPtr call;
    if (request->synchronous()) {
        // The wait limit is the configured time-out, converted by BridgeCallerState, plus the
        // transport's margin.
        call = std::make_shared<BridgePendingCall>(
            BridgeCallerState::timeoutMilliseconds(TimeOut()) + BridgeTransport::waitMarginMs());
        // Enlisted before the exchange is posted, so endSynchronousCalls already reaches this call
        // before start runs.
        BridgePendingCall::enlist(call);
    }
    // Everything is captured by value, so the shared request and pending call stay alive until the
    // main thread has run the lambda, whatever the caller does meanwhile.
    BridgeTransport::runOnMainThread([url, request, call, body, bodyError] {
        BridgeTransport::start(url, request, call, body, bodyError);
    });
    // An asynchronous call returns nullptr at once; a synchronous one blocks here until waitFor
    // gives its response.
    return call ? BridgePendingCall::waitFor(request, call) : nullptr;
}

void BridgeCaller::endSynchronousCalls()
{
    BridgePendingCall::endAll();
}

void BridgeCaller::SimpleJSONGet(
    const QString &url, QObject *context, const std::function<void(const QJsonValue &)> &handler)
{
    // A QPointer notices when the context is destroyed. The bound flag records whether a context
    // was given at all, because a null QPointer alone cannot tell "never given" from "destroyed".
    const QPointer<QObject> receiver(context);
    const bool bound = context != nullptr;
    BridgeTransport::get(url, [receiver, bound, handler](const BridgeTransport::Outcome &outcome) {
        // Only the error's description is logged, never the body.
        if (outcome.error) {
            qCWarning(lcBridge).noquote()
                << "Web request failed:" << outcome.error.localizedDescription();
        }
        // With no handler, or with a bound context that has gone, the result is dropped after the
        // log.
        if (!handler || (bound && !receiver))
            return;
        // Any error, or an undefined value, becomes an empty array, so the handler always gets a
        // value it can read as a list.
        const QJsonValue value = outcome.error || outcome.value.isUndefined()
            ? QJsonValue(QJsonArray())
            : outcome.value;
        // The handler runs inside ExceptionGuard's guarded wrapper rather than directly in the
        // transport callback.
        guarded([&] { handler(value); });
    });
}

QString BridgeCaller::statusCodeFailure(int status)
{
    // The accepted range is passed as text; a status of 404 gives the message built from "200-299"
    // and 404.
    return LocalizedStrings::UnexpectedStatusCode(QStringLiteral("200-299"), status);
}

QString BridgeCaller::contentTypeFailure(const QString &contentType)
{
    // An empty content type is described as "none".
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
    // Unlike the failures above, these two are fixed English strings rather than LocalizedStrings,
    // so their text is the same in every locale.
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
