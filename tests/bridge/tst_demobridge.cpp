#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/MD5.h"
#include "bridge/MatrixResponse.h"
#include "bridge/Server.h"
#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"
#include "demo/DemoServices.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/MatrixReplyWriter.h"
#include "demo/mysql/MariaDbServer.h"
#include "platform/AlertCenter.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/RunTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

using Login
    = void (*)(const Server *, BridgeCallerProtocol *, QObject *, const BridgeResponseHandler &);

const QString ProbeType = QStringLiteral("Demo.Probe, Demo");
const QString ProbeMethod = QStringLiteral("Echo");

// What the demo bridge logged since the last clear.
QStringList demoLog;
QtMessageHandler previousHandler = nullptr;

void captureDemoLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "ostrada.demobridge")
        demoLog << message;
    else if (previousHandler)
        previousHandler(type, context, message);
}

// The import's copy of a DemoServers element: without "RType", the password
// in its stored form.
QVariantMap imported(const QJsonValue &element, const QString &storedPassword)
{
    QVariantMap copy = element.toObject().toVariantMap();
    copy.remove(QStringLiteral("RType"));
    copy.insert(QStringLiteral("password"), storedPassword);
    return copy;
}

} // namespace

Q_DECLARE_METATYPE(Login)

class CountingDelegate : public QObject, public BridgeCallerProtocol
{
    Q_OBJECT
public:
    void requestCompleted(const BridgeResponsePtr &) override { ++completed; }
    int completed = 0;
};

class TestDemoBridge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void bridgeLogin_data();
    void bridgeLogin();
    void vendorSite();
    void demoServerLogins_data();
    void demoServerLogins();
    void everyKindLogsInWithItsService();
    void sessionsGuardModuleCalls_data();
    void sessionsGuardModuleCalls();
    void logHidesSecrets();
    void mariaDbStartsFromItsTemplate_data();
    void mariaDbStartsFromItsTemplate();
    void badRequestsAreRefused_data();
    void badRequestsAreRefused();
    void runScriptStopsTheBridge_data();
    void runScriptStopsTheBridge();
    void writtenReplyReadsBackWhole_data();
    void writtenReplyReadsBackWhole();

private:
    QJsonArray vendorGet(const QString &path);
    // The bridge of the DemoServers list as the import stores it.
    std::unique_ptr<Bridge> importedBridge();
    // The list's server of the kind, its password as the import stores it
    // (encrypted with the application password); `password` replaces the
    // list's when not null.
    std::unique_ptr<Server> importedServer(int type, const QString &password = QString());
    bool logIn(const Bridge *bridge);
    BridgeResponsePtr moduleLogIn(Login login, const Server *server);

    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_app;
    std::unique_ptr<DemoBridge> m_demo;
    std::unique_ptr<CountingDelegate> m_delegate;
};

void TestDemoBridge::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_demobridge"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    previousHandler = qInstallMessageHandler(captureDemoLog);
    QVERIFY(m_appRoot.setUp());
    registerModules();
}

void TestDemoBridge::init()
{
    QVERIFY(m_appRoot.renew());
    m_app = std::make_unique<OstradaAppDelegate>();
    m_app->setCurrentPreferences(new Preferences);
    m_demo = std::make_unique<DemoBridge>();
    QVERIFY(m_demo->isListening());
    QSettings().setValue(QLatin1String(TrelkAppDelegate::VendorBaseAddressKey), m_demo->baseUrl());
    m_delegate = std::make_unique<CountingDelegate>();
    BridgeCaller::setToken(QString());
    BridgeCaller::setAppToken(QString());
    AlertCenter::instance()->dismissAll();
    demoLog.clear();
}

void TestDemoBridge::cleanup()
{
    AlertCenter::instance()->dismissAll();
    m_delegate.reset();
    m_demo.reset();
    m_app.reset();
}

void TestDemoBridge::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

QJsonArray TestDemoBridge::vendorGet(const QString &path)
{
    std::optional<QJsonValue> reply;
    BridgeCaller::SimpleJSONGet(TrelkAppDelegate::getProcessSecureUrl(path), this,
        [&reply](const QJsonValue &value) { reply = value; });
    if (!waitUntil([&reply] { return reply.has_value(); }))
        return {};
    return reply->toArray();
}

std::unique_ptr<Bridge> TestDemoBridge::importedBridge()
{
    const QJsonValue element = vendorGet(QStringLiteral("api/link/DemoServers")).first();
    auto bridge = std::make_unique<Bridge>();
    RunTime::classFromDictionary(
        imported(element, MD5(element[QStringLiteral("password")].toString())), *bridge);
    return bridge;
}

std::unique_ptr<Server> TestDemoBridge::importedServer(int type, const QString &password)
{
    const QJsonArray list = vendorGet(QStringLiteral("api/link/DemoServers"));
    auto server = std::make_unique<Server>();
    for (const QJsonValue &element : list) {
        if (element[QStringLiteral("RType")].toString() != QLatin1String("Server")
            || element[QStringLiteral("type")].toInt() != type)
            continue;
        const QString plain
            = password.isNull() ? element[QStringLiteral("password")].toString() : password;
        RunTime::classFromDictionary(imported(element, CryptoHelper::encrypt(plain)), *server);
    }
    return server;
}

bool TestDemoBridge::logIn(const Bridge *bridge)
{
    bool loggedIn = false;
    const int before = m_delegate->completed;
    BridgeCaller::GetToken(bridge, m_delegate.get(), this,
        [&loggedIn](const BridgeResponsePtr &) { loggedIn = true; });
    // The version check and the login each end once.
    return waitUntil([&] { return m_delegate->completed == before + 2 || loggedIn; })
        && loggedIn;
}

BridgeResponsePtr TestDemoBridge::moduleLogIn(Login login, const Server *server)
{
    BridgeResponsePtr reply;
    login(server, m_delegate.get(), this, [&reply](const BridgeResponsePtr &r) { reply = r; });
    return waitUntil([&reply] { return reply != nullptr; }) ? reply : nullptr;
}

void TestDemoBridge::bridgeLogin_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("loggedIn");

    const DemoData data = DemoData::standard();
    QTest::newRow("the demo user") << data.user << data.password << true;
    QTest::newRow("a wrong password") << data.user << QStringLiteral("0strada") << false;
    QTest::newRow("an unknown user") << QStringLiteral("guest") << data.password << false;
    QTest::newRow("the user's password in capitals")
        << data.user << data.password.toUpper() << false;
}

void TestDemoBridge::bridgeLogin()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, loggedIn);
    Bridge bridge;
    bridge.setServer(QStringLiteral("127.0.0.1"));
    bridge.setPort(int(m_demo->port()));
    bridge.setTimeout(5);
    bridge.setUserid(user);
    bridge.setPassword(MD5(password));

    QCOMPARE(logIn(&bridge), loggedIn);
    if (loggedIn) {
        QVERIFY(alertTexts().isEmpty());
        const DemoBridge::Session *session = m_demo->session(BridgeCaller::Token());
        QVERIFY(session);
        QCOMPARE(session->bridgeUser, user);
        QCOMPARE(session->serverType, 0);
    } else {
        QVERIFY(BridgeCaller::Token().isEmpty());
        QCOMPARE(alertTexts(),
            QStringList { LocalizedStrings::Error() + ": " + DemoBridge::loginFailedMessage() });
    }
}

// The vendor site's two lists, as the app reads them.
void TestDemoBridge::vendorSite()
{
    const DemoData data = DemoData::standard();
    m_app->getVideoLinks();
    QTRY_VERIFY(!m_app->videoLinks().isEmpty());
    QVariantList expected;
    for (const DemoData::Video &video : data.videos)
        expected << QVariantMap { { "name", video.name }, { "url", video.url } };
    QCOMPARE(m_app->videoLinks(), expected);

    const QJsonArray list = vendorGet(QStringLiteral("api/link/DemoServers"));
    QVERIFY(!list.isEmpty());
    const QJsonObject bridge = list.first().toObject();
    QCOMPARE(bridge.keys(),
        QStringList({ "RType", "password", "port", "server", "ssl", "timeout", "userid" }));
    QCOMPARE(bridge["server"].toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(bridge["port"].toInt(), int(m_demo->port()));
    QCOMPARE(bridge["userid"].toString(), data.user);
    QCOMPARE(bridge["password"].toString(), data.password);

    // Then one server of each kind, carrying only what a server record holds.
    const QStringList serverKeys { "RType", "database", "domain", "name", "password", "port",
        "server", "ssl", "type", "user", "winauth" };
    QList<int> types;
    for (qsizetype i = 1; i < list.size(); ++i) {
        const QJsonObject server = list.at(i).toObject();
        QCOMPARE(server["RType"].toString(), QStringLiteral("Server"));
        for (const QString &key : server.keys())
            QVERIFY2(serverKeys.contains(key), qPrintable(key));
        QVERIFY(!server["name"].toString().isEmpty());
        QVERIFY(!server["server"].toString().isEmpty());
        QVERIFY(!server["password"].toString().isEmpty());
        types << server["type"].toInt();
    }
    QCOMPARE(types, QList<int>({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
}

void TestDemoBridge::demoServerLogins_data()
{
    QTest::addColumn<Login>("login");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("password"); // null: the list's
    QTest::addColumn<bool>("accepted");

    QTest::newRow("MySQL") << Login(&BridgeCaller::GetMySqlToken) << 1 << QString() << true;
    QTest::newRow("SQL Server") << Login(&BridgeCaller::GetSqlServerToken) << 2 << QString()
                                << true;
    QTest::newRow("Oracle") << Login(&BridgeCaller::GetOracleToken) << 3 << QString() << true;
    QTest::newRow("PostgreSQL") << Login(&BridgeCaller::GetPostgreSqlToken) << 4 << QString()
                                << true;
    QTest::newRow("DB2") << Login(&BridgeCaller::GetDB2Token) << 5 << QString() << true;
    QTest::newRow("Windows") << Login(&BridgeCaller::GetWindowsToken) << 6 << QString() << true;
    QTest::newRow("TFS") << Login(&BridgeCaller::GetTFSToken) << 7 << QString() << true;
    QTest::newRow("Visual Studio")
        << Login(&BridgeCaller::GetVisualStudioToken) << 8 << QString() << true;
    QTest::newRow("Access") << Login(&BridgeCaller::GetAccessToken) << 9 << QString() << true;
    QTest::newRow("MySQL, a wrong password")
        << Login(&BridgeCaller::GetMySqlToken) << 1 << QStringLiteral("mysql-dem0") << false;
    QTest::newRow("Windows, no password")
        << Login(&BridgeCaller::GetWindowsToken) << 6 << QStringLiteral("") << false;
}

// A server of the list, stored as the import stores it and sent as a module
// login sends it, logs in with the demo bridge reading the password.
void TestDemoBridge::demoServerLogins()
{
    QFETCH(Login, login);
    QFETCH(int, type);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    const std::unique_ptr<Bridge> bridge = importedBridge();
    QVERIFY(logIn(bridge.get()));
    const std::unique_ptr<Server> server = importedServer(type, password);
    QCOMPARE(server->type().toInt(), type);

    const BridgeResponsePtr reply = moduleLogIn(login, server.get());
    QVERIFY(reply && reply->singleResponse());
    QCOMPARE(reply->singleResponse()->Success(), accepted);
    if (accepted) {
        const DemoBridge::Session *session
            = m_demo->session(reply->singleResponse()->Rows().value(0).toString());
        QVERIFY(session);
        QCOMPARE(session->serverType, type);
        QCOMPARE(session->server, server->server());
        QCOMPARE(session->user, server->user());
        QVERIFY(alertTexts().isEmpty());
    } else {
        QCOMPARE(alertTexts(),
            QStringList { LocalizedStrings::Error() + ": " + DemoBridge::loginFailedMessage() });
    }
}

// With every module's service started, as `make run` starts them, each
// server of the list logs in: PostgreSQL and MySQL checked by their real
// servers, the others by their services or the demo data.
void TestDemoBridge::everyKindLogsInWithItsService()
{
    const DemoServices services(*m_demo);
    QVERIFY2(services.problems().isEmpty(), qPrintable(services.problems().join('\n')));
    const std::unique_ptr<Bridge> bridge = importedBridge();
    QVERIFY(logIn(bridge.get()));
    const QList<QPair<int, Login>> kinds { { 1, &BridgeCaller::GetMySqlToken },
        { 2, &BridgeCaller::GetSqlServerToken }, { 3, &BridgeCaller::GetOracleToken },
        { 4, &BridgeCaller::GetPostgreSqlToken }, { 5, &BridgeCaller::GetDB2Token },
        { 6, &BridgeCaller::GetWindowsToken }, { 7, &BridgeCaller::GetTFSToken },
        { 8, &BridgeCaller::GetVisualStudioToken }, { 9, &BridgeCaller::GetAccessToken } };
    QStringList refused;
    for (const auto &[type, login] : kinds) {
        const std::unique_ptr<Server> server = importedServer(type, QString());
        QCOMPARE(server->type().toInt(), type);
        const BridgeResponsePtr reply = moduleLogIn(login, server.get());
        if (!reply || !reply->singleResponse() || !reply->singleResponse()->Success())
            refused << QStringLiteral("%1 (%2): %3")
                           .arg(server->name())
                           .arg(type)
                           .arg(reply && reply->singleResponse()
                                   ? reply->singleResponse()->Message()
                                   : QStringLiteral("no reply"));
        AlertCenter::instance()->dismissAll();
    }
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join('\n')));
}

void TestDemoBridge::sessionsGuardModuleCalls_data()
{
    QTest::addColumn<QString>("token"); // "app", "bridge" or a made-up one
    QTest::addColumn<bool>("paged");
    QTest::addColumn<int>("servedType"); // -1: refused

    QTest::newRow("application token") << "app" << false << 1;
    QTest::newRow("application token, paged") << "app" << true << 1;
    QTest::newRow("bridge token before a module login") << "bridge" << false << 0;
    QTest::newRow("unknown token") << "0123456789abcdef0123456789abcdef" << false << -1;
    QTest::newRow("unknown token, paged") << "0123456789abcdef0123456789abcdef" << true << -1;
}

// A module's call registered by type and method reaches its handler only
// with a live token, and the handler sees the session the login opened.
void TestDemoBridge::sessionsGuardModuleCalls()
{
    QFETCH(QString, token);
    QFETCH(bool, paged);
    QFETCH(int, servedType);
    m_demo->handle(
        ProbeType, ProbeMethod, DemoBridge::Access::Session, [](const DemoBridge::Call &call) {
            const QString served = QString::number(call.session->serverType);
            if (call.request.isMatrix())
                return BridgeDouble::matrixSuccess(
                    QStringLiteral("Probe"), { { "Type", "Type" } }, { QJsonArray { served } });
            return BridgeDouble::success({ served });
        });
    const std::unique_ptr<Bridge> bridge = importedBridge();
    QVERIFY(logIn(bridge.get()));
    if (token == QLatin1String("app")) {
        const std::unique_ptr<Server> server = importedServer(1);
        const BridgeResponsePtr login = moduleLogIn(&BridgeCaller::GetMySqlToken, server.get());
        QVERIFY(login && login->singleResponse() && login->singleResponse()->Success());
        BridgeCaller::setAppToken(login->singleResponse()->Rows().value(0).toString());
    } else if (token != QLatin1String("bridge")) {
        BridgeCaller::setToken(token);
    }

    BridgeResponsePtr reply;
    const auto handler = [&reply](const BridgeResponsePtr &r) { reply = r; };
    QVariantList parameters { QStringLiteral("argument") };
    if (paged)
        BridgeCaller::InvokeAppMatrix(ProbeType, ProbeMethod,
            { { QStringLiteral("PageSize"), -1 } }, parameters, m_delegate.get(), this, handler);
    else
        BridgeCaller::InvokeAppSingle(
            ProbeType, ProbeMethod, parameters, m_delegate.get(), this, handler);
    QTRY_VERIFY(reply);

    const SingleResponse *response = paged ? reply->matrixResponse() : reply->singleResponse();
    QVERIFY(response);
    QCOMPARE(response->Success(), servedType >= 0);
    if (servedType < 0) {
        QCOMPARE(response->Message(), DemoBridge::notLoggedInMessage());
    } else if (paged) {
        const ResponseTable &table = reply->matrixResponse()->Tables().first();
        QCOMPARE(table.GetRowsForColumn(QStringLiteral("Type")),
            QVariantList { QString::number(servedType) });
    } else {
        QCOMPARE(response->Rows(), QVariantList { QString::number(servedType) });
    }
}

// The log names every call and its outcome but none of the secrets that
// travel with the logins.
void TestDemoBridge::logHidesSecrets()
{
    const std::unique_ptr<Bridge> bridge = importedBridge();
    QVERIFY(logIn(bridge.get()));
    const std::unique_ptr<Server> server = importedServer(1);
    const BridgeResponsePtr login = moduleLogIn(&BridgeCaller::GetMySqlToken, server.get());
    QVERIFY(login && login->singleResponse()->Success());
    const std::unique_ptr<Server> wrong = importedServer(1, QStringLiteral("guessed-password"));
    moduleLogIn(&BridgeCaller::GetMySqlToken, wrong.get());
    const QString appToken = login->singleResponse()->Rows().value(0).toString();
    BridgeCaller::setAppToken(appToken);
    QVariantList parameters;
    BridgeCaller::InvokeAppSingle(QStringLiteral("Demo.Unknown, Demo"), ProbeMethod, parameters,
        m_delegate.get(), this, nullptr);
    // Calls are logged as they are answered, so this one comes last.
    QTRY_VERIFY(demoLog.join(QLatin1Char('\n')).contains(QLatin1String("Demo.Unknown")));

    const QString log = demoLog.join(QLatin1Char('\n'));
    for (const char *call : { "GET /process/api/link/DemoServers", "VersionCheck",
             "Hollin.Service.Authentication, Hollin.Service GetToken",
             "Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql GetToken",
             "Demo.Unknown, Demo Echo", "-> Success", "-> Failure: Login failed" })
        QVERIFY2(log.contains(QLatin1String(call)), call);
    QStringList secrets { bridge->password(), BridgeCaller::Token(), appToken,
        QStringLiteral("mysql-demo"), QStringLiteral("guessed-password") };
    for (const BridgeDouble::Request &request : m_demo->http().requests()) {
        if (request.type().contains(QLatin1String("MySql")))
            secrets << request.parameters().at(4).toString(); // the password on the wire
    }
    for (const QString &secret : secrets) {
        QVERIFY(!secret.isEmpty());
        QVERIFY2(!log.contains(secret), qPrintable(secret));
    }
}

void TestDemoBridge::mariaDbStartsFromItsTemplate_data()
{
    QTest::addColumn<QString>("spoil"); // what happens to the template after it was made
    QTest::addColumn<bool>("copied");
    QTest::newRow("as made") << QString() << true;
    QTest::newRow("made for other demo data") << "key" << false;
    QTest::newRow("its data gone") << "data" << false;
}

// A server starts from a copy of the template the build made, with the demo
// database in it; a template made for anything else is passed over, and the
// server makes its folder itself.
void TestDemoBridge::mariaDbStartsFromItsTemplate()
{
    QFETCH(QString, spoil);
    QFETCH(bool, copied);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString made = folder.filePath(QStringLiteral("template"));
    QString error;
    QVERIFY2(MariaDbServer::makeTemplate(made, &error), qPrintable(error));
    if (spoil == QLatin1String("key")) {
        QFile key(made + QStringLiteral("/key"));
        QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write("0123456789abcdef\n");
    } else if (spoil == QLatin1String("data")) {
        QVERIFY(QDir(made + QStringLiteral("/data")).removeRecursively());
    }

    const auto startFrom = [&made](MariaDbServer &server) {
        const bool wasSet = qEnvironmentVariableIsSet(MariaDbServer::TemplateVariable);
        const QByteArray before = qgetenv(MariaDbServer::TemplateVariable);
        qputenv(MariaDbServer::TemplateVariable, made.toLocal8Bit());
        const bool started = server.start();
        if (wasSet)
            qputenv(MariaDbServer::TemplateVariable, before);
        else
            qunsetenv(MariaDbServer::TemplateVariable);
        return started;
    };
    MariaDbServer server;
    const bool started = startFrom(server);
    QVERIFY2(started, qPrintable(server.errorString()));
    QCOMPARE(server.startedFromTemplate(), copied);
    QVERIFY2(
        server.runAsAdmin(
            { QStringLiteral("SELECT COUNT(*) FROM demo.orders"),
                QStringLiteral("INSERT INTO demo.products (name, price) VALUES ('Pen', 1.5)") },
            &error),
        qPrintable(error));
    // The template is the server's starting point, never its data.
    const QString folderOfServer = server.folder();
    server.stop();
    QVERIFY(!QFileInfo::exists(folderOfServer));
    if (copied) {
        MariaDbServer again;
        QVERIFY2(startFrom(again), qPrintable(again.errorString()));
        QVERIFY(again.startedFromTemplate());
        QVERIFY(again.connect(QStringLiteral("template-check"), again.adminUser(), QString(),
            QStringLiteral("demo"), &error));
        {
            QSqlQuery query(QSqlDatabase::database(QStringLiteral("template-check")));
            QVERIFY(
                query.exec(QStringLiteral("SELECT COUNT(*) FROM products WHERE name = 'Pen'")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("template-check"));
    }
}

void TestDemoBridge::badRequestsAreRefused_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");

    const QByteArray post = "POST /api/Bridge HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    QTest::newRow("negative Content-Length")
        << post + "Content-Length: -5\r\n\r\n{\"Type\":\"x\"}" << QByteArray("400");
    QTest::newRow("Content-Length past 64 bits")
        << post + "Content-Length: 99999999999999999999\r\n\r\n{}" << QByteArray("413");
    QTest::newRow("largest 64-bit Content-Length")
        << post + "Content-Length: 9223372036854775807\r\n\r\n{}" << QByteArray("413");
    QTest::newRow("Content-Length that is no number")
        << post + "Content-Length: 12abc\r\n\r\n{}" << QByteArray("400");
    QTest::newRow("two different Content-Lengths")
        << post + "Content-Length: 2\r\ncontent-length: 3\r\n\r\n{} " << QByteArray("400");
    QTest::newRow("no request line") << QByteArray("garbage\r\n\r\n") << QByteArray("400");
    QTest::newRow("endless headers")
        << post + "X-Filler: " + QByteArray(70 * 1024, 'a') << QByteArray("431");
}

// A request that cannot be framed gets an error and a closed connection;
// the bridge goes on answering everyone else.
void TestDemoBridge::badRequestsAreRefused()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_demo->port());
    QVERIFY(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(request);
    QByteArray answer;
    QVERIFY(waitUntil([&] {
        answer += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 " + status + ' '), answer.left(200).constData());

    QCOMPARE(vendorGet(QStringLiteral("api/link/DemoServers")).isEmpty(), false);
}

void TestDemoBridge::runScriptStopsTheBridge_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signal"); // sent once the app runs
    QTest::addColumn<bool>("wholeGroup"); // to every process of the run, as Ctrl-C does
    QTest::addColumn<int>("exitCode");

    QTest::newRow("the app quits") << "quit" << 0 << false << 0;
    QTest::newRow("the app crashes") << "crash" << 0 << false << 128 + SIGSEGV;
    QTest::newRow("the script is stopped") << "wait" << SIGTERM << false << 128 + SIGTERM;
    QTest::newRow("Ctrl-C") << "wait" << SIGINT << true << 128 + SIGINT;
    QTest::newRow("no display") << "no display" << 0 << false << 2;
}

// `make run`'s script starts the demo bridge, points the app at it, and
// leaves no bridge listening however the app ends.
void TestDemoBridge::runScriptStopsTheBridge()
{
    QFETCH(QString, mode);
    QFETCH(int, signal);
    QFETCH(bool, wholeGroup);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OSTRADA_APP", OSTRADA_SOURCE_DIR "/demo/app-stand-in.sh");
    environment.insert("OSTRADA_DEMO_BRIDGE", OSTRADA_DEMO_BRIDGE);
    environment.insert("OSTRADA_DEMO_PORT", "0");
    environment.insert("STAND_IN_DIR", dir.path());
    environment.insert("STAND_IN_MODE", mode);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    if (mode == QLatin1String("no display")) {
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(name);
    }
    QProcess script;
    // A process group of its own, as a terminal gives a command, with Ctrl-C
    // heard whatever the test runner ignores.
    script.setChildProcessModifier([] {
        ::setsid();
        ::signal(SIGINT, SIG_DFL);
    });
    script.setProcessEnvironment(environment);
    script.setWorkingDirectory(dir.path());
    script.start("bash",
        { OSTRADA_SOURCE_DIR "/scripts/run-demo.sh", dir.filePath(QStringLiteral("no-build")) });
    QVERIFY(script.waitForStarted());
    if (signal) {
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("ready"))));
        const pid_t pid = pid_t(script.processId());
        QCOMPARE(::kill(wholeGroup ? -pid : pid, signal), 0);
    }
    QVERIFY(script.waitForFinished(testTimeout()));
    QCOMPARE(script.exitStatus(), QProcess::NormalExit);
    QCOMPARE(script.exitCode(), exitCode);

    if (mode == QLatin1String("no display")) {
        QVERIFY(script.readAllStandardError().contains("xvfb-run make run"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("app.pid"))));
        return;
    }
    // The app was given a bridge that answered...
    QFile port(dir.filePath(QStringLiteral("port")));
    QVERIFY(port.open(QIODevice::ReadOnly));
    const quint16 bridgePort = quint16(port.readAll().trimmed().toUInt());
    QVERIFY(bridgePort > 0);
    QFile reply(dir.filePath(QStringLiteral("reply")));
    QVERIFY(reply.open(QIODevice::ReadOnly));
    const QByteArray answered = reply.readAll();
    QVERIFY(answered.startsWith("HTTP/1.1 200"));
    QVERIFY(answered.contains("\"port\":" + QByteArray::number(bridgePort)));
    // ... and is gone with the script.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, bridgePort);
    QVERIFY(!probe.waitForConnected(5000));
    QCOMPARE(probe.error(), QAbstractSocket::ConnectionRefusedError);
}

// A reply written cell by cell holds its tables, message and identifier, as
// the app reads them.
void TestDemoBridge::writtenReplyReadsBackWhole_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("inPieces");
    QTest::newRow("message and identifier")
        << QStringLiteral("2 rows \"returned\".") << QStringLiteral("r7") << 2 << false;
    QTest::newRow("no identifier") << QString() << QString() << 2 << false;
    QTest::newRow("no rows, grown past its first room")
        << QString(5000, u'\u00e9') << QStringLiteral("r8") << 0 << false;
    QTest::newRow("sent in pieces")
        << QStringLiteral("300 rows returned.") << QStringLiteral("r9") << 300 << true;
}

void TestDemoBridge::writtenReplyReadsBackWhole()
{
    QFETCH(QString, message);
    QFETCH(QString, id);
    QFETCH(int, rows);
    QFETCH(bool, inPieces);
    QByteArrayList pieces;
    MatrixReplyWriter writer = inPieces
        ? MatrixReplyWriter(
            [&pieces](QByteArrayView piece) { pieces << piece.toByteArray(); }, 1024)
        : MatrixReplyWriter();
    writer.beginTable(QStringLiteral("Result"), 1, 1);
    writer.addColumn(QStringLiteral("id"), QStringLiteral("INT"));
    writer.addColumn(QStringLiteral("name"), QStringLiteral("VARCHAR"));
    for (int r = 0; r < rows; ++r) {
        writer.beginRow();
        writer.integerCell(1, r + 40);
        if (r % 2)
            writer.nullCell(2);
        else
            writer.textCell(2, QStringLiteral("n\u00e4me %1").arg(r));
        writer.endRow();
    }
    writer.endTable();
    const QByteArray last = writer.finish(message, id);
    QCOMPARE(writer.isSending(), inPieces);
    QCOMPARE(last.isEmpty(), inPieces);
    QVERIFY(!inPieces || pieces.size() > 2);
    const QByteArray body = pieces.join() + last;

    MatrixResponse reply;
    QCOMPARE(reply.readBody(body), MatrixResponse::BodyKind::Object);
    QVERIFY(reply.Success());
    QCOMPARE(reply.Message(), message);
    QCOMPARE(reply.Id(), id);
    QCOMPARE(reply.Tables().size(), 1);
    const ResponseTable &table = reply.Tables().first();
    QCOMPARE(table.Name(), QStringLiteral("Result"));
    QCOMPARE(table.columnCount(), 2);
    QCOMPARE(table.rowCount(), rows);
    for (int r = 0; r < rows; ++r) {
        QCOMPARE(table.value(r, QStringLiteral("id")).toLongLong(), r + 40);
        QCOMPARE(table.value(r, QStringLiteral("name")),
            r % 2 ? QVariant() : QVariant(QStringLiteral("n\u00e4me %1").arg(r)));
    }
}

QTEST_MAIN(TestDemoBridge)
#include "tst_demobridge.moc"
