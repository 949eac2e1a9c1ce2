/*
 * Files a crash report when a fatal signal arrives or a C++ exception goes uncaught, and shows
 * such reports at the next start. InstallCrashHandlers fills reportPrefix from the report folder,
 * warms up backtrace() and installs OnSignal and the terminate handler. OnSignal then writes with
 * raw write() calls only, while OnUncaughtException may allocate to name the exception. Both share
 * crashCount, so one run files at most maximumReports reports between them, numbered from 1. At
 * the next start showPendingReport reads each file, parseReport turns its "key: value" lines and
 * backtrace into a reason and details, and one UncaughtExceptionHandler per report shows an alert
 * and deletes itself once answered.
 */
#include "core/UncaughtExceptionHandler.h"

#include "platform/DebugHelper.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/SignalStack.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MailHelper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <typeinfo>
#include <unistd.h>

namespace {
// Everything the signal handler touches is prepared before any crash: it may
// not allocate, lock or call into Qt.
std::atomic<int> crashCount { 0 };
// Filled only by InstallCrashHandlers, before any handler is installed, so the signal handler
// reads it without a lock.
char reportPrefix[PATH_MAX] = {}; // "<folder>/crash-<pid>-"; empty: no reports
// The signals OnSignal is installed for; SIGPIPE is handled apart, by being ignored.
constexpr int fatalSignals[] = { SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS };

// Guards only the folder setting; no signal path ever takes it.
QMutex folderLock;
// A function-local static, so the string is built on first use and not during static
// initialisation.
QString &folderSetting()
{
    static QString folder;
    return folder;
}

// Must match the ".crash" literal that openReport appends, or showPendingReport would not list the
// files.
const QString reportSuffix = QStringLiteral(".crash");

// --- async-signal-safe report writing ---------------------------------------

size_t textLength(const char *text)
{
    // Counts bytes up to the terminating NUL with no library call; the text must be
    // NUL-terminated.
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

void writeAll(int fd, const char *data, size_t size)
{
    // write() may store fewer bytes than asked, hence the loop; an interrupted call (EINTR) is
    // retried, while any other error or a zero write drops the rest silently.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= size_t(written);
    }
}

void writeText(int fd, const char *text)
{
    writeAll(fd, text, textLength(text));
}

// Writes text on one line: line breaks would be read as the next field.
void writeLine(int fd, const char *text)
{
    // Each byte goes out with its own write() call, and a line break becomes a space, so
    // "bad\nvalue" is filed as "bad value" and parseReport still reads it as one field.
    for (const char *p = text; *p; ++p)
        writeAll(fd, *p == '\n' || *p == '\r' ? " " : p, 1);
}

// Decimal digits of a non-negative number into `out` (at least 21 bytes).
void formatNumber(long long value, char *out)
{
    char digits[21];
    int n = 0;
    // Negatives are clamped to 0, so `out` always holds digits only.
    if (value < 0)
        value = 0;
    // A do-while, so 0 still yields "0"; at most 20 digits are kept, which covers any long long.
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 20);
    // The digits were built last first: 407 is held as "704" and copied back as "407".
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    out[n] = '\0';
}

void writeNumber(int fd, long long value)
{
    char text[21];
    formatNumber(value, text);
    writeText(fd, text);
}

// Opens report file number `count`, or answers -1.
int openReport(int count)
{
    // An empty prefix means reports are off.
    if (!reportPrefix[0])
        return -1;
    char path[PATH_MAX];
    char number[21];
    formatNumber(count, number);
    size_t length = textLength(reportPrefix);
    const size_t numberLength = textLength(number);
    // Leaves room for the number and ".crash" with its NUL (7 bytes): prefix "/r/crash-42-" and
    // count 3 give "/r/crash-42-3.crash".
    if (length + numberLength + 7 > sizeof path)
        return -1;
    std::memcpy(path, reportPrefix, length);
    std::memcpy(path + length, number, numberLength);
    length += numberLength;
    std::memcpy(path + length, ".crash", 7);
    // With O_EXCL the open fails, giving -1, when a file of that name exists, so an earlier report
    // is never overwritten; the file is readable and writable by its owner only.
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

void writeHeader(int fd, const char *kind)
{
    // Each header line is a "key: value" pair that parseReport splits at the first ": ".
    writeText(fd, "Ostrada crash report\nkind: ");
    writeText(fd, kind);
    writeText(fd, "\npid: ");
    writeNumber(fd, ::getpid());
    writeText(fd, "\ntime: ");
    // Seconds since the epoch; parseReport turns it into an ISO date.
    writeNumber(fd, ::time(nullptr));
    writeText(fd, "\n");
}

void writeBacktrace(int fd, int skip)
{
    void *frames[128];
    const int count = ::backtrace(frames, 128);
    writeText(fd, "backtrace:\n");
    // `skip` drops the leading frames, those of the reporting code; backtrace_symbols_fd writes
    // one frame per line straight to the descriptor.
    if (count > skip)
        ::backtrace_symbols_fd(frames + skip, count - skip, fd);
}

void restoreDefault(int signal)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    // With SIG_DFL the next delivery of the signal takes the system's default action and no longer
    // reaches OnSignal.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// --- uncaught C++ exceptions --------------------------------------------------

std::string demangled(const char *mangled)
{
    // A null type name is filed as "unknown".
    if (!mangled)
        return "unknown";
    int status = 0;
    // __cxa_demangle returns a malloc'd string; on failure status is non-zero and the mangled name
    // is kept as it stands, and freeing null does nothing.
    char *readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return result;
}

[[noreturn]] void terminateHandler()
{
    // current_exception() is null when terminate was called with no active exception, which
    // OnUncaughtException files as such.
    OnUncaughtException(std::current_exception());
}

// --- reading a report at the next start ----------------------------------------

struct Report
{
    // The one-line cause that becomes the alert's message.
    QString reason;
    // The crash time as an ISO date line, if the report had one, then the stack lines.
    QString details;
};

Report parseReport(const QByteArray &text)
{
    QMap<QString, QString> fields;
    QStringList stack;
    // Once the "backtrace:" line is seen, every later non-empty line is a stack frame, even one
    // holding ": ".
    bool inStack = false;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (inStack) {
            if (!line.isEmpty())
                stack.append(line);
            continue;
        }
        if (line == QLatin1String("backtrace:")) {
            inStack = true;
            continue;
        }
        // Split at the first ": "; a line without one, or starting with it, is dropped, and a
        // repeated key keeps its last value.
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon > 0)
            fields.insert(line.left(colon), line.mid(colon + 2));
    }

    Report report;
    // For "signal: 11" and "name: SIGSEGV" the reason is SignalRaised("11") followed by "
    // (SIGSEGV)".
    if (fields.value(QStringLiteral("kind")) == QLatin1String("signal")) {
        const QString number = fields.value(QStringLiteral("signal"));
        report.reason = LocalizedStrings::SignalRaised(number);
        const QString name = fields.value(QStringLiteral("name"));
        if (!name.isEmpty())
            report.reason += QStringLiteral(" (%1)").arg(name);
    } else {
        const QString type = fields.value(QStringLiteral("type"));
        const QString reason = fields.value(QStringLiteral("reason"));
        // Type "std::runtime_error" with reason "bad" gives "std::runtime_error: bad"; an empty
        // reason leaves the type alone.
        report.reason = reason.isEmpty() ? type : QStringLiteral("%1: %2").arg(type, reason);
    }
    bool ok = false;
    // A missing or non-numeric time leaves details with the stack only.
    const qint64 seconds = fields.value(QStringLiteral("time")).toLongLong(&ok);
    if (ok)
        report.details
            = QDateTime::fromSecsSinceEpoch(seconds).toString(Qt::ISODate) + QLatin1Char('\n');
    report.details += stack.join(QLatin1Char('\n'));
    return report;
}
} // namespace

void InstallCrashHandlers()
{
    // Read once here: a later setReportFolder call does not move where this run files reports.
    const QString folder = UncaughtExceptionHandler::reportFolder();
    // Cleared first, so a call that cannot make the folder leaves no prefix from before.
    reportPrefix[0] = '\0';
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray prefix = QFile::encodeName(QDir(folder).filePath(
            QStringLiteral("crash-%1-").arg(QCoreApplication::applicationPid())));
        // 32 bytes are kept free for the number (up to 20 digits) and ".crash" with its NUL; a
        // longer prefix is not copied and reports stay off. The +1 copies the NUL that ends
        // constData().
        if (prefix.size() + 32 < qsizetype(sizeof reportPrefix))
            std::memcpy(reportPrefix, prefix.constData(), size_t(prefix.size()) + 1);
    }

    // The first backtrace() loads the unwinder, which allocates: do it now,
    // not in a signal handler.
    void *warmUp[2];
    ::backtrace(warmUp, 2);

    std::set_terminate(terminateHandler);

    // A stack overflow leaves no stack to run the handler on.
    SignalStack::installForCurrentThread();

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnSignal;
    // SA_ONSTACK runs the handler on the alternate stack that SignalStack gave the thread.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : fatalSignals)
        ::sigaction(signal, &action, nullptr);

    // With SIGPIPE ignored, a write to a closed socket fails with EPIPE instead of ending the
    // process.
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

void OnSignal(int signal)
{
    // The write() calls below may change errno.
    const int savedErrno = errno;
    // fetch_add gives each crash its own number even when two threads fail at once; from the 11th
    // on nothing is filed, but the process still ends.
    const int count = crashCount.fetch_add(1) + 1;
    if (count <= UncaughtExceptionHandler::maximumReports) {
        // When no file opens, the report is lost but the signal is still re-raised.
        const int fd = openReport(count);
        if (fd >= 0) {
            writeHeader(fd, "signal");
            writeText(fd, "signal: ");
            writeNumber(fd, signal);
            writeText(fd, "\nname: ");
            writeText(fd, UncaughtExceptionHandler::signalName(signal));
            writeText(fd, "\n");
            writeBacktrace(fd, 1);
            ::close(fd);
        }
    }
    // Let the signal end the process as it would have without us. Returning
    // instead would run the faulting instruction again.
    restoreDefault(signal);
    // The signal being handled stays blocked while its handler runs, so it is unblocked first, or
    // raise() would leave it pending and return.
    sigset_t pending;
    sigemptyset(&pending);
    sigaddset(&pending, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &pending, nullptr);
    ::raise(signal);
    // Reached only if raising did not end the process; 128 + signal is the usual exit status for a
    // death by signal, so signal 11 gives 139.
    errno = savedErrno;
    ::_exit(128 + signal);
}

void OnUncaughtException(std::exception_ptr exception)
{
    // Shares the count with OnSignal, so exceptions and signals together stay within
    // maximumReports.
    const int count = crashCount.fetch_add(1) + 1;
    if (count <= UncaughtExceptionHandler::maximumReports) {
        std::string type;
        std::string reason;
        if (!exception) {
            type = "std::terminate";
            reason = "terminate called without an active exception";
        } else {
            try {
                // Rethrown only to learn its type and message in the handlers below.
                std::rethrow_exception(exception);
            } catch (const Exception &e) {
                // The project's Exception is tried first, so its name() is what gets filed.
                type = e.name().toStdString();
                reason = e.what();
            } catch (const std::exception &e) {
                // typeid of the caught reference gives the dynamic type, so a std::runtime_error
                // thrown as std::exception is filed as "std::runtime_error".
                type = demangled(typeid(e).name());
                reason = e.what();
            } catch (...) {
                // For any other thrown type only the type is known and the reason stays empty; a
                // null type info is filed as "unknown".
                type = demangled(abi::__cxa_current_exception_type()
                        ? abi::__cxa_current_exception_type()->name()
                        : nullptr);
            }
        }
        const int fd = openReport(count);
        if (fd >= 0) {
            writeHeader(fd, "exception");
            writeText(fd, "type: ");
            writeLine(fd, type.c_str());
            writeText(fd, "\nreason: ");
            writeLine(fd, reason.c_str());
            writeText(fd, "\n");
            // Skips two leading frames here, one more than OnSignal does.
            writeBacktrace(fd, 2);
            ::close(fd);
        }
    }
    // The report is filed; abort() must not file a second one as SIGABRT.
    restoreDefault(SIGABRT);
    // With SIGABRT back at its default action, abort() ends the process without reaching OnSignal.
    std::abort();
}

void UncaughtExceptionHandler::setReportFolder(const QString &path)
{
    QMutexLocker lock(&folderLock);
    folderSetting() = path;
}

QString UncaughtExceptionHandler::reportFolder()
{
    {
        QMutexLocker lock(&folderLock);
        // The lock covers only the read of the setting; the default below is worked out without
        // it.
        if (!folderSetting().isEmpty())
            return folderSetting();
    }
    const QString data = Paths::applicationDataDirectory();
    // An empty data folder gives an empty result, and then InstallCrashHandlers files nothing and
    // showPendingReport shows nothing.
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("crash reports"));
}

const char *UncaughtExceptionHandler::signalName(int signal)
{
    // Answers string literals only, with no allocation, so OnSignal can call it.
    switch (signal) {
    case SIGABRT:
        return "SIGABRT";
    case SIGILL:
        return "SIGILL";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGFPE:
        return "SIGFPE";
    case SIGBUS:
        return "SIGBUS";
    case SIGPIPE:
        return "SIGPIPE";
    default:
        return "SIG?";
    }
}

QStringList UncaughtExceptionHandler::backtrace()
{
    void *frames[128];
    // Keeps frames 4 to 8, at most five lines and fewer on a shallow stack; backtrace_symbols
    // allocates one block for all the strings, freed by one free().
    const int count = ::backtrace(frames, 128);
    QStringList lines;
    char **symbols = ::backtrace_symbols(frames, count);
    if (!symbols)
        return lines;
    for (int i = 4; i < count && i < 9; ++i)
        lines.append(QString::fromLocal8Bit(symbols[i]));
    std::free(symbols);
    return lines;
}

int UncaughtExceptionHandler::showPendingReport()
{
    const QString folder = reportFolder();
    if (folder.isEmpty())
        return 0;
    QDir dir(folder);
    // QDir::Time sorts newest first, and Reversed turns that into oldest first.
    const QFileInfoList files = dir.entryInfoList(
        { QStringLiteral("crash-*") + reportSuffix }, QDir::Files, QDir::Time | QDir::Reversed);
    int shown = 0;
    for (const QFileInfo &info : files) {
        QFile file(info.absoluteFilePath());
        QByteArray text;
        if (file.open(QIODevice::ReadOnly))
            text = file.read(1024 * 1024);
        file.close();
        // A report is offered once, whatever the user answers.
        file.remove();
        // Empty reports, and any past maximumReports, are already removed and are skipped unshown.
        if (text.isEmpty() || shown >= maximumReports)
            continue;
        const Report report = parseReport(text);
        // Parented to the application, so it lives until its alert is answered and deleteLater
        // runs.
        auto *handler = new UncaughtExceptionHandler(text, QCoreApplication::instance());
        handler->handleException(report.reason, report.details);
        ++shown;
    }
    return shown;
}

UncaughtExceptionHandler::UncaughtExceptionHandler(QByteArray report, QObject *parent)
    : QObject(parent)
    , m_report(std::move(report))
{
}

void UncaughtExceptionHandler::handleException(const QString &reason, const QString &details)
{
    // Logged as an Exception whose call stack is the details split per line, so the date line
    // comes first.
    Exception exception(QStringLiteral("UncaughtExceptionHandlerSignalExceptionName"), reason);
    exception.setCallStackSymbols(details.split(QLatin1Char('\n')));
    DebugHelper::singleton()->logException(exception, true);

    const QString title = LocalizedStrings::UnhandledException();
    // The process ended long ago, so there is nothing to continue: the
    // message says so, and the buttons close the report or mail it.
    const QString message = LocalizedStrings::CrashReportMessage(reason, details);
    // Button 0 is Continue and button 1 mails the report; this object is the delegate, so the
    // dismissal comes back to alertViewDidDismissWithButtonIndex.
    AlertCenter::instance()->show(title, message,
        { LocalizedStrings::Continue(), LocalizedStrings::EmailDebugInfo() }, 0, this);
}

void UncaughtExceptionHandler::alertViewDidDismissWithButtonIndex(Alert *, int buttonIndex)
{
    // Only button 1 mails: the raw report bytes as crash-report.txt, with no recipient filled in.
    // Any answer then frees this handler on a later event loop pass.
    if (buttonIndex == 1)
        MailHelper::sendEmailToWithFile(QString(), LocalizedStrings::DebugInfo(), m_report,
            QStringLiteral("text/plain"), QStringLiteral("crash-report.txt"), nullptr);
    deleteLater();
}
