/*
 * Implements the modal mail compose screen and a registry of the screens alive. Each screen
 * records itself in a file-level list of guarded pointers, which composerScreen searches by
 * composer so that dismissComposer can close the right one. install routes composers to present,
 * which wraps a new screen in its own navigation controller and shows it modally. loadView copies
 * the composer's mail into the fields; send and cancel write the edits back or give the mail up
 * and leave the outcome to the composer. close runs once, guarded by m_closed.
 */
#include "views/viewers/MailComposeViewController.h"

#include "core/Theme.h"
#include "core/UIColor.h"
#include "platform/MailComposer.h"
#include "utilities/ExceptionGuard.h"
#include "views/navigation/ModalPresenter.h"
#include "views/navigation/NavigationController.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Built on first use. An entry turns null when its screen is deleted, and composerScreen skips
// null entries.
QList<QPointer<MailComposeViewController>> &screens()
{
    static QList<QPointer<MailComposeViewController>> list;
    return list;
}

} // namespace

MailComposeViewController::MailComposeViewController(MailComposer *composer, QObject *parent)
    : OrietnationViewController(parent)
    , m_composer(composer)
{
    // The composer's subject is the title when it has one; otherwise the title is "New Message".
    setTitle(composer && !composer->subject().isEmpty() ? composer->subject() : tr("New Message"));
    screens().append(this);
    // Connecting with this as context drops the connection if the screen is deleted first.
    if (composer) {
        // A composer whose owner went away takes its screen with it.
        connect(composer, &QObject::destroyed, this, [this] { close(); });
    }
}

MailComposeViewController::~MailComposeViewController()
{
    // Removes this screen and any entries already nulled, so the list does not grow with dead
    // screens.
    screens().removeAll(this);
    screens().removeAll(nullptr);
}

void MailComposeViewController::install()
{
    MailComposer::setPresenter([](MailComposer *composer) { return present(composer); });
}

bool MailComposeViewController::present(MailComposer *composer)
{
    if (!composer)
        return false;
    // The navigation controller gets the screen as its root. The screen is always presented
    // animated.
    auto *screen = new MailComposeViewController(composer);
    auto *navigation = new NavigationController(screen);
    navigation->setObjectName(QStringLiteral("mailComposer"));
    ModalPresenter::present(navigation, true);
    return true;
}

MailComposeViewController *MailComposeViewController::composerScreen(const MailComposer *composer)
{
    for (const QPointer<MailComposeViewController> &screen : screens()) {
        // A closed screen can outlive its dismissal for a while, so it is skipped. The first open
        // match wins.
        if (screen && !screen->m_closed && screen->m_composer == composer)
            return screen;
    }
    return nullptr;
}

void MailComposeViewController::dismissComposer(const MailComposer *composer, bool)
{
    // The animated flag is ignored; close always dismisses with animation.
    if (MailComposeViewController *screen = composerScreen(composer))
        screen->close();
}

bool MailComposeViewController::prefersLightStatusBar(const QColor &barColor)
{
    // A luminance of 1.0 gives false (dark content) and 0.5 gives true. Casting both sides to
    // float makes a value that rounds to 0.8 count as at most 0.8.
    return float(UIColor::luminance(barColor)) <= 0.8f;
}

void MailComposeViewController::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("mailComposeView"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, UIColor::white());
    view->setPalette(palette);

    auto *layout = new QVBoxLayout(view);
    auto *header = new QFormLayout;
    m_to = new QLineEdit(view);
    m_to->setObjectName(QStringLiteral("to"));
    m_to->setAccessibleName(tr("To"));
    m_subject = new QLineEdit(view);
    m_subject->setObjectName(QStringLiteral("subject"));
    m_subject->setAccessibleName(tr("Subject"));
    header->addRow(tr("To"), m_to);
    header->addRow(tr("Subject"), m_subject);
    layout->addLayout(header);

    m_attachments = new QLabel(view);
    m_attachments->setObjectName(QStringLiteral("attachments"));
    layout->addWidget(m_attachments);

    m_body = new QPlainTextEdit(view);
    m_body->setObjectName(QStringLiteral("body"));
    m_body->setAccessibleName(tr("Message"));
    layout->addWidget(m_body, 1);

    // Without a composer the fields stay empty, and attachmentLines returns nothing, so the
    // attachments label hides.
    if (m_composer) {
        m_to->setText(m_composer->toRecipients().join(QStringLiteral(", ")));
        m_subject->setText(m_composer->subject());
        m_body->setPlainText(m_composer->messageBody());
    }
    const QStringList lines = attachmentLines();
    m_attachments->setText(lines.join(QLatin1Char('\n')));
    m_attachments->setVisible(!lines.isEmpty());
    setView(view);
}

void MailComposeViewController::viewDidLoad()
{
    OrietnationViewController::viewDidLoad();
    m_cancel = new QAction(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // Each action runs inside guarded, like the preview and touch-view callbacks.
    connect(m_cancel, &QAction::triggered, this, [this] { guarded([&] { cancel(); }); });
    m_send = new QAction(tr("Send"), this);
    m_send->setObjectName(QStringLiteral("send"));
    connect(m_send, &QAction::triggered, this, [this] { guarded([&] { send(); }); });
    setLeftBarButtonItems({ m_cancel });
    setRightBarButtonItem(m_send);
    // An opaque bar in the bar colour, its buttons in the bar buttons' colour.
    if (Theme *theme = currentStyle(); theme && navigationController())
        theme->applyStyleToNavigatioBar(navigationController()->navigationBar());
}

QStringList MailComposeViewController::attachmentLines() const
{
    QStringList lines;
    if (!m_composer)
        return lines;
    for (const MailComposer::Attachment &attachment : m_composer->attachments()) {
        // Example: a 2048-byte report.pdf is listed as "report.pdf (2.00 KiB)" in an English
        // locale.
        lines.append(QStringLiteral("%1 (%2)").arg(
            attachment.fileName, QLocale().formattedDataSize(attachment.data.size())));
    }
    return lines;
}

void MailComposeViewController::send()
{
    if (!m_composer || m_composer->isFinished())
        return;
    QStringList recipients;
    // Recipients are split on commas or semicolons, and blank pieces are dropped: "a@x; ,b@y"
    // gives two addresses.
    for (const QString &part :
        m_to->text().split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty())
            recipients.append(part.trimmed());
    }
    m_composer->setToRecipients(recipients);
    m_composer->setSubject(m_subject->text());
    m_composer->setMessageBody(m_body->toPlainText(), false);
    // Both buttons are disabled before handing off, so a second tap cannot send twice. Nothing
    // here enables them again; the screen waits to be closed.
    m_send->setEnabled(false);
    m_cancel->setEnabled(false);
    m_composer->send();
}

void MailComposeViewController::cancel()
{
    // With nothing left to cancel, the screen closes itself. Otherwise it waits, buttons disabled,
    // for the composer's result.
    if (!m_composer || m_composer->isFinished()) {
        close();
        return;
    }
    m_send->setEnabled(false);
    m_cancel->setEnabled(false);
    m_composer->cancel();
}

void MailComposeViewController::close()
{
    // A destroyed composer and a dismissComposer call can both reach here; only the first one
    // dismisses.
    if (m_closed)
        return;
    m_closed = true;
    if (NavigationController *navigation = navigationController())
        ModalPresenter::dismiss(navigation, true);
}
