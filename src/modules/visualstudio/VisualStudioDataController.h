#pragma once

#include "bridge/Server.h"
#include "modules/framework/ServerListDataController.h"

class Bridge;

// The saved Visual Studio machines: the shared server list of
// VisualStudioKind, with the login of its own. Logging in points the bridge
// client's addresses at the machine's bridge, hands that bridge the bridge
// the user is logged in to ("InitBridgeServer"), and only then asks for the
// module's token. A refused step or a call that never got an answer puts
// the addresses back as they were, so no other module's call goes to the
// machine by mistake.
//
// Owned by its grid view controller; main thread only.
class VisualStudioDataController : public ServerListDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit VisualStudioDataController(QObject *parent = nullptr);

    // An older record whose SSL flag was never set shows the switch off.
    Q_INVOKABLE void beforeEdit(const QVariant &row);

    // The bridge the user is logged in to: the record chosen on the Bridges
    // screen, two nodes above the list; null when there is none.
    Bridge *loggedInBridge() const;

protected:
    void sendLogin(const Server &server, BridgeCallerProtocol *delegate,
        const BridgeResponseHandler &handler) override;
};
