#include "modules/database/db2/DB2Kind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"

ServerKind DB2Kind::kind()
{
    return {
        .type = Server::DB2,
        .application = APP_DB2,
        .listScreen = SCREEN_DB2_SERVER,
        .title = QStringLiteral("DB2"),
        .image = QStringLiteral("db2"),
        .childScreen = SCREEN_DB2_SCREEN_DB2_SCHEMA,
        .segue = SEGUE_MENUS1,
        .dataController = "DB2DataController",
        .detailViewController = "DB2DetailViewController",
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            const Server &server = values.server();
            return { QStringLiteral("Velmora.Bridge.DB2.Connection, Velmora.Bridge.DB2"),
                QStringLiteral("GetToken"),
                { values.text(server.server()), values.number(server.port()),
                    values.text(server.database()), values.text(server.user()), values.password(),
                    values.bridgeToken() } };
        },
    };
}
