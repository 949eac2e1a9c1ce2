/*
 * Adds a saved Access database by picking its file, and logs in with no application token. addRow
 * opens the bridge's file dialog with this object as delegate; fileBrowseCompleted turns the
 * picked file into a new Server and opens its detail form.
 */
#include "modules/database/access/AccessDataController.h"

#include "bridge/BridgeCaller.h"
#include "screens/FileInfo.h"
#include "screens/GridScreen.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/Util.h"
#include "views/navigation/BaseViewController.h"

AccessDataController::AccessDataController(QObject *parent)
    : ServerListDataController(Server::Access, parent)
{
}

void AccessDataController::addRow()
{
    // The file dialog's calls go with the bridge token.
    BridgeCaller::setAppToken(QString());
    // Nothing opens when the view controller is not a BaseViewController.
    if (auto *screen = qobject_cast<BaseViewController *>(viewController()))
        screen->showFileBrowser(false, QStringLiteral("*.*"), QStringLiteral("Access"),
            QStringLiteral(""), LocalizedStrings::Open(), this);
}

void AccessDataController::fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *)
{
    // A cancelled pick (empty name) or a folder adds nothing.
    if (file.fullName().isEmpty() || file.isDir())
        return;
    Server *server = Server::Add();
    if (!server)
        return;
    // Fields start as empty strings before initNewServer fills them; then the file's full path
    // becomes the server and its short name the display name.
    Util::initObjectWithEmptyString(server);
    initNewServer(server);
    server->setUser(QStringLiteral("Admin"));
    server->setServer(file.fullName());
    server->setName(file.name());
    if (GridScreen *owner = grid())
        owner->ShowDetail(QVariant::fromValue(server));
}

void AccessDataController::sendLogin(
    const Server &server, BridgeCallerProtocol *delegate, const BridgeResponseHandler &handler)
{
    // Cleared before the shared login runs, so that call starts with no token.
    BridgeCaller::setAppToken(QString());
    ServerListDataController::sendLogin(server, delegate, handler);
}
