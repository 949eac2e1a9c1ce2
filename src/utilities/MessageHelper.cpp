/*
 * Shows alerts through the alert center and checks form input for empty values. Every visible path
 * ends in ShowMessage. Errors are logged, then shown under the Error title. Exceptions of any kind
 * are turned into an Exception, logged and shown. The validators that report show InvalidData on
 * the first empty value. Before each alert, input is released on the application's thread.
 * throwIfError turns a set error into a thrown Exception.
 */
#include "utilities/MessageHelper.h"

#include "platform/AlertCenter.h"
#include "platform/DebugHelper.h"
#include "platform/Error.h"
#include "platform/Exception.h"
#include "utilities/DeviceHelper.h"
#include "utilities/LocalizedStrings.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMetaProperty>
#include <QThread>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {
const QString uidKey = QStringLiteral("uid");

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no event loop to post to, so any thread counts as
    // main and the release runs directly.
    return !app || QThread::currentThread() == app->thread();
}

void letInputThrough()
{
    // A busy indicator left on by a failed call must not keep the user from
    // answering the alert.
    auto release = [] {
        try {
            DeviceHelper::endIgnoringInteractionEvents();
        } catch (...) {
        }
    };
    if (onMainThread())
        release();
    else if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, release, Qt::QueuedConnection);
}

bool isMissing(const QVariant &value)
{
    // Only an invalid or null value, or an empty string, counts as missing; an int property
    // holding 0 or a bool holding false passes.
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty();
    return false;
}

// Every property the class and its ancestors below `stop` declare, except
// "uid", has a value.
template <typename Read>
bool everyPropertyHasValue(const QMetaObject *meta, const QMetaObject *stop, Read read)
{
    // Walks from the given class up through its superclasses and stops before `stop`. Starting at
    // propertyOffset skips inherited properties, so each class's own are read once. With `stop`
    // set to QObject's meta-object, objectName is never checked.
    for (; meta && meta != stop; meta = meta->superClass()) {
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (uidKey != QLatin1String(property.name()) && isMissing(read(property)))
                return false;
        }
    }
    return true;
}

} // namespace

void MessageHelper::ShowMessage(const QString &message, bool error)
{
    const QString title = error ? LocalizedStrings::Error() : LocalizedStrings::Information();
    letInputThrough();
    // The plain alert's button is "OK" as written, not a translated text.
    AlertCenter::instance()->show(title, message, { QStringLiteral("OK") });
}

void MessageHelper::ShowMultipleMessage(const QStringList &messages, bool error)
{
    // All messages go in one alert, joined by CR LF.
    ShowMessage(messages.join(QStringLiteral("\r\n")), error);
}

void MessageHelper::ShowError(const Error &error)
{
    // A null error is neither logged nor shown.
    if (!error)
        return;
    DebugHelper::singleton()->logError(error, false);
    ShowMessage(error.localizedDescription(), true);
}

void MessageHelper::ShowException(const Exception &exception)
{
    DebugHelper::singleton()->logException(exception, false);
    ShowMessage(exception.reason(), true);
}

void MessageHelper::ShowException(const std::exception &exception)
{
    // An Exception passed as a std::exception keeps its own name and reason; any other gets the
    // demangled type name and its what() text.
    if (auto *known = dynamic_cast<const Exception *>(&exception)) {
        ShowException(*known);
        return;
    }
    ShowException(Exception(typeName(exception), QString::fromLocal8Bit(exception.what())));
}

void MessageHelper::ShowException(std::exception_ptr exception)
{
    if (!exception)
        return;
    try {
        // Rethrowing is the only way to look inside an exception_ptr; a thrown value that is not a
        // std::exception is shown as UnknownException with OperationFailed.
        std::rethrow_exception(exception);
    } catch (const std::exception &e) {
        ShowException(e);
    } catch (...) {
        ShowException(
            Exception(QStringLiteral("UnknownException"), LocalizedStrings::OperationFailed()));
    }
}

void MessageHelper::throwIfErrorRaise(const Error &error)
{
    // Throws whether or not the error is set; throwIfError is the entry point that checks first.
    throw Exception(QStringLiteral("KVXException"), error.localizedDescription());
}

void MessageHelper::throwIfError(const Error &error)
{
    if (error)
        throwIfErrorRaise(error);
}

bool MessageHelper::ValidateTextFields(const QList<QLineEdit *> &fields)
{
    for (const QLineEdit *field : fields) {
        // Null field pointers are skipped, and only the first empty field is reported.
        if (field && field->text().isEmpty()) {
            ShowMessage(LocalizedStrings::InvalidData(), true);
            return false;
        }
    }
    return true;
}

bool MessageHelper::ValidateTextString(const QStringList &strings)
{
    for (const QString &text : strings) {
        // A null string is a missing value, not the end of the list: letting
        // it through would pass a form whose field was never filled.
        if (text.isEmpty()) {
            ShowMessage(LocalizedStrings::InvalidData(), true);
            return false;
        }
    }
    return true;
}

bool MessageHelper::ValidateTextStringInObject(const QObject *object, const QMetaObject *classType)
{
    if (!object)
        return false;
    // classType lets the check start at a given class instead of the object's own. This check
    // returns false without showing any message.
    return everyPropertyHasValue(classType ? classType : object->metaObject(),
        &QObject::staticMetaObject, [object](const QMetaProperty &p) { return p.read(object); });
}

bool MessageHelper::ValidateTextStringInGadget(const void *gadget, const QMetaObject *classType)
{
    // A bare pointer carries no meta information, so classType is required; a null `stop` walks up
    // to the root class.
    if (!gadget || !classType)
        return false;
    return everyPropertyHasValue(
        classType, nullptr, [gadget](const QMetaProperty &p) { return p.readOnGadget(gadget); });
}

bool MessageHelper::ValidateTextStringInDict(const QVariantMap &dictionary)
{
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (it.key() == uidKey)
            continue;
        const QVariant &value = it.value();
        // Only string values are checked here, so a null QVariant passes, unlike in the property
        // checks; for example {"uid": "", "name": "x"} passes.
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) {
            ShowMessage(LocalizedStrings::InvalidData(), true);
            return false;
        }
    }
    return true;
}

QString MessageHelper::typeName(const std::exception &exception)
{
    const char *mangled = typeid(exception).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw mangled name is returned. The demangled buffer comes from
    // malloc, hence std::free; with status 0 a std::runtime_error reads "std::runtime_error".
    return QString::fromLatin1(status == 0 && readable ? readable.get() : mangled);
}
