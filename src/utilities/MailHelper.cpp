#include "utilities/MailHelper.h"

#include "platform/Error.h"
#include "platform/MailComposer.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <functional>
#include <memory>
#include <optional>

namespace {

void refuseMail()
{
    MessageHelper::ShowMessage(LocalizedStrings::MailNotConfigured(), false);
}

// Composes once a mail program is known to be there; without one the user
// is told so and nothing else happens. The check started at launch has
// normally answered long before; while it has not, the screen goes on and
// the mail follows the answer (not when the screen is gone by then). False
// when the mail is refused at once.
bool whenMailCanGo(MailComposeDelegate *viewController, const std::function<void()> &compose)
{
    if (const std::optional<bool> known = MailComposer::mailProgramAnswer()) {
        if (!*known) {
            refuseMail();
            return false;
        }
        compose();
        return true;
    }
    QObject *context = dynamic_cast<QObject *>(viewController);
    if (!context)
        context = QCoreApplication::instance();
    MailComposer::whenMailProgramKnown(context,
        [compose](bool canSend) { guarded([&] { canSend ? compose() : refuseMail(); }); });
    return true;
}

} // namespace

struct MailHelper::Attachment
{
    QByteArray data;
    QString mime;
    QString fileName;
};

bool MailHelper::compose(const QString &recipient, const QString &subject, const QString &body,
    const Attachment *attachment, MailComposeDelegate *viewController)
{
    QObject *owner = dynamic_cast<QObject *>(viewController);
    if (!owner)
        owner = QCoreApplication::instance();
    auto *composer = new MailComposer(owner);
    // A mail that did not leave must not look as if it had.
    composer->setResultHandler([](MailComposeResult result, const Error &error) {
        if (result == MailComposeResult::Failed)
            MessageHelper::ShowError(
                Error(error.domain(), error.code(), LocalizedStrings::OperationFailed()));
    });
    composer->setMailComposeDelegate(viewController);
    composer->setSubject(subject);
    composer->setToRecipients(recipient.isEmpty() ? QStringList() : QStringList { recipient });
    composer->setMessageBody(body, false);
    if (attachment)
        composer->addAttachmentData(attachment->data, attachment->mime, attachment->fileName);
    composer->present();
    return true;
}

bool MailHelper::sendEmailTo(const QString &recipient, const QString &subject, const QString &body,
    MailComposeDelegate *viewController)
{
    return whenMailCanGo(
        viewController, [=] { compose(recipient, subject, body, nullptr, viewController); });
}

bool MailHelper::sendEmailToWithAttachment(const QString &recipient, const QString &subject,
    const QString &csv, MailComposeDelegate *viewController)
{
    return whenMailCanGo(viewController, [=] {
        const Attachment attachment { csv.toUtf8(), QStringLiteral("text/csv"),
            QStringLiteral("data.csv") };
        compose(recipient, subject, LocalizedStrings::AttachedCSV(), &attachment, viewController);
    });
}

bool MailHelper::sendEmailToWithFile(const QString &recipient, const QString &subject,
    const QString &filePath, MailComposeDelegate *viewController, const QString &mime)
{
    // Read when the mail goes on, which may be after this returns.
    const auto readable = std::make_shared<bool>(true);
    const bool going = whenMailCanGo(viewController, [=] {
        QFile file(filePath);
        if (filePath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            *readable = false;
            // A mail without the file the user meant to send would look like success.
            MessageHelper::ShowError(Error(QStringLiteral("MailHelper"), 1,
                LocalizedStrings::OperationFailed() + QStringLiteral("\r\n")
                    + QDir::toNativeSeparators(filePath)));
            return;
        }
        const Attachment attachment { file.readAll(), mime, QStringLiteral("debug.log") };
        compose(recipient, subject, LocalizedStrings::DebugInfo(), &attachment, viewController);
    });
    return going && *readable;
}

bool MailHelper::sendEmailToWithFile(const QString &recipient, const QString &subject,
    const QByteArray &data, const QString &mime, const QString &fileName,
    MailComposeDelegate *viewController)
{
    return whenMailCanGo(viewController, [=] {
        const Attachment attachment { data, mime, fileName };
        compose(recipient, subject, QString(), &attachment, viewController);
    });
}
