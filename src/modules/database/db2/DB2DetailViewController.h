#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerDetailViewController.h"

// The DB2 connection form: the shared connection form of DB2Kind.
class DB2DetailViewController : public ServerDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DB2DetailViewController(QObject *parent = nullptr)
        : ServerDetailViewController(Server::DB2, parent)
    {
    }

    static std::shared_ptr<FormRoot> createForm() { return createKindForm(Server::DB2); }
};
