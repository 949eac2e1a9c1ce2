/*
 * Implements the shared debug log. The log-file path is guarded by a mutex and defaults to the
 * Documents folder; logToFile() points descriptor 2 at that file. Every line is built by line():
 * timestamp, application name, process id and redacted text. logMessage, logError and logException
 * write through the C stream only while the switch installed by setDebugSwitch answers true.
 * logWithoutLocks skips both the switch and the stream.
 */
#include "platform/DebugHelper.h"

#include "platform/Error.h"
#include "platform/Exception.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Guards m_logFile only; logToFile() takes it through logFile() and releases it before opening the
// file.
QMutex fileLock;
} // namespace

DebugHelper *DebugHelper::singleton()
{
    static DebugHelper instance;
    return &instance;
}

QString DebugHelper::logFile() const
{
    QMutexLocker lock(&fileLock);
    // A non-empty override wins, so setLogFile(QString()) restores the Documents default.
    if (!m_logFile.isEmpty())
        return m_logFile;
    return QDir(Paths::documentsDirectory()).filePath(QStringLiteral("debug.log"));
}

void DebugHelper::setLogFile(const QString &path)
{
    QMutexLocker lock(&fileLock);
    m_logFile = path;
}

bool DebugHelper::logToFile()
{
    const QString path = logFile();
    // open() with O_CREAT creates the file but not missing parent folders, so those come first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The native file-name encoding, not ASCII: a home folder with accented
    // letters must still get its log.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // An older file may have been created with wider rights.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    // Text still buffered in the C stream belongs to the old target and must reach it before
    // descriptor 2 changes.
    std::fflush(stderr);
    // Putting the file under descriptor 2 is what reopening the stream does,
    // but it can never leave the process without a standard error stream,
    // and it also catches writes that bypass the C stream.
    const bool ok = ::dup2(fd, STDERR_FILENO) >= 0;
    ::close(fd);
    // Unbuffered only once the redirection worked, so every later fwrite reaches the file at once
    // and no line waits in a buffer when the process dies.
    if (ok)
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    return ok;
}

void DebugHelper::quietLogging()
{
    QLoggingCategory::setFilterRules(
        QStringLiteral("ostrada.*.debug=false\nqt.webenginecontext.info=false"));
}

void DebugHelper::deleteLogFile()
{
    QFile::remove(logFile());
}

namespace {
QMutex switchLock;
std::function<bool()> &debugSwitch()
{
    static std::function<bool()> source;
    return source;
}
} // namespace

void DebugHelper::setDebugSwitch(std::function<bool()> source)
{
    QMutexLocker lock(&switchLock);
    debugSwitch() = std::move(source);
}

bool DebugHelper::debugEnabled()
{
    // Copied under the lock and called after it is released, so a slow source, or one that logs or
    // replaces the switch, cannot block on switchLock.
    std::function<bool()> source;
    {
        QMutexLocker lock(&switchLock);
        source = debugSwitch();
    }
    return source && source();
}

QByteArray DebugHelper::line(const QString &text)
{
    const QString stamp
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const QString name = QCoreApplication::applicationName().isEmpty()
        ? QStringLiteral("Ostrada")
        : QCoreApplication::applicationName();
    // Gives "<stamp> <name>[<pid>] <text>" plus a newline in the local 8-bit encoding. Redaction
    // happens here, so logWithoutLocks hides credentials too.
    return QStringLiteral("%1 %2[%3] %4\n")
        .arg(stamp, name)
        .arg(QCoreApplication::applicationPid())
        .arg(redact(text))
        .toLocal8Bit();
}

void DebugHelper::write(const QString &text)
{
    const QByteArray bytes = line(text);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void DebugHelper::logWithoutLocks(const QString &text)
{
    const QByteArray bytes = line(text);
    qsizetype at = 0;
    // ::write may take fewer bytes than asked: 40 of a 100-byte line leaves at = 40 and a second
    // call for the remaining 60.
    while (at < bytes.size()) {
        const ssize_t written
            = ::write(STDERR_FILENO, bytes.constData() + at, size_t(bytes.size() - at));
        if (written < 0 && errno == EINTR)
            continue;
        // Any other error, or a write of zero bytes, drops the rest of the line rather than
        // looping forever.
        if (written <= 0)
            return;
        at += written;
    }
}

void DebugHelper::logMessage(const QString &text)
{
    if (text.isNull() || !debugEnabled())
        return;
    write(text);
}

void DebugHelper::logError(const Error &error, bool unhandled)
{
    // A default-constructed Error is invalid, meaning no error, so nothing is logged.
    if (!error || !debugEnabled())
        return;
    write((unhandled ? QStringLiteral("Unhandled Crash: %1") : QStringLiteral("Crash: %1"))
              .arg(describe(error)));
}

void DebugHelper::logException(const Exception &exception, bool unhandled)
{
    if (!debugEnabled())
        return;
    const QString text = QStringLiteral("%1: %2").arg(exception.name(), exception.reason());
    write((unhandled ? QStringLiteral("Unhandled Crash: %1") : QStringLiteral("Crash: %1"))
              .arg(text));
    write(QStringLiteral("Stack Trace: (\n%1\n)")
              .arg(exception.callStackSymbols().join(QLatin1Char('\n'))));
}

QString DebugHelper::describe(const Error &error)
{
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"")
        .arg(error.domain())
        .arg(error.code())
        .arg(error.localizedDescription());
}

QString DebugHelper::redact(const QString &text)
{
    // key=value, key: value and "key":"value" forms of the usual credential
    // names, as they appear in URLs, JSON and messages.
    static const QRegularExpression secret(
        QStringLiteral("(\\b[\\w-]*(?:password|passwd|pwd|token|secret|apikey|api_key)[\\w-]*)"
                       "(\"?\\s*[:=]\\s*\"?)"
                       "([^\"&\\s,;}]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    // "api_key": "abc" keeps the name and separator groups and becomes "api_key": "***";
    // access_token=xyz&x=1 becomes access_token=***&x=1. A value ends at a quote, &, whitespace,
    // comma, semicolon or closing brace.
    result.replace(secret, QStringLiteral("\\1\\2***"));
    return result;
}
