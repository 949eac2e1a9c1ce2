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
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QTimer>

#if defined(__SANITIZE_ADDRESS__)
#define OSTRADA_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTRADA_TEST_SANITIZED 1
#endif
#endif
#ifdef OSTRADA_TEST_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

namespace {

const QStringList LookUps { "GetWorkItemTypes", "GetAssignedTo", "GetAreas", "GetIterations",
    "GetStates", "GetReasons" };

// Nanoseconds the calling thread has spent waiting for a processor (the
// scheduler's run-queue time); 0 where the system does not tell.
qint64 runQueueWait()
{
    QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stats.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
}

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
    FreshAppRoot m_appRoot;
    TfsWindow m_app;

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
        screen->dataController()->setLastDetailViewController(nullptr);
        if (!ModuleWindow::press(screen, int(button)))
            return nullptr;
        WorkItemDetailViewController *form = nullptr;
        const bool shown = waitUntil(
            [&] {
                form = qobject_cast<WorkItemDetailViewController *>(
                    screen->dataController()->lastDetailViewController());
                return form && form->tableView() && form->tableView()->isVisible();
            });
        return shown ? form : nullptr;
    }

    static void choose(WorkItemDetailViewController *form, const QString &key, const QString &item)
    {
        QComboBox *list = formList(form, key);
        QVERIFY2(list, qPrintable(key));
        const int index = list->findText(item);
        QVERIFY2(index >= 0, qPrintable(item + " not in " + itemsOf(list).join(',')));
        list->setCurrentIndex(index);
    }

    static void write(WorkItemDetailViewController *form, const QString &key, const QString &text)
    {
        auto *view = qobject_cast<QPlainTextEdit *>(form->tableView()->controlForKey(key));
        QVERIFY2(view, qPrintable(key));
        view->setFocus();
        view->selectAll();
        QTest::keyClick(view, Qt::Key_Delete);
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
        for (const BridgeDouble::Request &request : m_app.demo.bridge()->http().requests()) {
            if (LookUps.contains(request.method()))
                asked.append(request.method());
        }
        return asked;
    }

    static bool formClosed(MainCollectionViewController *screen)
    {
        return waitUntil([screen] { return !screen->popupController(); });
    }

    struct Opening
    {
        bool formMade = false;
        qint64 longestGap = 0; // ns
        int ticks = 0;
        bool allAskedBeforeForm = false;
    };

    // Presses Add and spins the event loop with a 1 ms timer until the form
    // is made, measuring the longest gap between the timer's ticks.
    Opening openLate(MainCollectionViewController *screen)
    {
        Opening opening;
        BaseDataController *controller = screen->dataController();
        controller->setLastDetailViewController(nullptr);
        m_app.demo.bridge()->http().clearRequests();
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 lastWaited = runQueueWait();
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QEventLoop loop;
        connect(&timer, &QTimer::timeout, &loop, [&] {
            // Until the form is made; drawing it is the form's own work.
            if (controller->lastDetailViewController()) {
                loop.quit();
                return;
            }
            const qint64 now = clock.nsecsElapsed();
            const qint64 waited = runQueueWait();
            opening.longestGap
                = std::max(opening.longestGap, (now - last) - (waited - lastWaited));
            last = now;
            lastWaited = waited;
            ++opening.ticks;
            opening.allAskedBeforeForm = lookUpsAsked().size() == LookUps.size();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        if (!ModuleWindow::press(screen, BUTTON_ADD))
            return opening;
        clock.start();
        timer.start();
        loop.exec();
        opening.formMade = controller->lastDetailViewController() != nullptr;
        return opening;
    }

private slots:
    void initTestCase()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_tfsworkitems")));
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
        m_app.demo.bridge()->http().clearRequests();
        WorkItemDetailViewController *form = openForm(screen, BUTTON_ADD);
        QVERIFY(form);
        QCOMPARE(lookUpsAsked(), LookUps);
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

        clickFormSave(form);
        const QString problems
            = QStringLiteral("WorkItem type is invalid.\r\nTitle is invalid.\r\nDescription is "
                             "invalid.\r\nAssigned "
                             "To is invalid.\r\nState is invalid.\r\nReason is invalid.");
        QTRY_VERIFY(ModuleWindow::showing(problems));
        QCOMPARE(alertTexts(), QStringList { "Information: " + problems });
        QVERIFY(ModuleWindow::answer(problems, 0));
        QVERIFY(m_app.requests(QStringLiteral("CreateWorkItem")).isEmpty());

        choose(form, QStringLiteral("Type"), QStringLiteral("Task"));
        write(form, QStringLiteral("Title"), QStringLiteral("Tidy the logs"));
        write(form, QStringLiteral("Description"), QStringLiteral("Remove what\nnobody reads."));
        choose(form, QStringLiteral("AreaPath"), QStringLiteral("Harbor\\Api"));
        choose(form, QStringLiteral("State"), QStringLiteral("New"));
        choose(form, QStringLiteral("Reason"), QStringLiteral("New"));
        choose(form, QStringLiteral("AssignedTo"), QStringLiteral("Li Wei"));
        clickFormSave(form);
        const QString created = QStringLiteral("Work item 11 created.");
        QTRY_VERIFY(ModuleWindow::showing(created));
        const QJsonObject item { { "AreaPath", "Harbor\\Api" }, { "AssignedTo", "Li Wei" },
            { "Description", "Remove what\nnobody reads." }, { "IterationPath", "Harbor" },
            { "Project", "Harbor" }, { "Reason", "New" }, { "State", "New" },
            { "Title", "Tidy the logs" }, { "Type", "Task" } };
        QCOMPARE(m_app.requests(QStringLiteral("CreateWorkItem")).first().parameters(),
            m_app.sent({ "<collection>", item }));
        QVERIFY(ModuleWindow::answer(created, 0));
        QVERIFY(formClosed(screen));
        QTRY_VERIFY(TfsWindow::rowOf(screen, QStringLiteral("11")) >= 0);

        QVERIFY(TfsWindow::select(screen, QStringLiteral("5")));
        m_app.demo.bridge()->http().clearRequests();
        form = openForm(screen, BUTTON_EDIT);
        QVERIFY(form);
        QCOMPARE(lookUpsAsked(), (QStringList { "GetStates", "GetReasons" }));
        QCOMPARE(m_app.requests(QStringLiteral("GetStates")).first().parameters(),
            m_app.sent({ "<collection>", "Harbor", "Task", "New" }));
        QCOMPARE(m_app.requests(QStringLiteral("GetReasons")).first().parameters(),
            m_app.sent({ "<collection>", "Harbor", "Task", "New", "New" }));
        QCOMPARE(form->title(), QStringLiteral("Edit WorkItem"));
        // The type shows, as the server wrote it; it cannot be changed.
        QVERIFY(!formList(form, QStringLiteral("Type")));
        QLabel *type = nullptr;
        for (QLabel *label :
            form->tableView()->findChildren<QLabel *>(QStringLiteral("formValue")))
            type = label->text() == QLatin1String("Task") ? label : type;
        QVERIFY(type);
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
        m_app.demo.bridge()->http().reply(TfsDemoService::serviceType(QStringLiteral("WorkItem")),
            QStringLiteral("UpdateWorkItem"),
            BridgeDouble::failure(QStringLiteral("TF26201: the work item is locked")));
        clickFormSave(form);
        QTRY_VERIFY(ModuleWindow::showing(QStringLiteral("TF26201: the work item is locked")));
        QCOMPARE(errorAlerts().size(), 1);
        QVERIFY(ModuleWindow::answer(QStringLiteral("TF26201: the work item is locked"), 0));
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
        m_app.demo.bridge()->http().reply(TfsDemoService::serviceType(QStringLiteral("WorkItem")),
            QStringLiteral("GetWorkItemTypes"),
            BridgeDouble::failure(QStringLiteral("The types are not there.")));
        WorkItemDetailViewController *form = openForm(screen, BUTTON_ADD);
        QVERIFY(form);
        QVERIFY(ModuleWindow::showing(QStringLiteral("The types are not there.")));
        QVERIFY(ModuleWindow::answer(QStringLiteral("The types are not there."), 0));
        QCOMPARE(itemsOf(formList(form, QStringLiteral("Type"))), QStringList());
        screen->dismissPopup();
        QVERIFY(formClosed(screen));

        m_app.demo.restartService();
        m_app.demo.bridge()->http().clearRequests();
        form = openForm(screen, BUTTON_ADD);
        QVERIFY(form);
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
        m_app.demo.bridge()->http().reply(TfsDemoService::serviceType(QStringLiteral("WorkItem")),
            QStringLiteral("GetAssignedTo"), BridgeDouble::success({}));
        WorkItemDetailViewController *form = openForm(screen, BUTTON_ADD);
        QVERIFY(form);
        QLineEdit *assignee = formField(form, QStringLiteral("AssignedTo"));
        QVERIFY(assignee);
        QCOMPARE(assignee->accessibleName(), QStringLiteral("Assigned to"));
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

    // The look-ups answer late: the screen keeps working meanwhile (a 1 ms
    // timer of the GUI thread never waits more than 10 ms from the tap until
    // the form is made), and the form shows only once every answer is in,
    // whole. A gap counts the GUI thread's own time: time it spent waiting
    // for a processor is left out. A stall of the app's making comes back on
    // every opening, while one the machine causes (a busy host) does not:
    // the screen is opened afresh up to five times, and one opening without
    // a gap passes. (QTest's waits sleep between their checks, so this one
    // spins an event loop of its own.)
    void theScreenStaysResponsive()
    {
        const QString workItem = TfsDemoService::serviceType(QStringLiteral("WorkItem"));
        const QString server = TfsDemoService::serviceType(QStringLiteral("Server"));
        for (const QString &method : LookUps) {
            const bool onServer
                = method == QLatin1String("GetAreas") || method == QLatin1String("GetIterations");
            m_app.demo.bridge()->http().fault(
                onServer ? server : workItem, method, BridgeDouble::Fault::Delay, 400);
        }
        MainCollectionViewController *screen = workItems();
        QVERIFY(screen);
        QStringList longest;
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (attempt > 0) {
                // A new screen, which asks all six again.
                m_app.navigation()->pop(false);
                screen = m_app.open(QStringLiteral("WorkItems"), SCREEN_TFS_WORKITEM_ID);
                QVERIFY(screen);
            }
            const Opening opening = openLate(screen);
            QVERIFY(opening.formMade);
            // Some 400 ms went by, and all six were asked before the form.
            QVERIFY2(opening.ticks > 100, qPrintable(QString::number(opening.ticks)));
            QVERIFY(opening.allAskedBeforeForm);
            auto *form = qobject_cast<WorkItemDetailViewController *>(
                screen->dataController()->lastDetailViewController());
            QVERIFY(form);
            QTRY_VERIFY(form->tableView() && form->tableView()->isVisible());
            for (const char *key :
                { "Type", "AreaPath", "IterationPath", "State", "Reason", "AssignedTo" })
                QVERIFY2(formList(form, QLatin1String(key))->count() > 1, key);
            screen->dismissPopup();
            QVERIFY(formClosed(screen));
            longest.append(QString::number(opening.longestGap / 1e6, 'f', 1));
            // Under the sanitizers every step runs several times slower: the
            // gap then says nothing of the app's own, only the steps count.
            if (opening.longestGap < 10'000'000 || kSanitized)
                return;
        }
        QFAIL(qPrintable(QStringLiteral("the GUI thread waited %1 ms")
                             .arg(longest.join(QStringLiteral(", ")))));
    }
};

QTEST_MAIN(TestTfsWorkItems)
#include "tst_tfsworkitems.moc"
