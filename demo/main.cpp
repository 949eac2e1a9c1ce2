// ostrada-demobridge: the demo bridge as a program of its own, for `make run`
// and for trying the app by hand. It serves until it is told to stop (SIGINT,
// SIGTERM or SIGHUP) and then closes its port. Every module's service
// (DemoServices) starts before it listens and stops after it: the MySQL
// service's server is a MariaDB server of its own (MariaDbServer), or the
// test run's when OSTRADA_MARIADB_STATE names one.
#include "demo/DemoServices.h"
#include "demo/bridge/DemoBridge.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = { -1, -1 };

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// The stop signals end the event loop, so that the bridge (and whatever it
// started) shuts down in order.
bool quitOnSignals(QCoreApplication &app)
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : { SIGINT, SIGTERM, SIGHUP })
        ::sigaction(signal, &action, nullptr);
    return true;
}

bool writePortFile(const QString &path, quint16 port)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(port) + '\n') > 0
        && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostrada-demobridge"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A bridge with demo data on 127.0.0.1 to try Ostrada on. Point the app's vendor "
        "address at it (OSTRADA_VENDOR_BASE_ADDRESS) and import the demo servers. Its MySQL "
        "server is a MariaDB server of its own, on a private socket, with a demo database."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("The port to listen on; 0 (the default) takes any free port."),
        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption portFileOption(QStringLiteral("port-file"),
        QStringLiteral("Writes the port to this file once the bridge listens."),
        QStringLiteral("file"));
    const QCommandLineOption parentOption(QStringLiteral("exit-with-parent"),
        QStringLiteral("Stops when the process that started it ends, however it ends."));
    parser.addOptions({ portOption, portFileOption, parentOption });
    parser.process(app);

    if (parser.isSet(parentOption)) {
        const pid_t parent = ::getppid();
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            return 1; // the parent is already gone
    }
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(
            stderr, "ostrada-demobridge: not a port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    if (!quitOnSignals(app)) {
        std::perror("ostrada-demobridge: cannot watch for stop signals");
        return 1;
    }

    DemoBridge bridge;
    // It may serve for hours: keep no copy of every request.
    bridge.http().setRecording(false);
    const DemoServices services(bridge);
    for (const QString &note : services.notes())
        std::printf("%s\n", qPrintable(note));
    for (const QString &problem : services.problems())
        std::fprintf(stderr, "ostrada-demobridge: %s\n", qPrintable(problem));
    if (!bridge.listen(quint16(port))) {
        std::fprintf(
            stderr, "ostrada-demobridge: cannot listen on 127.0.0.1:%u (in use?)\n", port);
        return 1;
    }
    if (parser.isSet(portFileOption)
        && !writePortFile(parser.value(portFileOption), bridge.port())) {
        std::fprintf(stderr, "ostrada-demobridge: cannot write the port file %s\n",
            qPrintable(parser.value(portFileOption)));
        return 1;
    }
    std::printf("Demo bridge on %s (user \"%s\", password \"%s\")\n", qPrintable(bridge.baseUrl()),
        qPrintable(bridge.data().user), qPrintable(bridge.data().password));
    std::fflush(stdout);
    return app.exec();
}
