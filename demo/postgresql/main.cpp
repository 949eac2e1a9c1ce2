// ostrada-postgresql: starts and stops the one PostgreSQL server of a test
// run (the CTest fixture "postgresql"). `start STATE` leaves a server with
// the demo database running and writes where it is to STATE; the test
// programs find it there through OSTRADA_POSTGRESQL_STATE. `stop STATE`
// stops it and removes its folder and STATE. `template FOLDER` makes the
// cluster that each start copies (the build does, once).
#include "demo/postgresql/PostgreSqlServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3
        || (arguments.at(1) != QLatin1String("start") && arguments.at(1) != QLatin1String("stop")
            && arguments.at(1) != QLatin1String("template"))) {
        std::fprintf(stderr,
            "usage: ostrada-postgresql start|stop STATE-FILE\n"
            "       ostrada-postgresql template FOLDER\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    const QString stateFile = arguments.at(2);
    if (arguments.at(1) == QLatin1String("template")) {
        QString error;
        if (!PostgreSqlServer::makeTemplate(stateFile, &error)) {
            std::fprintf(stderr, "ostrada-postgresql: %s\n", qPrintable(error));
            return 1;
        }
        std::printf(
            "PostgreSQL template made in %lld ms\n", static_cast<long long>(clock.elapsed()));
        return 0;
    }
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
    std::printf("PostgreSQL on %s, ready after %lld ms (%s)\n", qPrintable(server.socketFolder()),
        static_cast<long long>(clock.elapsed()),
        server.startedFromTemplate() ? "from the template" : "a new cluster");
    return 0;
}
