// The debug log. Redirecting standard error lasts for the whole process, so
// the redirection runs in a child (this program started again with
// "--log-child <folder> <debug 0|1>").
#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"
#include "platform/DebugHelper.h"
#include "platform/Error.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "support/FreshAppRoot.h"
#include "utilities/MessageHelper.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include "support/Waits.h"

#include <cstdio>
#include <sys/stat.h>

namespace {
// Runs in the child process. It keeps the child's native user settings in the given folder and
// installs a delegate whose preferences carry the debug flag from argv[3]. It then sends standard
// error to folder/debug.log and emits one of each kind of output the parent looks for. It returns
// 2 when the redirection fails and 0 otherwise; the parent accepts only 0.
int logChild(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // The child's native user settings go to the test's temporary folder, so it reads and writes
    // nothing outside it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    TrelkAppDelegate delegate;
    auto *preferences = new Preferences;
    // Only the exact string "1" turns debugging on; "0", or anything else, leaves it off, which is
    // what the "debug off" row relies on.
    preferences->setDebug(qstrcmp(argv[3], "1") == 0);
    delegate.setCurrentPreferences(preferences);

    DebugHelper *helper = DebugHelper::singleton();
    helper->setLogFile(folder + QStringLiteral("/debug.log"));
    // From here on this process's standard error goes to the file, which is why the parent expects
    // the child's captured standard error to be empty.
    if (!helper->logToFile())
        return 2;
    helper->logMessage(QStringLiteral("hello log"));
    helper->logMessage(QString()); // nil: nothing
    // The error description carries a password and the exception reason a token. The parent checks
    // that these values are masked in the log while the domain, code and exception name remain.
    MessageHelper::ShowError(Error(
        QStringLiteral("NSURLErrorDomain"), -1001, QStringLiteral("timed out, password=hunter2")));
    MessageHelper::ShowException(
        Exception(QStringLiteral("KVXException"), QStringLiteral("bad token: abc123def")));
    // Written straight to stderr rather than through DebugHelper, so it reaches the log whatever
    // the debug setting.
    std::fprintf(stderr, "plain stderr line\n");
    return 0;
}
} // namespace

// Tests DebugHelper. m_appRoot gives the run a fresh application root, which logFileInDocuments
// relies on when it checks the default log path.
class tst_DebugHelper : public QObject
{
    Q_OBJECT
    FreshAppRoot m_appRoot;

private slots:
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }

    void logFollowsPreference_data()
    {
        QTest::addColumn<bool>("debug");
        QTest::addColumn<bool>("existingOpenFile"); // an older log, readable by all
        QTest::newRow("debug on") << true << false;
        QTest::newRow("debug off") << false << false;
        // The third row creates a log readable by group and others beforehand, to check that the
        // child appends to it and narrows it to owner-only access.
        QTest::newRow("debug on, older world-readable log") << true << true;
    }
    void logFollowsPreference()
    {
        QFETCH(bool, debug);
        QFETCH(bool, existingOpenFile);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("debug.log"));
        // The older log gets mode 0644 after writing, so the 0600 check below shows the
        // permissions were reset, not merely created that way.
        if (existingOpenFile) {
            QFile file(log);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier line\n");
            file.close();
            ::chmod(QFile::encodeName(log).constData(), 0644);
        }

        // The child is this same test binary: main sees the three extra arguments and runs
        // logChild instead of the test suite.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--log-child"), dir.path(),
                debug ? QStringLiteral("1") : QStringLiteral("0") });
        // testTimeout bounds the wait, so a hung child fails the row instead of blocking the run.
        QVERIFY(child.waitForFinished(testTimeout()));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(child.readAllStandardError().isEmpty()); // all of it went to the file

        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(log).constData(), &info), 0);
        // Only the permission bits are compared. 0600 means owner read and write only, whatever
        // mode the file had before.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();

        QVERIFY(text.contains("plain stderr line\n")); // standard error, always
        // With an older file present, its line must still come first, which shows the child
        // appended instead of truncating.
        QCOMPARE(text.startsWith("earlier line\n"), existingOpenFile); // appended
        QCOMPARE(text.contains("hello log"), debug);
        // Errors and exceptions are logged with a "Crash: " prefix and a stack trace only with
        // debug on. "Unhandled Crash" must not appear, because both were shown on purpose.
        QCOMPARE(text.contains("Crash: Error Domain=NSURLErrorDomain Code=-1001"), debug);
        QCOMPARE(text.contains("Crash: KVXException: bad token: ***"), debug);
        QCOMPARE(text.contains("Stack Trace:"), debug);
        QVERIFY(!text.contains("Unhandled Crash"));
        // Neither secret may reach the file in any row, with debug on or off.
        QVERIFY(!text.contains("hunter2"));
        QVERIFY(!text.contains("abc123def"));
    }

    // Runs in the test process itself, where no TrelkAppDelegate was created, so
    // ApplicationDelegate() returns null.
    void nothingLoggedWithoutDelegate()
    {
        QVERIFY(!TrelkAppDelegate::ApplicationDelegate());
        // Would write to this process's standard error; the point is that the
        // missing delegate reads as "debug off" instead of crashing.
        DebugHelper::singleton()->logMessage(QStringLiteral("no delegate"));
        DebugHelper::singleton()->logError(
            Error(QStringLiteral("D"), 1, QStringLiteral("x")), true);
    }

    // An empty path resets the log file to debug.log in Paths::documentsDirectory(), which must
    // lie under the fresh app root. An explicit path comes back unchanged.
    void logFileInDocuments()
    {
        DebugHelper *helper = DebugHelper::singleton();
        helper->setLogFile(QString());
        QCOMPARE(helper->logFile(),
            QDir(Paths::documentsDirectory()).filePath(QStringLiteral("debug.log")));
        QVERIFY(helper->logFile().startsWith(m_appRoot.path()));
        helper->setLogFile(QStringLiteral("/elsewhere/x.log"));
        QCOMPARE(helper->logFile(), QStringLiteral("/elsewhere/x.log"));
        // The singleton keeps its path across tests, so it is reset to the default before leaving.
        helper->setLogFile(QString());
    }

    // deleteLogFile removes the current log file. A second call, on a file that is already gone,
    // must neither throw nor fail.
    void deleteLogFile()
    {
        QTemporaryDir dir;
        DebugHelper *helper = DebugHelper::singleton();
        helper->setLogFile(dir.filePath(QStringLiteral("debug.log")));
        QFile file(helper->logFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        helper->deleteLogFile();
        QVERIFY(!QFile::exists(helper->logFile()));
        helper->deleteLogFile(); // a missing file is fine
        // Restores the default path on the shared singleton for the tests that follow.
        helper->setLogFile(QString());
    }

    // Debugging lines and the web engine's start-up report stay quiet;
    // warnings, which report failures, still show.
    void quietLogging_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("shown");
        QTest::newRow("bridge calls") << "ostrada.bridge" << int(QtDebugMsg) << false;
        QTest::newRow("grid rows") << "ostrada.views.grid" << int(QtDebugMsg) << false;
        // The same category that is muted at debug level still passes warnings.
        QTest::newRow("grid failures") << "ostrada.views.grid" << int(QtWarningMsg) << true;
        QTest::newRow("web engine start") << "qt.webenginecontext" << int(QtInfoMsg) << false;
        QTest::newRow("web engine failures") << "qt.webenginecontext" << int(QtWarningMsg) << true;
    }
    void quietLogging()
    {
        QFETCH(QString, category);
        QFETCH(int, type);
        QFETCH(bool, shown);
        // quietLogging installs process-wide filter rules; the scope guard clears them even if the
        // comparison fails, so other tests see Qt's defaults.
        DebugHelper::quietLogging();
        const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        const QByteArray name = category.toLatin1();
        // A category constructed after the rules are set is filtered by them, so isEnabled
        // reflects what quietLogging installed.
        const QLoggingCategory log(name.constData());
        QCOMPARE(log.isEnabled(QtMsgType(type)), shown);
    }

    // Each row pairs an input with its masked form. The value after a key such as Password, pwd,
    // token or BridgeToken becomes ***, in JSON, query strings and free text alike, and the
    // quotes, ampersands and semicolons around it stay.
    void secretsRedacted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("json") << R"({"User":"sa","Password":"s3cret","Port":1})"
                              << R"({"User":"sa","Password":"***","Port":1})";
        QTest::newRow("query") << "https://h/api?user=a&pwd=xyz&x=1"
                               << "https://h/api?user=a&pwd=***&x=1";
        QTest::newRow("message") << "token: abc123 expired"
                                 << "token: *** expired";
        QTest::newRow("bridge token key") << "BridgeToken=QWx;next"
                                          << "BridgeToken=***;next";
        // A word that only starts with "password" and has no value after it is left as it is.
        QTest::newRow("plain words") << "passwordless login failed"
                                     << "passwordless login failed";
    }
    void secretsRedacted()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DebugHelper::redact(text), expected);
    }
};

// Takes the child path only for exactly four arguments with --log-child first; any other command
// line runs the Qt tests. The child builds only a QCoreApplication, inside logChild.
int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--log-child") == 0)
        return logChild(argc, argv);
    QApplication app(argc, argv);
    tst_DebugHelper test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_debughelper.moc"
