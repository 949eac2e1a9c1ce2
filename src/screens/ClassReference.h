#pragma once

#include <QString>

struct QMetaObject;

// A class held by a screen definition: either a class known at build time or
// the name of one that the class registry resolves when it is asked for, so a
// definition can name a class of a subsystem linked later (or not yet built)
// and still be built and compared. Value type.
class ClassReference
{
public:
    ClassReference() = default;
    ClassReference(const QMetaObject *metaObject);
    ClassReference(const QString &name);
    ClassReference(const char *name);

    bool isNull() const { return !m_metaObject && m_name.isEmpty(); }
    // The class name (of the class itself, or the name given); empty when null.
    QString name() const;
    // The class; resolved through the registry for a name; nullptr when unknown.
    const QMetaObject *metaObject() const;

    friend bool operator==(const ClassReference &a, const ClassReference &b)
    {
        return a.name() == b.name();
    }

private:
    const QMetaObject *m_metaObject = nullptr;
    QString m_name;
};
