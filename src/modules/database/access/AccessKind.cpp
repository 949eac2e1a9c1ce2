#include "modules/database/access/AccessKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"

ServerKind AccessKind::kind()
{
    return {
        .type = Server::Access,
        .application = APP_ACCESS,
        .listScreen = SCREEN_ACCESS_SERVER,
        .title = QStringLiteral("Access"),
        .image = QStringLiteral("access"),
        .childScreen = SCREEN_ACCESS_HOME,
        .segue = SEGUE_MENUS1,
        .dataController = "AccessDataController",
        .detailViewController = "AccessDetailViewController",
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            const Server &server = values.server();
            return { QStringLiteral("Velmora.Bridge.Access.Connection, Velmora.Bridge.Access"),
                QStringLiteral("GetToken"),
                // The database password is stored encrypted like the password.
                { values.text(server.server()), values.text(server.user()), values.password(),
                    values.secret(server.database()), values.bridgeToken() } };
        },
    };
}
