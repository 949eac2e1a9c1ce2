#pragma once

#include "screens/ServerKind.h"

// The saved SQL Server servers (type 2): the list screen the central factory
// answers for the kind, and the login [data source, user, password, "S"/"N"
// for Windows authentication, bridge token]. The list's columns, the form and
// its checks come with the module's own classes. Class methods; any thread.
class SqlServerKind
{
public:
    SqlServerKind() = delete;

    static ServerKind kind();
};
