/*
 * Builds each Error the bridge client reports of its own, all in BridgeCaller's error domain. The
 * code comes from BridgeFailures::Code, or is the HTTP status for status() and Qt's network error
 * number for transport(). The messages come from BridgeCaller and LocalizedStrings.
 */
#include "bridge/BridgeFailures.h"

#include "bridge/BridgeCaller.h"
#include "utilities/LocalizedStrings.h"

#include <QNetworkReply>

Error BridgeFailures::timedOut()
{
    return Error(BridgeCaller::errorDomain(), TimedOut, BridgeCaller::timeoutFailure());
}

Error BridgeFailures::quitting()
{
    // Shares the Cancelled code with cancelled(), so only the message tells quitting apart from a
    // receiver that went away.
    return Error(BridgeCaller::errorDomain(), Cancelled, BridgeCaller::quitFailure());
}

Error BridgeFailures::cancelled()
{
    return Error(BridgeCaller::errorDomain(), Cancelled, BridgeCaller::cancelledFailure());
}

Error BridgeFailures::unparsable(const QJsonParseError &parseError)
{
    // The parser's error text and byte offset both go into the message, so the bad spot in the
    // reply can be found.
    return Error(BridgeCaller::errorDomain(), Unparsable,
        LocalizedStrings::ReplyNotJSON(parseError.errorString(), parseError.offset));
}

Error BridgeFailures::unreadable(const QString &reason)
{
    return Error(BridgeCaller::errorDomain(), Unreadable, reason);
}

Error BridgeFailures::mainThread()
{
    return Error(BridgeCaller::errorDomain(), MainThread, BridgeCaller::mainThreadFailure());
}

Error BridgeFailures::status(int status)
{
    return Error(BridgeCaller::errorDomain(), status, BridgeCaller::statusCodeFailure(status));
}

Error BridgeFailures::contentType(const QByteArray &contentType)
{
    return Error(BridgeCaller::errorDomain(), ContentType,
        BridgeCaller::contentTypeFailure(QString::fromLatin1(contentType)));
}

Error BridgeFailures::transport(const QNetworkReply *reply)
{
    switch (reply->error()) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return timedOut();
    default:
        // Any other network error keeps Qt's own error number as the code and Qt's text as the
        // message.
        return Error(BridgeCaller::errorDomain(), int(reply->error()), reply->errorString());
    }
}

Exception BridgeFailures::notAnObject()
{
    // This is an exception rather than an Error because it is thrown while a reply is read. The
    // reader catches it and turns its reason into an Unreadable failure.
    return Exception(
        QStringLiteral("NSInvalidArgumentException"), LocalizedStrings::ReplyNotObject());
}
