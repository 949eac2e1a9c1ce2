#pragma once

#include "bridge/BridgePendingCall.h"
#include "bridge/BridgeRequest.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QJsonValue>
#include <QSharedPointer>

#include <functional>
#include <memory>

class PagePreparer;
class QNetworkAccessManager;
class QNetworkReply;

// The bridge client's network side: its managers (one that validates
// certificates, one that does not, so that a connection on which errors
// were ignored never carries a request that must validate), sending a
// request with the configured address and time-out, taking a reply's body
// off the network without stalling the window, and the end of the client's
// network work when the application goes. Every exchange runs on the main
// thread; the class methods that say so may be called from any thread.
class BridgeTransport
{
public:
    BridgeTransport() = delete;

    // The bytes of a reply body as they are taken from the network: the one
    // buffer that the network layer filled on its own thread for a body of
    // announced length (where the build has it: sharedBufferBuilt()), or
    // else pieces read straight into one array that keeps room after them,
    // so that a paged reply reaches its reader without being joined. The
    // pages of a large array are put in place off the writing thread, ahead
    // of the pieces (PagePreparer), until the body is taken or let go.
    struct RawBody
    {
        // The network layer's, holding the body: read, never written or
        // released here, as the reply may still share it.
        QSharedPointer<char> buffer;
        QByteArray bytes; // or the body is bytes[0, size); what follows is room
        qsizetype size = 0;

        RawBody() = default;
        RawBody(const RawBody &) = default;
        RawBody(RawBody &&) noexcept = default;
        RawBody &operator=(const RawBody &other);
        RawBody &operator=(RawBody &&other) noexcept;
        ~RawBody();

        bool isEmpty() const { return size == 0; }
        // Where the next `count` bytes go, with at least `padding` bytes of
        // room after them; the array grows to `expected` bytes (the length
        // the reply announced) at the first call.
        char *room(qsizetype count, qsizetype padding, qsizetype expected = 0);
        // How many of the next `count` bytes (which have room) may be
        // written now: all of them, but in a large array only as far as its
        // pages are in place already (the first write to a fresh page would
        // be a wait of the writer's own). Asks for the pages further on.
        qsizetype writable(qsizetype count);
        // The body in one array with at least `padding` bytes of room after
        // it (a reader that needs room past the end reads it in place); no
        // copy when the room is there already. The network layer's buffer
        // is let go.
        QByteArray take(qsizetype padding = 0);

    private:
        void letGoOfPages();
        std::shared_ptr<PagePreparer> m_pages;
    };

    // How one exchange ended on the wire: an error, or the body (undefined,
    // or empty, for an empty or blank body). A paged reply keeps its raw
    // bytes: they are read into records off the main thread, straight from
    // the bytes, much faster than through a parsed document. Other bodies
    // are parsed here.
    struct Outcome
    {
        Error error;
        QJsonValue value = QJsonValue(QJsonValue::Undefined);
        RawBody rawBody;
    };

    // Sends the request (main thread): the address and the time-out are
    // read from the configuration now; an empty `url` stands for the
    // configured address of the request's type. A body that could not be
    // written (`bodyError`) ends the exchange at once with that error. The
    // outcome goes to the ordered delivery (BridgeDelivery).
    static void start(const QString &url, const BridgeRequestPtr &request,
        const BridgePendingCallPtr &call, const QByteArray &body, const Error &bodyError);

    // A GET of JSON that always validates certificates; `done` gets the
    // outcome on the main thread. Any thread.
    static void get(const QString &url, const std::function<void(const Outcome &)> &done);

    // How much longer than the time-out a synchronous caller waits for an
    // exchange that shows no sign of life.
    static int waitMarginMs();

    static bool isMainThread();
    // Runs the work on the main thread: at once when called there, queued
    // otherwise.
    static void runOnMainThread(const std::function<void()> &work);
    // "type/method" of a request, for the log.
    static QString callName(const BridgeRequestPtr &request);

    // The network layer's buffer is reached through attributes that Qt keeps
    // for its own use: it is built only against the Qt version it was
    // written for (checked when the build is configured) and taken only
    // when the program runs with that version; otherwise every body is read
    // from the reply. Whether this build takes it, and whether it is used
    // (yes unless changed; any thread): the tests take the same replies on
    // both roads.
    static bool sharedBufferBuilt();
    static void setSharedBufferUsed(bool used);

private:
    static QNetworkAccessManager *manager(bool validateCertificates);
    static void watch(QNetworkReply *reply, bool validateCertificates, bool keepRawBody,
        bool sharedBuffer, const std::function<void()> &onActivity,
        const std::function<void(Outcome)> &done);
};
