#include "modules/tfs/TFSKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"

ServerKind TFSKind::kind()
{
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
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            const Server &server = values.server();
            return { QStringLiteral("Velmora.Bridge.TFS.Connection, Velmora.Bridge.TFS"),
                QStringLiteral("GetToken"),
                { values.text(server.server()), values.text(server.user()), values.password(),
                    values.bridgeToken() } };
        },
    };
}
