#pragma once

#include "bridge/BridgeRequest.h"
#include "bridge/ModuleLoginValues.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class BridgeCallerProtocol;
class QObject;
class Server;
class SingleResponse;

// The module logins. Each kind of server (Server::type) has a builder that
// its module registers at start-up: it turns the stored server into the
// login call (service type, method, parameters in the module's own order,
// the bridge token last). The bridge client's GetXToken operations send
// through here, so the client itself knows no module.
//
// A login sends nothing when its builder refuses (ModuleLoginValues: the
// reason in an "Error" alert) or when no module registered one. The handler
// runs for a refused reply (Success false, after the bridge's message) and
// for an accepted reply that carries a token; an accepted reply without one
// is a failure of its own: its message is shown and the handler is not
// called, so no empty token is ever kept and no screen opens on it.
//
// Registration and look-up are safe from any thread; logins are sent on the
// main thread.
class ModuleLogin
{
public:
    ModuleLogin() = delete;

    struct Request
    {
        QString type;
        QString method = QStringLiteral("GetToken");
        QVariantList parameters;
    };
    using Builder = std::function<Request(const ModuleLoginValues &values)>;

    static void registerBuilder(int serverType, Builder builder);
    static void unregisterBuilder(int serverType);
    static bool hasBuilder(int serverType);

    // The login call of the server by its kind's builder; throws the
    // builder's refusal, and refuses a kind nobody registered.
    static Request build(int serverType, const Server &server);
    // Builds and sends the login of the server's kind `serverType`.
    static void send(int serverType, const Server *server, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler);
    // Sends a login built elsewhere, with the same rules for its reply.
    static void send(const Request &request, BridgeCallerProtocol *delegate, QObject *context,
        const BridgeResponseHandler &handler);

    // The token of an accepted login reply: the text of its first row,
    // unless there is none or it is empty.
    static std::optional<QString> tokenOf(const SingleResponse &reply);
};
