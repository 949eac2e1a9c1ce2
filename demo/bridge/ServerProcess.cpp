/*
 * Runs a database server's process from start to cleanup: it picks where the server's folder goes,
 * who the server runs as, how its private files are written, and how it is ended once stopped,
 * judged from /proc or by reaping. Folders and server processes handed to endWithUs() are sent as
 * text lines over a socket pair to a helper forked at the first hand-over; released() takes them
 * back. The helper reads those lines until the socket reaches end of file, which happens once this
 * process has ended. It then signals each kept server, forces the ones still running, and removes
 * each kept folder.
 */
#include "demo/bridge/ServerProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// 512 MiB: /dev/shm is used only when at least this much is free to unprivileged users.
constexpr quint64 ShmRoom = quint64(512) << 20;

// The helper process that ends our servers and removes their folders once
// we are gone (endWithUs). It is forked, not started from a program, so
// after fork it makes only calls that are safe in the child of a threaded
// process: system calls on fixed buffers, no allocation, no locks.
namespace Reaper {

// At most this many folders are kept at once; take() drops a new folder when every entry is used.
constexpr int MaxKept = 32;
// Seconds given to each server's own signal before SIGKILL, and then to SIGKILL.
constexpr int PoliteSeconds = 10;
constexpr int ForceSeconds = 5;
// Folders are removed this deep at most (a server's data lies a few
// levels down).
constexpr int MaxDepth = 24;

// One handed-over folder. A pid of 0 means a folder alone, with no server to end. A pidfd of -1
// means signals go by pid.
struct Kept
{
    bool used = false;
    char folder[PATH_MAX] = {};
    pid_t pid = 0;
    int pidfd = -1;
    int signal = 0;
};

// The child's own: its copy of this memory, written only after fork.
Kept kept[MaxKept];

// Answers the number at *text and moves past it; -1 when there is none.
long readNumber(const char **text)
{
    // Starts at -1 so that text with no digit answers -1. For example, "123 15 /x" answers 123 and
    // leaves the text at "15 /x".
    long value = -1;
    for (; **text >= '0' && **text <= '9'; ++*text) {
        if (value > 1000 * 1000 * 1000)
            return -1; // no process id or signal is this large
        value = (value < 0 ? 0 : value * 10) + (**text - '0');
    }
    if (**text == ' ')
        ++*text;
    return value;
}

Kept *find(const char *folder)
{
    for (Kept &entry : kept) {
        if (entry.used && std::strcmp(entry.folder, folder) == 0)
            return &entry;
    }
    return nullptr;
}

void forget(Kept *entry)
{
    if (entry->pidfd >= 0)
        ::close(entry->pidfd);
    *entry = Kept();
}

// "F folder", "P pid signal folder", "R folder"
void take(const char *line)
{
    const char kind = line[0];
    if (kind == '\0' || line[1] != ' ')
        return;
    const char *text = line + 2;
    long pid = 0;
    long signal = 0;
    if (kind == 'P') {
        pid = readNumber(&text);
        signal = readNumber(&text);
        if (pid <= 0 || signal <= 0)
            return;
    }
    if (text[0] != '/' || std::strlen(text) >= PATH_MAX)
        return;
    // 'F' or 'P' for a folder already kept reuses its entry. 'R' frees it, closing its pidfd.
    Kept *entry = find(text);
    if (kind == 'R') {
        if (entry)
            forget(entry);
        return;
    }
    if (!entry) {
        for (Kept &free : kept) {
            if (!free.used) {
                entry = &free;
                break;
            }
        }
        if (!entry)
            return;
        entry->used = true;
        std::strcpy(entry->folder, text);
    }
    if (kind == 'P') {
        // A repeated 'P' replaces the server, so the pidfd of the previous one is closed here.
        if (entry->pidfd >= 0)
            ::close(entry->pidfd);
        entry->pid = pid_t(pid);
        entry->signal = int(signal);
#ifdef SYS_pidfd_open
        // A pidfd names the process itself, so a later signal cannot reach another process that
        // reused the pid. When pidfd_open is missing or fails, the value is -1 and send() and
        // ended() fall back to the pid.
        entry->pidfd = int(::syscall(SYS_pidfd_open, entry->pid, 0));
#endif
    }
}

void send(const Kept &entry, int signal)
{
#ifdef SYS_pidfd_send_signal
    if (entry.pidfd >= 0) {
        ::syscall(SYS_pidfd_send_signal, entry.pidfd, signal, nullptr, 0);
        return;
    }
#endif
    ::kill(entry.pid, signal);
}

bool ended(const Kept &entry)
{
    // A pidfd turns readable once its process has exited. Polling with a timeout of 0 only looks
    // and does not wait.
    if (entry.pidfd >= 0) {
        pollfd watched { entry.pidfd, POLLIN, 0 };
        return ::poll(&watched, 1, 0) > 0;
    }
    return ::kill(entry.pid, 0) != 0 && errno == ESRCH;
}

// Waits up to `seconds` for every server to end; whether they all did.
bool waitForAll(int seconds)
{
    // Polls every 50 ms. For example, 10 seconds gives 200 rounds.
    for (int round = 0; round < seconds * 20; ++round) {
        bool all = true;
        for (const Kept &entry : kept)
            all = all && (!entry.used || entry.pid <= 0 || ended(entry));
        if (all)
            return true;
        const timespec pause { 0, 50 * 1000 * 1000 };
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

// Removes what the folder open as `dir` holds, and closes it. Passes are
// repeated, as removing entries while the folder is read may skip some.
void empty(int dir, int depth)
{
    // Uses getdents64 on a buffer on the stack instead of readdir, which may allocate. The limits
    // of 64 passes and of the depth bound the work and the stack at 4 KiB a level.
    alignas(8) char buffer[4096];
    for (int pass = 0; pass < 64; ++pass) {
        bool found = false;
        ::lseek(dir, 0, SEEK_SET);
        for (;;) {
            const long read = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
            if (read <= 0)
                break;
            for (long at = 0; at < read;) {
                const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
                at += entry->d_reclen;
                const char *name = entry->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                    continue;
                found = true;
                // unlinkat with flag 0 removes files and symbolic links. Only a folder fails with
                // EISDIR, and only then does the code open and empty it.
                if (::unlinkat(dir, name, 0) == 0 || errno != EISDIR || depth <= 0)
                    continue;
                // O_NOFOLLOW makes the open fail when the name has become a symbolic link since it
                // was read.
                const int sub = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
                if (sub >= 0)
                    empty(sub, depth - 1);
                ::unlinkat(dir, name, AT_REMOVEDIR);
            }
        }
        if (!found)
            break;
    }
    ::close(dir);
}

void remove(const char *folder)
{
    const int dir = ::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (dir < 0)
        return;
    empty(dir, MaxDepth);
    ::rmdir(folder);
}

// The child: reads hand-overs from `channel` until our end closes it.
[[noreturn]] void run(int channel)
{
    ::setsid();
    // setsid() has already put the helper in its own session. Ignoring these signals also keeps it
    // alive through a kill sent to the group or a closed terminal.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE })
        ::sigaction(signal, &ignore, nullptr);
    // A forked child inherits the signal mask of the forking thread, so the mask is cleared here.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Nothing of ours stays open in it: neither a test runner reading our
    // output nor a port we listen on waits for it.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::dup2(channel, 3);
    ::close_range(4, ~0U, 0);

    // Holds one full line "P pid signal folder" plus a partial next one. It is static, so the
    // large buffer does not sit on the stack.
    static char buffer[PATH_MAX + 64];
    size_t used = 0;
    for (;;) {
        const ssize_t read = ::read(3, buffer + used, sizeof buffer - 1 - used);
        if (read < 0 && errno == EINTR)
            continue;
        // A read of 0 is end of file: every copy of our end has closed, which is how this
        // process's end, a SIGKILL included, reaches the helper.
        if (read <= 0)
            break;
        used += size_t(read);
        size_t start = 0;
        for (size_t i = 0; i < used; ++i) {
            if (buffer[i] != '\n')
                continue;
            buffer[i] = '\0';
            take(buffer + start);
            start = i + 1;
        }
        // A line without its newline yet moves to the front, to be completed by the next read.
        std::memmove(buffer, buffer + start, used - start);
        used -= start;
        if (used == sizeof buffer - 1)
            used = 0; // a line too long for any folder
    }

    // Ending happens in order: each server gets its own signal, SIGKILL goes to those that outlive
    // PoliteSeconds, and only then are the folders removed.
    for (const Kept &entry : kept) {
        if (entry.used && entry.pid > 0)
            send(entry, entry.signal);
    }
    if (!waitForAll(PoliteSeconds)) {
        for (const Kept &entry : kept) {
            if (entry.used && entry.pid > 0 && !ended(entry))
                send(entry, SIGKILL);
        }
        waitForAll(ForceSeconds);
    }
    for (const Kept &entry : kept) {
        if (entry.used)
            remove(entry.folder);
    }
    ::_exit(0);
}

// Serialises the fork and the writes, so that lines from different threads never interleave on the
// socket.
std::mutex mutex;
// Our end of the channel to the helper; -1 before it is forked, -2 when it
// could not be.
int channel = -1;

// Sends one hand-over, forking the helper first when `start` is set.
void tell(const QByteArray &line, bool start)
{
    const std::lock_guard lock(mutex);
    if (channel == -1 && start) {
        int ends[2];
        // Set before trying, so that a failed socketpair or fork is never retried; every later
        // tell() then drops its line.
        channel = -2;
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        const pid_t pid = ::fork();
        // The child never returns from run().
        if (pid == 0) {
            ::close(ends[0]);
            run(ends[1]);
        }
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            return;
        }
        channel = ends[0];
    }
    if (channel < 0)
        return;
    // send() may write part of a line, so the loop goes on from where it stopped. MSG_NOSIGNAL
    // turns a helper that is gone into an error instead of a SIGPIPE. On failure the rest of the
    // line is dropped.
    qsizetype sent = 0;
    while (sent < line.size()) {
        const ssize_t written
            = ::send(channel, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        sent += written;
    }
}

QByteArray folderLine(char kind, const QString &folder)
{
    // The absolute, cleaned path makes an 'R' line match the 'F' or 'P' entry it releases. For
    // example, "d/../x" run from /tmp gives "F /tmp/x\n". A line break would split the line, and
    // PATH_MAX is also take()'s limit.
    const QByteArray name = QDir::cleanPath(QDir(folder).absolutePath()).toLocal8Bit();
    if (name.contains('\n') || name.size() >= PATH_MAX)
        return {};
    return QByteArray(1, kind) + ' ' + name + '\n';
}

} // namespace Reaper

} // namespace

QString ServerProcess::baseFolder()
{
    struct statvfs room = {};
    // The room counted is the blocks free to unprivileged users times the fragment size.
    if (::access("/dev/shm", W_OK | X_OK) == 0 && ::statvfs("/dev/shm", &room) == 0
        && quint64(room.f_bavail) * room.f_frsize >= ShmRoom)
        return QStringLiteral("/dev/shm");
    return QDir::tempPath();
}

QString ServerProcess::osUser()
{
    const passwd *entry = ::getpwuid(::geteuid());
    // Falls back to $USER when the effective uid has no passwd entry.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : qEnvironmentVariable("USER");
}

bool ServerProcess::runAs(const char *systemUser, RunAs *who, QString *error)
{
    *who = RunAs();
    who->name = osUser();
    // When this process is not root, the server runs as this process's own user and nothing
    // changes.
    if (::geteuid() != 0)
        return true;
    const passwd *entry = ::getpwnam(systemUser);
    if (!entry) {
        *error = QStringLiteral("The server is not run as root, and there is no `%1` system "
                                "user to run it (scripts/install-deps.sh makes it).")
                     .arg(QLatin1String(systemUser));
        return false;
    }
    who->change = true;
    who->uid = entry->pw_uid;
    who->gid = entry->pw_gid;
    who->name = QString::fromLocal8Bit(entry->pw_name);
    return true;
}

bool ServerProcess::becomeUser(const RunAs &who)
{
    if (!who.change)
        return true;
    // The order matters: supplementary groups and the gid can only be changed while still root, so
    // setuid() comes last.
    return ::setgroups(0, nullptr) == 0 && ::setgid(who.gid) == 0 && ::setuid(who.uid) == 0;
}

bool ServerProcess::giveTo(const RunAs &who, const QString &path, mode_t mode, QString *error)
{
    const QByteArray name = path.toLocal8Bit();
    if ((who.change && ::chown(name.constData(), who.uid, who.gid) != 0)
        || ::chmod(name.constData(), mode) != 0) {
        *error = QStringLiteral("Cannot give %1 to %2: %3")
                     .arg(path, who.name, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

QByteArray ServerProcess::randomSecret()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

bool ServerProcess::writePrivate(
    const QString &path, const QByteArray &bytes, const RunAs &who, QString *error)
{
    QSaveFile file(path);
    // Owner only from the start: the bytes are never readable by others,
    // not even while they are written.
    if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    // Ownership goes to the server's user after the commit, and the mode stays 0600.
    return !who.change || giveTo(who, path, 0600, error);
}

bool ServerProcess::runsOn(pid_t pid, const QString &folder)
{
    if (pid <= 0 || folder.isEmpty())
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    // The command name in parentheses may itself hold ')' or spaces, so the state field is read
    // two bytes after the last ')'. Z marks a zombie.
    const qsizetype name = fields.lastIndexOf(')');
    if (name < 0 || fields.mid(name + 2, 1) == "Z")
        return false;
    QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // Arguments are separated by zero bytes, so this looks for the folder anywhere in the command
    // line.
    return command.open(QIODevice::ReadOnly) && command.readAll().contains(folder.toLocal8Bit());
}

bool ServerProcess::waitForEnd(pid_t pid, const QString &folder, bool child, int seconds)
{
    QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        if (child) {
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            // ECHILD means there is nothing left to reap: the process was reaped elsewhere or is
            // not our child.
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
    // If the first signal cannot be sent, for example because the process is already gone, there
    // is nothing to wait for.
    if (::kill(pid, politeSignal) != 0)
        return;
    if (!waitForEnd(pid, folder, child, seconds)) {
        ::kill(pid, forceSignal);
        // The outcome of this last wait is not checked.
        waitForEnd(pid, folder, child, 5);
    }
}

bool ServerProcess::copyFolder(const QString &from, const QString &to, int seconds, QString *error)
{
    QProcess copy;
    copy.setProcessChannelMode(QProcess::MergedChannels);
    // cp -a keeps the modes, links and, for root, owners. The merged channels put its error
    // message into the text read afterwards.
    copy.start(QStringLiteral("cp"), { QStringLiteral("-a"), from, to });
    if (copy.waitForFinished(seconds * 1000) && copy.exitStatus() == QProcess::NormalExit
        && copy.exitCode() == 0)
        return true;
    *error = QStringLiteral("Cannot copy %1 to %2: %3")
                 .arg(from, to, QString::fromLocal8Bit(copy.readAll()).trimmed());
    return false;
}

bool ServerProcess::ownFolder(const QString &folder, const QString &prefix)
{
    // Only the last component of the path is checked against the prefix.
    return QFileInfo(folder).fileName().startsWith(prefix) && QDir(folder).exists();
}

QJsonObject ServerProcess::readState(const QString &stateFile)
{
    QFile file(stateFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file that cannot be read, or that does not hold a JSON object, gives an empty object.
    return QJsonDocument::fromJson(file.readAll()).object();
}

void ServerProcess::endWithUs(const QString &folder)
{
    const QByteArray line = Reaper::folderLine('F', folder);
    if (!line.isEmpty())
        Reaper::tell(line, true);
}

void ServerProcess::endWithUs(const QString &folder, pid_t pid, int signal)
{
    const QByteArray line = Reaper::folderLine('P', folder);
    if (!line.isEmpty())
        Reaper::tell(
            "P " + QByteArray::number(pid) + ' ' + QByteArray::number(signal) + ' ' + line.mid(2),
            true);
}

void ServerProcess::released(const QString &folder)
{
    const QByteArray line = Reaper::folderLine('R', folder);
    // start is false, so a release never forks the helper just to take back a folder that was
    // never handed over.
    if (!line.isEmpty())
        Reaper::tell(line, false);
}
