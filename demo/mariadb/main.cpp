// ostrada-mariadb: starts and stops the one MariaDB server of a test run
// (the CTest fixture "mariadb"). `start STATE` leaves a server with the demo
// database running and writes where it is to STATE; the test programs find
// it there through OSTRADA_MARIADB_STATE. `stop STATE` stops it and removes
// its folder and STATE. `template FOLDER` makes the data folder that every
// start copies (a build step); without MariaDB it only says so, and starts
// make their folder themselves.
#include "demo/mysql/MariaDbServer.h"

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
            "usage: ostrada-mariadb start|stop STATE-FILE\n"
            "       ostrada-mariadb template FOLDER\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    if (arguments.at(1) == QLatin1String("template")) {
        QString error;
        if (!MariaDbServer::makeTemplate(arguments.at(2), &error)) {
            std::fprintf(stderr,
                "ostrada-mariadb: no template of the MariaDB data folder (%s); every start "
                "makes its own.\n",
                qPrintable(error));
            return 0;
        }
        std::printf("MariaDB data folder template made in %lld ms\n",
            static_cast<long long>(clock.elapsed()));
        return 0;
    }
    const QString stateFile = arguments.at(2);
    if (arguments.at(1) == QLatin1String("stop")) {
        QString error;
        if (!MariaDbServer::stopDetached(stateFile, &error)) {
            std::fprintf(stderr, "ostrada-mariadb: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("MariaDB stopped\n");
        return 0;
    }
    MariaDbServer server;
    if (!server.startDetached(stateFile)) {
        std::fprintf(stderr, "ostrada-mariadb: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("MariaDB on %s, ready after %lld ms%s\n", qPrintable(server.socketPath()),
        static_cast<long long>(clock.elapsed()),
        server.startedFromTemplate() ? " (data folder copied from the template)" : "");
    return 0;
}
