#include "screens/ClassRegistry.h"

#include <QHash>
#include <QMetaObject>
#include <QReadWriteLock>

namespace {

struct Registry
{
    QReadWriteLock lock;
    QHash<QString, const QMetaObject *> classes;
};

Registry &registry()
{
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

void ClassRegistry::unregisterClass(const QString &name)
{
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    r.classes.remove(name);
}

const QMetaObject *ClassRegistry::lookup(const QString &name)
{
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    return r.classes.value(name, nullptr);
}

bool ClassRegistry::isRegistered(const QString &name)
{
    return lookup(name) != nullptr;
}
