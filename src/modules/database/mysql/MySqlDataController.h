#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerListDataController.h"

// The saved MySQL servers: the shared server list of MySqlKind.
class MySqlDataController : public ServerListDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlDataController(QObject *parent = nullptr)
        : ServerListDataController(Server::MySql, parent)
    {
    }
};
