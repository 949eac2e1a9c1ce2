// The mail composer and MailHelper: the message file is read back by an
// independent MIME reader (Python's email package).
#include "platform/AlertCenter.h"
#include "platform/Error.h"
#include "platform/MailComposer.h"
#include "support/FreshAppRoot.h"
#include "utilities/MailHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include "support/Waits.h"

#include <atomic>
#include <memory>

namespace {
// Prints what a mail program would see: headers, body and attachments.
const char *readerScript
    = "import sys, json, base64, email\n"
      "from email import policy\n"
      "msg = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=policy.default)\n"
      "def defects(m): return [type(d).__name__ for d in m.defects]\n"
      "out = {'subject': str(msg['subject']), 'to': str(msg['to'] or ''),\n"
      "       'type': msg.get_content_type(), 'headers': [k.lower() for k in msg.keys()],\n"
      "       'defects': defects(msg), 'attachments': []}\n"
      "body = msg.get_body(preferencelist=('plain',))\n"
      "out['body'] = body.get_content() if body is not None else None\n"
      "for part in msg.iter_attachments():\n"
      "    out['defects'] += defects(part)\n"
      "    out['attachments'].append({'filename': part.get_filename(),\n"
      "        'type': part.get_content_type(),\n"
      "        'data': base64.b64encode(part.get_payload(decode=True)).decode('ascii')})\n"
      "print(json.dumps(out))\n";

// Every byte value from 0 to 255 once, then a lone CR, an LF and a CRLF mixed with text: 256 + 7 =
// 263 bytes. An attachment must come back byte for byte, NULs and stray line ends included.
QByteArray allBytes()
{
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data.append(char(i));
    return data + "\r\n\nend\r";
}
} // namespace

// Delegate that records every result with its error, in arrival order, so tests can check that
// exactly one callback came and when it came.
class MailRecorder : public QObject, public MailComposeDelegate
{
public:
    QList<MailComposeResult> results;
    QList<Error> errors;
    void mailComposeControllerDidFinishWithResult(
        MailComposer *, MailComposeResult result, const Error &error) override
    {
        results.append(result);
        errors.append(error);
    }
};

class tst_Mail : public QObject
{
    Q_OBJECT

    FreshAppRoot m_appRoot;
    // URLs given to the opener installed in initTestCase; each hand-off adds one.
    QList<QUrl> m_opened;
    // What the opener returns. false makes the composer see the hand-off as refused.
    bool m_openerAnswer = true;

    // Runs the embedded Python script on the message file and parses the one JSON line it prints.
    // On a timeout or a non-zero exit it logs the script's stderr and returns an empty object,
    // which callers treat as failure.
    QJsonObject readBack(const QString &path)
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"), QString::fromLatin1(readerScript), path });
        if (!python.waitForFinished(testTimeout()) || python.exitCode() != 0) {
            qWarning() << python.readAllStandardError();
            return {};
        }
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    // Checks the raw message bytes: 7-bit only, every LF preceded by CR, every CR followed by LF,
    // a bounded line length and a final CRLF. A failed QVERIFY2 returns only from this helper, so
    // callers must check currentTestFailed afterwards.
    static void checkWireForm(const QByteArray &message)
    {
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < message.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(message.at(i));
            QVERIFY2(c < 0x80, "message is not 7-bit");
            if (c == '\n') {
                QVERIFY2(i > 0 && message.at(i - 1) == '\r', "bare line feed");
                // i - lineStart is the line's length up to and including its CR.
                QVERIFY2(i - lineStart <= 1000, "line longer than 998 characters");
                lineStart = i + 1;
            } else if (c == '\r') {
                QVERIFY2(
                    i + 1 < message.size() && message.at(i + 1) == '\n', "bare carriage return");
            }
        }
        QVERIFY(message.endsWith("\r\n"));
    }

private slots:
    // Sends composed messages to the fresh root's outbox and installs an opener that records each
    // URL and answers m_openerAnswer. The override makes the mail-program check report yes.
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp());
        // The read-back depends on a Python 3 at this fixed path, so its absence fails the whole
        // test case at the start.
        QVERIFY(QFile::exists(QStringLiteral("/usr/bin/python3")));
        MailComposer::setOutboxFolder(m_appRoot.filePath(QStringLiteral("outbox")));
        MailComposer::setOpener([this](const QUrl &url) {
            m_opened.append(url);
            return m_openerAnswer;
        });
        MailComposer::setCanSendMailOverride(true);
    }
    // Resets the state that tests change and share: alerts, recorded URLs, the opener's answer and
    // the override.
    void init()
    {
        AlertCenter::instance()->dismissAll();
        m_opened.clear();
        m_openerAnswer = true;
        MailComposer::setCanSendMailOverride(true);
    }

    // operation picks the MailHelper call: 0 is a plain mail, 1 CSV text as an attachment, 2 a
    // file on disk, and 3 in-memory data with a name and type. An empty expectedName means no
    // attachment is expected.
    void messageReadBack_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text"); // body or CSV text
        QTest::addColumn<QByteArray>("data"); // file or data contents
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expectedSubject");
        QTest::addColumn<QString>("expectedBody");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("expectedType");
        QTest::addColumn<QByteArray>("expectedData");

        // Mixed CRLF and LF line ends and non-ASCII text; the CSV attachment must keep exactly
        // these UTF-8 bytes.
        const QString csv = QStringLiteral("id,name\r\n1,M\u00fcller\n2,\u65e5\u672c\r\n");
        QTest::newRow("csv attachment") << 1 << "Servers" << csv << QByteArray() << ""
                                        << ""
                                        << "Servers"
                                        << "Please find the attached csv file."
                                        << "data.csv"
                                        << "text/csv" << csv.toUtf8();
        // The file on disk is notes-1.txt, but the attachment must be named debug.log, and the
        // expected body repeats the subject.
        QTest::newRow("debug file, named debug.log") << 2 << "Debug Info"
                                                     << "" << allBytes() << "text/plain"
                                                     << "notes-1.txt"
                                                     << "Debug Info"
                                                     << "Debug Info"
                                                     << "debug.log"
                                                     << "text/plain" << allBytes();
        // Six repeats of a 24-character phrase give a 144-character subject with non-ASCII
        // letters. It has to be encoded and split over several lines to stay within the line
        // limit, yet read back identical.
        const QString longSubject
            = QStringLiteral("Bericht \u00fcber \u00c4nderungen ").repeated(6);
        QTest::newRow("data, non-ASCII name and subject")
            << 3 << longSubject << "" << allBytes() << "application/pdf"
            << QStringLiteral("Bericht \u00c4nderung \u65e5\u672c.pdf") << longSubject << ""
            << QStringLiteral("Bericht \u00c4nderung \u65e5\u672c.pdf") << "application/pdf"
            << allBytes();
        QTest::newRow("plain, non-ASCII body")
            << 0 << "Hello" << QStringLiteral("Gr\u00fc\u00dfe\nline two\r\n") << QByteArray()
            << ""
            << ""
            << "Hello" << QStringLiteral("Gr\u00fc\u00dfe\nline two\n") << ""
            << "" << QByteArray();
        // CR LF in the subject and the MIME type, and a path in the file name, must not add
        // headers or directories. The subject reads back with a space where the line break was,
        // the name keeps only its last part, and the unusable type becomes
        // application/octet-stream.
        QTest::newRow("header injection kept out")
            << 3 << "Hi\r\nBcc: evil@example.com"
            << "" << QByteArray("x") << "text/csv\r\nX-Evil: 1"
            << "../../etc/passwd"
            << "Hi Bcc: evil@example.com"
            << ""
            << "passwd"
            << "application/octet-stream" << QByteArray("x");
    }
    // Composes through MailHelper and checks the file handed to the opener in three steps:
    // owner-only permissions, the raw wire form, and what Python's reader makes of it. Last, it
    // checks that the delegate hears Sent only after posted events are delivered.
    void messageReadBack()
    {
        QFETCH(int, operation);
        QFETCH(QString, subject);
        QFETCH(QString, text);
        QFETCH(QByteArray, data);
        QFETCH(QString, mime);
        QFETCH(QString, fileName);

        MailRecorder recorder;
        const QString to = QStringLiteral("admin@example.com");
        bool opened = false;
        switch (operation) {
        case 0:
            opened = MailHelper::sendEmailTo(to, subject, text, &recorder);
            break;
        case 1:
            opened = MailHelper::sendEmailToWithAttachment(to, subject, text, &recorder);
            break;
        case 2: {
            const QString path = m_appRoot.filePath(fileName);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(data);
            file.close();
            opened = MailHelper::sendEmailToWithFile(to, subject, path, &recorder, mime);
            break;
        }
        default:
            opened = MailHelper::sendEmailToWithFile(to, subject, data, mime, fileName, &recorder);
        }
        QVERIFY(opened);
        QCOMPARE(m_opened.size(), 1);
        // The opener gets a file URL, which must point to the message the composer wrote last.
        const QString path = m_opened.first().toLocalFile();
        QCOMPARE(path, MailComposer::lastComposedMessagePath());
        QVERIFY(path.endsWith(QLatin1String(".eml")));
        // 0x0077 covers the group and other bits of QFileDevice::Permissions; none may be set.
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        checkWireForm(file.readAll());
        // Failures inside checkWireForm return only from it, so the test stops here itself before
        // reading the file back.
        if (QTest::currentTestFailed())
            return;

        const QJsonObject mail = readBack(path);
        QVERIFY(!mail.isEmpty());
        // Python's reader records every header or part it had to repair; this message must need
        // none.
        QCOMPARE(mail.value("defects").toArray(), QJsonArray());
        QFETCH(QString, expectedSubject);
        QFETCH(QString, expectedBody);
        QCOMPARE(mail.value("subject").toString(), expectedSubject);
        QCOMPARE(mail.value("to").toString(), to);
        QVERIFY(!mail.value("headers").toArray().contains(QStringLiteral("bcc")));
        QVERIFY(!mail.value("headers").toArray().contains(QStringLiteral("x-evil")));
        // Text travels in its canonical form (CRLF); readers may keep it.
        QString body = mail.value("body").toString().replace(QStringLiteral("\r\n"), "\n");
        // Drops one trailing line end added in transit unless the expected body has one too.
        // "Grüße\nline two\n" therefore keeps its own.
        if (body.endsWith(QLatin1Char('\n')) && !expectedBody.endsWith(QLatin1Char('\n')))
            body.chop(1);
        QCOMPARE(body, expectedBody);

        QFETCH(QString, expectedName);
        const QJsonArray attachments = mail.value("attachments").toArray();
        if (expectedName.isEmpty()) {
            QCOMPARE(attachments.size(), 0);
            QCOMPARE(mail.value("type").toString(), QStringLiteral("text/plain"));
        } else {
            QFETCH(QString, expectedType);
            QFETCH(QByteArray, expectedData);
            QCOMPARE(mail.value("type").toString(), QStringLiteral("multipart/mixed"));
            QCOMPARE(attachments.size(), 1);
            const QJsonObject attachment = attachments.first().toObject();
            QCOMPARE(attachment.value("filename").toString(), expectedName);
            QCOMPARE(attachment.value("type").toString(), expectedType);
            QCOMPARE(QByteArray::fromBase64(attachment.value("data").toString().toLatin1()),
                expectedData);
        }

        // The screen hears the end once the call has returned.
        QVERIFY(recorder.results.isEmpty());
        // Delivering posted events is what brings the result, so the callback is queued rather
        // than made inside the MailHelper call.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(recorder.results, QList<MailComposeResult> { MailComposeResult::Sent });
        // An empty Error tests false, so Sent arrives with no error attached.
        QVERIFY(!recorder.errors.first());
        QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());
    }

    // With the opener refusing, sendEmailTo still returns true. The failure reaches the delegate
    // afterwards as Failed with an error, together with an Error alert.
    void handOffRefusedIsReportedAsFailure()
    {
        m_openerAnswer = false;
        MailRecorder recorder;
        QVERIFY(MailHelper::sendEmailTo("a@example.com", "s", "b", &recorder));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(recorder.results, QList<MailComposeResult> { MailComposeResult::Failed });
        QVERIFY(recorder.errors.first());
        Alert *alert = AlertCenter::instance()->lastAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("Error"));
        QCOMPARE(alert->message, QStringLiteral("Operation Failed"));
    }

    // Rows 0 to 3 switch mail off through the override, once for each MailHelper call. The last
    // row clears the override so the real check runs; it finds no mail program without a desktop.
    void mailNotConfigured_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("realCheck");
        for (int op = 0; op < 4; ++op)
            QTest::addRow("operation %d, switched off", op) << op << false;
        QTest::newRow("no mail program without a desktop") << 0 << true;
    }
    void mailNotConfigured()
    {
        QFETCH(int, operation);
        QFETCH(bool, realCheck);
        // std::nullopt removes the override so the real check decides; std::optional(false) forces
        // "no".
        MailComposer::setCanSendMailOverride(realCheck ? std::nullopt : std::optional(false));
        // The real check has answered (it is quick without a desktop).
        QTRY_VERIFY(MailComposer::mailProgramAnswer().has_value());
        MailRecorder recorder;
        const QString file = m_appRoot.filePath(QStringLiteral("exists.log"));
        // Creates the file so that operation 2 is refused because mail is off, not because the
        // file is missing.
        QFile(file).open(QIODevice::WriteOnly);
        bool opened = true;
        switch (operation) {
        case 0:
            opened = MailHelper::sendEmailTo("a@example.com", "s", "b", &recorder);
            break;
        case 1:
            opened = MailHelper::sendEmailToWithAttachment("a@example.com", "s", "x", &recorder);
            break;
        case 2:
            opened = MailHelper::sendEmailToWithFile("a", "s", file, &recorder, "text/plain");
            break;
        default:
            opened = MailHelper::sendEmailToWithFile(
                "a", "s", QByteArray("x"), "text/csv", "r.csv", &recorder);
        }
        // Every call is refused before anything is composed: no URL opened, one Information alert,
        // and no delegate callback even after posted events run.
        QVERIFY(!opened);
        QVERIFY(m_opened.isEmpty());
        const auto alerts = AlertCenter::instance()->visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title, QStringLiteral("Information"));
        QCOMPARE(alerts.first()->message, QStringLiteral("Mail not Configured."));
        QCoreApplication::sendPostedEvents();
        QVERIFY(recorder.results.isEmpty());
    }

    // A file that cannot be read gives an Error alert naming the file, and nothing is handed to
    // the opener.
    void unreadableFileIsAnError()
    {
        MailRecorder recorder;
        const QString missing = m_appRoot.filePath(QStringLiteral("no-such.log"));
        QVERIFY(!MailHelper::sendEmailToWithFile("a", "s", missing, &recorder, "text/plain"));
        QVERIFY(m_opened.isEmpty());
        Alert *alert = AlertCenter::instance()->lastAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("Error"));
        QVERIFY(alert->message.startsWith(QStringLiteral("Operation Failed")));
        QVERIFY(alert->message.contains(QStringLiteral("no-such.log")));
    }

    // The mail-program check runs once, on a thread of its own, even while
    // every worker of the shared pool is busy; a mail asked for while it
    // runs never waits for it on the GUI thread: the mail goes, or is
    // refused, once the check answers, and not at all when the screen that
    // asked has gone by then.
    void mailProgramCheckNeverBlocksTheGuiThread_data()
    {
        QTest::addColumn<bool>("mailProgram");
        QTest::addColumn<bool>("screenLeaves");
        QTest::newRow("a mail program") << true << false;
        QTest::newRow("none") << false << false;
        QTest::newRow("screen gone before the answer") << true << true;
    }
    // Injects a check that blocks on a semaphore and occupies every global pool worker, then asks
    // for a mail. The GUI thread must go on while the check runs. Once the check is released, each
    // row's outcome must follow: sent, refused with an alert, or dropped because the delegate was
    // destroyed.
    void mailProgramCheckNeverBlocksTheGuiThread()
    {
        QFETCH(bool, mailProgram);
        QFETCH(bool, screenLeaves);
        // The check waits on gate until the test releases it, so the state can be inspected while
        // the check is still running.
        QSemaphore gate;
        std::atomic<bool> checking { false };
        std::atomic<bool> answered { false };
        std::atomic<QThread *> ranOn { nullptr };
        std::atomic<int> runs { 0 };
        // Runs on every exit, failed checks included, so a blocked check is released and the
        // composer gets back the check and override the other tests expect.
        const auto restore = qScopeGuard([&] {
            gate.release(); // a check still waiting ends
            MailComposer::setMailProgramCheck(nullptr);
            MailComposer::setCanSendMailOverride(true);
        });
        // Clears the override so that the injected check is what decides.
        MailComposer::setCanSendMailOverride(std::nullopt);
        MailComposer::setMailProgramCheck([&] {
            ranOn = QThread::currentThread();
            ++runs;
            checking = true;
            // Bounded, so that a GUI thread that waits for the check fails
            // the test instead of hanging it.
            gate.tryAcquire(1, 20000);
            answered = true;
            return mailProgram;
        });

        // Every worker of the global pool is held on busy before the mail is asked for, so a check
        // that needed a pool worker could not start, while one on a thread of its own still can.
        QThreadPool *pool = QThreadPool::globalInstance();
        const int workers = pool->maxThreadCount();
        QSemaphore busy;
        for (int i = 0; i < workers; ++i)
            pool->start([&busy] { busy.acquire(); });
        auto recorder = std::make_unique<MailRecorder>();
        QVERIFY(MailHelper::sendEmailTo("a@example.com", "s", "b", recorder.get()));
        // The workers are freed only after sendEmailTo has returned, which shows that the call did
        // not wait for them.
        busy.release(workers);
        pool->waitForDone();

        // The GUI thread went on while the check still ran.
        QVERIFY(!answered);
        QTRY_VERIFY(checking);
        // The check ran on some thread other than the GUI thread.
        QVERIFY(ranOn.load() != QThread::currentThread());
        QVERIFY(!MailComposer::mailProgramAnswer().has_value());
        // Events are processed while the answer is pending, to show nothing is opened or shown
        // before the check answers.
        QCoreApplication::processEvents();
        QVERIFY(m_opened.isEmpty());
        QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());

        // Destroying the recorder before the answer checks that a delegate that is gone gets no
        // callback and its mail is neither sent nor refused.
        if (screenLeaves)
            recorder.reset();
        gate.release();
        QTRY_VERIFY(MailComposer::mailProgramAnswer().has_value());
        QCOMPARE(*MailComposer::mailProgramAnswer(), mailProgram);
        if (screenLeaves) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            QVERIFY(m_opened.isEmpty());
            QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());
        } else if (mailProgram) {
            QTRY_COMPARE(m_opened.size(), 1);
            QTRY_COMPARE(recorder->results, QList<MailComposeResult> { MailComposeResult::Sent });
        } else {
            QTRY_COMPARE(AlertCenter::instance()->visibleAlerts().size(), 1);
            QCOMPARE(AlertCenter::instance()->lastAlert()->message,
                QStringLiteral("Mail not Configured."));
            QVERIFY(m_opened.isEmpty());
            QVERIFY(recorder->results.isEmpty());
        }
        // Asked once, answered once, kept.
        QVERIFY(MailHelper::sendEmailTo("a@example.com", "s", "b", nullptr) == mailProgram);
        QCOMPARE(runs.load(), 1);
    }
};

QTEST_MAIN(tst_Mail)
#include "tst_mail.moc"
