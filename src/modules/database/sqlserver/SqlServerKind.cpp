#include "modules/database/sqlserver/SqlServerKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"

ServerKind SqlServerKind::kind()
{
    return {
        .type = Server::SqlServer,
        .application = APP_SQLSERVER,
        .listScreen = SCREEN_SQLSERVER,
        .title = QStringLiteral("Sql Server"),
        .image = QStringLiteral("sqlserver"),
        .childScreen = SCREEN_SQLSERVER_HOME,
        .segue = SEGUE_MENUS1,
        .dataController = "SqlServerDataController",
        .detailViewController = "SqlServerDetailViewController",
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            const Server &server = values.server();
            return { QStringLiteral("Velmora.Bridge.Sql.Connection, Velmora.Bridge.Sql"),
                QStringLiteral("GetToken"),
                { values.text(server.server()), values.text(server.user()), values.password(),
                    values.yesNo(server.winauth()), values.bridgeToken() } };
        },
    };
}
