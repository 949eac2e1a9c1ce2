#include "bridge/BridgeDelivery.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeCallerProtocol.h"
#include "bridge/BridgeFailures.h"
#include "bridge/MatrixReplyParser.h"
#include "bridge/MatrixResponse.h"
#include "bridge/MemoryReleaser.h"
#include "bridge/SingleResponse.h"
#include "platform/NamedThreadPool.h"
#include "platform/SignalStack.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/MessageHelper.h"

#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcBridge)

namespace {

// A reply read into its records, or why it could not be: a failure of the
// transport kind (`transport`), or a reply that does not fit the records
// (`unreadable`, the exception raised while reading it).
struct ReadReply
{
    Error transport;
    std::exception_ptr unreadable;
    std::optional<SingleResponse> single;
    std::optional<MatrixResponse> matrix;
};

QThreadPool &readers()
{
    static NamedThreadPool pool(QStringLiteral("reply readers"), QThread::idealThreadCount());
    return pool;
}

class Deliveries
{
public:
    quint64 takeTicket() { return m_nextTicket++; }
    void deliver(quint64 ticket, std::function<void()> continuation)
    {
        m_ready.emplace(ticket, std::move(continuation));
        for (auto next = m_ready.find(m_nextToRun); next != m_ready.end();
             next = m_ready.find(m_nextToRun)) {
            const std::function<void()> run = std::move(next->second);
            m_ready.erase(next);
            ++m_nextToRun;
            guarded(run); // whatever happens, the next ones still run
        }
    }

private:
    quint64 m_nextTicket = 0;
    quint64 m_nextToRun = 0;
    std::map<quint64, std::function<void()>> m_ready;
};

Deliveries &deliveries()
{
    static Deliveries instance;
    return instance;
}

void completeWithError(const BridgeRequestPtr &request, const BridgeResponsePtr &result)
{
    BridgeCallerProtocol *delegate = request->delegate();
    if (delegate) {
        guarded([&] { delegate->requestCompleted(result); });
    } else if (!request->hadDelegate() && !result->errorShown()) {
        // Nobody else would tell the user that the call failed.
        MessageHelper::ShowError(result->error());
    }
}

void failExchange(const BridgeRequestPtr &request, const BridgePendingCallPtr &call,
    const BridgeResponsePtr &result, const Error &error)
{
    qCWarning(lcBridge).noquote() << "Bridge call" << BridgeTransport::callName(request)
                                  << "failed:" << error.localizedDescription();
    result->setError(error);
    completeWithError(request, result);
    BridgePendingCall::release(call, result);
}

// The receiver went away: nothing is delivered. A live delegate still gets
// the end of the call it saw start, marked as shown so that nobody tells the
// user of a call they left.
void dropExchange(const BridgeRequestPtr &request, const BridgePendingCallPtr &call,
    const BridgeResponsePtr &result)
{
    qCDebug(lcBridge).noquote() << "Bridge call" << BridgeTransport::callName(request)
                                << "dropped: its receiver is gone";
    result->setError(BridgeFailures::cancelled());
    result->setErrorShown(true);
    if (BridgeCallerProtocol *delegate = request->delegate())
        guarded([&] { delegate->requestCompleted(result); });
    BridgePendingCall::release(call, result);
}

bool isBlank(const QByteArray &body)
{
    return std::all_of(body.cbegin(), body.cend(), [](char c) { return isspace(uchar(c)); });
}

// A paged reply from its raw body; an empty or blank body reads as an empty
// reply. Any thread: this is the part that runs on a reader.
ReadReply readMatrixReply(const QByteArray &body)
{
    ReadReply read;
    try {
        MatrixResponse response;
        if (isBlank(body)) {
            response.FromVariant(QVariant());
        } else {
            QJsonParseError parseError;
            switch (response.readBody(body, &parseError)) {
            case MatrixResponse::BodyKind::NotJson:
                read.transport = BridgeFailures::unparsable(parseError);
                return read;
            case MatrixResponse::BodyKind::OtherJson:
                throw BridgeFailures::notAnObject();
            case MatrixResponse::BodyKind::Object:
                break;
            }
        }
        // A bridge that sends its rows while it reads them may find a
        // failure after some went out: the reply then ends as a failure,
        // and the rows of a failed reply are no result.
        if (!response.Success())
            response.setTables({});
        read.matrix = std::move(response);
    } catch (...) {
        read.unreadable = std::current_exception();
    }
    return read;
}

ReadReply readSingleReply(const QJsonValue &value)
{
    ReadReply read;
    try {
        if (value.isArray())
            throw BridgeFailures::notAnObject();
        read.single = SingleResponse::fromJsonObject(value.toObject());
    } catch (...) {
        read.unreadable = std::current_exception();
    }
    return read;
}

// The continuation of an exchange (main thread, in order of arrival).
void completeExchange(
    const BridgeRequestPtr &request, const BridgePendingCallPtr &call, ReadReply read)
{
    auto result = std::make_shared<BridgeResponse>();
    result->setBridgeRequest(request);
    if (request->receiverGone()) {
        dropExchange(request, call, result);
        return;
    }
    if (const std::optional<Error> abandoned = call ? call->abandonment() : std::nullopt) {
        failExchange(request, call, result, *abandoned);
        return;
    }
    if (read.transport) {
        failExchange(request, call, result, read.transport);
        return;
    }
    if (read.unreadable) {
        // The reply parsed but does not fit the records. The delegate still
        // gets its end of the call, so that no screen waits for ever.
        try {
            std::rethrow_exception(read.unreadable);
        } catch (const std::exception &exception) {
            const auto *known = dynamic_cast<const Exception *>(&exception);
            const QString reason
                = known ? known->reason() : QString::fromLocal8Bit(exception.what());
            qCWarning(lcBridge).noquote() << "Bridge call" << BridgeTransport::callName(request)
                                          << "gave a reply that cannot be read:" << reason;
            result->setError(BridgeFailures::unreadable(reason));
            result->setErrorShown(true);
            MessageHelper::ShowException(exception);
        }
        completeWithError(request, result);
        BridgePendingCall::release(call, result);
        return;
    }

    QString message;
    if (read.matrix) {
        if (!read.matrix->Success())
            message = read.matrix->Message();
        result->setMatrixResponse(std::move(*read.matrix));
    } else if (read.single) {
        if (!read.single->Success())
            message = read.single->Message();
        result->setSingleResponse(std::move(*read.single));
    }
    guarded([&] {
        if (!message.isEmpty())
            MessageHelper::ShowMessage(message, true);
        if (BridgeCallerProtocol *delegate = request->delegate())
            delegate->requestCompleted(result);
        if (const BridgeResponseHandler handler = request->bridgeResponseHandler())
            handler(result);
    });
    BridgePendingCall::release(call, result);
}

} // namespace

void BridgeDelivery::finish(const BridgeRequestPtr &request, const BridgePendingCallPtr &call,
    BridgeTransport::Outcome outcome)
{
    const quint64 ticket = deliveries().takeTicket();
    const bool matrix = request->requestType() == BridgeRequest::Matrix;
    const bool dropped = request->receiverGone() || (call && call->abandonment());
    if (matrix && !outcome.error && !outcome.rawBody.isEmpty() && !dropped) {
        if (call)
            call->touch();
        readers().start([ticket, request, call, raw = std::move(outcome.rawBody)]() mutable {
            SignalStack::installForCurrentThread();
            // Read once into an array with the parser's room after it: the
            // parser reads it where it lies. The network layer's buffer, if
            // the body came in one, is only copied from: it is Qt's, and the
            // reply may still share it. The client's share of it is let go
            // on the releaser's thread once the page has been delivered, by
            // when the reply has let go of its own: freeing hundreds of
            // megabytes holds the process's memory map for a while, which
            // must not be while the window takes the page.
            QSharedPointer<char> network = raw.buffer;
            QByteArray body = raw.take(MatrixReplyParser::Padding);
            qCDebug(lcBridge).noquote()
                << QStringLiteral("Reading the reply of %1 (%2 bytes) off the main thread")
                       .arg(BridgeTransport::callName(request))
                       .arg(body.size());
            ReadReply read = readMatrixReply(body);
            // Freed here rather than on the main thread, its pages first:
            // the array is the client's own, held by nothing else.
            if (body.isDetached())
                MemoryReleaser::dropPages(body.data(), size_t(body.capacity()));
            body = QByteArray();
            if (call)
                call->touch();
            BridgeTransport::runOnMainThread([ticket, request, call, read = std::move(read),
                                                 network = std::move(network)]() mutable {
                deliveries().deliver(ticket,
                    [request, call, read = std::move(read),
                        network = std::move(network)]() mutable {
                        completeExchange(request, call, std::move(read));
                        if (network)
                            MemoryReleaser::release([network = std::move(network)] {});
                    });
            });
        });
        return;
    }
    ReadReply read; // a call that is dropped needs none
    if (outcome.error)
        read.transport = outcome.error;
    else if (matrix && !dropped)
        read = readMatrixReply(QByteArray()); // no body: an empty reply
    else if (!dropped)
        read = readSingleReply(outcome.value);
    deliveries().deliver(ticket, [request, call, read = std::move(read)]() mutable {
        completeExchange(request, call, std::move(read));
    });
}

void BridgeDelivery::waitForReaders()
{
    readers().waitForDone();
}
