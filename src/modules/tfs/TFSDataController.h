#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerListDataController.h"

// The saved TFS servers: the shared server list of TFSKind.
class TFSDataController : public ServerListDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFSDataController(QObject *parent = nullptr)
        : ServerListDataController(Server::TFS, parent)
    {
    }
};
