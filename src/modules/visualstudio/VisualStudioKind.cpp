#include "modules/visualstudio/VisualStudioKind.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"

ServerKind VisualStudioKind::kind()
{
    return {
        .type = Server::VisualStudio,
        .application = APP_VISUALSTUDIO,
        .listScreen = SCREEN_VISUALSTUDIO_SERVER,
        .title = QStringLiteral("Visual Studio"),
        .image = QStringLiteral("tfs"),
        .childScreen = SCREEN_VISUALSTUDIO_HOME,
        .segue = SEGUE_VISUAL_STUDIO,
        .dataController = "VisualStudioDataController",
        .detailViewController = "VisualStudioDetailViewController",
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            const Server &server = values.server();
            return { VisualStudioKind::tokenService(), QStringLiteral("GetToken"),
                { values.text(server.server()), values.text(server.user()), values.password(),
                    values.bridgeToken() } };
        },
    };
}

QString VisualStudioKind::tokenService()
{
    return QStringLiteral("Velmora.Bridge.Windows.Token");
}

void VisualStudioKind::initBridgeServer(const Bridge *bridge, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    if (!bridge)
        return;
    const QVariantList parameters { ModuleLoginValues::text(bridge->server()),
        ModuleLoginValues::number(bridge->port()), ModuleLoginValues::yesNo(bridge->ssl()),
        ModuleLoginValues::text(BridgeCaller::Token()),
        BridgeCaller::configuration().sslvalidation ? QStringLiteral("S") : QStringLiteral("N") };
    BridgeCaller::InvokeSingle(tokenService(), QStringLiteral("InitBridgeServer"), parameters,
        delegate, context, handler, QVariant(), false);
}
