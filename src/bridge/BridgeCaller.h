#pragma once

#include "bridge/BridgeCallerProtocol.h"
#include "bridge/BridgeRequest.h"
#include "bridge/BridgeResponse.h"

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class Bridge;
class QObject;
class Server;

// The one client of the bridge. Keeps the bridge address, the time-out and the
// two tokens as class-level state, logs in to a bridge and to the server
// modules, and makes every bridge call as one HTTP POST of JSON with a JSON
// reply: single calls to ".../api/Bridge", paged calls to ".../api/BridgeMatrix".
//
// Configuration: the client holds what it needs of the application (where
// calls go, the time-out, whether bridge certificates are checked) and never
// reaches for the application delegate or the preferences. The application
// sets it at start-up and whenever the user changes a setting; without
// anybody setting it, calls go to the addresses of the last setBridgeUrl and
// certificates are checked.
//
// Every call is bound to a receiver, the context object given with its
// handler, as QObject::connect binds a slot to its context: once the receiver
// is destroyed the call is dropped (the reply is abandoned, its handler is
// never called, no alert is shown for it, and the delegate hears nothing more
// than the requestCompleted that closes a requestStarted it already had,
// marked as shown and carrying cancelledFailure). A null context binds the
// call to nothing. The delegate is held the same way on its own: a destroyed
// delegate is never called, while the handler of a live receiver still runs.
//
// Threads: every network exchange and every callback (delegate, handler,
// alerts) runs on the main thread, in the order in which the replies arrive.
// A paged reply is read into its records on a worker thread, so a large page
// does not stall the window; only the finished table comes back. Asynchronous
// calls may be made from any thread but are meant for the main thread, where
// their receivers live. A synchronous call must be made off the main thread:
// it blocks its caller until the reply has been handled on the main thread
// (handler included) and returns the response. The address is chosen on the
// main thread as the request is sent. The waiting caller gives up with
// timeoutFailure once the exchange has shown no sign of life (nothing sent,
// nothing received, nothing read) for the time-out plus a margin, and with
// quitFailure when the application quits (at once for a call made once the
// application ends, endSynchronousCalls). A synchronous call made on the main
// thread is refused, because the reply could never be handled while the main
// thread waits: it returns a response whose error says so, sends nothing and
// calls neither delegate nor handler.
//
// The time-out is an inactivity time-out: an exchange ends when no byte has
// moved for that long, so a large page that keeps arriving is read whole.
//
// What a call gives its caller, in this order: requestStarted on the delegate
// before sending; on a reply, the error alert when the reply says Success NO
// with a message, then requestCompleted, then the handler; on a failure
// (transport, or a reply that cannot be read into the records),
// requestCompleted with `error` set and no handler. Exceptions raised by the
// delegate or the handler are shown with MessageHelper::ShowException and
// never leave the client.
//
// Never instantiated: the client's state (tokens, configuration, network
// managers, reader threads) is process-wide, owned by the client itself, and
// its network work ends when the application object goes.
//
// Tokens, passwords and request or reply bodies are never logged.
class BridgeCaller
{
public:
    BridgeCaller() = delete;

    // What the client needs of the application.
    struct Configuration
    {
        // Where calls go: normally UrlBridge and UrlBridgeMatrix (see
        // resetBridgeUrl); a module may point them at another bridge.
        QString urlBridge;
        QString urlBridgeMatrix;
        // Seconds without a byte moving before an exchange ends; unset or
        // not positive: 60.
        QVariant timeOut;
        // Whether bridge certificates are checked (the sslvalidation preference).
        bool sslvalidation = true;

        bool operator==(const Configuration &other) const = default;
    };
    using ConfigurationListener = std::function<void(const Configuration &)>;

    // --- configuration (read from any thread, written on the main thread)
    static Configuration configuration();
    static void setConfiguration(const Configuration &configuration);
    // The one listener told of every change, on the thread that made it;
    // replaced by the next call, and never called once `context` is gone.
    static void setConfigurationListener(QObject *context, const ConfigurationListener &listener);

    // --- class-level state (read from any thread, written on the main thread)
    static QString Token();
    static void setToken(const QString &token);
    // The application token of the module in use; null until a module login.
    static QString AppToken();
    static void setAppToken(const QString &token);
    // The addresses of the logged-in bridge.
    static QString UrlBridge();
    static QString UrlBridgeMatrix();
    // Seconds (the configuration's); invalid before the first bridge login.
    static QVariant TimeOut();

    // Both URLs and the time-out from the bridge record, then resetBridgeUrl.
    static void setBridgeUrl(const Bridge *bridge);
    // Points the configuration's addresses back at UrlBridge/UrlBridgeMatrix.
    static void resetBridgeUrl();

    // --- logins. `context` is the receiver each call is bound to.
    // Bridge login: the version check, then "GetToken" with the user and the
    // stored MD5 password. The handler runs only after a successful login,
    // with Token already set; a reply without a token is a failure.
    static void GetToken(const Bridge *bridge, BridgeCallerProtocol *delegate, QObject *context,
        const BridgeResponseHandler &handler);
    // General module login: [server, port, user, password for the wire, Token].
    static void GetAppToken(const QString &type, const QString &method, const Server *server,
        BridgeCallerProtocol *delegate, QObject *context, const BridgeResponseHandler &handler);
    // Module logins: each sends what its module's registered builder makes
    // of the server (ModuleLogin). The handler stores Rows[0] with
    // setAppToken on Success; an accepted reply without a token never
    // reaches it. A builder that refuses (a stored password that cannot be
    // decrypted any more, a value the module must not send empty) or a kind
    // without a builder is reported to the user and no call is made.
    static void GetMySqlToken(const Server *server, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler);
    static void GetPostgreSqlToken(const Server *server, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler);
    static void GetOracleToken(const Server *server, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler);
    static void GetDB2Token(const Server *server, BridgeCallerProtocol *delegate, QObject *context,
        const BridgeResponseHandler &handler);
    static void GetSqlServerToken(const Server *server, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler);
    static void GetAccessToken(const Server *server, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler);
    static void GetTFSToken(const Server *server, BridgeCallerProtocol *delegate, QObject *context,
        const BridgeResponseHandler &handler);
    static void GetWindowsToken(const Server *server, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler);
    static void GetVisualStudioToken(const Server *server, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler);

    // --- single calls (reply in singleResponse). `parameters` is the
    // caller's own list: the token is inserted at its index 0.
    static BridgeResponsePtr InvokeAppSingle(const QString &type, const QString &method,
        QVariantList &parameters, BridgeCallerProtocol *delegate, QObject *context,
        const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous);
    static BridgeResponsePtr InvokeAppSingle(const QString &type, const QString &method,
        QVariantList &parameters, BridgeCallerProtocol *delegate, QObject *context,
        const BridgeResponseHandler &handler, const QVariant &tag = QVariant());
    // Inserts `token` (Token when null) at index 0 of `parameters`.
    static BridgeResponsePtr InvokeSingleType(const QString &token, const QString &type,
        const QString &method, QVariantList &parameters, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler, const QVariant &tag,
        bool synchronous);
    // Sends the parameters unchanged (the logins place the token themselves).
    static BridgeResponsePtr InvokeSingle(const QString &type, const QString &method,
        const QVariantList &parameters, BridgeCallerProtocol *delegate, QObject *context,
        const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous);

    // --- paged calls (reply in matrixResponse). `properties` holds the
    // request's values by field name ("Tables", "PageSize", "Id");
    // `extraParams` is the caller's positional list, token inserted at 0.
    static BridgeResponsePtr InvokeAppMatrix(const QString &type, const QString &method,
        const QVariantMap &properties, QVariantList &extraParams, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler, const QVariant &tag,
        bool synchronous);
    static BridgeResponsePtr InvokeAppMatrix(const QString &type, const QString &method,
        const QVariantMap &properties, QVariantList &extraParams, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler, const QVariant &tag = QVariant());
    static BridgeResponsePtr InvokeMatrix(const QString &token, const QString &type,
        const QString &method, const QVariantMap &properties, QVariantList &extraParams,
        BridgeCallerProtocol *delegate, QObject *context, const BridgeResponseHandler &handler,
        const QVariant &tag, bool synchronous);

    // --- common path
    // Type 0 single, 1 paged; any other type sends nothing and gives nullptr.
    // The result is the response of a synchronous call, nullptr otherwise.
    // The request carries its own delegate and context.
    static BridgeResponsePtr Invoke(const BridgeRequestPtr &request);
    static BridgeResponsePtr invokeSingle(const BridgeRequestPtr &request);
    static BridgeResponsePtr invokeMatrix(const BridgeRequestPtr &request);
    // An empty `url` stands for the configured address of the request's
    // type, read on the main thread when the request is sent.
    static BridgeResponsePtr JSONPost(const QString &url, const BridgeRequestPtr &request);

    // The application ends: every synchronous call that waits ends now with
    // quitFailure, and every one made from now on ends so at once, sending
    // nothing, so that no work waits on the bridge while the app ends. For
    // good; any thread.
    static void endSynchronousCalls();

    // A plain GET of JSON, for the vendor's web service. Certificates are
    // always validated. The handler (main thread, only while `context` lives)
    // gets the parsed value, or an empty array on any failure.
    static void SimpleJSONGet(const QString &url, QObject *context,
        const std::function<void(const QJsonValue &)> &handler);

    // The descriptions of transport failures (public so that screens and
    // tests can recognise them).
    static QString statusCodeFailure(int status);
    static QString contentTypeFailure(const QString &contentType);
    static QString timeoutFailure();
    static QString mainThreadFailure();
    // The call's receiver went away before the call ended.
    static QString cancelledFailure();
    // The application quit while a synchronous caller waited, or ends.
    static QString quitFailure();
    // The error domain of every failure this client reports.
    static QString errorDomain();
};
