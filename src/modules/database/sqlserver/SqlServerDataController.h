#pragma once

#include "modules/database/framework/DatabaseServerDataController.h"

// The saved SQL Server servers (type 2, image "sqlserver"), shown as the
// columns Name, Data Source and User: new ones get no defaults (no port, no
// database, Windows authentication off); the data source, user and password
// must be given, with Windows authentication too; a server is opened by the
// SQL Server login.
//
// Owned by its grid view controller; main thread only.
class SqlServerDataController : public DatabaseServerDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerDataController(QObject *parent = nullptr);

    Q_INVOKABLE QStringList columnHeaders();
    Q_INVOKABLE QVariantList columnWidths();
    Q_INVOKABLE QVariantList columnValues(qint64 index);

protected:
    QStringList kindMessages(const Server *server) const override;
    QString serverMessage() const override;
};
