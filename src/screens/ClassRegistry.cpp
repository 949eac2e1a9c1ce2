/*
 * Keeps one process-wide table of meta-objects by name and one of loader callbacks by name, both
 * guarded by a single read-write lock. lookup checks the class table, and on a miss runs that
 * name's loader outside the lock, then checks again. A loader must therefore register its classes
 * before it answers true.
 */
#include "screens/ClassRegistry.h"

#include <QHash>
#include <QMetaObject>
#include <QReadWriteLock>

namespace {

struct Registry
{
    QReadWriteLock lock;
    QHash<QString, const QMetaObject *> classes;
    QHash<QString, std::function<bool()>> loaders;
};

Registry &registry()
{
    // A function-local static is built on first use, so registering from another file's static
    // initializer does not depend on initialization order.
    static Registry instance;
    return instance;
}

} // namespace

void ClassRegistry::registerClass(const QString &name, const QMetaObject *metaObject)
{
    if (name.isEmpty())
        return;
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    // Passing nullptr removes the name instead of storing it, so the table never holds a null
    // class.
    if (metaObject)
        r.classes.insert(name, metaObject);
    else
        r.classes.remove(name);
}

void ClassRegistry::registerClass(const QMetaObject *metaObject)
{
    if (metaObject)
        registerClass(QString::fromLatin1(metaObject->className()), metaObject);
}

void ClassRegistry::registerClasses(std::initializer_list<const QMetaObject *> metaObjects)
{
    for (const QMetaObject *metaObject : metaObjects)
        registerClass(metaObject);
}

void ClassRegistry::unregisterClass(const QString &name)
{
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    r.classes.remove(name);
}

void ClassRegistry::registerLoader(const QStringList &names, const std::function<bool()> &load)
{
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    // Each listed name gets its own copy of the same loader; an empty function removes the loader
    // of each name.
    for (const QString &name : names) {
        if (load)
            r.loaders.insert(name, load);
        else
            r.loaders.remove(name);
    }
}

const QMetaObject *ClassRegistry::lookup(const QString &name)
{
    Registry &r = registry();
    std::function<bool()> load;
    {
        QReadLocker locker(&r.lock);
        if (const QMetaObject *type = r.classes.value(name, nullptr))
            return type;
        load = r.loaders.value(name);
    }
    // The loader registers classes, so it runs without the lock.
    if (!load || !load())
        return nullptr;
    // A loader that answers true without registering this name still yields nullptr.
    QReadLocker locker(&r.lock);
    return r.classes.value(name, nullptr);
}

bool ClassRegistry::isRegistered(const QString &name)
{
    return lookup(name) != nullptr;
}
