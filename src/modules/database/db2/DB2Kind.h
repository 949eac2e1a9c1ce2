#pragma once

#include "screens/ServerKind.h"

// The saved DB2 databases (type 5): the list screen the central factory
// answers for the kind, and the login [server, port, database, user,
// password, bridge token]. The list's columns, the form and its checks come
// with the module's own classes. Class methods; any thread.
class DB2Kind
{
public:
    DB2Kind() = delete;

    static ServerKind kind();
};
