#include "demo/bridge/ServerProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr quint64 ShmRoom = quint64(512) << 20;

} // namespace

QString ServerProcess::baseFolder()
{
    struct statvfs room = {};
    if (::access("/dev/shm", W_OK | X_OK) == 0 && ::statvfs("/dev/shm", &room) == 0
        && quint64(room.f_bavail) * room.f_frsize >= ShmRoom)
        return QStringLiteral("/dev/shm");
    return QDir::tempPath();
}

QString ServerProcess::osUser()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : qEnvironmentVariable("USER");
}

bool ServerProcess::runsOn(pid_t pid, const QString &folder)
{
    if (pid <= 0 || folder.isEmpty())
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    const qsizetype name = fields.lastIndexOf(')');
    if (name < 0 || fields.mid(name + 2, 1) == "Z")
        return false;
    QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return command.open(QIODevice::ReadOnly) && command.readAll().contains(folder.toLocal8Bit());
}

bool ServerProcess::waitForEnd(pid_t pid, const QString &folder, bool child, int seconds)
{
    QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        if (child) {
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid || (done < 0 && errno == ECHILD))
                return true;
        } else if (!runsOn(pid, folder)) {
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}

void ServerProcess::terminate(
    pid_t pid, const QString &folder, bool child, int politeSignal, int forceSignal, int seconds)
{
    if (::kill(pid, politeSignal) != 0)
        return;
    if (!waitForEnd(pid, folder, child, seconds)) {
        ::kill(pid, forceSignal);
        waitForEnd(pid, folder, child, 5);
    }
}

bool ServerProcess::ownFolder(const QString &folder, const QString &prefix)
{
    return QFileInfo(folder).fileName().startsWith(prefix) && QDir(folder).exists();
}

QJsonObject ServerProcess::readState(const QString &stateFile)
{
    QFile file(stateFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}
