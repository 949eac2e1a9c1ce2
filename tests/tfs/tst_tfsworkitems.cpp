/*
 * Drives the work-item form of the TFS module against the demo bridge. Each test starts a renewed
 * app root and window in init and stops the window in cleanup. It walks to the work-items screen,
 * presses Add or Edit, and waits for the form that the data controller records as its last detail
 * view. The helpers fill combo boxes and plain-text fields by key. The bridge double's recorded
 * requests are then read back to check which look-ups went out, with which parameters, and what
 * the create or update carried. Replies can be scripted per service and method to fail, to answer
 * empty, or to be held until released.
 */
#include "support/Waits.h"

#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/WorkItemDetailViewController.h"
#include "screens/ButtonCode.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"
#include "tfs/TfsWindow.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormTableView.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPlainTextEdit>

namespace {

// The six look-up methods, in the order the Add form is expected to ask them. lookUpsAsked filters
// recorded requests against this list, and createAndEditAWorkItem compares the filtered result to
// it directly, so the order matters there.
const QStringList LookUps { "GetWorkItemTypes", "GetAssignedTo", "GetAreas", "GetIterations",
    "GetStates", "GetReasons" };

// Item texts of a combo box, in order. A null list yields an empty list instead of being
// dereferenced, so a missing control shows up as a failed comparison.
QStringList itemsOf(QComboBox *list)
{
    QStringList items;
    for (int i = 0; list && i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

} // namespace

// Work items added and edited through the work-item form on the demo
// bridge: its look-ups (made before the form shows, kept where they may
// be), the checks of its Save in their order, and the work item the bridge
// receives.
class TestTfsWorkItems : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase and renewed in init before every test.
    FreshAppRoot m_appRoot;
    // Started in init and stopped in cleanup for every test.
    TfsWindow m_app;

    // Each test checks the result of this walk before using it.
    MainCollectionViewController *workItems()
    {
        return m_app.walk(TfsWindow::inProject()
            + QStringList { QStringLiteral("WorkItems>SCREEN_TFS_WORKITEM_ID") });
    }

    // The work-item form once it shows after the button; null when it does
    // not come.
    static WorkItemDetailViewController *openForm(
        MainCollectionViewController *screen, quint32 button)
    {
        // Clearing the last detail view first means the wait below can only be satisfied by a form
        // made after this press, not by one left over from an earlier open.
        screen->dataController()->setLastDetailViewController(nullptr);
        // A refused press returns null at once, without waiting.
        if (!ModuleWindow::press(screen, int(button)))
            return nullptr;
        WorkItemDetailViewController *form = nullptr;
        // Polls until the controller holds a work-item form whose table is visible. The
        // qobject_cast keeps any other kind of detail view from counting.
        const bool shown = waitUntil([&] {
            form = qobject_cast<WorkItemDetailViewController *>(
                screen->dataController()->lastDetailViewController());
            return form && form->tableView() && form->tableView()->isVisible();
        });
        // If the wait ends unsatisfied, null is returned even when a form pointer was seen, so
        // callers only get a form that is showing.
        return shown ? form : nullptr;
    }

    // Selects an item by its exact text. QVERIFY2 inside a helper only returns from the helper, so
    // a failure here is recorded but the calling test carries on.
    static void choose(WorkItemDetailViewController *form, const QString &key, const QString &item)
    {
        QComboBox *list = formList(form, key);
        QVERIFY2(list, qPrintable(key));
        // findText gives -1 when the item is absent; the failure message then lists the items that
        // are present.
        const int index = list->findText(item);
        QVERIFY2(index >= 0, qPrintable(item + " not in " + itemsOf(list).join(',')));
        list->setCurrentIndex(index);
    }

    // Replaces a plain-text field's contents by typing keys, as a user would, so the form's own
    // text handling runs.
    static void write(WorkItemDetailViewController *form, const QString &key, const QString &text)
    {
        auto *view = qobject_cast<QPlainTextEdit *>(form->tableView()->controlForKey(key));
        QVERIFY2(view, qPrintable(key));
        // Focus, select-all and Delete clear any text already there, such as an edited item's
        // title.
        view->setFocus();
        view->selectAll();
        QTest::keyClick(view, Qt::Key_Delete);
        // Each newline is typed as Return between lines. For "Remove what\nnobody reads." that is
        // two lines with one Return, and the comparison below checks that the field ends up
        // exactly equal to the text.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(view, Qt::Key_Return);
            QTest::keyClicks(view, lines.at(i));
        }
        QCOMPARE(view->toPlainText(), text);
    }

    // The look-ups asked since the last clear, by method.
    QStringList lookUpsAsked() const
    {
        QStringList asked;
        // Keeps only the look-up methods from the bridge's recorded requests, in the order the
        // bridge lists them, so saves and other calls do not disturb the comparisons.
        for (const BridgeDouble::Request &request : m_app.demo.bridge()->http().requests()) {
            if (LookUps.contains(request.method()))
                asked.append(request.method());
        }
        return asked;
    }

    // The form counts as closed once the screen holds no popup controller.
    static bool formClosed(MainCollectionViewController *screen)
    {
        return waitUntil([screen] { return !screen->popupController(); });
    }

private slots:
    void initTestCase()
    {
        // The test's requests then do not depend on any system proxy setting.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_tfsworkitems")));
        // Registered once for the whole run, before any test starts the window.
        TfsWindow::registerEverything();
    }

    void init()
    {
        QVERIFY(m_appRoot.renew());
        QVERIFY(m_app.start());
    }

    void cleanup() { m_app.stop(); }

    // Add: six look-ups, the form headed "Add WorkItem" with None chosen
    // and the project's area and iteration; Save with nothing chosen lists
    // every problem in order and sends nothing; filled in, the work item
    // goes without an Id. Edit: only states and reasons are asked again,
    // for the row's type, state and reason; the update carries the Id.
    void createAndEditAWorkItem()
    {
        MainCollectionViewController *screen = workItems();
        QVERIFY(screen);
        // Cleared before the press, so only the look-ups made for this form are compared.
        m_app.demo.bridge()->http().clearRequests();
        WorkItemDetailViewController *form = openForm(screen, BUTTON_ADD);
        QVERIFY(form);
        QCOMPARE(lookUpsAsked(), LookUps);
        // Nothing is chosen yet, so states are asked with empty type and state, and reasons with
        // empty type, state and reason. The Edit below asks them with the row's values instead.
        QCOMPARE(m_app.requests(QStringLiteral("GetStates")).first().parameters(),
            m_app.sent({ "<collection>", "Harbor", "", "" }));
        QCOMPARE(m_app.requests(QStringLiteral("GetReasons")).first().parameters(),
            m_app.sent({ "<collection>", "Harbor", "", "", "" }));
        QCOMPARE(form->title(), QStringLiteral("Add WorkItem"));
        QCOMPARE(itemsOf(formList(form, QStringLiteral("Type"))),
            (QStringList { "None", "Bug", "Task", "User Story" }));
        QCOMPARE(formList(form, QStringLiteral("Type"))->currentText(), QStringLiteral("None"));
        QCOMPARE(
            formList(form, QStringLiteral("AreaPath"))->currentText(), QStringLiteral("Harbor"));
        QCOMPARE(formList(form, QStringLiteral("IterationPath"))->currentText(),
            QStringLiteral("Harbor"));
        QCOMPARE(formList(form, QStringLiteral("State"))->currentText(), QStringLiteral("None"));
        QCOMPARE(formList(form, QStringLiteral("AssignedTo"))->accessibleName(),
            QStringLiteral("Assigned to"));

        // Saving with only the defaults fails validation. The problems come in one information
        // alert, one per line joined by CRLF, in field order.
        clickFormSave(form);
        const QString problems
            = QStringLiteral("WorkItem type is invalid.\r\nTitle is invalid.\r\nDescription is "
                             "invalid.\r\nAssigned "
                             "To is invalid.\r\nState is invalid.\r\nReason is invalid.");
        QTRY_VERIFY(ModuleWindow::showing(problems));
        QCOMPARE(alertTexts(), QStringList { "Information: " + problems });
        QVERIFY(ModuleWindow::answer(problems, 0));
        // Nothing reaches the bridge when validation fails.
        QVERIFY(m_app.requests(QStringLiteral("CreateWorkItem")).isEmpty());

        choose(form, QStringLiteral("Type"), QStringLiteral("Task"));
        write(form, QStringLiteral("Title"), QStringLiteral("Tidy the logs"));
        write(form, QStringLiteral("Description"), QStringLiteral("Remove what\nnobody reads."));
        // The doubled backslash is a single character in the string, and the JSON below carries
        // the same value.
        choose(form, QStringLiteral("AreaPath"), QStringLiteral("Harbor\\Api"));
        choose(form, QStringLiteral("State"), QStringLiteral("New"));
        choose(form, QStringLiteral("Reason"), QStringLiteral("New"));
        choose(form, QStringLiteral("AssignedTo"), QStringLiteral("Li Wei"));
        clickFormSave(form);
        // The message names the new item's id, 11, and the row with that id is then awaited in the
        // list.
        const QString created = QStringLiteral("Work item 11 created.");
        QTRY_VERIFY(ModuleWindow::showing(created));
        // The created item has no Id field. It is compared through m_app.sent together with the
        // collection argument.
        const QJsonObject item { { "AreaPath", "Harbor\\Api" }, { "AssignedTo", "Li Wei" },
            { "Description", "Remove what\nnobody reads." }, { "IterationPath", "Harbor" },
            { "Project", "Harbor" }, { "Reason", "New" }, { "State", "New" },
            { "Title", "Tidy the logs" }, { "Type", "Task" } };
        QCOMPARE(m_app.requests(QStringLiteral("CreateWorkItem")).first().parameters(),
            m_app.sent({ "<collection>", item }));
        QVERIFY(ModuleWindow::answer(created, 0));
        QVERIFY(formClosed(screen));
        QTRY_VERIFY(TfsWindow::rowOf(screen, QStringLiteral("11")) >= 0);

        // Row 5 is an existing Task in state New, as the parameters of the look-ups below show.
        QVERIFY(TfsWindow::select(screen, QStringLiteral("5")));
        m_app.demo.bridge()->http().clearRequests();
        form = openForm(screen, BUTTON_EDIT);
        QVERIFY(form);
        // Only states and reasons are asked again; the other four answers from the Add above are
        // reused.
        QCOMPARE(lookUpsAsked(), (QStringList { "GetStates", "GetReasons" }));
        QCOMPARE(m_app.requests(QStringLiteral("GetStates")).first().parameters(),
            m_app.sent({ "<collection>", "Harbor", "Task", "New" }));
        QCOMPARE(m_app.requests(QStringLiteral("GetReasons")).first().parameters(),
            m_app.sent({ "<collection>", "Harbor", "Task", "New", "New" }));
        QCOMPARE(form->title(), QStringLiteral("Edit WorkItem"));
        // The type shows, as the server wrote it; it cannot be changed.
        QVERIFY(!formList(form, QStringLiteral("Type")));
        QLabel *type = nullptr;
        // Finds the type among the form's value labels by its text; if several match, the last one
        // wins.
        for (QLabel *label :
            form->tableView()->findChildren<QLabel *>(QStringLiteral("formValue")))
            type = label->text() == QLatin1String("Task") ? label : type;
        QVERIFY(type);
        // Plain text format means the type is shown as given and is not interpreted as rich text.
        QCOMPARE(type->textFormat(), Qt::PlainText);
        QCOMPARE(formList(form, QStringLiteral("State"))->currentText(), QStringLiteral("New"));
        QCOMPARE(formList(form, QStringLiteral("AssignedTo"))->currentText(),
            QStringLiteral("Demo User"));
        QCOMPARE(qobject_cast<QPlainTextEdit *>(
                     form->tableView()->controlForKey(QStringLiteral("Title")))
                     ->toPlainText(),
            QStringLiteral("Add input hints to the login form"));
        choose(form, QStringLiteral("State"), QStringLiteral("Active"));
        choose(form, QStringLiteral("Reason"), QStringLiteral("Work started"));
        clickFormSave(form);
        const QString updated = QStringLiteral("Work item 5 updated.");
        QTRY_VERIFY(ModuleWindow::showing(updated));
        // The work item is the third parameter of the update request.
        const QJsonObject edited = m_app.requests(QStringLiteral("UpdateWorkItem"))
                                       .first()
                                       .parameters()
                                       .at(2)
                                       .toObject();
        QCOMPARE(edited.value("Id"), QJsonValue("5"));
        QCOMPARE(edited.value("Type"), QJsonValue("Task"));
        QCOMPARE(edited.value("State"), QJsonValue("Active"));
        QCOMPARE(edited.value("Reason"), QJsonValue("Work started"));
        QCOMPARE(edited.value("Project"), QJsonValue("Harbor"));
        QVERIFY(ModuleWindow::answer(updated, 0));
        QVERIFY(formClosed(screen));
        // The list shows the new reason once the update has been taken in.
        QTRY_VERIFY(TfsWindow::rowOf(screen, QStringLiteral("Work started")) >= 0);
    }

    // A refused save keeps the form with the user's input.
    void refusedSaveKeepsTheForm()
    {
        MainCollectionViewController *screen = workItems();
        QVERIFY(screen);
        QVERIFY(TfsWindow::select(screen, QStringLiteral("3")));
        WorkItemDetailViewController *form = openForm(screen, BUTTON_EDIT);
        QVERIFY(form);
        write(form, QStringLiteral("Title"), QStringLiteral("Write the setup guide again"));
        // Scripted after the form is open, so only the save meets the failure and the form's own
        // look-ups are unaffected.
        m_app.demo.bridge()->http().reply(TfsDemoService::serviceType(QStringLiteral("WorkItem")),
            QStringLiteral("UpdateWorkItem"),
            BridgeDouble::failure(QStringLiteral("TF26201: the work item is locked")));
        clickFormSave(form);
        QTRY_VERIFY(ModuleWindow::showing(QStringLiteral("TF26201: the work item is locked")));
        // Exactly one error alert is expected, carrying the server's message.
        QCOMPARE(errorAlerts().size(), 1);
        QVERIFY(ModuleWindow::answer(QStringLiteral("TF26201: the work item is locked"), 0));
        // After the alert is answered, the same form is still the popup's content and still holds
        // the typed title.
        QVERIFY(screen->popupController());
        QCOMPARE(screen->popupController()->contentViewController(), form);
        QCOMPARE(qobject_cast<QPlainTextEdit *>(
                     form->tableView()->controlForKey(QStringLiteral("Title")))
                     ->toPlainText(),
            QStringLiteral("Write the setup guide again"));
    }

    // A look-up that failed is asked again the next time; those that
    // answered are not.
    void aFailedLookUpIsNotKept()
    {
        MainCollectionViewController *screen = workItems();
        QVERIFY(screen);
        // Only the type look-up fails; the other five answer.
        m_app.demo.bridge()->http().reply(TfsDemoService::serviceType(QStringLiteral("WorkItem")),
            QStringLiteral("GetWorkItemTypes"),
            BridgeDouble::failure(QStringLiteral("The types are not there.")));
        WorkItemDetailViewController *form = openForm(screen, BUTTON_ADD);
        QVERIFY(form);
        // The failure shows as a message while the form still opens, with an empty type list.
        QVERIFY(ModuleWindow::showing(QStringLiteral("The types are not there.")));
        QVERIFY(ModuleWindow::answer(QStringLiteral("The types are not there."), 0));
        QCOMPARE(itemsOf(formList(form, QStringLiteral("Type"))), QStringList());
        // Closed without saving, so the next Add opens a new form.
        screen->dismissPopup();
        QVERIFY(formClosed(screen));

        // After the restart, the second Add is expected to get its types.
        m_app.demo.restartService();
        m_app.demo.bridge()->http().clearRequests();
        form = openForm(screen, BUTTON_ADD);
        QVERIFY(form);
        // The second Add asks only the failed type look-up plus states and reasons; assignees,
        // areas and iterations are reused from the first.
        QCOMPARE(lookUpsAsked(), (QStringList { "GetWorkItemTypes", "GetStates", "GetReasons" }));
        QCOMPARE(itemsOf(formList(form, QStringLiteral("Type"))),
            (QStringList { "None", "Bug", "Task", "User Story" }));
        QVERIFY(ModuleWindow::messages().isEmpty());
    }

    // A server that names no users leaves the assignee to be typed in.
    void anAssigneeTypedIn()
    {
        MainCollectionViewController *screen = workItems();
        QVERIFY(screen);
        // An empty success for the assignees look-up. The form then offers a line edit for
        // AssignedTo instead of a list, under the same accessible name.
        m_app.demo.bridge()->http().reply(TfsDemoService::serviceType(QStringLiteral("WorkItem")),
            QStringLiteral("GetAssignedTo"), BridgeDouble::success({}));
        WorkItemDetailViewController *form = openForm(screen, BUTTON_ADD);
        QVERIFY(form);
        QLineEdit *assignee = formField(form, QStringLiteral("AssignedTo"));
        QVERIFY(assignee);
        QCOMPARE(assignee->accessibleName(), QStringLiteral("Assigned to"));
        // The typed name is expected to go out unchanged as AssignedTo in the create request.
        typeIntoField(form, QStringLiteral("AssignedTo"), QStringLiteral("Ana Ruiz"));
        choose(form, QStringLiteral("Type"), QStringLiteral("Bug"));
        write(form, QStringLiteral("Title"), QStringLiteral("Typed"));
        write(form, QStringLiteral("Description"), QStringLiteral("In"));
        choose(form, QStringLiteral("State"), QStringLiteral("New"));
        choose(form, QStringLiteral("Reason"), QStringLiteral("Build Failure"));
        clickFormSave(form);
        QTRY_VERIFY(ModuleWindow::showing(QStringLiteral("Work item 11 created.")));
        QCOMPARE(m_app.requests(QStringLiteral("CreateWorkItem"))
                     .first()
                     .parameters()
                     .at(2)
                     .toObject()
                     .value("AssignedTo"),
            QJsonValue("Ana Ruiz"));
    }

    // The look-ups answer late: all six go out together while the screen
    // keeps serving its events (the demo bridge answers from the window's
    // own thread, so it sees them only while that thread is free), and the
    // form is made only once every answer is in, whole. How long the
    // window's thread goes without its events meanwhile is measured by
    // bench_tfsworkitemform.
    void theScreenStaysResponsive()
    {
        const QString workItem = TfsDemoService::serviceType(QStringLiteral("WorkItem"));
        const QString server = TfsDemoService::serviceType(QStringLiteral("Server"));
        BridgeDouble &bridge = m_app.demo.bridge()->http();
        // Areas and iterations are faulted on the Server service, the other four on WorkItem. Each
        // is held, so its reply stays pending until release.
        for (const QString &method : LookUps) {
            const bool onServer
                = method == QLatin1String("GetAreas") || method == QLatin1String("GetIterations");
            bridge.fault(onServer ? server : workItem, method, BridgeDouble::Fault::Hold);
        }
        MainCollectionViewController *screen = workItems();
        QVERIFY(screen);
        BaseDataController *controller = screen->dataController();
        // Cleared so the check below can show that no form was made while the answers were held.
        controller->setLastDetailViewController(nullptr);
        bridge.clearRequests();
        QVERIFY(ModuleWindow::press(screen, BUTTON_ADD));
        // The held count reaching six shows that every look-up went out before any of them
        // answered.
        QTRY_COMPARE(bridge.heldCount(), int(LookUps.size()));
        QStringList asked = lookUpsAsked();
        // Sorting both lists makes the check independent of the order in which the requests went
        // out.
        asked.sort();
        QStringList expected = LookUps;
        expected.sort();
        QCOMPARE(asked, expected);
        // No form yet; it is made only once all the answers are in.
        QVERIFY(!controller->lastDetailViewController());

        // Releasing is expected to answer all six held requests at once.
        QCOMPARE(bridge.release(), int(LookUps.size()));
        WorkItemDetailViewController *form = nullptr;
        QVERIFY(waitUntil([&] {
            form = qobject_cast<WorkItemDetailViewController *>(
                controller->lastDetailViewController());
            return form && form->tableView() && form->tableView()->isVisible();
        }));
        // More than one item in every list means each list was filled from its answer, not left
        // empty or holding only a single default.
        for (const char *key :
            { "Type", "AreaPath", "IterationPath", "State", "Reason", "AssignedTo" })
            QVERIFY2(formList(form, QLatin1String(key))->count() > 1, key);
        // No message shows, so no look-up was treated as failed.
        QVERIFY(ModuleWindow::messages().isEmpty());
    }
};

QTEST_MAIN(TestTfsWorkItems)
#include "tst_tfsworkitems.moc"
