#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerListDataController.h"

// The saved Windows machines: the shared server list of WindowsKind.
class WindowsDataController : public ServerListDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit WindowsDataController(QObject *parent = nullptr)
        : ServerListDataController(Server::Windows, parent)
    {
    }
};
