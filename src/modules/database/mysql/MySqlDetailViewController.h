#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerDetailViewController.h"

// The MySQL connection form: the shared connection form of MySqlKind.
class MySqlDetailViewController : public ServerDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlDetailViewController(QObject *parent = nullptr)
        : ServerDetailViewController(Server::MySql, parent)
    {
    }

    static std::shared_ptr<FormRoot> createForm() { return createKindForm(Server::MySql); }
};
