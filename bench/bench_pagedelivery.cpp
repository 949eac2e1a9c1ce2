// How long the GUI thread is kept from its events while a large paged reply
// comes in through the real client and is loaded into a column grid, as a
// page load does it (the data controller takes the page, the grid reloads,
// the first viewport is painted, all in the reply's handler). A 1 ms timer
// ticks on the GUI thread for the whole call; the longest gap between two
// ticks is the longest the window would freeze. From each gap the thread's
// own wait for a processor (its run-queue delay, from the kernel's
// schedstat) is taken out: what other work on the machine adds is not the
// app's. The same ticks with nothing else to do give the floor. The bridge
// double answers from its own thread, so that making and sending the reply
// costs the GUI thread nothing; the grid keeps the previous page until the
// next one replaces it, as a screen does. The /reply_read cases take the
// body on the public road, read from the reply piece by piece, as a build
// without the network layer's shared buffer does. For comparison, the same page read
// on the GUI thread itself blocks it for the whole read.
#include "BenchSupport.h"
#include "TickGaps.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/BridgeResponse.h"
#include "bridge/BridgeTransport.h"
#include "bridge/MatrixResponse.h"
#include "core/Preferences.h"
#include "demo/bridge/BridgeDouble.h"
#include "platform/DeviceProfile.h"
#include "support/PresenterTestGrid.h"
#include "support/TestBridge.h"
#include "views/grids/ColumnsRowViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QNetworkProxy>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int ColumnCount = 20;
const QString Service = QStringLiteral("Velmora.Bridge.MySql.Tables, Velmora.Bridge.MySql");
const QString Method = QStringLiteral("GetRows");

// A page shaped as the bridge sends it: 12 text, 6 integer and 2 decimal
// columns, every cell present. Written directly: a document of a hundred
// thousand rows would take longer to build than to read.
QByteArray pageBytes(int rowCount)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(rowCount) * 800 + 4096);
    bytes += R"({"Success":true,"Message":"","Id":"b7c1","Tables":[{"Name":"Table0",)";
    bytes += R"("CurrentPage":1,"TotalPages":7,"Columns":[)";
    for (int c = 0; c < ColumnCount; ++c) {
        if (c)
            bytes += ',';
        bytes += R"({"Name":"COLUMN_)" + QByteArray::number(c) + R"(","Header":"Column )"
            + QByteArray::number(c) + R"(","Type":")" + (c < 12 ? "varchar" : "int")
            + R"(","Order":)" + QByteArray::number(c + 1) + R"(,"Length":64,"Hide":"N"})";
    }
    bytes += R"(],"Rows":[)";
    for (int r = 0; r < rowCount; ++r) {
        if (r)
            bytes += ',';
        bytes += R"({"Order":)" + QByteArray::number(r + 1) + R"(,"Columns":[)";
        for (int c = 0; c < ColumnCount; ++c) {
            if (c)
                bytes += ',';
            bytes += R"({"Column":)" + QByteArray::number(c + 1) + R"(,"Value":)";
            if (c < 12)
                bytes += "\"value " + QByteArray::number(c) + " of row " + QByteArray::number(r)
                    + '"';
            else if (c < 18)
                bytes += QByteArray::number(r * 31 + c);
            else
                bytes += QByteArray::number(r * 0.25 + c);
            bytes += '}';
        }
        bytes += "]}";
    }
    bytes += "]}]}";
    return bytes;
}

// The bridge double on a thread of its own, answering every page call with
// the same bytes.
class DoubleOnItsThread
{
public:
    explicit DoubleOnItsThread(const QByteArray &page)
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_anchor,
            [this, page] {
                m_double = new BridgeDouble;
                m_double->reply(Service, Method, [page](const BridgeDouble::Request &) {
                    BridgeDouble::Reply reply;
                    reply.body = page;
                    return reply;
                });
                m_record.reset(makeBridge(*m_double, 60));
            },
            Qt::BlockingQueuedConnection);
    }
    ~DoubleOnItsThread()
    {
        QMetaObject::invokeMethod(
            &m_anchor, [this] { delete m_double; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    const Bridge *record() const { return m_record.get(); }

private:
    QThread m_thread;
    QObject m_anchor;
    BridgeDouble *m_double = nullptr;
    std::unique_ptr<Bridge> m_record;
};

const QByteArray &page(int rowCount)
{
    static QByteArray bytes;
    static int madeFor = -1;
    if (madeFor != rowCount) {
        bytes = pageBytes(rowCount);
        madeFor = rowCount;
    }
    return bytes;
}

// The table controller, with its page-load step within reach.
class PagingController : public TableDataController
{
public:
    using TableDataController::pageLoaded;
};

// A column grid that shows each page that comes, as a grid screen does.
class ShownGrid
{
public:
    ShownGrid()
    {
        m_controller = new PagingController;
        auto *screen = new BridgeScreenData;
        screen->setDisclosure(true);
        m_grid
            = std::make_unique<PresenterTestGrid>(screen, m_controller, QRectF(0, 0, 1280, 800));
        m_grid->usePresenter(&ColumnsRowViewController::staticMetaObject);
    }
    // The page load: the controller takes the reply, the grid reloads and
    // paints its first viewport.
    void show(const BridgeResponsePtr &response)
    {
        m_controller->pageLoaded(response);
        m_grid->refreshGrid();
        QWidget *viewport = m_grid->view->viewport();
        if (m_canvas.size() != viewport->size())
            m_canvas = QImage(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        viewport->render(&m_canvas);
    }
    int rowCount() const { return m_controller->table().rowCount(); }

private:
    PagingController *m_controller = nullptr;
    std::unique_ptr<PresenterTestGrid> m_grid;
    QImage m_canvas;
};

struct Gaps
{
    double longestMs = 0;
    double longestOwnMs = 0;
    double handlerMs = 0; // the page load in the handler, alone
};

// One paged call through the client, its page loaded into the grid in the
// handler, timed by ticks on the GUI thread from the call until a few ticks
// after the handler.
Gaps gapsDuringCall(ShownGrid &grid)
{
    QObject receiver;
    QEventLoop loop;
    int ticksAfterDelivery = -1;
    double handlerMs = 0;
    TickGaps gaps([&] {
        if (ticksAfterDelivery >= 0 && ++ticksAfterDelivery == 3)
            loop.quit();
    });
    QVariantList parameters;
    BridgeCaller::InvokeAppMatrix(Service, Method, { { "PageSize", -1 } }, parameters, nullptr,
        &receiver, [&](const BridgeResponsePtr &response) {
            QElapsedTimer clock;
            clock.start();
            grid.show(response);
            handlerMs = double(clock.nsecsElapsed()) / 1e6;
            ticksAfterDelivery = 0;
        });
    loop.exec();
    gaps.stop();
    return { gaps.longestMs(), gaps.longestOwnMs(), handlerMs };
}

// The ticks with nothing else to do, for as long: the floor of every gap.
Gaps idleGapsFor(int milliseconds)
{
    const IdleGaps gaps = idleGaps(milliseconds);
    return { gaps.longestMs, gaps.longestOwnMs };
}

// Each iteration is paired with an idle loop of one second, just before or
// just after it (in turn); beyond_idle_ms is the largest of the paired
// differences of the gaps without run-queue wait.
void BM_GuiGapWhilePageLoadsIntoGrid(benchmark::State &state)
{
    const int rowCount = int(state.range(0));
    DoubleOnItsThread bridge(page(rowCount));
    BridgeCaller::setBridgeUrl(bridge.record());
    BridgeCaller::setAppToken(QStringLiteral("bench"));
    ShownGrid grid;
    // The first page pays for what a window pays once (fonts, the theme,
    // the connection): not timed.
    gapsDuringCall(grid);
    Gaps worst;
    Gaps idleWorst;
    double beyondIdle = 0;
    bool idleFirst = false;
    for (auto _ : state) {
        Gaps idle = idleFirst ? idleGapsFor(1000) : Gaps();
        const Gaps call = gapsDuringCall(grid);
        if (!idleFirst)
            idle = idleGapsFor(1000);
        idleFirst = !idleFirst;
        if (grid.rowCount() != rowCount) {
            state.SkipWithError("the page was not shown");
            break;
        }
        worst.longestMs = std::max(worst.longestMs, call.longestMs);
        worst.longestOwnMs = std::max(worst.longestOwnMs, call.longestOwnMs);
        worst.handlerMs = std::max(worst.handlerMs, call.handlerMs);
        idleWorst.longestOwnMs = std::max(idleWorst.longestOwnMs, idle.longestOwnMs);
        beyondIdle = std::max(beyondIdle, call.longestOwnMs - idle.longestOwnMs);
    }
    state.counters["longest_gui_gap_ms"] = worst.longestMs;
    state.counters["own_gap_ms"] = worst.longestOwnMs;
    state.counters["idle_own_gap_ms"] = idleWorst.longestOwnMs;
    state.counters["beyond_idle_ms"] = beyondIdle;
    state.counters["handler_ms"] = worst.handlerMs;
    state.SetBytesProcessed(state.iterations() * page(rowCount).size());
}
BENCHMARK(BM_GuiGapWhilePageLoadsIntoGrid)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GuiGapWhilePageLoadsIntoGridReplyRead(benchmark::State &state)
{
    BridgeTransport::setSharedBufferUsed(false);
    BM_GuiGapWhilePageLoadsIntoGrid(state);
    BridgeTransport::setSharedBufferUsed(true);
}
BENCHMARK(BM_GuiGapWhilePageLoadsIntoGridReplyRead)
    ->Name("BM_GuiGapWhilePageLoadsIntoGrid/reply_read")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same ticks with nothing else to do: what the machine's own scheduling
// adds to every gap above, before and after the run-queue wait is taken out.
void BM_GuiGapIdle(benchmark::State &state)
{
    reportIdleGaps(state, 1000);
}
BENCHMARK(BM_GuiGapIdle)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same page read on the GUI thread: the whole read is one freeze.
void BM_GuiBlockedReadingOnGuiThread(benchmark::State &state)
{
    const QByteArray &bytes = page(int(state.range(0)));
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        MatrixResponse response;
        response.readBody(bytes);
        longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming(); // the records go outside the figure
        response = MatrixResponse();
        state.ResumeTiming();
    }
    state.counters["longest_gui_gap_ms"] = longest;
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_GuiBlockedReadingOnGuiThread)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_pagedelivery"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    Preferences::registerDefaults();
    DeviceProfile::current().setIdiom(DeviceProfile::Pad);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
