/*
 * Lets the forms read and write a record whatever it holds. Each function tests for a QObject
 * pointer first, then a gadget with a meta-object, then a QVariantMap. Reads go through the
 * meta-object's property table or the map's entries. New values reach objects and gadgets through
 * classFromDictionary, while restoreValues writes properties directly.
 */
#include "views/forms/FormBinding.h"

#include "utilities/RunTime.h"

#include <QMetaProperty>
#include <QObject>

namespace {

bool holdsObject(const QVariant &record)
{
    // The PointerToQObject flag is set for a pointer to any QObject subclass, so a Bridge* or
    // Server* is caught here as well as a plain QObject*.
    return record.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

bool holdsGadget(const QVariant &record)
{
    return record.metaType().flags().testFlag(QMetaType::IsGadget)
        && record.metaType().metaObject();
}

bool holdsMap(const QVariant &record)
{
    return record.metaType() == QMetaType::fromType<QVariantMap>();
}

} // namespace

QVariant FormBinding::normalized(const QVariant &record)
{
    // A record that already holds QObject*, or holds no object at all, is returned unchanged.
    if (holdsObject(record) && record.metaType() != QMetaType::fromType<QObject *>())
        return QVariant::fromValue(record.value<QObject *>());
    return record;
}

QObject *FormBinding::objectOf(const QVariant &record)
{
    return holdsObject(record) ? record.value<QObject *>() : nullptr;
}

std::optional<QVariant> FormBinding::valueForKey(const QVariant &record, const QString &key)
{
    // Keys are converted to Latin-1 bytes for the property lookups; the map lookup below uses the
    // QString key unchanged.
    const QByteArray name = key.toLatin1();
    if (QObject *object = objectOf(record)) {
        const int index = object->metaObject()->indexOfProperty(name.constData());
        if (index < 0)
            return std::nullopt;
        return object->metaObject()->property(index).read(object);
    }
    if (holdsGadget(record)) {
        const QMetaObject *meta = record.metaType().metaObject();
        const int index = meta->indexOfProperty(name.constData());
        if (index < 0)
            return std::nullopt;
        return meta->property(index).readOnGadget(record.constData());
    }
    if (holdsMap(record)) {
        const QVariantMap map = record.toMap();
        const auto found = map.constFind(key);
        if (found == map.constEnd())
            return std::nullopt;
        return *found;
    }
    return std::nullopt;
}

QVariantMap FormBinding::valuesForKeys(const QVariant &record, const QStringList &keys)
{
    QVariantMap values;
    for (const QString &key : keys) {
        if (const std::optional<QVariant> value = valueForKey(record, key))
            values.insert(key, *value);
    }
    return values;
}

void FormBinding::setValuesForKeys(QVariant &record, const QVariantMap &values)
{
    if (holdsMap(record)) {
        // The map is copied out, updated and stored back: entries not in values stay, and keys in
        // values replace or add entries.
        QVariantMap map = record.toMap();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            map.insert(it.key(), it.value());
        record = map;
        return;
    }
    RunTime::classFromDictionary(values, record);
}

void FormBinding::restoreValues(QVariant &record, const QVariantMap &values)
{
    // Unlike setValuesForKeys, there is no conversion here: each value goes straight to
    // setProperty, so a snapshot from valuesForKeys returns with the types it was read with.
    if (QObject *object = objectOf(record)) {
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            object->setProperty(it.key().toLatin1().constData(), it.value());
        return;
    }
    if (holdsGadget(record)) {
        const QMetaObject *meta = record.metaType().metaObject();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            const int index = meta->indexOfProperty(it.key().toLatin1().constData());
            // Keys without a matching property are skipped; writeOnGadget changes the copy held in
            // record through data(), not any original.
            if (index >= 0)
                meta->property(index).writeOnGadget(record.data(), it.value());
        }
        return;
    }
    setValuesForKeys(record, values);
}
