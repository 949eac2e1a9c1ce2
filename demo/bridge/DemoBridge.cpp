/*
 * Runs a local bridge for trying the app, answering from a DemoData set. The constructor hooks up
 * logging and a fallback for unhandled calls, registers the version check, the bridge login and
 * one login per module kind, then publishes the vendor-site lists. Every handler runs through
 * dispatch, which checks the caller's token against its Access rule, runs the handler inside a
 * CallBound::Scope, turns a stopped bound or a thrown exception into a failure, logs the call with
 * secrets masked, and then either finishes a streamed reply or returns its body. Logins add
 * sessions to m_sessions under random tokens, and dispatch and logCall read them back.
 */
#include "demo/bridge/DemoBridge.h"

#include "demo/bridge/MatrixReplyWriter.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <exception>

Q_LOGGING_CATEGORY(lcDemoBridge, "ostrada.demobridge")

namespace {

const char *const VersionType = "Ostrada.Bridge.License";
const char *const LoginType = "Hollin.Service.Authentication, Hollin.Service";
// The mask logCall puts in place of live tokens and of every parameter position a handler declares
// secret.
const QString Hidden = QStringLiteral("***");
// Values longer than this are cut in the log (query texts, tables sent back).
constexpr qsizetype LoggedValueLength = 80;

// Where each kind's login puts what the bridge checks; the bridge token
// comes last in all of them.
struct ModuleLogin
{
    // The kind number that findServer matches against a demo server's type and that the session
    // keeps as serverType; server, user, password and database are indices into the login's
    // parameter array.
    int serverType;
    const char *type;
    int server;
    int user;
    int password;
    int database; // -1: the login sends none
    // Positions masked in the log besides the bridge token, which dispatch masks itself as
    // position -1.
    QList<int> secrets;
};

const QList<ModuleLogin> &moduleLogins()
{
    // Built once, on first use. For example, kind 1 reads the server at 0, the user at 2, the
    // database at 3 and the encrypted password at 4, and only position 4 is masked.
    static const QList<ModuleLogin> logins {
        { 1, "Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql", 0, 2, 4, 3, { 4 } },
        { 2, "Velmora.Bridge.Sql.Connection, Velmora.Bridge.Sql", 0, 1, 2, -1, { 2 } },
        { 3, "Velmora.Bridge.Oracle.Connection, Velmora.Bridge.Oracle", 0, 1, 2, -1, { 2 } },
        { 4, "Velmora.Bridge.PostgreSql.Connection, Velmora.Bridge.PostgreSql", 0, 2, 3, -1,
            { 3 } },
        { 5, "Velmora.Bridge.DB2.Connection, Velmora.Bridge.DB2", 0, 3, 4, 2, { 4 } },
        { 6, "Velmora.Bridge.Windows.Token, Velmora.Bridge.Windows", 0, 1, 2, -1, { 2 } },
        { 7, "Velmora.Bridge.TFS.Connection, Velmora.Bridge.TFS", 0, 1, 2, -1, { 2 } },
        // The Visual Studio bridge names its service without the assembly part.
        { 8, "Velmora.Bridge.Windows.Token", 0, 1, 2, -1, { 2 } },
        // Access sends its database password encrypted like the password.
        { 9, "Velmora.Bridge.Access.Connection, Velmora.Bridge.Access", 0, 1, 2, -1, { 2, 3 } },
    };
    return logins;
}

// Gives lower-case hex, as QByteArray::toHex produces it, which is why GetToken lowers the
// client's digest before comparing.
QString md5Hex(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// A negative index (a database of -1) gives a null QString; an index past the end gives an empty
// one, because QJsonArray::at answers an undefined value there.
QString textAt(const QJsonArray &parameters, int index)
{
    return index < 0 ? QString() : parameters.at(index).toString();
}

// Negative indices count from the end: -1 with size 5 gives 4. The result can still fall outside
// the array (-7 with size 5 gives -2), so callers check it.
qsizetype position(qsizetype index, qsizetype size)
{
    return index < 0 ? size + index : index;
}

} // namespace

DemoBridge::DemoBridge(const DemoData &data, QObject *parent)
    : QObject(parent)
    , m_data(data)
{
    connect(&m_http, &BridgeDouble::requestArrived, this, &DemoBridge::logArrival);
    // Turns the dropped client's figures into readable units: quietMs 2500 and held 3145728 log as
    // 2.5 s and 3.0 MB.
    connect(&m_http, &BridgeDouble::clientDropped, this, [](qint64 held, qint64 quietMs) {
        qCInfo(lcDemoBridge,
            "dropped a client that took nothing of its reply for %.1f s "
            "(%.1f MB held for it)",
            quietMs / 1000.0, held / 1048576.0);
    });
    // Pushes the member defaults into m_http, so the hold bounds apply even if setBounds is never
    // called.
    setBounds(m_statementMilliseconds, m_replyBytes);
    // Answers any type and method that has no handler. No positions are declared secret here, so
    // only parameters equal to live tokens are masked.
    m_http.setFallback([this](const BridgeDouble::Request &request) {
        logCall(request, {}, QStringLiteral("not answered here"));
        return BridgeDouble::Reply::json(
            BridgeDouble::failure(QStringLiteral("The demo bridge does not answer %1 / %2.")
                                      .arg(request.type(), request.method())));
    });
    addLogins();
    publishVendorSite();
}

bool DemoBridge::listen(quint16 port)
{
    // The DemoServers list contains the port, so it is published again once the port may have
    // changed.
    const bool listening = m_http.listen(port);
    publishVendorSite();
    return listening;
}

void DemoBridge::setBounds(int statementMilliseconds, qint64 replyBytes)
{
    m_statementMilliseconds = statementMilliseconds;
    // A reply bound of 0 or less falls back to the default. A statement time of 0 is kept as "no
    // bound", but the hold time still falls back to DefaultSeconds * 1000 = 10000 ms.
    m_replyBytes = replyBytes > 0 ? replyBytes : CallBound::DefaultReplyBytes;
    // A client is given as long to take a reply as a statement to run, and
    // what is held for clients that take nothing is kept to one reply's
    // bound.
    m_http.setHoldBounds(m_replyBytes,
        statementMilliseconds > 0 ? statementMilliseconds : CallBound::DefaultSeconds * 1000);
}

QString DemoBridge::baseUrl() const
{
    return m_http.baseUrl() + QLatin1Char('/');
}

QString DemoBridge::notLoggedInMessage()
{
    return QStringLiteral("Not logged in to the bridge, or the session has ended: log in again.");
}

QString DemoBridge::connectionEndedMessage()
{
    return QStringLiteral("Not logged in any more: the server ended this login's connection, "
                          "which rolls back what it had not committed. Log in again to go on.");
}

QString DemoBridge::loginFailedMessage()
{
    return QStringLiteral("Login failed: wrong user or password.");
}

void DemoBridge::publishVendorSite()
{
    m_http.serveGet(QStringLiteral("/process/api/link/videos"), m_data.videoList());
    m_http.serveGet(QStringLiteral("/process/api/link/DemoServers"),
        m_data.demoServers(QStringLiteral("127.0.0.1"), port()));
}

void DemoBridge::addLogins()
{
    handle(QString::fromLatin1(VersionType), QStringLiteral("VersionCheck"), Access::Anyone,
        [this](const Call &) { return BridgeDouble::success({ m_data.version }); });

    // Parameter 0 is the user and parameter 1 is the hex MD5 of the password. The session opened
    // here has serverType 0, which module logins require of their caller. Position 1 is masked.
    handle(QString::fromLatin1(LoginType), QStringLiteral("GetToken"), Access::Anyone,
        [this](const Call &call) {
            const QJsonArray parameters = call.parameters();
            const QString user = textAt(parameters, 0);
            const QString digest = textAt(parameters, 1).toLower();
            if (user != m_data.user || digest != md5Hex(m_data.password))
                return BridgeDouble::failure(loginFailedMessage());
            Session session;
            session.bridgeUser = user;
            return BridgeDouble::success({ openSession(session) });
        },
        { 1 });

    for (const ModuleLogin &login : moduleLogins()) {
        // One handler per kind. Each lambda holds its own copy of `login`, so it keeps that kind's
        // positions.
        handle(
            QString::fromLatin1(login.type), QStringLiteral("GetToken"), Access::BridgeLogin,
            [this, login](const Call &call) {
                const QJsonArray parameters = call.parameters();
                const QString server = textAt(parameters, login.server);
                const QString user = textAt(parameters, login.user);
                // dispatch has already refused an empty array and checked that this last parameter
                // names a bridge session.
                const QString bridgeToken = parameters.last().toString();
                // A null result from readSecret counts as a failed login, the same as a wrong
                // password.
                const QString password
                    = BridgeDouble::readSecret(textAt(parameters, login.password), bridgeToken);
                // The kind, server and user must match exactly; the password is compared only
                // after a server has been found.
                const DemoData::Server *known = m_data.findServer(login.serverType, server, user);
                if (!known || password.isNull() || password != known->password)
                    return BridgeDouble::failure(loginFailedMessage());
                Session session;
                // The module session keeps the bridge user of the login it stands on. A kind with
                // database -1 stores a null database.
                session.bridgeUser = call.session->bridgeUser;
                session.serverType = login.serverType;
                session.server = server;
                session.user = user;
                session.database = textAt(parameters, login.database);
                return BridgeDouble::success({ openSession(session) });
            },
            login.secrets);
    }
}

void DemoBridge::handle(const QString &type, const QString &method, Access access,
    const Handler &handler, const QList<int> &secrets)
{
    // Wraps a QJsonObject handler: Success and Message are read out for the log, and the object is
    // serialized compactly as the body.
    handleWritten(
        type, method, access,
        [handler](const Call &call) {
            const QJsonObject body = handler(call);
            return Written { body.value(QStringLiteral("Success")).toBool(),
                body.value(QStringLiteral("Message")).toString(),
                QJsonDocument(body).toJson(QJsonDocument::Compact) };
        },
        secrets);
}

void DemoBridge::handleWritten(const QString &type, const QString &method, Access access,
    const WrittenHandler &handler, const QList<int> &secrets)
{
    // access, handler and secrets are captured by value so they outlive this registration call.
    m_http.reply(type, method, [this, access, handler, secrets](const BridgeDouble::Request &r) {
        return dispatch(r, access, handler, secrets);
    });
}

QString DemoBridge::openSession(const Session &session)
{
    // Sixteen random bytes from the system generator fill four quint32 words and give 32 hex
    // digits. insert_or_assign would replace a duplicate token rather than keep two entries.
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / int(sizeof(quint32)));
    const QString token = QString::fromLatin1(bytes.toHex());
    m_sessions.insert_or_assign(token, session);
    return token;
}

const DemoBridge::Session *DemoBridge::session(const QString &token) const
{
    const auto found = m_sessions.find(token);
    // The pointer stays valid until endSession erases that token, because std::map does not move
    // its nodes.
    return found == m_sessions.end() ? nullptr : &found->second;
}

void DemoBridge::endSession(const QString &token)
{
    m_sessions.erase(token);
}

BridgeDouble::Reply DemoBridge::dispatch(const BridgeDouble::Request &request, Access access,
    const WrittenHandler &handler, const QList<int> &secrets)
{
    const QJsonArray parameters = request.parameters();
    QList<int> hidden = secrets;
    const Session *caller = nullptr;
    if (access != Access::Anyone) {
        // A module login carries its bridge token last (-1), a module call carries it first (0).
        // The position is added to the masked list so it stays hidden even when the call is
        // refused.
        const int tokenAt = access == Access::BridgeLogin ? -1 : 0;
        hidden.append(tokenAt);
        caller = parameters.isEmpty()
            ? nullptr
            : session(parameters.at(position(tokenAt, parameters.size())).toString());
        // A module login stands on a bridge login, not on another module's.
        if (caller && access == Access::BridgeLogin && caller->serverType != 0)
            caller = nullptr;
        // A refused call is logged and answered before any bound is opened or any handler runs.
        if (!caller) {
            logCall(request, hidden, notLoggedInMessage());
            return BridgeDouble::Reply::json(BridgeDouble::failure(notLoggedInMessage()));
        }
    }

    Written written;
    // Opened only after the access check, on this thread, and around the handler alone.
    CallBound::Scope bound(m_statementMilliseconds, m_replyBytes);
    try {
        written = handler(Call { request, caller });
    } catch (const std::exception &exception) {
        written.success = false;
        written.message = QStringLiteral("The demo bridge failed: %1")
                              .arg(QString::fromLocal8Bit(exception.what()));
        written.json
            = QJsonDocument(BridgeDouble::failure(written.message)).toJson(QJsonDocument::Compact);
    }
    ReplyStream *stream = request.stream.get();
    // Started means the handler has already sent part of the reply, so the body cannot be replaced
    // any more.
    const bool streamed = stream && stream->isStarted();
    // Whatever a stopped statement answered (an interrupted sleep answers a
    // value), the call ends as the bound ended it.
    bool cutShort = false;
    // A stopped call always fails with the bound's message. It is marked cut short only if rows
    // went out and the handler itself reported success. A reply that was not streamed gets a
    // failure body in the format the request used, matrix or plain.
    if (bound.stopped()) {
        cutShort = streamed && written.success;
        written.success = false;
        written.message = bound.message();
        if (!streamed)
            written.json = request.isMatrix()
                ? MatrixReplyWriter::failure(written.message)
                : QJsonDocument(BridgeDouble::failure(written.message))
                      .toJson(QJsonDocument::Compact);
    }
    // The outcome reads "Success" alone, or "Failure" followed by ": message" when there is a
    // message.
    logCall(request, hidden,
        written.success ? QStringLiteral("Success")
                        : QStringLiteral("Failure")
                + (written.message.isEmpty() ? QString() : ": " + written.message));
    BridgeDouble::Reply reply;
    // A stream is ended only when the handler left no body and nothing was cut short; in every
    // other case it is aborted. Either way, the reply is marked as already sent.
    if (streamed) {
        // What was sent already ends the reply; a body besides it (a
        // handler that failed after it began to send) cannot follow it, nor
        // can the end of a reply whose statement was stopped after its rows
        // went out as if nothing was: the reply is cut short and reaches
        // the client as a failure.
        if (written.json.isEmpty() && !cutShort)
            stream->end();
        else
            stream->abort();
        reply.sent = true;
        return reply;
    }
    // A reply that was not streamed goes out as one body.
    reply.body = std::move(written.json);
    return reply;
}

void DemoBridge::logCall(
    const BridgeDouble::Request &request, const QList<int> &secrets, const QString &outcome) const
{
    // Any parameter equal to a live token is masked; a string over 80 characters shows its first
    // 80 followed by "..."; objects and arrays show as "{...}".
    QJsonArray shown = request.parameters();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString text = shown.at(i).toString();
        if (m_sessions.contains(text)) {
            shown[i] = Hidden; // a token wherever it is
        } else if (shown.at(i).isString() && text.size() > LoggedValueLength) {
            shown[i] = text.left(LoggedValueLength) + QStringLiteral("...");
        } else if (shown.at(i).isObject() || shown.at(i).isArray()) {
            shown[i] = QStringLiteral("{...}");
        }
    }
    // Declared positions are masked last, and negative ones are resolved from the end. A position
    // still out of range, such as -4 on three parameters, is skipped.
    for (int secret : secrets) {
        const qsizetype at = position(secret, shown.size());
        if (at >= 0 && at < shown.size())
            shown[at] = Hidden;
    }
    qCInfo(lcDemoBridge).noquote()
        << request.verb << request.path << request.type() << request.method()
        << QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact)) << "->"
        << outcome;
}

void DemoBridge::logArrival(const BridgeDouble::Request &request) const
{
    // Calls of the two bridge addresses are logged with their outcome.
    if (request.verb == "POST"
        && (request.path == QLatin1String("/api/Bridge")
            || request.path == QLatin1String("/api/BridgeMatrix")))
        return;
    qCInfo(lcDemoBridge).noquote() << request.verb << request.path;
}
