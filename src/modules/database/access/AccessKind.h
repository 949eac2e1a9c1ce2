#pragma once

#include "screens/ServerKind.h"

// The saved Access databases (type 9): files on the bridge's machine, each
// added by picking it in the bridge's file dialog (AccessDataController).
// The list (name, database file, user), the form (name, database file;
// user, password, database password, both passwords stored encrypted), the
// checks in the form's order (no password is required), and the login
// [file, user, password, database password, bridge token]. Class methods;
// any thread.
class AccessKind
{
public:
    AccessKind() = delete;

    static ServerKind kind();
};
