#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerDetailViewController.h"

// The Windows machine form: the shared connection form of WindowsKind. A
// stored machine that never had a domain takes its machine name as the
// domain when it is saved without the domain being entered.
//
// Owned like any form; main thread only, but for the class side.
class WindowsDetailViewController : public ServerDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit WindowsDetailViewController(QObject *parent = nullptr)
        : ServerDetailViewController(Server::Windows, parent)
    {
    }

    static std::shared_ptr<FormRoot> createForm() { return createKindForm(Server::Windows); }

    Q_INVOKABLE bool Save(const QVariantMap &values);
};
