#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerDetailViewController.h"

// The PostgreSQL connection form: the shared connection form of
// PostgreSqlKind.
class PostgreSqlDetailViewController : public ServerDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit PostgreSqlDetailViewController(QObject *parent = nullptr)
        : ServerDetailViewController(Server::PostgreSql, parent)
    {
    }

    static std::shared_ptr<FormRoot> createForm() { return createKindForm(Server::PostgreSql); }
};
