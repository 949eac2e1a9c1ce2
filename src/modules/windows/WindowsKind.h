#pragma once

#include "screens/ServerKind.h"

// The saved Windows machines (type 6): the list screen the central factory
// answers for the kind, and the login [machine, user, password, domain,
// bridge token]. The list's columns, the form and its checks come with the
// module's own classes. Class methods; any thread.
class WindowsKind
{
public:
    WindowsKind() = delete;

    static ServerKind kind();
};
