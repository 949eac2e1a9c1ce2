/*
 * Drives the TFS module's file viewer through a TfsWindow on the demo bridge, started again for
 * every test on a renewed app root. Each test walks the screens to a file list, taps a file, and
 * waits until a loaded SourceViewController is on top with its download answered. Buttons and
 * their alerts are driven through ModuleWindow. The tests then read the bridge's recorded requests
 * and the text the demo holds. Tests that count requests clear the recorded ones first, so only
 * their own calls remain.
 */
#include "support/Waits.h"

#include "modules/tfs/SourceDataController.h"
#include "modules/tfs/SourceViewController.h"
#include "screens/ButtonCode.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "tfs/TfsWindow.h"
#include "utilities/DeviceHelper.h"
#include "utilities/LocalizedStrings.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/ToolBar.h"

#include <QNetworkProxy>

// The file viewer of the TFS module on the demo bridge: a file opened from
// each of the four file lists, downloaded as each names it; under source
// control checked out, edited, checked in with a comment, or undone; and
// the question before edits are thrown away.
class TestTfsSource : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;
    // Started in init and stopped in cleanup. The phone rows of theContentFollowsTheWindow restart
    // it with start(false).
    TfsWindow m_app;

    // Opens the file row of that caption of the list on top in the viewer.
    SourceViewController *view(const QString &caption)
    {
        // Only a collection list can be searched by caption; anything else on top gives row -1 and
        // null.
        auto *list = qobject_cast<MainCollectionViewController *>(m_app.top());
        const int row = list ? TfsWindow::rowOf(list, caption) : -1;
        if (row < 0)
            return nullptr;
        ModuleWindow::tapDisclosure(list, row);
        SourceViewController *viewer = nullptr;
        // Waits for the viewer to be on top and loaded, with no HUD left and a response from its
        // data controller. Tests therefore read the text and toolbar only after the download has
        // answered.
        const bool shown = waitUntil([&] {
            viewer = qobject_cast<SourceViewController *>(m_app.top());
            return viewer && viewer->isViewLoaded() && viewer->hudCount() == 0
                && viewer->sourceDataController()->hasResponse();
        });
        // Returns null on timeout, so callers check the result with QVERIFY.
        return shown ? viewer : nullptr;
    }

    SourceViewController *viewReadme()
    {
        // Returns null if any step of the walk fails, the same as view() does when the file is not
        // found.
        if (!m_app.walk(TfsWindow::inProject()
                + QStringList { QStringLiteral("SourceControl>SCREEN_TFS_SOURCE_CONTROL_ID"),
                    QStringLiteral("Main>SCREEN_TFS_SOURCE_CONTROL_ID") }))
            return nullptr;
        return view(QStringLiteral("README.md"));
    }

    // Returns the codes of the buttons set on the viewer's screen, used to check which toolbar
    // buttons are offered.
    static QList<quint32> toolbarCodes(SourceViewController *viewer)
    {
        return viewer->screen()->buttonBits()->setBits();
    }

    // Presses the viewer's button and answers its confirmation with Ok.
    static bool confirm(SourceViewController *viewer, quint32 button, const QString &question)
    {
        // Fails if the press, the question or the answer fails. Answer 1 is Ok and 0 is Cancel,
        // the button order closingAsksBeforeDiscardingEdits checks.
        return ModuleWindow::press(viewer, int(button))
            && waitUntil([&] { return ModuleWindow::showing(question); })
            && ModuleWindow::answer(question, 1);
    }

    // Waits for the message and dismisses it with its first button.
    static bool informed(const QString &message)
    {
        return waitUntil([&] { return ModuleWindow::showing(message); })
            && ModuleWindow::answer(message, 0);
    }

    // Types at the end of the text and turns each '\n' into a Return key. "Ask Ana for access.\n"
    // splits into the line and "", so the line is typed, then Return, then nothing.
    static void type(QPlainTextEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, lines.at(i));
        }
    }

    // What the demo holds as the file's latest text.
    QString latest(const QString &path)
    {
        // Reads from the first demo collection's version control. When there is no text it returns
        // the error instead, so a failed comparison shows why.
        QString error;
        const std::optional<QString> text
            = m_app.demo.service()->collections().first().versionControl.latest(path, &error);
        return text.value_or(error);
    }

private slots:
    void initTestCase()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_tfssource")));
        // Registrations happen once per run; init starts the window for each test.
        TfsWindow::registerEverything();
    }

    void init()
    {
        QVERIFY(m_appRoot.renew());
        QVERIFY(m_app.start());
    }

    void cleanup() { m_app.stop(); }

    // A file of each list: the download names it as that list does, the
    // viewer is titled by the row, and only source control offers the
    // comment and check-out, check-in and undo.
    void openFromEachList_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QJsonArray>("download"); // after the token
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<bool>("sourceControl");

        // Source control and the shelveset name the file by server path; the changeset and label
        // rows pass values of their own instead. The shelveset row also adds the shelveset's name
        // and an account.
        QTest::newRow("source control")
            << (TfsWindow::inProject()
                   + QStringList { "SourceControl>SCREEN_TFS_SOURCE_CONTROL_ID",
                       "Main>SCREEN_TFS_SOURCE_CONTROL_ID", "src>SCREEN_TFS_SOURCE_CONTROL_ID" })
            << "server.js"
            << QJsonArray { "<collection>", "$/Harbor/Main/src/server.js", "", "", "", "" }
            << "const http = require('http');" << true;
        QTest::newRow("a changeset's change") << (TfsWindow::inProject()
            + QStringList { "Builds>SCREEN_TFS_BUILD_ID", "Harbor CI>SCREEN_TFS_BUILD_DETAIL_ID",
                "Harbor CI_20240214.1>!17>SCREEN_TFS_BUILD_CHANGESET_ID",
                "12>SCREEN_TFS_CHANGESET_CHANGES_ID" })
                                              << "server.js"
                                              << QJsonArray { "<collection>", "6", "12", "", "",
                                                     "" }
                                              << "const http = require('http');" << false;
        QTest::newRow("a label's item") << (TfsWindow::inProject()
            + QStringList { "Labels>SCREEN_TFS_LABEL_ID", "v1.0>SCREEN_TFS_LABEL_ITEMS_ID" })
                                        << "setup.md"
                                        << QJsonArray { "<collection>", "8", "11", "", "", "" }
                                        << "# Setting up a development machine" << false;
        // The shelveset list is reached from the collection, not from the project.
        QTest::newRow("a shelveset's change")
            << (TfsWindow::inCollection()
                   + QStringList { "ShelveSets>SCREEN_TFS_SHELVESET_ID",
                       "login-hints>SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID" })
            << "hints.js"
            << QJsonArray { "<collection>", "$/Harbor/Main/src/hints/hints.js", "", "",
                   "login-hints", "DEMO\\ana.ruiz" }
            << "// Hints shown beside the login fields." << false;
    }
    void openFromEachList()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, file);
        QFETCH(QJsonArray, download);
        QFETCH(QString, firstLine);
        QFETCH(bool, sourceControl);
        QVERIFY(m_app.walk(steps));
        // Drops the walk's requests, so the single DownloadFile belongs to the tap.
        m_app.demo.bridge()->http().clearRequests();
        SourceViewController *viewer = view(file);
        QVERIFY(viewer);
        QCOMPARE(m_app.requests(QStringLiteral("DownloadFile")).size(), 1);
        QCOMPARE(m_app.requests(QStringLiteral("DownloadFile")).first().parameters(),
            m_app.sent(download));
        QCOMPARE(viewer->title(), file);
        // Compares only the first line of the downloaded text.
        QCOMPARE(viewer->source()->toPlainText().section(QLatin1Char('\n'), 0, 0), firstLine);
        // Every file opens read-only, source control included, until it is checked out.
        QVERIFY(viewer->source()->isReadOnly());
        // isVisibleTo the viewer's view gives the answer even while the window itself is not
        // shown.
        QCOMPARE(viewer->commentView()->isVisibleTo(viewer->view()), sourceControl);
        const QList<quint32> codes = toolbarCodes(viewer);
        for (const quint32 code : { BUTTON_CHECKIN, BUTTON_CHECKOUT, BUTTON_UNDO })
            QCOMPARE(codes.contains(code), sourceControl);
        // Share and home are offered whatever list the file came from.
        QVERIFY(codes.contains(quint32(BUTTON_SHARE)) && codes.contains(quint32(BUTTON_HOME)));
        QCOMPARE(viewer->source()->accessibleName(), QStringLiteral("Source"));
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    // Check-in before check-out is refused without a call; check out, edit,
    // check in with a comment: the edited text becomes a new changeset and
    // the viewer is read-only again. Check out again, edit, undo: the edits
    // go at once and the file is downloaded again.
    void checkOutEditCheckInAndUndo()
    {
        SourceViewController *viewer = viewReadme();
        QVERIFY(viewer);
        const QString path = QStringLiteral("$/Harbor/Main/README.md");
        // Kept to build the expected text once the line is appended.
        const QString original = viewer->source()->toPlainText();
        m_app.demo.bridge()->http().clearRequests();
        // Check-in and undo before a check-out only inform the user; the empty request list below
        // proves no call was made.
        QVERIFY(ModuleWindow::press(viewer, BUTTON_CHECKIN));
        QVERIFY(informed(LocalizedStrings::NotCheckedOut()));
        QVERIFY(ModuleWindow::press(viewer, BUTTON_UNDO));
        QVERIFY(informed(LocalizedStrings::NotCheckedOut()));
        QVERIFY(m_app.demo.bridge()->http().requests().isEmpty());

        QVERIFY(confirm(viewer, BUTTON_CHECKOUT, QStringLiteral("Checkout?")));
        QVERIFY(informed(LocalizedStrings::CheckedOutSuccess()));
        // Check-out sends the collection, the device name and the server path.
        QCOMPARE(m_app.requests(QStringLiteral("CheckOut")).first().parameters(),
            m_app.sent({ "<collection>", DeviceHelper::deviceName(), path }));
        QVERIFY(!viewer->source()->isReadOnly());
        // A second check-out is not confirmed; it only says the file is already checked out.
        QVERIFY(ModuleWindow::press(viewer, BUTTON_CHECKOUT));
        QVERIFY(informed(LocalizedStrings::CheckedOut()));

        type(viewer->source(), QStringLiteral("Ask Ana for access.\n"));
        type(viewer->comment(), QStringLiteral("Who to ask"));
        // type appends at the end, so the edited text is the original followed by the new line.
        const QString edited = original + QStringLiteral("Ask Ana for access.\n");
        QCOMPARE(viewer->source()->toPlainText(), edited);
        QVERIFY(confirm(viewer, BUTTON_CHECKIN, QStringLiteral("Checkin?")));
        QVERIFY(informed(LocalizedStrings::CheckedInSuccess()));
        QCOMPARE(m_app.requests(QStringLiteral("CheckIn")).first().parameters(),
            m_app.sent(
                { "<collection>", DeviceHelper::deviceName(), path, edited, "Who to ask" }));
        QVERIFY(viewer->source()->isReadOnly());
        QVERIFY(!viewer->sourceDataController()->checkedOut());
        // The demo's latest text is now the checked-in one.
        QCOMPARE(latest(path), edited);

        // Undo after edits.
        QVERIFY(confirm(viewer, BUTTON_CHECKOUT, QStringLiteral("Checkout?")));
        QVERIFY(informed(LocalizedStrings::CheckedOutSuccess()));
        type(viewer->source(), QStringLiteral("Not this.\n"));
        // Clears the requests, so the DownloadFile that undo triggers is counted alone.
        m_app.demo.bridge()->http().clearRequests();
        QVERIFY(confirm(viewer, BUTTON_UNDO, QStringLiteral("Undo?")));
        QVERIFY(informed(LocalizedStrings::UndoChangesCompleted()));
        QCOMPARE(m_app.requests(QStringLiteral("UndoPendingChanges")).first().parameters(),
            m_app.sent({ "<collection>", DeviceHelper::deviceName(), path }));
        // The edits are gone as soon as undo is confirmed, before the new download answers.
        QVERIFY(!viewer->source()->toPlainText().contains(QLatin1String("Not this.")));
        // Undo downloads the file again. The text returns to the checked-in version, not the
        // original.
        QTRY_COMPARE(m_app.requests(QStringLiteral("DownloadFile")).size(), 1);
        QTRY_COMPARE(viewer->source()->toPlainText(), edited);
        QVERIFY(viewer->source()->isReadOnly());
        QCOMPARE(latest(path), edited);
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    // A refused check-out changes nothing: the file stays read-only.
    void aRefusedCheckOut()
    {
        if (!m_app.walk(TfsWindow::inProject()
                + QStringList { QStringLiteral("SourceControl>SCREEN_TFS_SOURCE_CONTROL_ID"),
                    QStringLiteral("Main>SCREEN_TFS_SOURCE_CONTROL_ID"),
                    QStringLiteral("src>SCREEN_TFS_SOURCE_CONTROL_ID") }))
            QFAIL("no source control");
        SourceViewController *viewer = view(QStringLiteral("app.js"));
        QVERIFY(viewer);
        QVERIFY(confirm(viewer, BUTTON_CHECKOUT, QStringLiteral("Checkout?")));
        // The bridge's refusal text is shown as it is, naming the path, the account and the
        // workspace holding the lock.
        const QString locked = QStringLiteral(
            "$/Harbor/Main/src/app.js is locked for check-out by DEMO\\ana.ruiz in workspace "
            "ANA-PC.");
        QTRY_VERIFY(ModuleWindow::showing(locked));
        // Exactly one error alert is raised, and it is answered with its first button.
        QCOMPARE(errorAlerts().size(), 1);
        QVERIFY(ModuleWindow::answer(locked, 0));
        QVERIFY(viewer->source()->isReadOnly());
        QVERIFY(!viewer->sourceDataController()->checkedOut());
    }

    // Leaving a checked-out file with edits asks first; Cancel stays, Ok
    // leaves. Without edits, or not checked out, it leaves at once.
    void askBeforeDiscardingEdits()
    {
        SourceViewController *viewer = viewReadme();
        QVERIFY(viewer);
        // The navigation's back button, clicked with the mouse as a user would.
        QToolButton *back = m_app.navigation()->backButton();
        QVERIFY(confirm(viewer, BUTTON_CHECKOUT, QStringLiteral("Checkout?")));
        QVERIFY(informed(LocalizedStrings::CheckedOutSuccess()));
        type(viewer->source(), QStringLiteral("Unsaved line\n"));
        QTest::mouseClick(back, Qt::LeftButton);
        const QString question = QStringLiteral(
            "The file is checked out and has changes that were not checked in. Discard them?");
        // The question is checked without waiting, because it appears as soon as back is clicked.
        QVERIFY(ModuleWindow::showing(question));
        QCOMPARE(AlertCenter::instance()->visibleAlerts().first()->title,
            LocalizedStrings::Confirmation());
        // 0 is Cancel, so the viewer stays on top with its edits.
        QVERIFY(ModuleWindow::answer(question, 0));
        QCOMPARE(m_app.top(), viewer);
        QVERIFY(viewer->source()->toPlainText().contains(QLatin1String("Unsaved line")));
        // Home asks too.
        QVERIFY(ModuleWindow::press(viewer, BUTTON_HOME));
        QVERIFY(ModuleWindow::answer(question, 0));
        QCOMPARE(m_app.top(), viewer);
        QTest::mouseClick(back, Qt::LeftButton);
        // 1 is Ok, so the viewer is left; QTRY allows the navigation to finish.
        QVERIFY(ModuleWindow::answer(question, 1));
        QTRY_VERIFY(m_app.top() != viewer);

        // Not checked out: back leaves at once.
        SourceViewController *again = view(QStringLiteral("README.md"));
        // view() can run here because leaving put the README's list back on top. This copy is not
        // checked out.
        QVERIFY(again);
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_VERIFY(m_app.top() != again);
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    // Closing the window over a checked-out file with edits asks the same
    // question as back and home: Cancel keeps the window, the viewer and the
    // edits; Ok closes the window. Without edits it closes at once.
    void closingAsksBeforeDiscardingEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("edited") << QStringLiteral("Unsaved line\n");
        QTest::newRow("not edited") << QString();
    }
    void closingAsksBeforeDiscardingEdits()
    {
        QFETCH(QString, edit);
        SourceViewController *viewer = viewReadme();
        QVERIFY(viewer);
        QVERIFY(confirm(viewer, BUTTON_CHECKOUT, QStringLiteral("Checkout?")));
        QVERIFY(informed(LocalizedStrings::CheckedOutSuccess()));
        MainWindow *window = m_app.window.get();
        // Checked out but not edited: close succeeds without asking.
        if (edit.isEmpty()) {
            QVERIFY(window->close());
            QVERIFY(ModuleWindow::messages().isEmpty());
            return;
        }
        type(viewer->source(), edit);
        // close() returns false while the question is open, so the window stays.
        QVERIFY(!window->close());
        const QString question = QStringLiteral(
            "The file is checked out and has changes that were not checked in. Discard them?");
        QVERIFY(ModuleWindow::showing(question));
        const Alert *alert = AlertCenter::instance()->visibleAlerts().first();
        QCOMPARE(alert->title, LocalizedStrings::Confirmation());
        QCOMPARE(
            alert->buttons, (QStringList { LocalizedStrings::Cancel(), LocalizedStrings::OK() }));
        QVERIFY(ModuleWindow::answer(question, 0));
        QVERIFY(window->isVisible());
        QCOMPARE(m_app.top(), viewer);
        QVERIFY(viewer->source()->toPlainText().contains(edit));
        QVERIFY(!viewer->source()->isReadOnly());

        // Closing again asks again; Ok lets the window close this time.
        QVERIFY(!window->close());
        QVERIFY(ModuleWindow::answer(question, 1));
        QVERIFY(!window->isVisible());
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    // The content is as tall as the longer side of the navigation view and
    // 500 points more, again after the window is resized or turned.
    void theContentFollowsTheWindow_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QSize>("resized");
        QTest::newRow("tablet, larger") << true << QSize(1366, 1024);
        QTest::newRow("tablet, turned") << true << QSize(768, 1024);
        QTest::newRow("phone, larger") << false << QSize(414, 896);
        QTest::newRow("phone, turned") << false << QSize(667, 375);
    }
    void theContentFollowsTheWindow()
    {
        QFETCH(bool, tablet);
        QFETCH(QSize, resized);
        // Phone rows restart the window with start(false); tablet rows keep the one from init.
        if (!tablet) {
            m_app.stop();
            QVERIFY(m_app.start(false));
        }
        SourceViewController *viewer = viewReadme();
        QVERIFY(viewer);
        const auto tallness
            = [](const QSize &size) { return std::max(size.width(), size.height()) + 500; };
        QWidget *content = viewer->scrollView()->widget();
        QCOMPARE(content->minimumHeight(), tallness(m_app.navigation()->size()));
        m_app.window->resize(resized);
        // Waits for the navigation view to take the new size before checking the content.
        QTRY_COMPARE(m_app.navigation()->size(), resized);
        QTRY_COMPARE(content->minimumHeight(), tallness(resized));
        // Both the minimum and the actual height follow the new size.
        QTRY_COMPARE(content->height(), tallness(resized));
    }
};

QTEST_MAIN(TestTfsSource)
#include "tst_tfssource.moc"
