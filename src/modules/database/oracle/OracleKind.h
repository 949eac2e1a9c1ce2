#pragma once

#include "screens/ServerKind.h"

// The saved Oracle servers (type 3): the list screen the central factory
// answers for the kind, and the login [data source, user, password, "S"/"N"
// for Windows authentication, bridge token]. The list's columns, the form and
// its checks come with the module's own classes. Class methods; any thread.
class OracleKind
{
public:
    OracleKind() = delete;

    static ServerKind kind();
};
