#include "app/OstradaAppDelegate.h"

#include "app/ApplicationPasswordStore.h"
#include "app/BridgeCallerSettings.h"
#include "bridge/BridgeCaller.h"
#include "bridge/ManagedObjectContext.h"
#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/TranslationLoader.h"
#include "core/UncaughtExceptionHandler.h"
#include "platform/AppEnd.h"
#include "platform/AppSettings.h"
#include "platform/DebugHelper.h"
#include "platform/Exception.h"
#include "platform/NamedThreadPool.h"
#include "platform/Paths.h"
#include "platform/RatingPrompt.h"
#include "platform/Saves.h"
#include "platform/Timing.h"
#include "screens/ScreenFactory.h"
#include "screens/TableDataController.h"
#include "tools/reports/ReportController.h"
#include "tools/reports/TableReportDataSource.h"
#include "utilities/MessageHelper.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/ViewController.h"

#include <QEventLoop>
#include <QJsonValue>
#include <QTimer>
#include <QUrl>

#include <atomic>

namespace {
std::atomic<qint64> saveBoundMs { OstradaAppDelegate::SaveBound.count() };
} // namespace

OstradaAppDelegate::OstradaAppDelegate(QObject *parent)
    : TrelkAppDelegate(parent)
{
    // Records find the store through the current context, opened on first use.
    ManagedObjectContext::setCurrentProvider([this] { return managedObjectContext(); });
    // The bridge client and the credential encryption get what they need of
    // the application from here, never by reaching up for it.
    BridgeCallerSettings::bind(this);
    ApplicationPasswordStore::install();
}

OstradaAppDelegate::~OstradaAppDelegate()
{
    ManagedObjectContext::setCurrentProvider({});
    if (m_context && ManagedObjectContext::current() == m_context)
        ManagedObjectContext::setCurrent(nullptr);
}

ManagedObjectContext *OstradaAppDelegate::managedObjectContext()
{
    if (!m_context) {
        // Throws when "Private Documents" is taken by a file or cannot be made.
        const QString folder = Paths::privateDocumentsDirectory();
        // The context shows an error alert itself when the store cannot be
        // opened, and stays closed until a later call opens it.
        m_context = new ManagedObjectContext(folder + QStringLiteral("/Ostrada.sqlite"), this);
        ManagedObjectContext::setCurrent(m_context);
    }
    if (!m_context->isOpen() && !m_context->ensureOpen())
        return nullptr;
    return m_context;
}

OstradaAppDelegate *OstradaAppDelegate::ApplicationDelegate()
{
    return qobject_cast<OstradaAppDelegate *>(TrelkAppDelegate::ApplicationDelegate());
}

bool OstradaAppDelegate::didFinishLaunching()
{
    step(QStringLiteral("InstallCrashHandlers"));
    // With what an earlier run that ended without its work left.
    Paths::removeStaleWorkFolders();
    UncaughtExceptionHandler::setReportFolder(
        Paths::applicationDataDirectory() + QStringLiteral("/crash reports"));
    InstallCrashHandlers();

    step(QStringLiteral("RatingPrompt"));
    m_ratingPrompt = new RatingPrompt(this);
    m_ratingPrompt->setAppId(getAppid());
    m_ratingPrompt->setDaysUntilPrompt(15);
    m_ratingPrompt->setUsesUntilPrompt(10);
    m_ratingPrompt->setSignificantEventsUntilPrompt(-1);
    m_ratingPrompt->setTimeBeforeReminding(2);
    m_ratingPrompt->setRateUrl(
        QUrl(getUrl(QStringLiteral("Products/Ostrada/Rate?appid=%1").arg(getAppid()))));

    step(QStringLiteral("Preferences"));
    setCurrentPreferences(new Preferences);
    Preferences::registerDefaults();
    // The languages the settings chose for this start, else the device's.
    if (const QStringList languages = Preferences::appleLanguages(); !languages.isEmpty())
        TranslationLoader::install(true, QLocale(languages.constFirst()));
    else
        TranslationLoader::install(currentPreferences()->ioslanguage());

    step(QStringLiteral("Theme"));
    setCurrentStyle(Theme::getDefaultTheme());

    step(QStringLiteral("RatingPromptLaunch"));
    m_ratingPrompt->appLaunched(true);

    // The launch image stays up a moment. Events go on being handled, so that
    // it keeps being drawn; what the user types or clicks waits.
    step(QStringLiteral("Pause"));
    if (const int pause = Timing::msecs(1.0); pause > 0) {
        QEventLoop loop;
        QTimer::singleShot(pause, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    step(QStringLiteral("StatusBar"));
    m_statusBarHidden = !currentPreferences()->statusbar();

    step(QStringLiteral("Version"));
    setVestionInSettings();
    AppSettings().sync();

    step(QStringLiteral("DebugLog"));
    if (currentPreferences()->debug())
        DebugHelper::singleton()->logToFile();

    step(QStringLiteral("VideoLinks"));
    getVideoLinks();
    return true;
}

void OstradaAppDelegate::beginEnd(int exitCode)
{
    if (m_savesEnd)
        return;
    // The whole end is bounded from here, whatever is stuck: the saves'
    // time, then as long as the rest may take.
    m_savesEnd = std::chrono::steady_clock::now() + saveBound();
    AppEnd::endBy(*m_savesEnd + EndAfterSaves, exitCode);
}

void OstradaAppDelegate::applicationWillTerminate(int exitCode)
{
    using Clock = std::chrono::steady_clock;
    beginEnd(exitCode);
    const Clock::time_point savesEnd = *m_savesEnd;
    BridgeCaller::endSynchronousCalls();
    // The user's saves end whole, or are left as they were, and said.
    const bool saved = Saves::waitForAll(QDeadlineTimer(
        std::chrono::duration_cast<std::chrono::milliseconds>(savesEnd - Clock::now())));
    for (const QString &save : Saves::underWay())
        DebugHelper::logWithoutLocks(
            QStringLiteral("The app ended before %1 was written: the file was left as it was.")
                .arg(save));
    if (!saved)
        AppEnd::endNow(exitCode);
    AppEnd::endBy(Clock::now() + EndAfterSaves, exitCode);
    // Other work has a moment; the process ends without what is left.
    if (!NamedThreadPool::waitForAll(QDeadlineTimer(WorkEndMs)))
        AppEnd::endNow(exitCode);
}

std::chrono::milliseconds OstradaAppDelegate::saveBound()
{
    return std::chrono::milliseconds(saveBoundMs.load());
}

void OstradaAppDelegate::setSaveBound(std::chrono::milliseconds bound)
{
    saveBoundMs = bound.count();
}

void OstradaAppDelegate::applicationWillEnterForeground()
{
    if (m_ratingPrompt)
        m_ratingPrompt->appEnteredForeground(true);
}

ScreenData *OstradaAppDelegate::GetScreen(const QString &screenId, Parent *parent)
{
    return ScreenFactory::GetScreen(screenId, parent);
}

void OstradaAppDelegate::showShareMenu(QObject *tableDataController)
{
    auto *controller = qobject_cast<TableDataController *>(tableDataController);
    auto *grid = controller
        ? dynamic_cast<BaseViewController *>(controller->mainGridViewController())
        : nullptr;
    if (!grid)
        return;
    // The previous pair goes; an export of theirs still under way ends first.
    if (auto *previous = qobject_cast<ReportController *>(m_reportController.data()))
        previous->release();
    auto *source = new TableReportDataSource(controller);
    auto *report = new ReportController(grid, source, this);
    // The source lives as long as the controller that reads it.
    source->setParent(report);
    m_reportDataSource = source;
    m_reportController = report;
    report->showMenu();
}

void OstradaAppDelegate::getVideoLinks()
{
    BridgeCaller::SimpleJSONGet(getProcessUrl(QStringLiteral("api/link/videos")), this,
        [this](const QJsonValue &reply) { storeVideoLinks(reply.toVariant()); });
}

void OstradaAppDelegate::storeVideoLinks(const QVariant &reply)
{
    try {
        QVariantList links;
        for (const QVariant &element : reply.toList()) {
            const QVariantMap entry = element.toMap();
            const QString name = entry.value(QStringLiteral("name")).toString();
            const QUrl url(entry.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
            const QString scheme = url.scheme().toLower();
            if (name.isEmpty() || !url.isValid() || url.host().isEmpty()
                || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
                continue;
            links.append(QVariantMap {
                { QStringLiteral("name"), name }, { QStringLiteral("url"), url.toString() } });
        }
        if (!links.isEmpty())
            setVideoLinks(links);
    } catch (const Exception &exception) {
        MessageHelper::ShowException(exception);
    } catch (const std::exception &exception) {
        MessageHelper::ShowException(exception);
    }
}

QString OstradaAppDelegate::getAppid()
{
    const QVariant stored = AppSettings().value(QStringLiteral("appid"));
    return stored.isValid() ? stored.toString() : QStringLiteral("ostrada-desktop");
}

QObject *OstradaAppDelegate::currentViewController() const
{
    return MainWindow::currentViewController();
}
