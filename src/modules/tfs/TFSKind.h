#pragma once

#include "screens/ServerKind.h"

// The saved TFS servers (type 7): the list screen the central factory answers
// for the kind, its columns (name, TFS URL, user), the connection form and its
// checks (no duplicate-name check: two collections may share a name), and the
// login [TFS URL, user, password, bridge token]. Class methods; any thread.
class TFSKind
{
public:
    TFSKind() = delete;

    static ServerKind kind();
};
