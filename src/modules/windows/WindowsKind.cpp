#include "modules/windows/WindowsKind.h"

#include "bridge/Server.h"
#include "screens/ScreenIdentifiers.h"

ServerKind WindowsKind::kind()
{
    return {
        .type = Server::Windows,
        .application = APP_WINDOWS,
        .listScreen = SCREEN_WINOWS_SERVER,
        .title = QStringLiteral("Windows"),
        .image = QStringLiteral("windows"),
        .childScreen = SCREEN_WIN_HOME_ID,
        .segue = SEGUE_MENUS1,
        .dataController = "WindowsDataController",
        .detailViewController = "WindowsDetailViewController",
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            const Server &server = values.server();
            return { QStringLiteral("Velmora.Bridge.Windows.Token, Velmora.Bridge.Windows"),
                QStringLiteral("GetToken"),
                { values.text(server.server()), values.text(server.user()), values.password(),
                    values.text(server.domain()), values.bridgeToken() } };
        },
    };
}
