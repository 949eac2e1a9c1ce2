#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerDetailViewController.h"

// The Visual Studio connection form: the shared connection form of
// VisualStudioKind.
class VisualStudioDetailViewController : public ServerDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit VisualStudioDetailViewController(QObject *parent = nullptr)
        : ServerDetailViewController(Server::VisualStudio, parent)
    {
    }

    static std::shared_ptr<FormRoot> createForm() { return createKindForm(Server::VisualStudio); }
};
