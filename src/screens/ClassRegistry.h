#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

struct QMetaObject;

// Classes by name, for the screen tables of the core that name classes of
// later subsystems (server lists, connection forms, row presenters, file
// browsers). The application registers them at start-up from an explicit
// call; a name nobody registered resolves to nullptr. Classes of a module
// that is loaded when first needed have a loader instead: a look-up of one
// of its names that finds nothing runs it (it registers the classes and
// answers whether it could), then looks again.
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
    // Registers each class under its own class name.
    static void registerClasses(std::initializer_list<const QMetaObject *> metaObjects);
    static void unregisterClass(const QString &name);
    static void registerLoader(const QStringList &names, const std::function<bool()> &load);
    static const QMetaObject *lookup(const QString &name);
    static bool isRegistered(const QString &name);
};
