#include "modules/database/postgresql/PostgreSqlKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"

ServerKind PostgreSqlKind::kind()
{
    return {
        .type = Server::PostgreSql,
        .application = APP_POSTGRESQL,
        .listScreen = SCREEN_POSTGRESQL_SERVER,
        .title = QStringLiteral("PostgreSQL"),
        .image = QStringLiteral("postgresql"),
        .childScreen = SCREEN_POSTGRESQL_HOME,
        .segue = SEGUE_MENUS1,
        .dataController = "PostegreSqlDataController",
        .detailViewController = "PostgreSqlDetailViewController",
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            const Server &server = values.server();
            return { QStringLiteral(
                         "Velmora.Bridge.PostgreSql.Connection, Velmora.Bridge.PostgreSql"),
                QStringLiteral("GetToken"),
                { values.text(server.server()), values.number(server.port()),
                    values.text(server.user()), values.password(), values.bridgeToken() } };
        },
    };
}
