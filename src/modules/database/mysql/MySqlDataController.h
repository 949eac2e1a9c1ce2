#pragma once

#include "modules/database/framework/DatabaseServerDataController.h"

// The saved MySQL servers (type 1, image "mysql"): new ones get port 3306
// and the character set "latin1"; the character set and the port must be
// given; a server is opened by the MySQL login.
class MySqlDataController : public DatabaseServerDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlDataController(QObject *parent = nullptr);

protected:
    void initNewServer(Server *server) const override;
    QStringList kindMessages(const Server *server) const override;
};
