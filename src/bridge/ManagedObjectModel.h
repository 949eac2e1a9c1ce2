#pragma once

#include "bridge/FetchRequest.h"

#include <QHash>
#include <QList>
#include <QString>

class ManagedObject;
struct QMetaObject;

// The object model "Ostrada": the stored entities (each a ManagedObject
// subclass whose own Q_PROPERTYs are its attributes) and the named
// fetch-request templates. One process-wide instance, built on first use;
// main thread only.
class ManagedObjectModel
{
public:
    enum class AttributeType { Integer, Boolean, String };

    struct Attribute
    {
        QString name;
        AttributeType type = AttributeType::String;
    };

    struct Entity
    {
        QString name;
        const QMetaObject *metaObject = nullptr;
        QList<Attribute> attributes;
    };

    static ManagedObjectModel *mainModel();

    QString name() const { return QStringLiteral("Ostrada"); }

    // nullptr for a name or class the model does not hold.
    const Entity *entity(const QString &name) const;
    const Entity *entity(const QMetaObject *metaObject) const;
    QStringList entityNames() const;

    // A new, uninserted record of the entity; nullptr for an unknown entity.
    ManagedObject *newObject(const QString &entityName) const;

    // Named fetch requests; an unknown name gives an invalid request.
    FetchRequest fetchRequestTemplate(const QString &name) const;
    void setFetchRequestTemplate(const QString &name, const FetchRequest &request);

    // Reads the attributes from the class's own properties: QString ones are
    // text, QVariant ones numbers; names listed in the class info
    // "BooleanAttributes" are booleans.
    static Entity describe(const QMetaObject *metaObject);

    // Brings a value into the attribute's kind: text stays text; numbers
    // accept whole numbers, booleans and numeric text; booleans accept
    // numbers and "true"/"false"/"YES"/"NO". Unset stays unset (a null text
    // for text). False, with the reason in *why, for a value that does not fit.
    static bool convertValue(
        const Attribute &attribute, const QVariant &value, QVariant *out, QString *why);

private:
    ManagedObjectModel();

    QList<Entity> m_entities;
    QHash<QString, FetchRequest> m_templates;
};
