#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerDetailViewController.h"

// The Access connection form: the shared connection form of AccessKind.
class AccessDetailViewController : public ServerDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit AccessDetailViewController(QObject *parent = nullptr)
        : ServerDetailViewController(Server::Access, parent)
    {
    }

    static std::shared_ptr<FormRoot> createForm() { return createKindForm(Server::Access); }
};
