/*
 * Describes this module's kind of saved machine as one ServerKind value. It covers the list and
 * child screens, the table columns, the edit form, the validation rules and the login request,
 * along with the service names and addresses the module's bridge calls use. Login sends server,
 * user, password and bridge token to GetToken on the token service. initBridgeServer is a separate
 * call to that same service that passes the logged-in bridge's settings on to the machine.
 */
#include "modules/visualstudio/VisualStudioKind.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"

ServerKind VisualStudioKind::kind()
{
    using Field = ServerKind::Field;
    using Rule = ServerKind::Rule;
    // Designated initializers must follow ServerKind's member order. New machines default to
    // DefaultPort with SSL off.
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
        .defaults = { { QStringLiteral("port"), DefaultPort },
            { QStringLiteral("ssl"), false } },
        .columns = {
            { &LocalizedStrings::Name, QStringLiteral("name"), 100 },
            { &LocalizedStrings::Server, QStringLiteral("server"), 100 },
            { &LocalizedStrings::Port, QStringLiteral("port"), 60 },
            { &LocalizedStrings::User, QStringLiteral("user"), 100 },
            { &LocalizedStrings::SSL, QStringLiteral("ssl"), 60,
                [](const Server &server) -> QVariant {
                    // The list shows the SSL switch as Yes or No instead of its raw value.
                    return server.ssl().toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
                } },
        },
        .form = {
            .title = [] { return QStringLiteral("Visual Studio %1").arg(LocalizedStrings::Server()); },
            .sections = {
                { nullptr,
                    { { &LocalizedStrings::Name, QStringLiteral("name") },
                        { &LocalizedStrings::Server, QStringLiteral("server") },
                        { &LocalizedStrings::Port, QStringLiteral("port"), Field::Number },
                        { &LocalizedStrings::SSL, QStringLiteral("ssl"), Field::Switch } } },
                { &LocalizedStrings::LoginInfo,
                    { { &LocalizedStrings::User, QStringLiteral("user") },
                        { &LocalizedStrings::Password, QStringLiteral("password"),
                            Field::SecureEntry } } },
            },
            .popupSize = { 600, 500 },
        },
        .rules = {
            Rule::required(QStringLiteral("name"), &LocalizedStrings::NameInvalid),
            Rule::uniqueName(&LocalizedStrings::DuplicateServer),
            Rule::required(QStringLiteral("server"), &LocalizedStrings::ServerInvalid),
            Rule::required(QStringLiteral("user"), &LocalizedStrings::UserInvalid),
            Rule::required(QStringLiteral("password"), &LocalizedStrings::PasswordInvalid),
            Rule::nonZero(QStringLiteral("port"), &LocalizedStrings::PortInvalid),
        },
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            const Server &server = values.server();
            // Parameter order is server, user, password, then bridge token.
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

QString VisualStudioKind::service()
{
    return QStringLiteral("Velmora.Bridge.VisualStudio.Service");
}

QPair<QString, QString> VisualStudioKind::machineUrls(const Server &server)
{
    const QString scheme
        = server.ssl().toBool() ? QStringLiteral("https") : QStringLiteral("http");
    bool ok = false;
    const qlonglong port = server.port().toLongLong(&ok);
    const QString base
        = QStringLiteral("%1://%2:%3")
              .arg(scheme, server.server(), ok ? QString::number(port) : server.port().toString());
    return { base + QStringLiteral("/api/Bridge"), base + QStringLiteral("/api/BridgeMatrix") };
}

void VisualStudioKind::initBridgeServer(const Bridge *bridge, BridgeCallerProtocol *delegate,
    QObject *context, const BridgeResponseHandler &handler)
{
    // With no bridge there is nothing to hand over, and the handler is never called.
    if (!bridge)
        return;
    // Order: server, port, SSL as yes/no, the client's bridge token, then "S" or "N" for whether
    // SSL certificates are validated.
    const QVariantList parameters { ModuleLoginValues::text(bridge->server()),
        ModuleLoginValues::number(bridge->port()), ModuleLoginValues::yesNo(bridge->ssl()),
        ModuleLoginValues::text(BridgeCaller::Token()),
        BridgeCaller::configuration().sslvalidation ? QStringLiteral("S") : QStringLiteral("N") };
    // This goes to the token service, not to service(), which every later call of the module uses.
    BridgeCaller::InvokeSingle(tokenService(), QStringLiteral("InitBridgeServer"), parameters,
        delegate, context, handler, QVariant(), false);
}
