#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Parent;
class ScreenData;

// A module's screen factory: builds the definition of a screen identifier for
// the given navigation node (may be null). The caller owns the result.
using ScreenFactoryFunction = std::function<ScreenData *(const QString &id, Parent *parent)>;

// Module screen factories by application tag. The central screen factory hands
// every identifier it does not answer itself to the factory of the parent
// screen's tag. Each of the nine known tags has a generic factory until its
// module registers its own (from an explicit call at start-up): it answers a
// bridge definition that carries only the tag, the identifier and the parent
// node's next segue.
//
// Class-level state; registration and look-up are safe from any thread, the
// factories themselves run on the main thread.
class ScreenFactoryRegistry
{
public:
    ScreenFactoryRegistry() = delete;

    static void registerFactory(const QString &tag, ScreenFactoryFunction factory);
    // Forgets a module's factory; a known tag goes back to the generic one.
    static void unregisterFactory(const QString &tag);
    // The factory of the tag; the generic one for a known tag nobody
    // registered; an empty function for any other tag.
    static ScreenFactoryFunction factory(const QString &tag);
    static bool hasModuleFactory(const QString &tag);

    // The nine module tags.
    static QStringList knownTags();
    // The generic module definition for the tag.
    static ScreenData *genericScreen(const QString &tag, const QString &id, Parent *parent);
};
