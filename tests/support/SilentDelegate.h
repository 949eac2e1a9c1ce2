#pragma once

#include "bridge/BridgeCallerProtocol.h"

#include <QObject>

// A bridge call's delegate that shows nothing: for calls made outside a
// screen, whose replies the caller reads through its handler.
class SilentDelegate : public QObject, public BridgeCallerProtocol
{
public:
    void requestCompleted(const BridgeResponsePtr &) override { }
};
