/*
 * Builds a MIME message from a composer's subject, recipients, body and attachments, writes it as
 * a .eml file into an outbox folder, and hands the file to the desktop's mail program or to an
 * installed opener. Process-wide state sits in one mutex-guarded Outbox: the overrides set by
 * tests, the one-time mail-program check and the last message written. A composer finishes once:
 * finish() tells the result handler at once, then its delegate, and deletes the composer through a
 * queued call. The check runs on a thread of its own and is read through mailProgramAnswer() or
 * whenMailProgramKnown().
 */
#include "platform/MailComposer.h"

#include "platform/DebugHelper.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/SignalStack.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QProcess>
#include <QPromise>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <QFuture>
#include <QFutureWatcher>

namespace {
const QByteArray crlf("\r\n");

// canSend is an override that beats the probe. probe stays invalid until a check starts. folder is
// the outbox in use, and chosenFolder is one set by setOutboxFolder().
struct Outbox
{
    QMutex lock;
    std::optional<bool> canSend;
    std::function<bool()> probeFunction;
    QFuture<bool> probe;
    MailComposer::Opener opener;
    MailComposer::Presenter presenter;
    QString folder;
    QString chosenFolder;
    QString lastPath;
    QByteArray lastMessage;
};

Outbox &outbox()
{
    static Outbox state;
    return state;
}

// Header values come from callers and users: a line break would start a
// header of its own.
QString singleLine(const QString &text)
{
    QString result = text;
    // Runs of CR and LF collapse to one space: "a\r\n\r\nb" gives "a b".
    result.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    return result;
}

bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        // DEL and control characters other than tab count as non-ASCII and force encoding.
        if (c.unicode() >= 0x7f || (c.unicode() < 0x20 && c != QLatin1Char('\t')))
            return false;
    }
    return true;
}

// RFC 2047 "B" words of at most 75 characters, never splitting a character.
QByteArrayList encodedWords(const QString &text)
{
    // Two-byte letters fit 22 to a word (44 bytes; a 23rd would make 46), so 30 é's give words of
    // 22 and 8 letters.
    constexpr qsizetype maxBytes = 45; // 60 base64 characters + 12 of framing
    QByteArrayList words;
    QByteArray chunk;
    const QList<uint> codePoints = text.toUcs4();
    for (const uint cp : codePoints) {
        // Each code point is converted on its own, so its bytes always land in the same word.
        const QByteArray bytes
            = QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1).toUtf8();
        if (chunk.size() + bytes.size() > maxBytes) {
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
            chunk.clear();
        }
        chunk += bytes;
    }
    // Empty text still yields one empty word, so callers always get at least one.
    if (!chunk.isEmpty() || words.isEmpty())
        words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
    return words;
}

// An unstructured header value (Subject), folded when encoded.
QByteArray headerText(const QString &value)
{
    const QString text = singleLine(value);
    // ASCII up to 900 characters goes out as is; anything else is encoded, each further word on a
    // continuation line that starts with a space.
    if (isPlainAscii(text) && text.size() <= 900)
        return text.toLatin1();
    return encodedWords(text).join(crlf + ' ');
}

// A parameter value (name, filename): a quoted string, with encoded words
// inside the quotes for non-ASCII text as most mail programs expect.
QByteArray quotedParameter(const QString &value)
{
    const QString text = singleLine(value);
    if (isPlainAscii(text)) {
        QByteArray quoted = text.toLatin1();
        // Backslashes first, then quotes, so the backslashes added for quotes are not doubled
        // again.
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + quoted + '"';
    }
    // Inside the quotes the words stay on one line, joined by spaces.
    return '"' + encodedWords(text).join(' ') + '"';
}

// RFC 2231 form of a parameter, which readers prefer when present.
QByteArray extendedParameter(const QString &value)
{
    // "é.pdf" gives UTF-8''%C3%A9.pdf; the listed characters stay unescaped along with letters,
    // digits and -._~.
    return "UTF-8''" + singleLine(value).toUtf8().toPercentEncoding("!#$&+^`|");
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray result;
    // 100 bytes encode to 136 characters, written as lines of 76 and 60 with a CRLF each: 140
    // bytes, exactly the reserve.
    result.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        result += encoded.mid(i, 76) + crlf;
    return result;
}

// Text in its canonical form: every line break a CRLF.
QByteArray canonicalText(const QString &text)
{
    QString normal = text;
    // CRLF must become LF first; otherwise "\r\n" would turn into two breaks once lone CRs are
    // converted.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normal.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return normal.toUtf8();
}

bool fitsSevenBit(const QByteArray &text)
{
    qsizetype lineLength = 0;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0')
            return false;
        // The CR of a CRLF counts towards the length, so 76 visible characters plus CR already
        // send the text as base64.
        lineLength = c == '\n' ? 0 : lineLength + 1;
        if (lineLength > 76)
            return false;
    }
    return true;
}

// "type/subtype" made of RFC 2045 token characters; anything else is sent
// as opaque data rather than written into the header.
QByteArray mediaType(const QString &type)
{
    static const QRegularExpression valid(
        QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$"));
    const QString trimmed = type.trimmed();
    // "Text/PLAIN" passes and is lowercased; "text/plain; charset=x" fails the pattern.
    if (valid.match(trimmed).hasMatch())
        return trimmed.toLower().toLatin1();
    return "application/octet-stream";
}

// The name the recipient sees, without any folder part.
QString attachmentName(const QString &fileName)
{
    QString name = singleLine(fileName);
    // Both separators are stripped: "dir/sub\a.txt" gives "a.txt", and a name ending in a
    // separator becomes "attachment".
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("attachment");
    return name.left(200);
}

QByteArray textPart(const QString &body, bool html)
{
    const QByteArray text = canonicalText(body);
    const bool plain = fitsSevenBit(text);
    QByteArray part
        = "Content-Type: text/" + QByteArray(html ? "html" : "plain") + "; charset=UTF-8" + crlf;
    part += "Content-Transfer-Encoding: " + QByteArray(plain ? "7bit" : "base64") + crlf + crlf;
    // A 7bit body must end in CRLF so the next boundary starts a line of its own.
    if (plain)
        part += text.isEmpty() || text.endsWith(crlf) ? text : text + crlf;
    else
        part += base64Lines(text);
    return part;
}

QString outboxFolder()
{
    Outbox &state = outbox();
    QMutexLocker lock(&state.lock);
    // A fresh folder that only this user may enter. It outlives the process on
    // purpose: the mail program may read the message after we have quit.
    if (state.chosenFolder.isEmpty()) {
        // Without a chosen folder, the previous outbox is reused while it exists; otherwise a new
        // temporary folder is made.
        if (state.folder.isEmpty() || !QDir(state.folder).exists())
            state.folder = Paths::temporaryFolder();
    } else {
        // A chosen folder replaces the current one and is created when missing.
        state.folder = state.chosenFolder;
        QDir().mkpath(state.folder);
    }
    return state.folder;
}
} // namespace

MailComposer::MailComposer(QObject *parent)
    : QObject(parent)
{
}

namespace {

bool hasDesktop()
{
    const QString platform = QGuiApplication::platformName();
    // Needs a QGuiApplication on a real windowing platform; offscreen and minimal have no desktop
    // to hand a file to.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Asks xdg-mime for the handler of message files. It starts a process, so it
// runs on a worker thread, once per process.
bool probeMailProgram()
{
    if (!hasDesktop())
        return false;
    SignalStack::installForCurrentThread();
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime,
        { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("message/rfc822") });
    // Three seconds at most; a hung query is killed and waited for, and the answer is no.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    // A mail program exists when xdg-mime succeeds and names a handler.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

void MailComposer::startMailProgramCheck()
{
    Outbox &state = outbox();
    QMutexLocker lock(&state.lock);
    // Already started or done: one check per process until setMailProgramCheck() clears it.
    if (state.probe.isValid())
        return;
    // A thread of its own: a check queued in the shared pool behind busy
    // workers would wait for them.
    QPromise<bool> promise;
    promise.start();
    // Published under the lock before the thread exists, so a concurrent caller finds a valid
    // probe and returns.
    state.probe = promise.future();
    // A function set by setMailProgramCheck() replaces the xdg-mime query.
    const std::function<bool()> check
        = state.probeFunction ? state.probeFunction : std::function<bool()>(probeMailProgram);
    QThread *thread = QThread::create([check, promise = std::move(promise)]() mutable {
        promise.addResult(check());
        promise.finish();
    });
    // The thread deletes itself once the check has returned.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

std::optional<bool> MailComposer::mailProgramAnswer()
{
    {
        QMutexLocker lock(&outbox().lock);
        // An override answers without any probe.
        if (outbox().canSend)
            return outbox().canSend;
    }
    startMailProgramCheck();
    QMutexLocker lock(&outbox().lock);
    const QFuture<bool> &probe = outbox().probe;
    // Still running: no answer yet; whenMailProgramKnown() can wait for it.
    if (!probe.isFinished())
        return std::nullopt;
    // A probe that finished without a result counts as no mail program.
    return probe.resultCount() > 0 && probe.resultAt(0);
}

void MailComposer::whenMailProgramKnown(QObject *context, std::function<void(bool)> handler)
{
    // A known answer calls the handler at once, before this returns.
    if (const std::optional<bool> known = mailProgramAnswer()) {
        handler(*known);
        return;
    }
    QFuture<bool> probe;
    {
        QMutexLocker lock(&outbox().lock);
        probe = outbox().probe;
    }
    // The watcher goes with the context: an answer that comes after it
    // reaches nobody.
    auto *watcher = new QFutureWatcher<bool>(context);
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, watcher, [watcher, handler = std::move(handler)] {
            const QFuture<bool> answered = watcher->future();
            watcher->deleteLater();
            // The watcher is deleted after its one answer.
            handler(answered.resultCount() > 0 && answered.resultAt(0));
        });
    watcher->setFuture(probe);
}

void MailComposer::setCanSendMailOverride(std::optional<bool> answer)
{
    QMutexLocker lock(&outbox().lock);
    outbox().canSend = answer;
}

void MailComposer::setMailProgramCheck(std::function<bool()> check)
{
    QFuture<bool> running;
    {
        QMutexLocker lock(&outbox().lock);
        running = outbox().probe;
        outbox().probe = QFuture<bool>();
        outbox().probeFunction = std::move(check);
    }
    // The replaced check is waited for outside the lock; the next question starts a fresh check
    // with the new function.
    running.waitForFinished();
}

void MailComposer::setMailComposeDelegate(MailComposeDelegate *delegate)
{
    m_delegate = delegate;
    // A delegate that is also a QObject is tracked through a QPointer and skipped once destroyed;
    // any other delegate is called whenever the pointer is set.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_guardedDelegate = !m_delegateObject.isNull();
}

MailComposeDelegate *MailComposer::mailComposeDelegate() const
{
    return m_delegate;
}

void MailComposer::setSubject(const QString &subject)
{
    m_subject = subject;
}

void MailComposer::setToRecipients(const QStringList &recipients)
{
    m_recipients = recipients;
}

void MailComposer::setMessageBody(const QString &body, bool isHTML)
{
    m_body = body;
    m_html = isHTML;
}

void MailComposer::addAttachmentData(
    const QByteArray &data, const QString &mimeType, const QString &fileName)
{
    m_attachments.append({ data, mimeType, fileName });
}

QByteArray MailComposer::mimeMessage() const
{
    QByteArray message;
    message += "MIME-Version: 1.0" + crlf;
    message += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + crlf;
    QStringList to;
    for (const QString &recipient : m_recipients) {
        // Line breaks become spaces and blank entries are dropped; with none left, no To header is
        // written.
        const QString address = singleLine(recipient).trimmed();
        if (!address.isEmpty())
            to.append(address);
    }
    if (!to.isEmpty())
        message += "To: " + to.join(QStringLiteral(", ")).toUtf8() + crlf;
    message += "Subject: " + headerText(m_subject) + crlf;
    // Asks the mail program to open the message as a draft to send.
    message += "X-Unsent: 1" + crlf;

    // Without attachments the message is one text part, its headers right after the message
    // headers.
    if (m_attachments.isEmpty())
        return message + textPart(m_body, m_html);

    // Two random 64-bit numbers in hex make the boundary, so it is unlikely to occur in the parts.
    const QByteArray boundary = "=_ostrada_"
        + QByteArray::number(QRandomGenerator::global()->generate64(), 16)
        + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + crlf + crlf;
    message += "This is a multi-part message in MIME format." + crlf;
    message += "--" + boundary + crlf + textPart(m_body, m_html);
    for (const Attachment &attachment : m_attachments) {
        const QString name = attachmentName(attachment.fileName);
        message += "--" + boundary + crlf;
        message += "Content-Type: " + mediaType(attachment.mimeType)
            + "; name=" + quotedParameter(name) + crlf;
        message += "Content-Transfer-Encoding: base64" + crlf;
        message += "Content-Disposition: attachment; filename=" + quotedParameter(name);
        // The filename* form is added only for non-ASCII names, on a folded continuation line.
        if (!isPlainAscii(name))
            message += ";" + crlf + " filename*=" + extendedParameter(name);
        message += crlf + crlf + base64Lines(attachment.data);
    }
    message += "--" + boundary + "--" + crlf;
    return message;
}

void MailComposer::present()
{
    Presenter presenter;
    {
        QMutexLocker lock(&outbox().lock);
        presenter = outbox().presenter;
    }
    // A presenter that answers true has taken over; otherwise the file is handed over at once.
    if (presenter && presenter(this))
        return;
    send();
}

void MailComposer::cancel()
{
    // Cancelling after the composer has finished does nothing.
    if (!m_finished)
        finish(MailComposeResult::Cancelled, Error());
}

void MailComposer::setPresenter(Presenter presenter)
{
    QMutexLocker lock(&outbox().lock);
    outbox().presenter = std::move(presenter);
}

void MailComposer::send()
{
    // A composer sends at most once; after finish() every call is ignored.
    if (m_finished)
        return;
    const QByteArray message = mimeMessage();
    const QString folder = outboxFolder();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("message-XXXXXX.eml")));
    // The file must outlive the QTemporaryFile so the mail program can open it.
    file.setAutoRemove(false);
    // QTemporaryFile creates the file readable by the user only.
    if (folder.isEmpty() || !file.open() || file.write(message) != message.size()
        || !file.flush()) {
        // On any failure the partial file is removed and the composer finishes as Failed, code 1,
        // with the file's error.
        DebugHelper::singleton()->logMessage(
            QStringLiteral("Mail message not written: %1").arg(file.errorString()));
        file.remove();
        finish(MailComposeResult::Failed,
            Error(QStringLiteral("MailComposer"), 1, file.errorString()));
        return;
    }
    file.close();
    const QString path = file.fileName();

    Opener opener;
    {
        QMutexLocker lock(&outbox().lock);
        // Kept for lastComposedMessage() and lastComposedMessagePath(); the opener is copied so it
        // runs without the lock.
        outbox().lastPath = path;
        outbox().lastMessage = message;
        opener = outbox().opener;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    // Sent means only that the file was handed over; code 2 when the program refused it.
    const bool handed = opener ? opener(url) : QDesktopServices::openUrl(url);
    if (handed)
        finish(MailComposeResult::Sent, Error());
    else
        finish(MailComposeResult::Failed,
            Error(QStringLiteral("MailComposer"), 2,
                tr("The mail program did not take the message.")));
}

void MailComposer::finish(MailComposeResult result, const Error &error)
{
    // Set first, so cancel() and send() do nothing even while the handlers run.
    m_finished = true;
    // The owner hears the result first (MailHelper tells the user of a
    // failure), so a mail that did not leave never looks as if it had.
    if (m_resultHandler)
        m_resultHandler(result, error);
    // Told later, as a modal composer would be, so that the caller has
    // returned before its delegate hears the end.
    QMetaObject::invokeMethod(
        this,
        [this, result, error] {
            // A tracked delegate that was destroyed is skipped. The composer deletes itself either
            // way, so no caller may use it after this queued call.
            const bool alive = m_delegate && (!m_guardedDelegate || m_delegateObject);
            if (alive)
                m_delegate->mailComposeControllerDidFinishWithResult(this, result, error);
            deleteLater();
        },
        Qt::QueuedConnection);
}

void MailComposer::setOutboxFolder(const QString &path)
{
    QMutexLocker lock(&outbox().lock);
    outbox().chosenFolder = path;
}

void MailComposer::setOpener(Opener opener)
{
    QMutexLocker lock(&outbox().lock);
    outbox().opener = std::move(opener);
}

QString MailComposer::lastComposedMessagePath()
{
    QMutexLocker lock(&outbox().lock);
    // Empty until a message has been written.
    return outbox().lastPath;
}

QByteArray MailComposer::lastComposedMessage()
{
    QMutexLocker lock(&outbox().lock);
    return outbox().lastMessage;
}
