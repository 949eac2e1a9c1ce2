#pragma once

#include "screens/ServerKind.h"

// The saved MySQL servers (type 1): the list, the connection form with the
// character set ("Charset") after the port, new servers on port 3306 with
// "latin1", the checks in the form's order, and the login [server, port,
// user, character set, password, bridge token]. Class methods; any thread.
class MySqlKind
{
public:
    MySqlKind() = delete;

    static ServerKind kind();
};
