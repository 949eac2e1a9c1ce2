// The crash handler: a child process (this program started again with
// "--crash-child <mode> <folder>") crashes in one of several ways; the next
// "start" (this process, same report folder) shows what it left.
#include "core/UncaughtExceptionHandler.h"
#include "platform/AlertCenter.h"
#include "platform/Exception.h"
#include "platform/MailComposer.h"
#include "platform/SignalStack.h"
#include "support/FreshAppRoot.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent>
#include "support/Waits.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// A write into the unmapped first page, where a field of a null record
// lands. A plain null pointer would be stopped before the fault by the
// sanitizer build's undefined-behaviour check.
void writeThroughNull()
{
    // volatile keeps the compiler from treating the constant address as known and dropping or
    // folding the store.
    int *volatile target = reinterpret_cast<int *>(sizeof(long));
    *target = 1;
}

// Recursion that ends only when the stack does: each call keeps a frame that
// the next one needs, and no depth is ever the end.
volatile int lastDepth = -1;
// lastDepth is -1 and depth counts up from 0, so the check never matches; volatile makes it read
// on each call. Adding frame[0] after the call keeps the call from being turned into a loop, so
// every level keeps its 1024-byte frame.
int overflowStack(int depth)
{
    if (depth == lastDepth)
        return 0;
    volatile char frame[1024];
    frame[0] = char(depth);
    return overflowStack(depth + 1) + frame[0];
}

// Runs in the child process. It returns 3 for an unknown mode and 4 when pipe fails; every crash
// mode is meant to end the process by a signal instead.
int crashChild(const QByteArray &mode, const QString &folder)
{
    // No core files from the crashes this test asks for.
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // The folder is set before the handlers are installed, so a crash report lands in the folder
    // the parent test reads.
    UncaughtExceptionHandler::setReportFolder(folder);
    InstallCrashHandlers();

    if (mode == "segv-raise")
        raise(SIGSEGV);
    if (mode == "segv-null")
        writeThroughNull();
    if (mode == "overflow")
        return overflowStack(0);
    if (mode == "overflow-worker") {
        // A thread-pool worker, as the program's own workers run.
        return QtConcurrent::run([] {
            // The worker calls SignalStack::installForCurrentThread before overflowing, since the
            // overflow happens on that worker thread's own stack.
            SignalStack::installForCurrentThread();
            return overflowStack(0);
        }).result();
    }
    if (mode == "abort")
        std::abort();
    if (mode == "ill")
        raise(SIGILL);
    if (mode == "fpe")
        raise(SIGFPE);
    if (mode == "bus")
        raise(SIGBUS);
    if (mode == "throw")
        throw std::runtime_error("disk on fire\nsecond line");
    if (mode == "throw-kvx")
        throw Exception(QStringLiteral("KVXException"), QStringLiteral("Bridge not reachable."));
    // Writes to a pipe whose read end is closed. The test expects the write to fail with EPIPE and
    // the child to print "survived" and exit 0, rather than die of SIGPIPE.
    if (mode == "sigpipe") {
        int fds[2];
        if (pipe(fds) != 0)
            return 4;
        close(fds[0]);
        const ssize_t written = write(fds[1], "x", 1);
        std::printf("%s\n", written < 0 && errno == EPIPE ? "survived" : "unexpected");
        return 0;
    }
    return 3;
}

// Lists only *.crash files; a missing folder gives an empty list.
QStringList reports(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.crash")}, QDir::Files);
}
} // namespace

class tst_CrashHandler : public QObject
{
    Q_OBJECT

    FreshAppRoot m_appRoot;
    QString m_folder;
    QList<QUrl> m_mailed;

    // Starts this same binary with "--crash-child". A child still running at testTimeout is
    // killed. The test compares exitCode after a CrashExit with the signal that ended the child.
    QProcess::ExitStatus runChild(const QString &mode, int *exitCode, QByteArray *output)
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--crash-child"), mode, m_folder});
        if (!child.waitForFinished(testTimeout())) {
            child.kill();
            child.waitForFinished();
        }
        *exitCode = child.exitCode();
        *output = child.readAllStandardOutput();
        return child.exitStatus();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp());
        // Children get this folder as their third argument, so the parent and child share one
        // report folder.
        m_folder = m_appRoot.filePath(QStringLiteral("crash reports"));
        UncaughtExceptionHandler::setReportFolder(m_folder);
        MailComposer::setOutboxFolder(m_appRoot.filePath(QStringLiteral("outbox")));
        MailComposer::setCanSendMailOverride(true);
        // Mail URLs are recorded rather than opened, and the override lets mailing go ahead.
        MailComposer::setOpener([this](const QUrl &url) {
            m_mailed.append(url);
            return true;
        });
    }
    void init()
    {
        AlertCenter::instance()->dismissAll();
        // Each test starts with no alerts, no report folder and nothing mailed.
        QDir(m_folder).removeRecursively();
        m_mailed.clear();
    }

    void crashLeavesReportShownAtNextStart_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("signal"); // the signal that ends the child
        QTest::addColumn<QString>("reason");
        // These rows give signal 11 as a literal in the reason; the others build it from the
        // macro.
        QTest::newRow("SIGSEGV raised") << "segv-raise" << SIGSEGV
                                        << "Signal 11 was raised. (SIGSEGV)";
        QTest::newRow("SIGSEGV null write") << "segv-null" << SIGSEGV
                                            << "Signal 11 was raised. (SIGSEGV)";
        QTest::newRow("abort") << "abort" << SIGABRT
                               << QStringLiteral("Signal %1 was raised. (SIGABRT)").arg(SIGABRT);
        QTest::newRow("SIGILL") << "ill" << SIGILL
                                << QStringLiteral("Signal %1 was raised. (SIGILL)").arg(SIGILL);
        QTest::newRow("SIGFPE") << "fpe" << SIGFPE
                                << QStringLiteral("Signal %1 was raised. (SIGFPE)").arg(SIGFPE);
        QTest::newRow("SIGBUS") << "bus" << SIGBUS
                                << QStringLiteral("Signal %1 was raised. (SIGBUS)").arg(SIGBUS);
        QTest::newRow("stack overflow")
            << "overflow" << SIGSEGV << "Signal 11 was raised. (SIGSEGV)";
        QTest::newRow("stack overflow on a worker thread")
            << "overflow-worker" << SIGSEGV << "Signal 11 was raised. (SIGSEGV)";
        // The exception's newline shows as a space in the reason, and uncaught exceptions end the
        // child by SIGABRT.
        QTest::newRow("uncaught std::exception")
            << "throw" << SIGABRT << "std::runtime_error: disk on fire second line";
        QTest::newRow("uncaught KVXException") << "throw-kvx" << SIGABRT
                                               << "KVXException: Bridge not reachable.";
    }
    void crashLeavesReportShownAtNextStart()
    {
        QFETCH(QString, mode);
        QFETCH(int, signal);
        QFETCH(QString, reason);

        int exitCode = 0;
        QByteArray output;
        QCOMPARE(runChild(mode, &exitCode, &output), QProcess::CrashExit);
        QCOMPARE(exitCode, signal); // the process ended by its own signal

        // One report, private to the user, and only one (abort() after an
        // uncaught exception must not file a second).
        const QStringList files = reports(m_folder);
        QCOMPARE(files.size(), 1);
        const QString path = QDir(m_folder).filePath(files.first());
        // 0x0077 masks the group and other read, write and exec bits, so both file and folder must
        // be owner-only.
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(m_folder) & 0x0077, QFileDevice::Permissions());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        QVERIFY(text.contains("backtrace:\n"));
        QVERIFY(text.contains(")[0x")); // at least one stack frame

        // Returns how many reports were shown; each one shown is removed, so a second call shows
        // 0.
        QCOMPARE(UncaughtExceptionHandler::showPendingReport(), 1);
        const auto alerts = AlertCenter::instance()->visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        Alert *alert = alerts.first();
        QCOMPARE(alert->title, QStringLiteral("Unhandled exception"));
        const QString details = QStringLiteral("Debug details follow:\n") + reason + "\n";
        QVERIFY2(alert->message.contains(details), qPrintable(alert->message));
        QVERIFY(alert->message.contains(QStringLiteral(")[0x")));
        QCOMPARE(alert->buttons, (QStringList{"Continue", "EMail Debug Info"}));
        QVERIFY(reports(m_folder).isEmpty()); // offered once

        QCOMPARE(UncaughtExceptionHandler::showPendingReport(), 0);
    }

    void reportCanBeMailed_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("Continue") << 0;
        QTest::newRow("mail") << 1;
    }
    void reportCanBeMailed()
    {
        QFETCH(int, button);
        int exitCode = 0;
        QByteArray output;
        QCOMPARE(runChild(QStringLiteral("segv-raise"), &exitCode, &output),
                 QProcess::CrashExit);
        QCOMPARE(UncaughtExceptionHandler::showPendingReport(), 1);
        // Button 0 is Continue and 1 is "EMail Debug Info". sendPostedEvents lets the answer's
        // handler run before the checks.
        AlertCenter::instance()->answer(AlertCenter::instance()->lastAlert(), button);
        QCoreApplication::sendPostedEvents();
        if (button == 0) {
            QVERIFY(m_mailed.isEmpty());
            return;
        }
        QCOMPARE(m_mailed.size(), 1);
        const QByteArray message = MailComposer::lastComposedMessage();
        QVERIFY(message.contains("filename=\"crash-report.txt\""));
        QVERIFY(message.contains("Content-Type: text/plain; name=\"crash-report.txt\""));
        const QByteArray header = "filename=\"crash-report.txt\"\r\n\r\n";
        const qsizetype start = message.indexOf(header) + header.size();
        // The attachment body runs from the blank line after its header to the next "--" boundary,
        // and decodes from base64 to the report text.
        const QByteArray base64 = message.mid(start, message.indexOf("--", start) - start);
        QVERIFY(QByteArray::fromBase64(base64).contains("name: SIGSEGV\n"));
    }

    void sigpipeDoesNotCrash()
    {
        int exitCode = -1;
        QByteArray output;
        QCOMPARE(runChild(QStringLiteral("sigpipe"), &exitCode, &output), QProcess::NormalExit);
        QCOMPARE(exitCode, 0);
        QCOMPARE(output.trimmed(), QByteArray("survived"));
        QVERIFY(reports(m_folder).isEmpty());
    }

    void atMostTenReportsShown()
    {
        QVERIFY(QDir().mkpath(m_folder));
        // Twelve reports exist, but only ten are shown; all twelve are removed.
        for (int i = 1; i <= 12; ++i) {
            QFile file(QDir(m_folder).filePath(QStringLiteral("crash-1-%1.crash").arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Ostrada crash report\nkind: signal\nsignal: 11\nname: SIGSEGV\n"
                       "backtrace:\nframe\n");
        }
        QCOMPARE(UncaughtExceptionHandler::showPendingReport(), 10);
        QCOMPARE(AlertCenter::instance()->visibleAlerts().size(), 10);
        QVERIFY(reports(m_folder).isEmpty());
    }

    void garbledReportIsShownNotFatal()
    {
        QVERIFY(QDir().mkpath(m_folder));
        QFile file(QDir(m_folder).filePath(QStringLiteral("crash-2-1.crash")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A file with no readable fields is still shown under the usual title and removed, without
        // ending the test.
        file.write("\x01\x02 no fields at all \xff");
        file.close();
        QCOMPARE(UncaughtExceptionHandler::showPendingReport(), 1);
        QCOMPARE(AlertCenter::instance()->lastAlert()->title,
                 QStringLiteral("Unhandled exception"));
        QVERIFY(reports(m_folder).isEmpty());
    }
};

int main(int argc, char *argv[])
{
    // The child branch returns before QApplication or the test object is made.
    if (argc == 4 && qstrcmp(argv[1], "--crash-child") == 0)
        return crashChild(argv[2], QString::fromLocal8Bit(argv[3]));
    QApplication app(argc, argv);
    tst_CrashHandler test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashhandler.moc"
