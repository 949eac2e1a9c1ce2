#pragma once

#include "screens/ServerKind.h"

// The saved PostgreSQL servers (type 4): the list, the common server form
// (name, server, port; user, password), new servers on port 5432, the checks
// in the form's order (no database: PostgreSQL's login names none), and the
// login [server, port, user, password, bridge token], which is refused
// before anything is sent when a value is missing rather than sending an
// empty one. Class methods; any thread.
class PostgreSqlKind
{
public:
    PostgreSqlKind() = delete;

    static ServerKind kind();
};
