#include "support/Waits.h"

#include "demo/bridge/CallBound.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoData.h"
#include "demo/bridge/LoginName.h"
#include "demo/bridge/MatrixReplyWriter.h"
#include "demo/bridge/ReferenceCipher.h"
#include "demo/bridge/ServerProcess.h"
#include "demo/mysql/MariaDbServer.h"
#include "demo/mysql/MySqlDemoService.h"
#include "demo/postgresql/PostgreSqlDemoService.h"
#include "demo/postgresql/PostgreSqlServer.h"
#include "support/AddressSanitizer.h"
#include "support/FreshAppRoot.h"
#include "support/StandardErrorCapture.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <memory>
#include <utility>

#include <libpq-fe.h>
#include <sys/stat.h>

namespace {

const QString MySql = QStringLiteral("MySQL");
const QString PostgreSql = QStringLiteral("PostgreSQL");

const DemoData::Server &demoServer(const QString &kind)
{
    static const DemoData data = DemoData::standard();
    const int type = kind == MySql ? 1 : 4;
    for (const DemoData::Server &server : data.servers) {
        if (server.type == type)
            return server;
    }
    return data.servers.first();
}

QString scriptType(const QString &kind)
{
    return kind == MySql ? MySqlDemoService::serviceType(QStringLiteral("Script"))
                         : PostgreSqlDemoService::serviceType(QStringLiteral("Script"));
}

// One call under way: the reply's body once it came, and how long it took.
struct Reply
{
    QElapsedTimer clock;
    qint64 milliseconds = -1;
    QJsonObject body;
    bool answered() const { return milliseconds >= 0; }
    bool success() const { return body.value(QStringLiteral("Success")).toBool(); }
    QString message() const { return body.value(QStringLiteral("Message")).toString(); }
    // The first value of the first table's first row.
    QJsonValue firstValue() const
    {
        return body.value(QStringLiteral("Tables"))[0][QStringLiteral("Rows")][0][QStringLiteral(
            "Columns")][0][QStringLiteral("Value")];
    }
};

// The wire of a demo bridge on 127.0.0.1, as the app speaks it: the bridge
// login, the PostgreSQL and MySQL module logins (the password encrypted with
// the bridge token) and the query studio's Execute.
class Client
{
public:
    explicit Client(quint16 port)
        : m_base(QStringLiteral("http://127.0.0.1:%1").arg(port))
    {
    }

    std::shared_ptr<Reply> post(const QString &path, const QJsonObject &body)
    {
        auto reply = std::make_shared<Reply>();
        QNetworkRequest request(QUrl(m_base + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setTransferTimeout(0);
        reply->clock.start();
        QNetworkReply *answer
            = m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QObject::connect(answer, &QNetworkReply::finished, answer, [answer, reply] {
            reply->body = QJsonDocument::fromJson(answer->readAll()).object();
            reply->milliseconds = reply->clock.elapsed();
            answer->deleteLater();
        });
        return reply;
    }

    std::shared_ptr<Reply> call(const QString &path, const QJsonObject &body)
    {
        const std::shared_ptr<Reply> reply = post(path, body);
        (void)waitUntil([&reply] { return reply->answered(); });
        return reply;
    }

    bool logIn()
    {
        const DemoData data = DemoData::standard();
        const std::shared_ptr<Reply> reply = call(QStringLiteral("/api/Bridge"),
            request(QStringLiteral("Hollin.Service.Authentication, Hollin.Service"),
                QStringLiteral("GetToken"),
                { data.user,
                    QString::fromLatin1(
                        QCryptographicHash::hash(data.password.toUtf8(), QCryptographicHash::Md5)
                            .toHex()) }));
        m_bridgeToken = reply->body.value(QStringLiteral("Rows"))[0].toString();
        return reply->success() && !m_bridgeToken.isEmpty();
    }

    // A module login of `kind` as `user`; an empty password is sent as none.
    // `charset`: the character set of a MySQL login (none when empty).
    std::shared_ptr<Reply> logIn(const QString &kind, const QString &user, const QString &password,
        const QString &charset = QString())
    {
        const QString wire = password.isEmpty()
            ? QString()
            : ReferenceCipher::encrypt(password.toUtf8(), m_bridgeToken.left(16).toUtf8());
        const QString host = QStringLiteral("127.0.0.1");
        if (kind == MySql)
            return call(QStringLiteral("/api/Bridge"),
                request(MySqlDemoService::serviceType(QStringLiteral("Connection")),
                    QStringLiteral("GetToken"),
                    { host, 3306, user, charset, wire, m_bridgeToken }));
        return call(QStringLiteral("/api/Bridge"),
            request(PostgreSqlDemoService::serviceType(QStringLiteral("Connection")),
                QStringLiteral("GetToken"), { host, 5432, user, wire, m_bridgeToken }));
    }

    // The application token of a new login as the demo's own user; empty
    // when it failed.
    QString demoToken(const QString &kind)
    {
        const DemoData::Server &server = demoServer(kind);
        const std::shared_ptr<Reply> reply = logIn(kind, server.user, server.password);
        return reply->success() ? reply->body.value(QStringLiteral("Rows"))[0].toString()
                                : QString();
    }

    // Execute of `text` in `database` (MySQL: "" is none).
    std::shared_ptr<Reply> execute(const QString &kind, const QString &token, const QString &text,
        const QString &database = QStringLiteral("demo"))
    {
        return post(
            QStringLiteral("/api/BridgeMatrix"), executeRequest(kind, token, text, database));
    }

    std::shared_ptr<Reply> run(const QString &kind, const QString &token, const QString &text,
        const QString &database = QStringLiteral("demo"))
    {
        return call(
            QStringLiteral("/api/BridgeMatrix"), executeRequest(kind, token, text, database));
    }

    // The MySQL catalogue call `method` of `service`, every row on one page.
    std::shared_ptr<Reply> catalogue(
        const QString &token, const QString &service, const QString &method)
    {
        QJsonObject body
            = request(MySqlDemoService::serviceType(service), method, QJsonArray { token });
        body.insert(QStringLiteral("PageSize"), -1);
        return call(QStringLiteral("/api/BridgeMatrix"), body);
    }

    static QJsonObject executeRequest(
        const QString &kind, const QString &token, const QString &text, const QString &database)
    {
        QJsonObject body = request(scriptType(kind), QStringLiteral("Execute"),
            { token, text, QStringLiteral("N"), database });
        body.insert(QStringLiteral("PageSize"), -1);
        return body;
    }

private:
    static QJsonObject request(
        const QString &type, const QString &method, const QJsonArray &parameters)
    {
        return { { QStringLiteral("Type"), type }, { QStringLiteral("Method"), method },
            { QStringLiteral("Parameters"), parameters } };
    }

    QString m_base;
    QNetworkAccessManager m_network;
    QString m_bridgeToken;
};

// The demo bridge as `make run` starts it, with `options`, on the test
// run's servers; ended with the test.
class BridgeProgram
{
public:
    ~BridgeProgram()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(testTimeout())) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The port it listens on; 0 when it did not start.
    quint16 start(const QStringList &options)
    {
        const QString portFile = m_folder.filePath(QStringLiteral("port"));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(OSTRADA_DEMO_BRIDGE),
            QStringList { QStringLiteral("--port"), QStringLiteral("0"),
                QStringLiteral("--port-file"), portFile, QStringLiteral("--exit-with-parent") }
                + options);
        if (!m_folder.isValid() || !m_process.waitForStarted(testTimeout()) || !waitUntil([&] {
                return QFile::exists(portFile) || m_process.state() == QProcess::NotRunning;
            }))
            return 0;
        QFile port(portFile);
        return port.open(QIODevice::ReadOnly) ? quint16(port.readAll().trimmed().toUInt()) : 0;
    }

    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};

// The user that runs the process whose command line names `folder` (a
// server's); -1 when none does.
qint64 userOfServerOn(const QString &folder)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!command.open(QIODevice::ReadOnly)
            || !command.readAll().contains(folder.toLocal8Bit()))
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(entry));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Uid:"))
                return line.mid(4).simplified().split(' ').first().toLongLong();
        }
    }
    return -1;
}

// Statements that go on after the bound's cancel: their kind, what makes
// them, their text, and what counts the sessions on the server that still
// run them.
void addStatementsThatIgnoreTheCancel()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("text");
    // Counts the sessions on the server that still run the text.
    QTest::addColumn<QString>("running");

    QTest::newRow("PostgreSQL, a loop that catches every cancel")
        << PostgreSql << QStringList()
        << "DO $$BEGIN LOOP BEGIN PERFORM pg_sleep(600); "
           "EXCEPTION WHEN query_canceled THEN NULL; END; END LOOP; END$$"
        << "SELECT count(*) AS n FROM pg_stat_activity "
           "WHERE query LIKE 'DO $$BEGIN LOOP BEGIN PERFORM%' AND pid <> pg_backend_pid()";
    QTest::newRow("MySQL, a procedure whose handler takes the KILL")
        << MySql
        << QStringList { "DROP PROCEDURE IF EXISTS demo.demoservers_stubborn",
               "CREATE PROCEDURE demo.demoservers_stubborn() BEGIN "
               "DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END; "
               "WHILE TRUE DO DO SLEEP(600); END WHILE; END" }
        << "CALL demo.demoservers_stubborn()"
        << "SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST "
           "WHERE INFO LIKE '%SLEEP(600)%' AND ID <> CONNECTION_ID()";
}

// What the process holds in memory now, in bytes.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).simplified().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// The test's own database on the test run's PostgreSQL server, held by
// another login of the demo's inside a transaction that renames it: a
// connection to it waits for that login until it rolls back. Dropped when
// it goes.
class HeldDatabase
{
public:
    static constexpr const char *Name = "demoservers_held";

    explicit HeldDatabase(const PostgreSqlServer &server)
        : m_server(server)
    {
    }

    ~HeldDatabase()
    {
        // The holder's transaction, should it still be open, goes first.
        m_server.runAsAdmin(QStringLiteral("postgres"),
            { QStringLiteral("SELECT pg_terminate_backend(%1)").arg(m_holderPid),
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(Name)),
                QStringLiteral("DROP DATABASE IF EXISTS %1_renamed WITH (FORCE)")
                    .arg(QLatin1String(Name)) });
    }

    // Makes the database and holds it through `client`; false with why in
    // *error.
    bool hold(Client &client, QString *error)
    {
        const DemoData::Server &demo = demoServer(PostgreSql);
        if (!m_server.runAsAdmin(QStringLiteral("postgres"),
                { QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                        .arg(QLatin1String(Name)),
                    QStringLiteral("CREATE DATABASE %1 OWNER %2")
                        .arg(QLatin1String(Name), demo.user) },
                error))
            return false;
        m_holder = client.demoToken(PostgreSql);
        const std::shared_ptr<Reply> pid = client.run(PostgreSql, m_holder,
            QStringLiteral("SELECT pg_backend_pid() AS n"), QStringLiteral("postgres"));
        m_holderPid = pid->firstValue().toInt();
        for (const QString &statement : { QStringLiteral("BEGIN"),
                 QStringLiteral("ALTER DATABASE %1 RENAME TO %1_renamed")
                     .arg(QLatin1String(Name)) }) {
            const std::shared_ptr<Reply> done
                = client.run(PostgreSql, m_holder, statement, QStringLiteral("postgres"));
            if (!done->success()) {
                *error = done->message();
                return false;
            }
        }
        return true;
    }

    // Rolls the renaming back: connections to the database go on.
    bool release(Client &client)
    {
        return client
            .run(PostgreSql, m_holder, QStringLiteral("ROLLBACK"), QStringLiteral("postgres"))
            ->success();
    }

private:
    const PostgreSqlServer &m_server;
    QString m_holder;
    int m_holderPid = 0;
};

} // namespace

class TestDemoServers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void administratorsAreRefused_data();
    void administratorsAreRefused();
    void serversLetInNoLoginByItsSocket();
    void serversRunAsNoAdministrator();
    void demoLoginsReachNoFileNorTheServer_data();
    void demoLoginsReachNoFileNorTheServer();
    void statementsThatIgnoreTheCancelEndTheirSession_data();
    void statementsThatIgnoreTheCancelEndTheirSession();
    void aStoppedBridgeEndsStatementsThatIgnoreTheCancel_data();
    void aStoppedBridgeEndsStatementsThatIgnoreTheCancel();
    void aStatementRunToItsEndIsAnsweredAsItRan();
    void largeTextValuesGoOutInPieces_data();
    void largeTextValuesGoOutInPieces();
    void noticesKeepToTheirBound();
    void aLoginWhoseConnectionIsGivenUpIsToldToLogInAgain_data();
    void aLoginWhoseConnectionIsGivenUpIsToldToLogInAgain();
    void aLoginThatFailsGivesUpNoOther_data();
    void aLoginThatFailsGivesUpNoOther();
    void aLoginWhoseConnectionTheServerEndedIsToldToLogInAgain_data();
    void aLoginWhoseConnectionTheServerEndedIsToldToLogInAgain();
    void aTextInNoDatabaseLeavesTheSessionAlone_data();
    void aTextInNoDatabaseLeavesTheSessionAlone();
    void aTextReadsTheSessionAsTheLastLeftIt_data();
    void aTextReadsTheSessionAsTheLastLeftIt();
    void aTextThatChangesTheCharacterSetHasItSetBack_data();
    void aTextThatChangesTheCharacterSetHasItSetBack();
    void aSetBackKeepsTheSessionsCollation_data();
    void aSetBackKeepsTheSessionsCollation();
    void aConnectionBehindALockKeepsToTheBound();
    void aBridgeStoppedDuringAConnectionEndsInOrder();
    void notificationsAreDropped();
    void namesNoServerWouldTakeAreRefused_data();
    void namesNoServerWouldTakeAreRefused();

private:
    // How many rows of demo.customers are named `name`, read as the
    // administrator; -1 when they cannot be read.
    int customersNamed(const QString &kind, const QString &name);

    FreshAppRoot m_appRoot;
    MariaDbServer *m_mariaDb = nullptr;
    PostgreSqlServer *m_postgreSql = nullptr;
    std::unique_ptr<DemoBridge> m_demo;
    std::unique_ptr<MySqlDemoService> m_mysql;
    std::unique_ptr<PostgreSqlDemoService> m_postgresql;
    std::unique_ptr<Client> m_client;
};

void TestDemoServers::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_demoservers"));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_appRoot.setUp());
    QString error;
    m_mariaDb = MariaDbServer::shared(&error);
    QVERIFY2(m_mariaDb, qPrintable(error));
    m_postgreSql = PostgreSqlServer::shared(&error);
    QVERIFY2(m_postgreSql, qPrintable(error));
}

void TestDemoServers::init()
{
    QVERIFY(m_appRoot.renew());
    m_demo = std::make_unique<DemoBridge>();
    QVERIFY(m_demo->isListening());
    m_mysql = std::make_unique<MySqlDemoService>(*m_demo, *m_mariaDb);
    m_postgresql = std::make_unique<PostgreSqlDemoService>(*m_demo, *m_postgreSql);
    m_client = std::make_unique<Client>(m_demo->port());
    QVERIFY(m_client->logIn());
}

void TestDemoServers::cleanup()
{
    m_client.reset();
    m_postgresql.reset();
    m_mysql.reset();
    m_demo.reset();
}

void TestDemoServers::administratorsAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("user"); // null: the user that runs the bridge
    QTest::addColumn<QString>("password");

    for (const QString &password : { QStringLiteral("guessed"), QString() }) {
        const char *how = password.isEmpty() ? "no password" : "a guessed password";
        QTest::addRow("PostgreSQL, the bridge's user, %s", how)
            << PostgreSql << QString() << password;
        QTest::addRow("MySQL, root, %s", how) << MySql << "root" << password;
    }
    QTest::newRow("PostgreSQL, postgres") << PostgreSql << "postgres"
                                          << "guessed";
    QTest::newRow("PostgreSQL, the bridge's user, the demo's password")
        << PostgreSql << QString() << demoServer(PostgreSql).password;
    QTest::newRow("MySQL, the bridge's user") << MySql << QString() << "guessed";
    QTest::newRow("MySQL, mysql") << MySql << "mysql"
                                  << "guessed";
    QTest::newRow("MySQL, mariadb.sys") << MySql << "mariadb.sys"
                                        << "guessed";
}

// A module login in an administrator's name is refused whatever the
// password, and says why; the demo's own login goes on working.
void TestDemoServers::administratorsAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, user);
    QFETCH(QString, password);
    if (user.isNull())
        user = ServerProcess::osUser();
    const std::shared_ptr<Reply> reply = m_client->logIn(kind, user, password);
    QVERIFY(reply->answered());
    QVERIFY2(!reply->success(), "an administrator was logged in");
    QCOMPARE(reply->message(),
        kind == MySql ? MySqlDemoService::administratorMessage(user)
                      : PostgreSqlDemoService::administratorMessage(user));
    QVERIFY(!m_client->demoToken(kind).isEmpty());
}

// The servers' own rules let no one in by the socket's peer credentials:
// the administrators' names and the user that runs the bridge are refused
// without the administrator's password, which the bridge's own connection
// has.
void TestDemoServers::serversLetInNoLoginByItsSocket()
{
    const QString self = ServerProcess::osUser();
    QString error;
    for (const QString &user : { self, m_postgreSql->adminUser(), QStringLiteral("postgres") }) {
        for (const QString &password : { QString(), QStringLiteral("guessed") }) {
            PGconn *connection = m_postgreSql->connect(user, password, QString(), &error);
            QVERIFY2(!connection, qPrintable(QStringLiteral("PostgreSQL let %1 in").arg(user)));
        }
    }
    PGconn *admin = m_postgreSql->connect(
        m_postgreSql->adminUser(), m_postgreSql->adminPassword(), QString(), &error);
    QVERIFY2(admin, qPrintable(error));
    PQfinish(admin);

    const QString name = QStringLiteral("tst_demoservers");
    for (const QString &user : { self, m_mariaDb->adminUser(), QStringLiteral("mysql") }) {
        for (const QString &password : { QString(), QStringLiteral("guessed") }) {
            const bool in = m_mariaDb->connect(name, user, password, QString(), &error);
            QSqlDatabase::removeDatabase(name);
            QVERIFY2(!in, qPrintable(QStringLiteral("MariaDB let %1 in").arg(user)));
        }
    }
    QVERIFY2(m_mariaDb->runAsAdmin({ QStringLiteral("SELECT 1") }, &error), qPrintable(error));
}

// Neither server runs as root, and MariaDB reads and writes files only in a
// folder of its own.
void TestDemoServers::serversRunAsNoAdministrator()
{
    const qint64 mariaDbUser = userOfServerOn(m_mariaDb->folder());
    const qint64 postgreSqlUser = userOfServerOn(m_postgreSql->socketFolder());
    QVERIFY(mariaDbUser >= 0 && postgreSqlUser >= 0);
    QVERIFY2(mariaDbUser != 0, "mariadbd runs as root");
    QVERIFY2(postgreSqlUser != 0, "postgres runs as root");

    const QString token = m_client->demoToken(MySql);
    QVERIFY(!token.isEmpty());
    const std::shared_ptr<Reply> reply
        = m_client->run(MySql, token, QStringLiteral("SELECT @@secure_file_priv AS f"));
    QVERIFY2(reply->success(), qPrintable(reply->message()));
    QCOMPARE(reply->firstValue().toString(), m_mariaDb->folder() + QStringLiteral("/files/"));
}

void TestDemoServers::demoLoginsReachNoFileNorTheServer_data()
{
    QTest::addColumn<QString>("kind");
    // {file}: a file of the test's own, readable by its owner only;
    // {public}: one that anyone may read; {folder}: a folder anyone may
    // write in
    QTest::addColumn<QString>("text");
    // What the refusal says; empty: the call succeeds, with a null value
    // where it answers one.
    QTest::addColumn<QString>("refused");

    QTest::newRow("MySQL, INTO OUTFILE") << MySql << "SELECT 'x' INTO OUTFILE '{folder}/out'"
                                         << "FILE privilege";
    QTest::newRow("MySQL, LOAD_FILE") << MySql << "SELECT LOAD_FILE('{public}') AS f"
                                      << "";
    QTest::newRow("MySQL, LOAD DATA INFILE")
        << MySql << "LOAD DATA INFILE '{file}' INTO TABLE demo.customers"
        << "Access denied";
    QTest::newRow("MySQL, LOAD DATA LOCAL INFILE")
        << MySql << "LOAD DATA LOCAL INFILE '{file}' INTO TABLE demo.customers"
        << "local infile";
    QTest::newRow("MySQL, a table's files elsewhere")
        << MySql << "CREATE TABLE demo.demoservers_elsewhere (a INT) DATA DIRECTORY = '{folder}'"
        << "";
    QTest::newRow("MySQL, SHUTDOWN") << MySql << "SHUTDOWN"
                                     << "SHUTDOWN privilege";
    QTest::newRow("MySQL, GRANT") << MySql << "GRANT SELECT ON demo.* TO 'reporting'@'localhost'"
                                  << "Access denied";
    QTest::newRow("MySQL, CREATE USER")
        << MySql << "CREATE USER 'other'@'localhost' IDENTIFIED BY 'other'"
        << "CREATE USER";
    QTest::newRow("MySQL, the administrator's password")
        << MySql << "SET PASSWORD FOR 'root'@'localhost' = PASSWORD('known')"
        << "Access denied";
    QTest::newRow("MySQL, the server's own tables")
        << MySql << "UPDATE mysql.global_priv SET Priv = '{}' WHERE User = 'demo'"
        << "command denied";
    QTest::newRow("PostgreSQL, COPY TO PROGRAM")
        << PostgreSql << "COPY (SELECT 1) TO PROGRAM 'touch {folder}/ran'"
        << "pg_execute_server_program";
    QTest::newRow("PostgreSQL, COPY to a file")
        << PostgreSql << "COPY (SELECT 1) TO '{folder}/out'"
        << "pg_write_server_files";
    QTest::newRow("PostgreSQL, pg_read_file") << PostgreSql << "SELECT pg_read_file('{file}')"
                                              << "permission denied";
}

// The demo's own logins reach no file of the machine, neither to read nor
// to write, and cannot stop the server nor hand out rights: each such
// statement is refused with the server's message (LOAD_FILE answers NULL, a
// table's DATA DIRECTORY is not taken), and the login goes on.
void TestDemoServers::demoLoginsReachNoFileNorTheServer()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, refused);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::setPermissions(folder.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
            | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup));
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(home.path(),
        readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    const QString file = home.filePath(QStringLiteral("private"));
    const QString open = home.filePath(QStringLiteral("public"));
    for (const QString &name : { file, open }) {
        QFile secret(name);
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("the bridge user's secret\n");
        secret.close();
        QVERIFY(QFile::setPermissions(
            name, name == file ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : readable));
    }
    const QString token = m_client->demoToken(kind);
    QVERIFY(!token.isEmpty());
    const auto dropTable = qScopeGuard([&] {
        if (kind == MySql)
            m_client->run(
                kind, token, QStringLiteral("DROP TABLE IF EXISTS demo.demoservers_elsewhere"));
    });

    const std::shared_ptr<Reply> reply = m_client->run(kind, token,
        QString(text)
            .replace(QStringLiteral("{file}"), file)
            .replace(QStringLiteral("{public}"), open)
            .replace(QStringLiteral("{folder}"), folder.path()));
    QVERIFY(reply->answered());
    if (refused.isEmpty()) {
        QVERIFY2(reply->success(), qPrintable(reply->message()));
        QVERIFY(reply->firstValue().isNull() || reply->firstValue().isUndefined());
    } else {
        QVERIFY(!reply->success());
        QVERIFY2(reply->message().contains(refused), qPrintable(reply->message()));
    }
    QCOMPARE(
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    const std::shared_ptr<Reply> after
        = m_client->run(kind, token, QStringLiteral("SELECT 1 AS n"));
    QVERIFY2(after->success(), qPrintable(after->message()));
}

void TestDemoServers::statementsThatIgnoreTheCancelEndTheirSession_data()
{
    addStatementsThatIgnoreTheCancel();
}

// A statement that goes on after the bound's cancel has its session on the
// server ended a few seconds later: the call ends with a message that says
// so, another login's call sent meanwhile is answered by then, the server
// no longer runs the statement, and the login is told to log in again.
void TestDemoServers::statementsThatIgnoreTheCancelEndTheirSession()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, setup);
    QFETCH(QString, text);
    QFETCH(QString, running);
    constexpr int BoundMs = 2000;
    constexpr int EndMs = BoundMs + CallBound::EndSeconds * 1000;
    // Generous: a loaded machine answers late, never early.
    const int margin = testTimeout() / 4;
    BridgeProgram program;
    const quint16 port = program.start(
        { QStringLiteral("--statement-seconds"), QString::number(BoundMs / 1000) });
    QVERIFY(port);
    Client client(port);
    QVERIFY(client.logIn());
    const QString stubborn = client.demoToken(kind);
    const QString other = client.demoToken(kind);
    QVERIFY(!stubborn.isEmpty() && !other.isEmpty());
    for (const QString &statement : setup) {
        const std::shared_ptr<Reply> done = client.run(kind, stubborn, statement);
        QVERIFY2(done->success(), qPrintable(done->message()));
    }

    const std::shared_ptr<Reply> ignoring = client.execute(kind, stubborn, text);
    QTest::qWait(500);
    const std::shared_ptr<Reply> asked
        = client.execute(kind, other, QStringLiteral("SELECT 1 AS n"));
    const bool ended = QTest::qWaitFor(
        [&] { return ignoring->answered() && asked->answered(); }, EndMs + margin);
    qInfo("%s: the statement's call ended after %.2f s; the other login's SELECT 1 waited %.2f s",
        qPrintable(kind), ignoring->milliseconds / 1000.0, asked->milliseconds / 1000.0);
    QVERIFY2(ended, "no reply within the bound and the end of the session");
    QVERIFY(!ignoring->success());
    QCOMPARE(ignoring->message(), CallBound::sessionEndedMessage(BoundMs));
    QVERIFY(ignoring->milliseconds >= EndMs - 100);
    QVERIFY2(asked->success(), qPrintable(asked->message()));
    QCOMPARE(asked->firstValue().toInt(), 1);

    const std::shared_ptr<Reply> next
        = client.run(kind, stubborn, QStringLiteral("SELECT 2 AS n"));
    QVERIFY(!next->success());
    QCOMPARE(next->message(), DemoBridge::notLoggedInMessage());
    QVERIFY(waitUntil([&] {
        const std::shared_ptr<Reply> count = client.run(kind, other, running);
        return count->success() && count->firstValue().toInt() == 0;
    }));
    const QString again = client.demoToken(kind);
    QVERIFY(!again.isEmpty());
    if (kind == MySql)
        client.run(kind, again, QStringLiteral("DROP PROCEDURE demo.demoservers_stubborn"));
}

void TestDemoServers::aStoppedBridgeEndsStatementsThatIgnoreTheCancel_data()
{
    addStatementsThatIgnoreTheCancel();
}

// A bridge told to stop while a statement goes on after the cancel ends in
// order, the statement's session ended a second after the cancel, rather
// than by its hard stop; the server no longer runs the statement.
void TestDemoServers::aStoppedBridgeEndsStatementsThatIgnoreTheCancel()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, setup);
    QFETCH(QString, text);
    QFETCH(QString, running);
    BridgeProgram program;
    const quint16 port = program.start({});
    QVERIFY(port);
    Client client(port);
    QVERIFY(client.logIn());
    const QString token = client.demoToken(kind);
    QVERIFY(!token.isEmpty());
    for (const QString &statement : setup) {
        const std::shared_ptr<Reply> done = client.run(kind, token, statement);
        QVERIFY2(done->success(), qPrintable(done->message()));
    }
    const std::shared_ptr<Reply> ignoring = client.execute(kind, token, text);
    QTest::qWait(1000);
    QVERIFY(!ignoring->answered());

    QElapsedTimer clock;
    clock.start();
    program.process().terminate();
    QVERIFY(program.process().waitForFinished(testTimeout()));
    qInfo("%s: the bridge ended %.2f s after it was told to stop", qPrintable(kind),
        clock.elapsed() / 1000.0);
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    const QString other = m_client->demoToken(kind);
    QVERIFY(!other.isEmpty());
    QVERIFY(waitUntil([&] {
        const std::shared_ptr<Reply> count = m_client->run(kind, other, running);
        return count->success() && count->firstValue().toInt() == 0;
    }));
    if (kind == MySql)
        m_client->run(kind, other, QStringLiteral("DROP PROCEDURE demo.demoservers_stubborn"));
}

// A statement that the server ran to its end is answered as it ran, though
// the bound's cancel reached it (it caught the cancel, as it may a server's
// own statement time-out): the cancel stopped nothing.
void TestDemoServers::aStatementRunToItsEndIsAnsweredAsItRan()
{
    constexpr int BoundMs = 1000;
    m_demo->setBounds(BoundMs, 0);
    const QString token = m_client->demoToken(PostgreSql);
    QVERIFY(!token.isEmpty());
    const std::shared_ptr<Reply> reply = m_client->run(PostgreSql, token,
        QStringLiteral("DO $$BEGIN PERFORM pg_sleep(60); "
                       "EXCEPTION WHEN query_canceled THEN NULL; END$$"));
    QVERIFY(reply->answered());
    QVERIFY2(reply->success(), qPrintable(reply->message()));
    QCOMPARE(reply->message(), QStringLiteral("0 rows affected."));
    QVERIFY(reply->milliseconds >= BoundMs - 100);
    const std::shared_ptr<Reply> after
        = m_client->run(PostgreSql, token, QStringLiteral("SELECT 2 AS n"));
    QVERIFY2(after->success(), qPrintable(after->message()));
}

void TestDemoServers::largeTextValuesGoOutInPieces_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("written"); // as the reply's reader reads it

    const QByteArray plain(3 << 20, 'x');
    QTest::newRow("plain") << QByteArray() << plain << QString::fromLatin1(plain);
    // Characters that JSON escapes, and ones past ASCII, across the pieces'
    // edges.
    QByteArray mixed;
    for (int i = 0; i < 400000; ++i)
        mixed += "a\"\\\n\x01\xc3\xa9\xe2\x82\xac";
    QTest::newRow("escaped and past ASCII") << QByteArray() << mixed << QString::fromUtf8(mixed);
    const QByteArray digits = QByteArray(1 << 20, 'a').toHex();
    QTest::newRow("with a head") << QByteArray("0x") << digits
                                 << QStringLiteral("0x") + QString::fromLatin1(digits);
}

// A text value larger than a piece goes to the sink in pieces of about the
// piece size as it is written, never whole, and reads back the same.
void TestDemoServers::largeTextValuesGoOutInPieces()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, value);
    QFETCH(QString, written);
    constexpr qsizetype PieceSize = 64 * 1024;
    QByteArray body;
    qsizetype largest = 0;
    MatrixReplyWriter writer(
        [&](QByteArrayView piece) {
            largest = qMax(largest, piece.size());
            body += piece;
        },
        PieceSize);
    writer.beginTable(QStringLiteral("Table"), 1, 1);
    writer.addColumn(QStringLiteral("v"), QStringLiteral("text"));
    writer.beginRow();
    if (head.isEmpty())
        writer.textCell(1, QByteArrayView(value));
    else
        writer.textCell(1, head, value);
    writer.endRow();
    writer.endTable();
    QVERIFY(writer.finish(QStringLiteral("1 row returned.")).isEmpty());

    QVERIFY2(largest <= 8 * PieceSize, qPrintable(QString::number(largest)));
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    QVERIFY(reply.value(QStringLiteral("Success")).toBool());
    QCOMPARE(reply
                 .value(QStringLiteral("Tables"))[0][QStringLiteral("Rows")][0][QStringLiteral(
                     "Columns")][0][QStringLiteral("Value")]
                 .toString(),
        written);
}

// PostgreSQL's notices go to standard error, at most a few kilobytes of
// them for a call, and each call has that room anew.
void TestDemoServers::noticesKeepToTheirBound()
{
    const QString token = m_client->demoToken(PostgreSql);
    QVERIFY(!token.isEmpty());
    const QString text = QStringLiteral("DO $$BEGIN FOR i IN 1..20000 LOOP "
                                        "RAISE NOTICE '%', repeat('n', 1000); END LOOP; END$$");
    QString written;
    {
        StandardErrorCapture standardError;
        for (int call = 0; call < 2; ++call) {
            const std::shared_ptr<Reply> reply = m_client->run(PostgreSql, token, text);
            QVERIFY2(reply->success(), qPrintable(reply->message()));
        }
        written = standardError.text();
    }
    qInfo("%lld bytes written to standard error", static_cast<long long>(written.size()));
    QVERIFY2(written.size() < 4 * PostgreSqlDemoService::NoticeBytes,
        qPrintable(QString::number(written.size())));
    QCOMPARE(written.count(QStringLiteral("are not shown")), 2);
    QVERIFY(written.contains(QStringLiteral("NOTICE:  nnnn")));
}

int TestDemoServers::customersNamed(const QString &kind, const QString &name)
{
    const QString token = m_client->demoToken(kind);
    const std::shared_ptr<Reply> count = m_client->run(kind, token,
        QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE name = '%2'")
            .arg(kind == MySql ? QStringLiteral("demo.customers") : QStringLiteral("customers"),
                name));
    return count->success() ? count->firstValue().toInt() : -1;
}

void TestDemoServers::aLoginWhoseConnectionIsGivenUpIsToldToLogInAgain_data()
{
    QTest::addColumn<QString>("kind");
    // Whether the first login is inside a transaction (which has added a
    // row) when enough later logins come to need its connection.
    QTest::addColumn<bool>("inTransaction");
    // Whether the later logins are too.
    QTest::addColumn<bool>("othersInTransactions");
    // Whether the first login keeps its connection.
    QTest::addColumn<bool>("kept");

    for (const QString &kind : { MySql, PostgreSql }) {
        QTest::addRow("%s, a transaction kept before idle logins", qPrintable(kind))
            << kind << true << false << true;
        QTest::addRow("%s, the least recently used login given up", qPrintable(kind))
            << kind << false << false << false;
        QTest::addRow("%s, the oldest of the transactions given up", qPrintable(kind))
            << kind << true << true << false;
    }
}

// The bridge keeps a few connections to each server over all logins. When
// it needs one more, another login is ended whole, one inside no
// transaction first, and is told to log in again at its next call: no
// statement, a COMMIT above all, runs on a connection opened again behind
// its back, where it would find nothing to commit and be answered as a
// success.
void TestDemoServers::aLoginWhoseConnectionIsGivenUpIsToldToLogInAgain()
{
    QFETCH(QString, kind);
    QFETCH(bool, inTransaction);
    QFETCH(bool, othersInTransactions);
    QFETCH(bool, kept);
    const QString name = QStringLiteral("demoservers-kept");
    const QString table
        = kind == MySql ? QStringLiteral("demo.customers") : QStringLiteral("customers");
    const auto removeRow = qScopeGuard([&] {
        const QString remove = QStringLiteral("DELETE FROM %1 WHERE name = '%2'").arg(table, name);
        if (kind == MySql)
            m_mariaDb->runAsAdmin({ remove });
        else
            m_postgreSql->runAsAdmin(QStringLiteral("demo"), { remove });
    });
    const int connections = kind == MySql ? MySqlDemoService::KeptConnections
                                          : PostgreSqlDemoService::KeptConnections;

    const QString first = m_client->demoToken(kind);
    QVERIFY(!first.isEmpty());
    const QStringList opening = inTransaction ? QStringList { QStringLiteral("BEGIN"),
        QStringLiteral("INSERT INTO %1 (name, created) VALUES ('%2', CURRENT_DATE)")
            .arg(table, name) }
                                              : QStringList { QStringLiteral("SELECT 1 AS n") };
    for (const QString &statement : opening) {
        const std::shared_ptr<Reply> done = m_client->run(kind, first, statement);
        QVERIFY2(done->success(), qPrintable(done->message()));
    }
    for (int i = 0; i < connections; ++i) {
        const QString later = m_client->demoToken(kind);
        QVERIFY(!later.isEmpty());
        if (othersInTransactions)
            QVERIFY(m_client->run(kind, later, QStringLiteral("BEGIN"))->success());
        const std::shared_ptr<Reply> done
            = m_client->run(kind, later, QStringLiteral("SELECT 1 AS n"));
        QVERIFY2(done->success(), qPrintable(done->message()));
    }

    const std::shared_ptr<Reply> next = m_client->run(
        kind, first, inTransaction ? QStringLiteral("COMMIT") : QStringLiteral("SELECT 2 AS n"));
    qInfo("%s: the first login's %s answered \"%s\"", qPrintable(kind),
        inTransaction ? "COMMIT" : "next call", qPrintable(next->message()));
    if (kept) {
        QVERIFY2(next->success(), qPrintable(next->message()));
        QCOMPARE(customersNamed(kind, name), 1);
    } else {
        QVERIFY(!next->success());
        QCOMPARE(next->message(), DemoBridge::notLoggedInMessage());
        QVERIFY(!m_demo->session(first));
        if (inTransaction)
            QCOMPARE(customersNamed(kind, name), 0);
    }
    QVERIFY(!m_client->demoToken(kind).isEmpty());
}

void TestDemoServers::aLoginThatFailsGivesUpNoOther_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("setting"); // what the first login keeps in its session
    QTest::addColumn<QString>("reading"); // what reads it back
    // The refused login's password and (MySQL) character set.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("charset");
    // Its refusal; empty: the server's own, not compared.
    QTest::addColumn<QString>("refusal");
    // Where each login adds a row inside its transaction; empty: none (a
    // PostgreSQL login's own database, postgres, holds no table of the
    // demo's).
    QTest::addColumn<QString>("table");

    const QString mySqlSetting = QStringLiteral("SET @state = 'kept'");
    const QString mySqlReading = QStringLiteral("SELECT @state AS n");
    const QString customers = QStringLiteral("demo.customers");
    QTest::newRow("MySQL, a wrong password")
        << MySql << mySqlSetting << mySqlReading << "wrong" << QString() << QString() << customers;
    // Refused after it connects: the character set is checked on its
    // connection.
    QTest::newRow("MySQL, an unknown character set")
        << MySql << mySqlSetting << mySqlReading << demoServer(MySql).password << "no_such_charset"
        << "Unknown character set: 'no_such_charset'" << customers;
    QTest::newRow("PostgreSQL, a wrong password")
        << PostgreSql << "SET application_name = 'kept'"
        << "SELECT current_setting('application_name') AS n"
        << "wrong" << QString() << QString() << QString();
}

// A login that is refused, by the server (a wrong password) or after its
// connection stands (an unknown character set), takes no connection from
// the others, though they hold every one the bridge keeps, each inside a
// transaction (that added a row): the least recently used login keeps its
// session as it was, and every COMMIT succeeds (and keeps its row).
void TestDemoServers::aLoginThatFailsGivesUpNoOther()
{
    QFETCH(QString, kind);
    QFETCH(QString, setting);
    QFETCH(QString, reading);
    QFETCH(QString, password);
    QFETCH(QString, charset);
    QFETCH(QString, refusal);
    QFETCH(QString, table);
    const QString name = QStringLiteral("demoservers-refused");
    const auto removeRows = qScopeGuard([&] {
        if (!table.isEmpty())
            m_mariaDb->runAsAdmin(
                { QStringLiteral("DELETE FROM %1 WHERE name = '%2'").arg(table, name) });
    });
    const int connections = kind == MySql ? MySqlDemoService::KeptConnections
                                          : PostgreSqlDemoService::KeptConnections;
    // In no database (PostgreSQL: the login's own): each login holds one
    // connection.
    QStringList tokens;
    for (int i = 0; i < connections; ++i) {
        const QString token = m_client->demoToken(kind);
        QVERIFY(!token.isEmpty());
        QStringList statements { QStringLiteral("START TRANSACTION") };
        if (!table.isEmpty())
            statements << QStringLiteral(
                "INSERT INTO %1 (name, created) VALUES ('%2', CURRENT_DATE)")
                              .arg(table, name);
        if (i == 0)
            statements << setting;
        for (const QString &statement : statements) {
            const std::shared_ptr<Reply> done = m_client->run(kind, token, statement, QString());
            QVERIFY2(done->success(), qPrintable(done->message()));
        }
        tokens << token;
    }
    const std::shared_ptr<Reply> refused
        = m_client->logIn(kind, demoServer(kind).user, password, charset);
    QVERIFY(!refused->success());
    if (!refusal.isEmpty())
        QCOMPARE(refused->message(), refusal);

    const std::shared_ptr<Reply> state = m_client->run(kind, tokens.first(), reading, QString());
    QVERIFY2(state->success(), qPrintable(state->message()));
    QCOMPARE(state->firstValue().toString(), QStringLiteral("kept"));
    for (const QString &token : std::as_const(tokens)) {
        const std::shared_ptr<Reply> committed
            = m_client->run(kind, token, QStringLiteral("COMMIT"), QString());
        QVERIFY2(committed->success(), qPrintable(committed->message()));
    }
    if (!table.isEmpty())
        QCOMPARE(customersNamed(kind, name), connections);
}

void TestDemoServers::aLoginWhoseConnectionTheServerEndedIsToldToLogInAgain_data()
{
    QTest::addColumn<QString>("kind");
    // What the login runs first ({id}: its session on the server).
    QTest::addColumn<QString>("setup");
    // What another login then runs; empty: none.
    QTest::addColumn<QString>("other");
    // How long the test then waits, in milliseconds.
    QTest::addColumn<int>("idle");

    QTest::newRow("MySQL, KILL CONNECTION by another login") << MySql << "SET @state = 1"
                                                             << "KILL CONNECTION {id}" << 0;
    QTest::newRow("MySQL, the server's idle time-out")
        << MySql << "SET @state = 1; SET SESSION wait_timeout = 1"
        << "" << 2500;
    QTest::newRow("PostgreSQL, pg_terminate_backend by another login")
        << PostgreSql << "SET application_name = 'state'"
        << "SELECT pg_terminate_backend({id})" << 0;
    QTest::newRow("PostgreSQL, the server's idle time-out")
        << PostgreSql << "SET idle_session_timeout = 1000"
        << "" << 2500;
}

// A login whose connection the server ended is told so at its next call,
// and to log in again at every later one: MariaDB's client opens no new
// connection by itself, nor does the bridge, so no statement runs where the
// login's session is gone.
void TestDemoServers::aLoginWhoseConnectionTheServerEndedIsToldToLogInAgain()
{
    QFETCH(QString, kind);
    QFETCH(QString, setup);
    QFETCH(QString, other);
    QFETCH(int, idle);
    const QString token = m_client->demoToken(kind);
    QVERIFY(!token.isEmpty());
    const std::shared_ptr<Reply> id = m_client->run(kind, token,
        kind == MySql ? QStringLiteral("SELECT CONNECTION_ID() AS n")
                      : QStringLiteral("SELECT pg_backend_pid() AS n"));
    QVERIFY2(id->success(), qPrintable(id->message()));
    const std::shared_ptr<Reply> made = m_client->run(kind, token, setup);
    QVERIFY2(made->success(), qPrintable(made->message()));
    if (!other.isEmpty()) {
        const QString killer = m_client->demoToken(kind);
        const std::shared_ptr<Reply> killed = m_client->run(kind, killer,
            QString(other).replace(
                QStringLiteral("{id}"), QString::number(id->firstValue().toInteger())));
        QVERIFY2(killed->success(), qPrintable(killed->message()));
    }
    QTest::qWait(qMax(idle, 200));

    const QString state = kind == MySql
        ? QStringLiteral("SELECT @state AS n")
        : QStringLiteral("SELECT current_setting('application_name') AS n");
    const std::shared_ptr<Reply> second = m_client->run(kind, token, state);
    const std::shared_ptr<Reply> third = m_client->run(kind, token, state);
    qInfo("%s: the second call answered \"%s\", the third \"%s\"", qPrintable(kind),
        qPrintable(second->message()), qPrintable(third->message()));
    QVERIFY(!second->success());
    QCOMPARE(second->message(), DemoBridge::connectionEndedMessage());
    QVERIFY(!third->success());
    QCOMPARE(third->message(), DemoBridge::notLoggedInMessage());
    QVERIFY(!m_client->demoToken(kind).isEmpty());
}

void TestDemoServers::aTextInNoDatabaseLeavesTheSessionAlone_data()
{
    // What the login runs in demo first ({name}: the name of the test's
    // rows in demo.customers); none: a new login, in no database.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("nowhere"); // the text to run in no database
    // What then runs in demo, by the login or by another login.
    QTest::addColumn<QStringList>("check");
    QTest::addColumn<bool>("byOther");
    // The first value of the check's last answer; null: not compared.
    QTest::addColumn<QString>("value");
    // How many rows of demo.customers are named {name} at the end; -1: not
    // counted.
    QTest::addColumn<int>("rows");

    const QString insert = QStringLiteral(
        "INSERT INTO demo.customers (name, created) VALUES ('{name}', CURRENT_DATE)");
    QTest::newRow("autocommit off, then a row in no database")
        << QStringList { "SET autocommit = 0" } << insert
        << QStringList { "ROLLBACK", "SELECT @@autocommit AS n" } << false << "0" << 0;
    QTest::newRow("an open transaction, then its COMMIT in no database")
        << QStringList { "START TRANSACTION", insert } << "COMMIT" << QStringList { "COMMIT" }
        << false << QString() << 1;
    QTest::newRow("a named lock") << QStringList { "SELECT GET_LOCK('demoservers_lock', 0) AS n" }
                                  << "SELECT 1 AS n"
                                  << QStringList { "SELECT GET_LOCK('demoservers_lock', 0) AS n" }
                                  << true << "0" << -1;
    QTest::newRow("a temporary table")
        << QStringList { "CREATE TEMPORARY TABLE demoservers_kept (n INT)",
               "INSERT INTO demoservers_kept VALUES (7)" }
        << "SELECT 1 AS n" << QStringList { "SELECT n FROM demoservers_kept" } << false << "7"
        << -1;
    QTest::newRow("a user variable")
        << QStringList { "SET @state = 'kept'" } << "SELECT 1 AS n"
        << QStringList { "SELECT @state AS n" } << false << "kept" << -1;
    QTest::newRow("a new login, in no database")
        << QStringList() << "SET @state = 'kept'; " + insert
        << QStringList { "SELECT @state AS n" } << false << "kept" << 1;
}

// A text to run in no database runs in the login's own session as it
// stands, never on a new connection (MariaDB leaves a database only on
// one), which would drop what the session holds: its settings, transaction,
// locks, temporary tables and variables stay.
void TestDemoServers::aTextInNoDatabaseLeavesTheSessionAlone()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, nowhere);
    QFETCH(QStringList, check);
    QFETCH(bool, byOther);
    QFETCH(QString, value);
    QFETCH(int, rows);
    const QString name = QStringLiteral("demoservers-no-database");
    const auto named
        = [&name](QString text) { return text.replace(QStringLiteral("{name}"), name); };
    const auto removeRows = qScopeGuard([&] {
        m_mariaDb->runAsAdmin(
            { QStringLiteral("DELETE FROM demo.customers WHERE name = '%1'").arg(name) });
    });
    const QString token = m_client->demoToken(MySql);
    QVERIFY(!token.isEmpty());
    for (const QString &statement : std::as_const(setup)) {
        const std::shared_ptr<Reply> done = m_client->run(MySql, token, named(statement));
        QVERIFY2(done->success(), qPrintable(done->message()));
    }
    const std::shared_ptr<Reply> inNone = m_client->run(MySql, token, named(nowhere), QString());
    qInfo("the text in no database answered \"%s\"", qPrintable(inNone->message()));

    const QString checker = byOther ? m_client->demoToken(MySql) : token;
    std::shared_ptr<Reply> last;
    for (const QString &statement : std::as_const(check)) {
        last = m_client->run(MySql, checker, named(statement));
        QVERIFY2(last->success(), qPrintable(last->message()));
    }
    if (!value.isNull())
        QCOMPARE(last->firstValue().toVariant().toString(), value);
    if (rows >= 0)
        QCOMPARE(customersNamed(MySql, name), rows);
    QVERIFY2(inNone->success(), qPrintable(inNone->message()));
}

void TestDemoServers::aTextReadsTheSessionAsTheLastLeftIt_data()
{
    // Texts run one after another by one login: each its database ("": none)
    // and text.
    QTest::addColumn<QStringList>("databases");
    QTest::addColumn<QStringList>("texts");
    // The first value of the last text's answer; null: not compared.
    QTest::addColumn<QString>("value");

    const QString count = QStringLiteral("SELECT COUNT(*) AS n FROM customers");
    // What the app sends from the home menu's studio, the studio under
    // Users and the one under Databases with no row selected, after a
    // studio in a database.
    QTest::newRow("SHOW DATABASES after a text in demo")
        << QStringList { "demo", "" } << QStringList { count, "SHOW DATABASES" } << "demo";
    QTest::newRow("SHOW PROCESSLIST after a text in demo")
        << QStringList { "demo", "" } << QStringList { count, "SHOW PROCESSLIST" } << QString();
    QTest::newRow("CREATE DATABASE after a text in demo")
        << QStringList { "demo", "", "" }
        << QStringList { count, "CREATE DATABASE demoservers_made",
               "DROP DATABASE demoservers_made" }
        << QString();
    QTest::newRow("sql_select_limit = 0 in no database")
        << QStringList { "", "" }
        << QStringList { "SET SESSION sql_select_limit = 0", "SELECT 5 AS n" } << QString();
    QTest::newRow("sql_select_limit = 0 in no database, then undone")
        << QStringList { "", "", "" }
        << QStringList { "SET SESSION sql_select_limit = 0",
               "SET SESSION sql_select_limit = DEFAULT", "SELECT 5 AS n" }
        << "5";
    QTest::newRow("FOUND_ROWS() of the text before")
        << QStringList { "demo", "" }
        << QStringList { "SELECT * FROM customers WHERE id <= 6", "SELECT FOUND_ROWS() AS n" }
        << "6";
    QTest::newRow("ROW_COUNT() and LAST_INSERT_ID() of the text before")
        << QStringList { "demo", "", "" }
        << QStringList { "CREATE TEMPORARY TABLE demoservers_rows "
                         "(id INT AUTO_INCREMENT PRIMARY KEY, n INT)",
               "INSERT INTO demo.demoservers_rows (n) VALUES (1), (2), (3)",
               "SELECT CONCAT(ROW_COUNT(), ' ', LAST_INSERT_ID()) AS n" }
        << "3 1";
    QTest::newRow("warnings of the text before")
        << QStringList { "demo", "", "" }
        << QStringList { count, "SELECT 1 / 0 AS n", "SHOW WARNINGS" } << "Warning";
}

// A text runs in the login's own session as the last text left it: in no
// database it is never refused, and nothing of the bridge's own runs on
// the session between two texts.
void TestDemoServers::aTextReadsTheSessionAsTheLastLeftIt()
{
    QFETCH(QStringList, databases);
    QFETCH(QStringList, texts);
    QFETCH(QString, value);
    const QString token = m_client->demoToken(MySql);
    QVERIFY(!token.isEmpty());
    std::shared_ptr<Reply> last;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        last = m_client->run(MySql, token, texts.at(i), databases.at(i));
        QVERIFY2(last->success(),
            qPrintable(QStringLiteral("%1: \"%2\"").arg(texts.at(i), last->message())));
    }
    if (!value.isNull())
        QCOMPARE(last->firstValue().toVariant().toString(), value);
    // The screens read the catalogue whole, whatever the texts set.
    const std::shared_ptr<Reply> catalogue
        = m_client->catalogue(token, QStringLiteral("Database"), QStringLiteral("Databases"));
    QVERIFY2(catalogue->success(), qPrintable(catalogue->message()));
    QVERIFY(!catalogue->firstValue().toString().isEmpty());
}

void TestDemoServers::aTextThatChangesTheCharacterSetHasItSetBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("SET NAMES") << "SET NAMES latin1";
    QTest::newRow("SET CHARACTER SET") << "SET CHARACTER SET latin1";
    QTest::newRow("character_set_client") << "SET character_set_client = latin1";
    QTest::newRow("character_set_connection") << "SET character_set_connection = latin1";
    QTest::newRow("character_set_results") << "SET character_set_results = latin1";
    QTest::newRow("character_set_results NULL") << "SET character_set_results = NULL";
    QTest::newRow("in a text that then fails")
        << "SET NAMES latin1; SELECT no_such_column FROM customers";
    QTest::newRow("with a result in the changed set") << "SET NAMES latin1; SELECT 'Zoë' AS n";
    // A collation of another set changes character_set_connection, which
    // MariaDB does not report by that name.
    QTest::newRow("collation_connection utf8_general_ci")
        << "SET collation_connection = 'utf8_general_ci'";
    QTest::newRow("collation_connection latin1_swedish_ci")
        << "SET collation_connection = 'latin1_swedish_ci'";
    QTest::newRow("collation_connection cp1251_general_ci")
        << "SET collation_connection = 'cp1251_general_ci'";
    QTest::newRow("character_set_client utf8mb4, collation_connection latin1_swedish_ci")
        << "SET character_set_client = utf8mb4, collation_connection = 'latin1_swedish_ci'";
}

// The bridge reads and writes its connections in utf8mb4: a text that
// leaves the connection's character set changed has it set back, and its
// reply says so; its own reply and every later one are JSON, and what a
// later text writes is read back as it was written by another login.
void TestDemoServers::aTextThatChangesTheCharacterSetHasItSetBack()
{
    QFETCH(QString, change);
    const QString name = QStringLiteral("demoservers-Zoë-ünïcode-日本-😀");
    const auto removeRows = qScopeGuard([&] {
        m_mariaDb->runAsAdmin(
            { QStringLiteral("DELETE FROM demo.customers WHERE name = '%1'").arg(name) });
    });
    const QString token = m_client->demoToken(MySql);
    QVERIFY(!token.isEmpty());
    const std::shared_ptr<Reply> changed = m_client->run(MySql, token, change);
    QVERIFY2(!changed->body.isEmpty(), "the reply is not JSON");
    QVERIFY2(changed->message().contains(QLatin1String("set it back to utf8mb4")),
        qPrintable(changed->message()));

    const std::shared_ptr<Reply> inserted = m_client->run(MySql, token,
        QStringLiteral("INSERT INTO customers (name, created) VALUES ('%1', CURRENT_DATE)")
            .arg(name));
    QVERIFY2(inserted->success(), qPrintable(inserted->message()));
    QVERIFY(!inserted->message().contains(QLatin1String("utf8mb4")));
    const std::shared_ptr<Reply> read = m_client->run(MySql, token,
        QStringLiteral("SELECT name AS n FROM customers WHERE name = '%1'").arg(name));
    QVERIFY2(read->success(), qPrintable(read->message()));
    QCOMPARE(read->firstValue().toString(), name);
    QCOMPARE(customersNamed(MySql, name), 1);
    // Byte for byte, as another login reads it.
    const std::shared_ptr<Reply> stored = m_client->run(MySql, m_client->demoToken(MySql),
        QStringLiteral("SELECT HEX(name) AS h FROM customers WHERE name LIKE 'demoservers-Zo%'"));
    QVERIFY2(stored->success(), qPrintable(stored->message()));
    QCOMPARE(
        stored->firstValue().toString(), QString::fromLatin1(name.toUtf8().toHex().toUpper()));
}

void TestDemoServers::aSetBackKeepsTheSessionsCollation_data()
{
    // Texts run one after another by one login.
    QTest::addColumn<QStringList>("texts");
    // What the last text's Message names as set back; empty: nothing is.
    QTest::addColumn<QString>("named");
    // The collation then, 'a' = 'A' and 'ß' = 'ss' in it.
    QTest::addColumn<QString>("after");

    QTest::newRow("another set's collation, then utf8mb4 in the same text")
        << QStringList { "SET collation_connection = 'latin1_swedish_ci'; "
                         "SET NAMES utf8mb4 COLLATE utf8mb4_bin" }
        << QString() << "utf8mb4_bin 0 0";
    QTest::newRow("utf8mb4 collation, then the results in another set")
        << QStringList { "SET collation_connection = 'utf8mb4_bin'",
               "SET character_set_results = latin1" }
        << "(character_set_results latin1)"
        << "utf8mb4_bin 0 0";
    QTest::newRow("utf8mb4 collation, then SET NAMES of another set")
        << QStringList { "SET collation_connection = 'utf8mb4_unicode_ci'", "SET NAMES latin1" }
        << "(character_set_client latin1, character_set_connection latin1, "
           "character_set_results latin1)"
        << "utf8mb4_unicode_ci 1 1";
    QTest::newRow("utf8mb4 collation, then another set's, in one text")
        << QStringList { "SET collation_connection = 'utf8mb4_bin'; "
                         "SET collation_connection = 'latin1_swedish_ci'" }
        << "(collation_connection latin1_swedish_ci)"
        << "utf8mb4_bin 0 0";
    QTest::newRow("SET NAMES of another set, then a utf8mb4 collation, in one text")
        << QStringList { "SET NAMES latin1; SET collation_connection = 'utf8mb4_unicode_ci'" }
        << "(character_set_client latin1, character_set_results latin1)"
        << "utf8mb4_unicode_ci 1 1";
    QTest::newRow("utf8mb4 collation, then utf8mb4's own, then another set")
        << QStringList { "SET collation_connection = 'utf8mb4_bin'", "SET NAMES utf8mb4",
               "SET character_set_connection = latin1" }
        << "(character_set_connection latin1)"
        << "utf8mb4_general_ci 1 0";
}

// A set-back puts back what the text left in another set and nothing more:
// the connection returns to the utf8mb4 collation the session was last in,
// and a text that left the set as it found it is not set back, whatever
// collation it chose.
void TestDemoServers::aSetBackKeepsTheSessionsCollation()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, named);
    QFETCH(QString, after);
    const QString token = m_client->demoToken(MySql);
    QVERIFY(!token.isEmpty());
    std::shared_ptr<Reply> last;
    for (const QString &text : std::as_const(texts)) {
        last = m_client->run(MySql, token, text);
        QVERIFY2(last->success(), qPrintable(last->message()));
    }
    if (named.isEmpty()) {
        QCOMPARE(last->message(), QStringLiteral("0 rows affected."));
    } else {
        QVERIFY2(last->message().contains(named + QStringLiteral("; the demo bridge")),
            qPrintable(last->message()));
        QVERIFY2(last->message().endsWith(QLatin1String("and set it back to utf8mb4.")),
            qPrintable(last->message()));
    }
    const std::shared_ptr<Reply> state = m_client->run(MySql, token,
        QStringLiteral("SELECT CONCAT(@@collation_connection, ' ', 'a' = 'A', ' ', "
                       "'ß' = 'ss') AS n"));
    QVERIFY2(state->success(), qPrintable(state->message()));
    QCOMPARE(state->firstValue().toString(), after);
    QCOMPARE(state->message(), QStringLiteral("1 row returned."));
}

// A connection to a database that another login holds (ALTER DATABASE
// inside an open transaction) waits no longer than the call's bound, and
// another login's call sent meanwhile is answered right after; once the
// database is free, the login connects to it.
void TestDemoServers::aConnectionBehindALockKeepsToTheBound()
{
    constexpr int BoundMs = 2000;
    // Generous: a loaded machine answers late, never early.
    const int margin = testTimeout() / 4;
    BridgeProgram program;
    const quint16 port = program.start(
        { QStringLiteral("--statement-seconds"), QString::number(BoundMs / 1000) });
    QVERIFY(port);
    Client client(port);
    QVERIFY(client.logIn());
    HeldDatabase held(*m_postgreSql);
    QString error;
    QVERIFY2(held.hold(client, &error), qPrintable(error));
    const QString waiting = client.demoToken(PostgreSql);
    const QString other = client.demoToken(MySql);
    QVERIFY(!waiting.isEmpty() && !other.isEmpty());

    const std::shared_ptr<Reply> connecting = client.execute(
        PostgreSql, waiting, QStringLiteral("SELECT 1 AS n"), QLatin1String(HeldDatabase::Name));
    QTest::qWait(500);
    const std::shared_ptr<Reply> asked
        = client.execute(MySql, other, QStringLiteral("SELECT 1 AS n"));
    const bool answered = QTest::qWaitFor(
        [&] { return connecting->answered() && asked->answered(); }, BoundMs + margin);
    qInfo("the connection's call ended after %.2f s; the other login's SELECT 1, sent 0.5 s "
          "later, waited %.2f s",
        connecting->milliseconds / 1000.0, asked->milliseconds / 1000.0);
    QVERIFY2(answered, "no reply within the bound");
    QVERIFY(!connecting->success());
    QCOMPARE(connecting->message(), CallBound::timeMessage(BoundMs));
    QVERIFY2(asked->success(), qPrintable(asked->message()));

    QVERIFY(held.release(client));
    const std::shared_ptr<Reply> after = client.run(
        PostgreSql, waiting, QStringLiteral("SELECT 1 AS n"), QLatin1String(HeldDatabase::Name));
    QVERIFY2(after->success(), qPrintable(after->message()));
}

// A bridge told to stop while a login waits to connect to a held database
// ends in order, at once, rather than by its hard stop.
void TestDemoServers::aBridgeStoppedDuringAConnectionEndsInOrder()
{
    BridgeProgram program;
    const quint16 port = program.start({});
    QVERIFY(port);
    Client client(port);
    QVERIFY(client.logIn());
    HeldDatabase held(*m_postgreSql);
    QString error;
    QVERIFY2(held.hold(client, &error), qPrintable(error));
    const QString waiting = client.demoToken(PostgreSql);
    QVERIFY(!waiting.isEmpty());
    const std::shared_ptr<Reply> connecting = client.execute(
        PostgreSql, waiting, QStringLiteral("SELECT 1 AS n"), QLatin1String(HeldDatabase::Name));
    QTest::qWait(1000);
    QVERIFY(!connecting->answered());

    QElapsedTimer clock;
    clock.start();
    program.process().terminate();
    QVERIFY(program.process().waitForFinished(testTimeout()));
    qInfo("the bridge ended %.2f s after it was told to stop, with exit code %d",
        clock.elapsed() / 1000.0, program.process().exitCode());
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
}

// A login that LISTENs has the notifications the server sends it taken and
// dropped: the studio shows none, and the bridge's memory does not keep
// them.
void TestDemoServers::notificationsAreDropped()
{
    constexpr int Calls = 3;
    constexpr int Notifications = 10000;
    constexpr int Payload = 7000;
    m_demo->setBounds(testTimeout(), 0);
    const QString token = m_client->demoToken(PostgreSql);
    QVERIFY(!token.isEmpty());
    const std::shared_ptr<Reply> listening
        = m_client->run(PostgreSql, token, QStringLiteral("LISTEN demoservers"));
    QVERIFY2(listening->success(), qPrintable(listening->message()));
    const qint64 before = residentBytes();
    for (int call = 0; call < Calls; ++call) {
        const std::shared_ptr<Reply> reply = m_client->run(PostgreSql, token,
            QStringLiteral("SELECT count(pg_notify('demoservers', repeat('y', %1) || i)) AS n "
                           "FROM generate_series(%2, %3) i")
                .arg(Payload)
                .arg(call * Notifications)
                .arg((call + 1) * Notifications - 1));
        QVERIFY2(reply->success(), qPrintable(reply->message()));
        QCOMPARE(reply->firstValue().toInt(), Notifications);
    }
    const std::shared_ptr<Reply> after
        = m_client->run(PostgreSql, token, QStringLiteral("SELECT 1 AS n"));
    QVERIFY2(after->success(), qPrintable(after->message()));
    const qint64 grown = residentBytes() - before;
    const qint64 sent = qint64(Calls) * Notifications * Payload;
    qInfo("%.1f MB of notifications sent; the process grew by %.1f MB", sent / 1048576.0,
        grown / 1048576.0);
#ifdef OSTRADA_ADDRESS_SANITIZER
    QSKIP("AddressSanitizer keeps freed memory in quarantine: no figure of memory to check");
#endif
    QVERIFY2(grown < sent / 4, qPrintable(QString::number(grown)));
}

void TestDemoServers::namesNoServerWouldTakeAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("user"); // {admin}: the administrator's name
    // Whether the administrator's password goes with it (else the demo's).
    QTest::addColumn<bool>("adminPassword");
    QTest::addColumn<QString>("refusal"); // {user}: the user name as sent

    const QChar nul(0);
    for (const QString &kind : { MySql, PostgreSql }) {
        QTest::addRow("%s, an empty name", qPrintable(kind))
            << kind << "" << true << LoginName::emptyMessage();
        QTest::addRow("%s, the administrator and a NUL", qPrintable(kind))
            << kind << QStringLiteral("{admin}") + nul << true << LoginName::controlMessage();
        QTest::addRow("%s, the administrator after a NUL", qPrintable(kind))
            << kind << nul + QStringLiteral("{admin}") << true << LoginName::controlMessage();
        QTest::addRow("%s, the demo's user and a line break", qPrintable(kind))
            << kind << "demo\n"
            << false << LoginName::controlMessage();
        QTest::addRow("%s, a tab", qPrintable(kind))
            << kind << "de\tmo" << false << LoginName::controlMessage();
    }
    QTest::newRow("MySQL, mariadb.sys and a NUL")
        << MySql << QStringLiteral("mariadb.sys") + nul << false << LoginName::controlMessage();
    QTest::newRow("MySQL, the administrator quoted")
        << MySql << "'{admin}'" << true << MySqlDemoService::administratorMessage("{user}");
    QTest::newRow("MySQL, mariadb.sys quoted")
        << MySql << "'mariadb.sys'" << false << MySqlDemoService::administratorMessage("{user}");
    QTest::newRow("MySQL, an empty name quoted")
        << MySql << "''" << true << LoginName::emptyMessage();
}

// A module login's user name is checked as the server would read it: the
// client libraries cut it at a NUL and log in in an empty one as the user
// that runs the bridge, and MariaDB takes a pair of single quotes off it.
// An empty name, one with a control character and an administrator's
// however written are refused before any connection, with a reply that
// names no one but what was sent, whatever the password; the demo's own
// login goes on working.
void TestDemoServers::namesNoServerWouldTakeAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, user);
    QFETCH(bool, adminPassword);
    QFETCH(QString, refusal);
    const QString admin = kind == MySql ? m_mariaDb->adminUser() : m_postgreSql->adminUser();
    user.replace(QStringLiteral("{admin}"), admin);
    refusal.replace(QStringLiteral("{user}"), user);
    const std::shared_ptr<Reply> reply = m_client->logIn(kind, user,
        adminPassword
            ? (kind == MySql ? m_mariaDb->adminPassword() : m_postgreSql->adminPassword())
            : demoServer(kind).password);
    QVERIFY(reply->answered());
    QVERIFY2(!reply->success(), "logged in");
    QCOMPARE(reply->message(), refusal);
    if (!user.contains(admin))
        QVERIFY2(!reply->message().contains(admin), qPrintable(reply->message()));
    QVERIFY(!m_client->demoToken(kind).isEmpty());
}

QTEST_MAIN(TestDemoServers)
#include "tst_demoservers.moc"
