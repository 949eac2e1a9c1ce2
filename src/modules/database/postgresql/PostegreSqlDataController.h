#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerListDataController.h"

// The saved PostgreSQL servers: the shared server list of PostgreSqlKind.
class PostegreSqlDataController : public ServerListDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit PostegreSqlDataController(QObject *parent = nullptr)
        : ServerListDataController(Server::PostgreSql, parent)
    {
    }
};
