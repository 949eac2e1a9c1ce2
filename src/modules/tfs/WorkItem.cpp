/*
 * Turns a work item into a name-to-text map for the bridge, leaving out unset fields.
 */
#include "modules/tfs/WorkItem.h"

#include <QMetaProperty>

QVariantMap WorkItem::toDictionary() const
{
    QVariantMap dictionary;
    const QMetaObject &meta = staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QString value = property.readOnGadget(this).toString();
        // A set but empty text is kept; only a null one is dropped.
        if (!value.isNull())
            dictionary.insert(QString::fromLatin1(property.name()), value);
    }
    return dictionary;
}
