/*
 * Builds the fixed demo data set, serializes it into the JSON lists the vendor site serves, and
 * looks up the server a module login names. standard() fills in the version, the bridge login's
 * credentials, the videos and nine servers, one per kind. DemoBridge publishes videoList and
 * demoServers and checks module-login passwords against findServer's match.
 */
#include "demo/bridge/DemoData.h"

#include <QJsonObject>

DemoData DemoData::standard()
{
    DemoData data;
    data.version = QStringLiteral("1.6.0");
    data.user = QStringLiteral("demo");
    data.password = QStringLiteral("ostrada");
    const QString site = QStringLiteral("https://www.ostrada.example/videos/");
    data.videos = {
        { QStringLiteral("Getting started"), site + QStringLiteral("getting-started") },
        { QStringLiteral("Registering a bridge"), site + QStringLiteral("bridges") },
        { QStringLiteral("Working with MySQL"), site + QStringLiteral("mysql") },
    };
    const QString host = QStringLiteral("127.0.0.1");
    const QString user = QStringLiteral("demo");
    // Each kind number here matches one entry of DemoBridge's login table, so findServer can find
    // the server a login names. The trailing true on kind 8 places it on the bridge itself.
    data.servers = {
        // A MySQL server's "database" is its connection's character set.
        { 1, QStringLiteral("Demo MySQL"), host, 3306, user, QStringLiteral("mysql-demo"),
            QStringLiteral("utf8mb4"), {}, false, false },
        { 2, QStringLiteral("Demo SQL Server"), host, 1433, user, QStringLiteral("sqlserver-demo"),
            {}, {}, false, false },
        { 3, QStringLiteral("Demo Oracle"), QStringLiteral("127.0.0.1:1521/XEPDB1"), 1521, user,
            QStringLiteral("oracle-demo"), {}, {}, false, false },
        { 4, QStringLiteral("Demo PostgreSQL"), host, 5432, user,
            QStringLiteral("postgresql-demo"), QStringLiteral("demo"), {}, false, false },
        { 5, QStringLiteral("Demo DB2"), host, 50000, user, QStringLiteral("db2-demo"),
            QStringLiteral("SAMPLE"), {}, false, false },
        { 6, QStringLiteral("Demo Windows"), QStringLiteral("DEMO-PC"), 0, user,
            QStringLiteral("windows-demo"), {}, QStringLiteral("DEMO"), false, false },
        { 7, QStringLiteral("Demo TFS"),
            QStringLiteral("http://127.0.0.1:8080/tfs/DefaultCollection"), 8080, user,
            QStringLiteral("tfs-demo"), {}, {}, false, false },
        // The demo machine's bridge is the demo bridge itself.
        { 8, QStringLiteral("Demo Visual Studio"), host, 0, user,
            QStringLiteral("visualstudio-demo"), {}, {}, false, false, true },
        // An Access database is a file on the bridge's machine (the one the
        // bridge's file service lists), opened by Access's default user; its
        // "database" is the database password, here none.
        { 9, QStringLiteral("Demo Access"), QStringLiteral("C:\\Demo\\Northwind.accdb"), 0,
            QStringLiteral("Admin"), QStringLiteral("access-demo"), {}, {}, false, false },
    };
    return data;
}

QJsonArray DemoData::videoList() const
{
    QJsonArray list;
    for (const Video &video : videos)
        list.append(QJsonObject {
            { QStringLiteral("name"), video.name }, { QStringLiteral("url"), video.url } });
    return list;
}

QJsonArray DemoData::demoServers(const QString &host, quint16 port) const
{
    // The first element describes the bridge: the given host and port, a 30 s timeout and the
    // bridge login's user and password.
    QJsonArray list { QJsonObject {
        { QStringLiteral("RType"), QStringLiteral("Bridge") },
        { QStringLiteral("server"), host },
        { QStringLiteral("port"), int(port) },
        { QStringLiteral("timeout"), 30 },
        { QStringLiteral("userid"), user },
        { QStringLiteral("password"), password },
        { QStringLiteral("ssl"), false },
    } };
    for (const Server &server : servers) {
        QJsonObject element { { QStringLiteral("RType"), QStringLiteral("Server") },
            { QStringLiteral("name"), server.name }, { QStringLiteral("type"), server.type },
            { QStringLiteral("server"), server.server }, { QStringLiteral("user"), server.user },
            { QStringLiteral("password"), server.password },
            { QStringLiteral("database"), server.database },
            { QStringLiteral("domain"), server.domain },
            { QStringLiteral("winauth"), server.winauth }, { QStringLiteral("ssl"), server.ssl } };
        // A server on the bridge takes the bridge's host and port. Otherwise a port is added only
        // when it is positive, so kinds 6 and 9, whose port is 0, send no port key.
        if (server.onBridge) {
            element.insert(QStringLiteral("server"), host);
            element.insert(QStringLiteral("port"), int(port));
        } else if (server.port > 0) {
            element.insert(QStringLiteral("port"), server.port);
        }
        list.append(element);
    }
    return list;
}

const DemoData::Server *DemoData::findServer(
    int type, const QString &server, const QString &user) const
{
    // A linear, case-sensitive search that returns the first match. The pointer stays valid while
    // this DemoData lives and its servers list is unchanged.
    for (const Server &candidate : servers) {
        if (candidate.type == type && candidate.server == server && candidate.user == user)
            return &candidate;
    }
    return nullptr;
}
