/*
 * Describes the TFS server kind as one value shared by the server list, the connection form and
 * the login. It gives the kind's list and child screens, its grid columns, a two-section form, its
 * required-field rules and how the login request is built.
 */
#include "modules/tfs/TFSKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"

ServerKind TFSKind::kind()
{
    using Field = ServerKind::Field;
    using Rule = ServerKind::Rule;
    // All four form fields are required, the password included, and the password is typed as
    // secure text. The list shows name, URL and user at widths 100, 200 and 100.
    return {
        .type = Server::TFS,
        .application = APP_TFS,
        .listScreen = SCREEN_TFS_SERVER,
        .title = QStringLiteral("TFS"),
        .image = QStringLiteral("tfs"),
        .childScreen = SCREEN_TFS_COLLECTION_ID,
        .segue = SEGUE_MENUS1,
        .dataController = "TFSDataController",
        .detailViewController = "TFSDetailViewController",
        // A TFS server gets no defaults: its names may repeat, it has no port.
        .defaults = {},
        .columns = {
            { &LocalizedStrings::Name, QStringLiteral("name"), 100 },
            { &LocalizedStrings::TFSUrl, QStringLiteral("server"), 200 },
            { &LocalizedStrings::User, QStringLiteral("user"), 100 },
        },
        .form = {
            .title = [] { return QStringLiteral("TFS %1").arg(LocalizedStrings::Server()); },
            .sections = {
                { nullptr,
                    { { &LocalizedStrings::Name, QStringLiteral("name") },
                        { &LocalizedStrings::TFSUrl, QStringLiteral("server") } } },
                { &LocalizedStrings::LoginInfo,
                    { { &LocalizedStrings::User, QStringLiteral("user") },
                        { &LocalizedStrings::Password, QStringLiteral("password"),
                            Field::SecureEntry } } },
            },
            .popupSize = { 600, 400 },
        },
        .rules = {
            Rule::required(QStringLiteral("name"), &LocalizedStrings::NameInvalid),
            Rule::required(QStringLiteral("server"), &LocalizedStrings::TFSUrlIsInvalid),
            Rule::required(QStringLiteral("user"), &LocalizedStrings::UserInvalid),
            Rule::required(QStringLiteral("password"), &LocalizedStrings::PasswordInvalid),
        },
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            // The login sends the server URL, the user, the password and the bridge token, in that
            // order, to the connection type's GetToken method.
            const Server &server = values.server();
            return { QStringLiteral("Velmora.Bridge.TFS.Connection, Velmora.Bridge.TFS"),
                QStringLiteral("GetToken"),
                { values.text(server.server()), values.text(server.user()), values.password(),
                    values.bridgeToken() } };
        },
    };
}
