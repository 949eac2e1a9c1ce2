// Alerts, validation and the exception guard.
#include "platform/AlertCenter.h"
#include "platform/Error.h"
#include "platform/Exception.h"
#include "support/FreshAppRoot.h"
#include "utilities/AlertViewHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/MessageHelper.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>
#include <QtTest>

#include <memory>
#include <stdexcept>

// Gives ValidateTextStringInObject properties to read through the meta-object. name and uid are
// declared here, so a test can limit the check to this class.
class RecordBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString uid MEMBER uid)
public:
    QString name;
    QString uid;
};

// Adds port, a QVariant that can hold nothing, a number or a string, and count, an int that is
// never empty.
class RecordChild : public RecordBase
{
    Q_OBJECT
    Q_PROPERTY(QVariant port MEMBER port)
    Q_PROPERTY(int count MEMBER count)
public:
    QVariant port;
    int count = 0;
};

// Records the tag and button index of each dismissal, so tests can check that an alert reports
// exactly once, with the right values.
class AnswerRecorder : public QObject, public AlertViewDelegate
{
public:
    struct Answer
    {
        int tag;
        int index;
    };
    QList<Answer> answers;
    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override
    {
        answers.append({ alert->tag, buttonIndex });
    }
};

class tst_MessageHelper : public QObject
{
    Q_OBJECT

private:
    FreshAppRoot m_appRoot;

    AlertCenter *center() { return AlertCenter::instance(); }
    // Returns the alert only when exactly one is visible, so a null result also catches a second,
    // unexpected alert.
    Alert *onlyAlert()
    {
        const auto alerts = center()->visibleAlerts();
        return alerts.size() == 1 ? alerts.first() : nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }
    // The AlertCenter is shared by the whole process; clearing it before and after each test keeps
    // one test's alerts out of the next test's counts.
    void init() { center()->dismissAll(); }
    void cleanup() { center()->dismissAll(); }

    void showMessage_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("title");
        QTest::newRow("information") << false << "Information";
        QTest::newRow("error") << true << "Error";
    }
    // The flag picks the title: Error or Information. Either way there is one alertShown signal, a
    // single OK button and a visible box.
    void showMessage()
    {
        QFETCH(bool, error);
        QFETCH(QString, title);
        QSignalSpy shown(center(), &AlertCenter::alertShown);
        MessageHelper::ShowMessage(QStringLiteral("Saved."), error);
        QCOMPARE(shown.size(), 1);
        Alert *alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title, title);
        QCOMPARE(alert->message, QStringLiteral("Saved."));
        QCOMPARE(alert->buttons, QStringList { QStringLiteral("OK") });
        QVERIFY(alert->box); // a real, non-blocking message box
        QVERIFY(alert->box->isVisible());
    }

    void multipleMessagesJoinedWithCrLf()
    {
        // Messages are joined with CR LF, with none after the last one.
        MessageHelper::ShowMultipleMessage({ "Name is invalid.", "Port is invalid.", "x" }, false);
        Alert *alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("Information"));
        QCOMPARE(alert->message, QStringLiteral("Name is invalid.\r\nPort is invalid.\r\nx"));
    }

    // A default Error and a null exception_ptr count as nothing to report: no alert and no throw.
    void nilErrorsShowNothing()
    {
        MessageHelper::ShowError(Error());
        MessageHelper::ShowException(std::exception_ptr());
        MessageHelper::throwIfError(Error()); // must not throw
        QVERIFY(center()->visibleAlerts().isEmpty());
    }

    void showErrorShowsItsDescription()
    {
        MessageHelper::ShowError(
            Error(QStringLiteral("Net"), -1001, QStringLiteral("Timed out.")));
        Alert *alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("Error"));
        QCOMPARE(alert->message, QStringLiteral("Timed out."));
    }

    // throwIfError turns an Error into an Exception named KVXException. Its reason is the Error's
    // description and its userInfo is empty.
    void throwIfErrorRaisesKvxException()
    {
        try {
            MessageHelper::throwIfError(Error(QStringLiteral("Net"), 5, QStringLiteral("Gone")));
            QFAIL("no exception");
        } catch (const Exception &e) {
            QCOMPARE(e.name(), QStringLiteral("KVXException"));
            QCOMPARE(e.reason(), QStringLiteral("Gone"));
            QVERIFY(e.userInfo().isEmpty());
        }
    }

    // ShowMessage called on another thread queues the alert to the main thread. The alert appears
    // only once posted events are delivered, and the Alert object belongs to the main thread.
    void showMessageFromWorkerThreadShowsOnMainThread()
    {
        std::unique_ptr<QThread> worker(QThread::create(
            [] { MessageHelper::ShowMessage(QStringLiteral("from worker"), true); }));
        worker->start();
        QVERIFY(worker->wait());
        QVERIFY(center()->visibleAlerts().isEmpty()); // queued, not shown off-thread
        QCoreApplication::sendPostedEvents();
        Alert *alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->message, QStringLiteral("from worker"));
        QCOMPARE(alert->thread(), QCoreApplication::instance()->thread());
    }

    // --- the exception guard -------------------------------------------------
    void guardShowsAndReturns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("Exception") << 0 << "Bridge not reachable.";
        QTest::newRow("std::exception") << 1 << "bad thing";
        QTest::newRow("anything else") << 2 << "Operation Failed";
    }
    // guarded runs the lambda, catches whatever it throws, returns false and shows an Error alert
    // with an OK button. An Exception shows its reason, a std::exception its what(), and any other
    // thrown value the generic "Operation Failed".
    void guardShowsAndReturns()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        bool after = false;
        const bool completed = guarded([&] {
            if (kind == 0)
                throw Exception(
                    QStringLiteral("KVXException"), QStringLiteral("Bridge not reachable."));
            if (kind == 1)
                throw std::runtime_error("bad thing");
            // An int is neither Exception nor std::exception, so it exercises the catch-all case;
            // the assignment after it must not run.
            throw 42;
            after = true;
        });
        QVERIFY(!completed);
        QVERIFY(!after);
        Alert *alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("Error"));
        QCOMPARE(alert->message, message);
        QCOMPARE(alert->buttons, QStringList { QStringLiteral("OK") });
    }

    void guardPassesNormalRuns()
    {
        int runs = 0;
        QVERIFY(guarded([&] { ++runs; }));
        QCOMPARE(runs, 1);
        // guardedValue returns the lambda's result, or the fallback -1 when it throws, showing an
        // alert as guarded does.
        QCOMPARE(guardedValue(-1, [] { return 7; }), 7);
        QCOMPARE(guardedValue(-1, []() -> int { throw std::logic_error("no"); }), -1);
        // Two calls succeeded and one threw, so the single alert comes from the logic_error.
        QCOMPARE(center()->visibleAlerts().size(), 1); // only the failed one
    }

    // --- validation ----------------------------------------------------------
    void validateTextString_data()
    {
        QTest::addColumn<QStringList>("strings");
        QTest::addColumn<bool>("valid");
        // An empty list is valid. Any empty or null entry fails and shows one error alert, while a
        // single space counts as filled.
        QTest::newRow("nothing to check") << QStringList() << true;
        QTest::newRow("all filled") << QStringList { "a", "b", " " } << true;
        QTest::newRow("empty last") << QStringList { "a", "" } << false;
        QTest::newRow("empty first") << QStringList { "", "a" } << false;
        QTest::newRow("null in the middle") << QStringList { "a", QString(), "b" } << false;
    }
    void validateTextString()
    {
        QFETCH(QStringList, strings);
        QFETCH(bool, valid);
        QCOMPARE(MessageHelper::ValidateTextString(strings), valid);
        assertInvalidDataAlert(!valid);
    }

    void validateTextFields_data()
    {
        QTest::addColumn<QStringList>("texts"); // "<null>" stands for a missing field
        QTest::addColumn<bool>("valid");
        QTest::newRow("no fields") << QStringList() << true;
        QTest::newRow("filled") << QStringList { "host", "3306" } << true;
        QTest::newRow("one empty") << QStringList { "host", "" } << false;
        // A null field pointer is skipped, not counted as empty; only a real empty field fails.
        QTest::newRow("missing field skipped") << QStringList { "<null>", "x" } << true;
        QTest::newRow("missing then empty") << QStringList { "<null>", "" } << false;
    }
    void validateTextFields()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, valid);
        QList<QLineEdit *> fields;
        // owned keeps the line edits alive for the call, while fields holds the raw pointers with
        // the nulls kept in place.
        std::vector<std::unique_ptr<QLineEdit>> owned;
        for (const QString &text : texts) {
            if (text == QLatin1String("<null>")) {
                fields.append(nullptr);
                continue;
            }
            owned.push_back(std::make_unique<QLineEdit>(text));
            fields.append(owned.back().get());
        }
        QCOMPARE(MessageHelper::ValidateTextFields(fields), valid);
        assertInvalidDataAlert(!valid);
    }

    void validateTextStringInObject_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QVariant>("port");
        QTest::addColumn<bool>("baseOnly");
        QTest::addColumn<bool>("valid");
        // The rows show the rules: uid may be empty or null; name, declared in RecordBase, may
        // not; a port of 0 passes, while an invalid or null-string port fails.
        QTest::newRow("all set, uid empty") << "srv"
                                            << "" << QVariant(3306) << false << true;
        QTest::newRow("number zero passes") << "srv"
                                            << "1" << QVariant(0) << false << true;
        QTest::newRow("nil value fails") << "srv"
                                         << "1" << QVariant() << false << false;
        QTest::newRow("empty string fails") << "srv"
                                            << "1" << QVariant(QString()) << false << false;
        QTest::newRow("superclass empty string") << ""
                                                 << "1" << QVariant(1) << false << false;
        QTest::newRow("superclass nil string")
            << QString() << "1" << QVariant(1) << false << false;
        QTest::newRow("base class only") << "srv" << QString() << QVariant() << true << true;
    }
    void validateTextStringInObject()
    {
        QFETCH(QString, name);
        QFETCH(QString, uid);
        QFETCH(QVariant, port);
        QFETCH(bool, baseOnly);
        QFETCH(bool, valid);
        RecordChild record;
        record.name = name;
        record.uid = uid;
        record.port = port;
        // With null, RecordBase's name is checked along with RecordChild's port. RecordBase's own
        // meta-object limits the check to name and uid, so the "base class only" row passes
        // despite its invalid port.
        const QMetaObject *type = baseOnly ? &RecordBase::staticMetaObject : nullptr;
        QCOMPARE(MessageHelper::ValidateTextStringInObject(&record, type), valid);
        QVERIFY(center()->visibleAlerts().isEmpty()); // never an alert
    }

    void validateTextStringInDict_data()
    {
        QTest::addColumn<QVariantMap>("dictionary");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty dictionary") << QVariantMap() << true;
        QTest::newRow("filled") << QVariantMap { { "name", "x" }, { "port", 0 } } << true;
        QTest::newRow("empty value") << QVariantMap { { "name", "x" }, { "host", "" } } << false;
        // A uid key is skipped even when empty, and values that are not text, such as a null
        // variant or false, never fail.
        QTest::newRow("uid skipped") << QVariantMap { { "uid", "" }, { "name", "x" } } << true;
        QTest::newRow("non-text values pass")
            << QVariantMap { { "a", QVariant() }, { "b", false } } << true;
    }
    void validateTextStringInDict()
    {
        QFETCH(QVariantMap, dictionary);
        QFETCH(bool, valid);
        QCOMPARE(MessageHelper::ValidateTextStringInDict(dictionary), valid);
        assertInvalidDataAlert(!valid);
    }

    // --- confirmation alerts ------------------------------------------------
    void confirmationButtonsTagAndAnswer_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("throughWidget");
        QTest::newRow("Cancel, answered") << 0 << false;
        QTest::newRow("OK, answered") << 1 << false;
        QTest::newRow("Cancel, clicked") << 0 << true;
        QTest::newRow("OK, clicked") << 1 << true;
    }
    // The tag given to showAlertWithTitle comes back with the answer; Cancel is index 0 and Ok is
    // index 1. Answering through AlertCenter::answer and clicking the box's button must act alike:
    // one callback, and the alert removed.
    void confirmationButtonsTagAndAnswer()
    {
        QFETCH(int, index);
        QFETCH(bool, throughWidget);
        AnswerRecorder recorder;
        Alert *alert = AlertViewHelper::showAlertWithTitle(
            QStringLiteral("Confirmation"), QStringLiteral("Delete?"), &recorder, 3);
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("Confirmation"));
        QCOMPARE(alert->message, QStringLiteral("Delete?"));
        QCOMPARE(alert->buttons, (QStringList { "Cancel", "Ok" }));
        QCOMPARE(alert->tag, 3);
        if (throughWidget) {
            QVERIFY(alert->box);
            QAbstractButton *button = nullptr;
            // Buttons are found by their text, so the index follows the order of alert->buttons.
            for (QAbstractButton *b : alert->box->buttons())
                if (b->text() == alert->buttons.at(index))
                    button = b;
            QVERIFY(button);
            button->click();
        } else {
            center()->answer(alert, index);
        }
        QCOMPARE(recorder.answers.size(), 1);
        QCOMPARE(recorder.answers.first().tag, 3);
        QCOMPARE(recorder.answers.first().index, index);
        QVERIFY(center()->visibleAlerts().isEmpty());
    }

    void closedBoxAnswersCancel()
    {
        AnswerRecorder recorder;
        Alert *alert = AlertViewHelper::showAlertWithTitle("T", "M", &recorder, 9);
        QVERIFY(alert && alert->box);
        alert->box->reject(); // closed without a button (window manager, Escape)
        QCOMPARE(recorder.answers.size(), 1);
        // Closing without a button reports index 0, the same as Cancel.
        QCOMPARE(recorder.answers.first().index, 0);
        QVERIFY(center()->visibleAlerts().isEmpty());
    }

    // The delegate is deleted while its alert is still up. Answering afterwards must remove the
    // alert without calling the deleted object.
    void destroyedDelegateIsNotCalled()
    {
        struct Gone : QObject, AlertViewDelegate
        {
            int *calls;
            explicit Gone(int *c)
                : calls(c)
            {
            }
            void alertViewDidDismissWithButtonIndex(Alert *, int) override { ++*calls; }
        };
        int calls = 0;
        auto *delegate = new Gone(&calls);
        Alert *alert = AlertViewHelper::showAlertWithTitle("T", "M", delegate, 1);
        delete delegate;
        center()->answer(alert, 1); // must not reach the deleted delegate
        QCOMPARE(calls, 0);
        QVERIFY(center()->visibleAlerts().isEmpty());
    }

    // A message from a bridge is shown as it reads, never as rich text.
    void messagesArePlainText()
    {
        // Markup with an image source. Shown as plain text, it appears literally and nothing is
        // loaded.
        const QString message = QStringLiteral("<img src=\"file:///etc/passwd\"><b>denied</b>");
        MessageHelper::ShowMessage(message, true);
        Alert *alert = onlyAlert();
        QVERIFY(alert && alert->box);
        QCOMPARE(alert->box->textFormat(), Qt::PlainText);
        // The message sits in the box's informative label, found by the object name QMessageBox
        // gives it; it must be plain text, unchanged.
        auto *informative
            = alert->box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(informative);
        QCOMPARE(informative->textFormat(), Qt::PlainText);
        QCOMPARE(informative->text(), message);
    }

    // A prompt with one entry: what was typed reaches the delegate with the
    // button, and the entry keeps none of it.
    void textInputAlert_data()
    {
        QTest::addColumn<bool>("secure");
        QTest::addColumn<int>("index");
        QTest::newRow("password, Ok") << true << 1;
        QTest::newRow("password, Cancel") << true << 0;
        QTest::newRow("plain text, Ok") << false << 1;
    }
    void textInputAlert()
    {
        QFETCH(bool, secure);
        QFETCH(int, index);
        struct Reader : QObject, AlertViewDelegate
        {
            QStringList texts;
            QList<int> indexes;
            void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override
            {
                texts << alert->text;
                indexes << buttonIndex;
            }
        } reader;
        // The title and message end in newlines; the field's accessible name is the title without
        // them.
        Alert *alert
            = center()->showTextInput(QStringLiteral("New Password\n"), QStringLiteral("\n"),
                { QStringLiteral("Cancel"), QStringLiteral("Ok") }, secure, 61, &reader);
        QVERIFY(alert && alert->box && alert->textField);
        QCOMPARE(alert->tag, 61);
        QCOMPARE(alert->textField->echoMode(), secure ? QLineEdit::Password : QLineEdit::Normal);
        QCOMPARE(alert->textField->accessibleName(), QStringLiteral("New Password"));
        // A QPointer, because the field may be destroyed with the box after the click; the later
        // check accepts a deleted field or an emptied one.
        const QPointer<QLineEdit> field = alert->textField;
        QTest::keyClicks(field, QStringLiteral("s3cret"));
        QAbstractButton *button = nullptr;
        for (QAbstractButton *b : alert->box->buttons())
            if (b->text() == alert->buttons.at(index))
                button = b;
        QVERIFY(button);
        button->click();
        // The typed text reaches the delegate whichever button is clicked, Cancel included.
        QCOMPARE(reader.indexes, QList<int> { index });
        QCOMPARE(reader.texts, QStringList { QStringLiteral("s3cret") });
        QVERIFY(!field || field->text().isEmpty());
        QVERIFY(center()->visibleAlerts().isEmpty());
    }

private:
    // With expected false, no alert may be visible. Otherwise exactly one Error alert must say
    // "Please enter valid data."
    void assertInvalidDataAlert(bool expected)
    {
        const auto alerts = center()->visibleAlerts();
        if (!expected) {
            QVERIFY(alerts.isEmpty());
            return;
        }
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title, QStringLiteral("Error"));
        QCOMPARE(alerts.first()->message, QStringLiteral("Please enter valid data."));
    }
};

QTEST_MAIN(tst_MessageHelper)
#include "tst_messagehelper.moc"
