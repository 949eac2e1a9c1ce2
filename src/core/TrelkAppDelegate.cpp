#include "TrelkAppDelegate.h"

#include "ManagedObjectContext.h"
#include "Paths.h"
#include "Preferences.h"
#include "Theme.h"
#include "UIColor.h"

#include <QCoreApplication>
#include <QSettings>
#include <QUrl>

namespace {
TrelkAppDelegate *runningDelegate = nullptr;
}

TrelkAppDelegate::TrelkAppDelegate(QObject *parent) : QObject(parent)
{
    runningDelegate = this;
}

TrelkAppDelegate::~TrelkAppDelegate()
{
    if (m_context && ManagedObjectContext::current() == m_context)
        ManagedObjectContext::setCurrent(nullptr);
    if (runningDelegate == this)
        runningDelegate = nullptr;
}

TrelkAppDelegate *TrelkAppDelegate::ApplicationDelegate()
{
    return runningDelegate;
}

Preferences *TrelkAppDelegate::currentPreferences() const
{
    return m_preferences;
}

void TrelkAppDelegate::setCurrentPreferences(Preferences *preferences)
{
    if (preferences && !preferences->parent())
        preferences->setParent(this);
    m_preferences = preferences;
}

Theme *TrelkAppDelegate::currentStyle() const
{
    return static_cast<Theme *>(m_style.data());
}

void TrelkAppDelegate::setCurrentStyle(Theme *style)
{
    if (style && !style->parent())
        style->setParent(this);
    m_style = style;
}

ManagedObjectContext *TrelkAppDelegate::managedObjectContext()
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

bool TrelkAppDelegate::saveContext()
{
    // Records live in the current context, which may have been opened
    // without this delegate (tests, tools); its save alerts and answers NO
    // when the store is closed, so a failed save is never reported as done.
    ManagedObjectContext *context = m_context ? m_context : ManagedObjectContext::current();
    if (!context)
        return true; // no store was ever opened, so nothing can be pending
    return context->save();
}

void TrelkAppDelegate::rollbackContext()
{
    ManagedObjectContext *context = m_context ? m_context : ManagedObjectContext::current();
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
    return UIColor::themeColor(m_preferences ? m_preferences->bartheme()
                                             : Preferences().bartheme());
}

QColor TrelkAppDelegate::imageColor() const
{
    return UIColor::themeColor(m_preferences ? m_preferences->imagetheme()
                                             : Preferences().imagetheme());
}

QColor TrelkAppDelegate::tilesColor() const
{
    return UIColor::themeColor(QStringLiteral("Grey"));
}

void TrelkAppDelegate::setVestionInSettings()
{
    QSettings settings;
    settings.setValue(QStringLiteral("version"),
                      QStringLiteral("%1").arg(QCoreApplication::applicationVersion()));
    settings.setValue(QStringLiteral("product"),
                      QStringLiteral("%1").arg(QCoreApplication::applicationName()));
}

QString TrelkAppDelegate::vendorBaseAddress()
{
    QSettings settings;
    QString base = settings.value(QLatin1String(VendorBaseAddressKey)).toString().trimmed();
    if (base.isEmpty() || !QUrl(base).isValid())
        base = QLatin1String(DefaultVendorBaseAddress);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

QString TrelkAppDelegate::getUrl(const QString &path)
{
    return vendorBaseAddress() + QStringLiteral("main/") + path;
}

QString TrelkAppDelegate::getSecureUrl(const QString &path)
{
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
