#pragma once

#include "platform/AlertCenter.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>

// Crash hooks. Installed once at start-up, before anything else runs:
// a fatal signal (SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS) or a C++
// exception that nothing caught writes a short report file, then lets the
// process end with its own signal. SIGPIPE is ignored: a peer that closes a
// socket is not a crash. The report is offered to the user at the next start
// (showPendingReport()). The signal handler runs on the thread's alternate
// stack, so a stack overflow is reported too: on other threads than the one
// that installs the handlers, only once SignalStack has given them one.
void InstallCrashHandlers();
// The end of an exception that nothing caught (the terminate handler): files
// its report, then aborts. It runs outside any signal handler and is not
// async-signal-safe: naming the exception's type and message allocates, so a
// heap left broken by the failure can keep this report from being written.
[[noreturn]] void OnUncaughtException(std::exception_ptr exception);
// The handler of the fatal signals: files the report with async-signal-safe
// calls only (no allocation, no lock, no Qt), then re-raises.
void OnSignal(int signal);

// Shows one crash report of an earlier run: "Unhandled exception" with the
// reason and the call stack, a button that mails the report and one that
// closes it. Made by showPendingReport(), one per report, parented to the
// application; deletes itself once answered. Main thread only, except for
// the report folder functions, which are for start-up.
class UncaughtExceptionHandler : public QObject, public AlertViewDelegate
{
    Q_OBJECT
public:
    // At most this many reports are filed per run, and shown per start.
    static constexpr int maximumReports = 10;

    // Where reports are filed; set before InstallCrashHandlers(). Default:
    // "crash reports" in the application's data folder.
    static void setReportFolder(const QString &path);
    static QString reportFolder();

    // Shows the reports left by earlier runs, oldest first (at most
    // maximumReports; any further ones are dropped), and removes their files.
    // Answers how many were shown.
    static int showPendingReport();

    // Symbol lines of frames 4 to 8 of the calling thread's stack.
    static QStringList backtrace();
    // "SIGSEGV" and so on for the signals handled here, else "SIG<n>".
    static const char *signalName(int signal);

    // Shows a report whose parts are already read.
    void handleException(const QString &reason, const QString &details);

    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;

private:
    explicit UncaughtExceptionHandler(QByteArray report, QObject *parent = nullptr);

    QByteArray m_report;
};
