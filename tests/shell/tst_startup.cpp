#include "support/Waits.h"

#include "app/ChartRegistration.h"
#include "app/FileRegistration.h"
#include "app/LaunchScreen.h"
#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/ManagedObjectContext.h"
#include "core/Preferences.h"
#include "demo/bridge/BridgeDouble.h"
#include "platform/DeviceProfile.h"
#include "platform/Exception.h"
#include "platform/FolderCloudDocumentStore.h"
#include "platform/NamedThreadPool.h"
#include "platform/Paths.h"
#include "platform/RatingPrompt.h"
#include "platform/Saves.h"
#include "platform/Timing.h"
#include "screens/Viewers.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"
#include "views/forms/FormRoot.h"
#include "views/forms/QuickDetailViewController.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/NavigationController.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How the definition of WaitingForm waits: on two synchronous bridge calls
// (its choice lists) that get no answer, or on something that never comes,
// as a file system that does not answer.
bool formCallsTheBridge = true;
std::atomic<int> formsWaiting = 0;

} // namespace

// A form whose definition waits, as formCallsTheBridge says.
class WaitingForm : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit WaitingForm(QObject *parent = nullptr)
        : QuickDetailViewController(parent)
    {
    }

    static std::shared_ptr<FormRoot> createForm()
    {
        ++formsWaiting;
        if (formCallsTheBridge) {
            for (const QString &list : { QStringLiteral("Types"), QStringLiteral("States") }) {
                QVariantList parameters { list };
                BridgeCaller::InvokeAppSingle(QStringLiteral("Choices"),
                    QStringLiteral("GetChoices"), parameters, nullptr, nullptr, nullptr,
                    QVariant(), true);
            }
        } else {
            QSemaphore never;
            never.acquire();
        }
        auto root = std::make_shared<FormRoot>();
        root->setControllerName(QStringLiteral("WaitingForm"));
        return root;
    }
};

namespace {

// The child runs below (endsSoonAfterTheWindowCloses, endsWithinItsBound)
// run the app as main() runs it, in the root folder `root`: set up before
// the application delegate is made,
void setUpChild(const char *root)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
    QCoreApplication::setApplicationName(QStringLiteral("Ostrada"));
    useFreshAppRoot(QString::fromLocal8Bit(root));
    Timing::setScale(0);
}

// started, with its window shown,
std::unique_ptr<MainWindow> startChild(OstradaAppDelegate &delegate)
{
    delegate.didFinishLaunching();
    registerViewClasses();
    registerFileClasses();
    registerViewScenes();
    registerModules();
    registerChartClasses();
    std::unique_ptr<MainWindow> window(MainWindow::createMainWindow());
    delegate.setWindow(window.get());
    window->show();
    return window;
}

// and ended once its event loop ends: "work ended" is printed where the
// app's end returned (not where the process ended without its work).
int runChild(OstradaAppDelegate &delegate, std::unique_ptr<MainWindow> &window)
{
    const int exitCode = QApplication::exec();
    delegate.beginEnd(exitCode);
    window.reset();
    delegate.applicationWillTerminate(exitCode);
    std::fputs("work ended\n", stdout);
    std::fflush(stdout);
    return exitCode;
}

// The app run as a child (endsSoonAfterTheWindowCloses), as main() runs it,
// in the root folder of the last argument. Its bridge is an address that
// takes connections and never answers (a socket that listens and never
// accepts), with the time-out of the fourth argument (seconds). So many
// WaitingForms (the third) are built, waiting as the second argument says
// ("unanswered", "stuck"); once each waits the window closes and "closed"
// is printed, then "work ended" once every work of the app's has ended.
const QString kCloseWhileFormsWait = QStringLiteral("--close-while-forms-wait");

int closeWhileFormsWait(int argc, char *argv[])
{
    formCallsTheBridge = qstrcmp(argv[2], "unanswered") == 0;
    const int forms = QByteArray(argv[3]).toInt();
    const int timeout = QByteArray(argv[4]).toInt();
    QApplication app(argc, argv);
    setUpChild(argv[5]);

    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (silent < 0 || ::bind(silent, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(silent, 64) != 0
        || ::getsockname(silent, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 2;

    OstradaAppDelegate delegate;
    QuickDetailViewController::registerForm<WaitingForm>();
    std::unique_ptr<MainWindow> window = startChild(delegate);

    Bridge bridge;
    bridge.setServer(QStringLiteral("127.0.0.1"));
    bridge.setPort(int(ntohs(address.sin_port)));
    bridge.setTimeout(timeout);
    BridgeCaller::setBridgeUrl(&bridge);
    auto *screen = qobject_cast<BaseViewController *>(MainWindow::currentViewController());
    if (!screen)
        return 3;
    for (int i = 0; i < forms; ++i)
        screen->ShowDetail(QVariant(), &WaitingForm::staticMetaObject, QString());
    // The form builds run four at a time: the others wait for a thread.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
        if (formsWaiting < std::min(forms, 4))
            return;
        closer.stop();
        window->close();
        std::fputs("closed\n", stdout);
        std::fflush(stdout);
    });
    closer.start(100);

    return runChild(delegate, window);
}

// The app run as a child (endsWithinItsBound), as main() runs it, in the root
// folder of the last argument, with work of the kind the second argument
// names under way as its window closes ("closed" is printed then):
//   cloud-save    a cloud save queued behind two slow reads of the cloud
//                 documents' threads (as on a disk that answers slowly);
//   stuck-save    a save that never ends (the saves' bound is 1.5 s);
//   stuck-stderr  a job stuck writing to a standard error nobody reads;
//   stuck-qt      a job of Qt's shared pool that never ends, the event loop
//                 ending with the code 3;
//   work-folder   a folder of work in use, and a job that never ends.
const QString kEndWith = QStringLiteral("--end-with");

int endWith(int argc, char *argv[])
{
    const QByteArray kind = argv[2];
    // Before anything writes to it.
    int unread[2] = { -1, -1 };
    if (kind == "stuck-stderr" && (::pipe(unread) != 0 || ::dup2(unread[1], 2) < 0))
        return 2;
    QApplication app(argc, argv);
    setUpChild(argv[3]);
    OstradaAppDelegate delegate;
    std::unique_ptr<MainWindow> window = startChild(delegate);

    static QSemaphore never;
    static NamedThreadPool stuck(QStringLiteral("stuck test work"), 1);
    int exitCode = 0;
    if (kind == "cloud-save") {
        for (int i = 0; i < 2; ++i)
            FolderCloudDocumentStore::threads().start([] { QThread::sleep(4); });
        CloudDocumentStore::sharedInstance()->saveAndCloseDocument(
            QStringLiteral("cloud.txt"), QByteArray(1 << 20, 'c'), {});
    } else if (kind == "stuck-save") {
        OstradaAppDelegate::setSaveBound(std::chrono::milliseconds(1500));
        auto pending = std::make_shared<Saves::Pending>(QStringLiteral("the test's save"));
        Saves::threads().start([pending] { never.acquire(); });
    } else if (kind == "stuck-stderr") {
        // Started as the window closes, below.
    } else if (kind == "stuck-qt") {
        QThreadPool::globalInstance()->start([] { never.acquire(); });
        exitCode = 3;
    } else if (kind == "work-folder") {
        const QString folder = Paths::workFolder();
        std::fputs(qPrintable(folder + QLatin1Char('\n')), stdout);
        stuck.start([] { never.acquire(); });
    } else {
        return 2;
    }
    QTimer::singleShot(0, window.get(), [&] {
        window->close();
        if (exitCode != 0)
            QCoreApplication::exit(exitCode);
        std::fputs("closed\n", stdout);
        std::fflush(stdout);
        if (kind == "stuck-stderr") {
            stuck.start([] {
                const QByteArray line(1024, 'e');
                for (;;)
                    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
            });
            // Until the pipe is full and the job waits inside its write.
            QThread::msleep(500);
        }
    });

    return runChild(delegate, window);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    // The web engine's view inside the window, found by its class name:
    // this program does not link the engine.
    static QObject *findWebView(QWidget *window)
    {
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (child->inherits("QWebEngineView"))
                return child;
        }
        return nullptr;
    }
private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("Ostrada"));
        QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
        QVERIFY(m_appRoot.setUp());
        Timing::setScale(0);
    }

    // A fresh root folder (Documents, data, settings) for every test.
    void init() { QVERIFY(m_appRoot.renew()); }

    void startupRunsInOrder()
    {
        OstradaAppDelegate delegate;
        QVERIFY(delegate.didFinishLaunching());
        const QStringList expected = { "InstallCrashHandlers", "RatingPrompt", "Preferences",
            "Theme", "RatingPromptLaunch", "Pause", "StatusBar", "Version", "DebugLog",
            "VideoLinks" };
        QCOMPARE(delegate.startupSteps(), expected);

        QCOMPARE(TrelkAppDelegate::ApplicationDelegate(), &delegate);
        QCOMPARE(OstradaAppDelegate::ApplicationDelegate(), &delegate);
        QVERIFY(delegate.currentPreferences());
        QCOMPARE(Preferences::registeredDefaults().size(), 15);
        QCOMPARE(delegate.currentPreferences()->listenerPort(), 12345);

        RatingPrompt *prompt = delegate.ratingPrompt();
        QVERIFY(prompt);
        QCOMPARE(prompt->daysUntilPrompt(), 15.0);
        QCOMPARE(prompt->usesUntilPrompt(), 10);
        QCOMPARE(prompt->significantEventsUntilPrompt(), -1);
        QCOMPARE(prompt->timeBeforeReminding(), 2.0);
        QCOMPARE(prompt->appId(), OstradaAppDelegate::getAppid());
        QVERIFY(!prompt->visibleAlert());

        // Written and flushed: a settings object made now reads them.
        QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("version")).toString(), QStringLiteral("9.8.7"));
        QCOMPARE(settings.value(QStringLiteral("product")).toString(), QStringLiteral("Ostrada"));

        QVERIFY(delegate.statusBarHidden());
        QVERIFY(delegate.videoLinks().isEmpty());
        QVERIFY(!delegate.cloudAvailable());
        QCOMPARE(delegate.currentOrientation(), 0);
        QVERIFY(!delegate.currentViewController());
    }

    void statusBarFollowsPreference()
    {
        QSettings().setValue(QStringLiteral("statusbar"), true);
        OstradaAppDelegate delegate;
        delegate.didFinishLaunching();
        QVERIFY(!delegate.statusBarHidden());
    }

    void storeOpensOnFirstUse()
    {
        OstradaAppDelegate delegate;
        delegate.didFinishLaunching();
        const QString folder = m_appRoot.path() + QStringLiteral("/AppData/Private Documents");
        QVERIFY(!QFileInfo::exists(folder));

        ManagedObjectContext *context = delegate.managedObjectContext();
        QVERIFY(context);
        QVERIFY(context->isOpen());
        QCOMPARE(ManagedObjectContext::current(), context);
        QCOMPARE(delegate.managedObjectContext(), context);
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(ownerOnly(folder));
        QCOMPARE(QFileInfo(context->storeFile()).absoluteFilePath(),
            QFileInfo(folder + QStringLiteral("/Ostrada.sqlite")).absoluteFilePath());
        QVERIFY(QFileInfo::exists(context->storeFile()));
        QVERIFY(!context->hasChanges());
        QVERIFY(delegate.saveContext());
        delegate.rollbackContext();
    }

    void privateDocumentsTakenByAFile()
    {
        QVERIFY(QDir().mkpath(m_appRoot.path() + QStringLiteral("/AppData")));
        const QString path = m_appRoot.path() + QStringLiteral("/AppData/Private Documents");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        OstradaAppDelegate delegate;
        try {
            delegate.managedObjectContext();
            QFAIL("no exception raised");
        } catch (const Exception &exception) {
            QCOMPARE(
                exception.name(), QStringLiteral("'Private Documents' exists, and is a file"));
            QCOMPARE(exception.reason(), QStringLiteral("Path: ") + path);
        }
        QVERIFY(QFileInfo(path).isFile());
    }

    void privateDocumentsCannotBeMade()
    {
        // The data folder itself is a file, so nothing can be made below it.
        QFile file(m_appRoot.path() + QStringLiteral("/AppData"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        try {
            Paths::privateDocumentsDirectory();
            QFAIL("no exception raised");
        } catch (const Exception &exception) {
            QCOMPARE(exception.name(), QStringLiteral("Failed creating directory"));
            QVERIFY(exception.reason().startsWith(QStringLiteral("[") + m_appRoot.path()));
        }
    }

    void foldersLiveUnderTheRoot()
    {
        TrelkAppDelegate delegate;
        const QString documents = delegate.applicationDocumentsDirectory();
        QVERIFY(documents.startsWith(m_appRoot.path()));
        QVERIFY(QFileInfo(documents).isDir());

        const QString first = TrelkAppDelegate::URLForTemporaryFolder();
        const QString second = TrelkAppDelegate::URLForTemporaryFolder();
        QVERIFY(!first.isEmpty());
        QVERIFY(first != second);
        QVERIFY(first.startsWith(m_appRoot.path()));
        QVERIFY(QFileInfo(first).isDir());
        QVERIFY(ownerOnly(first));
    }

    void vendorAddresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expectedBase");
        QTest::newRow("setting") << "http://127.0.0.1:8080/site/"
                                 << "http://127.0.0.1:8080/site/";
        QTest::newRow("no trailing slash") << "https://vendor.test"
                                           << "https://vendor.test/";
        QTest::newRow("empty setting") << "" << TrelkAppDelegate::DefaultVendorBaseAddress;
    }
    void vendorAddresses()
    {
        QFETCH(QString, base);
        QFETCH(QString, expectedBase);
        QSettings().setValue(QLatin1String(TrelkAppDelegate::VendorBaseAddressKey), base);
        const QString path = QStringLiteral("api/link/videos");
        QCOMPARE(TrelkAppDelegate::getUrl(path), expectedBase + "main/" + path);
        QCOMPARE(TrelkAppDelegate::getSecureUrl(path), TrelkAppDelegate::getUrl(path));
        QCOMPARE(TrelkAppDelegate::getProcessUrl(path), expectedBase + "process/" + path);
        QCOMPARE(
            TrelkAppDelegate::getProcessSecureUrl(path), TrelkAppDelegate::getProcessUrl(path));
    }

    // An address given for one run goes before the stored setting and leaves
    // it alone; one that is no web address is passed over.
    void vendorAddressOverride_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expectedBase");
        const QString stored = QStringLiteral("https://vendor.test/");
        QTest::newRow("http address") << "http://127.0.0.1:41234"
                                      << "http://127.0.0.1:41234/";
        QTest::newRow("https address with a path") << " https://demo.test/site/ "
                                                   << "https://demo.test/site/";
        QTest::newRow("empty") << "" << stored;
        QTest::newRow("another scheme") << "file:///etc/" << stored;
        QTest::newRow("no host") << "http://" << stored;
        QTest::newRow("not an address") << "demo bridge" << stored;
    }
    void vendorAddressOverride()
    {
        QFETCH(QString, given);
        QFETCH(QString, expectedBase);
        const QString key = QLatin1String(TrelkAppDelegate::VendorBaseAddressKey);
        QSettings().setValue(key, QStringLiteral("https://vendor.test/"));
        qputenv(TrelkAppDelegate::VendorBaseAddressVariable, given.toUtf8());
        const QString process = TrelkAppDelegate::getProcessSecureUrl(QStringLiteral("x"));
        const QString main = TrelkAppDelegate::getUrl(QStringLiteral("x"));
        qunsetenv(TrelkAppDelegate::VendorBaseAddressVariable);
        QCOMPARE(process, expectedBase + QStringLiteral("process/x"));
        QCOMPARE(main, expectedBase + QStringLiteral("main/x"));
        QCOMPARE(QSettings().value(key).toString(), QStringLiteral("https://vendor.test/"));
    }

    void plainDelegateHasNoScreens()
    {
        TrelkAppDelegate delegate;
        QVERIFY(!delegate.GetScreen(QStringLiteral("SCREEN_BRIDGE"), nullptr));
    }

    void videoListReplies_data()
    {
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QStringList>("names");
        const QVariantMap good { { "name", "Intro" }, { "url", "https://videos.test/intro" } };
        QTest::newRow("empty array") << QVariant(QVariantList {}) << QStringList {};
        QTest::newRow("not an array")
            << QVariant(QVariantMap { { "name", "x" } }) << QStringList {};
        QTest::newRow("nothing") << QVariant() << QStringList {};
        QTest::newRow("good entries") << QVariant(QVariantList { good,
            QVariantMap {
                { "name", "Two" }, { "url", "http://videos.test/2" }, { "extra", "dropped" } } })
                                      << QStringList { "Intro", "Two" };
        QTest::newRow("unsafe and incomplete entries dropped") << QVariant(
            QVariantList { QVariantMap { { "name", "Js" }, { "url", "javascript:alert(1)" } },
                QVariantMap { { "name", "File" }, { "url", "file:///etc/passwd" } },
                QVariantMap { { "url", "https://videos.test/no-name" } },
                QVariantMap { { "name", "No url" } }, QVariant("text"), good })
                                                               << QStringList { "Intro" };
    }
    void videoListReplies()
    {
        QFETCH(QVariant, reply);
        QFETCH(QStringList, names);
        OstradaAppDelegate delegate;
        delegate.storeVideoLinks(reply);
        QStringList stored;
        for (const QVariant &link : delegate.videoLinks()) {
            const QVariantMap entry = link.toMap();
            QCOMPARE(entry.keys(), (QStringList { "name", "url" }));
            stored << entry.value("name").toString();
        }
        QCOMPARE(stored, names);
    }

    void videoListDownloadedAtStartup()
    {
        BridgeDouble vendor;
        QJsonArray videos { QJsonObject {
            { "name", "Intro" }, { "url", "https://videos.test/intro" } } };
        vendor.serveGet(QStringLiteral("/process/api/link/videos"), videos);
        QSettings().setValue(QLatin1String(TrelkAppDelegate::VendorBaseAddressKey),
            vendor.baseUrl() + QLatin1Char('/'));

        OstradaAppDelegate delegate;
        delegate.didFinishLaunching();
        QTRY_COMPARE(delegate.videoLinks().size(), 1);
        QCOMPARE(delegate.videoLinks().first().toMap().value("name").toString(),
            QStringLiteral("Intro"));
        QCOMPARE(vendor.requests().size(), 1);
        QCOMPARE(vendor.requests().first().verb, QByteArray("GET"));
    }

    // The settings file holds the application password: whichever writer
    // comes first, it is made readable by the user only, and a first start
    // leaves it so.
    void settingsFileIsOwnerOnlyFromTheStart_data()
    {
        QTest::addColumn<int>("writer");
        QTest::newRow("first start") << 0;
        QTest::newRow("rating prompt") << 1;
        QTest::newRow("preference") << 2;
        QTest::newRow("version and product") << 3;
    }
    void settingsFileIsOwnerOnlyFromTheStart()
    {
        QFETCH(int, writer);
        // The fixture's vendor address moves to the organisation-wide file,
        // which the application's file falls back to, so that nothing has
        // made the application's file yet.
        const QString file = QSettings().fileName();
        const QString vendorKey = QLatin1String(TrelkAppDelegate::VendorBaseAddressKey);
        {
            QSettings organisation(QSettings::UserScope, QCoreApplication::organizationName());
            organisation.setValue(vendorKey, QSettings().value(vendorKey));
        }
        QVERIFY(QFile::remove(file));
        QVERIFY(
            TrelkAppDelegate::vendorBaseAddress().startsWith(QLatin1String("http://127.0.0.1")));

        OstradaAppDelegate delegate;
        switch (writer) {
        case 0:
            QVERIFY(delegate.didFinishLaunching());
            break;
        case 1:
            RatingPrompt().appLaunched(false);
            break;
        case 2:
            Preferences().setDebug(false);
            break;
        default:
            delegate.setVestionInSettings();
        }
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(QFileInfo(file).permissions() & allButOwner(), QFileDevice::Permissions());
    }

    // A return to the foreground, told through the application's real state
    // signal, counts as one more use for the rating prompt; the launch's own
    // activation does not.
    void returnToForegroundCountsAUse_data()
    {
        QTest::addColumn<QList<Qt::ApplicationState>>("states");
        QTest::addColumn<int>("returns");
        using S = QList<Qt::ApplicationState>;
        QTest::newRow("launch") << S { Qt::ApplicationActive } << 0;
        QTest::newRow("inactive before the launch")
            << S { Qt::ApplicationInactive, Qt::ApplicationActive } << 0;
        QTest::newRow("active twice") << S { Qt::ApplicationActive, Qt::ApplicationActive } << 0;
        QTest::newRow("inactive and back")
            << S { Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationActive } << 1;
        QTest::newRow("hidden and back")
            << S { Qt::ApplicationActive, Qt::ApplicationHidden, Qt::ApplicationActive } << 1;
        QTest::newRow("suspended and back") << S { Qt::ApplicationActive, Qt::ApplicationInactive,
            Qt::ApplicationSuspended, Qt::ApplicationActive }
                                            << 1;
        QTest::newRow("twice") << S { Qt::ApplicationActive, Qt::ApplicationHidden,
            Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationActive }
                               << 2;
    }
    void returnToForegroundCountsAUse()
    {
        QFETCH(QList<Qt::ApplicationState>, states);
        QFETCH(int, returns);
        OstradaAppDelegate delegate;
        QVERIFY(delegate.didFinishLaunching());
        const QString uses = QStringLiteral("RatingPrompt/useCount");
        const int launched = QSettings().value(uses).toInt();
        QCOMPARE(launched, 1);
        for (const Qt::ApplicationState state : states)
            emit qGuiApp->applicationStateChanged(state);
        QCOMPARE(QSettings().value(uses).toInt(), launched + returns);
    }

    // The launch image fills the main window the start will show: the
    // phone's or the tablet's, from the resources.
    // The web engine comes with the first web page, not at start-up: it
    // takes longer to load than the app takes to show its first screen.
    void webEngineLoadsWithTheFirstPage()
    {
        const auto engineLoaded = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly)
                && maps.readAll().contains("libQt6WebEngineCore");
        };
        registerViewClasses();
        OstradaAppDelegate delegate;
        QVERIFY(delegate.didFinishLaunching());
        QVERIFY(!engineLoaded());

        const QString address
            = QStringLiteral("data:text/html,<title>Loaded</title><p>A page</p>");
        QObject *page
            = Viewers::make(QStringLiteral("WynWebViewController"), Q_ARG(QString, address));
        QVERIFY(page);
        QCOMPARE(page->metaObject()->className(), "WynWebViewController");
        QVERIFY(engineLoaded());

        // The page shows and loads as one linked into the app would.
        std::unique_ptr<MainWindow> window;
        showMainWindow(window, false);
        window->navigationController()->push(qobject_cast<ViewController *>(page), false);
        QObject *view = nullptr;
        QTRY_VERIFY((view = findWebView(window.get())));
        QTRY_COMPARE(view->property("title").toString(), QStringLiteral("Loaded"));

        std::unique_ptr<QObject> video(Viewers::make(QStringLiteral("YoutubeViewController")));
        QVERIFY(video);
    }

    void launchImageFitsTheWindow_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::newRow("phone") << true;
        QTest::newRow("tablet") << false;
    }
    void launchImageFitsTheWindow()
    {
        QFETCH(bool, phone);
        DeviceProfile::current().setIdiom(phone ? DeviceProfile::Phone : DeviceProfile::Pad);
        const QSize size = MainWindow::windowSize();
        QCOMPARE(size.width() < 768, phone);
        const QPixmap image = LaunchScreen::launchImage(size);
        QVERIFY(!image.isNull());
        QCOMPARE(image.deviceIndependentSize().toSize(), size);
    }

    // The app ends within moments of its window's close, without a crash,
    // whatever work of its own is under way: form builds whose synchronous
    // bridge calls get no answer (those under way and those made later end
    // at once as the app ends, where each would wait for its time-out of a
    // minute, and the builds end with them), or one that never ends (the
    // process ends without it). A child run of this program.
    void endsSoonAfterTheWindowCloses_data()
    {
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<int>("forms");
        QTest::addColumn<bool>("workEnds");
        QTest::newRow("a form build, its bridge calls unanswered") << "unanswered" << 1 << true;
        QTest::newRow("five form builds, their bridge calls unanswered")
            << "unanswered" << 5 << true;
        QTest::newRow("a form build that never ends") << "stuck" << 1 << false;
    }
    void endsSoonAfterTheWindowCloses()
    {
        QFETCH(QString, waiting);
        QFETCH(int, forms);
        QFETCH(bool, workEnds);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
            { kCloseWhileFormsWait, waiting, QString::number(forms), QStringLiteral("60"),
                m_appRoot.path() });
        QVERIFY(child.waitForStarted(testTimeout()));
        QVERIFY(waitUntil(
            [&] { return child.canReadLine() || child.state() == QProcess::NotRunning; }));
        QCOMPARE(child.readLine(), QByteArray("closed\n"));
        QElapsedTimer sinceClose;
        sinceClose.start();
        // Well within the minute that a call would otherwise wait.
        constexpr int EndsWithinMs = 20000;
        const bool ended
            = child.state() == QProcess::NotRunning || child.waitForFinished(EndsWithinMs);
        const qint64 took = sinceClose.elapsed();
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(
            ended, qPrintable(QStringLiteral("still running %1 ms after the close").arg(took)));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(
            child.readAllStandardOutput(), workEnds ? QByteArray("work ended\n") : QByteArray());
    }

    // From the window's close to the process's end takes at most the saves'
    // bound and two seconds, whatever is stuck (a save, the app's pools,
    // Qt's own, a standard error nobody reads), and the exit code is kept. A
    // cloud save queued behind slow reads is written whole; a save that
    // cannot end in time is said in the log; a folder of work in use is
    // removed. A child run of this program.
    void endsWithinItsBound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        // Whether the app's end returned: nothing was stuck.
        QTest::addColumn<bool>("returned");
        QTest::newRow("a cloud save behind slow reads") << "cloud-save" << 0 << false;
        QTest::newRow("a save that never ends") << "stuck-save" << 0 << false;
        QTest::newRow("a job stuck writing to standard error") << "stuck-stderr" << 0 << false;
        QTest::newRow("a job of Qt's pool that never ends") << "stuck-qt" << 3 << true;
        QTest::newRow("a folder of work in use") << "work-folder" << 0 << false;
    }
    void endsWithinItsBound()
    {
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(bool, returned);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { kEndWith, kind, m_appRoot.path() });
        QVERIFY(child.waitForStarted(testTimeout()));
        QByteArray out;
        QVERIFY(waitUntil([&] {
            out += child.readAllStandardOutput();
            return out.contains("closed\n") || child.state() == QProcess::NotRunning;
        }));
        QVERIFY2(out.contains("closed\n"), out.constData());
        QElapsedTimer sinceClose;
        sinceClose.start();
        const bool ended = child.state() == QProcess::NotRunning
            || child.waitForFinished(int(OstradaAppDelegate::SaveBound.count()) + testTimeout());
        const qint64 took = sinceClose.elapsed();
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(
            ended, qPrintable(QStringLiteral("still running %1 ms after the close").arg(took)));
        qInfo("ended %lld ms after the close", static_cast<long long>(took));
        // The bound, and a margin for a loaded machine.
        const qint64 bound
            = (kind == QLatin1String("stuck-save") ? 1500
                                                   : qint64(OstradaAppDelegate::SaveBound.count()))
            + OstradaAppDelegate::EndAfterSaves.count();
        QVERIFY2(took < bound + testTimeout() / 10, qPrintable(QString::number(took)));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), exitCode);
        out += child.readAllStandardOutput();
        QCOMPARE(out.contains("work ended\n"), returned);
        const QByteArray errors = child.readAllStandardError();
        if (kind == QLatin1String("cloud-save")) {
            QFile saved(QDir(FolderCloudDocumentStore().folder()).filePath("cloud.txt"));
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), QByteArray(1 << 20, 'c'));
            QVERIFY2(took < 4000, qPrintable(QString::number(took)));
        } else if (kind == QLatin1String("stuck-save")) {
            QVERIFY2(errors.contains("The app ended before the test's save was written: the "
                                     "file was left as it was."),
                errors.constData());
        } else if (kind == QLatin1String("work-folder")) {
            const QString folder = QString::fromLocal8Bit(out.split('\n').first());
            QVERIFY2(folder.contains(QLatin1String("Ostrada-work-")), qPrintable(folder));
            QVERIFY(!QFileInfo::exists(folder));
        }
    }

    // Folders of work that an ended process left are removed at the next
    // start, and none else: not one of a process still running, nor another
    // folder of the app's (a mail's, which the mail program may still read).
    void startRemovesFoldersOfWorkLeftBehind()
    {
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted());
        const qint64 gone = ended.processId();
        QVERIFY(ended.waitForFinished());
        const QString made = Paths::workFolder();
        QVERIFY(!made.isEmpty());
        const QString base = QFileInfo(made).absolutePath();
        Paths::releaseWorkFolder(made);
        const QString left = base + QStringLiteral("/Ostrada-work-%1-AbC123").arg(gone);
        const QString running = base
            + QStringLiteral("/Ostrada-work-%1-XyZ789").arg(QCoreApplication::applicationPid());
        const QString mail = Paths::temporaryFolder();
        for (const QString &folder : { left, running })
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/inner")));
        QFile file(left + QStringLiteral("/report.xlsx"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        OstradaAppDelegate delegate;
        QVERIFY(delegate.didFinishLaunching());
        QVERIFY(!QFileInfo::exists(left));
        QVERIFY(QFileInfo::exists(running));
        QVERIFY(QFileInfo::exists(mail));
        QDir(running).removeRecursively();
        QDir(mail).removeRecursively();
    }

private:
    static QFileDevice::Permissions allButOwner()
    {
        return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    }

    static bool ownerOnly(const QString &path)
    {
        const QFileDevice::Permissions owner
            = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        const QFileDevice::Permissions others = allButOwner();
        const QFileDevice::Permissions actual = QFileInfo(path).permissions();
        return (actual & owner) == owner && !(actual & others);
    }

    FreshAppRoot m_appRoot;
};

int main(int argc, char *argv[])
{
    if (argc == 6 && QLatin1String(argv[1]) == kCloseWhileFormsWait)
        return closeWhileFormsWait(argc, argv);
    if (argc == 4 && QLatin1String(argv[1]) == kEndWith)
        return endWith(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
