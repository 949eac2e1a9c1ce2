#pragma once

#include <QByteArray>
#include <QString>

class MailComposeDelegate;

// Opens the mail composer with a plain body, a CSV attachment or a file
// attachment, or says "Mail not Configured." when there is no mail program.
// The last argument is the screen that hears how the mail ended (it may be
// nullptr). Whether there is a mail program is never waited for: until the
// check started at launch has answered, the mail waits for the answer while
// the screen goes on (and is dropped with the screen). Each operation
// answers false when the mail is refused at once (no mail program, an
// unreadable file), true when it goes on. Class methods only; main thread
// only.
class MailHelper
{
public:
    MailHelper() = delete;

    static bool sendEmailTo(const QString &recipient, const QString &subject, const QString &body,
        MailComposeDelegate *viewController);
    // The CSV text goes as "data.csv" ("text/csv", UTF-8) under the body
    // "Please find the attached csv file.".
    static bool sendEmailToWithAttachment(const QString &recipient, const QString &subject,
        const QString &csv, MailComposeDelegate *viewController);
    // The file's contents go as "debug.log", whatever the file is called,
    // under the body "Debug Info". An unreadable file is reported as an error.
    static bool sendEmailToWithFile(const QString &recipient, const QString &subject,
        const QString &filePath, MailComposeDelegate *viewController, const QString &mime);
    // The data goes under the given file name and media type; empty body.
    static bool sendEmailToWithFile(const QString &recipient, const QString &subject,
        const QByteArray &data, const QString &mime, const QString &fileName,
        MailComposeDelegate *viewController);

private:
    struct Attachment;
    static bool compose(const QString &recipient, const QString &subject, const QString &body,
        const Attachment *attachment, MailComposeDelegate *viewController);
};
