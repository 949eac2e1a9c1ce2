#pragma once

#include "screens/ServerKind.h"

#include <QPair>

class Bridge;
class BridgeCallerProtocol;
class QObject;

// The saved Visual Studio machines (type 8): the list screen the central
// factory answers for the kind, its columns, form and checks, and the login
// [machine, user, password, bridge token], sent to the machine's own bridge.
// Class methods; any thread.
class VisualStudioKind
{
public:
    VisualStudioKind() = delete;

    static constexpr int DefaultPort = 12300;

    static ServerKind kind();
    // The service of the machine's two login calls, named without an
    // assembly part.
    static QString tokenService();
    // The one service every later call of the module goes to, also named
    // without an assembly part.
    static QString service();
    // The machine's own bridge: its single-call and paged-call addresses.
    static QPair<QString, QString> machineUrls(const Server &server);
    // Hands the logged-in bridge (address, ssl, bridge token, the
    // sslvalidation rule) to the Visual Studio machine's bridge, which the
    // client's addresses point at by then: the first step of the login.
    static void initBridgeServer(const Bridge *bridge, BridgeCallerProtocol *delegate,
        QObject *context, const BridgeResponseHandler &handler);
};
