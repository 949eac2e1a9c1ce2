// The TFS work-item form opened while its six look-ups answer late: the time
// from Add to the form being made, and the longest the GUI thread went
// without serving a 1 ms timer meanwhile (its own time: time spent waiting
// for a processor is left out). The look-ups are delayed by the demo bridge;
// the argument is the delay in milliseconds.
#include "BenchSupport.h"

#include "modules/tfs/TFSScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "support/FreshAppRoot.h"
#include "tfs/TfsWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QTimer>

#include <cstdio>

namespace {

const QStringList LookUps { "GetWorkItemTypes", "GetAssignedTo", "GetAreas", "GetIterations",
    "GetStates", "GetReasons" };

class Setting
{
public:
    bool start()
    {
        if (!m_appRoot.setUp())
            return false;
        TfsWindow::registerEverything();
        if (!m_app.start())
            return false;
        m_screen = m_app.walk(TfsWindow::inProject()
            + QStringList { QStringLiteral("WorkItems>SCREEN_TFS_WORKITEM_ID") });
        return m_screen != nullptr;
    }

    void stop() { m_app.stop(); }

    void delayLookUps(int milliseconds)
    {
        const QString workItem = TfsDemoService::serviceType(QStringLiteral("WorkItem"));
        const QString server = TfsDemoService::serviceType(QStringLiteral("Server"));
        for (const QString &method : LookUps) {
            const bool onServer
                = method == QLatin1String("GetAreas") || method == QLatin1String("GetIterations");
            m_app.demo.bridge()->http().fault(
                onServer ? server : workItem, method, BridgeDouble::Fault::Delay, milliseconds);
        }
    }

    // Add, until the form is made; false when it is not.
    bool open(double *seconds, double *longestGapMs)
    {
        BaseDataController *controller = m_screen->dataController();
        controller->setLastDetailViewController(nullptr);
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 lastWaited = runQueueWait();
        qint64 longest = 0;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QEventLoop loop;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            if (controller->lastDetailViewController()) {
                loop.quit();
                return;
            }
            const qint64 now = clock.nsecsElapsed();
            const qint64 waited = runQueueWait();
            longest = std::max(longest, (now - last) - (waited - lastWaited));
            last = now;
            lastWaited = waited;
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        if (!ModuleWindow::press(m_screen, BUTTON_ADD))
            return false;
        clock.start();
        timer.start();
        loop.exec();
        *seconds = double(clock.nsecsElapsed()) / 1e9;
        *longestGapMs = double(longest) / 1e6;
        const bool made = controller->lastDetailViewController() != nullptr;
        m_screen->dismissPopup();
        return made && QTest::qWaitFor([this] { return !m_screen->popupController(); });
    }

private:
    FreshAppRoot m_appRoot;
    TfsWindow m_app;
    MainCollectionViewController *m_screen = nullptr;
};

Setting *setting = nullptr;

void BM_WorkItemFormWithLateLookUps(benchmark::State &state)
{
    setting->delayLookUps(int(state.range(0)));
    std::vector<double> gaps;
    for (auto _ : state) {
        double seconds = 0;
        double gap = 0;
        if (!setting->open(&seconds, &gap)) {
            state.SkipWithError("the form was not made");
            return;
        }
        state.SetIterationTime(seconds);
        gaps.push_back(gap);
    }
    state.counters["median_gap_ms"] = medianOf(gaps);
    state.counters["max_gap_ms"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
}
BENCHMARK(BM_WorkItemFormWithLateLookUps)
    ->Arg(0)
    ->Arg(200)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_tfsworkitemform"));
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    Setting prepared;
    if (!prepared.start()) {
        std::fprintf(stderr, "bench_tfsworkitemform: the work items did not open\n");
        prepared.stop();
        return 1;
    }
    setting = &prepared;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    prepared.stop();
    return 0;
}
