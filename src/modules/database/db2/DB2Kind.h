#pragma once

#include "screens/ServerKind.h"

// The saved DB2 databases (type 5): the list (name, server, port, database,
// user), the connection form that names the database, new servers on port
// 50000, the checks in the form's order ("Duplicate Entry." for a name
// taken), and the login [server, port, database, user, password, bridge
// token], which is refused before anything is sent when a value is missing
// rather than sending an empty one. Class methods; any thread.
class DB2Kind
{
public:
    DB2Kind() = delete;

    static ServerKind kind();
};
