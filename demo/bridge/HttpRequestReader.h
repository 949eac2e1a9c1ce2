#pragma once

#include "demo/bridge/BridgeDouble.h"

#include <QByteArray>

// Takes HTTP requests off the front of the bytes a connection has sent so
// far, for the bridge double. Only what the app sends is understood: a
// request line, headers, and a body of Content-Length bytes. A request it
// cannot frame (no request line, a Content-Length that is not a plain
// decimal count, two that differ, one past MaxBodyBytes, headers past
// MaxHeaderBytes) is refused with a status for the reply: the
// connection cannot be read on after it, but nothing else is harmed.
// Stateless; any thread.
class HttpRequestReader
{
public:
    HttpRequestReader() = delete;

    static constexpr qsizetype MaxHeaderBytes = 64 * 1024;
    static constexpr qsizetype MaxBodyBytes = qsizetype(64) << 20;

    enum class Outcome {
        NeedMore, // no whole request yet: the buffer is left as it is
        Request, // one request was taken off the buffer into *request
        Refused, // the buffer cannot be read: answer status and reason, then close
    };
    struct Result
    {
        Outcome outcome = Outcome::NeedMore;
        int status = 0; // Refused: the reply's status
        QByteArray reason; // Refused: why, for the reply's body
    };

    static Result take(QByteArray &buffer, BridgeDouble::Request *request);
};
