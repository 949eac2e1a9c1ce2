#pragma once

#include "platform/MailComposeDelegate.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// The mail composer of the desktop: collects recipients, subject, body and
// attachments, builds one MIME message (RFC 2822 headers, multipart/mixed
// with base64 attachments, CRLF line ends, RFC 2047 words for non-ASCII text)
// and hands it to the desktop's mail program as an .eml file written into a
// private folder of this process. The delegate then hears the result.
// When the application has a composer screen (setPresenter), present()
// shows the mail there first, and the user's Send or Cancel decides.
// Created by MailHelper, parented to the caller; it deletes itself once the
// delegate has been told. Main thread only.
class MailComposer : public QObject
{
    Q_OBJECT
public:
    struct Attachment
    {
        QByteArray data;
        QString mimeType;
        QString fileName;
    };
    // Opens a prepared message file with the mail program; true on success.
    using Opener = std::function<bool(const QUrl &file)>;

    explicit MailComposer(QObject *parent = nullptr);

    // Whether a mail program is there to take a message: none without a
    // desktop, else the handler of message/rfc822 files that xdg-mime names.
    // The answer is worked out once, on a thread of its own, and kept; asking
    // never waits for it. This is the answer when there is one yet (the
    // override first), none while the check runs; it starts the check when
    // nothing has.
    static std::optional<bool> mailProgramAnswer();
    // Runs `handler` with that answer on the thread of `context` (a living
    // object): at once when it is known, else once the check has answered.
    // Nothing runs when `context` is gone by then.
    static void whenMailProgramKnown(QObject *context, std::function<void(bool)> handler);
    // Starts that check early (at launch), so that the answer is there
    // before the user first mails.
    static void startMailProgramCheck();
    // Replaces that answer (nullopt returns to the real test).
    static void setCanSendMailOverride(std::optional<bool> answer);
    // Replaces the check itself and forgets its kept answer (nullptr returns
    // to xdg-mime); it runs as the real one does.
    static void setMailProgramCheck(std::function<bool()> check);

    // Called with the result before the delegate hears it, synchronously
    // inside present().
    using ResultHandler = std::function<void(MailComposeResult, const Error &)>;
    void setResultHandler(ResultHandler handler) { m_resultHandler = std::move(handler); }
    void setMailComposeDelegate(MailComposeDelegate *delegate);
    MailComposeDelegate *mailComposeDelegate() const;
    void setSubject(const QString &subject);
    void setToRecipients(const QStringList &recipients);
    void setMessageBody(const QString &body, bool isHTML);
    void addAttachmentData(
        const QByteArray &data, const QString &mimeType, const QString &fileName);

    QString subject() const { return m_subject; }
    QStringList toRecipients() const { return m_recipients; }
    QString messageBody() const { return m_body; }
    QList<Attachment> attachments() const { return m_attachments; }

    // The whole message as it goes to the mail program.
    QByteArray mimeMessage() const;

    // Shows the mail on the composer screen when there is one; otherwise
    // sends it at once.
    void present();
    // Writes the message file, hands it to the mail program and, on the next
    // pass of the event loop, tells the delegate (Sent once the mail program
    // has the message, Failed with an error otherwise), then deletes itself.
    void send();
    // The user gave the mail up: nothing is written, the delegate hears
    // Cancelled on the next pass of the event loop.
    void cancel();
    // True from send() or cancel() on: the mail has its result.
    bool isFinished() const { return m_finished; }

    // Shows a composer to the user and answers true, or answers false when
    // it cannot (present() then sends at once). The screen calls send() or
    // cancel() on the composer later. Null (the default) shows nothing.
    using Presenter = std::function<bool(MailComposer *composer)>;
    static void setPresenter(Presenter presenter);

    // Where message files go; by default a folder of this process under the
    // temporary folder, readable by the user only.
    static void setOutboxFolder(const QString &path);
    // Replaces the hand-off to the desktop (nullptr: QDesktopServices).
    static void setOpener(Opener opener);
    static QString lastComposedMessagePath();
    static QByteArray lastComposedMessage();

private:
    void finish(MailComposeResult result, const Error &error);

    ResultHandler m_resultHandler;
    MailComposeDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_guardedDelegate = false;
    QString m_subject;
    QStringList m_recipients;
    QString m_body;
    bool m_html = false;
    QList<Attachment> m_attachments;
    bool m_finished = false;
};
