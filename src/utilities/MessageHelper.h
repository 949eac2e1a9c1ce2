#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <exception>

class Error;
class Exception;
class QLineEdit;
class QObject;
struct QMetaObject;

// Information and error alerts ("OK" only), error and exception display with
// logging, required-value validation, and turning an Error into a raised
// "KVXException". Class methods only, no state. Alerts always show on the
// main thread whatever thread calls; the validators that read widgets are for
// the main thread.
class MessageHelper
{
public:
    MessageHelper() = delete;

    // Titled "Error" when `error`, else "Information"; one button "OK".
    static void ShowMessage(const QString &message, bool error);
    // The texts joined by "\r\n" in one alert.
    static void ShowMultipleMessage(const QStringList &messages, bool error);
    // Nothing for an invalid (nil) error; else logs it and shows its text.
    static void ShowError(const Error &error);
    // Logs the exception and shows its reason as an error.
    static void ShowException(const Exception &exception);
    static void ShowException(const std::exception &exception);
    // Nothing for a null pointer; otherwise as above, whatever was thrown.
    static void ShowException(std::exception_ptr exception);
    [[noreturn]] static void throwIfErrorRaise(const Error &error);
    // Nothing for an invalid (nil) error; else throws "KVXException" whose
    // reason is the error's localized description.
    static void throwIfError(const Error &error);

    // True when every field holds text; otherwise shows "Please enter valid
    // data." as an error. An empty list checks nothing; null entries are
    // skipped.
    static bool ValidateTextFields(const QList<QLineEdit *> &fields);
    // The same test on strings: a null or empty string fails.
    static bool ValidateTextString(const QStringList &strings);
    // True when every property that `classType` itself declares, except
    // "uid", has a value on `object` (not nil, not an empty string), then the
    // same for each superclass below QObject. Shows no alert. A null
    // classType means the object's own class.
    static bool ValidateTextStringInObject(const QObject *object,
                                           const QMetaObject *classType = nullptr);
    // The same test on a value record (a Q_GADGET such as Filter or Sort)
    // of the class `classType`: every property it declares itself, except
    // "uid", then those of its gadget base classes.
    static bool ValidateTextStringInGadget(const void *gadget, const QMetaObject *classType);
    // False (with the "Please enter valid data." error) when any value whose
    // key is not "uid" is an empty string.
    static bool ValidateTextStringInDict(const QVariantMap &dictionary);

    // The readable name of a thrown type (demangled).
    static QString typeName(const std::exception &exception);
};
