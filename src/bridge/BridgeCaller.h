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
class Server;

// The one client of the bridge. Keeps the bridge address, the time-out and the
// two tokens as class-level state, logs in to a bridge and to the server
// modules, and makes every bridge call as one HTTP POST of JSON with a JSON
// reply: single calls to ".../api/Bridge", paged calls to ".../api/BridgeMatrix".
//
// Threads: all network work and every callback (delegate, handler, alerts)
// run on the main thread. Asynchronous calls may be made from any thread but
// are meant for the main thread. A synchronous call must be made off the main
// thread: it blocks its caller until the reply has been handled on the main
// thread (handler included) and returns the response. A synchronous call made
// on the main thread is refused, because the reply could never be handled
// while the main thread waits: it returns a response whose error says so,
// sends nothing and calls neither delegate nor handler.
//
// What a call gives its caller, in this order: requestStarted on the delegate
// before sending; on a reply, the error alert when the reply says Success NO
// with a message, then requestCompleted, then the handler; on a failure
// (transport, or a reply that cannot be read into the records),
// requestCompleted with `error` set and no handler. Exceptions raised by the
// delegate or the handler are shown with MessageHelper::ShowException and
// never leave the client.
//
// Tokens, passwords and request or reply bodies are never logged.
class BridgeCaller
{
public:
    BridgeCaller() = delete;

    // --- class-level state (read from any thread, written on the main thread)
    static QString Token();
    static void setToken(const QString &token);
    // The application token of the module in use; null until a module login.
    static QString AppToken();
    static void setAppToken(const QString &token);
    static QString UrlBridge();
    static QString UrlBridgeMatrix();
    // Seconds; invalid before the first bridge login.
    static QVariant TimeOut();

    // Both URLs and the time-out from the bridge record, then resetBridgeUrl.
    static void setBridgeUrl(const Bridge *bridge);
    // Points the application delegate's urlBridge/urlBridgeMatrix back at
    // UrlBridge/UrlBridgeMatrix.
    static void resetBridgeUrl();

    // --- logins
    // Bridge login: the version check, then "GetToken" with the user and the
    // stored MD5 password. The handler runs only after a successful login,
    // with Token already set.
    static void GetToken(const Bridge *bridge, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);
    // General module login: [server, port, user, password for the wire, Token].
    static void GetAppToken(const QString &type, const QString &method, const Server *server,
        BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler);
    // Module logins; the handler stores Rows[0] with setAppToken on Success.
    // A stored password (or Access database) that cannot be decrypted any
    // more is reported to the user and no call is made.
    static void GetMySqlToken(const Server *server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);
    static void GetPostgreSqlToken(const Server *server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);
    static void GetOracleToken(const Server *server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);
    static void GetDB2Token(const Server *server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);
    static void GetSqlServerToken(const Server *server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);
    static void GetAccessToken(const Server *server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);
    static void GetTFSToken(const Server *server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);
    static void GetWindowsToken(const Server *server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);
    static void GetVisualStudioToken(const Server *server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);
    // Hands the logged-in bridge (address, ssl, Token, the sslvalidation
    // preference) to the bridge the application delegate's URLs point at.
    static void initBridgeServer(const Bridge *bridge, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler);

    // --- single calls (reply in singleResponse). `parameters` is the
    // caller's own list: the token is inserted at its index 0.
    static BridgeResponsePtr InvokeAppSingle(const QString &type, const QString &method,
        QVariantList &parameters, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous);
    static BridgeResponsePtr InvokeAppSingle(const QString &type, const QString &method,
        QVariantList &parameters, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler, const QVariant &tag = QVariant());
    // Inserts `token` (Token when null) at index 0 of `parameters`.
    static BridgeResponsePtr InvokeSingleType(const QString &token, const QString &type,
        const QString &method, QVariantList &parameters, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous);
    // Sends the parameters unchanged (the logins place the token themselves).
    static BridgeResponsePtr InvokeSingle(const QString &type, const QString &method,
        const QVariantList &parameters, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous);

    // --- paged calls (reply in matrixResponse). `properties` holds the
    // request's values by field name ("Tables", "PageSize", "Id");
    // `extraParams` is the caller's positional list, token inserted at 0.
    static BridgeResponsePtr InvokeAppMatrix(const QString &type, const QString &method,
        const QVariantMap &properties, QVariantList &extraParams, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler, const QVariant &tag, bool synchronous);
    static BridgeResponsePtr InvokeAppMatrix(const QString &type, const QString &method,
        const QVariantMap &properties, QVariantList &extraParams, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler, const QVariant &tag = QVariant());
    static BridgeResponsePtr InvokeMatrix(const QString &token, const QString &type,
        const QString &method, const QVariantMap &properties, QVariantList &extraParams,
        BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler, const QVariant &tag,
        bool synchronous);

    // --- common path
    // Type 0 single, 1 paged; any other type sends nothing and gives nullptr.
    // The result is the response of a synchronous call, nullptr otherwise.
    static BridgeResponsePtr Invoke(const BridgeRequestPtr &request);
    static BridgeResponsePtr invokeSingle(const BridgeRequestPtr &request);
    static BridgeResponsePtr invokeMatrix(const BridgeRequestPtr &request);
    static BridgeResponsePtr JSONPost(const QString &url, const BridgeRequestPtr &request);

    // A plain GET of JSON, for the vendor's web service. Certificates are
    // always validated. The handler (main thread) gets the parsed value, or an
    // empty array on any failure.
    static void SimpleJSONGet(
        const QString &url, const std::function<void(const QJsonValue &)> &handler);

    // The descriptions of transport failures (public so that screens and
    // tests can recognise them).
    static QString statusCodeFailure(int status);
    static QString contentTypeFailure(const QString &contentType);
    static QString timeoutFailure();
    static QString mainThreadFailure();
    // The error domain of every failure this client reports.
    static QString errorDomain();
};
