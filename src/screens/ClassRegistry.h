#pragma once

#include <QString>

struct QMetaObject;

// Classes by name, for the screen tables of the core that name classes of
// later subsystems (server lists, connection forms, row presenters, file
// browsers). The application registers them at start-up from an explicit
// call; a name nobody registered resolves to nullptr.
//
// Class-level state; safe from any thread (registration normally happens on
// the main thread before the first screen is built).
class ClassRegistry
{
public:
    ClassRegistry() = delete;

    static void registerClass(const QString &name, const QMetaObject *metaObject);
    // Registers the class under its own class name.
    static void registerClass(const QMetaObject *metaObject);
    static void unregisterClass(const QString &name);
    static const QMetaObject *lookup(const QString &name);
    static bool isRegistered(const QString &name);
};
