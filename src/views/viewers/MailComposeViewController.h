#pragma once

#include "views/navigation/OrietnationViewController.h"

#include "platform/MailComposer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

class NavigationController;

// The app's mail composer screen: the recipients, subject and body of a mail
// the app prepared, editable, with its attachments listed, under an opaque
// navigation bar in the theme's bar colour with Cancel on the left and Send
// on the right. Send hands the mail to the desktop's mail program
// (MailComposer::send), Cancel gives it up; the composer's delegate hears
// the result and dismisses the screen (it closes by itself as well once the
// composer is gone).
//
// Shown modally (ModalPresenter) in a navigation controller of its own,
// which owns it; it does not own the composer (the composer's creator
// does). Main thread only.
class MailComposeViewController : public OrietnationViewController
{
    Q_OBJECT
public:
    explicit MailComposeViewController(MailComposer *composer, QObject *parent = nullptr);
    ~MailComposeViewController() override;

    // Makes every mail composed from now on show on this screen first.
    static void install();
    // Shows the composer's mail on a new composer screen, modally.
    static bool present(MailComposer *composer);
    // Closes the screen that shows the composer's mail; nothing when none does.
    static void dismissComposer(const MailComposer *composer, bool animated = true);
    // The composer screen on show for the composer, or null.
    static MailComposeViewController *composerScreen(const MailComposer *composer);

    // Light status-bar content for a bar colour whose luminance is at most
    // 0.8 (as a single-precision value), dark content above.
    static bool prefersLightStatusBar(const QColor &barColor);

    MailComposer *composer() const { return m_composer; }
    QLineEdit *toField() const { return m_to; }
    QLineEdit *subjectField() const { return m_subject; }
    QPlainTextEdit *bodyView() const { return m_body; }
    QAction *sendItem() const { return m_send; }
    QAction *cancelItem() const { return m_cancel; }
    // The attachments as the screen lists them, one line each.
    QStringList attachmentLines() const;

    void send();
    void cancel();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void close();

    QPointer<MailComposer> m_composer;
    QPointer<QLineEdit> m_to;
    QPointer<QLineEdit> m_subject;
    QPointer<QPlainTextEdit> m_body;
    QPointer<QLabel> m_attachments;
    QPointer<QAction> m_send;
    QPointer<QAction> m_cancel;
    bool m_closed = false;
};
