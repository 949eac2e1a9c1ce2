/*
 * Drives the bridge client against a bridge double in the same process and checks, for each way
 * the transport can take reply bodies, what goes on the wire, what the delegate and the handler
 * see, which alerts show and what reaches the log. The shared `events` list records delegate
 * calls, alerts and handler runs in the order they happen, so most tests compare a whole sequence.
 * init gives each test a fresh double, delegate and bridge with the bridge token set, and cleanup
 * drops them again. ReadGate hooks the message handler to hold the readers of paged replies, so
 * that a test can act while a reply is being read. The last test ends synchronous calls for the
 * rest of the run, so it must stay last.
 */
#include "support/Waits.h"
#include <QtConcurrent>

#include "app/ApplicationPasswordStore.h"
#include "app/BridgeCallerSettings.h"
#include "app/ModuleRegistration.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/BridgeTransport.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Filter.h"
#include "bridge/MD5.h"
#include "bridge/ModuleLogin.h"
#include "bridge/PagePreparer.h"
#include "bridge/RequestTable.h"
#include "bridge/Server.h"
#include "bridge/Sort.h"
#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"
#include "demo/bridge/BridgeDouble.h"
#include "modules/visualstudio/VisualStudioKind.h"
#include "platform/AlertCenter.h"
#include "platform/Exception.h"
#include "support/AddressSanitizer.h"
#include "support/FreshAppRoot.h"
#include "support/TestBridge.h"
#include "utilities/LocalizedStrings.h"

#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>
#include <utility>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

// The version check that a bridge login sends first; its single parameter is the application's
// version.
const QString VersionType = QStringLiteral("Ostrada.Bridge.License");
const QString VersionMethod = QStringLiteral("VersionCheck");
// The login whose GetToken reply carries the new bridge token.
const QString LoginType = QStringLiteral("Hollin.Service.Authentication, Hollin.Service");
// The service most tests call; init answers its Probe with success.
const QString Svc = QStringLiteral("Velmora.Bridge.MySql.Database, Velmora.Bridge.MySql");
// Set as the current token by init; every module login sends it last, and application calls put it
// first while no application token is set.
const QString BridgeToken = QStringLiteral("0123456789abcdefTAIL-of-the-token");

// One line per thing the caller can observe, in the order it happened.
QStringList events;

// Connected once in initTestCase, so each alert shown in any test lands in `events` between the
// delegate's entries.
void onAlert(Alert *alert)
{
    events << QStringLiteral("alert");
    Q_UNUSED(alert)
}

// Filled only while bridgeLoginSendsVersionCheckThenMd5Login has captureLog installed; captureLog
// passes nothing on, so those messages stay out of the test output.
QStringList captured;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured << message;
}

// A paged reply of `rows` rows of three columns.
QJsonObject largePage(int rows)
{
    QList<QJsonArray> cells;
    cells.reserve(rows);
    // Row r is ("name r", r, r × 0.5); row 3 is ("name 3", 3, 1.5). The tests that act while a
    // page is read ask for 20000 rows and check the name of row 19999.
    for (int r = 0; r < rows; ++r)
        cells.append(QJsonArray { QStringLiteral("name %1").arg(r), r, r * 0.5 });
    return BridgeDouble::matrixSuccess(QStringLiteral("Rows"),
        { { "NAME", "Name" }, { "NUMBER", "Number" }, { "SHARE", "Share" } }, cells);
}

// Holds each reader of a paged reply at its start until open(), so that a
// test can act while a reply is being read. The client says on its debug
// channel, on the reading thread, when it starts to read a reply.
class ReadGate
{
public:
    // A closed gate holds readers; an open one lets them pass but still records the reading
    // thread.
    explicit ReadGate(bool closed = true)
        : m_open(!closed)
    {
        instance = this;
        // Turns the client's debug category on, so that the reading message is emitted at all; the
        // destructor clears the rules again.
        QLoggingCategory::setFilterRules(QStringLiteral("ostrada.bridge.debug=true"));
        // The previous handler is kept and gets every other message.
        m_previous = qInstallMessageHandler(&ReadGate::handle);
    }
    ~ReadGate()
    {
        // Opening first releases any reader still held, so a failing check cannot leave a pool
        // thread blocked on m_go.
        open();
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        instance = nullptr;
    }
    // A reader is held now.
    bool holding() const { return m_entered.available() > 0; }
    // Set by the latest reading message, whether its reader was held or not.
    QThread *readingThread() const { return m_readingThread.loadAcquire(); }
    void open()
    {
        QMutexLocker lock(&m_lock);
        m_open = true;
        // Releases exactly as many go tokens as readers are waiting and zeroes the count; readers
        // arriving later pass on m_open and need none.
        m_go.release(std::exchange(m_held, 0));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Every other message goes to the previous handler, or is dropped when there was none.
        if (!message.startsWith(QLatin1String("Reading the reply of"))) {
            if (instance->m_previous)
                instance->m_previous(type, context, message);
            return;
        }
        {
            QMutexLocker lock(&instance->m_lock);
            // Stored before the open check, so readingThread() is set even when the gate lets the
            // reader through.
            instance->m_readingThread.storeRelease(QThread::currentThread());
            // Never the main thread: the test could not go on.
            if (instance->m_open
                || QThread::currentThread() == QCoreApplication::instance()->thread())
                return;
            // Counted under the lock, so an open() that runs before the acquire below still
            // releases a token for this reader.
            ++instance->m_held;
        }
        // Released outside the lock; holding() is true from here on.
        instance->m_entered.release();
        // The reading thread blocks here until open() releases its token.
        instance->m_go.acquire();
    }

    // One gate at a time: the static handler reaches the gate's state only through this.
    static inline ReadGate *instance = nullptr;
    QtMessageHandler m_previous = nullptr;
    QMutex m_lock;
    bool m_open;
    // Readers waiting for a token, guarded by m_lock.
    int m_held = 0;
    // One release per held reader; never taken back, so holding() stays true once a reader has
    // been held.
    QSemaphore m_entered;
    QSemaphore m_go;
    QAtomicPointer<QThread> m_readingThread;
};

} // namespace

// A screen that counts its calls the way the view-controller base does.
class RecordingDelegate : public QObject, public BridgeCallerProtocol
{
    Q_OBJECT
public:
    // running goes up on each start and down on each completion, so 0 after a call shows the two
    // paired.
    void requestStarted(const BridgeRequestPtr &) override
    {
        ++running;
        events << QStringLiteral("started");
    }
    void requestCompleted(const BridgeResponsePtr &response) override
    {
        --running;
        ++completed;
        last = response;
        // "failed" only when the response carries an error; a reply with Success false but no
        // error is still "completed".
        events << (response->error() ? QStringLiteral("failed") : QStringLiteral("completed"));
    }

    int running = 0;
    int completed = 0;
    // The latest response, kept for checks after the call.
    BridgeResponsePtr last;
};

class TestBridgeCaller : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void urlBuilding_data();
    void urlBuilding();
    void bridgeLoginSendsVersionCheckThenMd5Login();
    void versionCheck_data();
    void versionCheck();
    void moduleLogins_data();
    void moduleLogins();
    void unreadableStoredPasswordSendsNothing();
    void loginWithoutToken_data();
    void loginWithoutToken();
    void moduleLoginBuilderMayRefuse();
    void initBridgeServerHandsOverTheLoggedInBridge();
    void applicationTokenBeforeAndAfterModuleLogin();
    void pagedCallForPageTwoWithFilterAndSort();
    void failurePaths_data();
    void failurePaths();
    void transportFailureWithoutDelegateIsShown();
    void destroyedDelegateIsNotCalled();
    void synchronousCallFromWorker_data();
    void synchronousCallFromWorker();
    void synchronousCallOnMainThreadIsRefused();
    void invokeWithUnknownTypeSendsNothing();
    void certificateValidation_data();
    void certificateValidation();
    void receiverGoneWhileItsCallRuns_data();
    void receiverGoneWhileItsCallRuns();
    void pagedReplyIsReadOffTheMainThread();
    void slowLargeReplyIsReadWhole_data();
    void slowLargeReplyIsReadWhole();
    void largeBodyTakesNoFreshPagesOnTheMainThread();
    void largeBodyLetGoWhileItComes();
    void stopDoesNotWaitForTheSharedThreads();
    void rawBodyIsJoinedWithRoomAfterIt_data();
    void rawBodyIsJoinedWithRoomAfterIt();
    void synchronousCallIsReleasedAtQuit();
    void synchronousCallGivesUpWhileTheMainThreadIsStuck();
    // Last: the application ends here, for good.
    void synchronousCallMadeAsTheAppEndsEndsAtOnce();

private:
    QStringList alertTexts() const;
    void login(const QString &token);
    bool laterCallAnswered();

    FreshAppRoot m_appRoot;
    std::unique_ptr<TrelkAppDelegate> m_appDelegate;
    // Fresh for each test: made in init and dropped in cleanup.
    std::unique_ptr<BridgeDouble> m_double;
    std::unique_ptr<RecordingDelegate> m_delegate;
    // Made in init on the double with a two-second time-out; a test that needs another time-out
    // points the client at a bridge of its own.
    std::unique_ptr<Bridge> m_bridge;
};

// The reader of a paged reply gets its body in one array with room after it,
// the bytes as sent, however the network handed them over: pieces of a body
// of unknown or announced length, or the network layer's own buffer.
void TestBridgeCaller::rawBodyIsJoinedWithRoomAfterIt_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QString>("way");
    // One piece, already whole.
    QTest::newRow("one piece") << QByteArrayList { "{\"Success\":true}" } << "pieces";
    // No size is known and one piece is 300000 bytes, so the array has to grow between pieces.
    QTest::newRow("pieces, growing")
        << QByteArrayList { "{\"Succ", "ess\":", QByteArray(300000, ' '), "true}" } << "pieces";
    // The whole size is announced with each piece, so the array can be sized once; the check below
    // holds that it never moves.
    QTest::newRow("pieces, announced") << QByteArrayList { QByteArray(70000, ' '), "{",
        QByteArray(200000, ' '), "}" } << "announced";
    // The body arrives in one external buffer, which take() has to turn into an array.
    QTest::newRow("the network's buffer")
        << QByteArrayList { QByteArray(70000, ' '), "{}" } << "buffer";
    // Large enough for their pages to be put in place ahead of them.
    const QByteArray text = QByteArray("0123456789abcdef").repeated(192 * 1024); // 3 MB
    // Three pieces of 3 MB and one byte: 9 MB and one byte, grown piece by piece.
    QTest::newRow("large pieces, growing") << QByteArrayList { text, text, text, "x" } << "pieces";
    // The second piece is only the first 1000 bytes of the text; the announced size is the sum of
    // all four pieces.
    QTest::newRow("large pieces, announced")
        << QByteArrayList { text, text.left(1000), text, "x" } << "announced";
}

void TestBridgeCaller::rawBodyIsJoinedWithRoomAfterIt()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QString, way);
    // The bytes as sent, to compare with what take() gives back.
    const QByteArray whole = pieces.join();
    BridgeTransport::RawBody body;
    if (way == "buffer") {
        // The buffer frees its bytes with delete[], matching the new[] that made them.
        body.buffer
            = QSharedPointer<char>(new char[size_t(whole.size())], [](char *p) { delete[] p; });
        std::memcpy(body.buffer.data(), whole.constData(), size_t(whole.size()));
        body.size = whole.size();
    } else {
        const bool announced = way == "announced";
        const char *first = nullptr;
        for (const QByteArray &piece : pieces) {
            // The 64 is the room that take(64) is later checked for; the last argument is the
            // whole size when it is announced and 0 when it is not.
            char *to = body.room(piece.size(), 64, announced ? whole.size() : 0);
            // Remembers where the first piece went, to check afterwards that the array never
            // moved.
            first = first ? first : to;
            // As far as the pages are in place, as the transport writes.
            for (qsizetype written = 0; written < piece.size();) {
                // writable(n) answers how many of the next n bytes may be written now; when it
                // answers 0 the loop yields and asks again.
                const qsizetype count = body.writable(piece.size() - written);
                std::memcpy(to + written, piece.constData() + written, size_t(count));
                written += count;
                body.size += count;
                if (count == 0)
                    QThread::yieldCurrentThread();
            }
        }
        if (announced) // sized once: no piece moved the array
            QCOMPARE(body.bytes.constData(), first);
    }
    // take(64) hands over the joined bytes and leaves the body empty, with neither its array nor
    // its buffer kept.
    const QByteArray taken = body.take(64);
    QCOMPARE(taken, whole);
    // At least 64 bytes of capacity stay free after the bytes.
    QVERIFY(taken.capacity() - taken.size() >= 64);
    QVERIFY(body.isEmpty());
    QVERIFY(body.bytes.isNull());
    QVERIFY(!body.buffer);
}

// Every test runs on each road that this build takes reply bodies on: the
// network layer's shared buffer (where the build has it) and the reply's own
// read.
void TestBridgeCaller::initTestCase_data()
{
    QTest::addColumn<bool>("sharedBuffer");
    // A build without the shared buffer runs every test once, on the reply's own read.
    if (BridgeTransport::sharedBufferBuilt())
        QTest::newRow("shared buffer") << true;
    QTest::newRow("reply read") << false;
}

void TestBridgeCaller::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_bridgecaller"));
    // The version check sends this version, as bridgeLoginSendsVersionCheckThenMd5Login checks.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.1"));
    QVERIFY(m_appRoot.setUp());
    // No proxy, so requests go straight to the local double.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    m_appDelegate = std::make_unique<TrelkAppDelegate>();
    m_appDelegate->setCurrentPreferences(new Preferences);
    // What the application's start-up does for the client and the encryption.
    BridgeCallerSettings::bind(m_appDelegate.get());
    ApplicationPasswordStore::install();
    registerModules();
    // Every alert from here on shows in `events`.
    connect(AlertCenter::instance(), &AlertCenter::alertShown, this, &onAlert);
}

void TestBridgeCaller::init()
{
    QFETCH_GLOBAL(bool, sharedBuffer);
    // Chooses the road for this run from the global data row.
    BridgeTransport::setSharedBufferUsed(sharedBuffer);
    // Alerts left over from the previous test would show in alertTexts().
    AlertCenter::instance()->dismissAll();
    events.clear();
    // Validation is on unless a test turns it off.
    m_appDelegate->currentPreferences()->setSslvalidation(true);
    m_double = std::make_unique<BridgeDouble>();
    QVERIFY(m_double->isListening());
    m_delegate = std::make_unique<RecordingDelegate>();
    // The number makeBridge takes is the time-out in seconds, as the 1 s comment in failurePaths
    // shows.
    m_bridge.reset(makeBridge(*m_double, 2));
    // Points the client at this bridge.
    BridgeCaller::setBridgeUrl(m_bridge.get());
    // The bridge token set and no application token: application calls then send the bridge token
    // first.
    BridgeCaller::setToken(BridgeToken);
    BridgeCaller::setAppToken(QString());
    // Probe always succeeds, which laterCallAnswered relies on.
    m_double->reply(Svc, QStringLiteral("Probe"), BridgeDouble::success());
}

void TestBridgeCaller::cleanup()
{
    m_delegate.reset();
    m_double.reset();
    AlertCenter::instance()->dismissAll();
}

void TestBridgeCaller::cleanupTestCase()
{
    BridgeTransport::setSharedBufferUsed(true);
}

QStringList TestBridgeCaller::alertTexts() const
{
    QStringList texts;
    // One "title: message" text per visible alert, in the order the alert centre lists them.
    for (const Alert *alert : AlertCenter::instance()->visibleAlerts())
        texts << alert->title + QStringLiteral(": ") + alert->message;
    return texts;
}

void TestBridgeCaller::login(const QString &token)
{
    m_double->reply(
        VersionType, VersionMethod, BridgeDouble::success({ QStringLiteral("1.6.0") }));
    m_double->reply(LoginType, QStringLiteral("GetToken"), BridgeDouble::success({ token }));
    bool loggedIn = false;
    BridgeCaller::GetToken(m_bridge.get(), m_delegate.get(), this,
        [&loggedIn](const BridgeResponsePtr &) { loggedIn = true; });
    QTRY_VERIFY(loggedIn);
}

// Makes a later call and waits for its answer: replies are handled in the
// order they arrive, so the client is done with every earlier call then.
bool TestBridgeCaller::laterCallAnswered()
{
    bool probed = false;
    QVariantList none;
    // No delegate: the Probe adds nothing to `events` or to the delegate's counts, so tests can
    // compare them afterwards.
    BridgeCaller::InvokeAppSingle(Svc, QStringLiteral("Probe"), none, nullptr, this,
        [&](const BridgeResponsePtr &) { probed = true; });
    return waitUntil([&] { return probed; });
}

void TestBridgeCaller::urlBuilding_data()
{
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<QString>("single");
    QTest::addColumn<QString>("matrix");
    // The ssl flag chooses https or http; the single path ends in /api/Bridge and the paged one in
    // /api/BridgeMatrix.
    QTest::newRow("ssl YES") << true << "https://h:8443/api/Bridge"
                             << "https://h:8443/api/BridgeMatrix";
    QTest::newRow("ssl NO") << false << "http://h:8443/api/Bridge"
                            << "http://h:8443/api/BridgeMatrix";
}

void TestBridgeCaller::urlBuilding()
{
    QFETCH(bool, ssl);
    QFETCH(QString, single);
    QFETCH(QString, matrix);
    // A bridge of its own, not the double.
    Bridge bridge;
    bridge.setServer(QStringLiteral("h"));
    bridge.setPort(8443);
    bridge.setSsl(ssl);
    // 15 seconds, read back through TimeOut() as the number 15.
    bridge.setTimeout(15);
    // A different URL set beforehand, which setBridgeUrl has to replace.
    m_appDelegate->setUrlBridge(QStringLiteral("http://elsewhere/api/Bridge"));

    BridgeCaller::setBridgeUrl(&bridge);

    QCOMPARE(BridgeCaller::UrlBridge(), single);
    QCOMPARE(BridgeCaller::UrlBridgeMatrix(), matrix);
    QCOMPARE(BridgeCaller::TimeOut().toInt(), 15);
    // The URLs actually used are the application delegate's, reset to the defaults.
    QCOMPARE(m_appDelegate->urlBridge(), single);
    QCOMPARE(m_appDelegate->urlBridgeMatrix(), matrix);
}

void TestBridgeCaller::bridgeLoginSendsVersionCheckThenMd5Login()
{
    // No token beforehand, so the handler's check can only pass if this login set the token.
    BridgeCaller::setToken(QString());
    const QString token = QStringLiteral("tok-4f1c2a9e-secret-token");
    // Every message from here up to the restore below goes to `captured`.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    captured.clear();

    // 1.6.0 passes the version check, so the login goes on.
    m_double->reply(
        VersionType, VersionMethod, BridgeDouble::success({ QStringLiteral("1.6.0") }));
    m_double->reply(LoginType, QStringLiteral("GetToken"), BridgeDouble::success({ token }));
    BridgeResponsePtr handled;
    BridgeCaller::GetToken(
        m_bridge.get(), m_delegate.get(), this, [&](const BridgeResponsePtr &r) {
            events << QStringLiteral("handler");
            QCOMPARE(BridgeCaller::Token(), token); // set before the handler runs
            handled = r;
        });
    // The Fail call is made only once the login has ended, so the double sees the three requests
    // in order.
    QTRY_VERIFY(handled);

    // A failing call goes to the log; its body and the tokens must not.
    m_double->fault(Svc, QStringLiteral("Fail"), BridgeDouble::Fault::HttpStatus, 500);
    QVariantList parameters { QStringLiteral("p4ssw0rd") };
    // Fails with HTTP 500 through the delegate: the third completion, and a failure that goes to
    // the log.
    BridgeCaller::InvokeAppSingle(
        Svc, QStringLiteral("Fail"), parameters, m_delegate.get(), this, nullptr);
    QTRY_COMPARE(m_delegate->completed, 3);
    qInstallMessageHandler(previous);

    const QList<BridgeDouble::Request> requests = m_double->requests();
    // Version check, login and Fail, nothing more.
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(0).path, QStringLiteral("/api/Bridge"));
    // The version check carries the application version set in initTestCase.
    QCOMPARE(requests.at(0).json,
        QJsonObject({ { "Type", VersionType }, { "Method", VersionMethod },
            { "Parameters", QJsonArray { QStringLiteral("2.3.1") } } }));
    // The login sends the user and the MD5 hash of the password, never the password itself.
    QCOMPARE(requests.at(1).json,
        QJsonObject({ { "Type", LoginType }, { "Method", "GetToken" },
            { "Parameters", QJsonArray { QStringLiteral("admin"), MD5("secret") } } }));
    QCOMPARE(requests.at(1).header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(BridgeCaller::Token(), token);
    QCOMPARE(handled->singleResponse()->Rows().value(0).toString(), token);
    // The handler runs after the login's completion; the failed call adds "started" and "failed",
    // and no alert since a delegate is there.
    QCOMPARE(events,
        QStringList(
            { "started", "completed", "started", "completed", "handler", "started", "failed" }));
    QVERIFY(alertTexts().isEmpty());

    const QString logText = captured.join(QLatin1Char('\n'));
    QVERIFY(logText.contains(QStringLiteral("Expected status code"))); // the failure is logged
    QVERIFY(!logText.contains(token));
    // Neither the password's hash nor the parameter of the failed call reaches the log.
    QVERIFY(!logText.contains(MD5(QStringLiteral("secret"))));
    QVERIFY(!logText.contains(QStringLiteral("p4ssw0rd")));
}

void TestBridgeCaller::versionCheck_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<bool>("continues");
    QTest::addColumn<QStringList>("alerts");

    // The alert that stops a login on a version that does not pass.
    const QString latest = LocalizedStrings::Information() + QStringLiteral(": ")
        + LocalizedStrings::LatestBridgeServer();
    const auto version = [](const char *v) { return BridgeDouble::success({ QString(v) }); };
    // 1.5.0 to 1.5.4 and a bare 1.5 stop the login; 1.5.5, 1.5.10, 1.6.0, 2.0 and 1.4.9 let it go
    // on.
    QTest::newRow("1.5.4 stops") << version("1.5.4") << false << QStringList { latest };
    QTest::newRow("1.5.0 stops") << version("1.5.0") << false << QStringList { latest };
    QTest::newRow("1.5 without a third part stops")
        << version("1.5") << false << QStringList { latest };
    QTest::newRow("1.5.5 continues") << version("1.5.5") << true << QStringList();
    QTest::newRow("1.5.10 continues") << version("1.5.10") << true << QStringList();
    QTest::newRow("1.6.0 continues") << version("1.6.0") << true << QStringList();
    QTest::newRow("2.0 continues") << version("2.0") << true << QStringList();
    QTest::newRow("1.4.9 continues") << version("1.4.9") << true << QStringList();
    // A first row that is no version stops the login and is shown itself as the alert text.
    QTest::newRow("two rows: first is shown")
        << BridgeDouble::success({ QStringLiteral("Licence expired"), QStringLiteral("x") })
        << false << QStringList { LocalizedStrings::Information() + ": Licence expired" };
    // A reply without rows stops the login with the version alert.
    QTest::newRow("no rows") << BridgeDouble::success() << false << QStringList { latest };
    // A failure shows its message as an Error alert first, then the version alert.
    QTest::newRow("Success NO with a message")
        << BridgeDouble::failure(QStringLiteral("Bridge stopped")) << false
        << QStringList { LocalizedStrings::Error() + ": Bridge stopped", latest };
    QTest::newRow("Success NO without a message")
        << BridgeDouble::failure() << false << QStringList { latest };
}

void TestBridgeCaller::versionCheck()
{
    QFETCH(QJsonObject, reply);
    QFETCH(bool, continues);
    QFETCH(QStringList, alerts);
    // A login stopped by the version check must leave this token in place.
    BridgeCaller::setToken(QStringLiteral("previous"));
    m_double->reply(VersionType, VersionMethod, reply);
    m_double->reply(LoginType, QStringLiteral("GetToken"),
        BridgeDouble::success({ QStringLiteral("new-token") }));
    bool handled = false;
    BridgeCaller::GetToken(m_bridge.get(), m_delegate.get(), this,
        [&](const BridgeResponsePtr &) { handled = true; });

    // One completion, the version check, when stopped; two when the login goes on.
    QTRY_COMPARE(m_delegate->completed, continues ? 2 : 1);
    QTRY_COMPARE(handled, continues);
    QCOMPARE(m_delegate->running, 0);
    QCOMPARE(m_double->requests().size(), continues ? 2 : 1);
    // The token changes only when the login went on.
    QCOMPARE(BridgeCaller::Token(),
        continues ? QStringLiteral("new-token") : QStringLiteral("previous"));
    QCOMPARE(alertTexts(), alerts);
}

using Login
    = void (*)(const Server *, BridgeCallerProtocol *, QObject *, const BridgeResponseHandler &);
// Lets QTest keep a login function in a data column.
Q_DECLARE_METATYPE(Login)

void TestBridgeCaller::moduleLogins_data()
{
    // Every module login of the client has this signature, so one column holds any of them.
    QTest::addColumn<Login>("login");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("database"); // the stored database; Access stores it encrypted
    QTest::addColumn<QJsonArray>("parameters"); // "<pw>"/"<db>": the re-encrypted secrets

    // The current bridge token, which every row expects last.
    const QString token = BridgeToken;
    // The parameter order differs from module to module; each row lists what goes on the wire,
    // with the encrypted values replaced by their marks.
    QTest::newRow("MySQL, no database")
        << Login(&BridgeCaller::GetMySqlToken)
        << "Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql" << QString()
        << QJsonArray { "db.local", 3306, "root", "", "<pw>", token };
    QTest::newRow("MySQL with a database")
        << Login(&BridgeCaller::GetMySqlToken)
        << "Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql" << QStringLiteral("shop")
        << QJsonArray { "db.local", 3306, "root", "shop", "<pw>", token };
    QTest::newRow("PostgreSQL")
        << Login(&BridgeCaller::GetPostgreSqlToken)
        << "Velmora.Bridge.PostgreSql.Connection, Velmora.Bridge.PostgreSql" << QString()
        << QJsonArray { "db.local", 3306, "root", "<pw>", token };
    // With winauth on, this login sends no port and puts "S" after the password.
    QTest::newRow("Oracle, winauth")
        << Login(&BridgeCaller::GetOracleToken)
        << "Velmora.Bridge.Oracle.Connection, Velmora.Bridge.Oracle" << QString()
        << QJsonArray { "db.local", "root", "<pw>", "S", token };
    // A DB2 login names its database (one without is refused before sending).
    QTest::newRow("DB2") << Login(&BridgeCaller::GetDB2Token)
                         << "Velmora.Bridge.DB2.Connection, Velmora.Bridge.DB2"
                         << QStringLiteral("SAMPLE")
                         << QJsonArray { "db.local", 3306, "SAMPLE", "root", "<pw>", token };
    // The same five parameters as the row above, in the same order.
    QTest::newRow("SQL Server, winauth")
        << Login(&BridgeCaller::GetSqlServerToken)
        << "Velmora.Bridge.Sql.Connection, Velmora.Bridge.Sql" << QString()
        << QJsonArray { "db.local", "root", "<pw>", "S", token };
    // Without a stored database this login sends an empty text in its place.
    QTest::newRow("Access") << Login(&BridgeCaller::GetAccessToken)
                            << "Velmora.Bridge.Access.Connection, Velmora.Bridge.Access"
                            << QString() << QJsonArray { "db.local", "root", "<pw>", "", token };
    // The database is stored encrypted and goes out encrypted for the bridge, as the password
    // does.
    QTest::newRow("Access with a database")
        << Login(&BridgeCaller::GetAccessToken)
        << "Velmora.Bridge.Access.Connection, Velmora.Bridge.Access"
        << QStringLiteral("C:/data/shop.accdb")
        << QJsonArray { "db.local", "root", "<pw>", "<db>", token };
    QTest::newRow("TFS") << Login(&BridgeCaller::GetTFSToken)
                         << "Velmora.Bridge.TFS.Connection, Velmora.Bridge.TFS" << QString()
                         << QJsonArray { "db.local", "root", "<pw>", token };
    // The Windows token login sends the server's domain after the password.
    QTest::newRow("Windows") << Login(&BridgeCaller::GetWindowsToken)
                             << "Velmora.Bridge.Windows.Token, Velmora.Bridge.Windows" << QString()
                             << QJsonArray { "db.local", "root", "<pw>", "CORP", token };
    // This row's type has no second part after a comma, unlike the others.
    QTest::newRow("Visual Studio")
        << Login(&BridgeCaller::GetVisualStudioToken) << "Velmora.Bridge.Windows.Token"
        << QString() << QJsonArray { "db.local", "root", "<pw>", token };
}

void TestBridgeCaller::moduleLogins()
{
    QFETCH(Login, login);
    QFETCH(QString, type);
    QFETCH(QString, database);
    QFETCH(QJsonArray, parameters);
    // Rows with a <db> mark store their database encrypted.
    const bool encryptedDatabase = parameters.contains(QJsonValue("<db>"));
    Server server;
    server.setServer(QStringLiteral("db.local"));
    server.setPort(QStringLiteral("3306")); // as a form may leave it: sent as a number
    server.setUser(QStringLiteral("root"));
    server.setDomain(QStringLiteral("CORP"));
    server.setWinauth(true);
    // Encrypted with the application's key when the row says so, plain otherwise.
    server.setDatabase(encryptedDatabase ? CryptoHelper::encrypt(database) : database);
    // Stored encrypted with the application's key; the login has to read it and encrypt it again
    // for the bridge.
    server.setPassword(CryptoHelper::encrypt(QStringLiteral("s3cr\u00e9t")));
    m_double->reply(
        type, QStringLiteral("GetToken"), BridgeDouble::success({ QStringLiteral("app-token") }));
    QString appToken;
    // `login` is the fetched function pointer, not the test's own login helper.
    login(&server, m_delegate.get(), this, [&](const BridgeResponsePtr &response) {
        appToken = response->singleResponse()->Rows().value(0).toString();
    });
    QTRY_COMPARE(appToken, QStringLiteral("app-token"));

    // The login is the only request, the first the double received.
    const BridgeDouble::Request request = m_double->requests().value(0);
    QCOMPARE(request.type(), type);
    QCOMPARE(request.method(), QStringLiteral("GetToken"));
    // Nothing but type, method and parameters: no "Id" on a login.
    QCOMPARE(request.json.keys(), QStringList({ "Method", "Parameters", "Type" }));
    QJsonArray sent = request.parameters();
    QCOMPARE(sent.size(), parameters.size());
    // Each encrypted value is read back with the bridge token and then replaced by its mark, so
    // the whole array can be compared with the row.
    for (int i = 0; i < sent.size(); ++i) {
        if (parameters.at(i) == QJsonValue("<pw>")) {
            // The bridge reads the password with the token's first 16 characters.
            QCOMPARE(BridgeDouble::readSecret(sent.at(i).toString(), BridgeToken),
                QStringLiteral("s3cr\u00e9t"));
            sent[i] = QStringLiteral("<pw>");
        } else if (parameters.at(i) == QJsonValue("<db>")) {
            QCOMPARE(BridgeDouble::readSecret(sent.at(i).toString(), BridgeToken), database);
            sent[i] = QStringLiteral("<db>");
        }
    }
    QCOMPARE(sent, parameters);
    QCOMPARE(sent.last().toString(), BridgeCaller::Token()); // the token comes last
}

void TestBridgeCaller::unreadableStoredPasswordSendsNothing()
{
    Server server;
    server.setServer(QStringLiteral("db.local"));
    server.setUser(QStringLiteral("root"));
    // Encrypted with another key, so the client cannot read it back.
    server.setPassword(CryptoHelper::encrypt(QStringLiteral("pw"), QStringLiteral("other key")));
    bool handled = false;
    BridgeCaller::GetMySqlToken(
        &server, m_delegate.get(), this, [&](const BridgeResponsePtr &) { handled = true; });
    // A later call proves that the login sent nothing before it.
    QVariantList parameters;
    // Sent after the login; if the login had sent anything, the double would hold two requests.
    BridgeCaller::InvokeAppSingle(
        Svc, QStringLiteral("Probe"), parameters, m_delegate.get(), this, nullptr);
    // Only the Probe completes: the login never started.
    QTRY_COMPARE(m_delegate->completed, 1);
    QCOMPARE(m_double->requests().size(), 1);
    QCOMPARE(m_double->requests().at(0).method(), QStringLiteral("Probe"));
    QVERIFY(!handled);
    QCOMPARE(alertTexts(),
        QStringList { LocalizedStrings::Error() + QStringLiteral(": ")
            + LocalizedStrings::PasswordInvalid() });
}

void TestBridgeCaller::loginWithoutToken_data()
{
    QTest::addColumn<QJsonArray>("rows");
    // No rows, an empty text and a JSON null: three replies without a usable token.
    QTest::newRow("no rows") << QJsonArray();
    QTest::newRow("an empty token") << QJsonArray { "" };
    QTest::newRow("a null token") << QJsonArray { QJsonValue() };
}

// A login the bridge accepts without a token is a failure with its message:
// no empty token is kept and the caller's handler (which opens the next
// screen) does not run; the bridge login and the module logins alike.
void TestBridgeCaller::loginWithoutToken()
{
    QFETCH(QJsonArray, rows);
    const QString failure
        = LocalizedStrings::Error() + QStringLiteral(": ") + LocalizedStrings::LoginWithoutToken();

    // The bridge login must keep this token.
    BridgeCaller::setToken(QStringLiteral("previous"));
    m_double->reply(
        VersionType, VersionMethod, BridgeDouble::success({ QStringLiteral("1.6.0") }));
    m_double->reply(LoginType, QStringLiteral("GetToken"), BridgeDouble::success(rows));
    bool handled = false;
    BridgeCaller::GetToken(m_bridge.get(), m_delegate.get(), this,
        [&](const BridgeResponsePtr &) { handled = true; });
    // Two completions: the version check and the login.
    QTRY_COMPARE(m_delegate->completed, 2);
    QCOMPARE(BridgeCaller::Token(), QStringLiteral("previous"));
    QVERIFY(!handled);
    QCOMPARE(alertTexts(), QStringList { failure });
    // Cleared so that the module login's alert is counted alone.
    AlertCenter::instance()->dismissAll();

    // Now a module login, with a known application token that must survive it.
    BridgeCaller::setToken(BridgeToken);
    BridgeCaller::setAppToken(QStringLiteral("app-before"));
    m_double->reply(QStringLiteral("Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql"),
        QStringLiteral("GetToken"), BridgeDouble::success(rows));
    Server server;
    server.setServer(QStringLiteral("db.local"));
    server.setUser(QStringLiteral("root"));
    BridgeCaller::GetMySqlToken(
        &server, m_delegate.get(), this, [&](const BridgeResponsePtr &) { handled = true; });
    // One more completion: the module login.
    QTRY_COMPARE(m_delegate->completed, 3);
    QVERIFY(!handled);
    QCOMPARE(BridgeCaller::AppToken(), QStringLiteral("app-before"));
    QCOMPARE(alertTexts(), QStringList { failure });
}

// A module's builder may refuse to build its login (a value it must not send
// empty), and a kind no module registered has none: either says why in an
// "Error" alert and sends nothing.
void TestBridgeCaller::moduleLoginBuilderMayRefuse()
{
    // Kind numbers for this test only; 91 is never registered.
    constexpr int Refusing = 90;
    constexpr int Unknown = 91;
    // required() refuses the login when the value is empty, and the Server below has no database.
    ModuleLogin::registerBuilder(Refusing, [](const ModuleLoginValues &values) {
        return ModuleLogin::Request { Svc, QStringLiteral("GetToken"),
            { values.required(values.server().database(), QStringLiteral("No database.")),
                values.bridgeToken() } };
    });
    Server server;
    bool handled = false;
    // Both sends get the same empty server.
    ModuleLogin::send(Refusing, &server, m_delegate.get(), this,
        [&](const BridgeResponsePtr &) { handled = true; });
    ModuleLogin::send(Unknown, &server, m_delegate.get(), this,
        [&](const BridgeResponsePtr &) { handled = true; });
    // Unregistered so that no later test meets kind 90.
    ModuleLogin::unregisterBuilder(Refusing);
    // A later call proves that neither login sent anything before it.
    QVariantList parameters;
    BridgeCaller::InvokeAppSingle(
        Svc, QStringLiteral("Probe"), parameters, m_delegate.get(), this, nullptr);
    // Only the Probe completes.
    QTRY_COMPARE(m_delegate->completed, 1);
    QCOMPARE(m_double->requests().size(), 1);
    QVERIFY(!handled);
    // One alert per refused send, in the order of the sends.
    QCOMPARE(alertTexts(),
        (QStringList { LocalizedStrings::Error() + QStringLiteral(": No database."),
            LocalizedStrings::Error() + QStringLiteral(": ")
                + LocalizedStrings::NoModuleLogin() }));
}

void TestBridgeCaller::initBridgeServerHandsOverTheLoggedInBridge()
{
    // With validation off and ssl on, the call's two flags read "S" and "N".
    m_appDelegate->currentPreferences()->setSslvalidation(false);
    Bridge bridge;
    bridge.setServer(QStringLiteral("bridge.lan"));
    // Port given as text, sent as the number 8443.
    bridge.setPort(QStringLiteral("8443"));
    bridge.setSsl(true);
    m_double->reply(QStringLiteral("Velmora.Bridge.Windows.Token"),
        QStringLiteral("InitBridgeServer"), BridgeDouble::success());
    bool handled = false;
    // Sends the bridge's host, its port, two flags and the bridge token.
    VisualStudioKind::initBridgeServer(
        &bridge, m_delegate.get(), this, [&](const BridgeResponsePtr &) { handled = true; });
    QTRY_VERIFY(handled);
    QCOMPARE(m_double->requests().value(0).json,
        QJsonObject({ { "Type", "Velmora.Bridge.Windows.Token" }, { "Method", "InitBridgeServer" },
            { "Parameters", QJsonArray { "bridge.lan", 8443, "S", BridgeToken, "N" } } }));
}

void TestBridgeCaller::applicationTokenBeforeAndAfterModuleLogin()
{
    // GetTables always succeeds.
    m_double->reply(Svc, QStringLiteral("GetTables"), BridgeDouble::success());
    m_double->reply(QStringLiteral("Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql"),
        QStringLiteral("GetToken"), BridgeDouble::success({ QStringLiteral("APP-1") }));

    // Before any module login the application-token call sends Token.
    QVariantList before { QStringLiteral("db1") };
    // The token goes in front of the caller's own list, changing that list in place.
    BridgeCaller::InvokeAppSingle(
        Svc, QStringLiteral("GetTables"), before, m_delegate.get(), this, nullptr);
    QCOMPARE(
        before, QVariantList({ BridgeToken, QStringLiteral("db1") })); // the caller's own list

    Server server;
    server.setServer(QStringLiteral("db.local"));
    server.setPort(3306);
    server.setUser(QStringLiteral("root"));
    // Only this handler stores the module's token as the application token.
    BridgeCaller::GetMySqlToken(
        &server, m_delegate.get(), this, [](const BridgeResponsePtr &response) {
            if (response->success())
                BridgeCaller::setAppToken(response->singleResponse()->Rows().value(0).toString());
        });
    QTRY_COMPARE(BridgeCaller::AppToken(), QStringLiteral("APP-1"));

    QVariantList after { QStringLiteral("db1") };
    // After the login, the application token goes in front instead.
    BridgeCaller::InvokeAppSingle(
        Svc, QStringLiteral("GetTables"), after, m_delegate.get(), this, nullptr);
    // A null token argument means Token.
    QVariantList explicitNull { QStringLiteral("x") };
    // The first argument is the token to send; a null text here means Token.
    BridgeCaller::InvokeSingleType(QString(), Svc, QStringLiteral("GetTables"), explicitNull,
        m_delegate.get(), this, nullptr, QVariant(), false);
    // Four completions: three GetTables calls and the login.
    QTRY_COMPARE(m_delegate->completed, 4);

    const QList<BridgeDouble::Request> calls = m_double->requestsFor(Svc, "GetTables");
    // The login itself is a request of another type and not counted here.
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls.at(0).json,
        QJsonObject({ { "Type", Svc }, { "Method", "GetTables" },
            { "Parameters", QJsonArray { BridgeToken, "db1" } } }));
    // APP-1 in front once the application token is set.
    QCOMPARE(calls.at(1).parameters(), QJsonArray({ "APP-1", "db1" }));
    QCOMPARE(calls.at(2).parameters(), QJsonArray({ BridgeToken, "x" }));
    // A module login without a stored password sends the empty text in its place.
    QCOMPARE(
        m_double->requestsFor("Velmora.Bridge.MySql.Connection, Velmora.Bridge.MySql", "GetToken")
            .value(0)
            .parameters(),
        QJsonArray({ "db.local", 3306, "root", "", "", BridgeToken }));
}

void TestBridgeCaller::pagedCallForPageTwoWithFilterAndSort()
{
    Filter filter;
    filter.setAndOr(LocalizedStrings::And());
    filter.setHeader(QStringLiteral("User name"));
    filter.setColumn(QStringLiteral("Name"));
    filter.setOperator(LocalizedStrings::Contains());
    filter.setValue(QStringLiteral("ad"));
    // The stored SQL text goes out as it is.
    filter.setSQL(QStringLiteral("And User name Contains ad"));
    RequestTable table;
    table.setName(QStringLiteral("Users"));
    table.setPage(2);
    table.setPageSize(25);
    table.setFilters({ filter });
    // Column, ascending and header; only the first two go out.
    table.setSorts({ Sort(QStringLiteral("Name"), true, QStringLiteral("User name")) });
    // These properties become top-level keys of the request, next to Type, Method and Parameters.
    const QVariantMap properties { { "PageSize", 25 }, { "Id", QStringLiteral("rs-17") },
        { "Tables", QVariant::fromValue(QList<RequestTable> { table }) } };

    // A reply for page 2 of 3 under the same id.
    m_double->reply(Svc, QStringLiteral("GetUsers"),
        BridgeDouble::matrixSuccess(QStringLiteral("Users"),
            { { "Name", "User name" }, { "Host", "Host" } }, { { "admin", "%" } }, 2, 3,
            QStringLiteral("rs-17")));
    QVariantList extra { QStringLiteral("db1") };
    BridgeResponsePtr handled;
    BridgeCaller::InvokeAppMatrix(Svc, QStringLiteral("GetUsers"), properties, extra,
        m_delegate.get(), this, [&](const BridgeResponsePtr &r) { handled = r; });
    // The token is in the caller's list at once, before any reply.
    QCOMPARE(extra.value(0).toString(), BridgeToken);
    QTRY_VERIFY(handled);

    const BridgeDouble::Request request = m_double->requests().value(0);
    // A paged call goes to the paged path.
    QCOMPARE(request.path, QStringLiteral("/api/BridgeMatrix"));
    // Neither the filter's header nor the sort's header is sent.
    const QJsonObject expected { { "PageSize", 25 }, { "Type", Svc }, { "Method", "GetUsers" },
        { "Parameters", QJsonArray { BridgeToken, "db1" } }, { "Id", "rs-17" },
        { "Tables",
            QJsonArray { QJsonObject { { "Name", "Users" }, { "PageSize", 25 }, { "Page", 2 },
                { "Filters",
                    QJsonArray { QJsonObject { { "AndOr", "And" }, { "Column", "Name" },
                        { "Operator", "Contains" }, { "Value", "ad" },
                        { "SQL", "And User name Contains ad" } } } },
                { "Sorts",
                    QJsonArray {
                        QJsonObject { { "Column", "Name" }, { "Ascending", true } } } } } } } };
    QCOMPARE(request.json, expected);

    // A paged call gives a paged response and no single one.
    QVERIFY(!handled->singleResponse());
    const MatrixResponse *reply = handled->matrixResponse();
    QVERIFY(reply);
    QVERIFY(reply->Success());
    QCOMPARE(reply->Id(), QStringLiteral("rs-17"));
    QCOMPARE(reply->Tables().size(), 1);
    QCOMPARE(reply->Tables().at(0).CurrentPage(), quint64(2));
    QCOMPARE(reply->Tables().at(0).TotalPages(), quint64(3));
}

void TestBridgeCaller::failurePaths_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("faultValue");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QStringList>("expectedEvents");
    QTest::addColumn<QString>("error"); // description on the response; empty: none
    QTest::addColumn<QStringList>("alerts");

    using F = BridgeDouble::Fault;
    // A good reply with one row, for the rows where a fault ends the call first.
    const QJsonObject ok = BridgeDouble::success({ "1" });
    // Every Error alert starts with this; the rows' expected alerts are compared as starts.
    const QString err = LocalizedStrings::Error() + QStringLiteral(": ");
    // A transport failure: no handler, and no alert while a delegate is there.
    const QStringList transportFailed { "started", "failed" };
    // A reply that came back: the delegate's completion, then the handler.
    const QStringList replied { "started", "completed", "handler" };

    // A status outside 200 to 299 is an error with the status in its description.
    QTest::newRow("HTTP 500") << false << int(F::HttpStatus) << 500 << ok << transportFailed
                              << "Expected status code in (200-299), got 500" << QStringList();
    QTest::newRow("HTTP 404, paged")
        << true << int(F::HttpStatus) << 404 << ok << transportFailed
        << "Expected status code in (200-299), got 404" << QStringList();
    // A reply of a content type other than the JSON ones is an error naming the type it got.
    QTest::newRow("text/html")
        << false << int(F::ContentType) << 0 << ok << transportFailed
        << "Expected content type application/json, text/json or text/javascript, got text/html"
        << QStringList();
    QTest::newRow("body does not parse")
        << false << int(F::Unparsable) << 0 << ok << transportFailed
        << "The reply is not valid JSON" << QStringList();
    // Hold keeps the reply back, so only the bridge's one-second time-out ends the call.
    QTest::newRow("time-out") << false << int(F::Hold) << 0 << ok << transportFailed
                              << "The request timed out." << QStringList();
    // A refusal with a message is shown before the delegate hears of it, and the handler still
    // runs.
    QTest::newRow("Success NO with a message")
        << false << int(F::None) << 0 << BridgeDouble::failure("Access denied")
        << QStringList { "started", "alert", "completed", "handler" } << QString()
        << QStringList { err + "Access denied" };
    // An empty or missing message shows no alert.
    QTest::newRow("Success NO with an empty message")
        << false << int(F::None) << 0 << BridgeDouble::failure("") << replied << QString()
        << QStringList();
    QTest::newRow("Success NO without a message")
        << false << int(F::None) << 0 << BridgeDouble::failure() << replied << QString()
        << QStringList();
    // A single blank, or no body at all, reads as an empty reply: handled, and no error.
    QTest::newRow("one blank: empty reply")
        << false << int(F::Blank) << 0 << ok << replied << QString() << QStringList();
    QTest::newRow("no body: empty reply, paged")
        << true << int(F::EmptyBody) << 0 << ok << replied << QString() << QStringList();
    // A page missing CurrentPage cannot be read: the error names the field, and the client shows
    // an Error alert itself.
    QTest::newRow("paged reply without CurrentPage")
        << true << int(F::None) << 0
        << QJsonObject { { "Success", true },
               { "Tables", QJsonArray { QJsonObject { { "Name", "T" }, { "TotalPages", 1 } } } } }
        << QStringList { "started", "alert", "failed" } << "CurrentPage" << QStringList { err };
    // A null Success in a single reply fails in the same way and names Success.
    QTest::newRow("Success null in a single reply")
        << false << int(F::None) << 0 << QJsonObject { { "Success", QJsonValue::Null } }
        << QStringList { "started", "alert", "failed" } << "Success" << QStringList { err };
}

void TestBridgeCaller::failurePaths()
{
    QFETCH(bool, matrix);
    QFETCH(int, fault);
    QFETCH(int, faultValue);
    QFETCH(QJsonObject, reply);
    QFETCH(QStringList, expectedEvents);
    QFETCH(QString, error);
    QFETCH(QStringList, alerts);

    // The bridge made in init is not used for this test.
    std::unique_ptr<Bridge> quick(makeBridge(*m_double, 1)); // a 1 s time-out
    BridgeCaller::setBridgeUrl(quick.get());
    // Every row gets a reply and a fault; a None fault lets the reply go out as it is.
    m_double->reply(Svc, QStringLiteral("Call"), reply);
    m_double->fault(Svc, QStringLiteral("Call"), BridgeDouble::Fault(fault), faultValue);

    bool handled = false;
    // Runs only when a reply came back; it writes "handler" into `events` after the delegate's
    // entry.
    const auto handler = [&](const BridgeResponsePtr &) {
        handled = true;
        events << QStringLiteral("handler");
    };
    // One parameter of the caller's own, after the token.
    QVariantList parameters { QStringLiteral("a") };
    if (matrix) {
        BridgeCaller::InvokeAppMatrix(Svc, QStringLiteral("Call"), { { "PageSize", 10 } },
            parameters, m_delegate.get(), this, handler);
    } else {
        BridgeCaller::InvokeAppSingle(
            Svc, QStringLiteral("Call"), parameters, m_delegate.get(), this, handler);
    }
    // The delegate hears of every row's call exactly once.
    QTRY_COMPARE(m_delegate->completed, 1);
    // QTRY because the handler and alerts may still come after the completion count is reached.
    QTRY_COMPARE(events, expectedEvents);
    QCOMPARE(m_delegate->running, 0); // started and completed pair up

    // The delegate's last response is the row's only call.
    const BridgeResponsePtr response = m_delegate->last;
    QVERIFY(response);
    QCOMPARE(response->bridgeRequest()->bridgeMethod(), QStringLiteral("Call"));
    // No error: a reply came back that was not a success, and the response of its kind is there.
    if (error.isEmpty()) {
        QVERIFY(!response->error());
        QVERIFY(handled);
        QVERIFY(!response->success());
        QVERIFY(matrix ? response->matrixResponse() != nullptr
                       : response->singleResponse() != nullptr);
    } else {
        // An error: its description carries the row's text, no handler runs and no response body
        // is kept.
        QVERIFY(response->error());
        QVERIFY2(response->error().localizedDescription().contains(error),
            qPrintable(response->error().localizedDescription()));
        QVERIFY(!handled);
        QVERIFY(!response->singleResponse());
        QVERIFY(!response->matrixResponse());
    }
    const QStringList shown = alertTexts();
    QCOMPARE(shown.size(), alerts.size());
    // Compared as starts, since the client's own Error alerts carry more after the prefix.
    for (int i = 0; i < alerts.size(); ++i)
        QVERIFY2(shown.at(i).startsWith(alerts.at(i)), qPrintable(shown.at(i)));
    // An alert the client showed itself is marked, so the screen need not repeat it.
    QCOMPARE(response->errorShown(), !error.isEmpty() && !alerts.isEmpty());
}

void TestBridgeCaller::transportFailureWithoutDelegateIsShown()
{
    // 503 for a call with nobody to hear of it.
    m_double->fault(Svc, QStringLiteral("Call"), BridgeDouble::Fault::HttpStatus, 503);
    QVariantList parameters;
    // No delegate and no receiver: with nobody to tell, the client shows the failure itself.
    BridgeCaller::InvokeAppSingle(
        Svc, QStringLiteral("Call"), parameters, nullptr, nullptr, nullptr);
    // The alert's message is the client's own status text for 503.
    QTRY_COMPARE(alertTexts(),
        QStringList { LocalizedStrings::Error() + QStringLiteral(": ")
            + BridgeCaller::statusCodeFailure(503) });
}

void TestBridgeCaller::destroyedDelegateIsNotCalled()
{
    // The reply the double would give once released.
    m_double->reply(Svc, QStringLiteral("Call"), BridgeDouble::success({ "1" }));
    // Held at the double until release() below.
    m_double->fault(Svc, QStringLiteral("Call"), BridgeDouble::Fault::Hold);
    bool handled = false;
    QVariantList parameters;
    BridgeCaller::InvokeAppSingle(Svc, QStringLiteral("Call"), parameters, m_delegate.get(), this,
        [&](const BridgeResponsePtr &) { handled = true; });
    // The start is reported at once, before any reply.
    QCOMPARE(m_delegate->running, 1);
    // The double holds the request now.
    QTRY_COMPARE(m_double->heldCount(), 1);
    m_delegate.reset(); // the screen goes away while its call runs
    // The reply is released only after the delegate is gone.
    m_double->release();
    // The handler still runs: its receiver, the test object, lives on.
    QTRY_VERIFY(handled);
    // Neither "completed" nor "failed" reached the destroyed delegate.
    QCOMPARE(events, QStringList { "started" });
}

void TestBridgeCaller::synchronousCallFromWorker_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("handler raises") << false;
    QTest::newRow("transport failure") << true;
}

void TestBridgeCaller::synchronousCallFromWorker()
{
    QFETCH(bool, fails);
    m_double->reply(
        Svc, QStringLiteral("GetDataTypes"), BridgeDouble::success({ "int", "varchar" }));
    // The HttpStatus fault without a value for the failing row.
    if (fails)
        m_double->fault(Svc, QStringLiteral("GetDataTypes"), BridgeDouble::Fault::HttpStatus);
    // Set inside the handler, read after the future ends.
    bool handlerOnMainThread = false;
    RecordingDelegate *delegate = m_delegate.get();
    // The handler throws; the client catches the exception and shows an Error alert with its
    // message.
    const BridgeResponseHandler handler = [&](const BridgeResponsePtr &) {
        handlerOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        throw Exception(QStringLiteral("KVXException"), QStringLiteral("handler broke"));
    };
    // The last argument asks for a synchronous call: the worker blocks until the response, while
    // the request and its handler run on the main thread.
    QFuture<BridgeResponsePtr> future = QtConcurrent::run([this, delegate, handler] {
        QVariantList parameters;
        return BridgeCaller::InvokeAppSingle(Svc, QStringLiteral("GetDataTypes"), parameters,
            delegate, this, handler, QVariant(), true);
    });
    // QTRY spins the main event loop, which the call needs to go on.
    QTRY_VERIFY(future.isFinished());

    const BridgeResponsePtr response = future.result();
    QVERIFY(response);
    // The start and the end paired up on either path.
    QCOMPARE(m_delegate->running, 0);
    if (fails) {
        QVERIFY(response->error());
        // A transport failure with a delegate shows no alert.
        QCOMPARE(events, QStringList({ "started", "failed" }));
        QVERIFY(alertTexts().isEmpty());
    } else {
        // The handler ran on the main thread, not on the worker.
        QVERIFY(handlerOnMainThread);
        QVERIFY(response->success());
        QCOMPARE(response->singleResponse()->Rows(), QVariantList({ "int", "varchar" }));
        // The handler's exception comes as an alert after the delegate's completion.
        QCOMPARE(events, QStringList({ "started", "completed", "alert" }));
        QCOMPARE(alertTexts(), QStringList { LocalizedStrings::Error() + ": handler broke" });
    }
}

void TestBridgeCaller::synchronousCallOnMainThreadIsRefused()
{
    bool handled = false;
    QVariantList parameters;
    // A synchronous call on the main thread would block the loop it needs, and is refused at once.
    const BridgeResponsePtr response = BridgeCaller::InvokeAppSingle(
        Svc, QStringLiteral("GetDataTypes"), parameters, m_delegate.get(), this,
        [&](const BridgeResponsePtr &) { handled = true; }, QVariant(), true);
    QVERIFY(response);
    // The refusal has its own description.
    QCOMPARE(response->error().localizedDescription(), BridgeCaller::mainThreadFailure());
    // Not even a start was reported.
    QVERIFY(events.isEmpty());

    // If the refused call had sent anything, the double would hold two requests.
    QVariantList probe;
    BridgeCaller::InvokeAppSingle(
        Svc, QStringLiteral("Probe"), probe, m_delegate.get(), this, nullptr);
    QTRY_COMPARE(m_delegate->completed, 1);
    QCOMPARE(m_double->requests().size(), 1);
    QVERIFY(!handled);
}

void TestBridgeCaller::invokeWithUnknownTypeSendsNothing()
{
    // A hand-made request of type 2.
    auto request = std::make_shared<BridgeRequest>();
    request->setRequestType(2);
    request->setBridgeType(Svc);
    request->setBridgeMethod(QStringLiteral("Call"));
    request->setDelegate(m_delegate.get());
    // Invoke gives no response for this request and sends nothing.
    QCOMPARE(BridgeCaller::Invoke(request), BridgeResponsePtr());

    // The Probe proves that nothing went out before it.
    QVariantList probe;
    BridgeCaller::InvokeAppSingle(
        Svc, QStringLiteral("Probe"), probe, m_delegate.get(), this, nullptr);
    QTRY_COMPARE(m_delegate->completed, 1);
    QCOMPARE(m_double->requests().size(), 1);
    QCOMPARE(m_double->requests().at(0).method(), QStringLiteral("Probe"));
    // Only the Probe's start and completion.
    QCOMPARE(events, QStringList({ "started", "completed" }));
}

void TestBridgeCaller::certificateValidation_data()
{
    QTest::addColumn<bool>("sslvalidation");
    QTest::newRow("validation YES rejects a self-signed bridge") << true;
    QTest::newRow("validation NO accepts it") << false;
}

void TestBridgeCaller::certificateValidation()
{
    QFETCH(bool, sslvalidation);
    // An HTTPS double with a self-signed certificate.
    BridgeDouble secure(BridgeDouble::Https);
    QVERIFY(secure.isListening());
    QVERIFY(!secure.certificate().isNull());
    // The test case's validation setting applies to this bridge.
    m_appDelegate->currentPreferences()->setSslvalidation(sslvalidation);
    // The bridge points at the HTTPS double, with a two-second time-out.
    std::unique_ptr<Bridge> bridge(makeBridge(secure, 2));
    BridgeCaller::setBridgeUrl(bridge.get());
    QVERIFY(BridgeCaller::UrlBridge().startsWith(QStringLiteral("https://127.0.0.1:")));
    secure.reply(VersionType, VersionMethod, BridgeDouble::success({ QStringLiteral("2.0") }));
    secure.reply(LoginType, QStringLiteral("GetToken"), BridgeDouble::success({ "tls-token" }));
    // A GET path the double answers with a JSON array.
    secure.serveGet(QStringLiteral("/process/api/link/videos"),
        QJsonArray { QJsonObject { { "name", "Intro" }, { "url", "https://x/intro" } } });

    bool loggedIn = false;
    BridgeCaller::GetToken(
        bridge.get(), m_delegate.get(), this, [&](const BridgeResponsePtr &) { loggedIn = true; });
    // With validation the version check already fails: one completion and no login.
    QTRY_COMPARE(m_delegate->completed, sslvalidation ? 1 : 2);
    QTRY_COMPARE(loggedIn, !sslvalidation);
    // No request reaches the double at all when its certificate is refused.
    QCOMPARE(secure.requests().size(), sslvalidation ? 0 : 2);
    if (sslvalidation) {
        // The failure is an error on the response; the token stays as init set it.
        QVERIFY(m_delegate->last->error());
        QCOMPARE(BridgeCaller::Token(), BridgeToken);
    } else {
        QCOMPARE(BridgeCaller::Token(), QStringLiteral("tls-token"));
    }

    // The vendor's web service is always validated, whatever the bridge setting.
    bool got = false;
    QJsonValue value;
    // Sent to the same self-signed double.
    BridgeCaller::SimpleJSONGet(secure.baseUrl() + QStringLiteral("/process/api/link/videos"),
        this, [&](const QJsonValue &v) {
            value = v;
            got = true;
        });
    QTRY_VERIFY(got);
    // The served array is not empty, so an empty one means the GET was refused.
    QCOMPARE(value, QJsonValue(QJsonArray()));

    // Over plain HTTP the same GET delivers the parsed list.
    m_double->serveGet(QStringLiteral("/process/api/link/videos"),
        QJsonArray { QJsonObject { { "name", "Intro" } } });
    got = false;
    // The plain double serves the same path.
    BridgeCaller::SimpleJSONGet(m_double->baseUrl() + QStringLiteral("/process/api/link/videos"),
        this, [&](const QJsonValue &v) {
            value = v;
            got = true;
        });
    QTRY_VERIFY(got);
    // The list as served.
    QCOMPARE(value, QJsonValue(QJsonArray { QJsonObject { { "name", "Intro" } } }));
}

void TestBridgeCaller::receiverGoneWhileItsCallRuns_data()
{
    QTest::addColumn<bool>("paged");
    QTest::addColumn<bool>("whileReading"); // else while it waits for its reply
    QTest::addColumn<bool>("screenCloses"); // receiver and delegate go; else the receiver only

    QTest::newRow("screen closed while its delayed page call waits") << true << false << true;
    QTest::newRow("screen closed while its single call waits") << false << false << true;
    QTest::newRow("screen closed while a large page is read") << true << true << true;
    QTest::newRow("receiver gone while its page call waits, screen stays")
        << true << false << false;
    QTest::newRow("receiver gone while its large page is read, screen stays")
        << true << true << false;
}

void TestBridgeCaller::receiverGoneWhileItsCallRuns()
{
    QFETCH(bool, paged);
    QFETCH(bool, whileReading);
    QFETCH(bool, screenCloses);
    // Closed only for the rows that act while reading.
    ReadGate gate(whileReading);
    // A separate receiver for the rows where the screen stays.
    auto receiver = std::make_unique<QObject>();
    // When the screen closes, the delegate is also the call's receiver; otherwise a separate
    // object receives and the delegate stays.
    QObject *context = screenCloses ? static_cast<QObject *>(m_delegate.get()) : receiver.get();
    // A paged call gets a large page to read; a single call gets a refusal, which would show an
    // alert if it were delivered.
    m_double->reply(Svc, QStringLiteral("Call"),
        paged ? largePage(20000) : BridgeDouble::failure(QStringLiteral("Refused")));
    // The rows that act while waiting hold the reply at the double.
    if (!whileReading)
        m_double->fault(Svc, QStringLiteral("Call"), BridgeDouble::Fault::Hold);

    bool handled = false;
    const auto handler = [&](const BridgeResponsePtr &) { handled = true; };
    QVariantList parameters;
    if (paged) {
        BridgeCaller::InvokeAppMatrix(Svc, QStringLiteral("Call"), { { "PageSize", -1 } },
            parameters, m_delegate.get(), context, handler);
    } else {
        BridgeCaller::InvokeAppSingle(
            Svc, QStringLiteral("Call"), parameters, m_delegate.get(), context, handler);
    }
    // Waits until the call is held where the row wants it.
    if (whileReading)
        QTRY_VERIFY(gate.holding());
    else
        QTRY_COMPARE(m_double->heldCount(), 1);
    // The screen: delegate and receiver together.
    if (screenCloses)
        m_delegate.reset();
    else
        receiver.reset();
    // Both are let go; in each row only one of them holds the call.
    gate.open();
    m_double->release();

    QVERIFY(laterCallAnswered());

    // The handler of a gone receiver never runs.
    QVERIFY(!handled);
    // Nothing is shown for the dropped call.
    QVERIFY(alertTexts().isEmpty());
    // A destroyed delegate hears no end, only the start it got before.
    if (screenCloses) {
        QCOMPARE(events, QStringList { "started" });
    } else {
        // The screen's overlay still comes down: its start and end pair up.
        QCOMPARE(events, QStringList({ "started", "failed" }));
        // The start and the end pair up for the delegate that stayed.
        QCOMPARE(m_delegate->running, 0);
        // The end comes as a cancellation, marked as shown so the screen shows nothing of its own.
        QCOMPARE(
            m_delegate->last->error().localizedDescription(), BridgeCaller::cancelledFailure());
        // No page is delivered to the delegate.
        QVERIFY(m_delegate->last->errorShown());
        QVERIFY(!m_delegate->last->matrixResponse());
    }
}

void TestBridgeCaller::pagedReplyIsReadOffTheMainThread()
{
    // Closed: the reader waits at its start until open().
    ReadGate gate;
    m_double->reply(Svc, QStringLiteral("GetRows"), largePage(20000));
    BridgeResponsePtr handled;
    QVariantList parameters;
    BridgeCaller::InvokeAppMatrix(Svc, QStringLiteral("GetRows"), { { "PageSize", -1 } },
        parameters, m_delegate.get(), this, [&](const BridgeResponsePtr &r) { handled = r; });
    // A reader is held now.
    QTRY_VERIFY(gate.holding());
    // The reader is not the main thread.
    QVERIFY(gate.readingThread() != QThread::currentThread());

    // While the page is being read, the main thread goes on handling events.
    int ticks = 0;
    // Ticks of 1 ms show the main loop running while the reader is held.
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(1);
    QTRY_VERIFY(ticks >= 3);
    // Nothing is delivered while the reader is held.
    QVERIFY(!handled);
    QCOMPARE(m_delegate->completed, 0);

    // The reader goes on and delivers the page.
    gate.open();
    QTRY_VERIFY(handled);
    // No alert and no failure.
    QCOMPARE(events, QStringList({ "started", "completed" }));
    const MatrixResponse *reply = handled->matrixResponse();
    QVERIFY(reply);
    // All 20000 rows arrive.
    QCOMPARE(reply->Tables().value(0).Rows().size(), 20000);
    // The last row's name shows the page was read to its end.
    QCOMPARE(reply->Tables().value(0).Rows().last().GetColumnValue(
                 QStringLiteral("NAME"), reply->Tables().value(0).Columns()),
        QVariant(QStringLiteral("name 19999")));
}

void TestBridgeCaller::slowLargeReplyIsReadWhole_data()
{
    QTest::addColumn<bool>("paged");
    QTest::newRow("page") << true;
    QTest::newRow("single reply") << false;
}

void TestBridgeCaller::slowLargeReplyIsReadWhole()
{
    QFETCH(bool, paged);
    // About 20 MB in 50 pieces 40 ms apart: two seconds in all against a
    // time-out of one, but never idle that long.
    std::unique_ptr<Bridge> quick(makeBridge(*m_double, 1));
    // A one-second time-out.
    BridgeCaller::setBridgeUrl(quick.get());
    constexpr int RowCount = 200;
    // Each value is its row number padded with x to 100 KiB: row 7 is "7" and 102399 x's; 200 of
    // them make about 20 MB.
    const auto valueOf
        = [](int row) { return QString::number(row).leftJustified(100 * 1024, QLatin1Char('x')); };
    // The same values as rows of a page and as a single reply.
    QList<QJsonArray> rows;
    QJsonArray values;
    for (int r = 0; r < RowCount; ++r) {
        rows.append(QJsonArray { valueOf(r) });
        values.append(valueOf(r));
    }
    m_double->reply(Svc, QStringLiteral("GetBlobs"),
        paged ? BridgeDouble::matrixSuccess(QStringLiteral("BLOBS"), { { "DATA", "Data" } }, rows)
              : BridgeDouble::success(values));
    // The 40 is the gap in milliseconds between the pieces.
    m_double->fault(Svc, QStringLiteral("GetBlobs"), BridgeDouble::Fault::Trickle, 40);

    BridgeResponsePtr handled;
    const auto handler = [&](const BridgeResponsePtr &r) { handled = r; };
    QVariantList parameters;
    if (paged) {
        BridgeCaller::InvokeAppMatrix(Svc, QStringLiteral("GetBlobs"), { { "PageSize", -1 } },
            parameters, m_delegate.get(), this, handler);
    } else {
        BridgeCaller::InvokeAppSingle(
            Svc, QStringLiteral("GetBlobs"), parameters, m_delegate.get(), this, handler);
    }
    // One completion and no failure: the one-second time-out did not fire though the whole reply
    // took longer.
    QTRY_VERIFY(m_delegate->completed == 1);
    // Not "failed": the reply was read whole.
    QCOMPARE(events, QStringList({ "started", "completed" }));
    QVERIFY(handled);
    // Every value compared in full, row by row.
    if (paged) {
        const ResponseTable table = handled->matrixResponse()->Tables().value(0);
        QCOMPARE(table.Rows().size(), RowCount);
        for (int r = 0; r < RowCount; ++r)
            QCOMPARE(table.Rows().at(r).GetColumnValue(QStringLiteral("DATA"), table.Columns()),
                QVariant(valueOf(r)));
    } else {
        // A single reply gives the values in order.
        QCOMPARE(handled->singleResponse()->Rows(), values.toVariantList());
    }
}

namespace {

// A paged reply of four rows with four megabytes of blanks before each: 16 MB
// that are cheap to read, whose rows (their values 0, 11, 22 and 33) show
// that the pieces were put together in order.
QByteArray blankPage()
{
    // 4 MiB of blanks before each row.
    constexpr qsizetype Blanks = 4 * 1024 * 1024;
    QByteArray body;
    // Reserved at once, so building the body does not move it.
    body.reserve(4 * Blanks + 1024);
    // Raw literals keep the JSON quotes as they are.
    body += R"({"Success":true,"Message":"","Id":"q","Tables":[{"Name":"T","CurrentPage":1,)"
            R"("TotalPages":1,"Columns":[{"Name":"N","Header":"N","Type":"int","Order":1,)"
            R"("Length":8,"Hide":"N"}],"Rows":[)";
    for (int r = 0; r < 4; ++r) {
        // A comma before every row but the first, then the blanks.
        body.append(r ? "," : "").append(Blanks, ' ');
        body += R"({"Order":)" + QByteArray::number(r) + R"(,"Columns":[{"Column":1,"Value":)"
            + QByteArray::number(r * 11) + "}]}";
    }
    // Closes the rows, the table and the table list.
    return body + "]}]}";
}

// The pages that the calling thread has taken so far (its minor faults).
long pagesTakenByThisThread()
{
    // Zeroed, so a failed call reads as no faults.
    struct rusage usage = {};
    // RUSAGE_THREAD, a Linux call, counts for the calling thread only.
    getrusage(RUSAGE_THREAD, &usage);
    // Minor faults: pages the thread touched that had to be mapped in.
    return usage.ru_minflt;
}

} // namespace

// The window's thread takes a large body in short steps; a step that wrote
// into fresh pages would hold the window for as long as the system takes to
// give them (two megabytes at once, where the array has large pages). Large
// pages are switched off here so that every fresh page shows as one fault.
void TestBridgeCaller::largeBodyTakesNoFreshPagesOnTheMainThread()
{
    // About 16 MB.
    const QByteArray body = blankPage();
    // A reply function handing the prepared body over unchanged.
    m_double->reply(Svc, QStringLiteral("GetRows"), [body](const BridgeDouble::Request &) {
        BridgeDouble::Reply reply;
        reply.body = body; // handed to the socket as it is
        return reply;
    });
    // Turns transparent huge pages off for this process.
    QVERIFY(prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) == 0);
    // Back on when the test leaves, even after a failed check.
    const auto largePagesBack = qScopeGuard([] { prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0); });

    BridgeResponsePtr handled;
    QVariantList parameters;
    // Counted on the main thread only.
    const long pagesBefore = pagesTakenByThisThread();
    BridgeCaller::InvokeAppMatrix(Svc, QStringLiteral("GetRows"), { { "PageSize", -1 } },
        parameters, m_delegate.get(), this, [&](const BridgeResponsePtr &r) { handled = r; });
    // The whole call, from the send to the handler, falls inside the count.
    QTRY_VERIFY(handled);
    // The faults the main thread took during the call.
    const long pagesTaken = pagesTakenByThisThread() - pagesBefore;

    // The body was read whole and no error came.
    QVERIFY(!handled->error());
    const ResponseTable table = handled->matrixResponse()->Tables().value(0);
    // Four rows, in order.
    QCOMPARE(table.Rows().size(), 4);
    for (int r = 0; r < 4; ++r)
        QCOMPARE(table.Rows().at(r).GetColumnValue(QStringLiteral("N"), table.Columns()),
            QVariant(r * 11));
#ifdef OSTRADA_ADDRESS_SANITIZER
    QSKIP("The address sanitizer's books of every block handed out and taken back take pages "
          "of their own on this thread: the pages are counted in the plain build");
#endif
    // Far fewer pages than the body has: the few that the call's own work takes.
    const long bodyPages = long(body.size() / sysconf(_SC_PAGESIZE));
    // With 4 KiB pages the body is about 4096 pages, so fewer than about 2048 may be taken here.
    QVERIFY2(pagesTaken < bodyPages / 2,
        qPrintable(QStringLiteral("%1 pages for a body of %2").arg(pagesTaken).arg(bodyPages)));
}

// A large body let go while it comes in, its screen closed: its pages may be
// being put in place for the next pieces just then. The call ends quietly
// and the client goes on.
void TestBridgeCaller::largeBodyLetGoWhileItComes()
{
    // The same 16 MB body.
    const QByteArray body = blankPage();
    m_double->reply(Svc, QStringLiteral("GetRows"), [body](const BridgeDouble::Request &) {
        BridgeDouble::Reply reply;
        reply.body = body;
        return reply;
    });
    // 10 ms between pieces, so after 100 ms only a few pieces are in.
    m_double->fault(Svc, QStringLiteral("GetRows"), BridgeDouble::Fault::Trickle, 10);
    bool handled = false;
    QVariantList parameters;
    // The delegate is also the receiver, so resetting it below closes the screen.
    BridgeCaller::InvokeAppMatrix(Svc, QStringLiteral("GetRows"), { { "PageSize", -1 } },
        parameters, m_delegate.get(), m_delegate.get(),
        [&](const BridgeResponsePtr &) { handled = true; });
    // A few pieces have arrived, not all.
    QTest::qWait(100); // a few pieces in
    // The screen goes away while the body still comes.
    m_delegate.reset();

    // The client still answers a later call.
    QVERIFY(laterCallAnswered());
    QVERIFY(!handled);
    // Only the start; no end for the destroyed delegate.
    QCOMPARE(events, QStringList { "started" });
    QVERIFY(alertTexts().isEmpty());
}

// The window's thread stops the pages of a body (to move its array, or to
// take it whole) while the two shared threads are busy with other bodies'
// pages: the step of this body, still queued behind theirs, is not waited
// for, and never runs afterwards. The threads are held here by work that
// waits until the stop has returned (or given up).
void TestBridgeCaller::stopDoesNotWaitForTheSharedThreads()
{
    // The pool that prepares the pages of bodies.
    QThreadPool &threads = PagePreparer::threads();
    // One held task per thread of the pool.
    const int busy = threads.maxThreadCount();
    QSemaphore held;
    QSemaphore letGo;
    // Each task reports in, then waits for letGo.
    for (int i = 0; i < busy; ++i)
        threads.start([&] {
            held.release();
            letGo.acquire();
        });
    // Lets the tasks go and waits for the pool on any way out of the test.
    const auto release = qScopeGuard([&] {
        letGo.release(busy);
        threads.waitForDone();
    });
    // Every thread is busy, within 10 s.
    QVERIFY(held.tryAcquire(busy, 10000));

    // 6 MiB, filled with x.
    const qsizetype size = 6 * 1024 * 1024;
    QByteArray array(size, 'x');
    PagePreparer pages(array.data(), array.size(), 0);
    // Queues the preparation of the whole array behind the busy tasks.
    pages.prepareUpTo(size);
    QSemaphore stopped;
    // The stop runs on a thread of its own, so a stop that waited could not hang the test thread,
    // which can still let the pool go.
    std::unique_ptr<QThread> window(QThread::create([&] {
        pages.stop();
        stopped.release();
    }));
    // The stop begins while every pool thread is held.
    window->start();
    // The stop has to return while the pool is still held.
    const bool stoppedWhileHeld = stopped.tryAcquire(1, 10000);
    // The pool is let go whether or not the stop returned.
    letGo.release(busy);
    QVERIFY(window->wait());
    // Checked only after the threads have been freed, so a failing check leaves nothing blocked.
    QVERIFY2(stoppedWhileHeld, "the stop waited for the threads to come free");

    // The array is the caller's alone: the queued step, let through now,
    // touches none of it.
    array.fill('y');
    // The queued step has had its chance to run.
    threads.waitForDone();
    // The queued step prepared nothing.
    QCOMPARE(pages.prepared(), 0);
    // Every byte is the caller's y: the step wrote into none of them.
    QCOMPARE(array.count('y'), size);
}

void TestBridgeCaller::synchronousCallIsReleasedAtQuit()
{
    // A patient bridge: neither its time-out nor the caller's deadline comes first.
    std::unique_ptr<Bridge> patient(makeBridge(*m_double, 60));
    // A 60-second time-out.
    BridgeCaller::setBridgeUrl(patient.get());
    // The double holds the call without answering.
    m_double->fault(Svc, QStringLiteral("GetDataTypes"), BridgeDouble::Fault::Hold);
    RecordingDelegate *delegate = m_delegate.get();
    QFuture<BridgeResponsePtr> future = QtConcurrent::run([this, delegate] {
        QVariantList parameters;
        return BridgeCaller::InvokeAppSingle(Svc, QStringLiteral("GetDataTypes"), parameters,
            delegate, this, nullptr, QVariant(), true);
    });
    // The application quits once the request is at the bridge.
    connect(m_double.get(), &BridgeDouble::requestReceived, QCoreApplication::instance(),
        &QCoreApplication::quit, Qt::QueuedConnection);
    // The connection is queued, so quit() comes after exec() has started; exec() returns at quit,
    // and the blocked worker has to be let go then.
    QCoreApplication::exec();

    // The future ends because the quit released the call.
    const BridgeResponsePtr response = future.result();
    QVERIFY(response);
    // The quit has its own description.
    QCOMPARE(response->error().localizedDescription(), BridgeCaller::quitFailure());
    QCOMPARE(response->bridgeRequest()->bridgeMethod(), QStringLiteral("GetDataTypes"));
}

void TestBridgeCaller::synchronousCallGivesUpWhileTheMainThreadIsStuck()
{
    // A one-second time-out.
    std::unique_ptr<Bridge> quick(makeBridge(*m_double, 1));
    BridgeCaller::setBridgeUrl(quick.get());
    RecordingDelegate *delegate = m_delegate.get();
    BridgeResponsePtr response;
    // A plain thread rather than the pool.
    std::unique_ptr<QThread> worker(QThread::create([this, delegate, &response] {
        QVariantList parameters;
        response = BridgeCaller::InvokeAppSingle(Svc, QStringLiteral("GetDataTypes"), parameters,
            delegate, this, nullptr, QVariant(), true);
    }));
    // The main thread does not handle events from here until the worker ends.
    worker->start();
    // The main thread waits without handling events, so the request is never
    // even sent: the caller's deadline lets it go.
    QVERIFY(worker->wait());
    // The worker got a response.
    QVERIFY(response);
    // The caller's deadline, not the bridge's time-out, ended the call.
    QCOMPARE(response->error().localizedDescription(), BridgeCaller::timeoutFailure());

    // Once the main thread runs again, nothing is sent for the caller that left.
    QVERIFY(laterCallAnswered());
    // Only the Probe reached the double.
    QCOMPARE(m_double->requests().size(), 1);
    QCOMPARE(m_double->requests().at(0).method(), QStringLiteral("Probe"));
    // No start and no end were reported for the call that gave up.
    QVERIFY(events.isEmpty());
}

void TestBridgeCaller::synchronousCallMadeAsTheAppEndsEndsAtOnce()
{
    // A patient bridge that would hold the call for as long as it waits.
    std::unique_ptr<Bridge> patient(makeBridge(*m_double, 60));
    // A 60-second time-out.
    BridgeCaller::setBridgeUrl(patient.get());
    // Held at the double if it ever came.
    m_double->fault(Svc, QStringLiteral("GetDataTypes"), BridgeDouble::Fault::Hold);
    // From here on, for the rest of the run, every synchronous call fails at once.
    BridgeCaller::endSynchronousCalls();
    RecordingDelegate *delegate = m_delegate.get();
    // A synchronous call from a pool thread.
    QFuture<BridgeResponsePtr> future = QtConcurrent::run([this, delegate] {
        QVariantList parameters;
        return BridgeCaller::InvokeAppSingle(Svc, QStringLiteral("GetDataTypes"), parameters,
            delegate, this, nullptr, QVariant(), true);
    });
    // Well within the minute it would otherwise wait.
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
    // The call ended in well under its bridge's minute.
    const BridgeResponsePtr response = future.result();
    QVERIFY(response);
    // The same description as a call released at quit.
    QCOMPARE(response->error().localizedDescription(), BridgeCaller::quitFailure());

    // Nothing was sent for it; asynchronous calls go on.
    QVERIFY(laterCallAnswered());
    // Only the Probe reached the double.
    QCOMPARE(m_double->requests().size(), 1);
    QCOMPARE(m_double->requests().at(0).method(), QStringLiteral("Probe"));
    // The synchronous call reported no start.
    QVERIFY(events.isEmpty());
}

// A core application with no GUI: the tests need only the event loop.
QTEST_GUILESS_MAIN(TestBridgeCaller)
#include "tst_bridgecaller.moc"
