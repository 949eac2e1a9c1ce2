#pragma once

#include "screens/ServerKind.h"

// The saved SQL Server servers (type 2, image "sqlserver"): the list's
// columns Name, Data Source and User; the form "Sql Server" (Name, Data
// Source; under Login Info the Windows Authentication switch, User and
// Password), no defaults (no port, no database); the data source, user and
// password must be given; the login [data source, user, password, "S"/"N"
// for Windows authentication, bridge token]. Class methods; any thread.
class SqlServerKind
{
public:
    SqlServerKind() = delete;

    static ServerKind kind();
};
