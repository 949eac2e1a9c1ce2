#include "TestSupport.h"

#include "DeviceProfile.h"
#include "Paths.h"
#include "Preferences.h"
#include "TrelkAppDelegate.h"

#include <QSettings>

void useFreshAppRoot(const QString &root)
{
    Paths::setRoot(root);
    Preferences::clearRegisteredDefaults();
    DeviceProfile::reset();
    QSettings().setValue(QLatin1String(TrelkAppDelegate::VendorBaseAddressKey),
                         QStringLiteral("http://127.0.0.1:1/"));
}
