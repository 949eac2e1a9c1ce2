/*
 * Holds the entity descriptions and named fetch-request templates, and converts values to
 * attribute types. The entity list is read from the Qt meta-objects of Bridge and Server. Lookups
 * search that list by name or meta-object, and newObject builds a record through the meta-object.
 * convertValue checks each incoming value against its attribute's type and produces the QVariant
 * to store, or a reason for refusing it.
 */
#include "bridge/ManagedObjectModel.h"

#include "bridge/Bridge.h"
#include "bridge/ManagedObject.h"
#include "bridge/Server.h"

#include <QMetaClassInfo>
#include <QMetaObject>
#include <QMetaProperty>

#include <cmath>
#include <limits>

// The entity list is filled only here, so the pointers that entity() returns into it stay valid
// for the life of the single model.
ManagedObjectModel::ManagedObjectModel()
{
    m_entities.append(describe(&Bridge::staticMetaObject));
    m_entities.append(describe(&Server::staticMetaObject));

    // The template's type condition is filled from the variable TYPE when the request is used.
    FetchRequest serversOfType(QStringLiteral("Server"));
    serversOfType.whereVariable(QStringLiteral("type"), QStringLiteral("TYPE"));
    m_templates.insert(QStringLiteral("ServersOfType"), serversOfType);
}

ManagedObjectModel *ManagedObjectModel::mainModel()
{
    // A function-local static, built on the first call and shared by every later one.
    static ManagedObjectModel model;
    return &model;
}

ManagedObjectModel::Entity ManagedObjectModel::describe(const QMetaObject *metaObject)
{
    Entity entity;
    entity.name = QString::fromLatin1(metaObject->className());
    entity.metaObject = metaObject;

    QStringList booleans;
    // The class info is a space-separated list of property names, and repeated spaces yield no
    // empty names.
    const int info = metaObject->indexOfClassInfo("BooleanAttributes");
    if (info >= 0)
        booleans = QString::fromLatin1(metaObject->classInfo(info).value())
                       .split(QLatin1Char(' '), Qt::SkipEmptyParts);

    // Starting at propertyOffset() skips inherited properties such as QObject's objectName.
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        Attribute attribute;
        attribute.name = QString::fromLatin1(property.name());
        // The QString test runs before the boolean list, so a QString property stays text even
        // when it is listed there.
        if (property.metaType() == QMetaType::fromType<QString>())
            attribute.type = AttributeType::String;
        else if (booleans.contains(attribute.name))
            attribute.type = AttributeType::Boolean;
        else
            attribute.type = AttributeType::Integer;
        entity.attributes.append(attribute);
    }
    return entity;
}

const ManagedObjectModel::Entity *ManagedObjectModel::entity(const QString &name) const
{
    for (const Entity &e : m_entities) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

const ManagedObjectModel::Entity *ManagedObjectModel::entity(const QMetaObject *metaObject) const
{
    for (const Entity &e : m_entities) {
        if (e.metaObject == metaObject)
            return &e;
    }
    return nullptr;
}

QStringList ManagedObjectModel::entityNames() const
{
    QStringList names;
    for (const Entity &e : m_entities)
        names.append(e.name);
    return names;
}

ManagedObject *ManagedObjectModel::newObject(const QString &entityName) const
{
    const Entity *e = entity(entityName);
    if (!e)
        return nullptr;
    // This needs a Q_INVOKABLE constructor taking a QObject parent; otherwise newInstance gives
    // nullptr.
    QObject *object = e->metaObject->newInstance(Q_ARG(QObject *, nullptr));
    auto *record = qobject_cast<ManagedObject *>(object);
    // A class that is not a ManagedObject is deleted here instead of leaking, and the caller gets
    // nullptr.
    if (!record)
        delete object;
    return record;
}

FetchRequest ManagedObjectModel::fetchRequestTemplate(const QString &name) const
{
    // An unknown name gives a default-constructed request.
    return m_templates.value(name);
}

void ManagedObjectModel::setFetchRequestTemplate(const QString &name, const FetchRequest &request)
{
    m_templates.insert(name, request);
}

namespace {

QVariant wholeNumber(qlonglong n)
{
    // 5 becomes an int, while 3000000000 stays a qlonglong.
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        return QVariant(int(n));
    return QVariant(n);
}

} // namespace

bool ManagedObjectModel::convertValue(
    const Attribute &attribute, const QVariant &value, QVariant *out, QString *why)
{
    const auto fail = [&] {
        if (why)
            *why = QStringLiteral("The value \"%1\" does not fit the attribute %2.")
                       .arg(value.toString(), attribute.name);
        return false;
    };
    if (FetchRequest::isUnset(value)) {
        *out = attribute.type == AttributeType::String ? QVariant(QString()) : QVariant();
        return true;
    }
    switch (attribute.type) {
    case AttributeType::String:
        if (!value.canConvert<QString>())
            return fail();
        *out = value.toString();
        return true;
    case AttributeType::Integer: {
        if (FetchRequest::isNumber(value)) {
            const double d = value.toDouble();
            // 2.0 gives 2, while 2.5, infinity and NaN are refused.
            if (!std::isfinite(d) || std::floor(d) != d)
                return fail();
            *out = wholeNumber(value.toLongLong());
            return true;
        }
        if (value.metaType() != QMetaType::fromType<QString>())
            return fail();
        bool ok = false;
        // " 42 " gives 42, but "4.0" fails because toLongLong takes digits only.
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return fail();
        *out = wholeNumber(n);
        return true;
    }
    case AttributeType::Boolean: {
        if (FetchRequest::isNumber(value)) {
            *out = QVariant(value.toDouble() != 0.0);
            return true;
        }
        if (value.metaType() != QMetaType::fromType<QString>())
            return fail();
        // Matching ignores case after trimming, so " YES " is true and "No" is false.
        const QString text = value.toString().trimmed().toLower();
        if (text == u"1" || text == u"true" || text == u"yes") {
            *out = QVariant(true);
            return true;
        }
        if (text == u"0" || text == u"false" || text == u"no") {
            *out = QVariant(false);
            return true;
        }
        return fail();
    }
    }
    // Reached only for an AttributeType value that the switch does not name.
    return fail();
}
