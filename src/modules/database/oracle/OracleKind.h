#pragma once

#include "screens/ServerKind.h"

// The saved Oracle servers (type 3): the list (name, data source, user), the
// connection form of SQL Server's shape (name and data source; Windows
// authentication, user and password), the port always 0, the checks in the
// form's order, and the login [data source, user, password, "S" or "N",
// bridge token]. Class methods; any thread.
class OracleKind
{
public:
    OracleKind() = delete;

    static ServerKind kind();
};
