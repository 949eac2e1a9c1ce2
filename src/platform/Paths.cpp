/*
 * Works out where the app keeps its files: under the standard desktop locations, or, once a root
 * is set by setRoot or the OSTRADA_ROOT environment variable, under that one folder with Settings,
 * Documents, AppData and tmp beneath it. The root is read once, on first use, under a lock.
 * Temporary and work folders are made with unique names under the temporary base. Work folders
 * also go on a process-wide list until released, so that the app's end can remove the ones still
 * held, and a later start can remove the ones whose process is gone, found by the pid in their
 * name. Name checks decide whether a string is one plain entry name, here or on Windows.
 */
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
#include <csignal>
#include <utility>

#include <sys/types.h>
#include <unistd.h>

namespace {
QMutex rootLock;
// Set by the first read or by setRoot. After that the environment is never read again, so a
// setRoot before first use wins over OSTRADA_ROOT.
bool rootRead = false;
QString rootFolder;

QString currentRoot()
{
    QMutexLocker lock(&rootLock);
    if (!rootRead) {
        rootRead = true;
        // An unset or empty variable leaves rootFolder empty, which every caller reads as "use the
        // standard locations".
        const QString fromEnvironment = qEnvironmentVariable("OSTRADA_ROOT");
        if (!fromEnvironment.isEmpty()) {
            rootFolder = QDir(fromEnvironment).absolutePath();
            // The settings path changes here only when the root comes from the environment. With
            // no root it is left as Qt has it.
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

// Where new temporary folders are made.
QString temporaryBase()
{
    const QString root = currentRoot();
    if (root.isEmpty())
        return QDir::tempPath();
    const QString base = root + QStringLiteral("/tmp");
    QDir().mkpath(base);
    return base;
}

// The folders of work this process made and has not released. Never
// destroyed: the app's end may remove them as the process ends.
struct WorkFolders
{
    QMutex lock;
    QStringList inUse;
};

WorkFolders &workFolders()
{
    static WorkFolders *folders = new WorkFolders;
    return *folders;
}

QString workFolderPrefix()
{
    return applicationFolderName() + QStringLiteral("-work-");
}
} // namespace

void Paths::setRoot(const QString &root)
{
    QMutexLocker lock(&rootLock);
    rootRead = true;
    // An empty root clears it, and settings go back to the generic config location rather than
    // staying under the old root.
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
    // A folder that is already there is returned as it is, and its permissions are not checked.
    if (info.exists() && info.isDir())
        return path;
    if (info.exists())
        throw Exception(QStringLiteral("'Private Documents' exists, and is a file"),
            QStringLiteral("Path: %1").arg(path));
    const QFileDevice::Permissions ownerOnly
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // errno is cleared so that the code reported on failure belongs to mkpath or mkdir and not to
    // some earlier call.
    errno = 0;
    // The parents are made first with default rights. Only the last folder is made readable by its
    // owner alone.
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
    QTemporaryDir folder(
        temporaryBase() + QLatin1Char('/') + applicationFolderName() + QStringLiteral("-XXXXXX"));
    if (!folder.isValid())
        return QString();
    // Without this, QTemporaryDir's destructor would delete the folder on return and leave the
    // caller a path to nothing.
    folder.setAutoRemove(false);
    return folder.path();
}

QString Paths::workFolder()
{
    // For example "Ostrada-work-4321-a1B2c3": the pid lets removeStaleWorkFolders tell whether the
    // maker may still run.
    QTemporaryDir folder(temporaryBase() + QLatin1Char('/') + workFolderPrefix()
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
    if (!folder.isValid())
        return QString();
    folder.setAutoRemove(false);
    WorkFolders &folders = workFolders();
    const QMutexLocker lock(&folders.lock);
    folders.inUse.append(folder.path());
    return folder.path();
}

void Paths::releaseWorkFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    // The folder is deleted from disk even when it is not on the list.
    QDir(folder).removeRecursively();
    WorkFolders &folders = workFolders();
    const QMutexLocker lock(&folders.lock);
    folders.inUse.removeOne(folder);
}

void Paths::removeWorkFoldersInUse()
{
    // Never waits long for work that is stuck while it holds the list.
    WorkFolders &folders = workFolders();
    // Gives up after 100 ms and removes nothing.
    if (!folders.lock.tryLock(100))
        return;
    // The list is taken and emptied under the lock. The slow deletions then run without holding
    // it.
    const QStringList inUse = std::exchange(folders.inUse, {});
    folders.lock.unlock();
    for (const QString &folder : inUse)
        QDir(folder).removeRecursively();
}

int Paths::removeStaleWorkFolders()
{
    const QString prefix = workFolderPrefix();
    const QFileInfoList entries = QDir(temporaryBase())
                                      .entryInfoList({ prefix + QLatin1Char('*') },
                                          QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    int removed = 0;
    for (const QFileInfo &entry : entries) {
        // "<prefix><pid>-XXXXXX", a folder of this user's own.
        const QString rest = entry.fileName().mid(prefix.size());
        const qsizetype dash = rest.indexOf(QLatin1Char('-'));
        bool number = false;
        // For "Ostrada-work-4321-a1B2c3", rest is "4321-a1B2c3", dash is 4 and pid is 4321. The
        // suffix length is 11 - 4 - 1 = 6, so the check passes. With no dash, dash is -1 and the
        // check rejects it.
        const qint64 pid = rest.left(dash).toLongLong(&number);
        if (dash <= 0 || !number || pid <= 0 || rest.size() - dash - 1 != 6 || entry.isSymLink()
            || entry.ownerId() != ::geteuid())
            continue;
        // A process by that number still runs: maybe the one that made it.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        // The folder is only reached when kill answers ESRCH. A process that exists but belongs to
        // someone else (EPERM) counts as alive.
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

bool Paths::isPlainFileName(const QString &name)
{
    // "." and ".." name folders, not entries in one.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Control characters are refused too, besides both slash kinds.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString Paths::entryPath(const QString &folder, const QString &name)
{
    // With no folder the entry is taken relative to the working directory.
    if (folder.isEmpty())
        return QStringLiteral("./") + name;
    // No slash is doubled: "/tmp/" with "a" gives "/tmp/a".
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
    // "..  " trims to "..", which is refused, and "   " trims to nothing, which is refused too.
    if (read.isEmpty() || read == u"." || read == u"..")
        return false;
    // A device name is one with any extension and with spaces before it.
    QStringView base = read.left(read.indexOf(u'.') < 0 ? read.size() : read.indexOf(u'.'));
    // For "con .txt" the base is "con " and trims to "con", so it matches CON and the name is
    // refused.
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
        // "COM1" and "lpt²" are refused. "COM10" has five characters and passes.
        const char16_t digit = base.at(3).unicode();
        if ((digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2'
            || digit == u'\u00B3')
            return false;
    }
    return true;
}
