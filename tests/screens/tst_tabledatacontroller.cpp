/*
 * Tests TableDataController through a chain of three FakeGridScreen objects: databases, tables,
 * and a columns screen whose ColumnsController asks a BridgeDouble for pages of a COLUMNS table.
 * init rebuilds the bridge, the chain and the scripted GetColumns reply for every test. cleanup
 * tears them down child first, clears alerts and unregisters any screen factory a test added. Each
 * test drives controller calls such as loadData, navigatePage, picker callbacks and disclosure
 * taps, then checks the requests the BridgeDouble recorded, the rows shown, and the started,
 * completed and afterLoads counters. Replies arrive asynchronously and are awaited with
 * QTRY_COMPARE, while m_held can hold back the reply to chosen pages.
 */
#include "support/Waits.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/MatrixResponse.h"
#include "bridge/Server.h"
#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"
#include "demo/bridge/BridgeDouble.h"
#include "platform/AlertCenter.h"
#include "screens/BridgeScreenData.h"
#include "screens/ButtonCode.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/StandardErrorCapture.h"
#include "support/TableFixtures.h"
#include "support/TestBridge.h"
#include "views/grids/GenericRowViewController.h"

namespace {

// The type and method named by the columns screen's definition; calls() filters recorded requests
// by this pair, and scriptPages answers only it.
const QString kType = QStringLiteral("Velmora.Bridge.MySql.Tables, Velmora.Bridge.MySql");
const QString kMethod = QStringLiteral("GetColumns");
// Set on BridgeCaller in init; every expected parameter array starts with it, e.g. {kAppToken,
// "t1", "db2"}.
const QString kAppToken = QStringLiteral("APPTOKEN");
// Screen ids of the three levels; a bridge parameter map pairs a column with one of these ids to
// take that column from the screen's selected row.
const QString kDatabases = QStringLiteral("SCREEN_T_DATABASES");
const QString kTables = QStringLiteral("SCREEN_T_TABLES");
const QString kColumns = QStringLiteral("SCREEN_T_COLUMNS");

// Lists the COLUMN_NAME value of each row the controller holds, in order, so a test can tell which
// page is shown: a reply to page 2 yields {"c2"}. Columns are resolved against the controller's
// current table, so the result reflects the last reply it accepted.
QStringList firstColumn(const BaseDataController &controller)
{
    QStringList values;
    for (const QVariant &row : controller.rows())
        values.append(
            row.value<ResponseRow>()
                .GetColumnValue(QStringLiteral("COLUMN_NAME"), controller.table().Columns())
                .toString());
    return values;
}

} // namespace

// The data controller of the screen under test, with the operations its
// definition may name.
class ColumnsController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ColumnsController(QObject *parent = nullptr)
        : TableDataController(parent)
    {
    }
    // Counts calls to pickRow, the select method a child definition can name.
    int picked = 0;
    // serviceButtons and serviceCodes grow together in call order: the button passed to runService
    // and the lastClickedButton code at that moment.
    QList<QObject *> serviceButtons;
    QList<quint64> serviceCodes;

    // Named by setDeterminBridgeParameters("customParameters:"); its values follow the app token
    // in the request, giving {kAppToken, "x", 7}.
    Q_INVOKABLE QVariantList customParameters() { return { QStringLiteral("x"), 7 }; }
    // Named by setDetermineChildScreen; the id it returns replaces the definition's child for a
    // single disclosure tap.
    Q_INVOKABLE QString childFor() { return QStringLiteral("SCREEN_CHOSEN"); }
    Q_INVOKABLE void pickRow() { ++picked; }
    Q_INVOKABLE void runService(QObject *button)
    {
        serviceButtons.append(button);
        serviceCodes.append(lastClickedButton());
    }
    // Records each code, then calls the base so its own handling of the answer still runs.
    QList<int> confirmedCodes;
    void confirmed(int code) override
    {
        confirmedCodes.append(code);
        TableDataController::confirmed(code);
    }
};

// Owns the app root, the BridgeDouble, the Bridge built on it and the three screens; all but the
// app root are rebuilt per test in init.
class TestTableDataController : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase and kept for every test.
    FreshAppRoot m_appRoot;
    std::unique_ptr<BridgeDouble> m_bridge;
    // Built from m_bridge by makeBridge; BridgeCaller is pointed at it, so every request of the
    // test reaches m_bridge.
    std::unique_ptr<Bridge> m_record;
    // Parent to child: databases, tables, columns; the columns screen is the one under test.
    std::unique_ptr<FakeGridScreen> m_databases;
    std::unique_ptr<FakeGridScreen> m_tables;
    std::unique_ptr<FakeGridScreen> m_columns;
    // Total pages every reply reports; reset to 5 in init, and 0 makes replies report page 0 of 0.
    int m_totalPages = 5;
    // Tables in each reply body; any beyond the first are copies of it.
    int m_tableCount = 1;
    // Pages whose replies wait for the test to release them.
    QSet<qint64> m_held;

    // Safe to cast only because init creates the columns screen with a ColumnsController.
    ColumnsController *controller() const
    {
        return static_cast<ColumnsController *>(m_columns->controller());
    }
    // The columns screen's definition; tests change it between calls and the controller reads it
    // at call time.
    BridgeScreenData *record() const
    {
        return static_cast<BridgeScreenData *>(m_columns->screen());
    }
    // Only GetColumns requests, oldest first, so last() is the latest request.
    QList<BridgeDouble::Request> calls() const { return m_bridge->requestsFor(kType, kMethod); }

    // Answers the requested page of a COLUMNS table (one row "c<page>"),
    // with the reply id "q-<page>".
    void scriptPages()
    {
        // Registered in init for every test; failedReplyKeepsThePreviousPage replaces it with a
        // failure.
        m_bridge->reply(kType, kMethod, [this](const BridgeDouble::Request &request) {
            const QJsonArray tables = request.json.value(QStringLiteral("Tables")).toArray();
            // A first request sends an empty Tables list, so it is answered as page 1.
            const qint64 page = tables.isEmpty()
                ? 1
                : qint64(tables.first().toObject().value(QStringLiteral("Page")).toDouble());
            // With no pages the reply reports page 0, but row and id still follow the requested
            // page: an empty table asked for page 1 gets row "c1" and id "q-1".
            const int current = m_totalPages == 0 ? 0 : int(page);
            QJsonObject body = BridgeDouble::matrixSuccess(QStringLiteral("COLUMNS"),
                { { "COLUMN_NAME", "Column" } },
                { QJsonArray { QStringLiteral("c%1").arg(page) } }, current, m_totalPages,
                QStringLiteral("q-%1").arg(page));
            QJsonArray all = body.value(QStringLiteral("Tables")).toArray();
            // With m_tableCount 2 the reply holds two identical COLUMNS tables, as tablePicker
            // needs.
            for (int i = 1; i < m_tableCount; ++i)
                all.append(all.first());
            body.insert(QStringLiteral("Tables"), all);
            BridgeDouble::Reply reply = BridgeDouble::Reply::json(body);
            // A held reply waits until m_bridge->release(), so a test can deliver replies out of
            // order.
            reply.held = m_held.contains(page);
            return reply;
        });
    }

    // Loads the screen as a grid does the first time: refreshing, page 1.
    void firstLoad()
    {
        // Waits for afterLoads to reach 1, meaning the reply was applied, before clearing
        // refreshing, so the flag covers the whole load and later navigation sees it cleared.
        m_columns->refreshing = true;
        controller()->loadData(m_columns->parentNode());
        QTRY_COMPARE(m_columns->afterLoads, 1);
        m_columns->refreshing = false;
    }

    void goToPage(qint64 page)
    {
        // Waits for completed to rise by one, which happens whether or not the reply is accepted,
        // so the next step sees a finished request.
        const int before = m_columns->completed;
        controller()->navigateToPageNumber(page);
        QTRY_COMPARE(m_columns->completed, before + 1);
    }

private slots:
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }

    // Databases (db2 selected) -> tables (t1/s1 selected) -> columns, the
    // screen under test, whose rows come from the bridge double.
    void init()
    {
        // A new BridgeDouble per test, so recorded requests and scripted replies never carry over.
        m_bridge = std::make_unique<BridgeDouble>();
        m_record.reset(makeBridge(*m_bridge, 10));
        // The bridge and token are set before any screen is built, so the first load of every test
        // already uses them.
        BridgeCaller::setBridgeUrl(m_record.get());
        BridgeCaller::setAppToken(kAppToken);
        // Scripted state is reset here because tests change it before firstLoad.
        m_totalPages = 5;
        m_tableCount = 1;
        m_held.clear();
        scriptPages();

        auto *dbRecord = new ScreenData;
        dbRecord->setId(kDatabases);
        dbRecord->setApplication(APP_MYSQL);
        dbRecord->setToSegue(SEGUE_MENUS1);
        auto *dbController = new TableDataController;
        m_databases = std::make_unique<FakeGridScreen>(dbRecord, dbController);
        // Row 1 is selected, so the value taken from this screen is "db2".
        showTable(dbController, tableOf({ { "DATABASE", "Database" } }, { { "db1" }, { "db2" } }));
        m_databases->selected = 1;

        auto *tablesRecord = new ScreenData;
        tablesRecord->setId(kTables);
        tablesRecord->setApplication(APP_MYSQL);
        auto *tablesController = new TableDataController;
        // createParent hangs each screen under the one above; parameter and title lookups walk up
        // this chain.
        m_tables = std::make_unique<FakeGridScreen>(
            tablesRecord, tablesController, m_databases->createParent());
        showTable(tablesController,
            tableOf({ { "TABLE_NAME", "Table" }, { "SCHEMA", "Schema" } },
                { { "t1", "s1" }, { "t2", "s2" } }));
        // Row 0 is selected, so TABLE_NAME gives "t1" and SCHEMA gives "s1".
        m_tables->selected = 0;

        auto *columnsRecord = new BridgeScreenData;
        columnsRecord->setId(kColumns);
        columnsRecord->setApplication(APP_MYSQL);
        columnsRecord->setBrigeType(kType);
        columnsRecord->setBridgeMethod(kMethod);
        columnsRecord->setToSegue(SEGUE_MENUS1);
        // Default map: DATABASE from the databases screen, giving {kAppToken, "db2"}.
        columnsRecord->setBridgeParameters({ { QStringLiteral("DATABASE"), kDatabases } });
        m_columns = std::make_unique<FakeGridScreen>(
            columnsRecord, new ColumnsController, m_tables->createParent());
    }

    void cleanup()
    {
        // Screens go child first, then the bridge; dismissing alerts and unregistering the factory
        // keep one test's alerts and factory out of the next.
        m_columns.reset();
        m_tables.reset();
        m_databases.reset();
        m_bridge.reset();
        AlertCenter::instance()->dismissAll();
        ScreenFactoryRegistry::unregisterFactory(APP_MYSQL);
    }

    // Each map entry pairs a column with the screen id to read it from; expected is the app token,
    // then the values in map order. Entries are dropped when their screen is not on the chain
    // (OWNER from SCREEN_NOT_ON_CHAIN) or its table has no such column (OWNER from tables). A
    // PLACEHOLDER_PARAM pair is kept in its place.
    void parametersFromTheNavigationChain_data()
    {
        using Map = BridgeScreenData::ParameterMap;
        QTest::addColumn<Map>("map");
        QTest::addColumn<QJsonArray>("expected");
        QTest::newRow("in map order")
            << Map { { "TABLE_NAME", kTables }, { "DATABASE", kDatabases } }
            << QJsonArray { kAppToken, "t1", "db2" };
        QTest::newRow("placeholder in its place")
            << Map { { "DATABASE", kDatabases }, { PLACEHOLDER_PARAM, PLACEHOLDER_PARAM },
                   { "TABLE_NAME", kTables } }
            << QJsonArray { kAppToken, "db2", "PLACEHOLDER_PARAM", "t1" };
        QTest::newRow("screen not on the chain is left out") << Map {
            { "OWNER", "SCREEN_NOT_ON_CHAIN" }, { "SCHEMA", kTables }, { "DATABASE", kDatabases }
        } << QJsonArray { kAppToken, "s1", "db2" };
        QTest::newRow("column the table lacks is left out")
            << Map { { "DATABASE", kDatabases }, { "OWNER", kTables }, { "TABLE_NAME", kTables } }
            << QJsonArray { kAppToken, "db2", "t1" };
        QTest::newRow("no map") << Map {} << QJsonArray { kAppToken };
    }
    void parametersFromTheNavigationChain()
    {
        QFETCH(BridgeScreenData::ParameterMap, map);
        QFETCH(QJsonArray, expected);
        record()->setBridgeParameters(map);
        firstLoad();

        // A first load sends exactly one request.
        QCOMPARE(calls().size(), 1);
        const BridgeDouble::Request request = calls().first();
        QVERIFY(request.isMatrix());
        QCOMPARE(request.parameters(), expected);
        // The first request of a screen carries only the page size (the wire
        // format always writes the list of tables, empty here).
        QCOMPARE(request.json.value(QStringLiteral("Tables")).toArray(), QJsonArray());
        QVERIFY(!request.json.contains(QStringLiteral("Id")));
        QCOMPARE(request.json.value(QStringLiteral("PageSize")).toInt(), 20);
        QCOMPARE(firstColumn(*controller()), QStringList { QStringLiteral("c1") });
        // Taken from the reply, which reports m_totalPages, here 5.
        QCOMPARE(controller()->table().TotalPages(), quint64(5));
    }

    void missingAncestorValueIsLogged()
    {
        // Debug is turned on through the delegate's preferences; the test then expects the dropped
        // OWNER entry to be written to standard error.
        TrelkAppDelegate delegate;
        auto *preferences = new Preferences;
        preferences->setDebug(true);
        delegate.setCurrentPreferences(preferences);
        record()->setBridgeParameters(
            { { QStringLiteral("OWNER"), QStringLiteral("SCREEN_NOT_ON_CHAIN") },
                { QStringLiteral("DATABASE"), kDatabases } });

        StandardErrorCapture capture;
        // Called directly, it returns only the resolved values, without the app token, so the
        // dropped OWNER entry leaves {"db2"}.
        const QVariantList parameters = controller()->getBridgeParameters();
        const QString log = capture.text();
        QCOMPARE(parameters.size(), 1);
        QCOMPARE(parameters.first().toString(), QStringLiteral("db2"));
        QVERIFY2(log.contains(QStringLiteral("OWNER"))
                && log.contains(QStringLiteral("SCREEN_NOT_ON_CHAIN")),
            qPrintable(log));
    }

    void operationNamedInTheDefinitionBuildsTheParameters()
    {
        record()->setDeterminBridgeParameters(QStringLiteral("customParameters:"));
        firstLoad();
        // The operation's values replace the map's, and the app token still leads.
        QCOMPARE(calls().first().parameters(), (QJsonArray { kAppToken, "x", 7 }));
    }

    void missingParameterOperationSendsNothing()
    {
        // The name matches no operation of ColumnsController: loadData sends nothing (started
        // stays 0) and shows one Error alert naming it.
        record()->setDeterminBridgeParameters(QStringLiteral("noSuchOperation"));
        controller()->loadData(m_columns->parentNode());
        QCOMPARE(m_columns->started, 0);
        const auto alerts = AlertCenter::instance()->visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title, QStringLiteral("Error"));
        QVERIFY(alerts.first()->message.contains(QStringLiteral("noSuchOperation")));
    }

    // Each row gives the page reached first, the total pages, the paging word, the refreshing and
    // queryChanged flags, whether a request must go out, the page it asks for, and the Id it
    // carries (null for none). Next on the last page, Previous on page 1 and First on page 1 send
    // nothing. First is sent after a query change or while reloading, without an Id. The other
    // moves carry the id of the page shown, e.g. Last from page 2 asks for page 5 with "q-2".
    void pagingWords_data()
    {
        QTest::addColumn<int>("startPage");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("refreshing");
        QTest::addColumn<bool>("queryChanged");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("id");
        QTest::newRow("Next on the last page")
            << 3 << 3 << PAGE_NEXT << false << false << false << 0 << QString();
        QTest::newRow("Previous on page 1")
            << 1 << 5 << PAGE_PREVIOUS << false << false << false << 0 << QString();
        QTest::newRow("First on page 1")
            << 1 << 5 << PAGE_FIRST << false << false << false << 0 << QString();
        QTest::newRow("First after a filter change")
            << 1 << 5 << PAGE_FIRST << false << true << true << 1 << QString();
        QTest::newRow("First while reloading")
            << 1 << 5 << PAGE_FIRST << true << false << true << 1 << QString();
        QTest::newRow("Laset from page 2")
            << 2 << 5 << PAGE_LAST << false << false << true << 5 << QStringLiteral("q-2");
        QTest::newRow("Next from page 2")
            << 2 << 5 << PAGE_NEXT << false << false << true << 3 << QStringLiteral("q-2");
        QTest::newRow("Previous from page 3")
            << 3 << 5 << PAGE_PREVIOUS << false << false << true << 2 << QStringLiteral("q-3");
        QTest::newRow("Laset of an empty table asks for page 1")
            << 1 << 0 << PAGE_LAST << false << false << true << 1 << QStringLiteral("q-1");
    }
    void pagingWords()
    {
        QFETCH(int, startPage);
        QFETCH(int, total);
        QFETCH(QString, word);
        QFETCH(bool, refreshing);
        QFETCH(bool, queryChanged);
        QFETCH(bool, sent);
        QFETCH(int, page);
        QFETCH(QString, id);

        m_totalPages = total;
        firstLoad();
        // firstLoad already shows page 1, so only later start pages need a move.
        if (startPage > 1)
            goToPage(startPage);

        m_columns->refreshing = refreshing;
        controller()->setQueryChanged(queryChanged);
        const int started = m_columns->started;
        QCOMPARE(controller()->navigatePage(word), sent);
        // A request that goes out raises started by exactly one.
        QCOMPARE(m_columns->started, started + (sent ? 1 : 0));
        if (!sent)
            return;
        // A request that goes out clears queryChanged.
        QVERIFY(!controller()->queryChanged());
        // started serves as the baseline because every earlier request has already completed, so
        // started equals completed here.
        QTRY_COMPARE(m_columns->completed, started + 1);

        const QJsonObject json = calls().last().json;
        const QJsonObject table
            = json.value(QStringLiteral("Tables")).toArray().first().toObject();
        QCOMPARE(table.value(QStringLiteral("Name")).toString(), QStringLiteral("COLUMNS"));
        QCOMPARE(table.value(QStringLiteral("Page")).toInt(), page);
        QCOMPARE(table.value(QStringLiteral("PageSize")).toInt(), 20);
        // The request has an Id exactly when the row expects one.
        QCOMPARE(json.contains(QStringLiteral("Id")), !id.isNull());
        if (!id.isNull())
            QCOMPARE(json.value(QStringLiteral("Id")).toString(), id);
        // The shown row follows the requested page, e.g. page 3 shows {"c3"}.
        QCOMPARE(firstColumn(*controller()), QStringList { QStringLiteral("c%1").arg(page) });
    }

    void filterAndSortTravelWithThePage()
    {
        // A page size of -1 goes into the request unchanged, both at the top level and in the
        // table entry.
        m_columns->rowsPerPage = -1;
        firstLoad();
        Filter filter;
        filter.setColumn(QStringLiteral("COLUMN_NAME"));
        filter.setValue(QStringLiteral("id"));
        filter.setSQL(QStringLiteral("COLUMN_NAME = 'id'"));
        controller()->setFilters({ filter });
        controller()->setSorts({ Sort(QStringLiteral("COLUMN_NAME"), true) });
        controller()->setQueryChanged(true);
        // First on page 1 is sent because the query changed, and that request carries no Id.
        QVERIFY(controller()->navigatePage(PAGE_FIRST));
        QTRY_COMPARE(m_columns->completed, 2);

        const QJsonObject json = calls().last().json;
        QVERIFY(!json.contains(QStringLiteral("Id")));
        QCOMPARE(json.value(QStringLiteral("PageSize")).toInt(), -1);
        const QJsonObject table
            = json.value(QStringLiteral("Tables")).toArray().first().toObject();
        QCOMPARE(table.value(QStringLiteral("Page")).toInt(), 1);
        QCOMPARE(table.value(QStringLiteral("PageSize")).toInt(), -1);
        const QJsonArray filters = table.value(QStringLiteral("Filters")).toArray();
        QCOMPARE(filters.size(), 1);
        QCOMPARE(
            filters.first()[QStringLiteral("Column")].toString(), QStringLiteral("COLUMN_NAME"));
        QCOMPARE(filters.first()[QStringLiteral("Value")].toString(), QStringLiteral("id"));
        QCOMPARE(filters.first()[QStringLiteral("SQL")].toString(),
            QStringLiteral("COLUMN_NAME = 'id'"));
        const QJsonArray sorts = table.value(QStringLiteral("Sorts")).toArray();
        QCOMPARE(sorts.size(), 1);
        QCOMPARE(
            sorts.first()[QStringLiteral("Column")].toString(), QStringLiteral("COLUMN_NAME"));
        QCOMPARE(sorts.first()[QStringLiteral("Ascending")].toBool(), true);

        // Paging on within the same query hands the bridge its id back.
        QVERIFY(controller()->navigatePage(PAGE_NEXT));
        QTRY_COMPARE(m_columns->completed, 3);
        // The Id is the one from the previous reply, "q-1", because the query has not changed
        // since.
        QCOMPARE(
            calls().last().json.value(QStringLiteral("Id")).toString(), QStringLiteral("q-1"));
        const QJsonObject next
            = calls().last().json.value(QStringLiteral("Tables")).toArray().first().toObject();
        // Filters and sorts are sent again unchanged with the next page.
        QCOMPARE(next.value(QStringLiteral("Filters")).toArray(), filters);
        QCOMPARE(next.value(QStringLiteral("Sorts")).toArray(), sorts);
    }

    void localSearchStaysOutOfTheRequest()
    {
        firstLoad();
        // The predicate rejects every row, so the local search hides all of them (count 0), yet
        // the next request has no Search key and asks for page 2.
        controller()->filterRows(QStringLiteral("zzz"), [](const QVariant &) { return false; });
        QCOMPARE(controller()->count(), quint64(0));
        QVERIFY(controller()->navigatePage(PAGE_NEXT));
        QTRY_COMPARE(m_columns->completed, 2);
        const QJsonObject json = calls().last().json;
        QCOMPARE(QStringList(json.keys()).contains(QStringLiteral("Search")), false);
        QCOMPARE(
            json.value(QStringLiteral("Tables")).toArray().first()[QStringLiteral("Page")].toInt(),
            2);
        // The new page is there; the search still shows what passed.
        QCOMPARE(firstColumn(*controller()), QStringList { QStringLiteral("c2") });
        QVERIFY(controller()->isSearchActive());
    }

    // Page 2 is held, so the page 3 request completes first (completed 2). The released page 2
    // reply raises completed to 3, but afterLoads stays 2 and the page, rows and id remain those
    // of page 3.
    void olderReplyArrivingLateIsDropped()
    {
        firstLoad();
        m_held.insert(2); // page 2 answers after page 3
        controller()->navigateToPageNumber(2);
        controller()->navigateToPageNumber(3);
        QTRY_COMPARE(m_columns->completed, 2);
        // release returns the number of held replies it lets go, here the page 2 reply.
        QCOMPARE(m_bridge->release(), 1);
        QTRY_COMPARE(m_columns->completed, 3);
        QCOMPARE(calls().size(), 3);
        QCOMPARE(controller()->table().CurrentPage(), quint64(3));
        QCOMPARE(firstColumn(*controller()), QStringList { QStringLiteral("c3") });
        QCOMPARE(m_columns->afterLoads, 2);
        QCOMPARE(controller()->matrixResponse()->Id(), QStringLiteral("q-3"));
    }

    void failedReplyKeepsThePreviousPage()
    {
        firstLoad();
        // From here on every GetColumns request fails with this message.
        m_bridge->reply(kType, kMethod, BridgeDouble::failure(QStringLiteral("No such table")));
        QVERIFY(controller()->navigatePage(PAGE_NEXT));
        QTRY_COMPARE(m_columns->completed, 2);
        // The navigation completes, but the rows, current page and afterLoads still belong to page
        // 1, and one Error alert shows the bridge's message.
        QCOMPARE(firstColumn(*controller()), QStringList { QStringLiteral("c1") });
        QCOMPARE(controller()->table().CurrentPage(), quint64(1));
        QCOMPARE(m_columns->afterLoads, 1);
        const auto alerts = AlertCenter::instance()->visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title, QStringLiteral("Error"));
        QCOMPARE(alerts.first()->message, QStringLiteral("No such table"));
    }

    // Replies hold two tables. Without a search button the picker offers "T1" and "T2"; with
    // BUTTON_SEARCH in the button bits it offers nothing.
    void tablePicker_data()
    {
        QTest::addColumn<bool>("searchButton");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("without search") << false << QStringList { "T1", "T2" };
        QTest::newRow("with search") << true << QStringList {};
    }
    void tablePicker()
    {
        QFETCH(bool, searchButton);
        QFETCH(QStringList, captions);
        m_tableCount = 2;
        if (searchButton)
            record()->setButtonBits(BitManager::createButtonVector({ BUTTON_SEARCH }));
        firstLoad();
        QCOMPARE(controller()->matrixResponse()->Tables().size(), 2);
        QCOMPARE(controller()->pickerData(), captions);
    }

    void pagePicker()
    {
        m_totalPages = 7;
        firstLoad();
        // The picker has one item per page, titled "n/total" counting from 1.
        QCOMPARE(controller()->numberOfItemsInPickerView(nullptr), 7);
        QStringList titles;
        for (int i = 0; i < 7; ++i)
            titles.append(controller()->pickerViewTitleForItem(nullptr, i));
        QCOMPARE(titles, (QStringList { "1/7", "2/7", "3/7", "4/7", "5/7", "6/7", "7/7" }));

        m_columns->selected = 0;
        // Item 2 asks for page 3 and clears the row selection to -1.
        controller()->pickerViewDidSelectItem(nullptr, 2);
        QCOMPARE(m_columns->selected, -1);
        QTRY_COMPARE(m_columns->completed, 2);
        const QJsonObject table
            = calls().last().json.value(QStringLiteral("Tables")).toArray().first().toObject();
        QCOMPARE(table.value(QStringLiteral("Page")).toInt(), 3);

        // A table of one page, nothing changed: the picker sends nothing.
        m_totalPages = 1;
        // This reply reports one page, so the table now has a single page.
        goToPage(1);
        const int started = m_columns->started;
        controller()->pickerViewDidSelectItem(nullptr, 0);
        QCOMPARE(m_columns->started, started);

        // Whoever asks, the bridge is never asked for a page below 1.
        goToPage(-3);
        // goToPage(-3) still completes, and the request asks for page 1.
        QCOMPARE(calls()
                     .last()
                     .json.value(QStringLiteral("Tables"))
                     .toArray()
                     .first()[QStringLiteral("Page")]
                     .toInt(),
            1);
    }

    void rowImageAndTile()
    {
        record()->setImage(QStringLiteral("columns"));
        QCOMPARE(controller()->getImage(), QStringLiteral("columns"));

        // A child that is a menu lends its image to the rows.
        QStringList menuChildren;
        // menuChildren is captured by reference, so children built after it changes list SCREEN_A
        // and SCREEN_B.
        ScreenFactoryRegistry::registerFactory(APP_MYSQL, [&](const QString &id, Parent *) {
            auto *child = new BridgeScreenData;
            child->setId(id);
            child->setImage(QStringLiteral("menuimage"));
            child->setChildScreens(menuChildren);
            return child;
        });
        record()->setChildscreen(QStringLiteral("SCREEN_CHILD"));
        // While the child has no children it is not a menu, so the screen keeps its own image.
        QCOMPARE(controller()->getImage(), QStringLiteral("columns"));
        menuChildren = QStringList { QStringLiteral("SCREEN_A"), QStringLiteral("SCREEN_B") };
        QCOMPARE(controller()->getImage(), QStringLiteral("menuimage"));

        // Outside a tile presenter a row is handed over as it is.
        firstLoad();
        // Without a tile presenter, row 0 comes back with a null Menu and the raw row as Data, and
        // index 1, past the single row, gives nothing.
        const auto data = controller()->getGMGridData(0);
        QVERIFY(data);
        QVERIFY(data->Menu().isNull());
        QCOMPARE(data->Data().value<ResponseRow>(), controller()->table().Rows().first());
        QVERIFY(!controller()->getGMGridData(1));

        // As a tile: the first key column is the caption, the rows' image
        // its image; a row without that value gets an empty caption.
        GenericRowViewController tiles;
        m_columns->presenter = &tiles;
        // The first key field, COLUMN_NAME, gives the caption "c1"; the tile takes the child
        // menu's image.
        record()->setKeyFields({ QStringLiteral("COLUMN_NAME"), QStringLiteral("OTHER") });
        const auto tile = controller()->getGMGridData(0);
        QVERIFY(tile);
        QCOMPARE(tile->Menu(), QStringLiteral("c1"));
        QCOMPARE(tile->Image(), QStringLiteral("menuimage"));
        record()->setKeyFields({ QStringLiteral("NO_SUCH_COLUMN") });
        // A key field the table lacks gives an empty caption that is not null.
        QCOMPARE(controller()->getGMGridData(0)->Menu(), QString());
        QVERIFY(!controller()->getGMGridData(0)->Menu().isNull());
        // Cleared because the presenter is a local object that goes away when the test ends.
        m_columns->presenter = nullptr;
    }

    void childScreenChosenForOneNavigation()
    {
        record()->setChildscreen(QStringLiteral("SCREEN_DEFAULT"));
        record()->setDetermineChildScreen(QStringLiteral("childFor"));
        // The chosen child is used for this tap only; the next tap, with no operation named, goes
        // to SCREEN_DEFAULT. Each segue is recorded as "segue>id".
        controller()->tapOnDisclosure(0);
        record()->setDetermineChildScreen(QString());
        controller()->tapOnDisclosure(0);
        QCOMPARE(
            m_columns->segues, (QStringList { "Menus1>SCREEN_CHOSEN", "Menus1>SCREEN_DEFAULT" }));
        // Choosing a child for one tap leaves the definition's own child unchanged.
        QCOMPARE(record()->childscreen(), QStringLiteral("SCREEN_DEFAULT"));

        record()->setChildscreen(QString());
        controller()->tapOnDisclosure(0);
        // With no child screen, a tap adds no segue.
        QCOMPARE(m_columns->segues.size(), 2);
    }

    void childWithSelectMethodRunsItInstead()
    {
        QList<Parent *> nodes;
        // The factory records the node it is given and builds a child that names pickRow as its
        // select method.
        ScreenFactoryRegistry::registerFactory(APP_MYSQL, [&](const QString &id, Parent *node) {
            nodes.append(node);
            auto *child = new BridgeScreenData;
            child->setApplication(APP_MYSQL);
            child->setId(id);
            child->setSelectMethod(QStringLiteral("pickRow"));
            return child;
        });
        record()->setChildscreen(QStringLiteral("SCREEN_PICK"));
        m_columns->selected = -1;
        // The tap runs pickRow on this controller instead of a segue, and builds the child
        // definition only once.
        controller()->tapOnDisclosure(0);
        QCOMPARE(controller()->picked, 1);
        QVERIFY(m_columns->segues.isEmpty());
        QCOMPARE(nodes.size(), 1);
    }

    // A reply shown as a grid: it waits in the extra data for the result
    // screen, which opens through the screen's segue (through the segue of
    // the node above when the screen's own is the query studio's), and the
    // definition still leads to its own child afterwards.
    void replyShownInTheResultScreen()
    {
        record()->setChildscreen(QStringLiteral("SCREEN_OWN_CHILD"));
        const MatrixResponse reply = MatrixResponse::fromJson(QJsonDocument(
            BridgeDouble::matrixSuccess(QStringLiteral("SIZE"),
                { { "Name", "Name" }, { "Rows", "Rows" } },
                { QJsonArray { "orders", "12" } })).toJson());
        // The result screen opens through the screen's own segue, Menus1, with the reply stored in
        // extraData.
        QVERIFY(controller()->showResult(reply));
        QCOMPARE(m_columns->segues, QStringList { "Menus1>SCREEN_QUERY_RESULT" });
        QCOMPARE(controller()->extraData().value<MatrixResponse>().Tables().first().Name(),
            reply.Tables().first().Name());
        QCOMPARE(record()->childscreen(), QStringLiteral("SCREEN_OWN_CHILD"));

        // With the query studio segue on the screen, the segue comes from the parent node instead,
        // and that segue is a different one.
        record()->setToSegue(SEGUE_QUERY_STUDIO);
        QVERIFY(controller()->showResult(reply));
        QCOMPARE(m_columns->segues.last(),
            m_columns->parentNode()->nextSegue() + QStringLiteral(">SCREEN_QUERY_RESULT"));
        QVERIFY(m_columns->parentNode()->nextSegue() != SEGUE_QUERY_STUDIO);
    }

    // A confirmation carries its button code as the alert's tag: "Cancel"
    // does nothing, "Ok" acts once on that code.
    void confirmationActsOnOkByItsTag()
    {
        Alert *asked
            = controller()->askConfirmation(QStringLiteral("Start the job?"), BUTTON_START);
        QVERIFY(asked);
        QCOMPARE(asked->title, QStringLiteral("Confirmation"));
        QCOMPARE(asked->buttons, (QStringList { "Cancel", "Ok" }));
        QCOMPARE(asked->tag, int(BUTTON_START));
        // Index 0 is "Cancel", so confirmed is never called.
        AlertCenter::instance()->answer(asked, 0);
        QVERIFY(controller()->confirmedCodes.isEmpty());

        asked = controller()->askConfirmation(QStringLiteral("Stop the job?"), BUTTON_STOP);
        // Index 1 is "Ok": confirmed runs once with the tag, BUTTON_STOP.
        AlertCenter::instance()->answer(asked, 1);
        QCOMPARE(controller()->confirmedCodes, QList<int> { int(BUTTON_STOP) });
        QVERIFY(m_columns->reloads == 0); // no delete ran
    }

    void toolbarOperationServesTheServiceButtons()
    {
        QObject start, stop;
        // With no toolbar method, start does not reach runService.
        controller()->start(&start);
        QVERIFY(controller()->serviceButtons.isEmpty());
        record()->setToolbarMethod(QStringLiteral("runService:"));
        // Once runService: is named, start and stop each call it with their own button, while
        // lastClickedButton reads BUTTON_START and then BUTTON_STOP.
        controller()->start(&start);
        controller()->stop(&stop);
        QCOMPARE(controller()->serviceButtons, (QList<QObject *> { &start, &stop }));
        QCOMPARE(controller()->serviceCodes, (QList<quint64> { BUTTON_START, BUTTON_STOP }));
    }

    void titleFromTheParentRow()
    {
        record()->setTitle(QStringLiteral("Columns"));
        QCOMPARE(controller()->getTitle(), QStringLiteral("Columns"));
        record()->setTitleField(QStringLiteral("TABLE_NAME"));
        // The title field is read from the tables screen's selected row ("t1"); a column that row
        // lacks falls back to the plain title.
        QCOMPARE(controller()->getTitle(), QStringLiteral("t1"));
        record()->setTitleField(QStringLiteral("NO_SUCH_COLUMN"));
        QCOMPARE(controller()->getTitle(), QStringLiteral("Columns"));

        // Under a menu, the row of the screen above the menu names it; a
        // stored record gives its property.
        Server server;
        server.setName(QStringLiteral("prod-db"));
        auto *serversRecord = new ScreenData;
        serversRecord->setId(SCREEN_MYSQL_SERVER);
        FakeGridScreen servers(serversRecord, new TableDataController);
        // The servers screen's row is a Server object, so its title comes from an object property,
        // not a response column.
        servers.controller()->setRows({ QVariant::fromValue(static_cast<QObject *>(&server)) });
        servers.selected = 0;
        auto *menuRecord = new ScreenData;
        menuRecord->setContentismenu(true);
        // The menu screen sits between servers and home. With title field "name", home passes over
        // the menu and reads the property from the servers row, giving "prod-db".
        FakeGridScreen menu(menuRecord, new TableDataController, servers.createParent());

        auto *homeRecord = new BridgeScreenData;
        homeRecord->setTitle(QStringLiteral("Home"));
        homeRecord->setTitleField(QStringLiteral("name"));
        FakeGridScreen home(homeRecord, new TableDataController, menu.createParent());
        QCOMPARE(static_cast<TableDataController *>(home.controller())->getTitle(),
            QStringLiteral("prod-db"));
    }
};

QTEST_GUILESS_MAIN(TestTableDataController)
#include "tst_tabledatacontroller.moc"
