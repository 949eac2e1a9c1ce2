// How fast a column grid shows a reply of 20 columns: from the reply's bytes
// to the first painted viewport (10,000 rows), from a read table to the first
// painted viewport as a page load does it (1,000 to 100,000 rows: the time
// must not grow with the rows), and one repaint per page of scrolling. Also
// prints the heap a loaded page adds per 1,000 rows. Runs headless: the
// platform is set to offscreen before the application starts.
#include "BenchSupport.h"

#include "support/PresenterTestGrid.h"

#include "bridge/BridgeResponse.h"
#include "bridge/MatrixResponse.h"
#include "core/Preferences.h"
#include "platform/DeviceProfile.h"
#include "views/grids/ColumnsRowViewController.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int RowCount = 10000;
constexpr int ColumnCount = 20;
const QRectF GridFrame(0, 0, 1280, 800);

QByteArray makeReply(int rowCount)
{
    QList<TestColumn> columns;
    for (int c = 0; c < ColumnCount; ++c) {
        columns.append({ QStringLiteral("COLUMN_%1").arg(c), QStringLiteral("Column %1").arg(c),
            c < 12 ? 24 : 10 });
    }
    return testReply(
        columns, mixedRows(rowCount, ColumnCount, 12, 18, QStringLiteral("value %1 of row %2")));
}

const QByteArray &replyBytes()
{
    static const QByteArray bytes = makeReply(RowCount);
    return bytes;
}

// A reply of that many rows, read, as the bridge client hands it to the data
// controller.
std::shared_ptr<BridgeResponse> readResponse(int rowCount)
{
    static std::map<int, std::shared_ptr<BridgeResponse>> responses;
    auto found = responses.find(rowCount);
    if (found == responses.end()) {
        MatrixResponse matrix;
        if (!matrix.tryFromJSON(makeReply(rowCount)))
            qFatal("the reply was not read");
        auto response = std::make_shared<BridgeResponse>();
        response->setMatrixResponse(matrix);
        found = responses.emplace(rowCount, response).first;
    }
    return found->second;
}

// The table controller, with its page-load step within reach.
class PagingController : public TableDataController
{
public:
    using TableDataController::pageLoaded;
};

// A grid screen showing the reply in a column grid, painted once.
struct LoadedGrid
{
    std::unique_ptr<PresenterTestGrid> grid;
    QImage canvas;

    void load(const QByteArray &bytes)
    {
        auto *controller = new TableDataController;
        loadReply(controller, bytes);
        auto *screen = new BridgeScreenData;
        screen->setDisclosure(true);
        grid = std::make_unique<PresenterTestGrid>(screen, controller, GridFrame);
        grid->usePresenter(&ColumnsRowViewController::staticMetaObject);
        paint();
    }
    void paint()
    {
        QWidget *viewport = grid->view->viewport();
        if (canvas.size() != viewport->size())
            canvas = QImage(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        viewport->render(&canvas);
    }
};

// Reply bytes -> records -> data controller -> presenter (widths measured,
// model set, layout done) -> the first viewport painted.
void BM_ReplyToFirstPaint(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes();
    for (auto _ : state) {
        LoadedGrid loaded;
        loaded.load(bytes);
        benchmark::DoNotOptimize(loaded.canvas.constBits());
        state.PauseTiming();
        loaded.grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplyToFirstPaint)->Unit(benchmark::kMillisecond);

// A read page -> data controller (its page-load step) -> the grid reloaded
// -> the first viewport painted. Only what is on screen may cost: the time
// stays the same from 1,000 to 100,000 rows. Closing the grid is not timed.
double tableToFirstPaint(const std::shared_ptr<BridgeResponse> &response)
{
    LoadedGrid loaded;
    return timed([&] {
        auto *controller = new PagingController;
        auto *screen = new BridgeScreenData;
        screen->setDisclosure(true);
        loaded.grid = std::make_unique<PresenterTestGrid>(screen, controller, GridFrame);
        loaded.grid->usePresenter(&ColumnsRowViewController::staticMetaObject);
        controller->pageLoaded(response);
        loaded.grid->refreshGrid();
        loaded.paint();
        benchmark::DoNotOptimize(loaded.canvas.constBits());
    });
}

// Each iteration is paired with the same for a page of 1,000 rows, just
// before or just after it (in turn); x_1000_rows is the median of the ratios.
void BM_TableToFirstPaint(benchmark::State &state)
{
    const std::shared_ptr<BridgeResponse> response = readResponse(int(state.range(0)));
    const std::shared_ptr<BridgeResponse> small = readResponse(1000);
    std::vector<double> ratios;
    bool smallFirst = false;
    for (auto _ : state) {
        double smallSeconds = smallFirst ? tableToFirstPaint(small) : 0;
        const double seconds = tableToFirstPaint(response);
        if (!smallFirst)
            smallSeconds = tableToFirstPaint(small);
        smallFirst = !smallFirst;
        state.SetIterationTime(seconds);
        ratios.push_back(seconds / smallSeconds);
    }
    state.counters["x_1000_rows"] = medianOf(ratios);
}
BENCHMARK(BM_TableToFirstPaint)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Scroll down by a page, then repaint the whole viewport.
void BM_ScrollPageRepaint(benchmark::State &state)
{
    LoadedGrid loaded;
    loaded.load(replyBytes());
    QScrollBar *bar = loaded.grid->view->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        loaded.paint();
        benchmark::DoNotOptimize(loaded.canvas.constBits());
    }
}
BENCHMARK(BM_ScrollPageRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir settings;
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_columngrid"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    Preferences::registerDefaults();
    DeviceProfile::current().setIdiom(DeviceProfile::Pad);

    // Heap held by one loaded page (records, rows, grid), bytes aside; a
    // small page first pays the one-time costs (fonts, theme, images).
    const QByteArray &bytes = replyBytes();
    LoadedGrid warmUp;
    warmUp.load(makeReply(50));
    const size_t before = heapInUse();
    LoadedGrid loaded;
    loaded.load(bytes);
    loaded.canvas = QImage(); // the benchmark's picture, not the grid's
    const size_t after = heapInUse();
    std::printf("heap held by a grid of %d rows x %d columns: %.2f MB (%.1f KiB per 1,000 rows), "
                "%.2fx the reply's %.2f MB\n",
        RowCount, ColumnCount, megabytes(after - before),
        double(after - before) / 1024.0 * 1000.0 / RowCount,
        double(after - before) / double(bytes.size()), megabytes(size_t(bytes.size())));
    loaded.grid.reset();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
