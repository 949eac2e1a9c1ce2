#pragma once

#include "platform/Error.h"
#include "platform/Exception.h"

#include <QJsonParseError>

class QNetworkReply;

// The failures the bridge client reports of its own (an HTTP status failure
// carries the status as its code), all in BridgeCaller's error domain. Class
// methods only; any thread.
class BridgeFailures
{
public:
    BridgeFailures() = delete;

    enum Code {
        Cancelled = -999,
        TimedOut = -1001,
        ContentType = -1011,
        Unparsable = -1016,
        Unreadable = -1017,
        MainThread = -1020,
    };

    static Error timedOut();
    // The caller gave up waiting because the application quits.
    static Error quitting();
    // The call's receiver went away.
    static Error cancelled();
    static Error unparsable(const QJsonParseError &parseError);
    static Error unreadable(const QString &reason);
    static Error mainThread();
    static Error status(int status);
    static Error contentType(const QByteArray &contentType);
    // A reply that ended on the wire: the client aborts a reply only for a
    // call that has already ended otherwise (receiver gone, caller gone),
    // and those are told apart before the outcome is read; so a reply that
    // ends cancelled has stood idle past its time-out.
    static Error transport(const QNetworkReply *reply);
    // A reply that parses as JSON but is not an object.
    static Exception notAnObject();
};
