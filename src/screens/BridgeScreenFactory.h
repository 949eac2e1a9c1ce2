#pragma once

#include <QString>

class BridgeScreenData;
class Parent;

// Answers the generic file-browser screens (remote, local, cloud) and every
// identifier that neither the central table nor a module claims, always as a
// bridge definition carrying the parent screen's application tag. No state;
// the caller owns the result. Main thread only.
class BridgeScreenFactory
{
public:
    BridgeScreenFactory() = delete;

    // Never null.
    static BridgeScreenData *GetScreen(const QString &id, Parent *parent);
};
