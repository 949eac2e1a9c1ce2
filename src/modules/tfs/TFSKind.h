#pragma once

#include "screens/ServerKind.h"

// The saved TFS servers (type 7): the list screen the central factory answers
// for the kind, and the login [TFS URL, user, password, bridge token]. The
// list's columns, the form and its checks come with the module's own classes.
// Class methods; any thread.
class TFSKind
{
public:
    TFSKind() = delete;

    static ServerKind kind();
};
