#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerDetailViewController.h"

// The SQL Server connection form: the shared connection form of
// SqlServerKind, with its Windows Authentication switch.
class SqlServerDetailViewController : public ServerDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerDetailViewController(QObject *parent = nullptr)
        : ServerDetailViewController(Server::SqlServer, parent)
    {
    }

    static std::shared_ptr<FormRoot> createForm() { return createKindForm(Server::SqlServer); }
};
