#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <concepts>

class ManagedObjectContext;

// A stored record: its own Q_PROPERTYs are the entity's attributes. A record
// belongs to at most one ManagedObjectContext, which tracks it (inserted,
// changed, deleted) and owns it when it has no other Qt parent; a record the
// store deleted, or whose insert was rolled back, is detached (no context)
// but stays owned, so that screens holding it never see it vanish.
// Main thread only.
class ManagedObject : public QObject
{
    Q_OBJECT
public:
    explicit ManagedObject(QObject *parent = nullptr);
    ~ManagedObject() override;

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    QString entityName() const;
    QStringList attributeNames() const;

    bool isInserted() const; // inserted into its context, not saved yet
    bool isDeleted() const; // deletion pending in its context
    bool isUpdated() const; // saved record whose values differ from the store's
    bool hasStoredRow() const { return m_storeKey > 0; }

    // Inserts the record into the current context when it has none, then
    // saves its context. False (after an error alert) when nothing was saved.
    bool Save();
    // Deletes the record from its context (the current one when it has
    // none), then saves.
    static bool Delete(ManagedObject *object);
    static bool DeleteObjects(const QList<ManagedObject *> &objects);
    template <std::derived_from<ManagedObject> T>
    static bool DeleteObjects(const QList<T *> &objects)
    {
        return DeleteObjects(toManagedObjects(objects));
    }

    // False, after the information alert "Data has been changed or deleted
    // by Sync.", when the record's row is gone from the store.
    bool isDataOK();

    // One entry per attribute (JSON null when unset) plus "ManageObjectName".
    QVariantMap toDictionary() const;
    static QVariantList arrayFormManagedObjects(const QList<ManagedObject *> &objects);
    static QByteArray toJSON(const QList<ManagedObject *> &objects);
    template <std::derived_from<ManagedObject> T>
    static QVariantList arrayFormManagedObjects(const QList<T *> &objects)
    {
        return arrayFormManagedObjects(toManagedObjects(objects));
    }
    template <std::derived_from<ManagedObject> T>
    static QByteArray toJSON(const QList<T *> &objects)
    {
        return toJSON(toManagedObjects(objects));
    }

    // A new, uninserted record of the entity named by "ManageObjectName",
    // with every non-null attribute of the dictionary. nullptr (and the
    // reason in *error) for an unknown entity or a value of the wrong kind.
    static ManagedObject *fromDictionary(const QVariantMap &dictionary, QString *error = nullptr);
    // Inserts the records of a JSON array into the current context and saves
    // them. On bad data or a failed save: an error alert, the records taken
    // back out of the context, and an empty list.
    static QList<ManagedObject *> fromJSON(const QByteArray &data);
    // Deletes every record of the entity and saves.
    static bool deleteEntity(const QString &entityName);

    template <std::derived_from<ManagedObject> T>
    static QList<ManagedObject *> toManagedObjects(const QList<T *> &objects)
    {
        QList<ManagedObject *> list;
        list.reserve(objects.size());
        for (T *object : objects)
            list.append(object);
        return list;
    }
    template <std::derived_from<ManagedObject> T>
    static QList<T *> castList(const QList<ManagedObject *> &objects)
    {
        QList<T *> list;
        list.reserve(objects.size());
        for (ManagedObject *object : objects) {
            if (auto *typed = qobject_cast<T *>(object))
                list.append(typed);
        }
        return list;
    }

private:
    friend class ManagedObjectContext;

    QVariantMap currentValues() const;
    void applyValues(const QVariantMap &values);

    ManagedObjectContext *m_context = nullptr;
    qint64 m_storeKey = 0; // the row's primary key once saved
    QVariantMap m_snapshot; // the values last read from or written to the store
    bool m_pendingDelete = false;
};
