/*
 * Implements Bridge's static store helpers on the current ManagedObjectContext: fetching, counting
 * and inserting bridge records with a default port and time-out.
 */
#include "bridge/Bridge.h"

#include "bridge/ManagedObjectContext.h"
#include "utilities/MessageHelper.h"

QList<Bridge *> Bridge::GetBridges()
{
    ManagedObjectContext *context = ManagedObjectContext::current();
    if (!context)
        return {};
    // Rolling back first makes the fetch reflect the stored state rather than edits that were
    // never saved.
    context->rollbackChanges();
    return castList<Bridge>(context->executeWithErrorHandling(GetFetchRequest()));
}

Bridge *Bridge::Add()
{
    Error error;
    ManagedObjectContext *context = ManagedObjectContext::currentOpenContext(&error);
    if (!context) {
        MessageHelper::ShowError(error);
        return nullptr;
    }
    auto *bridge = new Bridge;
    context->insertObject(bridge);
    // The count is taken after the insert: with two bridges already present it is 3, so the new id
    // is 4.
    bridge->setId(Count() + 1);
    bridge->setPort(12345);
    bridge->setTimeout(15);
    return bridge;
}

FetchRequest Bridge::GetFetchRequest()
{
    return FetchRequest(QStringLiteral("Bridge"));
}

int Bridge::Count()
{
    Error error;
    ManagedObjectContext *context = ManagedObjectContext::currentOpenContext(&error);
    if (!context)
        MessageHelper::throwIfErrorRaise(error);
    const int count = context->countForFetchRequest(GetFetchRequest(), &error);
    MessageHelper::throwIfError(error);
    return count;
}
