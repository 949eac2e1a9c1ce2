/*
 * Keeps module screen factories in one process-wide hash keyed by application tag, with every
 * access taking a single mutex. factory() falls back to a lambda over genericScreen for the nine
 * known tags. That lambda is built anew on each call and never stored, so a later registration
 * takes effect on the next look-up.
 */
#include "screens/ScreenFactoryRegistry.h"

#include "screens/BridgeScreenData.h"
#include "screens/Parent.h"
#include "screens/ScreenIdentifiers.h"

#include <QHash>
#include <QMutex>

namespace {

struct Registry
{
    QMutex mutex;
    QHash<QString, ScreenFactoryFunction> factories;
};

Registry &registry()
{
    // A function-local static, built on first use with thread-safe initialisation.
    static Registry instance;
    return instance;
}

} // namespace

void ScreenFactoryRegistry::registerFactory(const QString &tag, ScreenFactoryFunction factory)
{
    Registry &r = registry();
    QMutexLocker locker(&r.mutex);
    // Registering an empty function removes the tag instead, so the hash never holds an empty
    // factory.
    if (factory)
        r.factories.insert(tag, std::move(factory));
    else
        r.factories.remove(tag);
}

void ScreenFactoryRegistry::unregisterFactory(const QString &tag)
{
    Registry &r = registry();
    QMutexLocker locker(&r.mutex);
    r.factories.remove(tag);
}

ScreenFactoryFunction ScreenFactoryRegistry::factory(const QString &tag)
{
    {
        Registry &r = registry();
        QMutexLocker locker(&r.mutex);
        const auto found = r.factories.constFind(tag);
        if (found != r.factories.constEnd())
            return *found;
    }
    // This runs outside the lock, because knownTags and the lambda read no shared state.
    if (!tag.isEmpty() && knownTags().contains(tag)) {
        // Captures tag by value, so the lambda outlives the caller's string.
        return [tag](const QString &id, Parent *parent) { return genericScreen(tag, id, parent); };
    }
    return {};
}

bool ScreenFactoryRegistry::hasModuleFactory(const QString &tag)
{
    Registry &r = registry();
    QMutexLocker locker(&r.mutex);
    // True only for a stored factory; a known tag served by the generic fallback gives false.
    return r.factories.contains(tag);
}

QStringList ScreenFactoryRegistry::knownTags()
{
    return { APP_MYSQL, APP_POSTGRESQL, APP_ORACLE, APP_DB2, APP_SQLSERVER, APP_TFS, APP_WINDOWS,
        APP_VISUALSTUDIO, APP_ACCESS };
}

ScreenData *ScreenFactoryRegistry::genericScreen(
    const QString &tag, const QString &id, Parent *parent)
{
    // Heap-allocated and owned by the caller; without a parent, toSegue stays empty.
    auto *record = new BridgeScreenData;
    record->setApplication(tag);
    record->setId(id);
    record->setToSegue(parent ? parent->nextSegue() : QString());
    return record;
}
