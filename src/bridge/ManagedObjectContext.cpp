/*
 * Backs the record objects with a SQLite file through Qt SQL, one named connection per context.
 * Opening creates the folder and file with owner-only permissions, turns on WAL and runs the
 * schema migration. A fetch reads every row of an entity, maps each key to one shared record
 * through materialize, adds the context's unsaved inserts, then filters, sorts and limits in
 * memory. Changes live in the insert list, the delete list and the registered records that differ
 * from their snapshot; saveChanges writes them in one transaction and updates the records only
 * after it commits. A process-wide current context, set directly or made by a provider, serves the
 * static helpers.
 */
#include "bridge/ManagedObjectContext.h"

#include "bridge/ManagedObject.h"
#include "bridge/ManagedObjectModel.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kErrorDomain = QStringLiteral("OstradaStore");
// Every table's primary-key column, created by migrate; its value becomes the record's m_storeKey.
const QString kKeyColumn = QStringLiteral("Z_PK");

// A QPointer, so a destroyed context reads as null and current() asks the provider again.
QPointer<ManagedObjectContext> &currentPointer()
{
    static QPointer<ManagedObjectContext> context;
    return context;
}

// Doubles each embedded double quote and wraps the name, making it a SQL identifier. Example: ab"c
// becomes "ab""c".
QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString columnType(ManagedObjectModel::AttributeType type)
{
    // Only strings get TEXT; every other type, booleans included, is stored as INTEGER.
    return type == ManagedObjectModel::AttributeType::String ? QStringLiteral("TEXT")
                                                             : QStringLiteral("INTEGER");
}

// The value as the store keeps it: NULL for unset, 0/1 for booleans.
QVariant bindValue(const ManagedObjectModel::Attribute &attribute, const QVariant &typed)
{
    if (FetchRequest::isUnset(typed))
        return QVariant();
    if (attribute.type == ManagedObjectModel::AttributeType::Boolean)
        return QVariant(typed.toBool() ? 1 : 0);
    return typed;
}

QVariant fromColumn(
    const ManagedObjectModel::Attribute &attribute, const QSqlQuery &query, int column)
{
    // A NULL cell gives an empty QString for strings and an invalid QVariant for anything else.
    if (query.isNull(column)) {
        return attribute.type == ManagedObjectModel::AttributeType::String ? QVariant(QString())
                                                                           : QVariant();
    }
    QVariant out;
    // A cell the model cannot convert falls back to its text for strings and to an invalid value
    // otherwise, so one bad cell does not stop a fetch.
    if (!ManagedObjectModel::convertValue(attribute, query.value(column), &out, nullptr))
        out = attribute.type == ManagedObjectModel::AttributeType::String
            ? QVariant(query.value(column).toString())
            : QVariant();
    return out;
}

bool sameValues(const QVariantMap &a, const QVariantMap &b)
{
    // Only the keys of a are compared; a key missing from b is compared against an invalid
    // QVariant by valuesEqual.
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        if (!FetchRequest::valuesEqual(it.value(), b.value(it.key())))
            return false;
    }
    return true;
}

Error storeError(const QString &description)
{
    // Every store error uses code 1 in this domain; only the description differs.
    return Error(kErrorDomain, 1, description);
}

Error unavailableError()
{
    return storeError(LocalizedStrings::StoreNotAvailable());
}

// Owner-only permissions; errors are reported, not fatal: the store still works.
void restrictToOwner(const QString &path, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    // A missing file is expected for journal files SQLite has not made yet, so only other failures
    // are logged.
    if (::chmod(native.constData(), mode) != 0 && errno != ENOENT)
        qWarning("Could not restrict the permissions of %s: %s", native.constData(),
            std::strerror(errno));
}

int nextConnectionNumber()
{
    // Gives each context a distinct connection name, since Qt keeps database connections in a
    // process-wide registry keyed by name.
    static int number = 0;
    return ++number;
}

} // namespace

// The path is made absolute once, so messages and the connection name the same file.
ManagedObjectContext::ManagedObjectContext(const QString &storeFile, QObject *parent)
    : QObject(parent)
    , m_storeFile(QFileInfo(storeFile).absoluteFilePath())
    , m_connectionName(QStringLiteral("ostrada-store-%1").arg(nextConnectionNumber()))
{
    Error error;
    // A failed open is shown, but the context is still built; ensureOpen retries on later use.
    if (!openStore(&error))
        MessageHelper::ShowError(error);
}

ManagedObjectContext::~ManagedObjectContext()
{
    // Detaches every tracked record; the records parented to the context are deleted by QObject
    // after this body, and with no context their destructors skip forget.
    for (const auto &rows : std::as_const(m_registered)) {
        for (ManagedObject *object : rows)
            object->m_context = nullptr;
    }
    for (ManagedObject *object : std::as_const(m_inserted))
        object->m_context = nullptr;
    m_registered.clear();
    m_inserted.clear();
    m_deleted.clear();
    closeStore();
}

static std::function<ManagedObjectContext *()> &currentProvider()
{
    // The factory current() falls back to when no context is set or the last one was destroyed.
    static std::function<ManagedObjectContext *()> provider;
    return provider;
}

ManagedObjectContext *ManagedObjectContext::current()
{
    // The provider runs only while the pointer is null and its result is cached; a provider
    // returning null leaves it null, so the next call asks again.
    if (!currentPointer() && currentProvider())
        currentPointer() = currentProvider()();
    return currentPointer();
}

namespace {
// The application delegate saves and rolls back whatever context is current.
void publishCurrent()
{
    // The lookup calls current() each time instead of holding a context, so later setCurrent calls
    // and provider results reach it without registering again.
    StoreContext::setCurrentLookup([]() -> StoreContext * { return ManagedObjectContext::current(); });
}
} // namespace

void ManagedObjectContext::setCurrentProvider(std::function<ManagedObjectContext *()> provider)
{
    // A context already cached stays current; the new provider is used only once that pointer is
    // null.
    currentProvider() = std::move(provider);
    publishCurrent();
}

void ManagedObjectContext::setCurrent(ManagedObjectContext *context)
{
    // Passing null makes the next current() call fall back to the provider.
    currentPointer() = context;
    publishCurrent();
}

ManagedObjectContext *ManagedObjectContext::currentOpenContext(Error *error)
{
    // Null with the unavailable error when there is no context, or with the open failure when the
    // store cannot be opened; an open context is returned without touching the file.
    ManagedObjectContext *context = current();
    if (!context) {
        if (error)
            *error = unavailableError();
        return nullptr;
    }
    return context->ensureOpen(error) ? context : nullptr;
}

ManagedObjectModel *ManagedObjectContext::model() const
{
    return ManagedObjectModel::mainModel();
}

ManagedObjectModel *ManagedObjectContext::currentModel()
{
    return ManagedObjectModel::mainModel();
}

bool ManagedObjectContext::ensureOpen(Error *error)
{
    // Each call on a closed context retries openStore, so a store that failed in the constructor
    // can open later.
    if (m_open)
        return true;
    Error reason;
    if (openStore(&reason))
        return true;
    if (error)
        *error = reason;
    return false;
}

Error ManagedObjectContext::sqlError(const QString &what, const QSqlError &error) const
{
    // Example of the description: "what (store path): driver text".
    return storeError(QStringLiteral("%1 (%2): %3").arg(what, m_storeFile, error.text()));
}

bool ManagedObjectContext::openStore(Error *error)
{
    const QFileInfo info(m_storeFile);
    const QString folder = info.absolutePath();
    const auto fail = [&](const QString &why) {
        *error = storeError(LocalizedStrings::StoreNotOpened(m_storeFile, why));
        closeStore();
        return false;
    };

    const QFileInfo folderInfo(folder);
    // Something that is not a folder at the folder path stops the open; a missing folder is
    // created with its parents.
    if (folderInfo.exists() && !folderInfo.isDir())
        return fail(QStringLiteral("\"%1\" is not a folder.").arg(folder));
    if (!folderInfo.exists() && !QDir().mkpath(folder))
        return fail(QStringLiteral("the folder \"%1\" could not be created.").arg(folder));
    // Narrowed on every open, not only on creation, so a folder made earlier with wider
    // permissions is tightened too.
    restrictToOwner(folder, S_IRWXU);
    if (info.isDir())
        return fail(QStringLiteral("a folder is in the way."));

    // Create the file ourselves so that it never exists with wider
    // permissions; SQLite gives its journal files the same mode.
    const QByteArray native = QFile::encodeName(m_storeFile);
    // Without O_EXCL an existing file is opened unchanged and a missing one made with mode 0600
    // less the umask; fchmod then sets 0600 in both cases.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        qWarning("Could not restrict the permissions of %s: %s", native.constData(),
            std::strerror(errno));
    ::close(fd);
    // Journal files left by an earlier run are narrowed as well; absent ones are skipped quietly.
    for (const char *suffix : { "-wal", "-shm", "-journal" })
        restrictToOwner(m_storeFile + QLatin1String(suffix), S_IRUSR | S_IWUSR);

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(m_storeFile);
    // SQLite waits up to 5000 ms for a lock held by another connection before reporting the
    // database busy.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open())
        return fail(m_db.lastError().text());

    QString pragmaError;
    {
        // Scoped so the query is destroyed before fail can close and remove the connection.
        QSqlQuery query(m_db);
        // WAL with a full sync: a commit is atomic and durable, and a process
        // killed mid-save leaves the last committed state.
        if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()
            || !query.exec(QStringLiteral("PRAGMA synchronous=FULL")))
            pragmaError = query.lastError().text();
    }
    if (!pragmaError.isNull())
        return fail(pragmaError);
    Error migrationError;
    if (!migrate(&migrationError))
        return fail(migrationError.localizedDescription());
    // Set only after migration succeeds, so ensureOpen keeps retrying until the schema is in
    // place.
    m_open = true;
    return true;
}

// Reads the schema number from user_version and refuses a store with a higher one before changing
// anything. The changes run in one transaction, so a failure part way rolls back every table and
// column made so far.
bool ManagedObjectContext::migrate(Error *error)
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        *error = storeError(query.lastError().text());
        return false;
    }
    const int version = query.value(0).toInt();
    if (version > SchemaVersion) {
        *error = storeError(
            QStringLiteral("it was written by a newer release (schema %1).").arg(version));
        return false;
    }
    // IMMEDIATE takes the write lock at once, so no other connection writes between the checks and
    // the changes.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        *error = storeError(query.lastError().text());
        return false;
    }
    const auto abort = [&](const QSqlQuery &failed) {
        *error = storeError(failed.lastError().text());
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };

    // Schema 1 is the two entities as the model describes them. A later
    // schema adds its step here (version 1 → 2, ...). After the steps, any
    // attribute the model has and the table lacks is added as a column, so a
    // release that only adds attributes needs no step of its own.
    for (const QString &name : model()->entityNames()) {
        const ManagedObjectModel::Entity *entity = model()->entity(name);
        QSet<QString> columns;
        // table_info yields one row per column with the name in column 1; no rows means the table
        // does not exist yet.
        if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(name))))
            return abort(query);
        while (query.next())
            columns.insert(query.value(1).toString());
        if (columns.isEmpty()) {
            // A new table gets the key column followed by one column per attribute, in the model's
            // order.
            QStringList definitions { quoted(kKeyColumn)
                + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT") };
            for (const auto &attribute : entity->attributes)
                definitions.append(
                    quoted(attribute.name) + QLatin1Char(' ') + columnType(attribute.type));
            if (!query.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                                .arg(quoted(name), definitions.join(QStringLiteral(", ")))))
                return abort(query);
            continue;
        }
        // An existing table only gains columns: columns the model no longer has stay, and a
        // changed attribute type is not applied to an existing column.
        for (const auto &attribute : entity->attributes) {
            if (columns.contains(attribute.name))
                continue;
            if (!query.exec(
                    QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(quoted(name), quoted(attribute.name), columnType(attribute.type))))
                return abort(query);
        }
    }
    // Example: a new file reads version 0 and is stamped with SchemaVersion in the same
    // transaction as its tables.
    if (version != SchemaVersion
        && !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)))
        return abort(query);
    if (!query.exec(QStringLiteral("COMMIT")))
        return abort(query);
    return true;
}

void ManagedObjectContext::closeStore()
{
    // The handle is reset before removeDatabase so this object no longer holds the connection when
    // Qt removes it; a connection never added is skipped.
    m_open = false;
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

bool ManagedObjectContext::hasChanges() const
{
    // Finding updates compares every registered record with its snapshot, so the cost grows with
    // the number of records the context holds.
    return !m_inserted.isEmpty() || !m_deleted.isEmpty() || !updatedObjects().isEmpty();
}

QList<ManagedObject *> ManagedObjectContext::updatedObjects() const
{
    QList<ManagedObject *> updated;
    // Only registered records, those with a stored row, are scanned; records pending deletion are
    // left out since the delete replaces the edit.
    for (const auto &rows : m_registered) {
        for (ManagedObject *object : rows) {
            if (!object->m_pendingDelete
                && !sameValues(object->currentValues(), object->m_snapshot))
                updated.append(object);
        }
    }
    return updated;
}

void ManagedObjectContext::insertObject(ManagedObject *object)
{
    // Null and already-own records are ignored; a record of another context is refused with a
    // warning.
    if (!object || object->m_context == this)
        return;
    if (object->m_context) {
        qWarning("A record cannot be inserted into a second context.");
        return;
    }
    object->m_context = this;
    // Key, snapshot and delete flag are reset, so a record detached after a saved delete is
    // written as a new row.
    object->m_storeKey = 0;
    object->m_snapshot.clear();
    object->m_pendingDelete = false;
    // Parented to the context only when it has no parent, so a caller-owned record keeps its
    // owner.
    if (!object->parent())
        object->setParent(this);
    m_inserted.append(object);
}

void ManagedObjectContext::deleteObject(ManagedObject *object)
{
    if (!object || object->m_context != this)
        return;
    // An unsaved insert has no row, so it is only taken out of the insert list and detached.
    if (m_inserted.removeOne(object)) {
        object->m_context = nullptr;
        return;
    }
    // A stored record is queued once; a second call does not queue it twice.
    if (!object->m_pendingDelete) {
        object->m_pendingDelete = true;
        m_deleted.append(object);
    }
}

void ManagedObjectContext::forget(ManagedObject *object)
{
    // Called from the record's destructor to take it out of the insert and delete lists.
    m_inserted.removeOne(object);
    m_deleted.removeOne(object);
    if (object->m_storeKey > 0) {
        auto it = m_registered.find(object->entityName());
        // The registered entry is removed only when the map still holds this very record for that
        // key.
        if (it != m_registered.end() && it->value(object->m_storeKey) == object)
            it->remove(object->m_storeKey);
    }
}

ManagedObject *ManagedObjectContext::materialize(
    const QString &entityName, qint64 key, const QVariantMap &values)
{
    // operator[] creates the entity's map on first use.
    QMap<qint64, ManagedObject *> &rows = m_registered[entityName];
    // One record per entity and key in a context, so every fetch returns the same object for the
    // same row.
    if (ManagedObject *known = rows.value(key)) {
        // Unsaved edits win over the stored values; an untouched record takes
        // up what another writer may have stored since.
        if (!known->m_pendingDelete && sameValues(known->currentValues(), known->m_snapshot)) {
            known->applyValues(values);
            known->m_snapshot = values;
        }
        return known;
    }
    ManagedObject *object = model()->newObject(entityName);
    // The caller skips a row whose record cannot be built.
    if (!object)
        return nullptr;
    // A new record is parented, filled and snapshotted together, so it starts out unchanged.
    object->setParent(this);
    object->applyValues(values);
    object->m_snapshot = values;
    object->m_storeKey = key;
    object->m_context = this;
    rows.insert(key, object);
    return object;
}

QList<ManagedObject *> ManagedObjectContext::executeFetchRequest(
    const FetchRequest &request, Error *error)
{
    // Every row of the entity is read in key order; the request's conditions, sort and limit are
    // applied afterwards in memory, so they never reach the SQL. An unknown entity fails before
    // the store is opened.
    const ManagedObjectModel::Entity *entity = model()->entity(request.entityName());
    if (!entity) {
        if (error)
            *error = storeError(
                QStringLiteral("The store has no entity \"%1\".").arg(request.entityName()));
        return {};
    }
    if (!ensureOpen(error))
        return {};

    QStringList columns { quoted(kKeyColumn) };
    for (const auto &attribute : entity->attributes)
        columns.append(quoted(attribute.name));
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                        .arg(columns.join(QStringLiteral(", ")), quoted(entity->name),
                            quoted(kKeyColumn)))) {
        if (error)
            *error = sqlError(LocalizedStrings::ReadingFailed(entity->name), query.lastError());
        return {};
    }

    QList<QObject *> records;
    while (query.next()) {
        QVariantMap values;
        for (int i = 0; i < entity->attributes.size(); ++i) {
            const auto &attribute = entity->attributes.at(i);
            // Column 0 holds the key, so attribute i is read from column i + 1.
            values.insert(attribute.name, fromColumn(attribute, query, i + 1));
        }
        ManagedObject *object = materialize(entity->name, query.value(0).toLongLong(), values);
        // Records pending deletion are hidden from every fetch.
        if (object && !object->m_pendingDelete)
            records.append(object);
    }
    // Unsaved inserts of the entity follow the stored rows, so they take part in matching, sorting
    // and the limit.
    for (ManagedObject *object : std::as_const(m_inserted)) {
        if (object->entityName() == entity->name)
            records.append(object);
    }

    QList<QObject *> matching;
    for (QObject *record : std::as_const(records)) {
        if (request.matches(record))
            matching.append(record);
    }
    // Applied after matching, so the limit counts matching records. Example: limit 5 with 12
    // matches keeps the first 5 in sort order.
    request.sortAndLimit(matching);

    QList<ManagedObject *> result;
    result.reserve(matching.size());
    for (QObject *record : std::as_const(matching))
        result.append(static_cast<ManagedObject *>(record));
    return result;
}

int ManagedObjectContext::countForFetchRequest(const FetchRequest &request, Error *error)
{
    Error reason;
    // Counts by running the full fetch, so it builds or refreshes records as a fetch does; any
    // error gives 0.
    const int count = int(executeFetchRequest(request, &reason).size());
    if (reason) {
        if (error)
            *error = reason;
        return 0;
    }
    return count;
}

bool ManagedObjectContext::save()
{
    Error error;
    // The same save with an error alert on failure; saveChanges alone stays silent.
    if (saveChanges(&error))
        return true;
    MessageHelper::ShowError(error);
    return false;
}

bool ManagedObjectContext::saveChanges(Error *error)
{
    Error reason;
    // The immediately called lambda lets every early return pass through one place that copies the
    // reason out. With no changes it returns true after only opening the store.
    const bool saved = [&] {
        if (!ensureOpen(&reason))
            return false;
        if (!hasChanges())
            return true;

        // One record with its entity and the converted values that are written and, after the
        // commit, applied back to it.
        struct Pending
        {
            ManagedObject *object;
            const ManagedObjectModel::Entity *entity;
            QVariantMap typed;
        };
        // Check every value before touching the file, so that a bad value
        // fails the save without a partial write.
        const auto prepare = [&](ManagedObject *object, Pending *pending) {
            pending->object = object;
            pending->entity = model()->entity(object->entityName());
            if (!pending->entity) {
                reason = storeError(
                    QStringLiteral("The store has no entity \"%1\".").arg(object->entityName()));
                return false;
            }
            for (const auto &attribute : pending->entity->attributes) {
                QVariant typed;
                QString why;
                const QVariant value = object->property(attribute.name.toUtf8().constData());
                if (!ManagedObjectModel::convertValue(attribute, value, &typed, &why)) {
                    reason
                        = storeError(LocalizedStrings::RecordNotSaved(pending->entity->name, why));
                    return false;
                }
                pending->typed.insert(attribute.name, typed);
            }
            return true;
        };
        QList<Pending> updates;
        QList<Pending> inserts;
        // Updates are prepared before inserts; the first bad value in either stops the save before
        // any SQL runs.
        for (ManagedObject *object : updatedObjects()) {
            Pending pending;
            if (!prepare(object, &pending))
                return false;
            updates.append(pending);
        }
        for (ManagedObject *object : std::as_const(m_inserted)) {
            Pending pending;
            if (!prepare(object, &pending))
                return false;
            inserts.append(pending);
        }

        QSqlQuery query(m_db);
        // One transaction holds all deletes, updates and inserts; any failing statement rolls back
        // the lot and leaves every record's state untouched.
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            reason = sqlError(LocalizedStrings::SavingFailed(), query.lastError());
            return false;
        }
        const auto abort = [&](const QSqlQuery &failed) {
            reason = sqlError(LocalizedStrings::SavingFailed(), failed.lastError());
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
            return false;
        };

        // Statements run as deletes, then updates, then inserts.
        for (ManagedObject *object : std::as_const(m_deleted)) {
            query.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                              .arg(quoted(object->entityName()), quoted(kKeyColumn)));
            query.addBindValue(object->m_storeKey);
            if (!query.exec())
                return abort(query);
        }
        for (const Pending &pending : std::as_const(updates)) {
            QStringList assignments;
            // An update writes every attribute, not only those that changed.
            for (const auto &attribute : pending.entity->attributes)
                assignments.append(quoted(attribute.name) + QStringLiteral(" = ?"));
            query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                              .arg(quoted(pending.entity->name),
                                  assignments.join(QStringLiteral(", ")), quoted(kKeyColumn)));
            for (const auto &attribute : pending.entity->attributes)
                query.addBindValue(bindValue(attribute, pending.typed.value(attribute.name)));
            query.addBindValue(pending.object->m_storeKey);
            if (!query.exec())
                return abort(query);
        }
        QList<qint64> newKeys;
        for (const Pending &pending : std::as_const(inserts)) {
            QStringList names;
            QStringList marks;
            for (const auto &attribute : pending.entity->attributes) {
                names.append(quoted(attribute.name));
                marks.append(QStringLiteral("?"));
            }
            query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(quoted(pending.entity->name), names.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", "))));
            for (const auto &attribute : pending.entity->attributes)
                query.addBindValue(bindValue(attribute, pending.typed.value(attribute.name)));
            if (!query.exec())
                return abort(query);
            // Kept in the same order as inserts, so index i pairs each key with its record after
            // the commit.
            newKeys.append(query.lastInsertId().toLongLong());
        }
        if (!query.exec(QStringLiteral("COMMIT")))
            return abort(query);

        // Only now, with the transaction committed, do the records take up
        // their stored state.
        for (ManagedObject *object : std::as_const(m_deleted)) {
            auto it = m_registered.find(object->entityName());
            if (it != m_registered.end())
                it->remove(object->m_storeKey);
            // Unregistered and detached, the record keeps its old m_storeKey.
            object->m_pendingDelete = false;
            object->m_context = nullptr;
        }
        m_deleted.clear();
        for (const Pending &pending : std::as_const(updates)) {
            // Applying the converted values gives each property the model's type and makes it
            // equal to the new snapshot, so the record no longer counts as updated.
            pending.object->applyValues(pending.typed);
            pending.object->m_snapshot = pending.typed;
        }
        for (int i = 0; i < inserts.size(); ++i) {
            ManagedObject *object = inserts.at(i).object;
            object->applyValues(inserts.at(i).typed);
            object->m_snapshot = inserts.at(i).typed;
            object->m_storeKey = newKeys.at(i);
            // Registered under its new key, so later fetches of that row return this same object.
            m_registered[inserts.at(i).entity->name].insert(object->m_storeKey, object);
        }
        m_inserted.clear();
        return true;
    }();
    if (!saved && error)
        *error = reason;
    return saved;
}

void ManagedObjectContext::rollbackChanges()
{
    // Unsaved inserts are detached but stay parented, so holders keep valid pointers; nothing in
    // the file changes.
    for (ManagedObject *object : std::as_const(m_inserted))
        object->m_context = nullptr;
    m_inserted.clear();
    for (ManagedObject *object : std::as_const(m_deleted))
        object->m_pendingDelete = false;
    m_deleted.clear();
    // Edited records take back their snapshot values.
    for (ManagedObject *object : updatedObjects())
        object->applyValues(object->m_snapshot);
}

bool ManagedObjectContext::rowExists(const ManagedObject *object)
{
    // Answers true whenever it cannot tell: no object, no stored row, a store that will not open,
    // an unknown entity or a failed query. Only a query that ran and found no row gives false.
    if (!object || object->m_storeKey <= 0 || !ensureOpen())
        return true;
    const ManagedObjectModel::Entity *entity = model()->entity(object->entityName());
    if (!entity)
        return true;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                      .arg(quoted(entity->name), quoted(kKeyColumn)));
    query.addBindValue(object->m_storeKey);
    if (!query.exec())
        return true;
    return query.next();
}

// -- general helpers ---------------------------------------------------------

namespace {

void logError(const Error &error)
{
    qWarning("Object store: %s", qUtf8Printable(error.localizedDescription()));
}

} // namespace

// The request is taken by value, so the batch size of 20 does not touch the caller's copy; errors
// are logged rather than shown and give an empty list.
QList<ManagedObject *> ManagedObjectContext::executeWithErrorHandling(FetchRequest request)
{
    request.setFetchBatchSize(20);
    Error error;
    QList<ManagedObject *> result = executeFetchRequest(request, &error);
    if (error) {
        logError(error);
        return {};
    }
    return result;
}

int ManagedObjectContext::countWithErrorHandling(const FetchRequest &request)
{
    Error error;
    // Errors are logged and give 0.
    const int count = countForFetchRequest(request, &error);
    if (error) {
        logError(error);
        return 0;
    }
    return count;
}

FetchRequest ManagedObjectContext::getFetchRequest(const QString &templateName)
{
    // Templates always come from the main model.
    return currentModel()->fetchRequestTemplate(templateName);
}

FetchRequest ManagedObjectContext::getFetchRequest(
    const QString &templateName, const QVariantMap &variables)
{
    return getFetchRequest(templateName).withSubstitutionVariables(variables);
}

QList<ManagedObject *> ManagedObjectContext::executchFetchRequest(const QString &templateName)
{
    return executchFetchRequest(templateName, {}, {}, 0);
}

QList<ManagedObject *> ManagedObjectContext::executchFetchRequest(
    const QString &templateName, const QVariantMap &variables)
{
    return executchFetchRequest(templateName, variables, {}, 0);
}

QList<ManagedObject *> ManagedObjectContext::executchFetchRequest(const QString &templateName,
    const QVariantMap &variables, const QList<FetchRequest::SortDescriptor> &sortDescriptors,
    int fetchLimit)
{
    // The current context is used even while closed; the fetch then tries to open it.
    ManagedObjectContext *context = current();
    if (!context) {
        logError(unavailableError());
        return {};
    }
    // Variables are substituted only when given; an empty sort list and a limit of 0 keep the
    // template's own.
    FetchRequest request = variables.isEmpty() ? getFetchRequest(templateName)
                                               : getFetchRequest(templateName, variables);
    if (!sortDescriptors.isEmpty())
        request.setSortDescriptors(sortDescriptors);
    if (fetchLimit != 0)
        request.setFetchLimit(fetchLimit);
    return context->executeWithErrorHandling(request);
}

int ManagedObjectContext::countFetchRequest(const QString &templateName)
{
    return countFetchRequest(templateName, {});
}

int ManagedObjectContext::countFetchRequest(
    const QString &templateName, const QVariantMap &variables)
{
    ManagedObjectContext *context = current();
    if (!context) {
        logError(unavailableError());
        return 0;
    }
    // Variables are substituted only when given; errors are logged and give 0.
    return context->countWithErrorHandling(variables.isEmpty()
            ? getFetchRequest(templateName)
            : getFetchRequest(templateName, variables));
}

ManagedObject *ManagedObjectContext::addEntity(const QString &entityName)
{
    // Only builds the record; it enters a context only through insertEntity, Save or insertObject.
    return currentModel()->newObject(entityName);
}

void ManagedObjectContext::insertEntity(ManagedObject *object)
{
    // With no current context the error is logged and the record stays detached.
    if (ManagedObjectContext *context = current())
        context->insertObject(object);
    else
        logError(unavailableError());
}

void ManagedObjectContext::rollback()
{
    ManagedObjectContext *context = current();
    // Nothing is undone when the current context has no changes.
    if (context && context->hasChanges())
        context->rollbackChanges();
}

QVariantList ManagedObjectContext::getDistinctValues(
    const QString &attribute, const QString &entityName)
{
    Error error;
    ManagedObjectContext *context = currentOpenContext(&error);
    if (!context) {
        logError(error);
        return {};
    }
    // Names become SQL identifiers, so only the model's own names are let through.
    const ManagedObjectModel::Entity *entity = context->model()->entity(entityName);
    const ManagedObjectModel::Attribute *found = nullptr;
    if (entity) {
        for (const auto &candidate : entity->attributes) {
            if (candidate.name == attribute)
                found = &candidate;
        }
    }
    if (!found) {
        logError(storeError(QStringLiteral("The store has no attribute \"%1\" in \"%2\".")
                                .arg(attribute, entityName)));
        return {};
    }
    QSqlQuery query(context->m_db);
    query.setForwardOnly(true);
    // Reads stored rows only, without NULLs; GROUP BY keeps each value once and ORDER BY MIN(key)
    // lists values by first appearance. Example: keys 1, 2, 3 holding "b", "a", "b" give "b", "a".
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL GROUP BY %1 "
                                   "ORDER BY MIN(%3)")
                        .arg(quoted(found->name), quoted(entity->name), quoted(kKeyColumn)))) {
        const QString what = QStringLiteral("Reading distinct values failed");
        logError(context->sqlError(what, query.lastError()));
        return {};
    }
    QVariantList values;
    while (query.next())
        values.append(fromColumn(*found, query, 0));
    return values;
}

// Saves the current context with an error alert, and alerts when there is none.
bool ManagedObjectContext::commit()
{
    ManagedObjectContext *context = current();
    if (!context) {
        MessageHelper::ShowError(unavailableError());
        return false;
    }
    return context->save();
}
