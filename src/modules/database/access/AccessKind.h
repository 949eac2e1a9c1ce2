#pragma once

#include "screens/ServerKind.h"

// The saved Access databases (type 9): the list screen the central factory
// answers for the kind, and the login [database file, user, password,
// database password, bridge token]. The list's columns, the form and its
// checks come with the module's own classes. Class methods; any thread.
class AccessKind
{
public:
    AccessKind() = delete;

    static ServerKind kind();
};
