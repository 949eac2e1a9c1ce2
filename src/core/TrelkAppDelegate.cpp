/*
 * Implements the process-wide delegate. The constructor registers itself in a file-level pointer
 * that ApplicationDelegate() answers, and installs a debug switch that reads the current
 * preferences at each query. Application state changes drive two flags, so
 * applicationWillEnterForeground runs only on a return and not at launch. The setters emit their
 * signals only on a real change. The store-context helpers act on StoreContext::current(), and
 * vendor addresses come from an environment override, else a setting, else a built-in default,
 * always ending in a slash.
 */
#include "core/TrelkAppDelegate.h"

#include "core/Preferences.h"
#include "core/StoreContext.h"
#include "core/Theme.h"
#include "core/UIColor.h"
#include "platform/AppSettings.h"
#include "platform/DebugHelper.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "utilities/MessageHelper.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace {
// Set by the most recently constructed delegate, so a second delegate replaces the first as the
// one every caller reaches.
TrelkAppDelegate *runningDelegate = nullptr;
}

TrelkAppDelegate::TrelkAppDelegate(QObject *parent)
    : QObject(parent)
{
    runningDelegate = this;
    // The lambda looks the delegate up at each call instead of capturing `this`, so it answers
    // false rather than reading freed memory once no delegate or no preferences exist.
    DebugHelper::setDebugSwitch([] {
        const TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
        const Preferences *preferences = delegate ? delegate->currentPreferences() : nullptr;
        return preferences && preferences->debug();
    });
    // When the running application is not a QGuiApplication, no state changes arrive and
    // applicationWillEnterForeground is never called.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this,
            &TrelkAppDelegate::applicationStateChanged);
}

TrelkAppDelegate::~TrelkAppDelegate()
{
    // Clears the pointer only when it still names this delegate, so destroying an older delegate
    // after a newer one was made leaves the newer one reachable.
    if (runningDelegate == this)
        runningDelegate = nullptr;
}

TrelkAppDelegate *TrelkAppDelegate::ApplicationDelegate()
{
    return runningDelegate;
}

void TrelkAppDelegate::applicationStateChanged(Qt::ApplicationState state)
{
    // Leaving the active state counts only after the app has once been active. Example: Inactive
    // (no effect), Active (launch, no call), Hidden (left becomes true), Active
    // (applicationWillEnterForeground runs).
    if (state != Qt::ApplicationActive) {
        m_leftForeground = m_hasBeenActive;
        return;
    }
    // The first activation is the launch itself, which start-up counts.
    const bool returned = m_leftForeground;
    m_hasBeenActive = true;
    m_leftForeground = false;
    if (returned)
        applicationWillEnterForeground();
}

Preferences *TrelkAppDelegate::currentPreferences() const
{
    return m_preferences;
}

void TrelkAppDelegate::setCurrentPreferences(Preferences *preferences)
{
    // Adoption happens before the equality test, so setting the same parentless object again still
    // parents it; the QPointer turns null if the preferences are deleted elsewhere.
    if (preferences && !preferences->parent())
        preferences->setParent(this);
    if (m_preferences == preferences)
        return;
    m_preferences = preferences;
    emit currentPreferencesChanged();
}

void TrelkAppDelegate::setUrlBridge(const QString &url)
{
    // Both bridge setters share one signal, and the equality guard keeps a value mirrored back
    // from the bridge client from emitting again.
    if (url == m_urlBridge)
        return;
    m_urlBridge = url;
    emit bridgeUrlsChanged();
}

void TrelkAppDelegate::setUrlBridgeMatrix(const QString &url)
{
    if (url == m_urlBridgeMatrix)
        return;
    m_urlBridgeMatrix = url;
    emit bridgeUrlsChanged();
}

void TrelkAppDelegate::setAsyncQueryViewController(QObject *controller)
{
    // The previous controller is read before overwriting so it can be announced; when there was
    // none, or its QPointer already turned null on deletion, nothing is emitted.
    QObject *previous = m_asyncQueryViewController;
    if (previous == controller)
        return;
    m_asyncQueryViewController = controller;
    if (previous)
        emit asyncQueryViewControllerChanged(previous);
}

Theme *TrelkAppDelegate::currentStyle() const
{
    // The cast holds because setCurrentStyle, the only writer of m_style, stores a Theme; a
    // deleted style reads as nullptr through the QPointer.
    return static_cast<Theme *>(m_style.data());
}

void TrelkAppDelegate::setCurrentStyle(Theme *style)
{
    if (style && !style->parent())
        style->setParent(this);
    m_style = style;
}

bool TrelkAppDelegate::saveContext()
{
    // Records live in the current context, which may have been opened
    // without this delegate (tests, tools). A failed save is shown and
    // answered NO, so it is never reported as done.
    StoreContext *context = StoreContext::current();
    if (!context)
        return true; // no store was ever opened, so nothing can be pending
    // On failure the changes stay in the context after the alert; rollbackContext is what discards
    // them.
    Error error;
    if (context->saveChanges(&error))
        return true;
    MessageHelper::ShowError(error);
    return false;
}

void TrelkAppDelegate::rollbackContext()
{
    StoreContext *context = StoreContext::current();
    // No context, or a context without changes, makes this a no-op.
    if (context && context->hasChanges())
        context->rollbackChanges();
}

ScreenData *TrelkAppDelegate::GetScreen(const QString &screenId, Parent *parent)
{
    Q_UNUSED(screenId)
    Q_UNUSED(parent)
    return nullptr;
}

QString TrelkAppDelegate::applicationDocumentsDirectory() const
{
    return Paths::documentsDirectory();
}

QString TrelkAppDelegate::applicationHiddenDocumentsDirectory() const
{
    return Paths::privateDocumentsDirectory();
}

QColor TrelkAppDelegate::barColor() const
{
    // Without preferences a default Preferences is built just to read the default theme name; an
    // unknown name ends as Blue inside UIColor::themeColor.
    return UIColor::themeColor(
        m_preferences ? m_preferences->bartheme() : Preferences().bartheme());
}

QColor TrelkAppDelegate::imageColor() const
{
    return UIColor::themeColor(
        m_preferences ? m_preferences->imagetheme() : Preferences().imagetheme());
}

QColor TrelkAppDelegate::tilesColor() const
{
    return UIColor::themeColor(QStringLiteral("Grey"));
}

void TrelkAppDelegate::setVestionInSettings()
{
    AppSettings settings;
    settings.setValue(QStringLiteral("version"),
        QStringLiteral("%1").arg(QCoreApplication::applicationVersion()));
    settings.setValue(
        QStringLiteral("product"), QStringLiteral("%1").arg(QCoreApplication::applicationName()));
}

QString TrelkAppDelegate::vendorBaseAddress()
{
    QString base = qEnvironmentVariable(VendorBaseAddressVariable).trimmed();
    const QUrl given(base, QUrl::StrictMode);
    const QString scheme = given.scheme().toLower();
    if (!given.isValid() || given.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        base = AppSettings().value(QLatin1String(VendorBaseAddressKey)).toString().trimmed();
    if (base.isEmpty() || !QUrl(base).isValid())
        base = QLatin1String(DefaultVendorBaseAddress);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

QString TrelkAppDelegate::getUrl(const QString &path)
{
    // The path is appended as given, without escaping; callers pass already-encoded text, as
    // openHelp does with %20.
    return vendorBaseAddress() + QStringLiteral("main/") + path;
}

void TrelkAppDelegate::openHelp()
{
    QDesktopServices::openUrl(QUrl(
        getUrl(QStringLiteral("Products/Ostrada/Downloads/latest/Ostrada%20User%20Guide.pdf"))));
}

QString TrelkAppDelegate::getSecureUrl(const QString &path)
{
    // The secure variants answer exactly what the plain ones do.
    return getUrl(path);
}

QString TrelkAppDelegate::getProcessUrl(const QString &path)
{
    return vendorBaseAddress() + QStringLiteral("process/") + path;
}

QString TrelkAppDelegate::getProcessSecureUrl(const QString &path)
{
    return getProcessUrl(path);
}

QString TrelkAppDelegate::URLForTemporaryFolder()
{
    return Paths::temporaryFolder();
}
