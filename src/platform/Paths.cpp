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
