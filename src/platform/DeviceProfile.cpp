/*
 * Keeps one lazily created profile in a static unique_ptr and answers the device questions from
 * it. The idiom comes from configure() (arguments, then environment) or, when nothing fixed it,
 * from the main window's width in setMainWindow(). A later setIdiom() still replaces it.
 * screenSize() feeds the orientation and the screen bounds, and foundationVersion() decides
 * whether landscape bounds are swapped.
 */
#include "platform/DeviceProfile.h"

#include <QLibraryInfo>
#include <QVersionNumber>
#include <QWidget>

#include <sys/utsname.h>

namespace {
std::unique_ptr<DeviceProfile> &instance()
{
    static std::unique_ptr<DeviceProfile> profile;
    return profile;
}

constexpr int TabletWidth = 768;
} // namespace

DeviceProfile &DeviceProfile::current()
{
    // Created on first use with the defaults: tablet, no window, no overrides.
    if (!instance())
        instance() = std::make_unique<DeviceProfile>();
    return *instance();
}

void DeviceProfile::reset()
{
    // Replaces the object, so references returned earlier by current() refer to the destroyed
    // profile.
    instance() = std::make_unique<DeviceProfile>();
}

bool DeviceProfile::configure(const QStringList &arguments)
{
    // Arguments win over the environment, and --phone over --tablet when both are given.
    if (arguments.contains(QLatin1String("--phone"))) {
        setIdiom(Phone);
        return true;
    }
    if (arguments.contains(QLatin1String("--tablet"))) {
        setIdiom(Pad);
        return true;
    }
    // Trimmed and lowercased, so " Tablet " counts; any other value leaves the idiom open.
    const QString device = qEnvironmentVariable("OSTRADA_DEVICE").trimmed().toLower();
    if (device == QLatin1String("phone")) {
        setIdiom(Phone);
        return true;
    }
    if (device == QLatin1String("tablet")) {
        setIdiom(Pad);
        return true;
    }
    return false;
}

void DeviceProfile::setIdiom(Idiom idiom)
{
    m_idiom = idiom;
    m_idiomFixed = true;
}

void DeviceProfile::setMainWindow(QWidget *window)
{
    m_window = window;
    // A 1024-pixel-wide window gives Pad and a 375-pixel one Phone.
    if (window && !m_idiomFixed)
        setIdiom(window->width() >= TabletWidth ? Pad : Phone);
}

QSize DeviceProfile::screenSize() const
{
    // m_window is a QPointer, so a destroyed window falls back to the default size.
    if (m_window)
        return m_window->size();
    if (m_defaultSize.isValid())
        return m_defaultSize;
    return m_idiom == Phone ? QSize(320, 568) : QSize(768, 1024);
}

// The system-version number the size rules were written against: anything
// above 1047.25 counts as a current system. Derived from the Qt version, so
// that it only ever grows.
double DeviceProfile::foundationVersion() const
{
    if (m_foundationVersion > 0)
        return m_foundationVersion;
    const QVersionNumber qt = QLibraryInfo::version();
    // Qt 6.5 gives 1400 + 600 + 5 = 2005. Even the lowest result, 1400, passes isIOS11OrLater()
    // and exceeds 1047.25, so only setFoundationVersion() brings back the swapped bounds.
    return 1400.0 + qt.majorVersion() * 100 + qt.minorVersion();
}

bool DeviceProfile::isIOS11OrLater() const
{
    return foundationVersion() >= 1400.0;
}

int DeviceProfile::statusBarOrientation() const
{
    const QSize size = screenSize();
    // Strictly wider than tall is landscape; a square screen counts as portrait.
    return size.width() > size.height() ? 3 : 1;
}

QString DeviceProfile::platform() const
{
    if (!m_platform.isEmpty())
        return m_platform;
    struct utsname name = {};
    if (uname(&name) != 0)
        return QString();
    return QString::fromLatin1(name.machine);
}

bool DeviceProfile::hasRetinaDisplay() const
{
    static const QStringList lowResolution = {
        QStringLiteral("iPhone1,1"), QStringLiteral("iPhone1,2"), QStringLiteral("iPhone2,1"),
        QStringLiteral("iPod1,1"),   QStringLiteral("iPod2,1"),   QStringLiteral("iPod3,1")};
    // Any identifier outside the list counts as retina, a desktop machine name or an empty uname
    // result included.
    return !lowResolution.contains(platform());
}

QRectF DeviceProfile::getScreenBoundsForOrientation(int orientation) const
{
    const QSize size = screenSize();
    const bool landscape = orientation == 3 || orientation == 4;
    // On an old version a landscape request gets width and height exchanged: 768x1024 becomes
    // 1024x768.
    if (foundationVersion() <= 1047.25 && landscape)
        return QRectF(0, 0, size.height(), size.width());
    return QRectF(0, 0, size.width(), size.height());
}

QRectF DeviceProfile::getScreenBoundsForCurrentOrientation() const
{
    return getScreenBoundsForOrientation(statusBarOrientation());
}

bool DeviceProfile::isPortrait() const
{
    const int orientation = statusBarOrientation();
    return orientation == 1 || orientation == 2;
}
