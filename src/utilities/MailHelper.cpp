#include "utilities/MailHelper.h"

#include "platform/Error.h"
#include "platform/MailComposer.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// Without a mail program the user is told so, and nothing else happens.
bool canSendMail()
{
    if (MailComposer::canSendMail())
        return true;
    MessageHelper::ShowMessage(LocalizedStrings::MailNotConfigured(), false);
    return false;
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
            MessageHelper::ShowError(Error(error.domain(), error.code(),
                                           LocalizedStrings::OperationFailed()));
    });
    composer->setMailComposeDelegate(viewController);
    composer->setSubject(subject);
    composer->setToRecipients(recipient.isEmpty() ? QStringList() : QStringList{recipient});
    composer->setMessageBody(body, false);
    if (attachment)
        composer->addAttachmentData(attachment->data, attachment->mime, attachment->fileName);
    composer->present();
    return true;
}

bool MailHelper::sendEmailTo(const QString &recipient, const QString &subject,
                             const QString &body, MailComposeDelegate *viewController)
{
    if (!canSendMail())
        return false;
    return compose(recipient, subject, body, nullptr, viewController);
}

bool MailHelper::sendEmailToWithAttachment(const QString &recipient, const QString &subject,
                                           const QString &csv,
                                           MailComposeDelegate *viewController)
{
    if (!canSendMail())
        return false;
    const Attachment attachment{csv.toUtf8(), QStringLiteral("text/csv"),
                                QStringLiteral("data.csv")};
    return compose(recipient, subject, LocalizedStrings::AttachedCSV(), &attachment,
                   viewController);
}

bool MailHelper::sendEmailToWithFile(const QString &recipient, const QString &subject,
                                     const QString &filePath,
                                     MailComposeDelegate *viewController, const QString &mime)
{
    if (!canSendMail())
        return false;
    QFile file(filePath);
    if (filePath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        // A mail without the file the user meant to send would look like success.
        MessageHelper::ShowError(
            Error(QStringLiteral("MailHelper"), 1,
                  LocalizedStrings::OperationFailed() + QStringLiteral("\r\n")
                      + QDir::toNativeSeparators(filePath)));
        return false;
    }
    const Attachment attachment{file.readAll(), mime, QStringLiteral("debug.log")};
    return compose(recipient, subject, LocalizedStrings::DebugInfo(), &attachment, viewController);
}

bool MailHelper::sendEmailToWithFile(const QString &recipient, const QString &subject,
                                     const QByteArray &data, const QString &mime,
                                     const QString &fileName,
                                     MailComposeDelegate *viewController)
{
    if (!canSendMail())
        return false;
    const Attachment attachment{data, mime, fileName};
    return compose(recipient, subject, QString(), &attachment, viewController);
}
