#include "support/Waits.h"

#include "app/ApplicationPasswordStore.h"
#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "core/Preferences.h"
#include "demo/bridge/BridgeDouble.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/visualstudio/VisualStudioDemoService.h"
#include "modules/visualstudio/Listener.h"
#include "modules/visualstudio/ListenerRefusalLog.h"
#include "modules/visualstudio/ListenerRequestReader.h"
#include "modules/visualstudio/RequestHandler.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/SourceFileText.h"
#include "modules/visualstudio/SourceHighlighter.h"
#include "modules/visualstudio/SyntaxHighlight.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioDataController.h"
#include "modules/visualstudio/VisualStudioKind.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioScreenIdentifiers.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/AlertCenter.h"
#include "screens/ModuleScreenTable.h"
#include "screens/Parent.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "support/AddressSanitizer.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/ScreenTableCheck.h"
#include "support/SilentDelegate.h"
#include "support/SourceSamples.h"
#include "support/StandardErrorCapture.h"
#include "support/TestBridge.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextLayout>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

const QString kService = QStringLiteral("Velmora.Bridge.VisualStudio.Service");
const QString kToken = QStringLiteral("Velmora.Bridge.Windows.Token");

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One HTTP exchange with the listener: the status, the body, and whether
// the connection ended without an answer.
struct Exchange
{
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

Exchange send(const QByteArray &verb, const QString &url, const QByteArray &body = {})
{
    static QNetworkAccessManager network;
    QNetworkRequest request { QUrl(url) };
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    if (!waitUntil([reply] { return reply->isFinished(); }))
        return { 0, {}, QNetworkReply::TimeoutError };
    Exchange exchange;
    exchange.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    exchange.body = reply->readAll();
    exchange.error = reply->error();
    reply->deleteLater();
    return exchange;
}

// The answers in the bytes a connection received, in order: each one's
// status and body; an answer not yet whole is left out.
QList<QPair<int, QByteArray>> answersIn(const QByteArray &bytes)
{
    QList<QPair<int, QByteArray>> answers;
    qsizetype at = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf("\r\n\r\n", at);
        if (end < 0)
            break;
        const QList<QByteArray> lines = bytes.mid(at, end - at).split('\n');
        qint64 length = 0;
        for (const QByteArray &line : lines) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (end + 4 + length > bytes.size())
            break;
        answers.append({ lines.first().mid(9, 3).toInt(), bytes.mid(end + 4, length) });
        at = end + 4 + length;
    }
    return answers;
}

// Connects `client` as a peer that takes next to nothing until it reads (the
// system's buffer and the socket's own are small), and finds the listener's
// end of the connection.
bool connectSlowReader(Listener *listener, QTcpSocket &client, QPointer<QTcpSocket> &listenerEnd)
{
    if (!client.bind(QHostAddress::LocalHost))
        return false;
    client.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    client.setReadBufferSize(4096);
    client.connectToHost(QHostAddress::LocalHost, quint16(listener->listenerPort()));
    if (!client.waitForConnected(testTimeout()))
        return false;
    return waitUntil([&] {
        const auto ends = listener->findChildren<QTcpSocket *>();
        for (QTcpSocket *end : ends) {
            if (end->peerPort() == client.localPort())
                listenerEnd = end;
        }
        return !listenerEnd.isNull();
    });
}

// One connection to the listener, written piece after piece: each piece only
// once the listener has read the one before, so that each arrives in reads
// of its own. What the listener answers is kept as it comes.
struct RawConnection
{
    QTcpSocket client;
    QPointer<QTcpSocket> listenerEnd;
    int reads = 0;
    QByteArray received;

    RawConnection()
    {
        QObject::connect(
            &client, &QIODevice::readyRead, &client, [this] { received += client.readAll(); });
    }

    bool open()
    {
        client.connectToHost(
            QHostAddress::LocalHost, quint16(Listener::singleton()->listenerPort()));
        if (!client.waitForConnected(testTimeout()))
            return false;
        return waitUntil([this] {
            const auto ends = Listener::singleton()->findChildren<QTcpSocket *>();
            for (QTcpSocket *end : ends) {
                if (end->peerPort() == client.localPort()) {
                    listenerEnd = end;
                    QObject::connect(end, &QIODevice::readyRead, &client, [this] { ++reads; });
                    return true;
                }
            }
            return false;
        });
    }
    bool isOpen() const { return client.state() == QAbstractSocket::ConnectedState; }
    // Once the listener has closed the connection, the rest has nowhere to go.
    bool write(const QByteArray &piece)
    {
        if (!isOpen())
            return true;
        const int before = reads;
        client.write(piece);
        client.flush();
        return waitUntil([&] { return reads > before || !listenerEnd || !isOpen(); });
    }
    // The answers, once `count` have come (and, when `closed`, the listener
    // has closed the connection).
    QList<QPair<int, QByteArray>> answers(int count, bool closed)
    {
        static_cast<void>(waitUntil([&] {
            return answersIn(received).size() >= count
                && (!closed || client.state() == QAbstractSocket::UnconnectedState);
        }));
        return answersIn(received);
    }
};

QList<int> statusesOf(const QList<QPair<int, QByteArray>> &answers)
{
    QList<int> statuses;
    for (const auto &answer : answers)
        statuses.append(answer.first);
    return statuses;
}

// A post of `body` to "/buildstatus".
QByteArray postOf(const QByteArray &body)
{
    return "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A connection to the listener on a plain descriptor, written and read
// without Qt's socket, which ends itself as soon as the other side stops
// sending: this one tells a clean close from a reset, sends on after the
// listener has answered, and can stop its own sending and still read.
struct PlainConnection
{
    int descriptor = -1;
    QByteArray received;
    // The listener closed its side cleanly.
    bool ended = false;
    // The connection was reset, or a send found it gone.
    bool reset = false;

    PlainConnection() = default;
    PlainConnection(const PlainConnection &) = delete;
    PlainConnection &operator=(const PlainConnection &) = delete;
    ~PlainConnection()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }

    // With a system buffer of `receiveBuffer` bytes for what comes, when
    // given: a peer that takes next to nothing until it reads.
    bool open(int receiveBuffer = 0)
    {
        descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (descriptor < 0)
            return false;
        if (receiveBuffer > 0
            && ::setsockopt(
                   descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer)
                != 0)
            return false;
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(Listener::singleton()->listenerPort()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address)
            == 0
            && ::fcntl(descriptor, F_SETFL, O_NONBLOCK) == 0;
    }
    // Reads what has come, `most` bytes at most, and notes the end or a
    // reset.
    void receive(qint64 most = std::numeric_limits<qint64>::max())
    {
        char buffer[64 * 1024];
        while (most > 0) {
            const ssize_t got = ::recv(
                descriptor, buffer, size_t(std::min<qint64>(most, qint64(sizeof buffer))), 0);
            most -= std::max<ssize_t>(got, 0);
            if (got > 0) {
                received.append(buffer, qsizetype(got));
                continue;
            }
            if (got == 0)
                ended = true;
            else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                reset = true;
            return;
        }
    }
    // What the system takes of `bytes` now; -1 once the connection is gone.
    qint64 sendSome(QByteArrayView bytes)
    {
        const ssize_t sent = ::send(descriptor, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (sent >= 0)
            return sent;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return 0;
        reset = true;
        return -1;
    }
    // Sends all of `bytes` while the listener runs, reading meanwhile; false
    // when the connection was reset first.
    bool send(QByteArrayView bytes)
    {
        qsizetype at = 0;
        const bool sent = waitUntil([&] {
            receive();
            const qint64 taken = sendSome(bytes.sliced(at));
            at += std::max<qint64>(taken, 0);
            return at == bytes.size() || reset;
        });
        return sent && !reset;
    }
    void stopSending() { ::shutdown(descriptor, SHUT_WR); }
    // Until the listener has closed the connection or reset it, reading
    // `rate` bytes a second at most (0: as fast as they come).
    bool waitForEnd(qint64 rate = 0)
    {
        QElapsedTimer reading;
        reading.start();
        const qsizetype before = received.size();
        return waitUntil([&] {
            if (rate == 0)
                receive();
            else
                receive(before + rate * reading.elapsed() / 1000 - received.size());
            return ended || reset;
        });
    }
};

// Requests hidden as the body of a head that a looser reading ends
// elsewhere: the head declares the hidden request's length in a way that is
// malformed (a folded line after the length, a blank before the colon, more
// fields than are read), so a reader that skips the malformed part takes the
// hidden bytes as the next request. Hidden are a chunked post and a post
// declaring a body far over the bound.
QList<std::pair<QByteArray, QByteArray>> smuggledRequests()
{
    const QList<std::pair<QByteArray, QByteArray>> hidden {
        { "chunked",
            "POST /buildstatus HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
            "6\r\nhidden\r\n0\r\n\r\n" },
        { "huge", "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n\r\n" },
    };
    QByteArray manyFields;
    for (int i = 0; i < ListenerRequestReader::MaxFields; ++i)
        manyFields += "X-Field-" + QByteArray::number(i) + ": " + QByteArray::number(i) + "\r\n";
    QList<std::pair<QByteArray, QByteArray>> requests;
    for (const auto &[name, request] : hidden) {
        const QByteArray length = QByteArray::number(request.size());
        const QByteArray start = "POST /buildstatus HTTP/1.1\r\nHost: x\r\n";
        requests.append({ "folded line after the length, " + name,
            start + "Content-Length: " + length + "\r\n 0\r\n\r\n" + request });
        requests.append({ "blank before the colon, " + name,
            start + "Content-Length : " + length + "\r\n\r\n" + request });
        requests.append({ "length after too many fields, " + name,
            start + manyFields + "Content-Length: " + length + "\r\n\r\n" + request });
    }
    return requests;
}

// The verdicts of the listener's request reader as text: a request as
// "METHOD target [body]", with " close" when the connection ends after it;
// a head whose sender waits for leave to send the body as "METHOD target
// waits"; a refusal as its status.
QStringList textsOf(const QList<ListenerRequestReader::Verdict> &verdicts)
{
    QStringList texts;
    for (const ListenerRequestReader::Verdict &verdict : verdicts) {
        if (verdict.isRefused()) {
            texts << QString::fromLatin1(verdict.refusal.left(3));
            continue;
        }
        if (verdict.expectsContinue) {
            texts << QString::fromLatin1(verdict.method + ' ' + verdict.target + " waits");
            continue;
        }
        texts << QString::fromLatin1(verdict.method + ' ' + verdict.target + " [" + verdict.body
            + ']' + (verdict.closes ? " close" : ""));
    }
    return texts;
}

// A connection to the listener from `from` (any address of this device),
// open once the listener has taken it.
std::unique_ptr<QTcpSocket> connectionFrom(const QHostAddress &from)
{
    auto socket = std::make_unique<QTcpSocket>();
    if (!socket->bind(from))
        return nullptr;
    const auto before = Listener::singleton()->findChildren<QTcpSocket *>().size();
    socket->connectToHost(QHostAddress::LocalHost, quint16(Listener::singleton()->listenerPort()));
    if (!socket->waitForConnected(testTimeout()) || !waitUntil([before] {
            return Listener::singleton()->findChildren<QTcpSocket *>().size() > before;
        }))
        return nullptr;
    return socket;
}

// A list screen of Visual Studio machines opened as the app opens it: from
// the home menu, which hangs below the Bridges screen's node of the bridge.
struct MachineList
{
    std::unique_ptr<Parent> bridges;
    std::unique_ptr<FakeGridScreen> grid;

    MachineList(Bridge *bridge)
    {
        bridges = std::make_unique<Parent>();
        bridges->setData(QVariant::fromValue(static_cast<QObject *>(bridge)));
        auto menu = std::make_unique<Parent>();
        menu->setParentNode(bridges.get());
        grid = std::make_unique<FakeGridScreen>(
            ScreenFactory::GetScreen(SCREEN_VISUALSTUDIO_SERVER, nullptr),
            new VisualStudioDataController, std::move(menu));
        controller()->loadData(nullptr);
    }
    VisualStudioDataController *controller() const
    {
        return static_cast<VisualStudioDataController *>(grid->controller());
    }
};

// The colour of each character an editor shows (a block's text; the block
// ends have none), as its layout draws it.
QList<QColor> blockColours(const QTextBlock &block)
{
    QList<QColor> colours;
    const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
    for (int column = 0; column < block.length() - 1; ++column) {
        QColor colour;
        for (const QTextLayout::FormatRange &range : formats) {
            if (column >= range.start && column < range.start + range.length)
                colour = range.format.foreground().color();
        }
        colours.append(colour);
    }
    return colours;
}

QList<QColor> shownColours(QPlainTextEdit *editor)
{
    QList<QColor> colours;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next())
        colours += blockColours(block);
    return colours;
}

// The shared listener, started (afresh when `fresh`) and taking the posts
// of this machine to "/buildstatus" into `received`; none when it cannot
// start.
Listener *listeningForBuilds(QStringList &received, bool fresh = false)
{
    Listener *listener = Listener::singleton();
    if (fresh)
        listener->stop();
    if (!listener->start())
        return nullptr;
    listener->expectPeer(QStringLiteral("127.0.0.1"));
    listener->addRequestHandler(
        QStringLiteral("/buildstatus"), [&received](const QString &text) { received << text; });
    return listener;
}

// A shown page of 2,000 lines of a keyword and a comment each, whose
// colouring has just started.
std::unique_ptr<SourceContentViewController> pageBeingColoured()
{
    auto page = std::make_unique<SourceContentViewController>();
    page->view()->resize(800, 600);
    page->view()->show();
    QString text;
    for (int line = 0; line < 2000; ++line)
        text += QStringLiteral("int a; // line\n");
    page->setText(text);
    page->setSyntax(SyntaxHighlight::fromBridge(QStringLiteral("int"), QStringLiteral("//.*")));
    page->keywordHighlight();
    return page;
}

// The blocks of an editor's view, top to bottom.
QList<QTextBlock> blocksInView(QPlainTextEdit *editor)
{
    const QWidget *viewport = editor->viewport();
    QTextBlock block = editor->cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last
        = editor->cursorForPosition(QPoint(viewport->width(), viewport->height())).block();
    QList<QTextBlock> blocks;
    for (; block.isValid(); block = block.next()) {
        blocks.append(block);
        if (block == last)
            break;
    }
    return blocks;
}

// The colour ranges of a file's text give each of its characters, the last
// range over a character winning, for the characters an editor shows (not
// the line endings).
QList<QColor> coloursOf(const QString &text, const QList<SyntaxHighlight::Range> &ranges)
{
    QList<QColor> byCharacter(text.size());
    for (const SyntaxHighlight::Range &range : ranges) {
        for (qsizetype i = range.start; i < range.start + range.length; ++i)
            byCharacter[i] = range.colour;
    }
    QList<QColor> shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QChar::ParagraphSeparator)
            shown.append(byCharacter.at(i));
    }
    return shown;
}

// 64 lines of 30 "a" each, then a "b": the patterns below try every way
// of splitting each run before they give up on it.
QString runsOfA()
{
    QString text;
    for (int line = 0; line < 64; ++line)
        text += QString(30, QLatin1Char('a')) + QStringLiteral(";\n");
    return text + QLatin1Char('b');
}

// The cases of the colouring: keywords (a CR LF separated list), comment
// pattern, text, and the ranges found over the text.
void colouringRows()
{
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<QString>("comments");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<SyntaxHighlight::Range>>("ranges");
    const QColor blue = SyntaxHighlight::keywordColour();
    const QColor green = SyntaxHighlight::commentColour();
    QTest::newRow("keyword inside a comment is green")
        << "int"
        << "//.*"
        << "int x; // int\n"
        << QList<SyntaxHighlight::Range> { { 0, 3, blue }, { 10, 3, blue }, { 7, 6, green } };
    QTest::newRow("trailing CR LF leaves an empty keyword")
        << "class\r\nint\r\n"
        << ""
        << "class A { int b; }"
        << QList<SyntaxHighlight::Range> { { 0, 5, blue }, { 10, 3, blue } };
    QTest::newRow("only empty keywords")
        << "\r\n\r\n"
        << "//.*"
        << "int // c" << QList<SyntaxHighlight::Range> { { 4, 4, green } };
    QTest::newRow("an empty keyword among keywords that are patterns")
        << "[Dd]im\r\n\r\nEnd\r\n"
        << ""
        << "Dim x\ndim y End"
        << QList<SyntaxHighlight::Range> { { 0, 3, blue }, { 6, 3, blue }, { 12, 3, blue } };
    // Quoted, the bars around the empty keyword are part of the text.
    QTest::newRow("an empty keyword inside a quote")
        << "\\Qa\r\n\r\nb\\E"
        << ""
        << "a|b a||b" << QList<SyntaxHighlight::Range> { { 4, 4, blue } };
    QTest::newRow("whole words only")
        << "int"
        << ""
        << "print integer int" << QList<SyntaxHighlight::Range> { { 14, 3, blue } };
    QTest::newRow("comment over lines")
        << ""
        << R"(/\*[\s\S]*?\*/)"
        << "a /* b\nc */ d" << QList<SyntaxHighlight::Range> { { 2, 9, green } };
    QTest::newRow("escaped line break in the pattern")
        << ""
        << R"(//[^\n]*\n)"
        << "x // c\ny" << QList<SyntaxHighlight::Range> { { 2, 5, green } };
    QTest::newRow("a pattern written for CR LF, on a file of CR LF")
        << "int"
        << R"(//[^\r\n]*\r\n)"
        << "int a; // x\r\nint b;\r\n"
        << QList<SyntaxHighlight::Range> { { 0, 3, blue }, { 13, 3, blue }, { 7, 6, green } };
    QTest::newRow("a keyword pattern that does not compile")
        << "a)b\r\nint"
        << "//.*"
        << "int // c" << QList<SyntaxHighlight::Range> { { 4, 4, green } };
    QTest::newRow("a comment pattern that does not compile")
        << "int"
        << "("
        << "int x" << QList<SyntaxHighlight::Range> { { 0, 3, blue } };
    QTest::newRow("a comment pattern in extended syntax, ending in a comment")
        << ""
        << "(?x) // .*  # to the line's end"
        << "int // c" << QList<SyntaxHighlight::Range> { { 4, 4, green } };
    QTest::newRow("a pattern past the engine's limit")
        << ""
        << "(a+)+$" << QString(40, QLatin1Char('a')) + QStringLiteral("!")
        << QList<SyntaxHighlight::Range> {};
    QTest::newRow("a comment pattern that backtracks on every start")
        << "int"
        << "(a+)+b" << QStringLiteral("int;\n") + runsOfA()
        << QList<SyntaxHighlight::Range> { { 0, 3, blue } };
    QTest::newRow("a keyword pattern that backtracks on every start")
        << "(a+)+b"
        << "" << runsOfA() << QList<SyntaxHighlight::Range> {};
    QTest::newRow("a comment pattern that backtracks over words")
        << ""
        << R"((\w+\s?)*$)" << runsOfA() << QList<SyntaxHighlight::Range> {};
    // Longer than a page reads at one turn of the event loop, with a
    // character of two code units across the first turn's end.
    QTest::newRow("a long text") << "int"
                                 << "//.*"
                                 << QStringLiteral("int") + QString(16380, QLatin1Char(' '))
            + QStringLiteral("\U0001F600 int // int\n")
                                 << QList<SyntaxHighlight::Range> { { 0, 3, blue },
                                        { 16386, 3, blue }, { 16393, 3, blue },
                                        { 16390, 6, green } };
    QTest::newRow("comments that nest")
        << "int"
        << R"(\(\*(?:(?!\(\*|\*\)).|(?R))*\*\))"
        << "(* a (* b *) c *) int"
        << QList<SyntaxHighlight::Range> { { 18, 3, blue }, { 0, 17, green } };
    QTest::newRow("matches after empty ones, past surrogates")
        << ""
        << "x*" << QStringLiteral("\U0001F600xx a x")
        << QList<SyntaxHighlight::Range> { { 2, 2, green }, { 7, 1, green } };
}

// A file of mixed line endings (CR LF, LF and a lone CR in turn) and an
// editor's text of it: `from` gives, for each block shown, the loaded line
// that the user left untouched there, or -1.
struct EditedSource
{
    QStringList lines;
    QStringList endings;
    QStringList shown;
    QList<int> from;

    QString loaded() const
    {
        QString text;
        for (qsizetype i = 0; i < lines.size(); ++i)
            text += lines.at(i) + endings.at(i);
        return text;
    }
    void keep(int line)
    {
        shown.append(lines.at(line));
        from.append(line);
    }
    void edit(const QString &block)
    {
        shown.append(block);
        from.append(-1);
    }
};

// `count` lines ending in turn with CR LF, LF and a lone CR, and the empty
// line after the last ending: one in `repeated` is a blank line, a brace or
// a statement, each found many times, and the others declarations, each
// found once.
EditedSource sourceOf(int count, int repeated)
{
    static const QStringList endings { QStringLiteral("\r\n"), QStringLiteral("\n"),
        QStringLiteral("\r") };
    static const QStringList common { QString(), QStringLiteral("{"), QStringLiteral("}"),
        QStringLiteral("    return;"), QStringLiteral("        break;") };
    EditedSource source;
    for (int i = 0; i < count; ++i) {
        const bool declaration = i % repeated != 0;
        source.lines.append(declaration ? QStringLiteral("    int value%1 = %1;").arg(i)
                                        : common.at((i / 2) % common.size()));
        source.endings.append(endings.at(i % 3));
    }
    source.lines.append(QString());
    source.endings.append(QString());
    return source;
}

// The file of sourceOf() with the lines that `edited` picks edited.
EditedSource editedWhere(int count, const std::function<bool(int)> &edited, int repeated = 4)
{
    EditedSource source = sourceOf(count, repeated);
    for (int i = 0; i <= count; ++i) {
        if (edited(i))
            source.edit(QStringLiteral("    long value%1 = %1; // edited").arg(i));
        else
            source.keep(i);
    }
    return source;
}

// A pattern and texts to match it over: the text itself, and three copies
// of it far apart, so that matching spans many start positions.
void globalMatchRow(const char *name, const QString &pattern, const QString &text)
{
    QTest::newRow(name) << pattern << text;
    const QString apart(300, QLatin1Char(' '));
    QTest::addRow("%s, far apart", name)
        << pattern << apart + text + apart + text + apart + text + apart;
}

// The test program run as a child (quittingDoesNotWaitForAColouring): a page
// colours 20,000 "a" by a pattern that runs away inside the engine; 300 ms
// in, the page is closed (argument "closed") or left open, and the app
// quits. "quit" is printed once the event loop has ended; an open page goes
// after it, as the app's window does.
const QString kColourThenQuit = QStringLiteral("--colour-then-quit");

int colourThenQuit(int argc, char *argv[])
{
    const bool close = qstrcmp(argv[2], "closed") == 0;
    QApplication app(argc, argv);
    auto page = std::make_unique<SourceContentViewController>();
    page->view()->resize(800, 600);
    page->view()->show();
    page->setText(QString(20000, QLatin1Char('a')));
    page->setSyntax(SyntaxHighlight::fromBridge(QString(), QStringLiteral(R"((?:a(?=a*+$))*\d)")));
    page->keywordHighlight();
    QTimer::singleShot(300, &app, [&] {
        if (close)
            page.reset();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    std::fputs("quit\n", stdout);
    std::fflush(stdout);
    return 0;
}

// The address space the program holds (bytes), as a limit on it counts it.
qint64 addressSpaceHeld()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// The test program run as a child (pagesColouredUnderAnAddressSpaceLimit):
// eight large pages of C#, each with a long block comment, coloured once,
// then all at once again under a limit on the address space that leaves
// room for so many MiB (the argument) more than the program holds then.
// Prints how many of them the second colouring gave the first one's colours.
const QString kColourUnderLimit = QStringLiteral("--colour-under-limit");

int colourUnderLimit(int argc, char *argv[])
{
    const qint64 room = QByteArray(argv[2]).toLongLong() * 1024 * 1024;
    QApplication app(argc, argv);
    constexpr int Pages = 8;
    using SourceSamples::Language;
    const QString code = SourceSamples::pageOf(Language::CSharp, 5000);
    // A comment too long for the few kilobytes of stack the engine starts on.
    const QString commented = code.left(20000).replace(QStringLiteral("*/"), QStringLiteral("*"));
    const QString text = code + QStringLiteral("/*") + commented + QStringLiteral("*/\n");
    const SyntaxHighlight rules = SyntaxHighlight::fromBridge(
        SourceSamples::keywordsOf(Language::CSharp), QStringLiteral(R"(/\*(?:[^*]|\*(?!/))*\*/)"));
    std::vector<std::unique_ptr<SourceContentViewController>> pages;
    for (int i = 0; i < Pages; ++i) {
        auto page = std::make_unique<SourceContentViewController>();
        page->view()->resize(800, 600);
        page->view()->show();
        page->setText(text);
        page->setSyntax(rules);
        pages.push_back(std::move(page));
    }
    const auto colourAll = [&pages] {
        for (const auto &page : pages)
            page->keywordHighlight();
        return waitUntil([&pages] {
            return std::none_of(pages.cbegin(), pages.cend(),
                [](const auto &page) { return page->highlighter()->isColouring(); });
        });
    };
    if (!colourAll())
        return 1;
    QList<QList<SyntaxHighlight::Range>> first;
    for (const auto &page : pages)
        first.append(page->highlighter()->ranges());
    rlimit limit {};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = rlim_t(addressSpaceHeld() + room);
    if (addressSpaceHeld() < 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        return 2;
    if (!colourAll())
        return 3;
    int coloured = 0;
    for (int i = 0; i < Pages; ++i) {
        if (!first.at(i).isEmpty() && pages.at(i)->highlighter()->ranges() == first.at(i))
            ++coloured;
    }
    std::printf("%d of %d\n", coloured, Pages);
    std::fflush(stdout);
    return 0;
}

// The processor time the calling thread has used (nanoseconds).
qint64 threadProcessorTime()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The test program run as a child (heavyPagesColouredSideBySide): on one
// processor, with a thread that keeps it busy beside them (as another
// program would), so many pages (the argument) coloured at once, each of
// "a" repeated and a "1" by a comment pattern that looks ahead to the end of
// the text from each "a", long enough that one page alone takes about half
// the budget of processor time: two such pages side by side with the busy
// thread take far longer than the budget on the clock. Prints how many were
// coloured whole.
const QString kColourOnOneProcessor = QStringLiteral("--colour-on-one-processor");

int colourOnOneProcessor(int argc, char *argv[])
{
    // The first processor the program may run on, for every thread from
    // here on.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 1;
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (first == CPU_SETSIZE || sched_setaffinity(0, sizeof one, &one) != 0)
        return 2;
    const int count = QByteArray(argv[2]).toInt();
    QApplication app(argc, argv);
    const QString pattern = QStringLiteral(R"((?:a(?=[a1]*+$))*1)");
    const auto textOf = [](qsizetype as) { return QString(as, QLatin1Char('a')) + u'1'; };
    // The time grows with nearly the square of the length: a shorter text's
    // time (its second colouring, the engine's code made) gives the length.
    constexpr qsizetype Probe = 20000;
    constexpr double Seconds = 1.1;
    qint64 probeTime = 0;
    for (int run = 0; run < 2; ++run) {
        const qint64 start = threadProcessorTime();
        if (SyntaxHighlight::matches(pattern, textOf(Probe), SyntaxHighlight::commentColour())
                .isEmpty())
            return 3;
        probeTime = threadProcessorTime() - start;
    }
    const double probeSeconds = std::max(double(probeTime) / 1e9, 1e-3);
    const QString text = textOf(qsizetype(double(Probe) * std::sqrt(Seconds / probeSeconds)));
    const QList<SyntaxHighlight::Range> whole { { 0, text.size(),
        SyntaxHighlight::commentColour() } };
    std::vector<std::unique_ptr<SourceContentViewController>> pages;
    for (int i = 0; i < count; ++i) {
        auto page = std::make_unique<SourceContentViewController>();
        page->view()->resize(800, 600);
        page->view()->show();
        page->setText(text);
        page->setSyntax(SyntaxHighlight::fromBridge(QString(), pattern));
        pages.push_back(std::move(page));
    }
    std::atomic<bool> coloured = false;
    std::thread busy([&coloured] {
        while (!coloured.load(std::memory_order_relaxed)) { }
    });
    for (const auto &page : pages)
        page->keywordHighlight();
    const bool ended = waitUntil([&pages] {
        return std::none_of(pages.cbegin(), pages.cend(),
            [](const auto &page) { return page->highlighter()->isColouring(); });
    });
    coloured = true;
    busy.join();
    if (!ended)
        return 4;
    const auto colouredWhole = std::count_if(pages.cbegin(), pages.cend(),
        [&whole](const auto &page) { return page->highlighter()->ranges() == whole; });
    std::printf("%d of %d\n", int(colouredWhole), count);
    std::fflush(stdout);
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(EditedSource)
Q_DECLARE_METATYPE(SourceSamples::Language)

// The Visual Studio module: its machine list and form, the login that points
// the bridge client at the machine (and back when it fails), its screen
// table, the build-status listener, the colouring of source documents, and
// the demo machine that builds by posting to the listener.
class TestVisualStudio : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_app;
    quint16 m_listenerPort = 0;

    Server *storedMachine(const QString &name, const QString &host, quint16 port,
        const QString &password = QStringLiteral("pw"))
    {
        Server *record = Server::Add();
        record->setName(name);
        record->setType(Server::VisualStudio);
        record->setServer(host);
        record->setPort(port);
        record->setSsl(false);
        record->setUser(QStringLiteral("demo"));
        record->setPassword(CryptoHelper::encrypt(password));
        return record->Save() ? record : nullptr;
    }

private slots:
    void initTestCase()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp());
        ApplicationPasswordStore::install();
        registerViewClasses();
        registerViewScenes();
        registerModules();
        m_listenerPort = freePort();
    }
    void init()
    {
        QVERIFY(m_appRoot.renew());
        m_app = std::make_unique<OstradaAppDelegate>();
        auto *preferences = new Preferences;
        preferences->setListenerPort(m_listenerPort);
        m_app->setCurrentPreferences(preferences);
        AlertCenter::instance()->dismissAll();
    }
    void cleanup()
    {
        AlertCenter::instance()->dismissAll();
        Listener::singleton()->expectPeer(QString());
        Listener::setRequestTimeout(Listener::RequestTimeout);
        Listener::setEndingTimeout(Listener::EndingTimeout);
        m_app.reset();
    }

    // --- the screen table

    void screenTableHolds()
    {
        const QStringList problems
            = ScreenTableCheck::problems(VisualStudioScreenFactory::screenTable(),
                ExpectedScreenTables::visualStudio(), { SEGUE_VISUAL_STUDIO });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyCallGoesToTheOneService_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("parameters");
        QTest::newRow("explorer") << SCREEN_VISUALSTUDIO_EXPLORER << "OpenSolution"
                                  << "explorerParameters";
        QTest::newRow("projects") << SCREEN_VISUALSTUDIO_ADD_REFERENCE_SOLUTION << "GetProjects"
                                  << "getReferenceParameters";
        QTest::newRow("cache") << SCREEN_VISUALSTUDIO_ADD_GAC << "GetGAC"
                               << "getReferenceParameters";
        QTest::newRow("configuration") << SCREEN_VISUALSTUDIO_BUILD_CONFIG << "GetConfig"
                                       << "";
        QTest::newRow("errors") << SCREEN_VISUALSTUDIO_ERROR_LIST << "GetErrorList"
                                << "";
        QTest::newRow("classes") << SCREEN_VISUALSTUDIO_UNIT_TEST_ID << "GetUnitTests"
                                 << "unittestParameters";
        QTest::newRow("methods") << SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID
                                 << "GetUnitTestMethods"
                                 << "unittestParameters";
        QTest::newRow("results") << SCREEN_VISUALSTUDIO_RUN_UNIT_TEST_ID << "RunUnitTest"
                                 << "unittestParameters";
        QTest::newRow("object browser")
            << SCREEN_VISUALSTUDIO_REFLECTOR_ID << "GetReflectionChilds"
            << "reflectorParameters";
    }
    void everyCallGoesToTheOneService()
    {
        QFETCH(QString, id);
        QFETCH(QString, method);
        QFETCH(QString, parameters);
        std::unique_ptr<VisualStudioBridgeScreenData> record(
            VisualStudioScreenFactory::GetScreen(id, nullptr));
        QCOMPARE(record->application(), APP_VISUALSTUDIO);
        QCOMPARE(record->brigeType(), kService);
        QCOMPARE(record->bridgeMethod(), method);
        QCOMPARE(record->determinBridgeParameters(), parameters);
    }

    // --- the list and its form

    void newMachineAndItsChecks()
    {
        MachineList list(nullptr);
        list.controller()->addRow();
        QCOMPARE(list.grid->details.size(), 1);
        Server *added = VisualStudioDataController::serverOf(list.grid->details.first());
        QVERIFY(added);
        QCOMPARE(added->port().toInt(), VisualStudioKind::DefaultPort);
        QCOMPARE(added->ssl().toBool(), false);

        added->setPort(0);
        QCOMPARE(list.controller()->validationMessages(added),
            (QStringList { LocalizedStrings::NameInvalid(), LocalizedStrings::ServerInvalid(),
                LocalizedStrings::UserInvalid(), LocalizedStrings::PasswordInvalid(),
                LocalizedStrings::PortInvalid() }));
        QCOMPARE(LocalizedStrings::PortInvalid(), QStringLiteral("Port is invalid."));

        // An older record whose flag was never set shows the switch off.
        Server older;
        older.setSsl(QVariant());
        list.controller()->beforeEdit(QVariant::fromValue(static_cast<QObject *>(&older)));
        QCOMPARE(older.ssl(), QVariant(false));
    }

    void machineAddresses_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("single");
        QTest::addColumn<QString>("paged");
        QTest::newRow("ssl") << true << "https://vs1:12300/api/Bridge"
                             << "https://vs1:12300/api/BridgeMatrix";
        QTest::newRow("plain") << false << "http://vs1:12300/api/Bridge"
                               << "http://vs1:12300/api/BridgeMatrix";
    }
    void machineAddresses()
    {
        QFETCH(bool, ssl);
        QFETCH(QString, single);
        QFETCH(QString, paged);
        Server server;
        server.setServer(QStringLiteral("vs1"));
        server.setPort(12300);
        server.setSsl(ssl);
        QCOMPARE(VisualStudioKind::machineUrls(server), qMakePair(single, paged));
    }

    // --- the login

    // The login points the client at the machine, hands the machine the
    // bridge, then asks for the token; a refused step or an unreachable
    // machine puts the addresses back.
    void loginSwitchesAndRestores_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("logged in") << "ok";
        QTest::newRow("init refused") << "init refused";
        QTest::newRow("token refused") << "token refused";
        QTest::newRow("machine unreachable") << "unreachable";
    }
    void loginSwitchesAndRestores()
    {
        QFETCH(QString, outcome);
        m_app->currentPreferences()->setSslvalidation(false);
        BridgeDouble bridge;
        BridgeDouble machine;
        std::unique_ptr<Bridge> record(makeBridge(bridge));
        BridgeCaller::setBridgeUrl(record.get());
        BridgeCaller::setToken(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"));
        BridgeCaller::setAppToken(QStringLiteral("before"));
        const QString bridgeUrl = BridgeCaller::configuration().urlBridge;
        const QString bridgeMatrix = BridgeCaller::configuration().urlBridgeMatrix;

        machine.reply(kToken, QStringLiteral("InitBridgeServer"),
            outcome == QLatin1String("init refused") ? BridgeDouble::failure(QStringLiteral("no"))
                                                     : BridgeDouble::success());
        machine.reply(kToken, QStringLiteral("GetToken"),
            outcome == QLatin1String("token refused")
                ? BridgeDouble::failure(QStringLiteral("denied"))
                : BridgeDouble::success({ QStringLiteral("VS-TOKEN") }));
        const quint16 port = outcome == QLatin1String("unreachable") ? freePort() : machine.port();
        QVERIFY(storedMachine(QStringLiteral("vs"), QStringLiteral("127.0.0.1"), port));
        MachineList list(record.get());
        list.controller()->tapOnDisclosure(0);
        QTRY_VERIFY(list.grid->completed >= 1);

        const QString machineUrl = QStringLiteral("http://127.0.0.1:%1/api/Bridge").arg(port);
        if (outcome == QLatin1String("ok")) {
            QTRY_COMPARE(list.grid->segues,
                QStringList { SEGUE_VISUAL_STUDIO + ">" + SCREEN_VISUALSTUDIO_HOME });
            QCOMPARE(BridgeCaller::AppToken(), QStringLiteral("VS-TOKEN"));
            QCOMPARE(BridgeCaller::configuration().urlBridge, machineUrl);
            QCOMPARE(BridgeCaller::configuration().urlBridgeMatrix,
                QStringLiteral("http://127.0.0.1:%1/api/BridgeMatrix").arg(port));
            const QList<BridgeDouble::Request> sent = machine.requests();
            QCOMPARE(sent.size(), 2);
            QCOMPARE(
                sent.at(0).json.value("Method").toString(), QStringLiteral("InitBridgeServer"));
            QCOMPARE(sent.at(0).parameters(),
                (QJsonArray { record->server(), record->port().toInt(), "N",
                    "ABCDEFGHIJKLMNOPQRSTUVWX", "N" }));
            const QJsonArray login = sent.at(1).parameters();
            QCOMPARE(login.size(), 4);
            QCOMPARE(login.at(0).toString(), QStringLiteral("127.0.0.1"));
            QCOMPARE(login.at(1).toString(), QStringLiteral("demo"));
            QCOMPARE(BridgeDouble::readSecret(login.at(2).toString(), "ABCDEFGHIJKLMNOPQRSTUVWX"),
                QStringLiteral("pw"));
            QCOMPARE(login.at(3).toString(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"));
            QVERIFY(bridge.requests().isEmpty());
            // A module tile of the home menu points the client back.
            BridgeCaller::resetBridgeUrl();
            QCOMPARE(BridgeCaller::configuration().urlBridge, bridgeUrl);
            return;
        }
        QTRY_COMPARE(BridgeCaller::configuration().urlBridge, bridgeUrl);
        QCOMPARE(BridgeCaller::configuration().urlBridgeMatrix, bridgeMatrix);
        QVERIFY(list.grid->segues.isEmpty());
        QCOMPARE(BridgeCaller::AppToken(), QStringLiteral("before"));
        if (outcome == QLatin1String("init refused"))
            QCOMPARE(machine.requestsFor(kToken, QStringLiteral("GetToken")).size(), 0);
        QVERIFY(bridge.requests().isEmpty());
    }

    // --- the listener

    void listenerTakesPostsFromTheMachine()
    {
        Listener *listener = Listener::singleton();
        QCOMPARE(listener->listenerPort(), qint64(m_listenerPort));
        QVERIFY(listener->start());
        QVERIFY(listener->isStarted());
        listener->expectPeer(QStringLiteral("127.0.0.1"));
        QStringList received;
        const std::shared_ptr<RequestHandler> handler = listener->addRequestHandler(
            QStringLiteral("/buildstatus"), [&](const QString &text) { received << text; });
        Listener::setIPAddressOverride(QStringLiteral("192.168.1.5"));
        QCOMPARE(handler->getUrl(),
            QStringLiteral("http://192.168.1.5:%1/buildstatus").arg(m_listenerPort));
        Listener::setIPAddressOverride(QString());
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_listenerPort);

        Exchange hello = send("POST", base + "/buildstatus", "hello");
        QCOMPARE(hello.status, 200);
        QCOMPARE(hello.body, QByteArray("Received"));
        Exchange empty = send("POST", base + "/buildstatus");
        QCOMPARE(empty.status, 200);
        QCOMPARE(empty.body, QByteArray("Received"));
        // Bad bytes are replaced, the rest is shown.
        Exchange bad = send("POST", base + "/buildstatus", QByteArray("ok \xff\xfe end"));
        QCOMPARE(bad.status, 200);
        QCOMPARE(bad.body, QByteArray("Received"));
        QCOMPARE(received, (QStringList { "hello", QStringLiteral("ok \uFFFD\uFFFD end") }));

        // Only the exact path, and only POST.
        QCOMPARE(send("POST", base + "/buildstatus?x=1", "x").status, 404);
        QCOMPARE(send("POST", base + "/other", "x").status, 404);
        QCOMPARE(send("GET", base + "/buildstatus").status, 405);
        QCOMPARE(received.size(), 2);
    }

    // The callback address is the one by which this device reaches the
    // machine the listener expects, whatever interface the device lists
    // first; "error" where none leads there.
    void listenerUrlCarriesTheAddressTowardTheMachine_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("host");
        QTest::newRow("machine on 127.0.0.1") << "127.0.0.1"
                                              << "127.0.0.1";
        QTest::newRow("machine named localhost") << "localhost"
                                                 << "127.0.0.1";
        QTest::newRow("no machine") << ""
                                    << "error";
        QTest::newRow("machine not found") << "nowhere.invalid"
                                           << "error";
    }
    void listenerUrlCarriesTheAddressTowardTheMachine()
    {
        QFETCH(QString, machine);
        QFETCH(QString, host);
        Listener *listener = Listener::singleton();
        QVERIFY(listener->start());
        const std::shared_ptr<RequestHandler> handler
            = listener->addRequestHandler(QStringLiteral("/buildstatus"), [](const QString &) {});
        const auto url = std::make_shared<QString>();
        listener->expectPeer(machine, 80, [url, handler] { *url = handler->getUrl(); });
        QTRY_VERIFY(!url->isEmpty());
        QCOMPARE(*url, QStringLiteral("http://%1:%2/buildstatus").arg(host).arg(m_listenerPort));
        QCOMPARE(Listener::getIPAddress(), host);
    }

    // Every request's head is read whole before anything acts on it, however
    // its bytes arrive: split over reads, byte by byte, behind the body of a
    // request answered before it, with lines ended by LF alone. A body without
    // a length gets 411 and one past the bound 413, unread, and the
    // connection is closed; the handler never sees them.
    void listenerChecksEveryHeadWhole_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("texts");
        const QByteArray good
            = "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello";
        const QByteArray chunked = "POST /buildstatus HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
                                   "chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n";
        const QByteArray large
            = "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n\r\n";
        const qsizetype inChunked = chunked.indexOf("oding");
        const qsizetype inLarge = large.indexOf("gth");
        const auto byteByByte = [](const QByteArray &bytes) {
            QList<QByteArray> pieces;
            for (char c : bytes)
                pieces.append(QByteArray(1, c));
            return pieces;
        };
        QTest::newRow("no length, head in two reads")
            << QList<QByteArray> { chunked.left(inChunked), chunked.mid(inChunked) }
            << QList<int> { 411 } << QStringList();
        QTest::newRow("no length, byte by byte")
            << byteByByte(chunked) << QList<int> { 411 } << QStringList();
        QTest::newRow("too large, head in three reads") << QList<QByteArray> { large.left(inLarge),
            large.mid(inLarge, 10), large.mid(inLarge + 10) }
                                                        << QList<int> { 413 } << QStringList();
        QTest::newRow("too large, byte by byte")
            << byteByByte(large) << QList<int> { 413 } << QStringList();
        QTest::newRow("no length, behind a good body") << QList<QByteArray> {
            good.chopped(2), good.right(2) + chunked.left(inChunked), chunked.mid(inChunked)
        } << QList<int> { 200, 411 } << QStringList { "hello" };
        QTest::newRow("too large, behind a good body")
            << QList<QByteArray> { good + large.left(inLarge), large.mid(inLarge) }
            << QList<int> { 200, 413 } << QStringList { "hello" };
        QTest::newRow("no length, lines ended by LF alone")
            << QList<QByteArray> { "POST /buildstatus HTTP/1.1\nHost: x\nTransfer-Encoding: "
                                   "chunked\n\n5\nhello\n0\n\n" }
            << QList<int> { 411 } << QStringList();
        // The request hidden behind a malformed head never reaches the
        // handler: the head is refused, and nothing after it is read.
        for (const auto &[name, bytes] : smuggledRequests()) {
            QTest::newRow(("hidden request: " + name).constData())
                << QList<QByteArray> { bytes } << QList<int> { 400 } << QStringList();
        }
    }
    void listenerChecksEveryHeadWhole()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, texts);
        QStringList received;
        Listener *listener = listeningForBuilds(received);
        QVERIFY(listener);
        QSignalSpy refused(listener, &Listener::refused);

        RawConnection connection;
        QVERIFY(connection.open());
        for (const QByteArray &piece : pieces)
            QVERIFY(connection.write(piece));
        const QList<QPair<int, QByteArray>> answers
            = connection.answers(int(statuses.size()), true);
        QList<int> got;
        for (const auto &answer : answers)
            got.append(answer.first);
        QCOMPARE(got, statuses);
        if (statuses.first() == 200)
            QCOMPARE(answers.first().second, QByteArray("Received"));
        QCOMPARE(connection.client.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(received, texts);
        QCOMPARE(refused.size(), 1);
    }

    // A peer keeps a bounded number of connections open: one more is
    // answered 503 and closed while the others are still served, and a
    // closed one makes room again.
    void listenerBoundsItsConnections()
    {
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        QSignalSpy refused(listener, &Listener::refused);
        const QByteArray post
            = "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello";

        std::vector<std::unique_ptr<RawConnection>> open;
        for (int i = 0; i < Listener::MaxConnections; ++i) {
            open.push_back(std::make_unique<RawConnection>());
            QVERIFY(open.back()->open());
        }
        QTcpSocket extra;
        extra.connectToHost(QHostAddress::LocalHost, quint16(listener->listenerPort()));
        QByteArray refusal;
        QTRY_VERIFY(
            (refusal += extra.readAll(), extra.state() == QAbstractSocket::UnconnectedState));
        refusal += extra.readAll();
        QVERIFY2(refusal.startsWith("HTTP/1.1 503"), refusal.constData());
        QCOMPARE(refused.size(), 1);

        for (RawConnection *served : { open.front().get(), open.back().get() }) {
            QVERIFY(served->write(post));
            const auto answers = served->answers(1, false);
            QCOMPARE(answers.size(), 1);
            QCOMPARE(answers.first(), qMakePair(200, QByteArray("Received")));
        }
        QCOMPARE(received, (QStringList { "hello", "hello" }));

        const QPointer<QTcpSocket> closedEnd = open.front()->listenerEnd;
        open.erase(open.begin());
        QTRY_VERIFY(!closedEnd);
        open.push_back(std::make_unique<RawConnection>());
        QVERIFY(open.back()->open());
        QVERIFY(open.back()->write(post));
        QCOMPARE(open.back()->answers(1, false).value(0), qMakePair(200, QByteArray("Received")));
        QCOMPARE(refused.size(), 1);

        // The next test starts with every place free.
        QList<QPointer<QTcpSocket>> ends;
        for (const auto &connection : open)
            ends.append(connection->listenerEnd);
        open.clear();
        QTRY_VERIFY(std::all_of(ends.cbegin(), ends.cend(),
            [](const QPointer<QTcpSocket> &end) { return end.isNull(); }));
    }

    // The listener's own reading of requests, fed the bytes a connection
    // brings: in the pieces given, and again byte by byte, with the same
    // verdicts. A head that could be read two ways is refused with 400, and
    // nothing after a refusal is read.
    void listenerReaderFramesRequests_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QStringList>("verdicts");
        const QByteArray start = "POST /buildstatus HTTP/1.1\r\nHost: x\r\n";
        const QByteArray post = start + "Content-Length: 5\r\n\r\nhello";
        const QByteArray chunked
            = start + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n";
        const QString posted = QStringLiteral("POST /buildstatus [hello]");
        const auto refusedAs = [start](const QByteArray &fields) {
            return QList<QByteArray> { start + fields + "Content-Length: 5\r\n\r\nhello" };
        };
        // With Host and Content-Length, as many fields as are read.
        QByteArray fields;
        for (int i = 2; i < ListenerRequestReader::MaxFields; ++i)
            fields += "X-" + QByteArray::number(i) + ": y\r\n";

        QTest::newRow("a post") << QList<QByteArray> { post } << QStringList { posted };
        QTest::newRow("pipelined requests in one piece")
            << QList<QByteArray> { post + "GET /other?x=1 HTTP/1.1\r\nHost: x\r\n\r\n" + start
                   + "Content-Length: 3\r\n\r\nend" }
            << QStringList { posted, "GET /other?x=1 []", "POST /buildstatus [end]" };
        QTest::newRow("a body in pieces, the next head behind it")
            << QList<QByteArray> { post.chopped(4), "el", "lo" + post.left(20), post.mid(20) }
            << QStringList { posted, posted };
        QTest::newRow("lines ended by LF alone") << QList<QByteArray> {
            "POST /buildstatus HTTP/1.1\nHost: x\nContent-Length: 5\n\nhello"
        } << QStringList { posted };
        QTest::newRow("empty lines before a request line")
            << QList<QByteArray> { "\r\n\n" + post } << QStringList { posted };
        QTest::newRow("a head not yet whole")
            << QList<QByteArray> { post.left(post.indexOf("\r\n\r\n") + 2) } << QStringList();
        QTest::newRow("a body not yet whole")
            << QList<QByteArray> { post.chopped(1) } << QStringList();
        QTest::newRow("as many fields as are read") << refusedAs(fields) << QStringList { posted };
        QTest::newRow("two lengths that agree")
            << QList<QByteArray> { start + "Content-Length: 5\r\ncontent-length: 05\r\n\r\nhello" }
            << QStringList { posted };
        QTest::newRow("closed after the answer") << QList<QByteArray> {
            "GET /a HTTP/1.0\r\n\r\nGET /b HTTP/1.0\r\nConnection: "
            "Keep-Alive\r\n\r\nGET /c HTTP/1.1\r\nConnection: x, close\r\n\r\n"
        } << QStringList { "GET /a [] close", "GET /b []", "GET /c [] close" };

        QTest::newRow("a head that waits for leave to send its body") << QList<QByteArray> {
            start + "Expect: 100-continue\r\nContent-Length: 5\r\n\r\nhello" + post
        } << QStringList { "POST /buildstatus waits", posted, posted };
        QTest::newRow("an HTTP/1.0 head that would wait") << QList<QByteArray> {
            "POST /buildstatus HTTP/1.0\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\nhello"
        } << QStringList { "POST /buildstatus [hello] close" };
        QTest::newRow("a head without a body that would wait")
            << QList<QByteArray> { start + "Expect: 100-continue\r\n\r\n" }
            << QStringList { "POST /buildstatus []" };
        QTest::newRow("another expectation")
            << QList<QByteArray> { start + "Expect: x-other\r\nContent-Length: 5\r\n\r\nhello" }
            << QStringList { posted };

        for (const auto &[name, bytes] : smuggledRequests())
            QTest::newRow(name.constData())
                << QList<QByteArray> { bytes } << QStringList { "400" };
        QTest::newRow("a line folded onto the one before")
            << refusedAs("X-Long: a\r\n\tb\r\n") << QStringList { "400" };
        QTest::newRow("too many fields")
            << refusedAs(fields + "X-More: y\r\n") << QStringList { "400" };
        QTest::newRow("a field name that is not a token")
            << refusedAs("X(Name): y\r\n") << QStringList { "400" };
        QTest::newRow("a field without a colon")
            << refusedAs("X-Name y\r\n") << QStringList { "400" };
        QTest::newRow("a field without a name") << refusedAs(": y\r\n") << QStringList { "400" };
        QTest::newRow("a CR inside a value")
            << refusedAs("X-Name: a\rb\r\n") << QStringList { "400" };
        QTest::newRow("a line ended by CR alone")
            << refusedAs("X-Name: a\rX-Other: b\r\n") << QStringList { "400" };
        QTest::newRow("a NUL in a value")
            << refusedAs("X-Name: a" + QByteArray(1, '\0') + "b\r\n") << QStringList { "400" };
        QTest::newRow("a control byte in a value")
            << refusedAs("X-Name: a\x1b[0m\r\n") << QStringList { "400" };
        QTest::newRow("a length that is not a count")
            << QList<QByteArray> { start + "Content-Length: +5\r\n\r\nhello" }
            << QStringList { "400" };
        QTest::newRow("a length given as a list")
            << QList<QByteArray> { start + "Content-Length: 5, 5\r\n\r\nhello" }
            << QStringList { "400" };
        QTest::newRow("two lengths that differ")
            << QList<QByteArray> { start + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!" }
            << QStringList { "400" };
        for (const char *line :
            { "POST  /buildstatus HTTP/1.1", "POST /buildstatus", "POST /buildstatus HTTP/2.0",
                "POST\t/buildstatus HTTP/1.1", "POST /buildstatus HTTP/1.1 ",
                "POST /build status HTTP/1.1", "P@ST /buildstatus HTTP/1.1" }) {
            QTest::newRow(("request line \"" + QByteArray(line) + '"').constData())
                << QList<QByteArray> { line + QByteArray("\r\nContent-Length: 5\r\n\r\nhello") }
                << QStringList { "400" };
        }
        QTest::newRow("a chunked body") << QList<QByteArray> { chunked } << QStringList { "411" };
        QTest::newRow("an encoding beside a length") << QList<QByteArray> {
            start + "Content-Length: 5\r\nTransfer-Encoding: identity\r\n\r\nhello"
        } << QStringList { "411" };
        QTest::newRow("a body one past the bound") << QList<QByteArray> {
            start + "Content-Length: " + QByteArray::number(Listener::MaxBody + 1) + "\r\n\r\n"
        } << QStringList { "413" };
        QTest::newRow("a body past any count")
            << QList<QByteArray> { start + "Content-Length: 99999999999999999999999\r\n\r\n" }
            << QStringList { "413" };
        QTest::newRow("a head past the bound, never ended") << QList<QByteArray> {
            start + "X-Long: " + QByteArray(ListenerRequestReader::MaxHead, 'a')
        } << QStringList { "431" };
        QTest::newRow("a good request, then a refused one, then one never read")
            << QList<QByteArray> { post + chunked + post } << QStringList { posted, "411" };
    }
    void listenerReaderFramesRequests()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QStringList, verdicts);
        ListenerRequestReader inPieces;
        QList<ListenerRequestReader::Verdict> read;
        for (const QByteArray &piece : pieces)
            read += inPieces.read(piece);
        QCOMPARE(textsOf(read), verdicts);

        ListenerRequestReader byteByByte;
        read.clear();
        for (const QByteArray &piece : pieces) {
            for (const char &byte : piece)
                read += byteByByte.read(QByteArrayView(&byte, 1));
        }
        QCOMPARE(textsOf(read), verdicts);
    }

    // Connections are counted by the peer's address: another address's
    // connections, however many, leave this one room.
    void listenerCountsConnectionsPerPeer()
    {
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        std::vector<std::unique_ptr<QTcpSocket>> others;
        for (int i = 0; i < Listener::MaxConnections; ++i) {
            others.push_back(connectionFrom(QHostAddress(QStringLiteral("127.0.0.2"))));
            QVERIFY(others.back());
        }
        const Exchange post = send("POST",
            QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(m_listenerPort), "hello");
        QCOMPARE(post.status, 200);
        QCOMPARE(post.body, QByteArray("Received"));
        QCOMPARE(received, QStringList { "hello" });
        listener->stop();
    }

    // Connections that are held without a whole request are closed after a
    // while, so that they cannot keep the machine's posts out: a post first
    // refused for want of room gets through once they are gone. One that
    // sent part of a head is told why.
    void listenerDropsIdleConnections()
    {
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        std::vector<std::unique_ptr<RawConnection>> idle;
        for (int i = 0; i < Listener::MaxConnections; ++i) {
            idle.push_back(std::make_unique<RawConnection>());
            QVERIFY(idle.back()->open());
        }
        QVERIFY(idle.front()->write("POST /buildstatus HTTP/1.1\r\nHo"));
        const QString url = QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(m_listenerPort);
        QCOMPARE(send("POST", url, "hello").status, 503);

        QVERIFY(waitUntil([&] {
            if (send("POST", url, "hello").body == "Received")
                return true;
            QTest::qWait(200);
            return false;
        }));
        QCOMPARE(received, QStringList { "hello" });
        QCOMPARE(idle.front()->answers(1, true).value(0).first, 408);
        for (const auto &connection : idle) {
            QTRY_COMPARE(connection->client.state(), QAbstractSocket::UnconnectedState);
            if (connection != idle.front())
                QCOMPARE(connection->received, QByteArray());
        }
        listener->stop();
    }

    // While the name of a new peer is looked up, the peer taken so far is
    // still taken: a build that is still posting goes on being shown.
    void listenerKeepsItsPeerWhileLookingUpAnother()
    {
        QStringList received;
        Listener *listener = listeningForBuilds(received);
        QVERIFY(listener);
        RawConnection build;
        QVERIFY(build.open());

        // A name the look-up turns down without asking the network; its
        // answer comes through the event loop all the same.
        listener->expectPeer(QStringLiteral("no..such.machine"));
        build.client.write(
            "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello");
        QVERIFY(build.client.flush());
        // Only the listener's end of the connection is served meanwhile.
        QVERIFY(build.listenerEnd->waitForReadyRead(testTimeout()));
        QCOMPARE(received, QStringList { "hello" });
        QVERIFY(listener->acceptsPeer(QHostAddress::LocalHost));
        QCOMPARE(build.answers(1, false).value(0), qMakePair(200, QByteArray("Received")));
        // The answer names no machine: from then on nothing is taken.
        QTRY_VERIFY(!listener->acceptsPeer(QHostAddress::LocalHost));
    }

    void listenerRefusesOversizedBodies()
    {
        Listener *listener = Listener::singleton();
        QVERIFY(listener->start());
        listener->expectPeer(QStringLiteral("127.0.0.1"));
        int calls = 0;
        listener->addRequestHandler(
            QStringLiteral("/buildstatus"), [&](const QString &) { ++calls; });
        QSignalSpy refused(listener, &Listener::refused);
        // Declared over the bound: refused from the head, the body unread.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(listener->listenerPort()));
        QVERIFY(socket.waitForConnected(testTimeout()));
        socket.write(QByteArrayLiteral("POST /buildstatus HTTP/1.1\r\nHost: x\r\n"
                                       "Content-Length: 16777217\r\n\r\n"));
        QTRY_VERIFY(
            socket.bytesAvailable() > 0 || socket.state() != QAbstractSocket::ConnectedState);
        QVERIFY(socket.readAll().startsWith("HTTP/1.1 413"));
        // Exactly at the bound: taken.
        const QByteArray bound(Listener::MaxBody, 'a');
        QCOMPARE(
            send("POST",
                QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(listener->listenerPort()),
                bound)
                .body,
            QByteArray("Received"));
        QCOMPARE(calls, 1);
        QCOMPARE(refused.size(), 1);
    }

    // Posts from a peer the listener does not expect: a new connection is
    // cut off at once without an answer, and a request on a connection taken
    // while that peer was still expected is answered 403.
    void listenerRefusesOtherPeers()
    {
        Listener *listener = Listener::singleton();
        QVERIFY(listener->start());
        listener->expectPeer(QStringLiteral("127.0.0.1"));
        int calls = 0;
        listener->addRequestHandler(
            QStringLiteral("/buildstatus"), [&](const QString &) { ++calls; });
        const QByteArray post
            = "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\nx";
        RawConnection earlier;
        QVERIFY(earlier.open());
        listener->expectPeer(QStringLiteral("192.0.2.77"));
        QSignalSpy refused(listener, &Listener::refused);

        QTcpSocket fresh;
        QByteArray answer;
        connect(&fresh, &QIODevice::readyRead, this, [&] { answer += fresh.readAll(); });
        fresh.connectToHost(QHostAddress::LocalHost, quint16(listener->listenerPort()));
        QVERIFY(fresh.waitForConnected(testTimeout()));
        fresh.write(post);
        QTRY_COMPARE(fresh.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(answer, QByteArray());
        QCOMPARE(refused.size(), 1);

        QVERIFY(earlier.write(post));
        QCOMPARE(earlier.answers(1, false).value(0).first, 403);
        QCOMPARE(calls, 0);
        QCOMPARE(refused.size(), 2);
        for (const QList<QVariant> &reason : refused)
            QVERIFY(reason.first().toString().startsWith(QLatin1String("peer")));
    }

    // A sender that waits for leave to send its body (Expect: 100-continue)
    // is answered as soon as its head is read, before it sends the body:
    // "100 Continue" when the post is taken, else its refusal, after which
    // the connection ends unread. An HTTP/1.0 sender, or a head without a
    // body, waits for nothing and is told nothing before the answer.
    void listenerAnswersExpectationsAtOnce_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("peerGone");
        QTest::addColumn<QList<int>>("beforeBody");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("texts");
        const QByteArray post = "POST /buildstatus HTTP/1.1\r\nHost: x\r\n";
        const QByteArray expect = "Expect: 100-continue\r\nContent-Length: 5\r\n\r\n";
        QTest::newRow("taken") << post + expect << QByteArray("hello") << false
                               << QList<int> { 100 } << QList<int> { 100, 200 }
                               << QStringList { "hello" };
        QTest::newRow("taken, the expectation spelt otherwise")
            << post + "Content-Length: 5\r\nexpect: 100-Continue\r\n\r\n"
            << QByteArray("hello") << false << QList<int> { 100 } << QList<int> { 100, 200 }
            << QStringList { "hello" };
        QTest::newRow("behind a post answered first")
            << post + "Content-Length: 3\r\n\r\none" + post + expect << QByteArray("hello")
            << false << QList<int> { 200, 100 } << QList<int> { 200, 100, 200 }
            << QStringList { "one", "hello" };
        QTest::newRow("another path")
            << "POST /other HTTP/1.1\r\nHost: x\r\n" + expect << QByteArray("hello") << false
            << QList<int> { 404 } << QList<int> { 404 } << QStringList();
        QTest::newRow("another method")
            << "PUT /buildstatus HTTP/1.1\r\nHost: x\r\n" + expect << QByteArray("hello") << false
            << QList<int> { 405 } << QList<int> { 405 } << QStringList();
        QTest::newRow("a peer no longer expected")
            << post + expect << QByteArray("hello") << true << QList<int> { 403 }
            << QList<int> { 403 } << QStringList();
        QTest::newRow("too large")
            << post + "Expect: 100-continue\r\nContent-Length: 16777217\r\n\r\n"
            << QByteArray("hello") << false << QList<int> { 413 } << QList<int> { 413 }
            << QStringList();
        QTest::newRow("HTTP/1.0") << "POST /buildstatus HTTP/1.0\r\nConnection: keep-alive\r\n"
                + expect << QByteArray("hello")
                                  << false << QList<int>() << QList<int> { 200 }
                                  << QStringList { "hello" };
        QTest::newRow("no body") << post + "Expect: 100-continue\r\nContent-Length: 0\r\n\r\n"
                                 << QByteArray() << false << QList<int>() << QList<int> { 200 }
                                 << QStringList();
    }
    void listenerAnswersExpectationsAtOnce()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, body);
        QFETCH(bool, peerGone);
        QFETCH(QList<int>, beforeBody);
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, texts);
        QStringList received;
        Listener *listener = listeningForBuilds(received);
        QVERIFY(listener);
        RawConnection connection;
        QVERIFY(connection.open());
        if (peerGone)
            listener->expectPeer(QStringLiteral("192.0.2.77"));

        QVERIFY(connection.write(head));
        const bool refused = statuses.last() >= 400;
        if (!beforeBody.isEmpty())
            QCOMPARE(statusesOf(connection.answers(int(beforeBody.size()), refused)), beforeBody);
        if (!refused && !body.isEmpty())
            QVERIFY(connection.write(body));
        QCOMPARE(statusesOf(connection.answers(int(statuses.size()), refused)), statuses);
        QCOMPARE(connection.isOpen(), !refused);
        QCOMPARE(received, texts);
    }

    // A request, head and body, has a bounded time from its first bytes,
    // however they trickle in, each within the idle time allowed: past it,
    // 408, and the connection closes. Each request of a connection has the
    // whole time from its own first bytes.
    void listenerBoundsAWholeRequest_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        // Before each piece, in milliseconds.
        QTest::addColumn<QList<int>>("gaps");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("texts");
        const QByteArray head
            = "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 16\r\n\r\n";
        const QByteArray body = "0123456789abcdef";
        const auto split = [](const QByteArray &bytes, int count) {
            QList<QByteArray> pieces;
            const qsizetype size = (bytes.size() + count - 1) / count;
            for (qsizetype at = 0; at < bytes.size(); at += size)
                pieces.append(bytes.mid(at, size));
            return pieces;
        };
        QList<QByteArray> trickledHead = split(head, 12);
        trickledHead.append(body);
        QTest::newRow("a head trickling in")
            << trickledHead << QList<int>(trickledHead.size(), 300) << QList<int> { 408 }
            << QStringList();
        const QList<QByteArray> trickledBody = QList<QByteArray> { head } + split(body, 16);
        QTest::newRow("a body trickling in")
            << trickledBody << QList<int>(trickledBody.size(), 250) << QList<int> { 408 }
            << QStringList();
        const QList<QByteArray> second = split(head + body, 4);
        QTest::newRow("a second request, late but quick")
            << QList<QByteArray> { head + body } + second
            << QList<int> { 0, 2000 } + QList<int>(second.size() - 1, 150)
            << QList<int> { 200, 200 }
            << QStringList { QString::fromLatin1(body), QString::fromLatin1(body) };
    }
    void listenerBoundsAWholeRequest()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<int>, gaps);
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, texts);
        Listener::setRequestTimeout(std::chrono::milliseconds(2500));
        QStringList received;
        Listener *listener = listeningForBuilds(received);
        QVERIFY(listener);
        RawConnection connection;
        QVERIFY(connection.open());
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            QTest::qWait(gaps.at(i));
            QVERIFY(connection.write(pieces.at(i)));
        }
        const bool closes = statuses.last() == 408;
        QCOMPARE(statusesOf(connection.answers(int(statuses.size()), closes)), statuses);
        QCOMPARE(connection.isOpen(), !closes);
        QCOMPARE(received, texts);
    }

    // A peer that sends request after request and takes none of the answers
    // is not read while they wait: what waits to go out to it stays small,
    // and another post is answered meanwhile. Once the peer reads, every
    // request is answered, in order.
    void listenerStopsReadingAPeerThatDoesNotRead()
    {
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        QTcpSocket client;
        QPointer<QTcpSocket> listenerEnd;
        QVERIFY(connectSlowReader(listener, client, listenerEnd));
        // Measured after the listener's own handling of each event.
        qint64 mostUnsent = 0;
        const auto measure = [&] {
            if (listenerEnd)
                mostUnsent = std::max(mostUnsent, listenerEnd->bytesToWrite());
        };
        connect(listenerEnd, &QIODevice::readyRead, &client, measure);
        connect(listenerEnd, &QIODevice::bytesWritten, &client, measure);

        constexpr int Posts = 100000;
        client.write(
            QByteArray("POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n")
                .repeated(Posts));
        // Until the listener takes no more, or has taken all.
        qint64 unsent = -1;
        QElapsedTimer still;
        QVERIFY(waitUntil([&] {
            if (client.bytesToWrite() != unsent) {
                unsent = client.bytesToWrite();
                still.start();
            }
            return unsent == 0 || still.elapsed() > 500;
        }));
        QVERIFY2(mostUnsent <= 2 * Listener::MaxUnsent, QByteArray::number(mostUnsent));
        const Exchange meanwhile = send("POST",
            QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(m_listenerPort), "meanwhile");
        QCOMPARE(meanwhile.body, QByteArray("Received"));

        QByteArray answers;
        connect(&client, &QIODevice::readyRead, this, [&] { answers += client.readAll(); });
        // Reading now, and with room to do so quickly.
        client.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
        client.setReadBufferSize(0);
        answers += client.readAll();
        QVERIFY(waitUntil([&] { return answers.indexOf("Received") > 0; }));
        const QByteArray answer = answers.left(answers.indexOf("Received") + 8);
        QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.constData());
        QVERIFY(waitUntil([&] { return answers.size() >= answer.size() * Posts; }));
        QVERIFY(answers == answer.repeated(Posts));
        QVERIFY2(mostUnsent <= 2 * Listener::MaxUnsent, QByteArray::number(mostUnsent));
        QCOMPARE(received, QStringList { "meanwhile" });
        listener->stop();
    }

    // A connection kept open between requests says how long it may sit
    // idle. At the bound of a peer's connections, a new one closes the
    // connection idle longest between requests and is served; only when
    // every one is within a request is the new one refused.
    void listenerMakesRoomByClosingIdleConnections()
    {
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        QSignalSpy refused(listener, &Listener::refused);
        const QByteArray post
            = "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello";
        std::vector<std::unique_ptr<RawConnection>> open;
        for (int i = 0; i < Listener::MaxConnections; ++i) {
            open.push_back(std::make_unique<RawConnection>());
            QVERIFY(open.back()->open());
            QVERIFY(open.back()->write(post));
            QCOMPARE(
                open.back()->answers(1, false).value(0), qMakePair(200, QByteArray("Received")));
        }
        QVERIFY2(open.front()->received.contains("\r\nKeep-Alive: timeout=5\r\n"),
            open.front()->received.constData());
        // The first is used again: the second has been idle longest.
        QVERIFY(open.front()->write(post));
        QCOMPARE(open.front()->answers(2, false).size(), 2);

        auto newcomer = std::make_unique<RawConnection>();
        QVERIFY(newcomer->open());
        QVERIFY(newcomer->write(post));
        QCOMPARE(newcomer->answers(1, false).value(0), qMakePair(200, QByteArray("Received")));
        QTRY_COMPARE(open.at(1)->client.state(), QAbstractSocket::UnconnectedState);
        // Closed without a word more.
        QCOMPARE(answersIn(open.at(1)->received).size(), 1);
        open.erase(open.begin() + 1);
        open.push_back(std::move(newcomer));
        for (const auto &connection : open)
            QVERIFY(connection->isOpen());
        QCOMPARE(refused.size(), 0);

        for (const auto &connection : open)
            QVERIFY(connection->write("POST /buildstatus HTTP/1.1\r\nHo"));
        QTcpSocket extra;
        extra.connectToHost(QHostAddress::LocalHost, quint16(listener->listenerPort()));
        QByteArray refusal;
        QTRY_VERIFY(
            (refusal += extra.readAll(), extra.state() == QAbstractSocket::UnconnectedState));
        refusal += extra.readAll();
        QVERIFY2(refusal.startsWith("HTTP/1.1 503"), refusal.constData());
        QVERIFY2(refusal.contains("\r\nConnection: close\r\n") && !refusal.contains("Keep-Alive"),
            refusal.constData());
        QCOMPARE(refused.size(), 1);
        for (const auto &connection : open)
            QVERIFY(connection->isOpen());
        QCOMPARE(received.size(), Listener::MaxConnections + 2);
        listener->stop();
    }

    // Every refusal is written to the debug log, with why: a post refused
    // for its size leaves the build page as it was, and the log says so.
    void listenerLogsRefusals_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("reason");
        QTest::newRow("too large") << QByteArray("POST /buildstatus HTTP/1.1\r\nHost: x\r\n"
                                                 "Content-Length: 16777217\r\n\r\n")
                                   << "body too large (over 16777216 bytes)";
        QTest::newRow("another path")
            << QByteArray("POST /other HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\nx")
            << "path /other";
    }
    void listenerLogsRefusals()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, reason);
        m_app->currentPreferences()->setDebug(true);
        QStringList received;
        Listener *listener = listeningForBuilds(received);
        QVERIFY(listener);
        StandardErrorCapture standardError;
        RawConnection connection;
        QVERIFY(connection.open());
        QVERIFY(connection.write(request));
        QCOMPARE(connection.answers(1, false).size(), 1);
        const QString log = standardError.text();
        QVERIFY2(log.contains(QStringLiteral("The build listener refused a request: ") + reason),
            qPrintable(log));
        QCOMPARE(received, QStringList());
    }

    // At the bound of a peer's connections, a connection on which a next
    // request has arrived is not closed to make room, even while that
    // request still waits unread in the system: the newcomer closes the
    // connection idle longest among the others, and the post already sent is
    // taken and answered.
    void listenerMakesRoomOnlyWhereNothingHasArrived()
    {
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        std::vector<std::unique_ptr<RawConnection>> open;
        for (int i = 0; i < Listener::MaxConnections; ++i) {
            open.push_back(std::make_unique<RawConnection>());
            QVERIFY(open.back()->open());
            QVERIFY(open.back()->write(postOf("once")));
            QCOMPARE(open.back()->answers(1, false).size(), 1);
        }
        // Both sent before the listener runs again: it finds the newcomer
        // with the post still unread.
        QTcpSocket &first = open.front()->client;
        first.write(postOf("again"));
        QVERIFY(first.flush());
        QTcpSocket newcomer;
        QByteArray toNewcomer;
        connect(&newcomer, &QIODevice::readyRead, this, [&] { toNewcomer += newcomer.readAll(); });
        newcomer.connectToHost(QHostAddress::LocalHost, quint16(listener->listenerPort()));
        QVERIFY(newcomer.waitForConnected(testTimeout()));
        newcomer.write(postOf("newcomer"));
        QVERIFY(newcomer.flush());

        QCOMPARE(statusesOf(open.front()->answers(2, false)), (QList<int> { 200, 200 }));
        QVERIFY(waitUntil([&] { return !answersIn(toNewcomer).isEmpty(); }));
        QCOMPARE(answersIn(toNewcomer).value(0), qMakePair(200, QByteArray("Received")));
        QTRY_COMPARE(open.at(1)->client.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(answersIn(open.at(1)->received).size(), 1);
        QCOMPARE(received.count(QStringLiteral("again")), 1);
        QCOMPARE(received.count(QStringLiteral("newcomer")), 1);
        listener->stop();
    }

    // Refusals reach the debug log within a small bound per peer, however
    // many come, and a logged target is cut short and shown as it was sent:
    // a percent-encoded character that would turn the line around stays
    // encoded.
    void listenerLogsRefusalsWithinABound_data()
    {
        QTest::addColumn<QByteArray>("requests");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::newRow("a stream of refusals")
            << QByteArray("GET / HTTP/1.1\r\n\r\n").repeated(5000) << 5000 << "path /";
        QTest::newRow("a long target with a disguise") << "GET /%E2%80%AE" + QByteArray(60000, 'a')
                + " HTTP/1.1\r\n\r\n" << 1 << "path /%E2%80%AEaaa";
    }
    void listenerLogsRefusalsWithinABound()
    {
        QFETCH(QByteArray, requests);
        QFETCH(int, count);
        QFETCH(QString, first);
        m_app->currentPreferences()->setDebug(true);
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        StandardErrorCapture standardError;
        PlainConnection connection;
        QVERIFY(connection.open());
        QVERIFY(connection.send(requests));
        QVERIFY(waitUntil([&] {
            connection.receive();
            return answersIn(connection.received).size() == count;
        }));
        const QString log = standardError.text();
        QVERIFY2(log.contains(QStringLiteral("The build listener refused a request: ") + first),
            qPrintable(log.left(500)));
        QVERIFY2(log.size() < 2048, qPrintable(QString::number(log.size())));
        QVERIFY(!log.contains(QChar(0x202E)));
        listener->stop();
    }

    // What reaches the debug log of a peer's refusals: in each window from
    // its first, the first few in full, then one line with how many more
    // there were and the last one's reason; each peer on its own. What a
    // reason holds that would not show as itself is escaped, so that a line
    // can neither be turned around nor broken in two.
    void listenerRefusalLogBoundsEachPeer()
    {
        m_app->currentPreferences()->setDebug(true);
        ListenerRefusalLog log(std::chrono::milliseconds(300));
        const QHostAddress busy(QStringLiteral("192.0.2.1"));
        StandardErrorCapture standardError;
        for (int i = 0; i < 20; ++i)
            log.log(busy, QStringLiteral("path /%1").arg(i));
        log.log(QHostAddress(QStringLiteral("192.0.2.2")),
            QStringLiteral("path /a\u202Eb\nc\\d\U000E0041") + QString(1000, QLatin1Char('e')));
        // The next window: a refusal is written in full again.
        QTest::qWait(400);
        log.log(busy, QStringLiteral("path /again"));

        const QString text = standardError.text();
        const QString prefix = QStringLiteral("The build listener refused a request: ");
        QStringList written;
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.contains(QLatin1String("The build listener refused")))
                written << line.mid(line.indexOf(QLatin1String("The build listener refused")));
        }
        const QString disguised = prefix + "path /a\\u202Eb\\u000Ac\\\\d\\U000E0041"
            + QString(ListenerRefusalLog::MaxText - 34, QLatin1Char('e'))
            + "... (1015 characters)";
        QCOMPARE(written,
            (QStringList { prefix + "path /0", prefix + "path /1", prefix + "path /2",
                prefix + "path /3", prefix + "path /4", disguised,
                "The build listener refused 15 more requests from 192.0.2.1 within 0.3 s; the "
                "last: path /19",
                prefix + "path /again" }));
    }

    // A peer that sends its body without waiting for leave, after its
    // request was refused from the head, has what it declared read and
    // dropped, however long that takes within the bound of a request: it
    // gets the refusal and a clean close, not a reset while it sends. One
    // that sends on and on is ended by that bound.
    void listenerReadsThroughARefusedBody_data()
    {
        QTest::addColumn<QByteArray>("head");
        // What the peer sends after the head; -1: without end.
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("status");
        QTest::newRow("another path, not waiting for leave")
            << QByteArray("POST /other HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                          "Content-Length: 3145728\r\n\r\n")
            << qint64(3145728) << 404;
        QTest::newRow("too large") << QByteArray(
            "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 16777217\r\n\r\n")
                                   << Listener::MaxBody + 1 << 413;
        QTest::newRow("too large, sent without end") << QByteArray(
            "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n\r\n")
                                                     << qint64(-1) << 413;
    }
    void listenerReadsThroughARefusedBody()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, length);
        QFETCH(int, status);
        Listener::setRequestTimeout(std::chrono::milliseconds(length < 0 ? 1500 : 20000));
        QStringList received;
        Listener *listener = listeningForBuilds(received);
        QVERIFY(listener);
        PlainConnection connection;
        QVERIFY(connection.open());
        QVERIFY(connection.send(head));
        if (length < 0) {
            const QByteArray piece(64 * 1024, 'x');
            QVERIFY(waitUntil([&] {
                connection.receive();
                connection.sendSome(piece);
                return connection.ended || connection.reset;
            }));
        } else {
            // Over three seconds, longer than the listener once waited.
            constexpr int Pieces = 30;
            for (int i = 0; i < Pieces; ++i) {
                QVERIFY2(connection.send(
                             QByteArray(length / Pieces + (i == 0 ? length % Pieces : 0), 'x')),
                    qPrintable(QStringLiteral("reset at piece %1").arg(i)));
                QTest::qWait(100);
            }
            QVERIFY(connection.waitForEnd());
            QVERIFY(!connection.reset);
        }
        QCOMPARE(statusesOf(answersIn(connection.received)), QList<int> { status });
        QCOMPARE(received, QStringList());
    }

    // What a peer sends on after a refusal from the head is read only within
    // a bound of bytes: the body it declared, when that is not far over the
    // largest one taken, and a little more; a little alone when the length
    // is far over or not known. Then the connection closes, however fast
    // and long the peer goes on sending, and the refusal has come first.
    void listenerReadsARefusedBodyWithinABound_data()
    {
        QTest::addColumn<QByteArray>("head");
        // What of the stream the listener takes as the refused body.
        QTest::addColumn<qint64>("declared");
        QTest::addColumn<int>("status");
        QTest::newRow("declared far over the bound") << QByteArray(
            "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000000000\r\n\r\n")
                                                     << qint64(0) << 413;
        QTest::newRow("a malformed head")
            << QByteArray("POST /buildstatus HTTP/1.1\r\nHost x\r\nContent-Length: 5\r\n\r\n")
            << qint64(0) << 400;
        QTest::newRow("a head without end")
            << QByteArray("POST /buildstatus HTTP/1.1\r\nHost: x\r\nX-Pad: ") << qint64(0) << 431;
        QTest::newRow("another path, sent on past what it declared") << QByteArray(
            "POST /other HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
            "Content-Length: 3145728\r\n\r\n") << qint64(3145728) << 404;
    }
    void listenerReadsARefusedBodyWithinABound()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, declared);
        QFETCH(int, status);
        // The bound of a request: far longer than the bound of bytes takes.
        Listener::setRequestTimeout(std::chrono::milliseconds(5000));
        QStringList received;
        Listener *listener = listeningForBuilds(received);
        QVERIFY(listener);
        PlainConnection connection;
        QVERIFY(connection.open());
        QVERIFY(connection.send(head));
        // As much as the listener takes, as fast as it takes it.
        const QByteArray piece(64 * 1024, 'x');
        qint64 sent = 0;
        QElapsedTimer sending;
        sending.start();
        // Past the end of the listener's answer, until it has closed.
        while (!connection.reset && sending.elapsed() < testTimeout()) {
            QCoreApplication::processEvents();
            connection.receive();
            for (qint64 taken = 1; taken > 0;) {
                taken = connection.sendSome(piece);
                sent += std::max<qint64>(taken, 0);
            }
        }
        QVERIFY(connection.reset);
        QCOMPARE(statusesOf(answersIn(connection.received)), QList<int> { status });
        // The bound, and what the system holds on either side.
        constexpr qint64 Held = 64 * 1024 * 1024;
        QVERIFY2(sent <= declared + Held, qPrintable(QString::number(sent)));
        QCOMPARE(received, QStringList());
    }

    // A connection kept open between requests is not closed before the idle
    // time its answers announce has passed since the answer came, and not
    // just then either: a request sent as that time runs out needs a moment
    // to arrive.
    void listenerKeepsAnIdleConnectionAsLongAsItSays()
    {
        QStringList received;
        Listener *listener = listeningForBuilds(received);
        QVERIFY(listener);
        RawConnection connection;
        QVERIFY(connection.open());
        QVERIFY(connection.write(postOf("hello")));
        QCOMPARE(connection.answers(1, false).size(), 1);
        QElapsedTimer idle;
        idle.start();
        QVERIFY2(connection.received.contains("\r\nKeep-Alive: timeout=5\r\n"),
            connection.received.constData());
        QVERIFY(waitUntil([&] { return !connection.isOpen(); }));
        QVERIFY2(idle.elapsed() >= Listener::IdleTimeout.count() + 500,
            qPrintable(QString::number(idle.elapsed())));
    }

    // A peer that sends request after request and takes none of its answers
    // for a while is not blamed for its sending: it is not told that its
    // request came too slowly, and once it reads, every request it sent is
    // handled and answered. One that takes none of them for the bound of a
    // request is closed, and the log says why.
    void listenerWaitsForAPeerToTakeItsAnswers_data()
    {
        QTest::addColumn<bool>("takesThem");
        QTest::newRow("takes them late") << true;
        QTest::newRow("takes none") << false;
    }
    void listenerWaitsForAPeerToTakeItsAnswers()
    {
        QFETCH(bool, takesThem);
        if (!takesThem)
            Listener::setRequestTimeout(std::chrono::milliseconds(1500));
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        QSignalSpy refused(listener, &Listener::refused);
        QTcpSocket client;
        QPointer<QTcpSocket> listenerEnd;
        QVERIFY(connectSlowReader(listener, client, listenerEnd));
        constexpr int Posts = 50000;
        QByteArray posts;
        for (int i = 0; i < Posts; ++i)
            posts += postOf(QByteArray::number(i));
        client.write(posts);

        QByteArray answers;
        connect(&client, &QIODevice::readyRead, this, [&] {
            if (client.readBufferSize() == 0)
                answers += client.readAll();
        });
        if (takesThem) {
            // Past the idle time allowed between the pieces of a request.
            QTest::qWait(int(Listener::IdleTimeout.count()) + 1500);
            QCOMPARE(client.state(), QAbstractSocket::ConnectedState);
            // Not all handled yet: the listener waits for the peer to read.
            QVERIFY(received.size() < Posts);
            client.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
            client.setReadBufferSize(0);
            answers += client.readAll();
            QVERIFY(waitUntil(
                [&] { return received.size() == Posts && answersIn(answers).size() == Posts; }));
            for (int i = 0; i < Posts; i += 997)
                QCOMPARE(received.at(i), QString::number(i));
            const auto got = answersIn(answers);
            QVERIFY(std::all_of(
                got.cbegin(), got.cend(), [](const auto &answer) { return answer.first == 200; }));
            QCOMPARE(refused.size(), 0);
        } else {
            QVERIFY(waitUntil([&] { return listenerEnd.isNull(); }));
            // What did come is read now.
            client.setReadBufferSize(0);
            answers += client.readAll();
            QVERIFY(
                waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
            answers += client.readAll();
            QVERIFY(!answers.contains("HTTP/1.1 408"));
            QCOMPARE(refused.size(), 1);
            QVERIFY2(refused.first().first().toString().contains(QLatin1String("answers")),
                qPrintable(refused.first().first().toString()));
        }
        listener->stop();
    }

    // A peer that takes none of its answers for the bound of a request and
    // only reads after it: nothing more of it is handled, but every post
    // that was is answered, in order, and the connection then ends cleanly,
    // so that the peer can tell which of its posts went through.
    void listenerAnswersWhatItHandledOfAPeerItGivesUpOn()
    {
        Listener::setRequestTimeout(std::chrono::milliseconds(1500));
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        QSignalSpy refused(listener, &Listener::refused);
        PlainConnection peer;
        QVERIFY(peer.open(4096));
        constexpr int Posts = 100000;
        QByteArray posts;
        for (int i = 0; i < Posts; ++i)
            posts += postOf(QByteArray::number(i));
        // Sent as the listener takes them, nothing read, until it gives up.
        qsizetype at = 0;
        QVERIFY(waitUntil([&] {
            if (at < posts.size())
                at += std::max<qint64>(peer.sendSome(QByteArrayView(posts).sliced(at)), 0);
            return !refused.isEmpty() || peer.reset || peer.ended;
        }));
        const qsizetype handled = received.size();
        QVERIFY2(handled > 0 && handled < Posts, qPrintable(QString::number(handled)));
        QVERIFY2(refused.first().first().toString().contains(QLatin1String("answers")),
            qPrintable(refused.first().first().toString()));

        QVERIFY(peer.waitForEnd());
        QVERIFY(!peer.reset);
        const auto answers = answersIn(peer.received);
        QCOMPARE(answers.size(), handled);
        QVERIFY(std::all_of(answers.cbegin(), answers.cend(),
            [](const auto &answer) { return answer == qMakePair(200, QByteArray("Received")); }));
        QCOMPARE(received.size(), handled);
        for (qsizetype i = 0; i < handled; i += 997)
            QCOMPARE(received.at(i), QString::number(i));
        QCOMPARE(refused.size(), 1);
        listener->stop();
    }

    // A peer that sends more than the listener reads of it, and takes its
    // answers only later and at a steady rate, gets every one: the
    // connection closes over the unread bytes only once the peer has taken
    // them, and then ends cleanly. After a refusal of a body far over the
    // bound, of which only a little is read; after the peer was given up on
    // for answers it did not take, past the bound of what is read then.
    void listenerClosesOverUnreadBytesOnlyOnceItsAnswersAreTaken_data()
    {
        QTest::addColumn<bool>("givenUp");
        // How fast the peer reads, bytes a second; 0: as fast as they come.
        QTest::addColumn<qint64>("rate");
        QTest::newRow("after a refusal") << false << qint64(0);
        QTest::newRow("given up on, then read slowly") << true << qint64(512 * 1024);
    }
    void listenerClosesOverUnreadBytesOnlyOnceItsAnswersAreTaken()
    {
        QFETCH(bool, givenUp);
        QFETCH(qint64, rate);
        if (givenUp)
            Listener::setRequestTimeout(std::chrono::milliseconds(1500));
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        QSignalSpy refused(listener, &Listener::refused);
        PlainConnection peer;
        QVERIFY(peer.open(4096));
        // Posts, sent as the listener takes them, nothing read, until it
        // refuses the last or gives up on the peer.
        const int posts = givenUp ? 100000 : 1000;
        QByteArray stream;
        for (int i = 0; i < posts; ++i)
            stream += postOf(QByteArray::number(i));
        if (!givenUp) {
            stream += "POST /buildstatus HTTP/1.1\r\nHost: x\r\n"
                      "Content-Length: 1000000000000000\r\n\r\n";
        }
        qsizetype at = 0;
        QVERIFY(waitUntil([&] {
            if (at < stream.size())
                at += std::max<qint64>(peer.sendSome(QByteArrayView(stream).sliced(at)), 0);
            return !refused.isEmpty() || peer.reset;
        }));
        QCOMPARE(refused.size(), 1);
        const qsizetype handled = received.size();
        QVERIFY2(handled > 0 && handled <= posts, qPrintable(QString::number(handled)));
        if (!givenUp)
            QCOMPARE(handled, posts);

        // Then bytes the listener drops, on and on, until it reads no more.
        // After a refusal the peer reads only after a while, longer than the
        // listener waits for a peer to go away; given up on, from now on,
        // slowly.
        const int silence = givenUp ? 0 : 3000;
        const QByteArray filler(64 * 1024, 'x');
        QElapsedTimer sending;
        sending.start();
        QElapsedTimer still;
        still.start();
        // As fast as the listener takes them.
        while (!peer.reset && !peer.ended && (still.elapsed() < 500 || sending.elapsed() < silence)
            && sending.elapsed() < testTimeout()) {
            QCoreApplication::processEvents();
            while (peer.sendSome(filler) > 0)
                still.start();
            if (givenUp)
                peer.receive(rate * sending.elapsed() / 1000 - peer.received.size());
        }
        QVERIFY(!peer.reset && !peer.ended);
        QVERIFY(peer.waitForEnd(rate));
        QVERIFY(!peer.reset);
        const auto answers = answersIn(peer.received);
        QList<int> expected(handled, 200);
        if (!givenUp)
            expected.append(413);
        QCOMPARE(statusesOf(answers), expected);
        QCOMPARE(received.size(), handled);
        listener->stop();
    }

    // A connection given up on for answers its peer does not take keeps no
    // new post of that peer out: at the bound of the peer's connections, all
    // of them left unread, a new post is refused until one is given up on,
    // and taken at once after.
    void listenerLetsInAPostBesideConnectionsItGaveUpOn()
    {
        Listener::setRequestTimeout(std::chrono::milliseconds(3000));
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        QSignalSpy refused(listener, &Listener::refused);
        const auto givenUp = [&refused] {
            return std::any_of(refused.cbegin(), refused.cend(), [](const QList<QVariant> &args) {
                return args.first().toString().contains(QLatin1String("answers not taken"));
            });
        };
        QByteArray posts;
        for (int i = 0; i < 100000; ++i)
            posts += postOf(QByteArray::number(i));
        std::vector<std::unique_ptr<PlainConnection>> unread;
        std::vector<qsizetype> sent(Listener::MaxConnections, 0);
        for (int i = 0; i < Listener::MaxConnections; ++i) {
            unread.push_back(std::make_unique<PlainConnection>());
            QVERIFY(unread.back()->open(4096));
        }
        const auto sendOn = [&] {
            for (int i = 0; i < Listener::MaxConnections; ++i) {
                sent[i] += std::max<qint64>(
                    unread[i]->sendSome(QByteArrayView(posts).sliced(sent[i])), 0);
            }
        };
        const QString url = QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(m_listenerPort);
        // Until every one of them has answers waiting to go out, past what
        // the system takes.
        QVERIFY(waitUntil([&] {
            sendOn();
            const auto ends = listener->findChildren<QTcpSocket *>();
            return ends.size() == Listener::MaxConnections
                && std::all_of(ends.cbegin(), ends.cend(),
                    [](const QTcpSocket *end) { return end->bytesToWrite() > 0; });
        }));
        QVERIFY(!givenUp());
        QCOMPARE(send("POST", url, "refused").status, 503);

        QVERIFY(waitUntil([&] {
            sendOn();
            return givenUp();
        }));
        const Exchange post = send("POST", url, "taken");
        QCOMPARE(post.status, 200);
        QCOMPARE(post.body, QByteArray("Received"));
        QVERIFY(received.contains(QStringLiteral("taken")));
        QVERIFY(!received.contains(QStringLiteral("refused")));
        listener->stop();
    }

    // A connection that ends, whatever ended it, keeps no new post of its
    // peer out while it waits for the peer to take its answers: at the bound
    // of the peer's connections, every one of them ended (over a refused
    // post, or idle after its last answer) with answers the peer has not
    // taken, a new post is taken at once, and one declaring too large a body
    // gets its 413.
    void listenerLetsInNewPostsBesideEndedConnections_data()
    {
        QTest::addColumn<bool>("refusedLast");
        QTest::newRow("ended over a refused post") << true;
        QTest::newRow("ended idle after the last answer") << false;
    }
    void listenerLetsInNewPostsBesideEndedConnections()
    {
        QFETCH(bool, refusedLast);
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        QSignalSpy refused(listener, &Listener::refused);
        const QByteArray huge = "POST /buildstatus HTTP/1.1\r\nHost: x\r\n"
                                "Content-Length: 1000000000000000\r\n\r\n";
        // More answers than a peer's small buffer holds: the rest wait for it.
        QByteArray posts;
        for (int i = 0; i < 200; ++i)
            posts += postOf(QByteArray::number(i));
        if (refusedLast)
            posts += huge;
        std::vector<std::unique_ptr<PlainConnection>> unread;
        for (int i = 0; i < Listener::MaxConnections; ++i) {
            unread.push_back(std::make_unique<PlainConnection>());
            QVERIFY(unread.back()->open(4096));
            QCOMPARE(unread.back()->sendSome(posts), posts.size());
        }
        QVERIFY(waitUntil([&] { return received.size() == 200 * Listener::MaxConnections; }));
        if (refusedLast)
            QVERIFY(waitUntil([&] { return refused.size() == Listener::MaxConnections; }));
        else
            QTest::qWait(int((Listener::IdleTimeout + std::chrono::milliseconds(1500)).count()));

        const QString url = QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(m_listenerPort);
        const Exchange post = send("POST", url, "taken");
        QCOMPARE(post.status, 200);
        QVERIFY(received.contains(QStringLiteral("taken")));
        RawConnection tooLarge;
        QVERIFY(tooLarge.open());
        QVERIFY(tooLarge.write(huge));
        QCOMPARE(statusesOf(tooLarge.answers(1, false)), QList<int> { 413 });
        listener->stop();
    }

    // The ending connections of a peer are bounded by number and by time in
    // all, however the peer drips its reading. Past the bound of
    // connections, the one ending longest whose answers the system has all
    // taken is closed, and its peer still reads them whole and a clean end;
    // the others are answered whole too.
    void listenerBoundsTheConnectionsThatWaitForTheirPeer_data()
    {
        QTest::addColumn<bool>("byNumber");
        QTest::newRow("by number, the answers all with the system") << true;
        QTest::newRow("by time in all, the peer dripping") << false;
    }
    void listenerBoundsTheConnectionsThatWaitForTheirPeer()
    {
        QFETCH(bool, byNumber);
        // By number, the peers take nothing meanwhile and nothing ends of
        // itself: only the one ending longest is closed.
        constexpr std::chrono::milliseconds inAll { 3000 };
        if (!byNumber) {
            Listener::setRequestTimeout(std::chrono::milliseconds(1500));
            Listener::setEndingTimeout(inAll);
        }
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        QSignalSpy refused(listener, &Listener::refused);
        const auto refusedWith = [&refused](const char *words) {
            return int(std::count_if(
                refused.cbegin(), refused.cend(), [words](const QList<QVariant> &args) {
                    return args.first().toString().contains(QLatin1String(words));
                }));
        };
        QByteArray posts;
        for (int i = 0; i < 200; ++i)
            posts += postOf(QByteArray::number(i));
        posts += "POST /buildstatus HTTP/1.1\r\nHost: x\r\n"
                 "Content-Length: 1000000000000000\r\n\r\n";
        const int connections = byNumber ? Listener::MaxConnections + 1 : 1;
        std::vector<std::unique_ptr<PlainConnection>> unread;
        for (int i = 0; i < connections; ++i) {
            unread.push_back(std::make_unique<PlainConnection>());
            QVERIFY(unread.back()->open(4096));
            QCOMPARE(unread.back()->sendSome(posts), posts.size());
            // One after another, so that the first is the one ending longest.
            QVERIFY(waitUntil([&] { return refusedWith("body too large") == i + 1; }));
        }
        if (byNumber) {
            QVERIFY(waitUntil([&] { return refusedWith("its answers all sent") > 0; }));
            QCOMPARE(refusedWith("its answers all sent"), 1);
            QCOMPARE(refusedWith("waiting longest was closed"), 0);
            QTRY_COMPARE(listener->findChildren<QTcpSocket *>().size(), Listener::MaxConnections);
            for (std::size_t i = 0; i < unread.size(); ++i) {
                QVERIFY(unread[i]->waitForEnd());
                QVERIFY2(!unread[i]->reset, qPrintable(QStringLiteral("connection %1").arg(i)));
                QList<int> expected(200, 200);
                expected.append(413);
                QCOMPARE(statusesOf(answersIn(unread[i]->received)), expected);
            }
        } else {
            // A few bytes at a time, each taken well within the bound of a
            // request: the answers would take the peer twenty seconds. The
            // listener lets the connection go at the bound in all (what the
            // system holds of it still goes out as the peer reads).
            QElapsedTimer ending;
            ending.start();
            PlainConnection &peer = *unread.front();
            QVERIFY(waitUntil([&] {
                peer.receive(200);
                QTest::qWait(200);
                return refusedWith("in all") > 0 || peer.ended || peer.reset;
            }));
            const qint64 took = ending.elapsed();
            QCOMPARE(refusedWith("in all"), 1);
            QVERIFY2(took >= inAll.count() - 500 && took < inAll.count() + testTimeout() / 4,
                qPrintable(QString::number(took)));
            QVERIFY(!peer.ended && !peer.reset);
            QTRY_COMPARE(listener->findChildren<QTcpSocket *>().size(), 0);
        }
        listener->stop();
    }

    // Every connection of a burst from the peer, all sent at once, gets a
    // whole answer and a clean end: 200 for a post handled, 503 past the
    // peer's bound of connections, never an empty reply or a reset, and
    // every post handled is answered on its connection. Also with some of
    // them pipelining 200 posts each while the others end around them.
    void listenerAnswersEveryConnectionOfABurst_data()
    {
        QTest::addColumn<int>("connections");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<QByteArray>("version");
        // The first of the connections post 200 times each and then stop
        // sending; the others post once, their connection closing after it.
        QTest::addColumn<int>("pipelining");
        QTest::newRow("20 at once") << 20 << 3 << QByteArray("HTTP/1.1") << 0;
        QTest::newRow("48 at once") << 48 << 2 << QByteArray("HTTP/1.1") << 0;
        QTest::newRow("48 at once, HTTP/1.0") << 48 << 2 << QByteArray("HTTP/1.0") << 0;
        QTest::newRow("4 pipelining among 24") << 24 << 2 << QByteArray("HTTP/1.1") << 4;
    }
    void listenerAnswersEveryConnectionOfABurst()
    {
        QFETCH(int, connections);
        QFETCH(int, rounds);
        QFETCH(QByteArray, version);
        QFETCH(int, pipelining);
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        const auto postWith = [&version](const QByteArray &body, bool closes) {
            return "POST /buildstatus " + version
                + "\r\nHost: x\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n"
                + (closes && version == "HTTP/1.1" ? "Connection: close\r\n" : "") + "\r\n" + body;
        };
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::unique_ptr<PlainConnection>> burst;
            std::vector<QStringList> bodies(connections);
            // Connected and sent before the listener reads any of them.
            for (int i = 0; i < connections; ++i) {
                burst.push_back(std::make_unique<PlainConnection>());
                QVERIFY(burst.back()->open());
                QByteArray requests;
                for (int post = 0; post < (i < pipelining ? 200 : 1); ++post) {
                    bodies[i] << QStringLiteral("round %1 connection %2 post %3")
                                     .arg(round)
                                     .arg(i)
                                     .arg(post);
                    requests += postWith(bodies[i].last().toUtf8(), i >= pipelining);
                }
                QCOMPARE(burst.back()->sendSome(requests), requests.size());
                if (i < pipelining)
                    burst.back()->stopSending();
            }
            for (int i = 0; i < connections; ++i) {
                PlainConnection &connection = *burst[i];
                QVERIFY(connection.waitForEnd());
                QVERIFY2(
                    !connection.reset, qPrintable(QStringLiteral("connection %1 reset").arg(i)));
                const QList<int> statuses = statusesOf(answersIn(connection.received));
                const qsizetype handled = std::count_if(bodies[i].cbegin(), bodies[i].cend(),
                    [&received](const QString &body) { return received.contains(body); });
                const QList<int> expected
                    = handled > 0 ? QList<int>(bodies[i].size(), 200) : QList<int> { 503 };
                QVERIFY2(statuses == expected,
                    qPrintable(QStringLiteral("connection %1: %2 posts handled, %3 answers (%4 "
                                              "bytes)")
                                   .arg(i)
                                   .arg(handled)
                                   .arg(statuses.size())
                                   .arg(connection.received.size())));
                QVERIFY(handled == 0 || handled == bodies[i].size());
            }
        }
        listener->stop();
    }

    // A peer that opens hundreds of connections in a row and never reads
    // nor closes them holds no more of the listener than its bounds: its
    // connections open and ending stay within twice the bound of
    // connections however fast it connects, a fresh post gets 200 meanwhile,
    // and each connection has one whole answer (200, 413 or 503) for its
    // peer to read. Also with each declaring a body far too large and
    // sending a byte of it now and then.
    void listenerHoldsAPeerThatNeverReadsWithinItsBounds_data()
    {
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("a post each, the connection closing after it") << false;
        QTest::newRow("a body each far too large, a byte of it now and then") << true;
    }
    void listenerHoldsAPeerThatNeverReadsWithinItsBounds()
    {
        QFETCH(bool, tooLarge);
        constexpr int Connections = 300;
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        qsizetype most = 0;
        const auto count
            = [&] { most = std::max(most, listener->findChildren<QTcpSocket *>().size()); };
        QTimer counting;
        connect(&counting, &QTimer::timeout, this, count);
        counting.start(5);
        const QString url = QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(m_listenerPort);
        std::vector<std::unique_ptr<PlainConnection>> peers;
        for (int i = 0; i < Connections; ++i) {
            peers.push_back(std::make_unique<PlainConnection>());
            QVERIFY(peers.back()->open());
            const QByteArray request = tooLarge
                ? QByteArray("POST /buildstatus HTTP/1.1\r\nHost: x\r\n"
                             "Content-Length: 1000000000000000\r\n\r\n")
                : "POST /buildstatus HTTP/1.1\r\nHost: x\r\nContent-Length: 9\r\n"
                  "Connection: close\r\n\r\n"
                    + QByteArray::number(100000000 + i);
            QCOMPARE(peers.back()->sendSome(request), request.size());
            // A few at a time, so that connecting never waits on the
            // listener's queue of connections to accept.
            if (i % 10 == 9)
                QTest::qWait(10);
            if (i % 100 == 99) {
                const Exchange fresh = send("POST", url, "fresh " + QByteArray::number(i));
                QCOMPARE(fresh.status, 200);
            }
        }
        // The peer goes on, a byte of its bodies now and then.
        for (int round = 0; round < 3; ++round) {
            if (tooLarge) {
                for (const auto &peer : peers)
                    peer->sendSome("x");
            }
            QTest::qWait(500);
            count();
            const Exchange fresh = send("POST", url, "fresh after " + QByteArray::number(round));
            QCOMPARE(fresh.status, 200);
        }
        counting.stop();
        QVERIFY2(most <= 2 * Listener::MaxConnections, qPrintable(QString::number(most)));
        for (std::size_t i = 0; i < peers.size(); ++i) {
            peers[i]->receive();
            const QList<int> statuses = statusesOf(answersIn(peers[i]->received));
            const bool whole = statuses == QList<int> { tooLarge ? 413 : 200 }
                || statuses == QList<int> { 503 };
            QVERIFY2(whole,
                qPrintable(
                    QStringLiteral("connection %1: %2 answers").arg(i).arg(statuses.size())));
            if (!tooLarge) {
                QCOMPARE(received.contains(QString::number(100000000 + int(i))),
                    statuses.first() == 200);
            }
        }
        listener->stop();
    }

    // A peer that sends its posts and then stops sending, reading on, has
    // every post that came handled and answered, in order, and the
    // connection closed once the answers are out.
    void listenerAnswersAPeerThatHasStoppedSending_data()
    {
        QTest::addColumn<int>("posts");
        QTest::newRow("one post") << 1;
        QTest::newRow("10,000 posts in a row") << 10000;
    }
    void listenerAnswersAPeerThatHasStoppedSending()
    {
        QFETCH(int, posts);
        QStringList received;
        Listener *listener = listeningForBuilds(received, true);
        QVERIFY(listener);
        PlainConnection connection;
        QVERIFY(connection.open());
        QByteArray requests;
        QStringList sent;
        for (int i = 0; i < posts; ++i) {
            sent << QString::number(i);
            requests += postOf(QByteArray::number(i));
        }
        QVERIFY(connection.send(requests));
        connection.stopSending();
        QVERIFY(connection.waitForEnd());
        QVERIFY(!connection.reset);
        const auto answers = answersIn(connection.received);
        QCOMPARE(answers.size(), posts);
        QCOMPARE(received, sent);
        QVERIFY(std::all_of(answers.cbegin(), answers.cend(),
            [](const auto &answer) { return answer == qMakePair(200, QByteArray("Received")); }));
        listener->stop();
    }

    void listenerPortsOutOfRangeOrTaken_data()
    {
        QTest::addColumn<qint64>("port");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("past 65535") << qint64(77881);
        QTest::newRow("negative") << qint64(-1);
        QTest::newRow("taken") << qint64(-2);
    }
    void listenerPortsOutOfRangeOrTaken()
    {
        QFETCH(qint64, port);
        QTcpServer holder;
        if (port == -2) {
            QVERIFY(holder.listen(QHostAddress::Any, 0));
            port = holder.serverPort();
        }
        Listener *listener = Listener::singleton();
        listener->stop();
        QVERIFY(!listener->start(port));
        QVERIFY(!listener->isStarted());
        QCOMPARE(alertTexts().size(), 1);
        QVERIFY(alertTexts().first().startsWith(LocalizedStrings::Error()));
        QCOMPARE(listener->listenerPort(), qint64(m_listenerPort));
    }

    // --- colouring

    void colouring_data() { colouringRows(); }
    void colouring()
    {
        QFETCH(QString, keywords);
        QFETCH(QString, comments);
        QFETCH(QString, text);
        QFETCH(QList<SyntaxHighlight::Range>, ranges);
        SyntaxHighlight syntax = SyntaxHighlight::fromBridge(keywords, comments);
        QCOMPARE(syntax.colour(text), ranges);
        // The pattern is normalised once: a second colouring keeps it.
        const QString stored = syntax.comments;
        QCOMPARE(syntax.colour(text), ranges);
        QCOMPARE(syntax.comments, stored);
        QVERIFY(!syntax.comments.contains(QLatin1String("\\n")));
    }

    // A page finds its colours away from the window's thread: the call
    // returns at once, the colours follow, over the text as its file holds
    // it (its own line endings); a pattern that runs away colours nothing.
    void pageColouring_data() { colouringRows(); }
    void pageColouring()
    {
        QFETCH(QString, keywords);
        QFETCH(QString, comments);
        QFETCH(QString, text);
        QFETCH(QList<SyntaxHighlight::Range>, ranges);
        auto page = std::make_unique<SourceContentViewController>();
        page->view()->resize(800, 600);
        page->view()->show();
        page->setText(text);
        page->setSyntax(SyntaxHighlight::fromBridge(keywords, comments));
        const QList<QColor> uncoloured(coloursOf(text, {}).size());
        page->keywordHighlight();
        QVERIFY(page->highlighter()->isColouring());
        QCOMPARE(shownColours(page->source()), uncoloured);
        QTRY_VERIFY(!page->highlighter()->isColouring());
        QCOMPARE(shownColours(page->source()), coloursOf(text, ranges));
        QCOMPARE(page->text(), text);
    }

    // Every match is the one a global match of the pattern finds, whatever
    // the pattern refers to or however it backtracks.
    void matchesAsAGlobalMatch_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        globalMatchRow("comments that nest", R"(\(\*(?:(?!\(\*|\*\)).|(?R))*\*\))",
            "(* outer (* inner *) still outer *) x (* one *)");
        globalMatchRow("braces that nest", R"(\{(?:[^{}]|(?0))*\})", "f { a { b } c } { d }");
        globalMatchRow(
            "the whole pattern called by name", R"(\((?:[^()]|\g<0>)*\))", "f(a(b)c) (d)");
        globalMatchRow("a group called by number", R"(x(\[(?:[^][]|(?1))*\]))", "x[a[b]c] x[d]");
        globalMatchRow(
            "a group called by name", R"(x(?<list>\[(?:[^][]|(?&list))*\]))", "x[a[b]c] x[d]");
        globalMatchRow("a group called by name, P syntax",
            R"(x(?P<list>\[(?:[^][]|(?P>list))*\]))", "x[a[b]c] x[d]");
        globalMatchRow("a leading (*FAIL)", "(*FAIL)|//.*", "x // c\ny // d");
        globalMatchRow("a leading (*F)", "(*F)|//.*", "x // c\ny // d");
        globalMatchRow("a leading (*ACCEPT)", "(*ACCEPT)|x+", "axxb x");
        globalMatchRow("(*ACCEPT) after a character", "a(*ACCEPT)b|c", "ab ac cc");
        globalMatchRow("(*PRUNE) that fires", "a+(*PRUNE)b", "aaac aab");
        globalMatchRow("(*THEN) that fires", "a+(*THEN)x|a+b", "aab aax");
        globalMatchRow("(*SKIP) that fires", "aa(*SKIP)x|ab", "aab aax ab");
        globalMatchRow("(*SKIP) to a mark", "a(*MARK:m)a(*SKIP:m)x|ab", "aab aax ab");
        globalMatchRow("(*COMMIT) that fires", "a(*COMMIT)b", "ab ab ac ab");
        globalMatchRow("where the previous match ended", R"(\G(?:ab|\s))", "abab xab");
        globalMatchRow("escaped and quoted verbs", R"(\(\*SKIP\)|\Q(*COMMIT)\E)",
            "(*SKIP) (*COMMIT) (*SKIP)");
        globalMatchRow("a verb after the pattern's options", "(*UCP)(*FAIL)|//.*", "x // c");
        // The engine gives up where nothing else matches (a recursion that
        // never moves on, its match limit): what was found before stays.
        QTest::newRow("a call of the whole pattern that never ends, after matches") << "a|(?R)"
                                                                                    << "aa";
        QTest::newRow("a comment, then a call of the whole pattern that never ends")
            << R"(/\*(?:[^*]|\*(?!/))*\*/|(?R))"
            << "/* a */ x";
        QTest::newRow("the engine's match limit, after a match")
            << "(*LIMIT_MATCH=100000)x|(?:a+)+!"
            << QStringLiteral("x ") + QString(30, QLatin1Char('a')) + "; x";
        // Where CR LF is a line break, no match starts between its CR and LF.
        globalMatchRow("a CR LF line break", R"((*CRLF)[\s\S]b)", "x\r\nb ab");
        globalMatchRow("any CR, LF or CR LF line break", R"((*ANYCRLF)[\s\S]b)", "x\r\nb ab");
        globalMatchRow("any Unicode line break", R"((*ANY)[\s\S]b)", "x\r\nb ab");
        globalMatchRow(
            "an empty match before a CR LF line break", R"((*CRLF)(?:\nb)?)", "\r\nb \nb");
    }
    void matchesAsAGlobalMatch()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        const QColor green = SyntaxHighlight::commentColour();
        QList<SyntaxHighlight::Range> global;
        QRegularExpressionMatchIterator match
            = QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption)
                  .globalMatch(text);
        while (match.hasNext()) {
            const QRegularExpressionMatch next = match.next();
            if (next.capturedLength() > 0)
                global.append({ next.capturedStart(), next.capturedLength(), green });
        }
        QVERIFY(!global.isEmpty());
        QCOMPARE(SyntaxHighlight::matches(pattern, text, green), global);
    }

    // A pattern that goes back into a repeat keeps a frame for each
    // character it repeats over: a comment or string of 380,000 characters
    // (commented-out code of some 5,000 lines) is coloured whole all the
    // same, and so is the one after it.
    void longCommentsAreColoured_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("next");
        constexpr qsizetype Length = 380000;
        QString code;
        while (code.size() < Length)
            code += QStringLiteral("    total = Sum(a * b, \"x\", c); // kept for later\n");
        code.truncate(Length);
        QString letters;
        for (qsizetype i = 0; i < Length; ++i)
            letters += i % 2 ? QLatin1Char('b') : QLatin1Char('a');
        QTest::newRow("a block comment") << R"(/\*(?:[^*]|\*(?!/))*\*/)"
                                         << "/*" + code + "*/"
                                         << "/* next */";
        QTest::newRow("a string with escapes") << "\"(?:\\\\.|[^\"\\\\])*\""
                                               << "\"" + QString(code).replace('"', "\\\"") + "\""
                                               << "\"next\"";
        QTest::newRow("a repeat of alternatives") << "(?:a|b)*c" << letters + "c"
                                                  << "abc";
        QTest::newRow("a line or a lazy block comment") << R"((//[^\n]*|/\*(?:.|\n)*?\*/))"
                                                        << "/*" + code + "*/"
                                                        << "// next";
    }
    void longCommentsAreColoured()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, first);
        QFETCH(QString, next);
        SyntaxHighlight syntax = SyntaxHighlight::fromBridge(QString(), pattern);
        const QColor green = SyntaxHighlight::commentColour();
        const QList<SyntaxHighlight::Range> both { { 0, first.size(), green },
            { first.size() + 3, next.size(), green } };
        QCOMPARE(syntax.colour(first + " x " + next + "\n"), both);
    }

    // A page of 100,000 lines is coloured whole by its language's keywords,
    // as a global match of them finds them, with the CR LF after the last
    // keyword (an empty keyword) or without.
    void largePageColouredWhole_data()
    {
        QTest::addColumn<SourceSamples::Language>("language");
        QTest::addColumn<QString>("after");
        QTest::newRow("C#") << SourceSamples::Language::CSharp << QString();
        QTest::newRow("C#, keywords ending in CR LF")
            << SourceSamples::Language::CSharp << QStringLiteral("\r\n");
        QTest::newRow("Visual Basic, keywords ending in CR LF")
            << SourceSamples::Language::VisualBasic << QStringLiteral("\r\n");
    }
    void largePageColouredWhole()
    {
        QFETCH(SourceSamples::Language, language);
        QFETCH(QString, after);
        const QString keywords = SourceSamples::keywordsOf(language);
        const QString text = SourceSamples::pageOf(language, 100000);
        const QColor blue = SyntaxHighlight::keywordColour();
        QList<SyntaxHighlight::Range> global;
        QRegularExpressionMatchIterator match = QRegularExpression(
            QStringLiteral("\\b(%1)\\b").arg(keywords.split(QStringLiteral("\r\n")).join(u'|')),
            QRegularExpression::UseUnicodePropertiesOption)
                                                    .globalMatch(text);
        while (match.hasNext()) {
            const QRegularExpressionMatch next = match.next();
            global.append({ next.capturedStart(), next.capturedLength(), blue });
        }
        QVERIFY(global.size() > 100000);
        SyntaxHighlight syntax = SyntaxHighlight::fromBridge(keywords + after, QString());
        QCOMPARE(syntax.colour(text), global);
    }

    // A run stops with its page, whatever the pattern: closed, or coloured
    // again, a page whose pattern runs away inside the engine (a lookahead
    // over the rest of the text at each repeat) leaves no thread of the pool
    // busy, well before the time budget would have ended the run.
    void runawayColouringStopsWithItsPage_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("closed");
        const struct
        {
            const char *name;
            const char *pattern;
            int length;
        } runaways[] = {
            { "a lookahead at each repeat", R"((?:a(?=a*+$))*\d)", 20000 },
            { "pruned at each start", R"((?:a(?=a*+$))*(*PRUNE)\d)", 300000 },
            { "from where the last match ended", R"(\G(?:a(?=a*+$))*\d)", 300000 },
        };
        for (const auto &runaway : runaways) {
            QTest::addRow("%s, page closed", runaway.name)
                << QString::fromLatin1(runaway.pattern) << runaway.length << true;
            QTest::addRow("%s, page coloured again", runaway.name)
                << QString::fromLatin1(runaway.pattern) << runaway.length << false;
        }
    }
    void runawayColouringStopsWithItsPage()
    {
        QFETCH(QString, pattern);
        QFETCH(int, length);
        QFETCH(bool, closed);
        QThreadPool *pool = &SourceHighlighter::threads();
        QVERIFY(pool->waitForDone(testTimeout()));
        auto page = std::make_unique<SourceContentViewController>();
        page->view()->resize(800, 600);
        page->view()->show();
        page->setText(QString(length, QLatin1Char('a')));
        page->setSyntax(SyntaxHighlight::fromBridge(QString(), pattern));
        page->keywordHighlight();
        // Read, handed to the engine, and deep inside a call a moment later.
        QTRY_VERIFY(pool->activeThreadCount() > 0);
        QTest::qWait(300);
        QVERIFY(page->highlighter()->isColouring());
        if (closed) {
            page.reset();
        } else {
            page->setSyntax(SyntaxHighlight::fromBridge(QStringLiteral("a+"), QString()));
            page->keywordHighlight();
            QTRY_VERIFY(!page->highlighter()->isColouring());
            const QList<SyntaxHighlight::Range> whole { { 0, length,
                SyntaxHighlight::keywordColour() } };
            QCOMPARE(page->highlighter()->ranges(), whole);
        }
        QTRY_VERIFY_WITH_TIMEOUT(pool->activeThreadCount() == 0, 1000);
    }

    // The window's painting never waits for a colouring. Qt's raster
    // painting splits a large fill across the shared thread pool and waits
    // for its parts: with as many runaway passes under way as that pool has
    // threads, a page scrolled meanwhile is still painted at once and the
    // window's timers fire on time, where a paint held until a pass ran out
    // of its budget would stall them for seconds.
    void windowPaintsWhileRunawaysColour()
    {
        const int passes = QThreadPool::globalInstance()->maxThreadCount();
        std::vector<std::unique_ptr<SourceContentViewController>> pages;
        for (int i = 0; i < passes; ++i) {
            auto page = std::make_unique<SourceContentViewController>();
            page->view()->resize(800, 600);
            page->view()->show();
            page->setText(QString(20000, QLatin1Char('a')));
            page->setSyntax(
                SyntaxHighlight::fromBridge(QString(), QStringLiteral(R"((?:a(?=a*+$))*\d)")));
            pages.push_back(std::move(page));
        }
        QPlainTextEdit *shown = pages.front()->source();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0;
        qint64 longestGap = 0;
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - lastTick);
            lastTick = now;
            QTest::keyClick(shown, ++ticks % 2 ? Qt::Key_PageDown : Qt::Key_PageUp);
            shown->viewport()->repaint();
        });
        ticker.start(20);
        for (const auto &page : pages)
            page->keywordHighlight();
        QTest::qWait(600);
        ticker.stop();
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        QVERIFY2(longestGap < 1000,
            qPrintable(
                QStringLiteral("the window waited %1 ms between two ticks").arg(longestGap)));
        QVERIFY(ticks >= 5);
        // All the while, every pass was under way.
        for (const auto &page : pages)
            QVERIFY(page->highlighter()->isColouring());
    }

    // Quitting never waits for a colouring under way: the program (a child
    // run of this one) ends soon after its event loop, with the page closed
    // before or still open, where a call of the runaway pattern over its
    // text would take far longer.
    void quittingDoesNotWaitForAColouring_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("page closed, then the app quits") << "closed";
        QTest::newRow("the app quits with the page open") << "open";
    }
    void quittingDoesNotWaitForAColouring()
    {
        QFETCH(QString, page);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { kColourThenQuit, page });
        QVERIFY(child.waitForStarted(testTimeout()));
        QVERIFY(waitUntil(
            [&] { return child.canReadLine() || child.state() == QProcess::NotRunning; }));
        QCOMPARE(child.readLine(), QByteArray("quit\n"));
        QElapsedTimer sinceQuit;
        sinceQuit.start();
        // Already ended (seen while waiting for its line), or ends now.
        const bool ended
            = child.state() == QProcess::NotRunning || child.waitForFinished(testTimeout());
        const qint64 took = sinceQuit.elapsed();
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY(ended);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(took < 5000, qPrintable(QStringLiteral("ended %1 ms after quitting").arg(took)));
    }

    // A limit on the address space may leave no room for the largest stack
    // of the engine's machine code while several large pages are coloured
    // at once, or for any: each of them is coloured all the same, as
    // without the limit (on a smaller stack, or by the interpreter).
    void pagesColouredUnderAnAddressSpaceLimit_data()
    {
        QTest::addColumn<QString>("room"); // MiB
        QTest::newRow("room for a few of the largest stacks") << "256";
        QTest::newRow("room for none of the largest stacks") << "48";
        QTest::newRow("room for no stack at all") << "1";
    }
    void pagesColouredUnderAnAddressSpaceLimit()
    {
        QFETCH(QString, room);
#ifdef OSTRADA_ADDRESS_SANITIZER
        if (room.toInt() <= 1)
            QSKIP("The address sanitizer maps fresh address space for each large block the "
                  "program allocates: room for no stack leaves none for them. The interpreter "
                  "is tested in the plain build");
#endif
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { kColourUnderLimit, room });
        QVERIFY(child.waitForFinished(testTimeout()));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput(), QByteArray("8 of 8\n"));
    }

    // A page whose pattern colours it within the time budget when it is
    // coloured alone is coloured as well beside other such pages, on one
    // processor too, where the passes share it: each pass counts the budget
    // in its own processor time. (A child run of this program.)
    void heavyPagesColouredSideBySide_data()
    {
        QTest::addColumn<QString>("pages");
        QTest::newRow("two pages at once") << "2";
        QTest::newRow("four pages at once") << "4";
    }
    void heavyPagesColouredSideBySide()
    {
        QFETCH(QString, pages);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { kColourOnOneProcessor, pages });
        QVERIFY(child.waitForFinished(testTimeout()));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput(), QStringLiteral("%1 of %1\n").arg(pages).toUtf8());
    }

    // Scrolled while its colours are found, a page is coloured once they
    // are, where it was scrolled to.
    void scrolledWhileColouredIsColoured()
    {
        const auto page = pageBeingColoured();
        QVERIFY(page->highlighter()->isColouring());
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(page->source(), Qt::Key_PageDown);
        QTRY_VERIFY(!page->highlighter()->isColouring());
        const QList<QTextBlock> shown = blocksInView(page->source());
        QVERIFY(shown.first().blockNumber() > 0);
        const QColor blue = SyntaxHighlight::keywordColour();
        const QColor green = SyntaxHighlight::commentColour();
        const QList<QColor> line
            = coloursOf(QStringLiteral("int a; // line"), { { 0, 3, blue }, { 7, 7, green } });
        for (const QTextBlock &block : shown)
            QCOMPARE(blockColours(block), line);
    }

    // Until the next colouring, an edit moves the colours with the
    // characters they cover: what is typed is uncoloured, what is removed
    // takes its colour away, and the rest keeps its own, in the edited line
    // as in those that come into view later.
    void editMovesTheColours_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("typed");
        // "int a; /* one\ntwo */ int b;\n", then lines "int c; // line\n".
        QTest::newRow("typed before a keyword") << 0 << 0 << "  ";
        QTest::newRow("typed inside a comment over lines") << 10 << 0 << "xyz";
        QTest::newRow("a comment's end and a keyword replaced") << 18 << 5 << "q";
        QTest::newRow("a line break typed inside a keyword") << 22 << 0 << "\n";
        QTest::newRow("two lines joined") << 27 << 1 << "";
        QTest::newRow("a selection over lines removed") << 5 << 30 << "";
        QTest::newRow("typed far down") << 28 + 15 * 60 + 3 << 0 << "x";
    }
    void editMovesTheColours()
    {
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, typed);
        auto page = std::make_unique<SourceContentViewController>();
        page->view()->resize(800, 600);
        page->view()->show();
        QString text = QStringLiteral("int a; /* one\ntwo */ int b;\n");
        for (int line = 0; line < 120; ++line)
            text += QStringLiteral("int c; // line\n");
        page->setText(text);
        SyntaxHighlight syntax = SyntaxHighlight::fromBridge(
            QStringLiteral("int"), QStringLiteral(R"(//.*|/\*[\s\S]*?\*/)"));
        page->setSyntax(syntax);
        page->keywordHighlight();
        QTRY_VERIFY(!page->highlighter()->isColouring());

        // The colour of each character, line ends included, before and after.
        const QList<SyntaxHighlight::Range> found = syntax.colour(text);
        QList<QColor> colours(text.size());
        for (const SyntaxHighlight::Range &range : found) {
            for (qsizetype i = range.start; i < range.start + range.length; ++i)
                colours[i] = range.colour;
        }
        QString edited = text;
        edited.replace(position, removed, typed);
        colours.remove(position, removed);
        colours.insert(position, typed.size(), QColor());
        QList<QColor> expected;
        for (qsizetype i = 0; i < edited.size(); ++i) {
            if (edited.at(i) != QLatin1Char('\n'))
                expected.append(colours.at(i));
        }

        QPlainTextEdit *editor = page->source();
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(position);
        cursor.setPosition(position + removed, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        if (typed == QLatin1String("\n"))
            QTest::keyClick(editor, Qt::Key_Return);
        else if (typed.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, typed);
        QCOMPARE(editor->toPlainText(), edited);
        // Paged through from the top, every line comes into view.
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        while (editor->textCursor().block().next().isValid())
            QTest::keyClick(editor, Qt::Key_PageDown);
        QCOMPARE(shownColours(editor), expected);
        QVERIFY(!page->highlighter()->isColouring());
    }

    // What an editor shows goes back to its file with the file's own line
    // endings and characters: only the lines that were edited differ, and
    // they end as most of the file's lines do.
    void writtenBackWithItsOwnLineEndings_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("CR LF, one line edited")
            << "a\r\nb\r\nc\r\n"
            << QStringList { "a", "bX", "c", "" } << "a\r\nbX\r\nc\r\n";
        QTest::newRow("a line after a last line without an ending")
            << "a\r\nb" << QStringList { "a", "b", "c" } << "a\r\nb\r\nc";
        QTest::newRow("a line removed") << "a\r\nb\r\nc\r\n"
                                        << QStringList { "a", "c", "" } << "a\r\nc\r\n";
        QTest::newRow("mixed endings: the lines between two edits keep theirs")
            << "a\nb\r\nc\rd\r\ne\n"
            << QStringList { "A", "b", "c", "d", "E", "" } << "A\r\nb\r\nc\rd\r\nE\r\n";
        QTest::newRow("mixed endings: a line added and one removed")
            << "a\nb\r\nc\rd\r\ne\r\n"
            << QStringList { "a", "new", "b", "c", "e", "" } << "a\nnew\r\nb\r\nc\re\r\n";
        QTest::newRow("lines joined") << "a\nb\r\nc" << QStringList { "ab", "c" } << "ab\nc";
        QTest::newRow("no-break space, line and paragraph separators")
            << QStringLiteral("x\u00a0y\u2028z\u2029w\rv")
            << QStringList { QStringLiteral("x\u00a0y\u2028z"), "w", "v!" }
            << QStringLiteral("x\u00a0y\u2028z\u2029w\rv!");
        QTest::newRow("a line typed in a file of one line")
            << "a" << QStringList { "a", "b" } << "a\nb";
        // A lone CR and the LF of an empty line after it would read back as
        // one line break: one of the two endings changes, and the one of a
        // line the user did not touch only when both are such lines.
        QTest::newRow("a line removed between a lone CR and a blank line")
            << "a\rb\n\nc" << QStringList { "a", "", "c" } << "a\r\n\nc";
        QTest::newRow("a line edited before a blank line, in a file of lone CRs")
            << "a\rb\rc\rd\n\ne" << QStringList { "a", "b", "c", "X", "", "e" }
            << "a\rb\rc\rX\r\n\ne";
        QTest::newRow("blank lines in a row after a lone CR")
            << "a\rb\n\n\nc" << QStringList { "a", "", "", "c" } << "a\r\n\n\nc";
        QTest::newRow("a blank line typed after a lone CR")
            << "a\rb\nc\nd" << QStringList { "a", "", "b", "c", "d" } << "a\r\rb\nc\nd";
        QTest::newRow("a blank line typed between a lone CR and a blank line")
            << "a\rx\n\nb" << QStringList { "a", "", "", "b" } << "a\r\r\n\nb";
    }
    void writtenBackWithItsOwnLineEndings()
    {
        QFETCH(QString, loaded);
        QFETCH(QStringList, shown);
        QFETCH(QString, stored);
        // The blocks are the editor's own.
        QPlainTextEdit editor;
        editor.setPlainText(loaded);
        QCOMPARE(SourceFileText::rawBlocks(editor.document()->toRawText()),
            SourceFileText::blocksOf(loaded));
        const SourceFileText file(loaded);
        QCOMPARE(file.store(SourceFileText::blocksOf(loaded)).text, loaded);
        QCOMPARE(file.store(shown).text, stored);
        QCOMPARE(SourceFileText::blocksOf(stored), shown);
    }

    // Whatever the user did to a file of mixed line endings, the written
    // text reads back as exactly the lines shown: random files with many
    // blank and repeated lines, edited, cut and added to at random.
    void writtenTextReadsBackAsTheLinesShown_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        for (quint32 seed = 1; seed <= 6; ++seed)
            QTest::addRow("seed %u, 40 lines", seed) << seed << 40 << 300;
        for (quint32 seed = 7; seed <= 9; ++seed)
            QTest::addRow("seed %u, 2,000 lines", seed) << seed << 2000 << 6;
        QTest::addRow("seed 10, 20,000 lines") << quint32(10) << 20000 << 1;
    }
    void writtenTextReadsBackAsTheLinesShown()
    {
        QFETCH(quint32, seed);
        QFETCH(int, lines);
        QFETCH(int, pages);
        QRandomGenerator random(seed);
        static const QStringList endings { QStringLiteral("\r\n"), QStringLiteral("\n"),
            QStringLiteral("\r") };
        static const QStringList repeated { QStringLiteral("{"), QStringLiteral("}"),
            QStringLiteral("    return;"), QStringLiteral("x") };
        QPlainTextEdit editor;
        int unique = 0;
        // A blank line in three, a repeated line in four, otherwise a line
        // found once.
        const auto anyLine = [&] {
            const quint32 kind = random.bounded(12u);
            if (kind < 4)
                return QString();
            if (kind < 7)
                return repeated.at(int(random.bounded(quint32(repeated.size()))));
            return QStringLiteral("line %1").arg(unique++);
        };
        for (int page = 0; page < pages; ++page) {
            QString loaded;
            for (int i = 0; i < lines; ++i) {
                loaded += anyLine();
                if (i + 1 < lines || random.bounded(2u) == 0)
                    loaded += endings.at(int(random.bounded(3u)));
            }
            const QStringList before = SourceFileText::blocksOf(loaded);
            const SourceFileText file(loaded);
            QCOMPARE(file.store(before).text, loaded);

            // One line in ten is edited, one in ten removed, and before one
            // in ten a new line, a blank or repeated one, or a copy of
            // another line of the file, is added.
            QStringList shown;
            for (const QString &line : before) {
                if (random.bounded(10u) == 0) {
                    const quint32 kind = random.bounded(3u);
                    shown.append(kind == 0 ? before.at(int(random.bounded(quint32(before.size()))))
                            : kind == 1    ? QStringLiteral("new %1").arg(unique++)
                                           : anyLine());
                }
                const quint32 change = random.bounded(10u);
                if (change == 0)
                    shown.append(line + QStringLiteral(" edited"));
                else if (change != 1)
                    shown.append(line);
            }
            if (shown.isEmpty())
                shown.append(QString());

            const SourceFileText::Stored stored = file.store(shown);
            const QStringList readBack = SourceFileText::blocksOf(stored.text);
            if (readBack != shown) {
                qsizetype k = 0;
                while (k < shown.size() && k < readBack.size() && shown.at(k) == readBack.at(k))
                    ++k;
                QFAIL(qPrintable(QStringLiteral("page %1: %2 lines shown, %3 read back; "
                                                "first apart at line %4")
                                     .arg(page)
                                     .arg(shown.size())
                                     .arg(readBack.size())
                                     .arg(k)));
            }
            // The editor, opening the file again, shows the same lines.
            editor.setPlainText(stored.text);
            QVERIFY(SourceFileText::rawBlocks(editor.document()->toRawText()) == shown);
            QCOMPARE(stored.fileStarts.size(), shown.size());
            for (qsizetype k = 0; k < shown.size(); ++k)
                QCOMPARE(
                    stored.text.mid(stored.fileStarts.at(k), stored.lengths.at(k)), shown.at(k));
        }
    }

    // However large the change, every line the user did not touch is
    // written with its own bytes, and a line that is written with the
    // ending of a loaded line is equal to that line.
    void largeChangesKeepTheUntouchedLines_data()
    {
        QTest::addColumn<EditedSource>("source");
        const auto odd = [](int line) { return line % 2 == 1; };
        QTest::newRow("6,000 lines, every other line edited") << editedWhere(6000, odd);
        QTest::newRow("20,000 lines, a block of 5,000 edited")
            << editedWhere(20000, [](int line) { return line >= 8000 && line < 13000; });
        // The line after the block's old place is found once: a blank line
        // there would as well be one of the block's own, moved away.
        EditedSource moved = sourceOf(6000, 4);
        moved.keep(0);
        for (int i = 2001; i < 6000; ++i)
            moved.keep(i);
        for (int i = 1; i < 2001; ++i)
            moved.edit(moved.lines.at(i));
        moved.keep(6000);
        QTest::newRow("6,000 lines, 2,000 moved from the head to the end") << moved;
        // Edited into copies of lines found elsewhere in the file.
        EditedSource copies = sourceOf(6000, 4);
        for (int i = 0; i <= 6000; ++i) {
            if (i % 3 == 1)
                copies.edit(copies.lines.at((i + 3001) % 6000));
            else
                copies.keep(i);
        }
        QTest::newRow("6,000 lines, every third line a copy of another") << copies;
        QTest::newRow("6,000 lines, no line found once on both sides, every other edited")
            << editedWhere(6000, odd, 2);
        // Each line but two is found twice in the file, and each chain of
        // anchors uncovers one more line found once: the lines U<t> are kept.
        // A line ends the same way wherever it is found.
        EditedSource ladder;
        ladder.lines.append(QStringLiteral("core a"));
        ladder.endings.append(QStringLiteral("\r\n"));
        static const QStringList endings { QStringLiteral("\r\n"), QStringLiteral("\n"),
            QStringLiteral("\r") };
        for (int t = 9999; t >= 0; --t) {
            for (const int step : { t, t + 1 }) {
                ladder.lines.append(QStringLiteral("U%1").arg(step));
                ladder.endings.append(endings.at(step % 3));
            }
        }
        ladder.lines.append(QString());
        ladder.endings.append(QString());
        ladder.edit(QStringLiteral("core b"));
        for (int t = 9999; t >= 0; --t) {
            ladder.keep(1 + 2 * (9999 - t));
            ladder.edit(QStringLiteral("V%1").arg(t));
        }
        ladder.keep(ladder.lines.size() - 1);
        QTest::newRow("20,001 lines, each chain of anchors uncovering one more") << ladder;
    }
    void largeChangesKeepTheUntouchedLines()
    {
        QFETCH(EditedSource, source);
        const SourceFileText file(source.loaded());
        QCOMPARE(SourceFileText::blocksOf(source.loaded()), source.lines);
        const SourceFileText::Stored stored = file.store(source.shown);
        QCOMPARE(stored.fileStarts.size(), source.shown.size());
        QMultiHash<QString, QString> endingsOf;
        for (qsizetype i = 0; i < source.lines.size(); ++i)
            endingsOf.insert(source.lines.at(i), source.endings.at(i));
        const auto rightlyWritten = [&](qsizetype k, const QString &written) {
            const QString &block = source.shown.at(k);
            if (!written.startsWith(block))
                return false;
            const QString ending = written.mid(block.size());
            if (source.from.at(k) >= 0)
                return ending == source.endings.at(source.from.at(k));
            if (k + 1 == source.shown.size())
                return ending.isEmpty();
            return ending == file.lineEnding() || endingsOf.contains(block, ending);
        };
        int altered = 0;
        QString first;
        for (qsizetype k = 0; k < source.shown.size(); ++k) {
            const qsizetype end
                = k + 1 < source.shown.size() ? stored.fileStarts.at(k + 1) : stored.text.size();
            const QString written
                = stored.text.mid(stored.fileStarts.at(k), end - stored.fileStarts.at(k));
            if (!rightlyWritten(k, written) && altered++ == 0)
                first = QStringLiteral("block %1 (line %2) written as %3")
                            .arg(k)
                            .arg(source.from.at(k))
                            .arg(QString::fromLatin1(written.toUtf8().toPercentEncoding()));
        }
        QVERIFY2(altered == 0,
            qPrintable(QStringLiteral("%1 lines altered; %2").arg(altered).arg(first)));
    }

    // Colours found over a text that was edited meanwhile are dropped: they
    // would fall on the wrong characters.
    void editedWhileColouredKeepsNoStaleColours()
    {
        const auto page = pageBeingColoured();
        page->source()->moveCursor(QTextCursor::Start);
        QTest::keyClicks(page->source(), QStringLiteral(" "));
        QTRY_VERIFY(!page->highlighter()->isColouring());
        QVERIFY(page->highlighter()->ranges().isEmpty());
        // Editing ends: found again, over the edited text.
        page->keywordHighlight();
        QTRY_VERIFY(!page->highlighter()->isColouring());
        QCOMPARE(page->highlighter()->ranges().first().start, 1);
        QCOMPARE(page->highlighter()->ranges().size(), 4000);
    }

    void highlighterColoursBlocksFromWholeTextRanges()
    {
        QPlainTextEdit editor;
        editor.resize(400, 300);
        editor.setPlainText(QStringLiteral("int a; /* one\ntwo */ int b;"));
        auto *highlighter = new SourceHighlighter(&editor);
        SyntaxHighlight syntax = SyntaxHighlight::fromBridge(
            QStringLiteral("int"), QStringLiteral(R"(/\*[\s\S]*?\*/)"));
        highlighter->setRanges(syntax.colour(editor.toPlainText()));
        const auto colourAt = [&](int block, int column) {
            const QTextBlock at = editor.document()->findBlockByNumber(block);
            for (const QTextLayout::FormatRange &range : at.layout()->formats()) {
                if (column >= range.start && column < range.start + range.length)
                    return range.format.foreground().color();
            }
            return QColor();
        };
        QCOMPARE(colourAt(0, 0), SyntaxHighlight::keywordColour());
        QCOMPARE(colourAt(0, 8), SyntaxHighlight::commentColour());
        QCOMPARE(colourAt(1, 1), SyntaxHighlight::commentColour());
        QCOMPARE(colourAt(1, 7), SyntaxHighlight::keywordColour());
        QCOMPARE(colourAt(1, 11), QColor());
    }

    // --- the demo machine

    // Logged in to the demo machine, a build of the demo solution streams
    // its output to the real listener, line after line, each post the whole
    // output so far.
    void demoMachineBuildsIntoTheListener()
    {
        DemoData data = DemoData::standard();
        data.user = QStringLiteral("admin");
        data.password = QStringLiteral("secret");
        DemoBridge demo(data);
        VisualStudioDemoService service(demo);
        QVERIFY(service.machine().isValid());
        std::unique_ptr<Bridge> record(makeBridge(demo.http()));
        SilentDelegate delegate;
        bool loggedIn = false;
        BridgeCaller::GetToken(
            record.get(), &delegate, this, [&](const BridgeResponsePtr &) { loggedIn = true; });
        QTRY_VERIFY(loggedIn);
        QVERIFY(storedMachine(QStringLiteral("demo"), QStringLiteral("127.0.0.1"), demo.port(),
            QStringLiteral("visualstudio-demo")));
        MachineList list(record.get());
        list.controller()->tapOnDisclosure(0);
        QTRY_COMPARE(list.grid->segues.size(), 1);

        BridgeResponsePtr opened;
        QVariantList open { service.machine().solutionPath() };
        BridgeCaller::InvokeAppMatrix(kService, QStringLiteral("OpenSolution"), {}, open,
            &delegate, this, [&](const BridgeResponsePtr &reply) { opened = reply; });
        QTRY_VERIFY(opened);
        QVERIFY(opened->success());

        Listener *listener = Listener::singleton();
        QVERIFY(listener->start());
        listener->expectPeer(QStringLiteral("127.0.0.1"));
        QStringList posts;
        const std::shared_ptr<RequestHandler> handler = listener->addRequestHandler(
            QStringLiteral("/buildstatus"), [&](const QString &text) { posts << text; });
        QSignalSpy done(&service, &VisualStudioDemoService::buildPosted);
        BridgeResponsePtr started;
        QVariantList build { QString(), handler->getUrl(), QStringLiteral("Build") };
        BridgeCaller::InvokeAppSingle(kService, QStringLiteral("Build"), build, &delegate, this,
            [&](const BridgeResponsePtr &reply) { started = reply; });
        QTRY_VERIFY(started);
        QVERIFY(started->success());
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done.first().at(1).toBool(), true);
        QCOMPARE(posts.size(), done.first().at(0).toInt());
        QVERIFY(posts.size() >= 5);
        for (int i = 1; i < posts.size(); ++i)
            QVERIFY(posts.at(i).startsWith(posts.at(i - 1)));
        QVERIFY(posts.last().contains(
            QStringLiteral("========== Build: 2 succeeded, 0 failed, 0 skipped ==========")));
        QVERIFY(alertTexts().isEmpty());
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && QLatin1String(argv[1]) == kColourThenQuit)
        return colourThenQuit(argc, argv);
    if (argc == 3 && QLatin1String(argv[1]) == kColourUnderLimit)
        return colourUnderLimit(argc, argv);
    if (argc == 3 && QLatin1String(argv[1]) == kColourOnOneProcessor)
        return colourOnOneProcessor(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestVisualStudio test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_visualstudio.moc"
