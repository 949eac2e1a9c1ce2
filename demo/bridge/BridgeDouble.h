#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;
class ReplyStream;

// A stand-in bridge for tests: a real HTTP (or HTTPS) server on 127.0.0.1 at
// a random port that answers POST /api/Bridge and /api/BridgeMatrix with
// replies scripted per (service type, method), serves scripted JSON to GET
// requests, and records every request it receives.
//
// HTTPS uses a self-signed certificate for 127.0.0.1 made when the double is
// constructed; nothing is read from disk.
//
// Owned by the test; lives on the thread that creates it (the test's main
// thread) and answers from that thread's event loop, so a test must let the
// event loop run (QTRY_*, QSignalSpy::wait) while a call is under way.
//
//     BridgeDouble bridge;                       // or BridgeDouble(BridgeDouble::Https)
//     bridge.reply("Svc, Asm", "GetToken", BridgeDouble::success({"tok"}));
//     bridge.fault("Svc, Asm", "Slow", BridgeDouble::Fault::Delay, 3000);
//     bridge.fault("Svc, Asm", "Later", BridgeDouble::Fault::Hold);  // until release()
//     std::unique_ptr<Bridge> record(makeBridge(bridge));  // support/TestBridge.h
//     ... run the client ...
//     QCOMPARE(bridge.requests().last().json["Method"], "GetToken");
class BridgeDouble : public QObject
{
    Q_OBJECT
public:
    enum Scheme { Http, Https };

    // Ways a scripted call can go wrong on the wire.
    enum class Fault {
        None,
        Delay, // answer only after `value` milliseconds (past the client's time-out)
        HttpStatus, // answer with status `value` (default 500) and the scripted body
        ContentType, // answer with Content-Type "text/html"
        Unparsable, // a body that is not JSON
        Blank, // a body of one blank
        EmptyBody, // no body at all (Content-Length 0, no content type)
        Trickle, // the body in 50 pieces, `value` milliseconds apart
        Hold, // answer only when the test calls release()
    };

    // What the double answers to one request. A handler may build any of it.
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json; charset=utf-8";
        QByteArray body;
        int delayMs = 0;
        // The body goes out in this many pieces, one every pieceIntervalMs
        // (the headers at once).
        int pieces = 1;
        int pieceIntervalMs = 0;
        // Kept until the test calls release(): a gate in place of a delay.
        bool held = false;
        // The handler sent the reply itself through the request's stream.
        bool sent = false;

        static Reply json(const QJsonObject &object);
        static Reply json(const QJsonArray &array);
    };

    // One request as it arrived.
    struct Request
    {
        QByteArray verb; // "POST", "GET"
        QString path; // "/api/Bridge", "/api/BridgeMatrix", ...
        QByteArray body; // the raw bytes
        QJsonObject json; // the body parsed (empty when it is no JSON object)
        bool parsed = false;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Where a handler may send a paged reply while it writes it; null
        // when the call is scripted to go wrong on the wire.
        std::shared_ptr<ReplyStream> stream;

        QByteArray header(const QByteArray &name) const; // case-insensitive; first match
        QString type() const { return json.value(QStringLiteral("Type")).toString(); }
        QString method() const { return json.value(QStringLiteral("Method")).toString(); }
        QJsonArray parameters() const
        {
            return json.value(QStringLiteral("Parameters")).toArray();
        }
        bool isMatrix() const { return path.endsWith(QLatin1String("/api/BridgeMatrix")); }

        // What a paged call asks of its first table: the page (from 1), the
        // page size (-1: all rows), its filters and sorts.
        struct PageAsk
        {
            qint64 page = 1;
            qint64 pageSize = -1;
            QJsonArray filters;
            QJsonArray sorts;
        };
        PageAsk pageAsk() const;
        // The identifier of one query, whatever its page: a hash of its call,
        // its parameters after the token and `more` (its filters and sorts).
        QString queryId(const QJsonArray &more = {}) const;
    };

    using Handler = std::function<Reply(const Request &)>;

    explicit BridgeDouble(Scheme scheme = Http, QObject *parent = nullptr);
    ~BridgeDouble() override;

    bool isListening() const;
    // Listens on `port` of 127.0.0.1 in place of the port chosen at
    // construction (0: any free port). False when the port is taken; the
    // double then listens nowhere.
    bool listen(quint16 port);
    quint16 port() const;
    bool isHttps() const { return m_scheme == Https; }
    QString baseUrl() const; // "http://127.0.0.1:<port>"
    QString urlBridge() const;
    QString urlBridgeMatrix() const;
    QSslCertificate certificate() const { return m_certificate; }

    // Scripting. A later script for the same (type, method) replaces the earlier one.
    void reply(const QString &type, const QString &method, const QJsonObject &body);
    void reply(const QString &type, const QString &method, const Handler &handler);
    // Adds a fault to the scripted call (scripting a default reply if none yet).
    void fault(const QString &type, const QString &method, Fault fault, int value = 0);
    // Answers POSTs that no script matches (instead of a failure naming the call).
    void setFallback(const Handler &handler);
    // Answers GET <path> with the JSON value.
    void serveGet(const QString &path, const QJsonValue &value);
    // Whether requests are kept for requests() (on by default). A long-running
    // double turns it off so that it does not grow with every call.
    void setRecording(bool recording) { m_recording = recording; }
    // Bounds what the double holds of its replies for clients that do not
    // take them: a client that takes nothing of a reply for `stallMs` is
    // dropped (its connection closed, what it was sent lost), and so, while
    // what is held for clients comes to more than `heldBytes`, is each that
    // has taken nothing for a second, the one waited for longest first. A
    // client that takes its reply, however slowly, is never dropped; nor is
    // anything dropped while a bound is 0 (the default).
    void setHoldBounds(qint64 heldBytes, int stallMs);
    // What the double holds now of replies its clients have not taken.
    qint64 heldBytes() const;
    // Forgets scripts and recorded requests.
    void clear();
    void clearRequests() { m_requests.clear(); }

    // Sends the replies held so far, in the order they were held; answers
    // how many went.
    int release();
    int heldCount() const { return int(m_held.size()); }

    QList<Request> requests() const { return m_requests; }
    QList<Request> requestsFor(const QString &type, const QString &method) const;

    // A secret re-encrypted by the client for a module login, read the way
    // the bridge reads it: the password format keyed by the token's first 16
    // characters, decrypted independently of the product's code. Null when
    // it cannot be read.
    static QString readSecret(const QString &wire, const QString &token);

    // Ready-made bodies.
    static QJsonObject success(const QJsonArray &rows = {});
    static QJsonObject failure(const QString &message = QString());
    // A paged reply with one table: columns as (name, header) pairs with
    // Order 1..n, rows as lists of cell values in column order.
    static QJsonObject matrixSuccess(const QString &tableName,
        const QList<QPair<QString, QString>> &columns, const QList<QJsonArray> &rows,
        int currentPage = 1, int totalPages = 1, const QString &id = QString());

signals:
    void requestReceived();
    // Each request as it arrived, before it is answered.
    void requestArrived(const BridgeDouble::Request &request);
    // A client was dropped that took nothing of the `held` bytes of its
    // reply for `quietMs` (setHoldBounds()).
    void clientDropped(qint64 held, qint64 quietMs);

private:
    struct Script
    {
        Handler handler;
        Fault fault = Fault::None;
        int value = 0;
    };

    // What one connection holds of its replies, what its client has not
    // taken of them (besides, what the system holds), and since when the
    // client has taken nothing.
    struct Unsent
    {
        qint64 bytes = 0;
        qint64 untaken = 0;
        std::chrono::steady_clock::time_point since;
    };

    void acceptPending();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void deliver(QTcpSocket *socket, const Reply &reply);
    void send(QTcpSocket *socket, const Reply &reply);
    // Hands what the connections hold to the system as far as their clients
    // take it, and drops the clients that setHoldBounds() gives up on.
    void checkHeld();
    static QString key(const QString &type, const QString &method);

    Scheme m_scheme;
    std::unique_ptr<QTcpServer> m_server;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QHash<QString, Script> m_scripts;
    Handler m_fallback;
    bool m_recording = true;
    QHash<QString, QJsonValue> m_gets;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<std::function<void()>> m_held;
    qint64 m_heldBound = 0;
    int m_stallMs = 0;
    QHash<QTcpSocket *, Unsent> m_unsent;
    QTimer *m_holdTimer = nullptr;
};
