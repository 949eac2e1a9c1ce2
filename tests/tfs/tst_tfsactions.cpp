/*
 * Drives the TFS module through the real window against the demo bridge and checks what each
 * toolbar action sends, shows and reloads. Before every test slot, init renews the app root and
 * starts a logged-in TfsWindow; cleanup stops it, so each test begins from the shipped demo data.
 * A test walks to a screen, selects a row, presses a button, answers the confirmation alert, and
 * then compares the bridge's recorded requests with lists built by TfsWindow::sent. Requests are
 * cleared just before the press under test, so counts of exactly one call or no reload refer only
 * to that action. The isLocked rows call the controller's static parser directly.
 */
#include "support/Waits.h"

#include "modules/tfs/TFSBridgeDataController.h"
#include "screens/ButtonCode.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "tfs/TfsWindow.h"
#include "utilities/LocalizedStrings.h"

#include <QNetworkProxy>

// The TFS toolbar actions as a user works them on the demo bridge: builds
// queued and stopped, pending changes undone and unlocked, a workspace
// mapping deleted, and the history and notes of a row followed.
class TestTfsActions : public QObject
{
    Q_OBJECT
private:
    // Set up once under this test's name, then renewed before every test; init stops the test if
    // renewal fails.
    FreshAppRoot m_appRoot;
    // Started in init and stopped in cleanup for every slot, including each row of the data-driven
    // test.
    TfsWindow m_app;

    // Null when the screen's data controller is not the TFS bridge controller, so callers use it
    // only on TFS screens.
    static TFSBridgeDataController *controllerOf(MainCollectionViewController *screen)
    {
        return qobject_cast<TFSBridgeDataController *>(screen->dataController());
    }

    // The information alert's text once it shows, answered.
    static bool informed(const QString &message)
    {
        // False when no alert with exactly that text appears before waitUntil gives up. Otherwise
        // the alert is answered with button 0, which clears it so it cannot hide a later alert.
        return waitUntil([&] { return ModuleWindow::showing(message); })
            && ModuleWindow::answer(message, 0);
    }

private slots:
    void initTestCase()
    {
        // No proxy, so the app's requests go straight to the demo bridge rather than through any
        // system proxy.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // Done once per run; init renews this root before every test.
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_tfsactions")));
        // Done once, before any test opens the window.
        TfsWindow::registerEverything();
    }

    void init()
    {
        // Renewed before start, so the window opens on a fresh root.
        QVERIFY(m_appRoot.renew());
        // Starts the demo bridge, opens the window and logs in; if any of these fails, the test
        // stops here.
        QVERIFY(m_app.start());
    }

    // Runs after a failed check too. It closes the window before the demo bridge stops.
    void cleanup() { m_app.stop(); }

    // "IsLocked" read as the bridge may send it.
    void isLocked_data()
    {
        // The rows fix the rule: "true", "yes" and "Y" in any case count as locked; so does a
        // leading number that is not zero, after optional blanks and one sign. Flags and numbers
        // count by their value.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("locked");
        QTest::newRow("True") << QVariant("True") << true;
        QTest::newRow("true") << QVariant("true") << true;
        QTest::newRow("1") << QVariant("1") << true;
        QTest::newRow("blanks, sign, zeros") << QVariant("  +01") << true;
        QTest::newRow("yes") << QVariant("yes") << true;
        QTest::newRow("Y") << QVariant("Y") << true;
        // Only the leading digits are read, so the 7 alone makes the value locked.
        QTest::newRow("a digit then text") << QVariant("7 days") << true;
        QTest::newRow("minus one") << QVariant("-1") << true;
        QTest::newRow("False") << QVariant("False") << false;
        QTest::newRow("0") << QVariant("0") << false;
        // Two digits that both read as zero still mean not locked.
        QTest::newRow("00") << QVariant("00") << false;
        QTest::newRow("empty") << QVariant("") << false;
        QTest::newRow("no") << QVariant("no") << false;
        // A second sign comes before any digit, so no number is read and the value falls back to
        // false.
        QTest::newRow("a sign twice") << QVariant("+-1") << false;
        QTest::newRow("a letter first") << QVariant("xT") << false;
        // An empty QVariant, meaning no value at all, counts as not locked.
        QTest::newRow("no value") << QVariant() << false;
        QTest::newRow("a flag") << QVariant(true) << true;
        QTest::newRow("a flag off") << QVariant(false) << false;
        QTest::newRow("a number") << QVariant(2) << true;
        // A floating zero counts as not locked, just like the integer and text forms.
        QTest::newRow("zero") << QVariant(0.0) << false;
    }
    void isLocked()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, locked);
        // Static, so no screen is involved, although init has still started the window for this
        // row.
        QCOMPARE(TFSBridgeDataController::isLocked(value), locked);
    }

    // Queue on a definition: one call, the bridge's first row as the
    // message, no reload. Stop on the run: the run's number sent, the
    // message, then exactly one reload that shows it stopped.
    void queueAndStopABuild()
    {
        // From the collections, through the project, to its build definitions.
        MainCollectionViewController *builds = m_app.walk(
            TfsWindow::inProject() + QStringList { QStringLiteral("Builds>SCREEN_TFS_BUILD_ID") });
        QVERIFY(builds);
        // Without a row there is nothing to queue.
        QVERIFY(ModuleWindow::press(builds, BUTTON_START));
        // Start with nothing selected only asks for a row.
        QVERIFY(informed(LocalizedStrings::PleaseSelectRow()));
        QVERIFY(TfsWindow::select(builds, QStringLiteral("Harbor Nightly")));
        // Cleared here, so the counts below see only what this press and its answers send.
        m_app.demo.bridge()->http().clearRequests();
        QVERIFY(ModuleWindow::press(builds, BUTTON_START));
        // Checked without waiting, so the confirmation must already be up when press returns.
        QVERIFY(ModuleWindow::showing(QStringLiteral("Queue the build?")));
        // Cancel does nothing.
        QVERIFY(ModuleWindow::answer(QStringLiteral("Queue the build?"), 0));
        // Pressed again, because the cancel above closed the first confirmation.
        QVERIFY(ModuleWindow::press(builds, BUTTON_START));
        // Button 1 confirms.
        QVERIFY(ModuleWindow::answer(QStringLiteral("Queue the build?"), 1));
        // Retried because the call is asynchronous. Exactly one request also proves that the
        // cancelled press sent nothing.
        QTRY_COMPARE(m_app.requests(QStringLiteral("QueueBuild")).size(), 1);
        // The placeholder becomes the demo's collection id, and the application token goes in
        // front.
        QCOMPARE(m_app.requests(QStringLiteral("QueueBuild")).first().parameters(),
            m_app.sent({ "<collection>", "Harbor", "Harbor Nightly" }));
        // The bridge's message appears only after the reply arrives, so the test waits for it.
        QTRY_VERIFY(!AlertCenter::instance()->visibleAlerts().isEmpty());
        const QString queued = AlertCenter::instance()->visibleAlerts().first()->message;
        // The message carries the new run's number, which begins with the definition's name and an
        // underscore.
        QVERIFY2(queued.startsWith(QLatin1String("Build Harbor Nightly_")), qPrintable(queued));
        QCOMPARE(AlertCenter::instance()->visibleAlerts().first()->title,
            LocalizedStrings::Information());
        QVERIFY(informed(queued));
        // Queueing leaves the definitions list as it was, with no reload.
        QCOMPARE(m_app.requests(QStringLiteral("Builds")).size(), 0);

        // The definition's row opens its runs.
        MainCollectionViewController *runs
            = m_app.open(QStringLiteral("Harbor Nightly"), SCREEN_TFS_BUILD_DETAIL_ID);
        QVERIFY(runs);
        // Words two through next-to-last. For example, "Build Harbor Nightly_7 queued." gives
        // "Harbor Nightly_7"; a range is needed because the number itself holds a space.
        const QString number = queued.section(QLatin1Char(' '), 1, -2);
        QVERIFY(TfsWindow::select(runs, number));
        // Cleared, so the BuildDetails count starts at zero for the stop.
        m_app.demo.bridge()->http().clearRequests();
        QVERIFY(ModuleWindow::press(runs, BUTTON_STOP));
        QVERIFY(ModuleWindow::answer(QStringLiteral("Stop the build?"), 1));
        QVERIFY(informed(QStringLiteral("Build %1 stopped.").arg(number)));
        // The run's number goes after the definition, as a fourth parameter.
        QCOMPARE(m_app.requests(QStringLiteral("StopBuild")).first().parameters(),
            m_app.sent({ "<collection>", "Harbor", "Harbor Nightly", number }));
        // The test waits for the reload, then for the row showing Stopped. The recount that
        // follows proves no second reload came in between.
        QTRY_COMPARE(m_app.requests(QStringLiteral("BuildDetails")).size(), 1);
        QTRY_VERIFY(TfsWindow::rowOf(runs, QStringLiteral("Stopped")) >= 0);
        QCOMPARE(m_app.requests(QStringLiteral("BuildDetails")).size(), 1);

        // Start does nothing on the runs, stop nothing on the definitions.
        m_app.demo.bridge()->http().clearRequests();
        // Called on the controller directly, outside the toolbar, so the controller itself must
        // ignore start on the runs.
        controllerOf(runs)->startTouched(nullptr);
        QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());
        QVERIFY(m_app.demo.bridge()->http().requests().isEmpty());
    }

    // Unlock on a change that is not locked says so and sends nothing; undo
    // on it is sent with "S", unlock on a locked one with "N".
    void undoAndUnlockPendingChanges()
    {
        // Through the project's pending sets to the changes of the one set.
        MainCollectionViewController *changes = m_app.walk(TfsWindow::inProject()
            + QStringList { QStringLiteral("Pending Sets>SCREEN_TFS_PENDINGSET_ID"),
                QStringLiteral("ANA-PC>SCREEN_TFS_PENDINGSET_CHANGES_ID") });
        QVERIFY(changes);
        // README.md is the unlocked change and app.js the locked one, as the demo ships them.
        QCOMPARE(ModuleWindow::captions(changes), (QStringList { "app.js", "README.md" }));
        QVERIFY(TfsWindow::select(changes, QStringLiteral("README.md")));
        m_app.demo.bridge()->http().clearRequests();
        QVERIFY(ModuleWindow::press(changes, BUTTON_UNLOCK));
        QVERIFY(ModuleWindow::answer(LocalizedStrings::UnlockSelectedItem(), 1));
        // The app decides this from the row; no Unlock request goes out.
        QVERIFY(informed(LocalizedStrings::ItemNotLocked()));
        QVERIFY(m_app.requests(QStringLiteral("Unlock")).isEmpty());

        // Undo on the same row still goes ahead, because undo does not depend on the lock.
        QVERIFY(ModuleWindow::press(changes, BUTTON_UNDO));
        QVERIFY(ModuleWindow::answer(LocalizedStrings::UndoSelectedItem(), 1));
        QVERIFY(informed(LocalizedStrings::OperationSuccessful()));
        // The first Unlock request is the undo, since the unlock above sent nothing.
        QCOMPARE(m_app.requests(QStringLiteral("Unlock")).first().parameters(),
            m_app.sent({ "<collection>", "ANA-PC", "$/Harbor/Main/README.md", "S" }));
        // The list is not reloaded.
        QCOMPARE(m_app.requests(QStringLiteral("GetPendingChanges")).size(), 0);

        // The locked change, which may be unlocked.
        QVERIFY(TfsWindow::select(changes, QStringLiteral("app.js")));
        QVERIFY(ModuleWindow::press(changes, BUTTON_UNLOCK));
        QVERIFY(ModuleWindow::answer(LocalizedStrings::UnlockSelectedItem(), 1));
        QVERIFY(informed(LocalizedStrings::OperationSuccessful()));
        // The last Unlock request is the one just sent, after the undo.
        QCOMPARE(m_app.requests(QStringLiteral("Unlock")).last().parameters(),
            m_app.sent({ "<collection>", "ANA-PC", "$/Harbor/Main/src/app.js", "N" }));
        // Reloaded by hand, the demo shows both done.
        QVERIFY(ModuleWindow::press(changes, BUTTON_REFRESH));
        // Only app.js is left, because the undo removed README.md.
        QTRY_COMPARE(ModuleWindow::captions(changes), QStringList { "app.js" });
        // No cell reads True any more, so app.js is no longer locked.
        QCOMPARE(TfsWindow::rowOf(changes, QStringLiteral("True")), -1);
    }

    // Delete on a mapping: the workspace that was opened and the mapping's
    // server item; the list loads at once and again after the message.
    void deleteAWorkspaceMapping()
    {
        // Through the collection's workspaces to the mappings of DEV-LAPTOP.
        MainCollectionViewController *mappings = m_app.walk(TfsWindow::inCollection()
            + QStringList { QStringLiteral("WorkSpaces>SCREEN_TFS_WORKSPACE_ID"),
                QStringLiteral("DEV-LAPTOP>SCREEN_TFS_WORKSPACE_MAPPING_ID") });
        QVERIFY(mappings);
        // The navigation title shows the workspace that was opened, whose name the delete sends.
        QCOMPARE(m_app.navigation()->titleLabel()->text(), QStringLiteral("DEV-LAPTOP"));
        // The doubled backslashes are C++ escapes; the caption holds single backslashes.
        QVERIFY(TfsWindow::select(mappings, QStringLiteral("C:\\src\\Harbor\\docs")));
        m_app.demo.bridge()->http().clearRequests();
        QVERIFY(ModuleWindow::press(mappings, BUTTON_DELETE));
        QVERIFY(ModuleWindow::answer(LocalizedStrings::DeleteRecord(), 1));
        QVERIFY(informed(LocalizedStrings::WorkspaceMappingDeleted()));
        // Collection, workspace name, owner, computer, then the mapping's server item. On this
        // workspace the name and the computer are the same text.
        QCOMPARE(m_app.requests(QStringLiteral("DeleteWorkSpaceMapping")).first().parameters(),
            m_app.sent({ "<collection>", "DEV-LAPTOP", "DEMO\\demo", "DEV-LAPTOP",
                "$/Harbor/Main/docs" }));
        QTRY_COMPARE(m_app.requests(QStringLiteral("GetWorkSpaceMapping")).size(), 2);
        // The reload after the message no longer lists the deleted mapping.
        QTRY_COMPARE(TfsWindow::rowOf(mappings, QStringLiteral("C:\\src\\Harbor\\docs")), -1);
        // The success message was answered and nothing else is left open.
        QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());

        // A refused delete leaves one load, no message of success.
        m_app.navigation()->pop(false);
        // After the pop, the workspaces list is on top again; it must finish loading before a row
        // can be selected.
        auto *workspaces = qobject_cast<MainCollectionViewController *>(m_app.top());
        QVERIFY(TfsWindow::loaded(workspaces));
        QVERIFY(TfsWindow::select(workspaces, QStringLiteral("BUILD-01")));
        // Set before the requests are cleared and the button is pressed, so the delete meets a
        // refusal carrying the text "denied".
        m_app.demo.bridge()->http().reply(TfsDemoService::serviceType(QStringLiteral("Server")),
            QStringLiteral("DeleteWorkSpace"), BridgeDouble::failure(QStringLiteral("denied")));
        m_app.demo.bridge()->http().clearRequests();
        QVERIFY(ModuleWindow::press(workspaces, BUTTON_DELETE));
        QVERIFY(ModuleWindow::answer(LocalizedStrings::DeleteRecord(), 1));
        // The bridge's own failure text is what the user sees.
        QTRY_VERIFY(ModuleWindow::showing(QStringLiteral("denied")));
        // The list reloads once even though the delete failed.
        QTRY_COMPARE(m_app.requests(QStringLiteral("GetWorkSpaces")).size(), 1);
        QVERIFY(ModuleWindow::answer(QStringLiteral("denied"), 0));
        // No success message follows the refusal.
        QVERIFY(!ModuleWindow::showing(LocalizedStrings::WorkspaceDeleted()));
    }

    // History on a source-control item opens its changesets; a note there
    // the changeset's work items; history there the work item's
    // changesets. The screens keep their own child screens.
    void historyAndNotes()
    {
        // SourceControl and the Main folder open the same screen id, so a folder nests a screen of
        // its own kind.
        MainCollectionViewController *main = m_app.walk(TfsWindow::inProject()
            + QStringList { QStringLiteral("SourceControl>SCREEN_TFS_SOURCE_CONTROL_ID"),
                QStringLiteral("Main>SCREEN_TFS_SOURCE_CONTROL_ID") });
        QVERIFY(main);
        QCOMPARE(m_app.navigation()->titleLabel()->text(), QStringLiteral("Main"));
        QVERIFY(TfsWindow::select(main, QStringLiteral("README.md")));
        // History opens its screen from the toolbar, not from a tap, so the test waits for it by
        // id.
        QVERIFY(ModuleWindow::press(main, BUTTON_HISTORY));
        MainCollectionViewController *history
            = m_app.waitForScreen(SCREEN_TFS_SOURCECONTROL_HISTORY_ID);
        QVERIFY(history && TfsWindow::loaded(history));
        // Changesets of the file, newest first.
        QCOMPARE(ModuleWindow::captions(history), (QStringList { "11", "10" }));
        QCOMPARE(m_app.requests(QStringLiteral("GetHistory")).last().parameters(),
            m_app.sent({ "<collection>", "$/Harbor/Main/README.md" }));

        QVERIFY(TfsWindow::select(history, QStringLiteral("11")));
        // On the history screen, the note button opens the changeset's work items.
        QVERIFY(ModuleWindow::press(history, BUTTON_NOTE));
        MainCollectionViewController *items
            = m_app.waitForScreen(SCREEN_TFS_CHANGESET_WORKITEM_ID);
        QVERIFY(items && TfsWindow::loaded(items));
        QCOMPARE(ModuleWindow::captions(items), QStringList { "3" });
        // The changeset's id goes as a number. A JSON number and a string compare unequal here, so
        // text would fail.
        QCOMPARE(m_app.requests(QStringLiteral("ChangesetWorkItems")).last().parameters(),
            m_app.sent({ "<collection>", 11 }));

        QVERIFY(TfsWindow::select(items, QStringLiteral("3")));
        // History on a work item lists the changesets that reference it.
        QVERIFY(ModuleWindow::press(items, BUTTON_HISTORY));
        MainCollectionViewController *changesets
            = m_app.waitForScreen(SCREEN_TFS_WORKITEM_CHANGESET_ID);
        QVERIFY(changesets && TfsWindow::loaded(changesets));
        QCOMPARE(ModuleWindow::captions(changesets), QStringList { "11" });
        // The work item's id also goes as a number.
        QCOMPARE(m_app.requests(QStringLiteral("ChangeSets")).last().parameters(),
            m_app.sent({ "<collection>", 3 }));

        // The screens kept their own children: the work items lead nowhere
        // by a tap, and a folder of source control still nests.
        QVERIFY(items->screen()->childscreen().isEmpty());
        // A work item row has no disclosure to tap.
        QVERIFY(!items->screen()->disclosure());
        // Back to the folder, without animation.
        m_app.navigation()->popTo(main, false);
        // Opening history from this screen left no child screen set on it.
        QVERIFY(main->screen()->childscreen().isEmpty());
        // A tap on a sub-folder's disclosure still opens the same source-control screen, one level
        // down.
        MainCollectionViewController *docs
            = m_app.open(QStringLiteral("docs"), SCREEN_TFS_SOURCE_CONTROL_ID);
        QVERIFY(docs);
        QCOMPARE(m_app.navigation()->titleLabel()->text(), QStringLiteral("docs"));
        QCOMPARE(ModuleWindow::captions(docs), QStringList { "setup.md" });
        // No alert is left over from any of the steps.
        QVERIFY(ModuleWindow::messages().isEmpty());
    }
};

// Builds the application object and runs the slots in declaration order.
QTEST_MAIN(TestTfsActions)
#include "tst_tfsactions.moc"
