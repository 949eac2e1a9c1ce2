#include "MessageHelper.h"

#include "AlertCenter.h"
#include "Error.h"
#include "Exception.h"
#include "LocalizedStrings.h"

void MessageHelper::ShowMessage(const QString &message, bool error)
{
    const QString title = error ? LocalizedStrings::Error() : LocalizedStrings::Information();
    AlertCenter::instance()->show(title, message, {QStringLiteral("OK")});
}

void MessageHelper::ShowMultipleMessage(const QStringList &messages, bool error)
{
    ShowMessage(messages.join(QStringLiteral("\r\n")), error);
}

void MessageHelper::ShowError(const Error &error)
{
    if (!error)
        return;
    ShowMessage(error.localizedDescription(), true);
}

void MessageHelper::ShowException(const Exception &exception)
{
    ShowMessage(exception.reason(), true);
}

void MessageHelper::ShowException(const std::exception &exception)
{
    if (auto *known = dynamic_cast<const Exception *>(&exception)) {
        ShowException(*known);
        return;
    }
    ShowMessage(QString::fromLocal8Bit(exception.what()), true);
}

void MessageHelper::throwIfErrorRaise(const Error &error)
{
    throw Exception(QStringLiteral("KVXException"), error.localizedDescription());
}

void MessageHelper::throwIfError(const Error &error)
{
    if (error)
        throwIfErrorRaise(error);
}
