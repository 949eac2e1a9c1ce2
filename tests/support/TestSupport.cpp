#include "support/TestSupport.h"

#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"
#include "platform/AlertCenter.h"
#include "platform/DeviceProfile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QPixmap>
#include <QSettings>
#include <QWidget>

void useFreshAppRoot(const QString &root)
{
    Paths::setRoot(root);
    Preferences::clearRegisteredDefaults();
    DeviceProfile::reset();
    QSettings().setValue(QLatin1String(TrelkAppDelegate::VendorBaseAddressKey),
        QStringLiteral("http://127.0.0.1:1/"));
    qunsetenv(TrelkAppDelegate::VendorBaseAddressVariable);
}

QString pictureFolder()
{
    return qEnvironmentVariable("OSTRADA_GRAB_DIR");
}

bool savePicture(QWidget *widget, const QString &file)
{
    const QString folder = pictureFolder();
    if (folder.isEmpty())
        return true;
    const QString path = QDir(folder).filePath(file);
    if (!widget || !QDir().mkpath(folder) || !widget->grab().save(path))
        return false;
    qInfo("picture: %s", qPrintable(path));
    return true;
}

QStringList alertTexts()
{
    QStringList texts;
    for (const Alert *alert : AlertCenter::instance()->visibleAlerts())
        texts << alert->title + QStringLiteral(": ") + alert->message;
    return texts;
}
