#pragma once

#include "views/forms/QuickDetailViewController.h"

// The bridge form: server, port, SSL and time-out, then the login (user and
// password). The password is kept as the MD5 digest of what was typed; the
// field shows the stored digest, and leaving it as it is keeps it. An empty
// field stores no password at all. Save completes the values and hands the
// bridge to the Bridges list, which validates and stores it.
//
// Owned like any form; main thread only, but for the class side.
class BridgeDetailViewController : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit BridgeDetailViewController(QObject *parent = nullptr);

    static std::shared_ptr<FormRoot> createForm();
    QSizeF popupContentSize() override;
    Q_INVOKABLE bool Save(const QVariantMap &values);
};
