#pragma once

#include "bridge/BridgeRequest.h"

#include <QString>

class Bridge;
class BridgeCallerProtocol;
class QObject;

// The bridge login: the version check, then the login with the user and the
// stored MD5 password. Bridges from 1.5.0 to 1.5.4 lack what the client
// needs, and a version reply of two rows is a notice that stops the login;
// both say so in an information alert. A login reply that carries no token
// is a failure with its message. Token changes only on a good login, before
// the caller's handler runs. Class methods; main thread.
class BridgeLogin
{
public:
    BridgeLogin() = delete;

    static void logIn(const Bridge *bridge, BridgeCallerProtocol *delegate, QObject *context,
        const BridgeResponseHandler &handler);

    // Whether a version text names a bridge too old for the client. A "1.5"
    // version without a readable third part counts as one.
    static bool isOutdatedBridge(const QString &version);
};
