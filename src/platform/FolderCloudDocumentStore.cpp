/*
 * Implements the folder-backed store. folder() resolves and creates the directory, and watch()
 * keeps a QFileSystemWatcher on it. scheduleScan() merges change notices into one queued scan that
 * emits filesChanged() with the items and their names. Reads, state checks and deletes run through
 * runInBackground() on the two-thread pool from threads(), and saves run on Saves::threads(). Each
 * job works out its path and name check on the main thread, does its work on the pool, and hands
 * its result to the handler on the main thread only if the store still exists.
 */
#include "platform/FolderCloudDocumentStore.h"

#include "platform/NamedThreadPool.h"
#include "platform/Paths.h"
#include "platform/Saves.h"
#include "platform/SignalStack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRunnable>
#include <QSaveFile>
#include <QScopeGuard>

#include <memory>

namespace {

// Every failure of this store shares code 1; only the description tells them apart.
Error storeError(const QString &description)
{
    return Error(CloudDocumentStore::errorDomain(), 1, description);
}

Error notADocument(const QString &name)
{
    return storeError(
        QCoreApplication::translate("CloudDocumentStore", "\"%1\" is not a document name.")
            .arg(name));
}

Error noSuchDocument(const QString &name)
{
    return storeError(
        QCoreApplication::translate("CloudDocumentStore", "The document \"%1\" does not exist.")
            .arg(name));
}

// Carries a document or an Error back from the read job; each path of the read sets exactly one.
struct ReadResult
{
    std::optional<CloudDocument> document;
    Error error;
};

} // namespace

FolderCloudDocumentStore::FolderCloudDocumentStore(const QString &folder, QObject *parent)
    : CloudDocumentStore(parent)
    , m_folder(folder)
{
    // Any change to the folder's entries leads to one coalesced rescan.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { scheduleScan(); });
}

FolderCloudDocumentStore::~FolderCloudDocumentStore() = default;

QString FolderCloudDocumentStore::folder() const
{
    // Resolved and created on every call, so the default follows Paths and callers find the folder
    // present unless mkpath fails.
    const QString path = m_folder.isEmpty()
        ? Paths::applicationDataDirectory() + QStringLiteral("/Cloud Documents")
        : m_folder;
    QDir().mkpath(path);
    return path;
}

bool FolderCloudDocumentStore::isAvailable() const
{
    return QFileInfo(folder()).isDir();
}

void FolderCloudDocumentStore::watch()
{
    // The default folder moves with the application's root folder.
    const QString path = folder();
    // Same folder as last time: the watch stays.
    if (path == m_watched)
        return;
    if (!m_watched.isEmpty())
        m_watcher.removePath(m_watched);
    // addPath answers false on failure; m_watched is then cleared so the next watch() tries again.
    m_watched = m_watcher.addPath(path) ? path : QString();
}

void FolderCloudDocumentStore::updateFiles()
{
    watch();
    scheduleScan();
}

void FolderCloudDocumentStore::scheduleScan()
{
    // A burst of changes (a sync client writing several files) gives one list.
    if (m_scanPending)
        return;
    // Set before queuing, so further notices are absorbed until the queued call runs.
    m_scanPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so a change during the scan itself schedules another pass.
            m_scanPending = false;
            // Checked again, since the folder may have moved since the notice.
            watch();
            const QList<CloudFileItem> items = scan(folder());
            QStringList names;
            for (const CloudFileItem &item : items)
                names.append(item.name);
            emit filesChanged(items, names);
        },
        Qt::QueuedConnection);
}

QList<CloudFileItem> FolderCloudDocumentStore::scan(const QString &folder)
{
    QList<CloudFileItem> items;
    // Regular, non-hidden files only, sorted by name; subfolders never become documents.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // Links could make a document of a file outside the folder.
        if (entry.isSymLink())
            continue;
        // Each item: file name, absolute path, size in bytes and modification time.
        items.append(
            { entry.fileName(), entry.absoluteFilePath(), entry.size(), entry.lastModified() });
    }
    return items;
}

bool FolderCloudDocumentStore::hasConflictCopy(const QString &folder, const QString &name)
{
    // completeBaseName drops only the last suffix: "trip.plan.txt" gives "trip.plan", matching
    // "trip.plan.sync-conflict-…".
    const QString stem = QFileInfo(name).completeBaseName();
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        // The document itself never counts as its own copy.
        if (entry == name)
            continue;
        if (entry.startsWith(stem + QStringLiteral(".sync-conflict-"))
            || entry.startsWith(stem + QStringLiteral(" (conflicted copy")))
            return true;
    }
    return false;
}

bool FolderCloudDocumentStore::doesFileExistInCloud(const QString &name)
{
    if (!isDocumentName(name))
        return false;
    const QFileInfo entry(Paths::entryPath(folder(), name));
    // A dangling link answers false to exists() but is still an entry, so it counts as present.
    return entry.exists() || entry.isSymLink();
}

QThreadPool &FolderCloudDocumentStore::threads()
{
    // The work waits on the disk more than on a processor: a second thread
    // keeps a document whose disk answers slowly from holding the others.
    static NamedThreadPool pool(QStringLiteral("cloud documents"), 2);
    // One static pool, made on first call and shared by every store.
    return pool;
}

template <typename R>
void FolderCloudDocumentStore::runInBackground(
    std::function<R()> work, std::function<void(const R &)> done, QThreadPool &pool)
{
    // The result goes back to the main thread through the application
    // object, which outlives every job of the store's threads (they are
    // waited for before it goes), and the store is looked for there: on the
    // pool's thread the store could go between a look and its use. A store
    // gone meanwhile hears nothing.
    QCoreApplication *app = QCoreApplication::instance();
    // Jobs may only be started on the application object's thread.
    Q_ASSERT(app && thread() == app->thread());
    // Becomes null when the store is destroyed; it is read only in the queued call on the main
    // thread.
    QPointer<FolderCloudDocumentStore> self(this);
    pool.start([app, self, work = std::move(work), done = std::move(done)]() mutable {
        SignalStack::installForCurrentThread();
        // The result is moved into the queued call and handed to done by const reference there.
        R result = work();
        QMetaObject::invokeMethod(
            app,
            [self = std::move(self), result = std::move(result), done = std::move(done)] {
                if (self)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

void FolderCloudDocumentStore::saveAndCloseDocument(
    const QString &name, const QByteArray &contents, const ErrorHandler &handler)
{
    // Path and name check are computed here on the main thread, where folder() may create the
    // folder; the job gets copies only.
    const QString path = Paths::entryPath(folder(), name);
    const bool valid = isDocumentName(name);
    // Under way from now, queued or written, until the file is whole: the
    // app's end waits for it. A write cut off leaves the document as it was.
    auto pending
        = std::make_shared<Saves::Pending>(QStringLiteral("the cloud document \"%1\"").arg(name));
    runInBackground<Error>(
        [path, name, contents, valid, pending] {
            // Marks the save finished on every return path, errors included, so the app's end does
            // not wait for a save that gave up.
            const auto ended = qScopeGuard([&pending] { pending->done(); });
            if (!valid)
                return notADocument(name);
            // A link in the folder would carry the write to its target.
            if (QFileInfo(path).isSymLink() && !QFile::remove(path))
                return storeError(QFile(path).errorString());
            QSaveFile file(path);
            // QSaveFile writes a temporary file and renames it over the document at commit; a
            // short write or failed commit leaves the old contents and reports the file's error.
            if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()
                || !file.commit())
                return storeError(file.errorString());
            return Error();
        },
        [handler](const Error &error) {
            if (handler)
                handler(error);
        },
        Saves::threads());
}

void FolderCloudDocumentStore::retrieveCloudDocument(
    const QString &name, const DocumentHandler &handler)
{
    const QString path = Paths::entryPath(folder(), name);
    const bool valid = isDocumentName(name);
    runInBackground<ReadResult>(
        [path, name, valid] {
            ReadResult result;
            if (!valid) {
                result.error = notADocument(name);
                return result;
            }
            const QFileInfo entry(path);
            // A link, even to a real file, and a directory both read as a missing document.
            if (!entry.isFile() || entry.isSymLink()) {
                result.error = noSuchDocument(name);
                return result;
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                result.error = storeError(file.errorString());
                return result;
            }
            // The whole file is read into memory at once.
            result.document = CloudDocument { name, path, file.readAll() };
            return result;
        },
        [handler](const ReadResult &result) {
            if (handler)
                handler(result.document, result.error);
        },
        threads());
}

void FolderCloudDocumentStore::documentState(const QString &name, const StateHandler &handler)
{
    const QString root = folder();
    const bool valid = isDocumentName(name);
    struct StateResult
    {
        int state = Normal;
        Error error;
    };
    runInBackground<StateResult>(
        [root, name, valid] {
            StateResult result;
            // The state stays Normal when an error is reported; conflict copies are looked for
            // only beside an existing file.
            if (!valid)
                result.error = notADocument(name);
            else if (!QFileInfo(Paths::entryPath(root, name)).isFile())
                result.error = noSuchDocument(name);
            else if (hasConflictCopy(root, name))
                result.state = InConflict;
            return result;
        },
        [handler](const StateResult &result) {
            if (handler)
                handler(result.state, stateDescription(result.state), result.error);
        },
        threads());
}

void FolderCloudDocumentStore::deleteDocument(const QString &name, const ErrorHandler &handler)
{
    const QString path = Paths::entryPath(folder(), name);
    const bool valid = isDocumentName(name);
    runInBackground<Error>(
        [path, name, valid] {
            if (!valid)
                return notADocument(name);
            const QFileInfo entry(path);
            // A dangling link gets past this check, and the link itself is removed, not its
            // target.
            if (!entry.exists() && !entry.isSymLink())
                return noSuchDocument(name);
            // A real directory under a document name is refused; a link to one is removed as a
            // link.
            if (entry.isDir() && !entry.isSymLink())
                return notADocument(name);
            QFile file(path);
            return file.remove() ? Error() : storeError(file.errorString());
        },
        [handler](const Error &error) {
            if (handler)
                handler(error);
        },
        threads());
}
