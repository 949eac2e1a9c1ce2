#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerDetailViewController.h"

// The Oracle connection form: the shared connection form of OracleKind.
class OracleDetailViewController : public ServerDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OracleDetailViewController(QObject *parent = nullptr)
        : ServerDetailViewController(Server::Oracle, parent)
    {
    }

    static std::shared_ptr<FormRoot> createForm() { return createKindForm(Server::Oracle); }
};
