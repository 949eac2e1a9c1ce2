#pragma once

#include <QString>
#include <QStringList>

class Error;
class Exception;

// Information and error alerts ("OK" only), error and exception display, and
// turning an Error into a raised "KVXException". Class methods only; alerts
// always show on the main thread, whatever thread calls.
class MessageHelper
{
public:
    MessageHelper() = delete;

    static void ShowMessage(const QString &message, bool error);
    static void ShowMultipleMessage(const QStringList &messages, bool error);
    static void ShowError(const Error &error);
    static void ShowException(const Exception &exception);
    static void ShowException(const std::exception &exception);
    [[noreturn]] static void throwIfErrorRaise(const Error &error);
    static void throwIfError(const Error &error);
};
