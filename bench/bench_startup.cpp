// Start-up: the time from starting a process to its first frame on screen,
// for the app (its launch image, shown while the start-up pause still runs)
// against a bare Qt window of the phone's size. Each program ends itself once
// its first frame has been drawn, so the time to its exit is the time to that
// frame. Both are started in turns, and each run prints the ratio of the
// medians.
//
// The programs need a display: without DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM the benchmark starts a private Xvfb when one is installed,
// else it falls back to the offscreen platform (which draws into memory).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The bare window: a plain widget that ends the process after its first
// paint, exactly as the app's launch screen does under the benchmark.
class BareWindow : public QWidget
{
protected:
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Paint) {
            QTimer::singleShot(0, [] {
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return handled;
    }
};

int runBareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(375, 667);
    window.show();
    return app.exec();
}

QString selfPath;
QProcessEnvironment environment;
QString platformInUse;

// A private X server for the programs when the machine has no display.
class PrivateDisplay
{
public:
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        m_server.start(xvfb,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x1024x24") });
        if (!m_server.waitForStarted(10000))
            return false;
        while (!m_server.canReadLine()) {
            if (!m_server.waitForReadyRead(10000))
                return false;
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
        return true;
    }
    QString display() const { return m_display; }
    ~PrivateDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }

private:
    QProcess m_server;
    QString m_display;
};

// Milliseconds from start to exit, or nothing when the program failed.
std::optional<double> timeToFirstFrame(
    const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return clock.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_FirstFrame(benchmark::State &state)
{
    std::vector<double> bare;
    std::vector<double> app;
    for (auto _ : state) {
        // A fresh application root each time: every run is a first start.
        QTemporaryDir root;
        QProcessEnvironment appEnvironment = environment;
        appEnvironment.insert(QStringLiteral("OSTRADA_ROOT"), root.path());
        appEnvironment.insert(QStringLiteral("OSTRADA_EXIT_AT_FIRST_FRAME"), QStringLiteral("1"));
        const auto bareTime
            = timeToFirstFrame(selfPath, { QStringLiteral("--bare-window") }, environment);
        const auto appTime = timeToFirstFrame(QStringLiteral(OSTRADA_BINARY_DIR "/ostrada"),
            { QStringLiteral("--phone") }, appEnvironment);
        if (!bareTime || !appTime) {
            state.SkipWithError("a program did not reach its first frame");
            return;
        }
        bare.push_back(*bareTime);
        app.push_back(*appTime);
        state.SetIterationTime(*appTime / 1000);
    }
    const double bareMedian = median(bare);
    const double appMedian = median(app);
    state.counters["bare_ms"] = bareMedian;
    state.counters["app_ms"] = appMedian;
    state.counters["ratio"] = appMedian / bareMedian;
    state.SetLabel(platformInUse.toStdString());
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0)
        return runBareWindow(argc, argv);

    QCoreApplication app(argc, argv);
    selfPath = QCoreApplication::applicationFilePath();
    environment = QProcessEnvironment::systemEnvironment();
    QTemporaryDir runtime;
    if (environment.value(QStringLiteral("XDG_RUNTIME_DIR")).isEmpty() && runtime.isValid()) {
        QFile::setPermissions(
            runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    }
    PrivateDisplay privateDisplay;
    const bool hasDisplay = !environment.value(QStringLiteral("DISPLAY")).isEmpty()
        || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        || !environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty();
    if (!hasDisplay) {
        if (privateDisplay.start()) {
            environment.insert(QStringLiteral("DISPLAY"), privateDisplay.display());
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        } else {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
    }
    platformInUse = environment.value(QStringLiteral("QT_QPA_PLATFORM"),
        environment.contains(QStringLiteral("WAYLAND_DISPLAY")) ? QStringLiteral("wayland")
                                                                : QStringLiteral("xcb"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
