#pragma once

#include <QString>

#include <functional>

class Error;
class Exception;

// The debug log: the file "debug.log" in the Documents folder, which standard
// error is redirected to, and the log lines that the `debug` preference
// switches on. One shared instance for the process (singleton()); it keeps
// no state besides an optional log-file override. Any thread may call it.
// Every logged text passes through redact(), so that credentials that end up
// in an error or exception text never reach the file.
class DebugHelper
{
public:
    static DebugHelper *singleton();

    // Documents folder + "debug.log", unless setLogFile() chose another file.
    QString logFile() const;
    // Points the log elsewhere (tests, or a shell that keeps logs apart);
    // an empty path returns to the default.
    void setLogFile(const QString &path);

    // Appends everything written to standard error, from now until the
    // process ends, to logFile(). The file is created readable by the user
    // only. Returns false (and leaves standard error as it was) on failure.
    bool logToFile();
    // Removes the log file; a missing file is not an error.
    void deleteLogFile();

    // Where the `debug` preference is read, at each call; the application
    // delegate sets it. Without one nothing is logged.
    static void setDebugSwitch(std::function<bool()> source);

    // Writes `text` as a line of the log whatever the `debug` preference
    // says, straight to standard error's descriptor, taking no lock (the C
    // stream's included): for what the app must say as it ends, when other
    // work may be stuck holding one.
    static void logWithoutLocks(const QString &text);

    // These write only while the `debug` preference is on, read at each call.
    void logMessage(const QString &text);
    void logError(const Error &error, bool unhandled);
    void logException(const Exception &exception, bool unhandled);

    // Quiets what would print during normal use: the debugging lines of the
    // app's own log categories and the web engine's report on how it
    // started. Developers turn them back on with QT_LOGGING_RULES, which
    // overrides these rules. Called once at start, on the main thread.
    static void quietLogging();

    // The text with the values of password, token and secret fields hidden.
    static QString redact(const QString &text);
    // "Error Domain=<domain> Code=<code> \"<description>\"".
    static QString describe(const Error &error);

private:
    DebugHelper() = default;
    static bool debugEnabled();
    static QByteArray line(const QString &text);
    static void write(const QString &line);

    QString m_logFile;
};
