// How fast a column grid shows a reply of 10,000 rows x 20 columns: from the
// reply's bytes to the first painted viewport, and one repaint per page of
// scrolling. Also prints the resident memory a loaded page adds per 1,000
// rows. Runs headless: the platform is set to offscreen before the
// application starts.
#include <benchmark/benchmark.h>

#include "../tests/views/PresenterTestGrid.h"

#include "bridge/MatrixResponse.h"
#include "core/Preferences.h"
#include "platform/DeviceProfile.h"
#include "views/ColumnsRowViewController.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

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
    QList<QVariantList> rows;
    rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        QVariantList values;
        for (int c = 0; c < ColumnCount; ++c) {
            if (c < 12)
                values.append(QStringLiteral("value %1 of row %2").arg(c).arg(r));
            else if (c < 18)
                values.append(r * 31 + c);
            else
                values.append(r * 0.25 + c);
        }
        rows.append(values);
    }
    return testReply(columns, rows);
}

const QByteArray &replyBytes()
{
    static const QByteArray bytes = makeReply(RowCount);
    return bytes;
}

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

long residentKilobytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE *file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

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

    // Resident memory of one loaded page (records, rows, grid), bytes aside;
    // a small page first pays the one-time costs (fonts, theme, images).
    const QByteArray &bytes = replyBytes();
    LoadedGrid warmUp;
    warmUp.load(makeReply(50));
    const long before = residentKilobytes();
    LoadedGrid loaded;
    loaded.load(bytes);
    const long after = residentKilobytes();
    std::printf(
        "resident memory added by %d rows x %d columns: %ld KiB (%.1f KiB per 1,000 rows)\n",
        RowCount, ColumnCount, after - before, double(after - before) * 1000.0 / RowCount);
    loaded.grid.reset();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
