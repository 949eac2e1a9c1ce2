#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerListDataController.h"

// The saved SQL Server servers: the shared server list of SqlServerKind.
class SqlServerDataController : public ServerListDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerDataController(QObject *parent = nullptr)
        : ServerListDataController(Server::SqlServer, parent)
    {
    }
};
