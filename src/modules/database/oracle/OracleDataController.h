#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerListDataController.h"

// The saved Oracle servers: the shared server list of OracleKind.
class OracleDataController : public ServerListDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OracleDataController(QObject *parent = nullptr)
        : ServerListDataController(Server::Oracle, parent)
    {
    }
};
