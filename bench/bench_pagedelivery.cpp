// How long the GUI thread is kept from its events while a large paged reply
// comes in through the real client. A 1 ms timer ticks on the GUI thread for
// the whole call (sending, receiving, reading, handing the table over); the
// longest gap between two ticks is the longest the window would freeze. The
// bridge double answers from its own thread, so that making and sending the
// reply costs the GUI thread nothing. For comparison, the same page read on
// the GUI thread itself blocks it for the whole read.
#include <benchmark/benchmark.h>

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/MatrixResponse.h"
#include "demo/bridge/BridgeDouble.h"
#include "support/TestBridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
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

// Ticks every millisecond on the GUI thread, from construction on, and keeps
// the longest gap between two ticks. `onTick` runs after each tick.
class TickGaps
{
public:
    explicit TickGaps(std::function<void()> onTick = {})
        : m_onTick(std::move(onTick))
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_lastTick);
            m_lastTick = now;
            if (m_onTick)
                m_onTick();
        });
        m_clock.start();
        m_ticker.start(1);
    }
    void stop() { m_ticker.stop(); }
    double longestMs() const { return double(m_longest) / 1e6; }

private:
    std::function<void()> m_onTick;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
};

// One paged call through the client, timed by ticks on the GUI thread.
// Answers the longest gap between two ticks, in milliseconds, from the call
// until a few ticks after the handler has the table.
double longestGapDuringCall(qint64 *rowsRead, double *teardownMs)
{
    QObject receiver;
    BridgeResponsePtr kept;
    QEventLoop loop;
    int ticksAfterDelivery = -1;
    TickGaps gaps([&] {
        if (ticksAfterDelivery >= 0 && ++ticksAfterDelivery == 3)
            loop.quit();
    });
    QVariantList parameters;
    BridgeCaller::InvokeAppMatrix(Service, Method, { { "PageSize", -1 } }, parameters, nullptr,
        &receiver, [&](const BridgeResponsePtr &response) {
            kept = response;
            ticksAfterDelivery = 0;
        });
    loop.exec();
    gaps.stop();

    const MatrixResponse *reply = kept ? kept->matrixResponse() : nullptr;
    *rowsRead = reply && !reply->Tables().isEmpty() ? reply->Tables().first().Rows().size() : -1;
    // Dropping the table, which a screen does on the GUI thread when the next
    // page replaces it, is told apart.
    QElapsedTimer clock;
    clock.start();
    kept.reset();
    *teardownMs = double(clock.nsecsElapsed()) / 1e6;
    return gaps.longestMs();
}

void BM_GuiGapWhileClientReadsPage(benchmark::State &state)
{
    const int rowCount = int(state.range(0));
    DoubleOnItsThread bridge(page(rowCount));
    BridgeCaller::setBridgeUrl(bridge.record());
    BridgeCaller::setAppToken(QStringLiteral("bench"));
    double longest = 0;
    double teardown = 0;
    for (auto _ : state) {
        qint64 rowsRead = 0;
        double teardownMs = 0;
        longest = std::max(longest, longestGapDuringCall(&rowsRead, &teardownMs));
        teardown = std::max(teardown, teardownMs);
        if (rowsRead != rowCount) {
            state.SkipWithError("the page was not read");
            break;
        }
    }
    state.counters["longest_gui_gap_ms"] = longest;
    state.counters["table_teardown_ms"] = teardown;
    state.SetBytesProcessed(state.iterations() * page(rowCount).size());
}
BENCHMARK(BM_GuiGapWhileClientReadsPage)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same ticks with nothing else to do: what the machine's own scheduling
// adds to every gap above.
void BM_GuiGapIdle(benchmark::State &state)
{
    double longest = 0;
    for (auto _ : state) {
        QEventLoop loop;
        TickGaps gaps;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        longest = std::max(longest, gaps.longestMs());
    }
    state.counters["longest_gui_gap_ms"] = longest;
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
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
