#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

// What the demo bridge serves: the version it reports, the user of its
// bridge login, the tutorial videos of the vendor's site and one demo server
// of each of the nine kinds with the credentials a module login must bring.
// A plain value; any thread.
class DemoData
{
public:
    struct Server
    {
        int type = 0; // 1 MySQL ... 9 Access, the app's Server.type codes
        QString name;
        QString server;
        int port = 0;
        QString user;
        QString password; // in the clear: the import encrypts it, a login must bring it
        QString database;
        QString domain;
        bool winauth = false;
        bool ssl = false;
        // The machine's own bridge is the demo bridge (Visual Studio): the
        // import gives it the bridge's address and port.
        bool onBridge = false;
    };

    struct Video
    {
        QString name;
        QString url;
    };

    // The data set that `make run` serves.
    static DemoData standard();

    QString version; // answered to the version check
    QString user; // the bridge login
    QString password; // in the clear; the app sends its MD5 digest
    QList<Video> videos;
    QList<Server> servers;

    // GET process/api/link/videos: [{"name", "url"}, ...].
    QJsonArray videoList() const;
    // GET process/api/link/DemoServers: first the bridge at host:port with
    // the demo user and password, then the servers.
    QJsonArray demoServers(const QString &host, quint16 port) const;
    // The server of a module login, by kind, host and user; nullptr when none.
    const Server *findServer(int type, const QString &server, const QString &user) const;
};
