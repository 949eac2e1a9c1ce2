#pragma once

#include "screens/ServerKind.h"

class Bridge;
class BridgeCallerProtocol;
class QObject;

// The saved Visual Studio machines (type 8): the list screen the central
// factory answers for the kind, and the login [machine, user, password,
// bridge token], sent to the machine's own bridge. The list's columns, the
// form and its checks come with the module's own classes. Class methods; any
// thread.
class VisualStudioKind
{
public:
    VisualStudioKind() = delete;

    static ServerKind kind();
    // The service of the machine's two login calls, named without an
    // assembly part.
    static QString tokenService();
    // Hands the logged-in bridge (address, ssl, bridge token, the
    // sslvalidation rule) to the Visual Studio machine's bridge, which the
    // client's addresses point at by then: the first step of the login.
    static void initBridgeServer(const Bridge *bridge, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler);
};
