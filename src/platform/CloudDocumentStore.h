#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the store knows of one document without opening it.
struct CloudFileItem
{
    QString name;
    QString path;
    qint64 size = 0;
    QDateTime modified;

    friend bool operator==(const CloudFileItem &a, const CloudFileItem &b)
    {
        return a.name == b.name && a.path == b.path && a.size == b.size
            && a.modified == b.modified;
    }
};
Q_DECLARE_METATYPE(CloudFileItem)

// One document as it was read: its name, where it lies and its contents.
struct CloudDocument
{
    QString name;
    QString fileURL;
    QByteArray contents;
};

// The cloud document store the file dialogs, the save path and the preview
// use: one shared instance that lists, saves (and closes), fetches, tells the
// state of and deletes documents addressed by a plain name. The list is
// asked for with updateFiles() and arrives later through filesChanged(),
// which also follows changes made by others (a sync client, another
// program). Every completion handler runs later on the store's thread (the
// main thread), never inside the call that started it.
//
// The shared instance lives as long as the application object; main thread
// only.
class CloudDocumentStore : public QObject
{
    Q_OBJECT
public:
    // A document's state bits; a conflict between versions is exactly 2.
    enum DocumentState {
        Normal = 0,
        Closed = 1,
        InConflict = 2,
        SavingError = 4,
        EditingDisabled = 8,
    };

    using ErrorHandler = std::function<void(const Error &error)>;
    using DocumentHandler
        = std::function<void(const std::optional<CloudDocument> &document, const Error &error)>;
    using StateHandler
        = std::function<void(int state, const QString &description, const Error &error)>;

    explicit CloudDocumentStore(QObject *parent = nullptr);
    ~CloudDocumentStore() override;

    // The store in use: the folder-backed one unless another was set.
    static CloudDocumentStore *sharedInstance();
    // Uses `store` from now on (null returns to the folder-backed one); the
    // application object takes it over, and a store set earlier goes.
    static void setSharedInstance(CloudDocumentStore *store);

    virtual bool isAvailable() const = 0;
    // Asks for the list; filesChanged() brings it.
    virtual void updateFiles() = 0;
    virtual bool doesFileExistInCloud(const QString &name) = 0;
    // Stores the contents under the name, replacing a document there.
    virtual void saveAndCloseDocument(
        const QString &name, const QByteArray &contents, const ErrorHandler &handler)
        = 0;
    virtual void retrieveCloudDocument(const QString &name, const DocumentHandler &handler) = 0;
    virtual void documentState(const QString &name, const StateHandler &handler) = 0;
    virtual void deleteDocument(const QString &name, const ErrorHandler &handler) = 0;

    // A readable form of a state ("in conflict", "normal", ...).
    static QString stateDescription(int state);
    // A name that stays one document of the store: not empty, no path
    // separator, not "." or "..", no control character.
    static bool isDocumentName(const QString &name);
    static QString errorDomain();

signals:
    void filesChanged(const QList<CloudFileItem> &items, const QStringList &names);
    void availabilityChanged(bool available);
};
