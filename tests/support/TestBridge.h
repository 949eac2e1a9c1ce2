#pragma once

class Bridge;
class BridgeDouble;
class QObject;

// A bridge record pointing at the double: server 127.0.0.1, its port, ssl as
// its scheme, the given time-out in seconds, user "admin" and the MD5 text of
// "secret" as its stored password. The caller owns the record.
Bridge *makeBridge(const BridgeDouble &bridge, int timeoutSeconds = 2, QObject *parent = nullptr);
