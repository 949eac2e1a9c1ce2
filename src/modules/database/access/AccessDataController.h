#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerListDataController.h"
#include "views/grids/FileBrowserProtocol.h"

// The saved Access databases: the shared server list of AccessKind, but a
// database is added by picking its file in the bridge's file dialog (the
// new server named after the file, user "Admin"), and every login starts
// without an application token, so that a refused one leaves none behind.
// Owned by its grid view controller; main thread only.
class AccessDataController : public ServerListDataController, public FileBrowserProtocol
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit AccessDataController(QObject *parent = nullptr);

    // Opens the bridge's file dialog; nothing is added until a file is
    // picked.
    Q_INVOKABLE void addRow() override;
    void fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *sender) override;

protected:
    void sendLogin(const Server &server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler) override;
};
