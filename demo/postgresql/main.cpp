// ostrada-postgresql: starts and stops the one PostgreSQL server of a test
// run (the CTest fixture "postgresql"). `start STATE` leaves a server with
// the demo database running and writes where it is to STATE; the test
// programs find it there through OSTRADA_POSTGRESQL_STATE. `stop STATE`
// stops it and removes its folder and STATE.
#include "demo/postgresql/PostgreSqlServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3
        || (arguments.at(1) != QLatin1String("start")
            && arguments.at(1) != QLatin1String("stop"))) {
        std::fprintf(stderr, "usage: ostrada-postgresql start|stop STATE-FILE\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    const QString stateFile = arguments.at(2);
    if (arguments.at(1) == QLatin1String("stop")) {
        QString error;
        if (!PostgreSqlServer::stopDetached(stateFile, &error)) {
            std::fprintf(stderr, "ostrada-postgresql: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("PostgreSQL stopped\n");
        return 0;
    }
    PostgreSqlServer server;
    if (!server.startDetached(stateFile)) {
        std::fprintf(stderr, "ostrada-postgresql: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("PostgreSQL on %s, ready after %lld ms\n", qPrintable(server.socketFolder()),
        static_cast<long long>(clock.elapsed()));
    return 0;
}
