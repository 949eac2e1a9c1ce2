#include "platform/Paths.h"

#include "platform/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

namespace {
QMutex rootLock;
bool rootRead = false;
QString rootFolder;

QString currentRoot()
{
    QMutexLocker lock(&rootLock);
    if (!rootRead) {
        rootRead = true;
        const QString fromEnvironment = qEnvironmentVariable("OSTRADA_ROOT");
        if (!fromEnvironment.isEmpty()) {
            rootFolder = QDir(fromEnvironment).absolutePath();
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                rootFolder + QStringLiteral("/Settings"));
        }
    }
    return rootFolder;
}

QString applicationFolderName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Ostrada") : name;
}
} // namespace

void Paths::setRoot(const QString &root)
{
    QMutexLocker lock(&rootLock);
    rootRead = true;
    rootFolder = root.isEmpty() ? QString() : QDir(root).absolutePath();
    const QString settingsFolder = rootFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        : rootFolder + QStringLiteral("/Settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
}

QString Paths::root()
{
    return currentRoot();
}

QString Paths::documentsDirectory()
{
    const QString root = currentRoot();
    const QString path = root.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/')
            + applicationFolderName()
        : root + QStringLiteral("/Documents");
    QDir().mkpath(path);
    return path;
}

QString Paths::applicationDataDirectory()
{
    const QString root = currentRoot();
    return root.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                          : root + QStringLiteral("/AppData");
}

QString Paths::privateDocumentsDirectory()
{
    const QString path = applicationDataDirectory() + QStringLiteral("/Private Documents");
    const QFileInfo info(path);
    if (info.exists() && info.isDir())
        return path;
    if (info.exists())
        throw Exception(QStringLiteral("'Private Documents' exists, and is a file"),
            QStringLiteral("Path: %1").arg(path));
    const QFileDevice::Permissions ownerOnly
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    errno = 0;
    if (!QDir().mkpath(applicationDataDirectory()) || !QDir().mkdir(path, ownerOnly)) {
        const int error = errno;
        // A parallel start may have made it in the meantime.
        if (QFileInfo(path).isDir())
            return path;
        throw Exception(QStringLiteral("Failed creating directory"),
            QStringLiteral("[%1], %2").arg(path, qt_error_string(error)));
    }
    return path;
}

QString Paths::temporaryFolder()
{
    const QString root = currentRoot();
    QString base = QDir::tempPath();
    if (!root.isEmpty()) {
        base = root + QStringLiteral("/tmp");
        QDir().mkpath(base);
    }
    QTemporaryDir folder(
        base + QLatin1Char('/') + applicationFolderName() + QStringLiteral("-XXXXXX"));
    if (!folder.isValid())
        return QString();
    folder.setAutoRemove(false);
    return folder.path();
}

bool Paths::isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString Paths::entryPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return QStringLiteral("./") + name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool Paths::isPlainWindowsFileName(const QString &name)
{
    if (!isPlainFileName(name) || name.contains(QLatin1Char(':')))
        return false;
    // Windows drops a name's trailing dots and spaces: "x. " is "x", and
    // ".. " is the folder above.
    qsizetype end = name.size();
    while (end > 0 && (name.at(end - 1) == u'.' || name.at(end - 1) == u' '))
        --end;
    const QStringView read = QStringView(name).left(end);
    if (read.isEmpty() || read == u"." || read == u"..")
        return false;
    // A device name is one with any extension and with spaces before it.
    QStringView base = read.left(read.indexOf(u'.') < 0 ? read.size() : read.indexOf(u'.'));
    while (!base.isEmpty() && base.back() == u' ')
        base.chop(1);
    static const QStringList devices { QStringLiteral("CON"), QStringLiteral("PRN"),
        QStringLiteral("AUX"), QStringLiteral("NUL"), QStringLiteral("CONIN$"),
        QStringLiteral("CONOUT$") };
    for (const QString &device : devices) {
        if (base.compare(device, Qt::CaseInsensitive) == 0)
            return false;
    }
    // COM and LPT with one digit, the superscript ones included.
    if (base.size() == 4
        && (base.left(3).compare(u"COM", Qt::CaseInsensitive) == 0
            || base.left(3).compare(u"LPT", Qt::CaseInsensitive) == 0)) {
        const char16_t digit = base.at(3).unicode();
        if ((digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2'
            || digit == u'\u00B3')
            return false;
    }
    return true;
}
