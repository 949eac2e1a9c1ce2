#pragma once

#include "screens/ServerKind.h"

#include <QList>
#include <QString>

#include <memory>

// The registered server kinds, by type, list screen and application tag.
// Each module registers its kind from an explicit call at start-up (src/app);
// registering a kind also registers its login builder with the bridge
// client (ModuleLogin), so the client's GetXToken send what the module
// builds. Registering a type again replaces its kind.
//
// Class-level state; registration and look-up are safe from any thread.
class ServerKindRegistry
{
public:
    ServerKindRegistry() = delete;

    using KindPtr = std::shared_ptr<const ServerKind>;

    static void registerKind(const ServerKind &kind);
    static void unregisterKind(int type);

    // Null when no module registered the kind.
    static KindPtr kind(int type);
    static KindPtr kindOfListScreen(const QString &screenId);
    static KindPtr kindOfApplication(const QString &tag);
    // Every registered kind, by type.
    static QList<KindPtr> kinds();
};
