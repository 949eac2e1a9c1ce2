#pragma once

#include "views/forms/QuickDetailViewController.h"

// The new-user form of the directory: first, last and logon name and the
// password (masked), then Save, which hands the user to the calling user
// list's data controller (WindowsBridgeDataController::saveUser). That one
// creates the user and closes the form when the bridge has done it.
//
// Owned like any form; main thread only, but for the class side.
class WindowsUserDetailViewController : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit WindowsUserDetailViewController(QObject *parent = nullptr);

    static std::shared_ptr<FormRoot> createForm();
    Q_INVOKABLE void Save(const QVariantMap &values, QObject *sender);
};
