/*
 * Keeps one login builder per server kind in a mutex-guarded process-wide table and turns a stored
 * server into a bridge login call through it. send() by kind looks the builder up, builds the
 * request and shows a refusal as a message instead of sending. The request overload wraps the
 * caller's handler, so an accepted reply without a token stops at a message. tokenOf() reads that
 * token from the reply's first row.
 */
#include "bridge/ModuleLogin.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeResponse.h"
#include "bridge/Server.h"
#include "bridge/SingleResponse.h"
#include "platform/Exception.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QHash>
#include <QMutex>

namespace {

struct Registry
{
    QMutex lock;
    QHash<int, ModuleLogin::Builder> builders;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void ModuleLogin::registerBuilder(int serverType, Builder builder)
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    // An empty builder removes the kind's entry, which is how unregisterBuilder() works.
    if (builder)
        r.builders.insert(serverType, std::move(builder));
    else
        r.builders.remove(serverType);
}

void ModuleLogin::unregisterBuilder(int serverType)
{
    registerBuilder(serverType, {});
}

bool ModuleLogin::hasBuilder(int serverType)
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    return r.builders.contains(serverType);
}

ModuleLogin::Request ModuleLogin::build(int serverType, const Server &server)
{
    Builder builder;
    {
        Registry &r = registry();
        QMutexLocker locker(&r.lock);
        // The builder is copied out and the lock released before it runs, so a builder may
        // register or look up builders itself without blocking on the mutex.
        builder = r.builders.value(serverType);
    }
    // refuse() throws, so an unregistered kind never reaches the call below.
    if (!builder)
        ModuleLoginValues::refuse(LocalizedStrings::NoModuleLogin());
    return builder(ModuleLoginValues(server));
}

void ModuleLogin::send(int serverType, const Server *server, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    // A null server sends nothing and calls no handler.
    if (!server)
        return;
    Request request;
    try {
        request = build(serverType, *server);
    } catch (const Exception &refusal) {
        MessageHelper::ShowMessage(refusal.reason(), true);
        return;
    }
    send(request, delegate, context, handler);
}

void ModuleLogin::send(const Request &request, BridgeCallerProtocol *delegate, QObject *context,
    const BridgeResponseHandler &handler)
{
    const BridgeResponseHandler checked = [handler](const BridgeResponsePtr &response) {
        const SingleResponse *reply = response ? response->singleResponse() : nullptr;
        // A failed or missing reply still reaches the handler; only a success lacking a token is
        // held back.
        if (reply && reply->Success() && !tokenOf(*reply)) {
            MessageHelper::ShowMessage(LocalizedStrings::LoginWithoutToken(), true);
            return;
        }
        if (handler)
            handler(response);
    };
    BridgeCaller::InvokeSingle(request.type, request.method, request.parameters, delegate, context,
        checked, QVariant(), false);
}

std::optional<QString> ModuleLogin::tokenOf(const SingleResponse &reply)
{
    const QVariantList rows = reply.Rows();
    if (rows.isEmpty())
        return std::nullopt;
    const QVariant first = rows.first();
    // A null, a list or an object reads as no text at all.
    const QString token = first.isNull() ? QString() : first.toString();
    if (token.isEmpty())
        return std::nullopt;
    return token;
}
