// The TFS work-item form opened while its six look-ups answer late: the time
// from Add to the form being made, and the longest the GUI thread went
// without serving a 1 ms timer meanwhile (its own time: time spent waiting
// for a processor is left out). The look-ups are delayed by the demo bridge;
// the argument is the delay in milliseconds. The goal is a gap under 10 ms
// while they are on their way: they are fetched before the form is built,
// never waited for on the GUI thread. A screen keeps the types, users, areas
// and iterations it was given and asks only the states and reasons again;
// on a new screen all six are asked, and lookups_before_form counts the
// fewest of them that had reached the bridge before a form was made.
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

    // The work items left and opened again: a new screen, which asks all
    // six.
    bool reopen()
    {
        m_app.navigation()->pop(false);
        m_screen = m_app.open(QStringLiteral("WorkItems"), SCREEN_TFS_WORKITEM_ID);
        return m_screen != nullptr;
    }

    struct Opening
    {
        bool made = false;
        double seconds = 0;
        double longestGapMs = 0;
        int askedBeforeForm = 0;
    };

    // Add, until the form is made.
    Opening open()
    {
        Opening opening;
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
        QObject::connect(&m_app.demo.bridge()->http(), &BridgeDouble::requestArrived, &loop,
            [&](const BridgeDouble::Request &request) {
                if (!controller->lastDetailViewController() && LookUps.contains(request.method()))
                    ++opening.askedBeforeForm;
            });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        if (!ModuleWindow::press(m_screen, BUTTON_ADD))
            return opening;
        clock.start();
        timer.start();
        loop.exec();
        opening.seconds = double(clock.nsecsElapsed()) / 1e9;
        opening.longestGapMs = double(longest) / 1e6;
        const bool made = controller->lastDetailViewController() != nullptr;
        m_screen->dismissPopup();
        opening.made = made && QTest::qWaitFor([this] { return !m_screen->popupController(); });
        return opening;
    }

private:
    FreshAppRoot m_appRoot;
    TfsWindow m_app;
    MainCollectionViewController *m_screen = nullptr;
};

Setting *setting = nullptr;

// Opens the form once an iteration, with the look-ups answered late; on a
// new screen each time (`newScreen`), all six look-ups go out at once.
void openForms(benchmark::State &state, bool newScreen)
{
    setting->delayLookUps(int(state.range(0)));
    std::vector<double> gaps;
    int fewestAsked = int(LookUps.size());
    for (auto _ : state) {
        if (newScreen && !setting->reopen()) {
            state.SkipWithError("the work items did not open again");
            return;
        }
        const Setting::Opening opening = setting->open();
        if (!opening.made) {
            state.SkipWithError("the form was not made");
            return;
        }
        state.SetIterationTime(opening.seconds);
        gaps.push_back(opening.longestGapMs);
        fewestAsked = std::min(fewestAsked, opening.askedBeforeForm);
    }
    state.counters["median_gap_ms"] = medianOf(gaps);
    state.counters["max_gap_ms"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    if (newScreen)
        state.counters["lookups_before_form"] = fewestAsked;
}

void BM_WorkItemFormWithLateLookUps(benchmark::State &state)
{
    openForms(state, false);
}
BENCHMARK(BM_WorkItemFormWithLateLookUps)
    ->Arg(0)
    ->Arg(200)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Each form on a new screen: all six look-ups late at once.
void BM_WorkItemFormOnNewScreen(benchmark::State &state)
{
    openForms(state, true);
}
BENCHMARK(BM_WorkItemFormOnNewScreen)
    ->Arg(400)
    ->Iterations(5)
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
