/*
 * Static helpers for Server records of the current ManagedObjectContext. GetFetchRequest builds a
 * request by entity name, with an optional type filter, and GetServer and Count run it through the
 * context. Add inserts a blank record and numbers it from Count, so the insert must come before
 * setId. searchBlock builds a name-matching predicate for list search.
 */
#include "bridge/Server.h"

#include "bridge/ManagedObjectContext.h"
#include "utilities/MessageHelper.h"

QList<Server *> Server::GetServer(const QVariant &type)
{
    ManagedObjectContext *context = ManagedObjectContext::current();
    if (!context)
        return {};
    // Rolling back first means the fetch sees only stored records, so a record made by Add and
    // never saved is discarded and not listed.
    context->rollbackChanges();
    return castList<Server>(context->executeWithErrorHandling(GetFetchRequest(type)));
}

Server *Server::Add()
{
    Error error;
    ManagedObjectContext *context = ManagedObjectContext::currentOpenContext(&error);
    if (!context) {
        MessageHelper::ShowError(error);
        return nullptr;
    }
    auto *server = new Server;
    context->insertObject(server);
    // Count already includes the inserted record. Example: with three stored servers the count is
    // 4 after the insert, so the new id is 5.
    server->setId(Count() + 1);
    return server;
}

FetchRequest Server::GetFetchRequest()
{
    return FetchRequest(QStringLiteral("Server"));
}

FetchRequest Server::GetFetchRequest(const QVariant &type)
{
    FetchRequest request = GetFetchRequest();
    request.where(QStringLiteral("type"), type);
    return request;
}

int Server::Count()
{
    ManagedObjectContext *context = ManagedObjectContext::current();
    return context ? context->countForFetchRequest(GetFetchRequest(), nullptr) : 0;
}

std::function<bool(const QObject *)> Server::searchBlock(const QString &text)
{
    // The search text is folded once here, while each record's name is folded on every call. A
    // record with no name, or an unset name, never matches.
    const QString needle = FetchRequest::foldCaseAndDiacritics(text);
    return [needle](const QObject *record) {
        if (!record)
            return false;
        const QVariant name = record->property("name");
        if (FetchRequest::isUnset(name))
            return false;
        return FetchRequest::foldCaseAndDiacritics(name.toString()).contains(needle);
    };
}
