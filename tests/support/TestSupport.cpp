#include "support/TestSupport.h"

#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"
#include "platform/DeviceProfile.h"
#include "platform/Paths.h"

#include <QSettings>

void useFreshAppRoot(const QString &root)
{
    Paths::setRoot(root);
    Preferences::clearRegisteredDefaults();
    DeviceProfile::reset();
    QSettings().setValue(QLatin1String(TrelkAppDelegate::VendorBaseAddressKey),
                         QStringLiteral("http://127.0.0.1:1/"));
    qunsetenv(TrelkAppDelegate::VendorBaseAddressVariable);
}
