// Saving a source page of the Visual Studio workspace: the file's text for
// the editor's blocks (SourceFileText::store) and the whole save of a page
// (its text, then the page marked saved), for two 20,001-line files of mixed
// line endings. The plain edit changes one line in twenty of a file of
// declarations and repeated lines; the ladder (loaded: "core a", then for
// t = 9,999 down to 0 the lines U<t>, U<t+1>; shown: "core b", then U<t>,
// V<t>) uncovers one new line found once on each side at each step of the
// pairing. Counter "x_plain" is the ladder's median time against the plain
// edit's. Runs headless.
#include "BenchSupport.h"

#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/SourceFileText.h"
#include "modules/visualstudio/VisualStudioViewController.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <vector>

namespace {

constexpr int Steps = 10000;
constexpr int Lines = 2 * Steps;

struct Edit
{
    QString loaded;
    QStringList shown;
};

// Lines end in turn with CR LF and LF; the last has no ending.
QString joined(const QStringList &lines)
{
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += i % 2 == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n");
        text += lines.at(i);
    }
    return text;
}

const Edit &ladder()
{
    static const Edit edit = [] {
        QStringList loaded { QStringLiteral("core a") };
        QStringList shown { QStringLiteral("core b") };
        for (int t = Steps - 1; t >= 0; --t) {
            loaded << QStringLiteral("U%1").arg(t) << QStringLiteral("U%1").arg(t + 1);
            shown << QStringLiteral("U%1").arg(t) << QStringLiteral("V%1").arg(t);
        }
        return Edit { joined(loaded), shown };
    }();
    return edit;
}

const Edit &plainEdit()
{
    static const Edit edit = [] {
        static const QStringList common { QString(), QStringLiteral("{"), QStringLiteral("}"),
            QStringLiteral("    return;") };
        QStringList loaded;
        QStringList shown;
        for (int i = 0; i <= Lines; ++i) {
            const QString line = i % 4 == 0 ? common.at((i / 4) % common.size())
                                            : QStringLiteral("    int value%1 = %1;").arg(i);
            loaded << line;
            shown << (i % 20 == 7 ? QStringLiteral("    long value%1 = %1;").arg(i) : line);
        }
        return Edit { joined(loaded), shown };
    }();
    return edit;
}

// Seconds that the file's text for the edit's blocks takes.
double storeOnce(const Edit &edit)
{
    const SourceFileText file(edit.loaded);
    return timed([&] { benchmark::DoNotOptimize(file.store(edit.shown).text); });
}

void BM_StoreLadder(benchmark::State &state)
{
    // Warmed up: the first pass also grows the heap.
    storeOnce(ladder());
    storeOnce(plainEdit());
    std::vector<double> ratios;
    for (auto _ : state) {
        const double ladderTime = storeOnce(ladder());
        ratios.push_back(ladderTime / storeOnce(plainEdit()));
        state.SetIterationTime(ladderTime);
    }
    state.counters["x_plain"] = medianOf(ratios);
}
BENCHMARK(BM_StoreLadder)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();

void BM_StorePlainEdit(benchmark::State &state)
{
    storeOnce(plainEdit());
    for (auto _ : state)
        state.SetIterationTime(storeOnce(plainEdit()));
}
BENCHMARK(BM_StorePlainEdit)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();

// A page that shows the loaded text edited into `edit.shown`, saved: its
// text for the file, then marked saved with it.
double saveOnce(const Edit &edit)
{
    SourceContentViewController page;
    page.setText(edit.loaded);
    QTextCursor cursor(page.source()->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(edit.shown.join(QLatin1Char('\n')));
    return timed([&] {
        const QString text = page.text();
        page.markSaved(text);
    });
}

void BM_SaveLadderPage(benchmark::State &state)
{
    saveOnce(ladder());
    saveOnce(plainEdit());
    std::vector<double> ratios;
    for (auto _ : state) {
        const double ladderTime = saveOnce(ladder());
        ratios.push_back(ladderTime / saveOnce(plainEdit()));
        state.SetIterationTime(ladderTime);
    }
    state.counters["x_plain"] = medianOf(ratios);
}
BENCHMARK(BM_SaveLadderPage)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_SavePlainEditPage(benchmark::State &state)
{
    saveOnce(plainEdit());
    for (auto _ : state)
        state.SetIterationTime(saveOnce(plainEdit()));
}
BENCHMARK(BM_SavePlainEditPage)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
