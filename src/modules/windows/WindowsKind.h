#pragma once

#include "screens/ServerKind.h"

// The saved Windows machines (type 6): the list screen the central factory
// answers for the kind, the list's columns (name, machine, user, domain),
// the "Machine" form and its checks, and the login [machine, user,
// password, domain, bridge token]. Class methods; any thread.
class WindowsKind
{
public:
    WindowsKind() = delete;

    static ServerKind kind();
};
