/*
 * Holds the process-wide store pointer and the store's static helpers. sharedInstance creates a
 * folder-backed store on first use, parented to the application. setSharedInstance swaps the
 * store, deleting the old one later and giving the new one to the application object.
 */
#include "platform/CloudDocumentStore.h"

#include "platform/FolderCloudDocumentStore.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<CloudDocumentStore> &shared()
{
    static QPointer<CloudDocumentStore> instance;
    return instance;
}

} // namespace

CloudDocumentStore::CloudDocumentStore(QObject *parent)
    : QObject(parent)
{
}

CloudDocumentStore::~CloudDocumentStore() = default;

CloudDocumentStore *CloudDocumentStore::sharedInstance()
{
    if (!shared())
        shared() = new FolderCloudDocumentStore(QString(), QCoreApplication::instance());
    return shared();
}

void CloudDocumentStore::setSharedInstance(CloudDocumentStore *store)
{
    if (shared() == store)
        return;
    if (CloudDocumentStore *earlier = shared())
        earlier->deleteLater();
    if (store)
        store->setParent(QCoreApplication::instance());
    shared() = store;
}

QString CloudDocumentStore::stateDescription(int state)
{
    // Only zero reads as normal; other bits are listed in a fixed order, so 3 gives "closed, in
    // conflict", and a value with none of the four bits, such as 16, gives an empty string.
    if (state == Normal)
        return QStringLiteral("normal");
    QStringList parts;
    if (state & Closed)
        parts << QStringLiteral("closed");
    if (state & InConflict)
        parts << QStringLiteral("in conflict");
    if (state & SavingError)
        parts << QStringLiteral("saving error");
    if (state & EditingDisabled)
        parts << QStringLiteral("editing disabled");
    return parts.join(QStringLiteral(", "));
}

bool CloudDocumentStore::isDocumentName(const QString &name)
{
    return Paths::isPlainFileName(name);
}

QString CloudDocumentStore::errorDomain()
{
    return QStringLiteral("CloudDocumentStore");
}
