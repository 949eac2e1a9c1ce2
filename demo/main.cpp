// ostrada-demobridge: the demo bridge as a program of its own, for `make run`
// and for trying the app by hand. It serves until it is told to stop (SIGINT,
// SIGTERM or SIGHUP) and then closes its port, within a few seconds whatever
// a statement is doing. Every module's service (DemoServices) starts before
// it listens and stops after it: the MySQL service's server is a MariaDB
// server of its own (MariaDbServer), or the test run's when
// OSTRADA_MARIADB_STATE names one.
#include "demo/DemoServices.h"
#include "demo/bridge/CallBound.h"
#include "demo/bridge/DemoBridge.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace {

// How long the bridge may take to stop once told to: past it, the process
// ends at once, and the servers it started end with it (ServerProcess).
constexpr int HardStopSeconds = 5;

int signalPipe[2] = { -1, -1 };

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Waits up to `milliseconds` (-1: for ever) until `fd` can be read.
bool readable(int fd, int milliseconds)
{
    pollfd watched { fd, POLLIN, 0 };
    for (;;) {
        const int ready = ::poll(&watched, 1, milliseconds);
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

// The stop signals end the event loop, so that the bridge (and whatever it
// started) shuts down in order. They are heard on a thread of their own, as
// a statement may hold the bridge's thread: every statement is stopped at
// once (CallBound::stopAll), and a bridge that has not ended within
// HardStopSeconds is ended.
class StopSignals
{
public:
    ~StopSignals()
    {
        if (!m_thread.joinable())
            return;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_ended[1], &byte, 1);
        m_thread.join();
    }

    bool start(QCoreApplication &app)
    {
        if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(m_ended, O_CLOEXEC) != 0)
            return false;
        m_thread = std::thread([this, &app] { watch(app); });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        for (int signal : { SIGINT, SIGTERM, SIGHUP })
            ::sigaction(signal, &action, nullptr);
        return true;
    }

private:
    void watch(QCoreApplication &app)
    {
        pollfd watched[2] = { { signalPipe[0], POLLIN, 0 }, { m_ended[0], POLLIN, 0 } };
        while (::poll(watched, 2, -1) < 0 && errno == EINTR) { }
        if (watched[1].revents != 0)
            return; // the program ended by itself
        CallBound::stopAll();
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
        if (readable(m_ended[0], HardStopSeconds * 1000))
            return;
        std::fprintf(
            stderr, "ostrada-demobridge: not stopped after %d s; ending it\n", HardStopSeconds);
        ::_exit(1);
    }

    int m_ended[2] = { -1, -1 };
    std::thread m_thread;
};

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
    const QCommandLineOption statementOption(QStringLiteral("statement-seconds"),
        QStringLiteral("How long the statements of one call may run before they are stopped, "
                       "as a server's statement time-out stops them (default %1).")
            .arg(CallBound::DefaultSeconds),
        QStringLiteral("seconds"), QString::number(CallBound::DefaultSeconds));
    parser.addOptions({ portOption, portFileOption, parentOption, statementOption });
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
    bool secondsOk = false;
    const double seconds = parser.value(statementOption).toDouble(&secondsOk);
    if (!secondsOk || !(seconds > 0) || seconds > 3600) {
        std::fprintf(stderr,
            "ostrada-demobridge: not a number of seconds above 0 and at most 3600: %s\n",
            qPrintable(parser.value(statementOption)));
        return 2;
    }
    StopSignals stopSignals;
    if (!stopSignals.start(app)) {
        std::perror("ostrada-demobridge: cannot watch for stop signals");
        return 1;
    }

    DemoBridge bridge;
    bridge.setBounds(int(seconds * 1000), CallBound::DefaultReplyBytes);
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
