/*
 * Wraps QMetaObject::inherits so that a null class on either side answers false.
 */
#include "bridge/ClassInheritsFrom.h"

#include <QMetaObject>

bool ClassInheritsFrom(const QMetaObject *a, const QMetaObject *b)
{
    return a && b && a->inherits(b);
}
