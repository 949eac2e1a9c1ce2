#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerListDataController.h"

// The saved DB2 databases: the shared server list of DB2Kind.
class DB2DataController : public ServerListDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DB2DataController(QObject *parent = nullptr)
        : ServerListDataController(Server::DB2, parent)
    {
    }
};
