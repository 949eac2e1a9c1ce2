#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerDetailViewController.h"

// The Access connection form: the shared connection form of AccessKind.
// On a phone the form of a new database stands over the file dialog it was
// picked in, so a save brings the server list back over both, reloaded.
class AccessDetailViewController : public ServerDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit AccessDetailViewController(QObject *parent = nullptr)
        : ServerDetailViewController(Server::Access, parent)
    {
    }

    static std::shared_ptr<FormRoot> createForm() { return createKindForm(Server::Access); }

    using ServerDetailViewController::afterSave;
    void afterSave(bool refresh) override;
};
