#pragma once

#include "screens/ServerKind.h"

// The saved PostgreSQL servers (type 4): the list screen the central factory
// answers for the kind, and the login [server, port, user, password, bridge
// token]. The list's columns, the form and its checks come with the module's
// own classes. Class methods; any thread.
class PostgreSqlKind
{
public:
    PostgreSqlKind() = delete;

    static ServerKind kind();
};
