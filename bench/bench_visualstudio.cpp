// The Visual Studio workspace's costs: a 20,000-line source file shown
// with its keyword and comment colouring, against a plain editor showing the
// same text (time to the first painted page; counter "x_plain" is the median
// ratio), and typing one key in the coloured file; the window's longest gap
// while a 20,000-line page is coloured with a comment pattern that runs away
// ("(a+)+b" over runs of "a"), and while editors are painted as runaway
// patterns colour them on as many threads as Qt's painting has, beside the
// longest gap of the same ticks with nothing else to do (the goal: under
// 10 ms more); the build-status
// listener taking 1,000 posts of 4 KB in a row, all shown in order, against
// a bare Qt HTTP Server route that only answers "Received" (counter
// "x_bare_route"); and the keyword pass over a 100,000-line page of C#, C++
// or Visual Basic, with the keywords as the machine sends them or with a
// CR LF after the last, against a plain global match of the same keywords
// (counter "x_plain"). Runs headless.
#include "BenchSupport.h"
#include "TickGaps.h"

#include "modules/visualstudio/Listener.h"
#include "modules/visualstudio/RequestHandler.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/SourceHighlighter.h"
#include "modules/visualstudio/SyntaxHighlight.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "support/SourceSamples.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpServer>
#include <QImage>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTcpServer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Lines = 20000;
constexpr int Posts = 1000;
constexpr int PostSize = 4096;

const QString &sourceText()
{
    static const QString text = [] {
        QString out;
        out.reserve(Lines * 48);
        for (int i = 0; i < Lines; ++i) {
            switch (i % 4) {
            case 0:
                out += QStringLiteral("    public static int Value%1() { return %1; }\n").arg(i);
                break;
            case 1:
                out += QStringLiteral("    // line %1 of the generated class\n").arg(i);
                break;
            case 2:
                out += QStringLiteral("    /* block %1 */ var name%1 = new string('x', 3);\n")
                           .arg(i);
                break;
            default:
                out += QStringLiteral("    private void Step%1(int count) { }\n").arg(i);
            }
        }
        return out;
    }();
    return text;
}

SyntaxHighlight syntax()
{
    return SyntaxHighlight::fromBridge(
        QStringLiteral(
            "public\r\nprivate\r\nstatic\r\nint\r\nvoid\r\nreturn\r\nvar\r\nnew\r\nstring"),
        QStringLiteral(R"(//[^\n]*|/\*[\s\S]*?\*/)"));
}

// Shows the text in a new editor and paints its first page; answers seconds.
double openAndPaint(bool coloured)
{
    const auto start = std::chrono::steady_clock::now();
    QPlainTextEdit editor;
    editor.resize(1024, 768);
    editor.setPlainText(sourceText());
    if (coloured) {
        auto *highlighter = new SourceHighlighter(&editor);
        SyntaxHighlight rules = syntax();
        highlighter->setRanges(rules.colour(editor.toPlainText()));
    }
    QImage page(editor.size(), QImage::Format_ARGB32_Premultiplied);
    editor.render(&page);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenColouredSource(benchmark::State &state)
{
    std::vector<double> ratios;
    for (auto _ : state) {
        const double coloured = openAndPaint(true);
        state.PauseTiming();
        const double plain = openAndPaint(false);
        ratios.push_back(coloured / plain);
        state.ResumeTiming();
    }
    state.counters["x_plain"] = medianOf(ratios);
}
BENCHMARK(BM_OpenColouredSource)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenPlainSource(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(openAndPaint(false));
}
BENCHMARK(BM_OpenPlainSource)->Unit(benchmark::kMillisecond)->Iterations(5);

// One key typed in the middle of the coloured file, with the page painted.
void BM_TypeKeyInColouredSource(benchmark::State &state)
{
    QPlainTextEdit editor;
    editor.resize(1024, 768);
    editor.setPlainText(sourceText());
    auto *highlighter = new SourceHighlighter(&editor);
    SyntaxHighlight rules = syntax();
    highlighter->setRanges(rules.colour(editor.toPlainText()));
    QTextCursor cursor(editor.document()->findBlockByNumber(Lines / 2));
    editor.setTextCursor(cursor);
    editor.centerCursor();
    QImage page(editor.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(editor.viewport(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(editor.viewport(), &release);
        editor.viewport()->render(&page);
    }
}
BENCHMARK(BM_TypeKeyInColouredSource)->Unit(benchmark::kMillisecond)->Iterations(200);

// The source text with a run of 20 "a" in every fourth line: "(a+)+b" tries
// every way of splitting such a run, from each of its start positions, before
// it gives up there.
const QString &runawayText()
{
    static const QString text = [] {
        QString out = sourceText();
        out.replace(QStringLiteral("(int count)"), QStringLiteral("(int aaaaaaaaaaaaaaaaaaaa)"));
        return out;
    }();
    return text;
}

// A page of the runaway text, on show, coloured from the press of the
// colouring to its end; the longest gap meanwhile.
void BM_GuiGapColouringARunawayPattern(benchmark::State &state)
{
    double longest = 0;
    double longestOwn = 0;
    double colouringMs = 0;
    qsizetype ranges = 0;
    for (auto _ : state) {
        SourceContentViewController page;
        page.view()->resize(1024, 768);
        page.view()->show();
        page.setText(runawayText());
        SyntaxHighlight rules = syntax();
        rules.comments = QStringLiteral("(a+)+b");
        page.setSyntax(rules);
        // Shown and painted before the colouring starts.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        QEventLoop loop;
        QObject::connect(
            page.highlighter(), &SourceHighlighter::colouringFinished, &loop, &QEventLoop::quit);
        const auto start = std::chrono::steady_clock::now();
        TickGaps gaps;
        page.keywordHighlight();
        loop.exec();
        colouringMs = std::max(colouringMs,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        longest = std::max(longest, gaps.longestMs());
        longestOwn = std::max(longestOwn, gaps.longestOwnMs());
        ranges = page.highlighter()->ranges().size();
    }
    state.counters["longest_gui_gap_ms"] = longest;
    state.counters["longest_own_gap_ms"] = longestOwn;
    state.counters["colouring_ms"] = colouringMs;
    // The keywords are coloured; the runaway comment pattern colours nothing.
    state.counters["ranges"] = double(ranges);
}
BENCHMARK(BM_GuiGapColouringARunawayPattern)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Editors of 20,000 "a" painted while each colours them with a comment
// pattern that runs away (a lookahead over the rest of the text at each
// repeat), as many as the shared thread pool has threads, across which
// Qt's raster painting splits its larger fills: a timer set to close them
// 300 ms after the colouring starts, when it fires (counter
// "close_timer_ms"), and the window's longest gap meanwhile, the first
// editor scrolled and painted every 16 ms.
void BM_GuiGapPaintingWhileRunawaysColour(benchmark::State &state)
{
    const int editors = QThreadPool::globalInstance()->maxThreadCount();
    SyntaxHighlight rules
        = SyntaxHighlight::fromBridge(QString(), QStringLiteral(R"((?:a(?=a*+$))*\d)"));
    double closedAt = 0;
    double longest = 0;
    double longestOwn = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QPlainTextEdit>> shown;
        for (int i = 0; i < editors; ++i) {
            auto editor = std::make_unique<QPlainTextEdit>();
            editor->resize(800, 600);
            editor->setPlainText(QString(20000, QLatin1Char('a')));
            editor->show();
            new SourceHighlighter(editor.get());
            shown.push_back(std::move(editor));
        }
        // Shown and painted before the colouring starts.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        // Scrolled a page down and up again, painted whole, scroll bar and
        // all, as a user scrolling it sees it.
        QTimer scroll;
        QObject::connect(&scroll, &QTimer::timeout, [&shown] {
            QScrollBar *bar = shown.front()->verticalScrollBar();
            bar->setValue(bar->value() == 0 ? bar->pageStep() : 0);
            shown.front()->repaint();
        });
        scroll.start(16);
        TickGaps gaps;
        QEventLoop loop;
        const auto start = std::chrono::steady_clock::now();
        for (const auto &editor : shown)
            editor->document()->findChild<SourceHighlighter *>()->colour(rules, SourceFileText());
        QTimer::singleShot(300, &loop, [&] {
            closedAt = std::max(closedAt,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            scroll.stop();
            shown.clear();
            loop.quit();
        });
        loop.exec();
        longest = std::max(longest, gaps.longestMs());
        longestOwn = std::max(longestOwn, gaps.longestOwnMs());
    }
    state.counters["close_timer_ms"] = closedAt;
    state.counters["longest_gui_gap_ms"] = longest;
    state.counters["longest_own_gap_ms"] = longestOwn;
    state.counters["editors"] = editors;
}
BENCHMARK(BM_GuiGapPaintingWhileRunawaysColour)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same ticks with nothing else to do, for as long as the colouring
// takes: what the machine's own scheduling adds to every gap above.
void BM_GuiGapIdle(benchmark::State &state)
{
    reportIdleGaps(state, SyntaxHighlight::TimeBudget + 200);
}
BENCHMARK(BM_GuiGapIdle)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Posts `Posts` bodies of 4 KB to the URL one after another; answers seconds,
// or a negative value when one was not answered "Received".
double postAll(QNetworkAccessManager &network, const QUrl &url)
{
    QByteArray body(PostSize, 'x');
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Posts; ++i) {
        const QByteArray number = QByteArray::number(i).rightJustified(6, '0');
        body.replace(0, number.size(), number);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
        QNetworkReply *reply = network.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const bool answered = reply->readAll() == "Received";
        reply->deleteLater();
        if (!answered)
            return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void BM_ListenerPosts(benchmark::State &state)
{
    QNetworkAccessManager network;
    Listener *listener = Listener::singleton();
    if (!listener->start(freePort())) {
        state.SkipWithError("the listener did not start");
        return;
    }
    listener->expectPeer(QStringLiteral("127.0.0.1"));
    QStringList shown;
    listener->addRequestHandler(QStringLiteral("/buildstatus"),
        [&shown](const QString &text) { shown.append(text.left(6)); });
    const QUrl url(
        QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(listener->listenerPort()));

    QHttpServer bare;
    bare.route(QStringLiteral("/buildstatus"), QHttpServerRequest::Method::Post,
        [] { return QStringLiteral("Received"); });
    const quint16 barePort = bare.listen(QHostAddress::LocalHost, 0);
    const QUrl bareUrl(QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(barePort));

    std::vector<double> ratios;
    for (auto _ : state) {
        shown.clear();
        const double listened = postAll(network, url);
        state.PauseTiming();
        bool inOrder = shown.size() == Posts;
        for (int i = 0; inOrder && i < Posts; ++i)
            inOrder = shown.at(i) == QString::number(i).rightJustified(6, QLatin1Char('0'));
        const double baseline = postAll(network, bareUrl);
        state.ResumeTiming();
        if (listened < 0 || baseline < 0 || !inOrder) {
            state.SkipWithError("a post was lost or shown out of order");
            return;
        }
        ratios.push_back(listened / baseline);
    }
    state.counters["x_bare_route"] = medianOf(ratios);
    state.counters["posts"] = Posts;
}
BENCHMARK(BM_ListenerPosts)->Unit(benchmark::kMillisecond)->Iterations(5);

// The ranges of a plain global match of `pattern` over `text`: PCRE2's
// machine code, no callouts, no budget, each call from where the last match
// ended (after an empty match, first one that is not empty there, then from
// the next code unit on).
QList<SyntaxHighlight::Range> plainGlobalMatch(const QString &pattern, const QString &text)
{
    QList<SyntaxHighlight::Range> found;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()),
        PCRE2_SIZE(pattern.size()), PCRE2_UTF | PCRE2_UCP, &error, &errorOffset, nullptr);
    if (!code)
        return found;
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    pcre2_match_data *data = pcre2_match_data_create_from_pattern(code, nullptr);
    const auto *subject = reinterpret_cast<PCRE2_SPTR>(text.constData());
    const auto length = PCRE2_SIZE(text.size());
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(data);
    PCRE2_SIZE offset = 0;
    uint32_t options = 0;
    while (true) {
        int result = pcre2_match(code, subject, length, offset, options, data, nullptr);
        if (result == PCRE2_ERROR_NOMATCH && (options & PCRE2_NOTEMPTY_ATSTART) != 0
            && offset < length) {
            ++offset;
            result = pcre2_match(code, subject, length, offset, PCRE2_NO_UTF_CHECK, data, nullptr);
        }
        if (result < 0)
            break;
        if (ovector[1] > ovector[0]) {
            found.append({ qsizetype(ovector[0]), qsizetype(ovector[1] - ovector[0]),
                SyntaxHighlight::keywordColour() });
        }
        offset = ovector[1];
        options = PCRE2_NO_UTF_CHECK
            | (ovector[1] == ovector[0] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0);
    }
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    return found;
}

// The keyword pass over a 100,000-line page (argument "language": C#, C++,
// Visual Basic), with the keywords as the machine sends them or with a CR LF
// after the last, an empty keyword (argument "crlf"); counter "x_plain": the
// median ratio of its time to a plain global match of the keywords, the
// empty one left out (a plain match with it takes some twenty times as
// long). The ranges found must be the plain match's.
void BM_KeywordPass(benchmark::State &state)
{
    const auto language = SourceSamples::Language(state.range(0));
    const QString keywords = SourceSamples::keywordsOf(language);
    const QString text = SourceSamples::pageOf(language, 100000);
    const QString pattern
        = QStringLiteral("\\b(%1)\\b").arg(keywords.split(QStringLiteral("\r\n")).join(u'|'));
    const QString sent = keywords + (state.range(1) != 0 ? QStringLiteral("\r\n") : QString());
    // Both passes build lists of some 200,000 ranges: freed memory is kept,
    // so that neither pays for fresh pages the other was spared (last in
    // this program, as it holds for the rest of the run).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    std::vector<double> ratios;
    qsizetype ranges = 0;
    for (auto _ : state) {
        SyntaxHighlight rules = SyntaxHighlight::fromBridge(sent, QString());
        const auto start = std::chrono::steady_clock::now();
        const QList<SyntaxHighlight::Range> found = rules.colour(text);
        const double coloured
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const auto plainStart = std::chrono::steady_clock::now();
        const QList<SyntaxHighlight::Range> plain = plainGlobalMatch(pattern, text);
        const double plainTime
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - plainStart).count();
        state.ResumeTiming();
        if (found != plain) {
            state.SkipWithError("the keyword pass found other ranges than a plain global match");
            return;
        }
        ranges = found.size();
        ratios.push_back(coloured / plainTime);
    }
    state.counters["x_plain"] = medianOf(ratios);
    state.counters["ranges"] = double(ranges);
}
BENCHMARK(BM_KeywordPass)
    ->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })
    ->ArgNames({ "language", "crlf" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
