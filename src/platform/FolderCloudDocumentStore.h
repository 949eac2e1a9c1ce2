#pragma once

#include "platform/CloudDocumentStore.h"

#include <QFileSystemWatcher>

class QThreadPool;

// The cloud document store on a desktop: the documents are the files of one
// folder ("Cloud Documents" in the application data folder unless another
// is given), which a sync client may keep in step with other machines. A
// file-system watcher on the folder turns every change, ours or another
// program's, into filesChanged(). Reading, writing and deleting run on
// threads of the store's own, writes on the saves' own (Saves), so that
// they never wait behind a slow read; writes replace a document atomically. A
// document is in conflict while a sync client's conflict copy of it lies
// beside it ("name.sync-conflict-…", "name (conflicted copy …)").
//
// Owned by whoever made it (the application object for the shared one);
// main thread only.
class FolderCloudDocumentStore : public CloudDocumentStore
{
    Q_OBJECT
public:
    // An empty folder means the default one, which follows Paths.
    explicit FolderCloudDocumentStore(
        const QString &folder = QString(), QObject *parent = nullptr);
    ~FolderCloudDocumentStore() override;

    // The folder of the documents, created when missing.
    QString folder() const;

    bool isAvailable() const override;
    void updateFiles() override;
    bool doesFileExistInCloud(const QString &name) override;
    void saveAndCloseDocument(
        const QString &name, const QByteArray &contents, const ErrorHandler &handler) override;
    void retrieveCloudDocument(const QString &name, const DocumentHandler &handler) override;
    void documentState(const QString &name, const StateHandler &handler) override;
    void deleteDocument(const QString &name, const ErrorHandler &handler) override;

    // The documents of a folder, by name.
    static QList<CloudFileItem> scan(const QString &folder);
    // Whether a conflict copy of the document lies in the folder.
    static bool hasConflictCopy(const QString &folder, const QString &name);
    // The threads that every store's reading, listing and deleting run on.
    static QThreadPool &threads();

private:
    void watch();
    void scheduleScan();
    // Runs `work` on `pool` and `done` with its result here.
    template <typename R>
    void runInBackground(
        std::function<R()> work, std::function<void(const R &)> done, QThreadPool &pool);

    QString m_folder;
    QString m_watched;
    QFileSystemWatcher m_watcher;
    bool m_scanPending = false;
};
