/*
 * Checks the row actions of a table screen's data controller, and of the filter, sort,
 * query-result and list-pick controllers opened from it, against a grid screen object that records
 * each request made of it: popups, details, reloads, menus, segues and presenter changes. For each
 * test, init builds a screen record with two row views and a RowsController showing the three-row
 * catalog. cleanup then dismisses alerts and drops the list, the table and the delegate in that
 * order. A RecordingStore, installed once through StoreContext::setCurrentLookup, counts rollbacks
 * so tests can see when unsaved changes are dropped. Alerts are read back as
 * "title|message|buttons" strings, and mailed output is read from the last composed message.
 */
#include "support/Waits.h"

#include "app/ViewRegistration.h"
#include "bridge/MatrixResponse.h"
#include "core/StoreContext.h"
#include "core/TrelkAppDelegate.h"
#include "platform/AlertCenter.h"
#include "platform/DeviceProfile.h"
#include "platform/MailComposer.h"
#include "screens/ButtonCode.h"
#include "screens/ClassRegistry.h"
#include "screens/FilterDataController.h"
#include "screens/GMGridData.h"
#include "screens/ListSelectDataController.h"
#include "screens/ListSelectScreen.h"
#include "screens/QueryResultDataController.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/SortDataController.h"
#include "screens/TableDataController.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/TableFixtures.h"
#include "utilities/LocalizedStrings.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/GenericRowViewController.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QWidget>

namespace {

// The store as the row actions see it: pending changes and what dropped them.
class RecordingStore : public StoreContext
{
public:
    // Tests set pending to true before an action so they can see whether that action drops the
    // changes.
    bool hasChanges() const override { return pending; }
    // A save always succeeds and clears pending; the error argument is never written.
    bool saveChanges(Error *) override
    {
        pending = false;
        return true;
    }
    // Each rollback is counted, so a test can assert exactly how many times an action dropped
    // pending changes.
    void rollbackChanges() override
    {
        pending = false;
        ++rollbacks;
    }
    bool pending = false;
    int rollbacks = 0;
};

// The application delegate, noting whom it shows its share menu for.
class ShareRecordingDelegate : public TrelkAppDelegate
{
public:
    // Every call appends, so a single share must leave exactly one entry, the controller itself.
    void showShareMenu(QObject *tableDataController) override
    {
        shared.append(tableDataController);
    }
    QList<QObject *> shared;
};

// Three rows, two of them owned by dbo (orders, invoices) and one by sales (customers). A search
// for "dbo" therefore shows orders and invoices, with invoices at index 1, and "sales" shows
// customers alone. The second string of each column pair is the header, as the CSV cases show:
// ("A", "Name") yields the header "Name".
ResponseTable catalog()
{
    return tableOf({ { "Name", "Name" }, { "Owner", "Owner" } },
        { { "orders", "dbo" }, { "customers", "sales" }, { "invoices", "dbo" } });
}

// Looks the Name cell up through the controller's current columns, so rows can be compared by name
// instead of by whole variant.
QString nameOf(const QVariant &row, const BaseDataController &controller)
{
    return row.value<ResponseRow>()
        .GetColumnValue(QStringLiteral("Name"), controller.table().Columns())
        .toString();
}

// The attachment "data.csv" of the message last handed to the mail program.
QString mailedCsv()
{
    // The attachment body runs from the blank line that ends the part headers after "data.csv" up
    // to the next "\r\n--" boundary. The four bytes of "\r\n\r\n" are skipped, and the line breaks
    // inside the base64 are removed before decoding.
    const QByteArray message = MailComposer::lastComposedMessage();
    const qsizetype named = message.indexOf("data.csv");
    const qsizetype start = message.indexOf("\r\n\r\n", named);
    const qsizetype end = message.indexOf("\r\n--", start);
    // The three positions are checked only after all searches, so a missing marker anywhere gives
    // an empty string and the CSV compare fails rather than reading a wrong slice.
    if (named < 0 || start < 0 || end < 0)
        return QString();
    return QString::fromUtf8(
        QByteArray::fromBase64(message.mid(start + 4, end - start - 4).replace("\r\n", "")));
}

} // namespace

// A table screen's data controller with the optional members a module's
// controller declares for deleting and editing.
class RowsController : public TableDataController
{
    Q_OBJECT
public:
    // Invokable members are reachable by name through the meta-object system, including this
    // constructor.
    Q_INVOKABLE explicit RowsController(QObject *parent = nullptr)
        : TableDataController(parent)
    {
    }
    // When this returns false, deleteAsksFirst expects no confirmation alert at all.
    Q_INVOKABLE bool canDelete() { return deletable; }
    Q_INVOKABLE QString deleteMessage() { return QStringLiteral("Drop the table?"); }
    // Records the row at the grid's selected index as getRowData resolves it. While a search is
    // active that is a row among the visible ones, for example invoices at index 1 of the "dbo"
    // search. The returned deleteAnswer decides whether a reload is expected.
    Q_INVOKABLE bool deleteRow()
    {
        deleted.append(getRowData(grid()->selectedRow()));
        return deleteAnswer;
    }
    // The row passed here is compared with the details the grid is asked to show, so the edit form
    // and the hook see the same row.
    Q_INVOKABLE void beforeEdit(const QVariant &row) { edited.append(row); }
    // Counts calls, so add can be checked to reach this hook exactly once.
    Q_INVOKABLE void addRow() { ++adds; }

    // Both flags are set per test case before remove is called.
    bool deletable = true;
    bool deleteAnswer = true;
    QVariantList deleted;
    QVariantList edited;
    int adds = 0;
};

// The list picker as its data controller sees it.
class FakePicker : public FakeGridScreen, public ListSelectScreen
{
public:
    // The controller is handed to the grid screen base; the picker overrides below supply what the
    // list-select controller reads.
    FakePicker(ScreenData *record, BaseDataController *controller)
        : FakeGridScreen(record, controller)
    {
    }
    // The captions become the picker's rows; the test sets them before loadData, and two captions
    // give a count of two.
    QStringList rows() const override { return captions; }
    // Every tile gets this image, checked on the tile at index 1.
    QString image() const override { return QStringLiteral("database"); }
    QStringList images() const override { return {}; }
    QVariantList bridgeParameters() const override { return {}; }
    // The handler starts empty; a tap must then do nothing.
    ListSelectHandler listSelectHandler() const override { return handler; }

    QStringList captions;
    ListSelectHandler handler;
};

// Each test works on the table screen built in init, and at most one filter or sort list opened
// from it.
class TestRowActions : public QObject
{
    Q_OBJECT

    FreshAppRoot m_appRoot;
    // Assigned afresh in init, not replaced, so the lookup installed in initTestCase keeps
    // returning this same object.
    RecordingStore m_store;
    // Recreated in init, so the shared list starts empty for each test.
    std::unique_ptr<ShareRecordingDelegate> m_delegate;
    // A table screen showing the catalog, and the filter and sort lists
    // opened from it.
    std::unique_ptr<FakeGridScreen> m_table;
    // Replaced by openList, so a second list opened in one test drops the first.
    std::unique_ptr<FakeGridScreen> m_list;

    // The cast holds because init always builds the table with a RowsController.
    RowsController *rowsController() const
    {
        return static_cast<RowsController *>(m_table->controller());
    }

    // Joins title, message and buttons with '|', and the buttons with '/', so an OK-only
    // information alert reads "Information|<message>|OK".
    static QStringList alertTexts()
    {
        QStringList texts;
        for (Alert *alert : AlertCenter::instance()->visibleAlerts())
            texts.append(alert->title + QLatin1Char('|') + alert->message + QLatin1Char('|')
                + alert->buttons.join(QLatin1Char('/')));
        return texts;
    }

    // A filter or sort list opened from the table screen, loaded.
    template <class T> T *openList(const QString &screenId)
    {
        // The list is built with a parent node made from the table screen, so its saves land in
        // the table controller's filters or sorts, as the tests check through table->filters().
        auto *record = new ScreenData;
        record->setId(screenId);
        m_list = std::make_unique<FakeGridScreen>(record, new T, m_table->createParent());
        auto *controller = static_cast<T *>(m_list->controller());
        // Loading from the parent node fills the list from the table's current conditions: one
        // existing filter gives a count of one.
        controller->loadData(m_list->parentNode());
        return controller;
    }

private slots:
    // Runs once before all tests; the store lookup captures this, so it stays valid until
    // cleanupTestCase clears it.
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp());
        StoreContext::setCurrentLookup([this] { return &m_store; });
        registerViewClasses();
        // Composed messages are written under the app root, where mailedCsv and
        // lastComposedMessagePath find them.
        MailComposer::setOutboxFolder(m_appRoot.filePath(QStringLiteral("outbox")));
        // The opener reports success for any URL without opening anything.
        MailComposer::setOpener([](const QUrl &) { return true; });
    }

    void init()
    {
        // Clears pending and the rollback count left by the previous test.
        m_store = RecordingStore();
        m_delegate = std::make_unique<ShareRecordingDelegate>();
        auto *record = new ScreenData;
        record->setId(QStringLiteral("SCREEN_ROWS"));
        // The toolbar test's home action expects a pop to SCREEN_ACCESS_HOME for this screen.
        record->setApplication(APP_ACCESS);
        // expandcollapse switches between this row view and the alternate one below;
        // presenterSwitchesBackAndNeedsAnAlternate clears the alternate to see no switch.
        record->setRowView(&GenericRowViewController::staticMetaObject);
        record->setAlternateRowView(&ColumnsRowViewController::staticMetaObject);
        m_table = std::make_unique<FakeGridScreen>(record, new RowsController);
        showTable(m_table->controller(), catalog());
        // Mail is reported as available by default; the mail test overrides this per case.
        MailComposer::setCanSendMailOverride(true);
    }

    // Alerts go first so none carry into the next test's alertTexts. The list, whose parent came
    // from the table screen, is dropped before the table.
    void cleanup()
    {
        AlertCenter::instance()->dismissAll();
        m_list.reset();
        m_table.reset();
        m_delegate.reset();
    }

    // Leaves no lookup returning the test's member once the test case is over.
    void cleanupTestCase() { StoreContext::setCurrentLookup(nullptr); }

    // Each cell is quoted and each line ends in CRLF, and every table with rows ends in an extra
    // CRLF. Between two written tables comes a line holding a single comma, as in
    // "...\"3\"\r\n\r\n,\r\n\"Db\"...".
    void csvText_data()
    {
        QTest::addColumn<QList<ResponseTable>>("tables");
        QTest::addColumn<QString>("csv");

        // A one-row table reused as the second table of two cases.
        const ResponseTable two = tableOf({ { "D", "Db" }, { "E", "Size" } }, { { "d1", 2.5 } });
        QTest::newRow("two tables")
            << QList<ResponseTable> { tableOf(
                                          { { "A", "Name" }, { "B", "Owner" }, { "C", "Rows" } },
                                          { { "t1", "dbo", 12 }, { "t2", "x", 3 } }),
                   two }
            << QStringLiteral("\"Name\",\"Owner\",\"Rows\"\r\n\"t1\",\"dbo\",\"12\"\r\n"
                              "\"t2\",\"x\",\"3\"\r\n\r\n,\r\n\"Db\",\"Size\"\r\n"
                              "\"d1\",\"2.5\"\r\n\r\n");
        // Both an empty string and a null value are written as nothing between the commas,
        // unquoted.
        QTest::newRow("quotes become apostrophes, an empty cell stays empty")
            << QList<ResponseTable> { tableOf(
                   { { "A", "Say \"hi\"" }, { "B", "B" }, { "C", "C" } },
                   { { "a\"b", "", QJsonValue() } }) }
            << QStringLiteral("\"Say 'hi'\",\"B\",\"C\"\r\n\"a'b\",,\r\n\r\n");
        // Booleans become 1 and 0, and non-ASCII letters pass through unchanged while their double
        // quotes still turn into apostrophes.
        QTest::newRow("flags are 1 or 0, as the local search reads them")
            << QList<ResponseTable> { tableOf({ { "A", "Active" }, { "B", "Name" } },
                   { { true, QString::fromUtf16(u"na\u00EFve \"x\"") }, { false, "y" } }) }
            << QString::fromUtf16(u"\"Active\",\"Name\"\r\n\"1\",\"na\u00EFve 'x'\"\r\n"
                                  u"\"0\",\"y\"\r\n\r\n");
        // The column named QDGUDPIMAGE is dropped from both the header and the cells.
        QTest::newRow("image columns are left out") << QList<ResponseTable> {
            tableOf({ { "QDGUDPIMAGE", "Image" }, { "A", "Name" } }, { { "table.png", "t1" } })
        } << QStringLiteral("\"Name\"\r\n\"t1\"\r\n\r\n");
        // The empty first table writes no header and no comma separator; the output starts with
        // the second table.
        QTest::newRow("a table without rows adds nothing")
            << QList<ResponseTable> { tableOf({ { "A", "Name" } }, {}), two }
            << QStringLiteral("\"Db\",\"Size\"\r\n\"d1\",\"2.5\"\r\n\r\n");
        // No tables give a null string, not a string of line breaks.
        QTest::newRow("nothing to mail") << QList<ResponseTable> {} << QString();

        // Cells name their column by its Order: sent out of order or with
        // one missing, each still lands under its own header.
        ResponseTable shuffled;
        // The third argument of each column is the Order that the cells below refer to.
        shuffled.setColumns({ ResponseColumn(QStringLiteral("A"), QStringLiteral("First"), 1),
            ResponseColumn(QStringLiteral("B"), QStringLiteral("Second"), 2),
            ResponseColumn(QStringLiteral("C"), QStringLiteral("Third"), 3) });
        ResponseRow row;
        // Cell 3 is appended before cell 1 and cell 2 is missing, yet the output reads "a",,"c".
        row.appendColumn(3, QStringLiteral("c"));
        row.appendColumn(1, QStringLiteral("a"));
        shuffled.appendRow(row);
        QTest::newRow("cells by column order")
            << QList<ResponseTable> { shuffled }
            << QStringLiteral("\"First\",\"Second\",\"Third\"\r\n\"a\",,\"c\"\r\n\r\n");
    }
    // csvText is static, so no controller or screen is involved.
    void csvText()
    {
        QFETCH(QList<ResponseTable>, tables);
        QFETCH(QString, csv);
        QCOMPARE(TableDataController::csvText(tables), csv);
    }

    // The text is written off the window's thread, never on the shared pool,
    // on which the window's painting waits: it is mailed all the same while
    // every thread of that pool is held.
    void mailSendsTheLastReply_data()
    {
        // Each case says whether a reply is held, whether mail is available, whether every thread
        // of the global pool is busy, and which alert, if any, should appear.
        QTest::addColumn<bool>("withReply");
        QTest::addColumn<bool>("mailProgram");
        QTest::addColumn<bool>("sharedPoolHeld");
        QTest::addColumn<QString>("alert");
        QTest::newRow("mailed") << true << true << false << QString();
        QTest::newRow("mailed, the shared pool held") << true << true << true << QString();
        QTest::newRow("no data") << false << true << false << LocalizedStrings::NoDataEmail();
        QTest::newRow("no mail program")
            << true << false << false << LocalizedStrings::MailNotConfigured();
    }
    void mailSendsTheLastReply()
    {
        QFETCH(bool, withReply);
        QFETCH(bool, mailProgram);
        QFETCH(bool, sharedPoolHeld);
        QFETCH(QString, alert);
        QThreadPool *shared = QThreadPool::globalInstance();
        // Holding maxThreadCount tasks leaves no free thread in the global pool while the mail
        // text is written.
        const int held = sharedPoolHeld ? shared->maxThreadCount() : 0;
        QSemaphore holding;
        // Held past the tests' wait, bounded all the same: work that waits
        // behind them fails the test instead of hanging it.
        const int bound = 2 * testTimeout();
        // Each task blocks on the semaphore for up to twice the test timeout, then returns even if
        // never released.
        for (int i = 0; i < held; ++i)
            shared->start([&holding, bound] { holding.tryAcquire(1, bound); });
        // Runs on every exit, including an early return from a failed QCOMPARE, so the pool is
        // freed and drained before the next case.
        const auto release = qScopeGuard([&] {
            holding.release(held);
            shared->waitForDone();
        });
        MailComposer::setCanSendMailOverride(mailProgram);
        RowsController *controller = rowsController();
        MatrixResponse reply;
        reply.setSuccess(true);
        reply.setTables({ catalog() });
        // Without a reply, mail has nothing to send and the no-data alert is expected.
        if (withReply)
            controller->setResponse(reply);
        // A new message is detected by its path changing, since messages left by earlier cases
        // stay in the outbox.
        const QString before = MailComposer::lastComposedMessagePath();
        controller->mail(nullptr);
        // The button is recorded before any asynchronous work finishes.
        QCOMPARE(controller->lastClickedButton(), quint64(BUTTON_MAIL));
        // The reply replaced while the text is built changes nothing mailed.
        controller->setResponse(MatrixResponse());
        if (alert.isEmpty()) {
            // QTRY waits for the text written off the window's thread to reach the outbox.
            QTRY_VERIFY(MailComposer::lastComposedMessagePath() != before);
            QCOMPARE(mailedCsv(), TableDataController::csvText({ catalog() }));
            const QByteArray message = MailComposer::lastComposedMessage();
            QVERIFY(message.contains("Subject: Result"));
            QVERIFY(message.contains(TableDataController::mailPlaceholderRecipient().toUtf8()));
            QVERIFY(alertTexts().isEmpty());
        } else {
            // The alert may appear after mail returns, so the compare is retried.
            QTRY_COMPARE(alertTexts(), QStringList { "Information|" + alert + "|OK" });
            // When an alert is shown, no message is composed.
            QCOMPARE(MailComposer::lastComposedMessagePath(), before);
        }
    }

    void tableSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonArray>("cells");
        QTest::addColumn<bool>("passes");
        // The match is a case-insensitive substring: "ab" is found in "xAB".
        QTest::newRow("text cell, any case") << "ab" << QJsonArray { "xAB", 12 } << true;
        QTest::newRow("no cell holds it") << "ab" << QJsonArray { "x", 3 } << false;
        // Numbers are matched by their decimal text, so "23" is found in 123.
        QTest::newRow("number's decimal text") << "23" << QJsonArray { "x", 123 } << true;
        // "sao" matches "São Paulo" because diacritics are ignored.
        QTest::newRow("diacritics ignored") << "sao" << QJsonArray { "São Paulo", 1 } << true;
        // A true cell matches "1" but not the word "true", agreeing with the 1/0 written to CSV.
        QTest::newRow("a flag is no text") << "true" << QJsonArray { "x", true } << false;
        QTest::newRow("a flag is its number") << "1" << QJsonArray { "x", true } << true;
    }
    void tableSearch()
    {
        QFETCH(QString, text);
        QFETCH(QJsonArray, cells);
        QFETCH(bool, passes);
        const ResponseTable table = tableOf({ { "A", "A" }, { "B", "B" } }, { cells });
        // The block is a predicate over a row variant; only ResponseRow variants can pass.
        const auto block = TableDataController::getTableSearchBlock(text);
        QCOMPARE(block(QVariant::fromValue(table.Rows().first())), passes);
        // A GMGridData variant never passes, even though its text contains "ab".
        QVERIFY(!block(QVariant::fromValue(GMGridData(QStringLiteral("ab"), QString()))));

        // The search shows the passing rows and leaves the rows as they were.
        RowsController *controller = rowsController();
        // The filtered view holds orders and invoices, and index 1 of it is invoices, while rows()
        // still holds all three catalog rows.
        controller->searchData(QStringLiteral("dbo"));
        QVERIFY(controller->isSearchActive());
        QCOMPARE(controller->count(), quint64(2));
        QCOMPARE(nameOf(controller->getRowData(1), *controller), QStringLiteral("invoices"));
        QCOMPARE(controller->rows().size(), 3);
    }

    void rowActionsNeedASelectedRow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("edit") << "edit";
        QTest::newRow("delete") << "remove";
        QTest::newRow("detail") << "detail";
    }
    void rowActionsNeedASelectedRow()
    {
        QFETCH(QString, action);
        RowsController *controller = rowsController();
        // Nothing selected, or a selection left from longer rows.
        for (const qint64 selected : { qint64(-1), qint64(3) }) {
            m_table->selected = selected;
            // Each action is called by name with a null sender, as the toolbar would.
            QVERIFY(QMetaObject::invokeMethod(
                controller, action.toLatin1().constData(), Q_ARG(QObject *, nullptr)));
            QCOMPARE(alertTexts(),
                QStringList { "Information|" + LocalizedStrings::PleaseSelectRow() + "|OK" });
            // Dismissing between the two indexes lets each one be checked against exactly one
            // alert.
            AlertCenter::instance()->dismissAll();
        }
        // A refused action shows nothing, opens nothing and deletes nothing.
        QVERIFY(m_table->details.isEmpty() && m_table->rowDetails.isEmpty());
        QVERIFY(controller->deleted.isEmpty());
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("deletable");
        // Tag 3 marks the delete confirmation, and 1000 stands for any other alert. Button 1 is Ok
        // and 0 is Cancel, matching the "Cancel/Ok" order; -1 means no alert is expected.
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("deleteAnswer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("Ok deletes and reloads") << true << 3 << 1 << true << true << true;
        QTest::newRow("Cancel keeps everything") << true << 3 << 0 << true << false << false;
        QTest::newRow("a refused delete keeps the grid")
            << true << 3 << 1 << false << true << false;
        QTest::newRow("Ok of another alert") << true << 1000 << 1 << true << false << false;
        QTest::newRow("canDelete says no") << false << 3 << -1 << true << false << false;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, deletable);
        QFETCH(int, tag);
        QFETCH(int, button);
        QFETCH(bool, deleteAnswer);
        QFETCH(bool, deleted);
        QFETCH(bool, reloaded);
        RowsController *controller = rowsController();
        controller->deletable = deletable;
        controller->deleteAnswer = deleteAnswer;
        // While a search shows two of the rows, the second of them.
        controller->searchData(QStringLiteral("dbo"));
        m_table->selected = 1;
        m_store.pending = true;

        controller->remove(nullptr);
        QCOMPARE(controller->lastClickedButton(), quint64(BUTTON_DELETE));
        Alert *alert = AlertCenter::instance()->lastAlert();
        if (button < 0) {
            QVERIFY(!alert);
        } else {
            QCOMPARE(alertTexts(), QStringList { "Confirmation|Drop the table?|Cancel/Ok" });
            // The alert's tag is overwritten so the answer reaches the controller as if given by
            // an alert with that tag.
            alert->tag = tag;
            AlertCenter::instance()->answer(alert, button);
        }
        // The row is taken even when deleteRow refuses. Its answer only decides the reload: the "a
        // refused delete" case expects one delete, one rollback and no reload.
        QCOMPARE(controller->deleted.size(), int(deleted));
        if (deleted)
            QCOMPARE(nameOf(controller->deleted.first(), *controller), QStringLiteral("invoices"));
        // Unsaved changes go before a delete, and only then.
        QCOMPARE(m_store.rollbacks, int(tag == 3 && button == 1));
        QCOMPARE(m_table->reloads, int(reloaded));
    }

    void addAndEditStartFromAClearStore()
    {
        RowsController *controller = rowsController();
        m_store.pending = true;
        // add drops pending changes once and then reaches addRow once.
        controller->add(nullptr);
        QCOMPARE(controller->adds, 1);
        QCOMPARE(m_store.rollbacks, 1);

        // The row edited is the one selected among the search's rows.
        controller->searchData(QStringLiteral("sales"));
        m_table->selected = 0;
        m_store.pending = true;
        controller->edit(nullptr);
        QCOMPARE(m_store.rollbacks, 2);
        QCOMPARE(controller->edited.size(), 1);
        QCOMPARE(nameOf(controller->edited.first(), *controller), QStringLiteral("customers"));
        // The grid is asked to show the same row that beforeEdit received.
        QCOMPARE(m_table->details, controller->edited);
    }

    void toolbarHooksAskTheGrid_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("inTopBar");
        QTest::addColumn<QString>("asked");
        // Each case expects exactly one recorded request. search opens the pager popup, unless the
        // sender is the top-bar button, in which case it toggles the search bar.
        QTest::newRow("search in the toolbar") << "search" << false << "popup pager";
        QTest::newRow("search in the navigation bar") << "search" << true << "search bar";
        QTest::newRow("add/edit/delete") << "addeditdelete" << false << "popup addeditdelete";
        QTest::newRow("detail") << "detail" << false << "row detail customers";
        QTest::newRow("home") << "home" << false << "pop to SCREEN_ACCESS_HOME";
        QTest::newRow("query") << "query" << false << "segue QUERY_STUDIO";
        QTest::newRow("order") << "order" << false << "form OrderingDetailViewController";
        QTest::newRow("expand") << "expandcollapse" << false
                                << "presenter ColumnsRowViewController";
    }
    void toolbarHooksAskTheGrid()
    {
        QFETCH(QString, action);
        QFETCH(bool, inTopBar);
        QFETCH(QString, asked);
        RowsController *controller = rowsController();
        // Tiles are the current presenter, so expandcollapse is expected to switch to the columns
        // view.
        GenericRowViewController tiles;
        m_table->presenter = &tiles;
        // The same widget is the sender and, for the navigation-bar case, the screen's top-bar
        // button.
        QWidget button;
        if (inTopBar)
            m_table->topBarButton = &button;
        // Without a search, index 1 of the catalog is customers, which the detail case expects.
        m_table->selected = 1;
        // The query case expects this script to be cleared from extraData once the segue is asked
        // for.
        controller->setExtraData(QStringLiteral("SELECT 1"));
        QVERIFY(QMetaObject::invokeMethod(
            controller, action.toLatin1().constData(), Q_ARG(QObject *, &button)));

        QStringList seen;
        for (const QString &popup : std::as_const(m_table->popups))
            seen << QStringLiteral("popup ") + popup;
        if (m_table->searchBarToggles)
            seen << QStringLiteral("search bar");
        for (const QVariant &row : std::as_const(m_table->rowDetails))
            seen << QStringLiteral("row detail ") + nameOf(row, *controller);
        for (const QString &screen : std::as_const(m_table->poppedTo))
            seen << QStringLiteral("pop to ") + screen;
        for (const QString &segue : std::as_const(m_table->segues))
            seen << QStringLiteral("segue ") + segue.section(QLatin1Char('>'), 0, 0);
        for (const QMetaObject *form : std::as_const(m_table->forms))
            seen << QStringLiteral("form ") + QString::fromLatin1(form ? form->className() : "");
        for (const QMetaObject *presenter : std::as_const(m_table->presenterChanges))
            seen << QStringLiteral("presenter ") + QString::fromLatin1(presenter->className());
        QCOMPARE(seen, QStringList { asked });
        if (action == QLatin1String("query"))
            QVERIFY(!controller->extraData().isValid());
        if (action == QLatin1String("order"))
            QCOMPARE(m_table->details.first(), QVariant(QVariantMap()));
    }

    void presenterSwitchesBackAndNeedsAnAlternate()
    {
        RowsController *controller = rowsController();
        ColumnsRowViewController columns;
        m_table->presenter = &columns;
        // With the columns view current, expandcollapse switches back to the row view.
        controller->expandcollapse(nullptr);
        QCOMPARE(m_table->presenterChanges,
            QList<const QMetaObject *> { &GenericRowViewController::staticMetaObject });
        // With no alternate set and the columns view still current, a second switch is not asked
        // for.
        m_table->screen()->setAlternateRowView(ClassReference());
        controller->expandcollapse(nullptr);
        QCOMPARE(m_table->presenterChanges.size(), 1);

        // Nothing to order: no form.
        controller->setRows({});
        controller->order(nullptr);
        QVERIFY(m_table->forms.isEmpty());
    }

    void shareShowsTheReportMenu()
    {
        rowsController()->share(nullptr);
        QCOMPARE(m_delegate->shared, QList<QObject *> { rowsController() });
        QCOMPARE(rowsController()->lastClickedButton(), quint64(BUTTON_SHARE));
    }

    void columnsMenuOnTiles_data()
    {
        QTest::addColumn<bool>("tiles");
        QTest::newRow("tiles") << true;
        QTest::newRow("column rows") << false;
    }
    void columnsMenuOnTiles()
    {
        QFETCH(bool, tiles);
        GenericRowViewController tilePresenter;
        ColumnsRowViewController rowPresenter;
        // The columns menu is offered only while tiles are the presenter.
        m_table->presenter = tiles ? static_cast<QObject *>(&tilePresenter)
                                   : static_cast<QObject *>(&rowPresenter);
        RowsController *controller = rowsController();
        controller->columns(nullptr);
        if (!tiles) {
            QVERIFY(m_table->menu.isEmpty());
            return;
        }
        QStringList texts;
        for (const std::shared_ptr<MenuItem> &item : std::as_const(m_table->menu)) {
            texts << item->text();
            QCOMPARE(item->image(), QStringLiteral("columnselect"));
        }
        // Four entries, "1 Column" to "4 Column", all anchored to the columns button.
        QCOMPARE(texts, (QStringList { "1 Column", "2 Column", "3 Column", "4 Column" }));
        QCOMPARE(m_table->menuAnchor, quint32(BUTTON_COLUMNS));
        const int redraws = m_table->gridRefreshes;
        // Choosing the third entry sets three columns and redraws the grid exactly once.
        m_table->menu.at(2)->menuItemHandler()(m_table->menu.at(2).get());
        QCOMPARE(controller->ipadColumns(), quint64(3));
        QCOMPARE(m_table->gridRefreshes, redraws + 1);
    }

    void filterListSavesOnlyCompleteConditions_data()
    {
        QTest::addColumn<QString>("andOr");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("column");
        // A condition is saved only with an and/or word other than None, an operator other than
        // None, a non-empty value and a header the table has. The column is then taken from the
        // header.
        QTest::newRow("complete") << "And"
                                  << "Owner"
                                  << "Equal To"
                                  << "dbo"
                                  << "Owner";
        QTest::newRow("no and/or word") << "None"
                                        << "Owner"
                                        << "Equal To"
                                        << "dbo" << QString();
        QTest::newRow("no operator") << "Or"
                                     << "Name"
                                     << "None"
                                     << "x" << QString();
        QTest::newRow("no value") << "Or"
                                  << "Name"
                                  << "Contains"
                                  << "" << QString();
        QTest::newRow("a header the table lacks") << "Or"
                                                  << "Size"
                                                  << "Contains"
                                                  << "x" << QString();
    }
    void filterListSavesOnlyCompleteConditions()
    {
        QFETCH(QString, andOr);
        QFETCH(QString, header);
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, column);
        BaseDataController *table = m_table->controller();
        // One existing filter, so the list starts with one row and a new condition becomes index
        // 1.
        table->setFilters({ containsCondition(QStringLiteral("Name"), QStringLiteral("ord")) });
        auto *list = openList<FilterDataController>(SCREEN_INQUERY_GENERAL);
        QCOMPARE(list->count(), quint64(1));

        list->add(nullptr);
        QCOMPARE(m_list->details.size(), 1);
        const Filter fresh = m_list->details.first().value<Filter>();
        // A fresh filter starts with an empty and/or word and an empty but non-null header.
        QCOMPARE(fresh.AndOr(), QStringLiteral(""));
        QVERIFY(!fresh.Header().isNull() && fresh.Header().isEmpty());

        Filter typed = fresh;
        typed.setAndOr(andOr);
        typed.setHeader(header);
        typed.setOperator(op);
        typed.setValue(value);
        const bool saved = list->saveRow(QVariant::fromValue(typed));
        QCOMPARE(saved, !column.isEmpty());
        if (!saved) {
            QCOMPARE(alertTexts(),
                QStringList { "Information|" + LocalizedStrings::InvalidData() + "|OK" });
            // A refused save shows the invalid-data alert and leaves the table's filters as they
            // were.
            QCOMPARE(table->filters().size(), 1);
            return;
        }
        QCOMPARE(table->filters().size(), 2);
        const Filter kept = table->filters().last();
        QCOMPARE(kept.Column(), column);
        // The saved text joins the four parts with spaces, such as "And Owner Equal To dbo", and
        // the list row shows it as its menu text.
        QCOMPARE(kept.SQL(), QStringLiteral("%1 %2 %3 %4").arg(andOr, header, op, value));
        QCOMPARE(list->getGMGridData(1)->Menu(), kept.SQL());
        QCOMPARE(list->getGMGridData(1)->Image(), QStringLiteral("filtermetro"));
    }

    void listEditsActOnTheChosenEntry()
    {
        BaseDataController *table = m_table->controller();
        const Filter first = containsCondition(QStringLiteral("Name"), QStringLiteral("a"));
        const Filter second = containsCondition(QStringLiteral("Owner"), QStringLiteral("b"));
        const Filter third = containsCondition(QStringLiteral("Name"), QStringLiteral("c"));
        // The search "nam" below matches the two Name entries, first and third, so index 1 of it
        // is third.
        table->setFilters({ first, second, third });
        auto *list = openList<FilterDataController>(SCREEN_INQUERY_GENERAL);

        // An edit of the third, chosen while a search shows the two "Name"
        // entries, replaces it in place.
        list->searchData(QStringLiteral("nam"));
        QCOMPARE(list->count(), quint64(2));
        m_list->selected = 1;
        list->edit(nullptr);
        QCOMPARE(m_list->details, QVariantList { QVariant::fromValue(third) });
        Filter changed = third;
        changed.setValue(QStringLiteral("z"));
        // The edit replaces index 2 in place; the count stays 3 and the first entry is untouched.
        QVERIFY(list->saveRow(QVariant::fromValue(changed)));
        QCOMPARE(table->filters().size(), 3);
        QCOMPARE(table->filters().at(2).Value(), QStringLiteral("z"));
        QCOMPARE(table->filters().at(0), first);

        // A refused edit changes nothing.
        changed.setOperator(LocalizedStrings::None());
        QVERIFY(!list->saveRow(QVariant::fromValue(changed)));
        QCOMPARE(table->filters().at(2).Operator(), QStringLiteral("Contains"));
        AlertCenter::instance()->dismissAll();

        // The delete takes the entry chosen among the search's rows.
        list->loadData(m_list->parentNode());
        list->searchData(QStringLiteral("nam"));
        m_list->selected = 0;
        QVERIFY(list->deleteRow());
        QCOMPARE(table->filters().size(), 2);
        QCOMPARE(table->filters().at(0), second);

        // A drag reorders the table screen's list.
        list->setIsSearchActive(false);
        QVariantList dragged = list->rows();
        std::reverse(dragged.begin(), dragged.end());
        list->setRows(dragged);
        // Writes the list's new order back to the table screen's filters.
        list->itemsReorderd();
        QCOMPARE(table->filters().first().Value(), QStringLiteral("z"));
        QCOMPARE(table->filters().last(), second);
    }

    void sortListCaptionsAndEdits()
    {
        BaseDataController *table = m_table->controller();
        auto *list = openList<SortDataController>(SCREEN_SORT_GENERA);
        // A new sort starts ascending with no header, so saving it unchanged is refused.
        list->add(nullptr);
        const Sort fresh = m_list->details.last().value<Sort>();
        QVERIFY(fresh.Ascending());
        QVERIFY(!list->saveRow(QVariant::fromValue(fresh)));
        AlertCenter::instance()->dismissAll();
        Sort byOwner = fresh;
        byOwner.setHeader(QStringLiteral("Owner"));
        byOwner.setAscending(false);
        QVERIFY(list->saveRow(QVariant::fromValue(byOwner)));
        // The saved sort carries the header as its column, and the list caption shows header and
        // direction.
        QCOMPARE(table->sorts(),
            (QList<Sort> { Sort(QStringLiteral("Owner"), false, QStringLiteral("Owner")) }));
        QCOMPARE(list->getGMGridData(0)->Menu(), QStringLiteral("Owner Descending"));
        QCOMPARE(list->getGMGridData(0)->Image(), QStringLiteral("sortmetro"));

        // Editing by index is an edit even right after an add.
        list->setLastClickedButton(BUTTON_ADD);
        list->editRow(0);
        Sort flipped = m_list->details.last().value<Sort>();
        flipped.setAscending(true);
        QVERIFY(list->saveRow(QVariant::fromValue(flipped)));
        QCOMPARE(table->sorts().size(), 1);
        QCOMPARE(list->getGMGridData(0)->Menu(), QStringLiteral("Owner Ascending"));
    }

    void applyingAListReloadsTheTable_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }
    void applyingAListReloadsTheTable()
    {
        QFETCH(bool, tablet);
        // The idiom decides how the list leaves: a tablet dismisses the table's popup, and a phone
        // pops the list.
        DeviceProfile::current().setIdiom(tablet ? DeviceProfile::Pad : DeviceProfile::Phone);
        auto *list = openList<FilterDataController>(SCREEN_INQUERY_GENERAL);
        // Applying the list marks the table's query changed and asks the table for the first page.
        list->search(nullptr);
        QVERIFY(m_table->controller()->queryChanged());
        QCOMPARE(m_table->pages, QStringList { PAGE_FIRST });
        QCOMPARE(m_table->dismissals, int(tablet));
        QCOMPARE(m_list->pops, int(!tablet));
    }

    void queryResultShowsAReplyItIsGiven_data()
    {
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QStringList>("picker");
        // Beneath query studio, the result screen shows that screen's response. Beneath any other
        // screen it shows a reply held in extraData. A script text or nothing held gives an empty
        // picker and no rows.
        QTest::newRow("query studio's last result")
            << SCREEN_QUERY_STUDIO << "response" << QStringList { "T1", "T2" };
        QTest::newRow("a module action's reply") << "SCREEN_ROWS"
                                                 << "extraData" << QStringList { "T1", "T2" };
        QTest::newRow("a script text") << "SCREEN_ROWS"
                                       << "script" << QStringList {};
        QTest::newRow("nothing held") << "SCREEN_ROWS"
                                      << "" << QStringList {};
    }
    void queryResultShowsAReplyItIsGiven()
    {
        QFETCH(QString, below);
        QFETCH(QString, held);
        QFETCH(QStringList, picker);
        m_table->screen()->setId(below);
        MatrixResponse reply;
        reply.setSuccess(true);
        reply.setTables({ catalog(), tableOf({ { "X", "X" } }, { { "x1" } }) });
        BaseDataController *holder = m_table->controller();
        if (held == QLatin1String("response"))
            holder->setResponse(reply);
        else if (held == QLatin1String("extraData"))
            holder->setExtraData(QVariant::fromValue(reply));
        else if (held == QLatin1String("script"))
            holder->setExtraData(QStringLiteral("SELECT 1"));

        auto *record = new ScreenData;
        record->setId(SCREEN_QUERY_RESULT);
        // The result screen's parent node is made from the table screen, which is where it looks
        // for the held reply.
        FakeGridScreen result(record, new QueryResultDataController, m_table->createParent());
        auto *controller = static_cast<QueryResultDataController *>(result.controller());
        controller->loadData(result.parentNode());
        QCOMPARE(controller->pickerData(), picker);
        if (picker.isEmpty()) {
            QCOMPARE(controller->count(), quint64(0));
            return;
        }
        // The first table, the catalog, shows its three rows; selecting table 1 shows the one-row
        // X table.
        QCOMPARE(controller->count(), quint64(3));
        controller->selectTable(1);
        QCOMPARE(controller->count(), quint64(1));
        QCOMPARE(controller->table().Columns().first().Name(), QStringLiteral("X"));
        // Paging finds no bridge method: nothing is asked.
        controller->navigatePage(PAGE_NEXT);
        QCOMPARE(result.started, 0);
    }

    void listPickerTilesAndChoice()
    {
        auto *record = new ScreenData;
        record->setId(SCREEN_LIST_SELECT);
        FakePicker picker(record, new ListSelectDataController);
        auto *controller = static_cast<ListSelectDataController *>(picker.controller());
        picker.captions = { QStringLiteral("Save CSV"), QStringLiteral("Mail PDF") };
        // No parent is needed: the rows come from the picker's captions.
        controller->loadData(nullptr);
        QCOMPARE(controller->count(), quint64(2));
        QCOMPARE(controller->getGMGridData(1)->Image(), QStringLiteral("database"));

        // Without a handler a tap does nothing; with one it hears the choice.
        controller->tapOnDisclosure(1);
        qint64 chosen = -1;
        picker.handler = [&chosen](const QVariant &, qint64 index) { chosen = index; };
        controller->tapOnDisclosure(1);
        QCOMPARE(chosen, qint64(1));
        // The search is case-insensitive, so "mail" leaves only "Mail PDF".
        controller->searchData(QStringLiteral("mail"));
        QCOMPARE(controller->count(), quint64(1));
    }
};

QTEST_MAIN(TestRowActions)
#include "tst_rowactions.moc"
