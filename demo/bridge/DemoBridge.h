#pragma once

#include "demo/bridge/BridgeDouble.h"
#include "demo/bridge/CallBound.h"
#include "demo/bridge/DemoData.h"
#include "demo/bridge/ReplyStream.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

// A bridge to try the app on: the bridge double's HTTP server on 127.0.0.1
// answering from a demo data set. It serves the version check, the bridge
// login of the demo user, a login to each demo server of the nine kinds
// (the password read from the wire format with the bridge token, as a real
// bridge reads it), and the vendor site's "process/api/link/videos" and
// "process/api/link/DemoServers". Calls it has no handler for get a
// failure that names them. MySqlDemoService adds the MySQL module's calls,
// answered by a real MariaDB server, in place of the demo data's login.
//
// Every bridge call goes to one handler registered by service type and
// method, after the caller's token has been checked by the handler's access
// rule; a module adds its calls with handle() and keeps what its login
// established in the session it opens:
//
//     bridge.handle(MySqlType, "GetDatabases", DemoBridge::Access::Session,
//         [](const DemoBridge::Call &call) {
//             const DemoBridge::Session &session = *call.session;
//             ... answer from the server the session names, with bound parameters
//             return BridgeDouble::matrixSuccess(...);
//         });
//
// Each call keeps to the bounds of CallBound: its statements end within
// statementMilliseconds(), as a server's statement time-out ends them, and
// its reply within replyBytes(); a call one of whose statements was stopped
// answers Success false with a message that names the bound. What the
// bridge holds of replies for clients that do not take them is kept to
// replyBytes() as well, and a client that takes nothing of its reply for
// statementMilliseconds() is dropped (BridgeDouble::setHoldBounds()).
//
// Requests are logged (category "ostrada.demobridge", to stderr by default)
// with the token, the password and every position a handler declares secret
// shown as "***". Lives on the thread that creates it and answers from that
// thread's event loop.
class DemoBridge : public QObject
{
    Q_OBJECT
public:
    // Who may make a call.
    enum class Access {
        Anyone, // the version check and the bridge login
        BridgeLogin, // a module login: a live bridge token is the last parameter
        Session, // a module call: a live application or bridge token is the first parameter
    };

    // What a login established. A bridge login opens one with serverType 0;
    // a module login opens one for its server on top of it.
    struct Session
    {
        QString bridgeUser;
        int serverType = 0;
        QString server;
        QString user;
        QString database;
    };

    // One call as its handler sees it.
    struct Call
    {
        const BridgeDouble::Request &request;
        // The session of the caller's token; nullptr for Access::Anyone.
        const Session *session = nullptr;
        QJsonArray parameters() const { return request.parameters(); }
        // Where a WrittenHandler may send its reply while it writes it (a
        // MatrixReplyWriter with a sink): it then answers an empty body,
        // and the bridge ends the reply. Null when the reply cannot go so.
        ReplyStream *stream() const { return request.stream.get(); }
    };
    using Handler = std::function<QJsonObject(const Call &call)>;
    // What a handler that writes its reply itself answers: the body as
    // bytes (a paged reply too large to build as a QJsonObject first), and
    // for the log whether it succeeded and its message.
    struct Written
    {
        bool success = false;
        QString message;
        QByteArray json;
    };
    using WrittenHandler = std::function<Written(const Call &call)>;

    explicit DemoBridge(const DemoData &data = DemoData::standard(), QObject *parent = nullptr);

    // Listens on `port` of 127.0.0.1 in place of the free port chosen at
    // construction (0: any free port); false when the port is taken.
    bool listen(quint16 port);
    bool isListening() const { return m_http.isListening(); }
    quint16 port() const { return m_http.port(); }
    // The address to give the app as its vendor base: "http://127.0.0.1:<port>/".
    QString baseUrl() const;
    const DemoData &data() const { return m_data; }
    BridgeDouble &http() { return m_http; }

    // The bounds of every later call (CallBound); a time of 0 or less: no
    // time bound.
    void setBounds(int statementMilliseconds, qint64 replyBytes);
    int statementMilliseconds() const { return m_statementMilliseconds; }
    qint64 replyBytes() const { return m_replyBytes; }

    // Registers the handler of one call, in place of an earlier one.
    // `secrets` are parameter positions never logged (negative ones count
    // from the end, -1 the last); the token of the access rule never is.
    void handle(const QString &type, const QString &method, Access access, const Handler &handler,
        const QList<int> &secrets = {});
    // The same for a handler that writes its reply's bytes itself.
    void handleWritten(const QString &type, const QString &method, Access access,
        const WrittenHandler &handler, const QList<int> &secrets = {});

    // Opens a session and answers its token: 32 random hexadecimal digits.
    QString openSession(const Session &session);
    // The live session of a token; nullptr when there is none.
    const Session *session(const QString &token) const;
    // Ends a token's session: its calls are answered as not logged in.
    void endSession(const QString &token);

    // The answer to a caller whose token opens no session.
    static QString notLoggedInMessage();
    // The answer to a call that finds its login's connection to a database
    // server ended by the server (its session is ended with it).
    static QString connectionEndedMessage();
    static QString loginFailedMessage();

private:
    void publishVendorSite();
    void addLogins();
    BridgeDouble::Reply dispatch(const BridgeDouble::Request &request, Access access,
        const WrittenHandler &handler, const QList<int> &secrets);
    void logCall(const BridgeDouble::Request &request, const QList<int> &secrets,
        const QString &outcome) const;
    void logArrival(const BridgeDouble::Request &request) const;

    DemoData m_data;
    BridgeDouble m_http;
    // Node-based, so that a session a handler holds stays put while another opens.
    std::map<QString, Session> m_sessions;
    int m_statementMilliseconds = CallBound::DefaultSeconds * 1000;
    qint64 m_replyBytes = CallBound::DefaultReplyBytes;
};
