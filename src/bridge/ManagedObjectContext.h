#pragma once

#include "bridge/FetchRequest.h"
#include "core/StoreContext.h"
#include "platform/Error.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class ManagedObject;
class ManagedObjectModel;
class QSqlError;

// The object store of the stored records: one SQLite file (WAL journal, full
// sync, one transaction per save, so a killed process leaves the old or the
// new records) and the unit of work over it: the records read from it (one
// object per row), and the inserted, changed and deleted ones until save()
// writes them all or rollbackChanges() drops them. The file and its folder are
// kept readable by the user only. Owned by the application delegate (or a
// test), which also makes it current(); main thread only.
class ManagedObjectContext : public QObject, public StoreContext
{
    Q_OBJECT
public:
    // The schema written by this release (PRAGMA user_version).
    static constexpr int SchemaVersion = 1;

    // Opens (creating when missing) the store file. When it cannot be opened
    // an error alert tells why; the context then stays closed, retries on the
    // next use, and every save or insert through it reports the failure.
    explicit ManagedObjectContext(const QString &storeFile, QObject *parent = nullptr);
    ~ManagedObjectContext() override;

    // The context the stored records use; not owned. When none is set,
    // current() asks the provider (the application delegate's lazy
    // accessor), so that the store opens on first use.
    static ManagedObjectContext *current();
    static void setCurrent(ManagedObjectContext *context);
    static void setCurrentProvider(std::function<ManagedObjectContext *()> provider);
    // The current context when its store is open; otherwise nullptr and the
    // reason in *error.
    static ManagedObjectContext *currentOpenContext(Error *error);

    QString storeFile() const { return m_storeFile; }
    bool isOpen() const { return m_open; }
    // Opens the store when it is closed; false and the reason otherwise.
    bool ensureOpen(Error *error = nullptr);
    ManagedObjectModel *model() const;

    bool hasChanges() const override;
    QList<ManagedObject *> insertedObjects() const { return m_inserted; }
    QList<ManagedObject *> updatedObjects() const;
    QList<ManagedObject *> deletedObjects() const { return m_deleted; }

    // Takes the record into this context (it must belong to no other); the
    // context becomes its Qt parent when it has none.
    void insertObject(ManagedObject *object);
    // Marks a stored record for deletion, or takes back an unsaved insert.
    void deleteObject(ManagedObject *object);

    // The records of the request's entity, saved and unsaved (pending deletes
    // left out), in the store's order, then filtered, sorted and limited.
    QList<ManagedObject *> executeFetchRequest(const FetchRequest &request, Error *error);
    int countForFetchRequest(const FetchRequest &request, Error *error);

    // Writes every change in one transaction. Nothing to save answers true.
    // On failure the store is left as it was, the changes stay in the
    // context, an error alert shows the reason and the answer is false.
    bool save();
    // The same without the alert.
    bool saveChanges(Error *error) override;
    // Drops inserts, restores changed records, un-deletes deleted ones.
    void rollbackChanges() override;

    // Whether the record's row still exists in the store.
    bool rowExists(const ManagedObject *object);

    // -- general helpers over the current context --------------------------
    QList<ManagedObject *> executeWithErrorHandling(FetchRequest request);
    int countWithErrorHandling(const FetchRequest &request);
    static ManagedObjectContext *currentContext() { return current(); }
    static ManagedObjectModel *currentModel();
    static FetchRequest getFetchRequest(const QString &templateName);
    static FetchRequest getFetchRequest(const QString &templateName, const QVariantMap &variables);
    static QList<ManagedObject *> executchFetchRequest(const QString &templateName);
    static QList<ManagedObject *> executchFetchRequest(
        const QString &templateName, const QVariantMap &variables);
    // Empty variables, empty sorts and a limit of 0 each leave that part as
    // the template has it.
    static QList<ManagedObject *> executchFetchRequest(const QString &templateName,
        const QVariantMap &variables, const QList<FetchRequest::SortDescriptor> &sortDescriptors,
        int fetchLimit);
    static int countFetchRequest(const QString &templateName);
    static int countFetchRequest(const QString &templateName, const QVariantMap &variables);
    // A new record of the entity, in no context (nullptr for an unknown one).
    static ManagedObject *addEntity(const QString &entityName);
    static void insertEntity(ManagedObject *object);
    // Rolls the current context back when it has changes.
    static void rollback();
    // The distinct stored values of one attribute, in the store's order.
    static QVariantList getDistinctValues(const QString &attribute, const QString &entityName);
    // Saves the current context as save() does; false after an error alert
    // when there is no open context.
    static bool commit();

private:
    friend class ManagedObject;

    bool openStore(Error *error);
    bool migrate(Error *error);
    void closeStore();
    void forget(ManagedObject *object);
    ManagedObject *materialize(const QString &entityName, qint64 key, const QVariantMap &values);
    Error sqlError(const QString &what, const QSqlError &error) const;

    QString m_storeFile;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_open = false;
    // entity name → primary key → the one object for that row
    QHash<QString, QMap<qint64, ManagedObject *>> m_registered;
    QList<ManagedObject *> m_inserted;
    QList<ManagedObject *> m_deleted;
};
