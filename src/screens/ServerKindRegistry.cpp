/*
 * Holds the registered server kinds in one process-wide map keyed by type, with every access
 * taking a single mutex. Each kind is stored as a shared pointer to a const copy, so a caller's
 * pointer stays valid after the kind is replaced or unregistered. Registering and unregistering
 * also update ModuleLogin's builder for the type, outside the lock.
 */
#include "screens/ServerKindRegistry.h"

#include <QMap>
#include <QMutex>

namespace {

struct Registry
{
    QMutex lock;
    QMap<int, ServerKindRegistry::KindPtr> kinds;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void ServerKindRegistry::registerKind(const ServerKind &kind)
{
    {
        Registry &r = registry();
        QMutexLocker locker(&r.lock);
        // A kind with the same type replaces the earlier one.
        r.kinds.insert(kind.type, std::make_shared<const ServerKind>(kind));
    }
    ModuleLogin::registerBuilder(kind.type, kind.login);
}

void ServerKindRegistry::unregisterKind(int type)
{
    {
        Registry &r = registry();
        QMutexLocker locker(&r.lock);
        r.kinds.remove(type);
    }
    ModuleLogin::unregisterBuilder(type);
}

ServerKindRegistry::KindPtr ServerKindRegistry::kind(int type)
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    // Null for an unknown type.
    return r.kinds.value(type);
}

ServerKindRegistry::KindPtr ServerKindRegistry::kindOfListScreen(const QString &screenId)
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    // A linear scan in ascending type order: the first match wins, and null is returned when none
    // matches.
    for (const KindPtr &kind : std::as_const(r.kinds)) {
        if (kind->listScreen == screenId)
            return kind;
    }
    return nullptr;
}

ServerKindRegistry::KindPtr ServerKindRegistry::kindOfApplication(const QString &tag)
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    for (const KindPtr &kind : std::as_const(r.kinds)) {
        if (kind->application == tag)
            return kind;
    }
    return nullptr;
}

QList<ServerKindRegistry::KindPtr> ServerKindRegistry::kinds()
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    // A copy of the pointers, in ascending type order.
    return r.kinds.values();
}
