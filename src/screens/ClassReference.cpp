/*
 * Holds a class either as its meta-object or by name; a name is resolved through the class
 * registry on each metaObject call, never stored.
 */
#include "screens/ClassReference.h"

#include "screens/ClassRegistry.h"

#include <QMetaObject>

ClassReference::ClassReference(const QMetaObject *metaObject)
    : m_metaObject(metaObject)
{
}

ClassReference::ClassReference(const QString &name)
    : m_name(name)
{
}

ClassReference::ClassReference(const char *name)
    : m_name(QString::fromLatin1(name))
{
}

QString ClassReference::name() const
{
    if (m_metaObject)
        return QString::fromLatin1(m_metaObject->className());
    return m_name;
}

const QMetaObject *ClassReference::metaObject() const
{
    if (m_metaObject)
        return m_metaObject;
    // A null reference answers nullptr without consulting the registry.
    if (m_name.isEmpty())
        return nullptr;
    return ClassRegistry::lookup(m_name);
}
