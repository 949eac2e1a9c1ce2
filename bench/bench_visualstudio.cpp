// The Visual Studio workspace's costs: a 20,000-line source file shown
// with its keyword and comment colouring, against a plain editor showing the
// same text (time to the first painted page; counter "x_plain" is the median
// ratio), and typing one key in the coloured file; the window's longest gap
// while a 20,000-line page is coloured with a comment pattern that runs away
// ("(a+)+b" over runs of "a"), beside the longest gap of the same ticks with
// nothing else to do (the goal: under 10 ms more); and the build-status
// listener taking 1,000 posts of 4 KB in a row, all shown in order, against
// a bare Qt HTTP Server route that only answers "Received" (counter
// "x_bare_route"). Runs headless.
#include "BenchSupport.h"
#include "TickGaps.h"

#include "modules/visualstudio/Listener.h"
#include "modules/visualstudio/RequestHandler.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/SourceHighlighter.h"
#include "modules/visualstudio/SyntaxHighlight.h"
#include "modules/visualstudio/VisualStudioViewController.h"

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
#include <QTcpServer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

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
