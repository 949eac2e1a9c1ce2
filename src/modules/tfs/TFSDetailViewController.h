#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerDetailViewController.h"

// The TFS connection form: the shared connection form of TFSKind.
class TFSDetailViewController : public ServerDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFSDetailViewController(QObject *parent = nullptr)
        : ServerDetailViewController(Server::TFS, parent)
    {
    }

    static std::shared_ptr<FormRoot> createForm() { return createKindForm(Server::TFS); }
};
