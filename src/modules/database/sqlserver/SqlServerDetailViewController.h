#pragma once

#include "modules/database/framework/DatabaseDetailViewController.h"

// The SQL Server connection form "Sql Server": Name and Data Source; under
// Login Info the Windows Authentication switch, User and Password (the
// switch hides nothing: both are always asked for); then Save. No port and
// no database. 600 x 450 in a tablet's popover.
//
// Owned like any form; main thread only, but for the class side.
class SqlServerDetailViewController : public DatabaseDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerDetailViewController(QObject *parent = nullptr);

    static std::shared_ptr<FormRoot> createForm();

protected:
    QVariantMap defaults() const override;
};
