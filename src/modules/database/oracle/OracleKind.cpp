#include "modules/database/oracle/OracleKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"

ServerKind OracleKind::kind()
{
    return {
        .type = Server::Oracle,
        .application = APP_ORACLE,
        .listScreen = SCREEN_ORACLE_SERVER,
        .title = QStringLiteral("Oracle"),
        .image = QStringLiteral("oracle"),
        .childScreen = SCREEN_ORACLE_USERS,
        .segue = SEGUE_MENUS1,
        .dataController = "OracleDataController",
        .detailViewController = "OracleDetailViewController",
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            const Server &server = values.server();
            return { QStringLiteral("Velmora.Bridge.Oracle.Connection, Velmora.Bridge.Oracle"),
                QStringLiteral("GetToken"),
                { values.text(server.server()), values.text(server.user()), values.password(),
                    values.yesNo(server.winauth()), values.bridgeToken() } };
        },
    };
}
