/*
 * Implements the record side of the object store. Attribute lists come from the main model's
 * entity for the record's class, or from describing its meta-object, and values are read and
 * written as Qt properties named after the attributes. The tracking fields (context, store key,
 * snapshot, pending-delete flag) are set by ManagedObjectContext; the methods here read them or go
 * through the context's insert, delete and save. fromJSON builds and checks a whole batch through
 * fromDictionary before inserting any of it, then saves once.
 */
#include "bridge/ManagedObject.h"

#include "bridge/FetchRequest.h"
#include "bridge/ManagedObjectContext.h"
#include "bridge/ManagedObjectModel.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

namespace {

// Written into every dictionary by toDictionary and read back by fromDictionary to choose the
// entity.
const QString kEntityKey = QStringLiteral("ManageObjectName");

// A class the main model lists uses its registered entity; any other class still gets attributes
// from its meta-object.
QList<ManagedObjectModel::Attribute> attributesOf(const ManagedObject *object)
{
    if (const auto *entity = ManagedObjectModel::mainModel()->entity(object->metaObject()))
        return entity->attributes;
    return ManagedObjectModel::describe(object->metaObject()).attributes;
}

} // namespace

ManagedObject::ManagedObject(QObject *parent)
    : QObject(parent)
{
}

ManagedObject::~ManagedObject()
{
    // A detached record needs nothing; an attached one is taken out of its context's lists so no
    // dangling pointer stays there.
    if (m_context)
        m_context->forget(this);
}

QString ManagedObject::entityName() const
{
    // Each subclass is its own entity, and this name is the one used to look up the entity and its
    // table.
    return QString::fromLatin1(metaObject()->className());
}

QStringList ManagedObject::attributeNames() const
{
    QStringList names;
    for (const auto &attribute : attributesOf(this))
        names.append(attribute.name);
    return names;
}

bool ManagedObject::isInserted() const
{
    // A context with no stored key means the record waits in the context's insert list; a record
    // whose insert was undone has no context.
    return m_context && m_storeKey <= 0;
}

bool ManagedObject::isDeleted() const
{
    return m_pendingDelete;
}

bool ManagedObject::isUpdated() const
{
    // Records without a stored row or marked for deletion never count as updated, the same rule
    // the context's updatedObjects applies.
    if (!m_context || m_storeKey <= 0 || m_pendingDelete)
        return false;
    const QVariantMap values = currentValues();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!FetchRequest::valuesEqual(it.value(), m_snapshot.value(it.key())))
            return true;
    }
    return false;
}

QVariantMap ManagedObject::currentValues() const
{
    QVariantMap values;
    for (const auto &attribute : attributesOf(this))
        values.insert(attribute.name, property(attribute.name.toUtf8().constData()));
    return values;
}

void ManagedObject::applyValues(const QVariantMap &values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        setProperty(it.key().toUtf8().constData(), it.value());
}

// Saves the whole context, so any other pending changes in it are written too.
bool ManagedObject::Save()
{
    ManagedObjectContext *context = m_context;
    if (!context) {
        Error error;
        context = ManagedObjectContext::currentOpenContext(&error);
        if (!context) {
            MessageHelper::ShowError(error);
            return false;
        }
        // Reached only when a context is open; otherwise the error is shown and the record stays
        // detached.
        context->insertObject(this);
    }
    return context->save();
}

bool ManagedObject::Delete(ManagedObject *object)
{
    if (!object)
        return false;
    return DeleteObjects({ object });
}

// Null and detached records are skipped, and each distinct context is saved once after all
// deletions are marked. Example: two records in context A and one in B give two saves.
bool ManagedObject::DeleteObjects(const QList<ManagedObject *> &objects)
{
    QList<ManagedObjectContext *> contexts;
    for (ManagedObject *object : objects) {
        if (!object || !object->m_context)
            continue;
        if (!contexts.contains(object->m_context))
            contexts.append(object->m_context);
        object->m_context->deleteObject(object);
    }
    // With no record in any context, the current context is still committed, and its result is
    // returned.
    if (contexts.isEmpty())
        return ManagedObjectContext::commit();
    bool saved = true;
    for (ManagedObjectContext *context : std::as_const(contexts))
        saved = context->save() && saved;
    return saved;
}

bool ManagedObject::isDataOK()
{
    ManagedObjectContext *context = m_context ? m_context : ManagedObjectContext::current();
    // Only records with a stored row are checked; rowExists answers true when it cannot ask the
    // store, so only a definite missing row fails.
    if (m_storeKey > 0 && context && !context->rowExists(this)) {
        MessageHelper::ShowMessage(LocalizedStrings::DataHasChanged(), false);
        return false;
    }
    return true;
}

QVariantMap ManagedObject::toDictionary() const
{
    QVariantMap dictionary;
    for (const auto &attribute : attributesOf(this)) {
        const QVariant value = property(attribute.name.toUtf8().constData());
        dictionary.insert(
            attribute.name, FetchRequest::isUnset(value) ? QVariant::fromValue(nullptr) : value);
    }
    dictionary.insert(kEntityKey, entityName());
    return dictionary;
}

QVariantList ManagedObject::arrayFormManagedObjects(const QList<ManagedObject *> &objects)
{
    QVariantList list;
    list.reserve(objects.size());
    for (const ManagedObject *object : objects) {
        if (object)
            list.append(object->toDictionary());
    }
    return list;
}

QByteArray ManagedObject::toJSON(const QList<ManagedObject *> &objects)
{
    return QJsonDocument(QJsonArray::fromVariantList(arrayFormManagedObjects(objects)))
        .toJson(QJsonDocument::Indented);
}

ManagedObject *ManagedObject::fromDictionary(const QVariantMap &dictionary, QString *error)
{
    const QString name = dictionary.value(kEntityKey).toString();
    const ManagedObjectModel *model = ManagedObjectModel::mainModel();
    const ManagedObjectModel::Entity *entity = model->entity(name);
    // An unknown entity name is refused before any record is built.
    if (!entity) {
        if (error)
            *error = QStringLiteral("The record names no known entity (\"%1\").").arg(name);
        return nullptr;
    }
    ManagedObject *object = model->newObject(name);
    if (!object) {
        if (error)
            *error = QStringLiteral("A record of \"%1\" could not be made.").arg(name);
        return nullptr;
    }
    for (const auto &attribute : entity->attributes) {
        const QVariant value = dictionary.value(attribute.name);
        // Missing and null values are skipped and extra keys ignored, leaving those properties as
        // newObject made them.
        if (FetchRequest::isUnset(value))
            continue;
        QVariant typed;
        QString why;
        if (!ManagedObjectModel::convertValue(attribute, value, &typed, &why)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(name, why);
            // The half-built record is deleted on the first value that cannot be converted to the
            // attribute's type.
            delete object;
            return nullptr;
        }
        object->setProperty(attribute.name.toUtf8().constData(), typed);
    }
    return object;
}

QList<ManagedObject *> ManagedObject::fromJSON(const QByteArray &data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        MessageHelper::ShowMessage(
            LocalizedStrings::NotRecordList(parseError.error != QJsonParseError::NoError
                    ? parseError.errorString()
                    : QStringLiteral("a JSON array was expected.")),
            true);
        return {};
    }

    // Every element is checked before any is inserted, so bad data leaves
    // the context as it was.
    QList<ManagedObject *> made;
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array) {
        // Kept when the element is not an object; fromDictionary replaces it with its own reason.
        QString why = QStringLiteral("a record is not a JSON object.");
        ManagedObject *object = element.isObject()
            ? fromDictionary(element.toObject().toVariantMap(), &why)
            : nullptr;
        if (!object) {
            qDeleteAll(made);
            MessageHelper::ShowMessage(LocalizedStrings::NotRecordList(why), true);
            return {};
        }
        made.append(object);
    }

    Error error;
    // A context is opened only after every record was built; if none opens, the built records are
    // deleted.
    ManagedObjectContext *context = ManagedObjectContext::currentOpenContext(&error);
    if (!context) {
        qDeleteAll(made);
        MessageHelper::ShowError(error);
        return {};
    }
    for (ManagedObject *object : std::as_const(made))
        context->insertObject(object);
    if (!context->save()) {
        // Take them out again: a later save must not write what failed here.
        for (ManagedObject *object : std::as_const(made))
            context->deleteObject(object);
        // deleteObject detached each still-unsaved record, so their destructors do not call back
        // into the context.
        qDeleteAll(made);
        return {};
    }
    return made;
}

bool ManagedObject::deleteEntity(const QString &entityName)
{
    Error error;
    ManagedObjectContext *context = ManagedObjectContext::currentOpenContext(&error);
    if (!context) {
        MessageHelper::ShowError(error);
        return false;
    }
    if (!context->model()->entity(entityName)) {
        qWarning("Object store: no entity \"%s\" to delete.", qUtf8Printable(entityName));
        return false;
    }
    // The fetch includes unsaved inserts of the entity, which deleteObject merely detaches; the
    // stored rows are all removed in the one save.
    const QList<ManagedObject *> records
        = context->executeWithErrorHandling(FetchRequest(entityName));
    for (ManagedObject *record : records)
        context->deleteObject(record);
    return context->save();
}
