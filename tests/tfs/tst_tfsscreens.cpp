/*
 * Drives the TFS module's screens headless against a demo bridge and checks what each screen
 * record asks for and shows. Walk rebuilds the chain of parent nodes a user would create by
 * loading each screen on the way and selecting a row, so the screen under test gets the parent
 * values it would get in the app. loadCases lists, for each screen, that walk and the one bridge
 * call with the parameters its load must make. ShownRows instead fills a screen with rows built in
 * the test, for checks that need no bridge call. initTestCase must run first: it sets up the app
 * root, the registrations, the app delegate and the logged-in demo that all the slots share.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/BridgeCaller.h"
#include "core/Preferences.h"
#include "core/UIImage.h"
#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/TFSBridgeScreenData.h"
#include "modules/tfs/TFSScreenFactory.h"
#include "modules/tfs/TFSScreenIdentifiers.h"
#include "platform/AlertCenter.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenFactory.h"
#include "support/DemoTfs.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/ScreenTableCheck.h"
#include "support/TableFixtures.h"
#include "support/TestSupport.h"
#include "utilities/Strings.h"

#include <QNetworkProxy>

#include <vector>

namespace {

// Placeholders in LoadCase parameters. Before comparing, everyScreenLoadsFromItsCall replaces each
// element equal to Token with the bridge's app token and each element equal to Collection with the
// demo's collection id, because neither value exists when the cases are built.
const QString Token = QStringLiteral("<token>");
const QString Collection = QStringLiteral("<collection>");

// The screens a user went through on the demo bridge, each loaded and with
// the row selected there: "SCREEN_ID" (a menu, nothing selected) or
// "SCREEN_ID:Column=value". Owns the screens, so the nodes they hand on stay
// valid.
class Walk
{
public:
    // False, with *error, when a screen did not load or has no such row.
    bool go(const QStringList &steps, QString *error)
    {
        // Each step is loaded below the node that the previous step produced, so the list order is
        // the navigation order. An empty list leaves m_node null, and the caller then opens its
        // screen with no parent.
        for (const QString &step : steps) {
            // The id is the text before the first colon and the cell is everything after it, so a
            // value may itself contain colons; with no colon the cell is empty. For example,
            // "SCREEN_TFS_PROJECT_ID:Name=Harbor" gives the project screen's id and "Name=Harbor".
            const QString id = step.section(QLatin1Char(':'), 0, 0);
            const QString cell = step.section(QLatin1Char(':'), 1);
            // Only the first step has no parent. Later screens are resolved through the generic
            // factory from the node, which is how a screen reached by navigation gets its parent's
            // values.
            ScreenData *record = m_node ? ScreenFactory::GetScreen(id, m_node.get())
                                        : TFSScreenFactory::GetScreen(id, nullptr);
            auto *controller = qobject_cast<BaseDataController *>(
                record->dataController()->newInstance(Q_ARG(QObject *, nullptr)));
            // m_node is moved into the new screen and stays null until createParent refills it
            // below.
            auto screen = std::make_unique<FakeGridScreen>(record, controller, std::move(m_node));
            auto *table = qobject_cast<TableDataController *>(controller);
            // A step without a cell, or one whose controller is not a table, is not loaded. Its
            // node is made from the bare screen with nothing selected, as for the home menus in
            // the walks.
            if (!cell.isEmpty() && table) {
                screen->refreshing = true;
                table->loadData(screen->parentNode());
                // The walk waits until the screen reports exactly one completed load. A load that
                // completes without producing a table counts as a failure too.
                if (!waitUntil([&] { return screen->completed == 1; })
                    || !controller->hasTable()) {
                    *error = id + QStringLiteral(" did not load");
                    return false;
                }
                // The cell splits at the first '=': "Name=Harbor CI" gives the column Name and the
                // value Harbor CI.
                const QString column = cell.section(QLatin1Char('='), 0, 0);
                const QString value = cell.section(QLatin1Char('='), 1);
                const QVariantList values = controller->table().GetRowsForColumn(column);
                // Values are compared as text through Strings::getString, so numeric ids such as
                // Id=4 still match. The loop never stops early, so when several rows match, the
                // last one is selected.
                for (qsizetype i = 0; i < values.size(); ++i) {
                    if (Strings::getString(values.at(i)) == value)
                        screen->selected = i;
                }
                // A selection still below zero means no row held the value.
                if (screen->selected < 0) {
                    *error = QStringLiteral("%1 has no row with %2").arg(id, cell);
                    return false;
                }
            }
            // The next step's node is built from this screen and its selection, which carries the
            // chosen row down to the screen below.
            m_node = screen->createParent();
            m_screens.push_back(std::move(screen));
        }
        return true;
    }
    // Hands the last node to the caller and leaves the walk with none. The screens stay in the
    // walk, so the walk must outlive the node it returns.
    std::unique_ptr<Parent> takeNode() { return std::move(m_node); }

private:
    std::vector<std::unique_ptr<FakeGridScreen>> m_screens;
    std::unique_ptr<Parent> m_node;
};

// One row of everyScreenLoadsFromItsCall: the screen under test, the steps that reach it, and the
// call its load must make.
struct LoadCase
{
    // Row name passed to QTest::newRow.
    const char *tag;
    QString id;
    // Steps for Walk::go, in its "SCREEN_ID:Column=value" form. An empty list opens the screen
    // with no parent.
    QStringList walk;
    const char *type; // the short form; empty: nothing is loaded
    // Bridge method name; it is empty together with the type for menus.
    const char *method;
    QJsonArray parameters; // Token and Collection stand for theirs
};

// Builds the walks by prefix: each longer path is a shorter one plus the steps below it. inHarbor
// is the collection row, the collection home, the Harbor project row and the project home;
// inNightly adds the Harbor Nightly build and one of its runs. Several cases share a screen id and
// differ only in the walk, such as the query screen at the top and inside a folder.
QList<LoadCase> loadCases()
{
    const QString collection
        = SCREEN_TFS_COLLECTION_ID + QStringLiteral(":Collection=DefaultCollection");
    const QString harbor = SCREEN_TFS_PROJECT_ID + QStringLiteral(":Name=Harbor");
    const QStringList inCollection { collection, SCREEN_TFS_COLLECTION_HOME_ID };
    const QStringList inHarbor = inCollection + QStringList { harbor, SCREEN_TFS_PROJECT_HOME_ID };
    const QStringList inNightly = inHarbor
        + QStringList { SCREEN_TFS_BUILD_ID + QStringLiteral(":Name=Harbor Nightly"),
              SCREEN_TFS_BUILD_DETAIL_ID + QStringLiteral(":Number=Harbor Nightly_20240306.1") };
    // Selecting the Main item in source control turns the expected path $/Harbor into
    // $/Harbor/Main, and selecting src below it gives $/Harbor/Main/src for the history.
    const QStringList inMain
        = inHarbor + QStringList { SCREEN_TFS_SOURCE_CONTROL_ID + QStringLiteral(":Item=Main") };
    // Shared by the project-level lists whose call takes the token, the collection and the project
    // name.
    const QJsonArray harborParameters { Token, Collection, "Harbor" };
    return {
        { "collections", SCREEN_TFS_COLLECTION_ID, {}, "TFS.Server", "Collections", { Token } },
        { "collection home", SCREEN_TFS_COLLECTION_HOME_ID, { collection }, "", "", {} },
        { "projects", SCREEN_TFS_PROJECT_ID, inCollection, "TFS.Server", "Projects",
            { Token, Collection } },
        { "project home", SCREEN_TFS_PROJECT_HOME_ID, inCollection + QStringList { harbor }, "",
            "", {} },
        { "queries at the top", SCREEN_TFS_QUERY_ID, inHarbor, "TFS.Query", "Queries",
            { Token, Collection, "Harbor", "" } },
        { "queries in a folder", SCREEN_TFS_QUERY_ID,
            inHarbor
                + QStringList { SCREEN_TFS_QUERY_ID + QStringLiteral(":Name=Shared Queries") },
            "TFS.Query", "Queries", { Token, Collection, "Harbor", "Shared Queries" } },
        { "a query's result", SCREEN_TFS_EXECUTE_QUERY_ID,
            inHarbor
                + QStringList { SCREEN_TFS_QUERY_ID + QStringLiteral(":Name=Shared Queries"),
                    SCREEN_TFS_QUERY_ID + QStringLiteral(":Name=Active Bugs") },
            "TFS.Query", "ExecuteQuery", { Token, Collection, "hq-bugs" } },
        { "work items", SCREEN_TFS_WORKITEM_ID, inHarbor, "TFS.WorkItem", "ProjectWorkItems",
            harborParameters },
        { "a work item's changesets", SCREEN_TFS_WORKITEM_CHANGESET_ID,
            inHarbor + QStringList { SCREEN_TFS_WORKITEM_ID + QStringLiteral(":Id=4") },
            "TFS.WorkItem", "ChangeSets", { Token, Collection, 4 } },
        { "builds", SCREEN_TFS_BUILD_ID, inHarbor, "TFS.Build", "Builds", harborParameters },
        { "build runs", SCREEN_TFS_BUILD_DETAIL_ID,
            inHarbor + QStringList { SCREEN_TFS_BUILD_ID + QStringLiteral(":Name=Harbor CI") },
            "TFS.Build", "BuildDetails", { Token, Collection, "Harbor", "Harbor CI" } },
        { "a run's changesets", SCREEN_TFS_BUILD_CHANGESET_ID, inNightly, "TFS.Changeset",
            "BuildChangeSets",
            { Token, Collection, "Harbor", "Harbor Nightly", "Harbor Nightly_20240306.1" } },
        { "a run's work items", SCREEN_TFS_BUILD_WORKITEM_ID, inNightly, "TFS.WorkItem",
            "BuildWorkItems", { Token, Collection, "Harbor", "Harbor Nightly_20240306.1" } },
        { "a changeset's changes", SCREEN_TFS_CHANGESET_CHANGES_ID,
            inNightly + QStringList { SCREEN_TFS_BUILD_CHANGESET_ID + QStringLiteral(":Id=15") },
            "TFS.Changeset", "Changes", { Token, Collection, 15 } },
        { "a changeset's work items", SCREEN_TFS_CHANGESET_WORKITEM_ID,
            inNightly + QStringList { SCREEN_TFS_BUILD_CHANGESET_ID + QStringLiteral(":Id=12") },
            "TFS.WorkItem", "ChangesetWorkItems", { Token, Collection, 12 } },
        // The viewer is not a grid: its download is the viewer's own test.
        { "the file viewer", SCREEN_TFS_SOURCE_ID, {}, "TFS.Server", "DownloadFile", {} },
        { "branches", SCREEN_TFS_BRANCH_ID, inHarbor, "TFS.Branch", "Branches", harborParameters },
        { "pending sets", SCREEN_TFS_PENDINGSET_ID, inHarbor, "TFS.Server", "GetPendingSets",
            harborParameters },
        { "pending changes", SCREEN_TFS_PENDINGSET_CHANGES_ID,
            inHarbor + QStringList { SCREEN_TFS_PENDINGSET_ID + QStringLiteral(":Name=ANA-PC") },
            "TFS.Server", "GetPendingChanges", { Token, Collection, "Harbor", "ANA-PC" } },
        { "labels", SCREEN_TFS_LABEL_ID, inHarbor, "TFS.Server", "GetLabels", harborParameters },
        { "a label's items", SCREEN_TFS_LABEL_ITEMS_ID,
            inHarbor + QStringList { SCREEN_TFS_LABEL_ID + QStringLiteral(":Name=v1.0") },
            "TFS.Server", "GetLabelItems", { Token, Collection, "Harbor", "v1.0" } },
        { "source control at the top", SCREEN_TFS_SOURCE_CONTROL_ID, inHarbor, "TFS.Server",
            "SourceControl", { Token, Collection, "$/Harbor" } },
        { "source control in a folder", SCREEN_TFS_SOURCE_CONTROL_ID, inMain, "TFS.Server",
            "SourceControl", { Token, Collection, "$/Harbor/Main" } },
        { "an item's history", SCREEN_TFS_SOURCECONTROL_HISTORY_ID,
            inMain + QStringList { SCREEN_TFS_SOURCE_CONTROL_ID + QStringLiteral(":Item=src") },
            "TFS.Changeset", "GetHistory", { Token, Collection, "$/Harbor/Main/src" } },
        { "workspaces", SCREEN_TFS_WORKSPACE_ID, inCollection, "TFS.Server", "GetWorkSpaces",
            { Token, Collection } },
        { "a workspace's mappings", SCREEN_TFS_WORKSPACE_MAPPING_ID,
            inCollection
                + QStringList { SCREEN_TFS_WORKSPACE_ID + QStringLiteral(":Name=DEV-LAPTOP") },
            "TFS.Server", "GetWorkSpaceMapping",
            { Token, Collection, "DEV-LAPTOP", "DEMO\\demo" } },
        { "users", SCREEN_TFS_USER_ID, inCollection, "TFS.Server", "GetValidUsers",
            { Token, Collection } },
        { "groups", SCREEN_TFS_GROUP_ID, inCollection, "TFS.Server", "GetValidGroups",
            { Token, Collection } },
        { "shelvesets", SCREEN_TFS_SHELVESET_ID, inCollection, "TFS.Changeset", "ShelveSets",
            { Token, Collection, "", "" } },
        { "a shelveset's changes", SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID,
            inCollection
                + QStringList { SCREEN_TFS_SHELVESET_ID + QStringLiteral(":Name=login-hints") },
            "TFS.Changeset", "ShelveSetChanges",
            { Token, Collection, "login-hints", "DEMO\\ana.ruiz" } },
    };
}

// Returns the numbers of the set button bits, or an empty list when the record has no button bits,
// so a record without buttons compares equal to an empty list.
QList<quint32> buttonsOf(const ScreenData &record)
{
    return record.buttonBits() ? record.buttonBits()->setBits() : QList<quint32> {};
}

// A TFS screen headless, showing rows made here: for the choosers and the
// tiles, which read only the screen's own rows.
struct ShownRows
{
    // The screen has no parent node, so anything it needs comes from the record and the rows given
    // here. The column pairs go unchanged to tableOf, and each row array supplies one row's cells
    // in column order.
    ShownRows(const QString &id, const QList<QPair<QString, QString>> &columns,
        const QList<QJsonArray> &rows)
    {
        // The raw pointer is kept in controller so tests can call TFS-specific methods such as
        // tapOnDisclosure and getDynamicImage directly.
        auto *controller = new TFSBridgeDataController;
        ScreenData *record = TFSScreenFactory::GetScreen(id, nullptr);
        // As opened from another screen (the two that leave by "Source" keep it).
        if (record->toSegue().isEmpty())
            record->setToSegue(QStringLiteral("Menus1"));
        screen = std::make_unique<FakeGridScreen>(record, controller);
        this->controller = controller;
        // The rows are shown directly, with no bridge call, so these checks do not depend on the
        // demo's answers.
        showTable(controller, tableOf(columns, rows));
    }
    std::unique_ptr<FakeGridScreen> screen;
    TFSBridgeDataController *controller = nullptr;
};

} // namespace

// Registers QJsonArray with the meta-type system, which QTest::addColumn<QJsonArray> and QFETCH
// need for the parameters column.
Q_DECLARE_METATYPE(QJsonArray)

class TestTfsScreens : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_app;
    // Demo bridge shared by every slot. It is started and logged in once in initTestCase and
    // stopped in cleanupTestCase.
    DemoTfs m_demo;

private slots:
    // Runs once before the other slots. The application proxy is turned off so requests to the
    // local demo bridge go straight to it. The views, scenes and modules are registered before the
    // delegate is made, and the demo is started and logged in before any slot loads a screen from
    // it.
    void initTestCase()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_tfsscreens")));
        registerViewClasses();
        registerViewScenes();
        registerModules();
        m_app = std::make_unique<OstradaAppDelegate>();
        m_app->setCurrentPreferences(new Preferences);
        QVERIFY(m_demo.start());
        QVERIFY(m_demo.logIn());
    }

    // Runs after every test function and data row. Dismissing leftover alerts keeps one row's
    // alerts out of the alertTexts failure message of later rows.
    void cleanup() { AlertCenter::instance()->dismissAll(); }

    // The demo is stopped before the app delegate is destroyed.
    void cleanupTestCase()
    {
        m_demo.stop();
        m_app.reset();
    }

    // Every child, tile, class, selector, image and segue the table names
    // exists once the app has registered its modules.
    void everythingTheTableNamesResolves()
    {
        // ScreenTableCheck compares the module's real table with the expected TFS table, given the
        // two segues these screens use. Any problems it finds are collected as text.
        QStringList problems = ScreenTableCheck::problems(TFSScreenFactory::screenTable(),
            ExpectedScreenTables::tfs(), { SEGUE_MENUS1, SEGUE_TFS_SOURCE });
        // The images the data controller picks per row.
        for (const char *image : { "adbuiltin", "workitems", "tfs" }) {
            // Each name is looked up with the Black suffix, so "tfs" is checked as tfsBlack. A
            // missing image is added to problems instead of failing at once.
            if (UIImage::imageNamed(QLatin1String(image) + QStringLiteral("Black")).isNull())
                problems << QStringLiteral("image ") + QLatin1String(image);
        }
        // All problems are reported together, one per line.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Every screen of the table, opened on the demo bridge below the rows a
    // user opens on the way: the call its rows come from, with exactly these
    // parameters, and the demo's answer.
    void everyScreenLoadsFromItsCall_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("parameters");
        for (const LoadCase &c : loadCases()) {
            // The type column holds the full service type resolved from the short form through the
            // table. A case therefore names the short form, such as "TFS.Server", while the test
            // compares what the record carries.
            QTest::newRow(c.tag) << c.id << c.walk
                                 << TFSScreenFactory::screenTable().serviceType(
                                        QString::fromLatin1(c.type))
                                 << QString::fromLatin1(c.method) << c.parameters;
        }
    }
    // Walks to the screen's parent and checks the record's call. It then loads the screen once and
    // checks the single request that load made.
    void everyScreenLoadsFromItsCall()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, walk);
        QFETCH(QString, type);
        QFETCH(QString, method);
        QFETCH(QJsonArray, parameters);

        Walk above;
        QString error;
        QVERIFY2(above.go(walk, &error), qPrintable(error));
        // The node is moved into the screen below. The Walk keeps the screens it came from alive
        // for the rest of the test.
        std::unique_ptr<Parent> node = above.takeNode();
        ScreenData *record = node ? ScreenFactory::GetScreen(id, node.get())
                                  : TFSScreenFactory::GetScreen(id, nullptr);
        auto *bridge = qobject_cast<TFSBridgeScreenData *>(record);
        QVERIFY(bridge);
        QCOMPARE(bridge->application(), APP_TFS);
        QCOMPARE(bridge->brigeType(), type);
        QCOMPARE(bridge->bridgeMethod(), method);
        // The file viewer is checked by its controller class only. No screen takes the record
        // here, so it is deleted before returning.
        if (id == SCREEN_TFS_SOURCE_ID) {
            QCOMPARE(record->dataControllerClass().name(), QStringLiteral("SourceDataController"));
            delete record;
            return;
        }

        auto *controller = qobject_cast<BaseDataController *>(
            record->dataController()->newInstance(Q_ARG(QObject *, nullptr)));
        QVERIFY(controller);
        // The screen takes the record, the controller and the node; all of them live until this
        // test returns.
        FakeGridScreen screen(record, controller, std::move(node));
        screen.refreshing = true;
        // The walk's own loads also went to the demo, so its recorded requests are cleared first;
        // only this screen's request is then counted.
        m_demo.bridge()->http().clearRequests();
        if (auto *table = qobject_cast<TableDataController *>(controller))
            table->loadData(screen.parentNode());
        // For menus, an empty type means no call is made, and the screen must not have started a
        // load.
        if (type.isEmpty()) {
            QVERIFY(record->contentismenu());
            QCOMPARE(screen.started, 0);
            return;
        }
        // Waits for exactly one completed load before reading the recorded requests.
        QTRY_COMPARE(screen.completed, 1);
        const QList<BridgeDouble::Request> calls
            = m_demo.bridge()->http().requestsFor(type, method);
        // There must be exactly one request for this type and method; none, or a repeated call,
        // fails.
        QCOMPARE(calls.size(), 1);
        QVERIFY(calls.first().isMatrix());
        // Placeholders are swapped in place. For the "projects" case, [Token, Collection] becomes
        // [the bridge's app token, the demo's collection id]; literal values such as "Harbor" or 4
        // stay as they are.
        for (qsizetype i = 0; i < parameters.size(); ++i) {
            if (parameters.at(i) == QJsonValue(Token))
                parameters[i] = BridgeCaller::AppToken();
            else if (parameters.at(i) == QJsonValue(Collection))
                parameters[i] = m_demo.collectionId();
        }
        // Order and count must match, so a missing or extra parameter fails.
        QCOMPARE(calls.first().parameters(), parameters);
        // The demo knew what it was asked for.
        QVERIFY2(controller->hasTable(), qPrintable(alertTexts().join(QLatin1Char('\n'))));
    }

    // The cases above are the whole table.
    void theCasesCoverTheTable()
    {
        QStringList ids;
        for (const ScreenRow &row : TFSScreenFactory::screenTable().rows())
            ids.append(row.id);
        QStringList cases;
        // Several cases share an id, such as the two query cases, so each id is kept once. Both
        // lists are then sorted and must match, which means every table row has a case and no case
        // names a screen outside the table.
        for (const LoadCase &c : loadCases()) {
            if (!cases.contains(c.id))
                cases.append(c.id);
        }
        ids.sort();
        cases.sort();
        QCOMPARE(cases, ids);
    }

    // What the records carry besides their calls.
    void recordsOfTheTable()
    {
        // Records are made without a parent, and unique_ptr deletes them at the end of the test.
        std::unique_ptr<ScreenData> builds(
            TFSScreenFactory::GetScreen(SCREEN_TFS_BUILD_DETAIL_ID, nullptr));
        QCOMPARE(buttonsOf(*builds), (QList<quint32> { 4, 7, 12, 15, 16, 17, 27, 35, 40 }));
        QVERIFY(!builds->disclosure());
        QVERIFY(builds->childscreen().isEmpty());
        // titleField is declared on BridgeScreenData, so the record is cast to it.
        QCOMPARE(qobject_cast<BridgeScreenData *>(builds.get())->titleField(), TFS_NAME);

        std::unique_ptr<ScreenData> workItems(
            TFSScreenFactory::GetScreen(SCREEN_TFS_WORKITEM_ID, nullptr));
        QCOMPARE(buttonsOf(*workItems), (QList<quint32> { 1, 2, 4, 7, 12, 27, 35, 40 }));
        QCOMPARE(workItems->detailViewControllerClass().name(),
            QStringLiteral("WorkItemDetailViewController"));

        // A file-bearing screen leads somewhere, by its chooser.
        std::unique_ptr<ScreenData> changes(
            TFSScreenFactory::GetScreen(SCREEN_TFS_CHANGESET_CHANGES_ID, nullptr));
        QVERIFY(changes->disclosure());
        QCOMPARE(changes->toSegue(), SEGUE_TFS_SOURCE);
        QCOMPARE(qobject_cast<BridgeScreenData *>(changes.get())->determineChildScreen(),
            QStringLiteral("changesChildScreen"));
        QVERIFY(changes->title().isEmpty());
        std::unique_ptr<ScreenData> items(
            TFSScreenFactory::GetScreen(SCREEN_TFS_LABEL_ITEMS_ID, nullptr));
        QCOMPARE(items->toSegue(), SEGUE_TFS_SOURCE);

        // The collections screen is headed by the server's name; its home
        // is a menu.
        ScreenData list;
        // A bare list record used as the parent, with only an application and a segue set; the
        // screens entered below are checked to take the segue from it.
        list.setApplication(APP_TFS);
        list.setToSegue(SEGUE_MENUS1);
        Parent listNode;
        listNode.setScreen(&list);
        std::unique_ptr<ScreenData> entered(
            ScreenFactory::GetScreen(SCREEN_TFS_COLLECTION_ID, &listNode));
        QVERIFY(qobject_cast<TFSBridgeScreenData *>(entered.get()));
        // The segue comes from the parent: Menus1.
        QCOMPARE(entered->toSegue(), SEGUE_MENUS1);
        QCOMPARE(
            qobject_cast<BridgeScreenData *>(entered.get())->titleField(), QStringLiteral("name"));
        std::unique_ptr<ScreenData> home(
            ScreenFactory::GetScreen(SCREEN_TFS_COLLECTION_HOME_ID, &listNode));
        QVERIFY(home->contentismenu());
        QCOMPARE(home->childScreens(),
            (QStringList { SCREEN_TFS_PROJECT_ID, SCREEN_TFS_WORKSPACE_ID, SCREEN_TFS_SHELVESET_ID,
                SCREEN_TFS_USER_ID, SCREEN_TFS_GROUP_ID }));

        // An identifier no row names: the tag, the segue and the identifier.
        std::unique_ptr<ScreenData> unknown(
            ScreenFactory::GetScreen(QStringLiteral("SCREEN_TFS_NOPE"), &listNode));
        // Even with no table row, the generic factory returns a TFS record with the parent's
        // application and segue. It has no method and no data controller, so it cannot load.
        auto *bare = qobject_cast<TFSBridgeScreenData *>(unknown.get());
        QVERIFY(bare);
        QCOMPARE(bare->application(), APP_TFS);
        QCOMPARE(bare->toSegue(), SEGUE_MENUS1);
        QVERIFY(bare->bridgeMethod().isEmpty());
        QVERIFY(!bare->dataController());

        // The history names the screen it was opened from.
        ScreenData sourceControl;
        // Only the id is set on the parent. The history's parameters are then checked to name the
        // screen each value is read from.
        sourceControl.setId(SCREEN_TFS_SOURCE_CONTROL_ID);
        Parent itemNode;
        itemNode.setScreen(&sourceControl);
        std::unique_ptr<ScreenData> history(
            TFSScreenFactory::GetScreen(SCREEN_TFS_SOURCECONTROL_HISTORY_ID, &itemNode));
        const BridgeScreenData::ParameterMap map
            = qobject_cast<BridgeScreenData *>(history.get())->bridgeParameters();
        // Keys and values are compared as ordered lists: TFS_ID is read from the collection screen
        // and TFS_SERVER_ITEM from the source control screen the history was opened from.
        QCOMPARE(map.keys(), (QStringList { TFS_ID, TFS_SERVER_ITEM }));
        QCOMPARE(map.values(),
            (QStringList { SCREEN_TFS_COLLECTION_ID, SCREEN_TFS_SOURCE_CONTROL_ID }));
    }

    // The choosers: what a tap on a row's disclosure opens, and by which
    // segue; afterwards the screen's child and segue are what they were.
    void choosers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("segue"); // "segue>child"; empty: no navigation

        const QString type = QStringLiteral("Type");
        const QString itemType = QStringLiteral("ItemType");
        // Each case shows two rows and taps the second, and the value in the tested column decides
        // the target. The match is case sensitive, so a lowercase "folder" opens the query's
        // result like any query.
        QTest::newRow("a query folder") << SCREEN_TFS_QUERY_ID << type << "Folder"
                                        << "Menus1>SCREEN_TFS_QUERY_ID";
        QTest::newRow("a query") << SCREEN_TFS_QUERY_ID << type << "Query"
                                 << "Menus1>SCREEN_TFS_EXECUTE_QUERY_ID";
        QTest::newRow("\"folder\" is no folder") << SCREEN_TFS_QUERY_ID << type << "folder"
                                                 << "Menus1>SCREEN_TFS_EXECUTE_QUERY_ID";
        QTest::newRow("a source folder") << SCREEN_TFS_SOURCE_CONTROL_ID << itemType << "Folder"
                                         << "Menus1>SCREEN_TFS_SOURCE_CONTROL_ID";
        QTest::newRow("a source file") << SCREEN_TFS_SOURCE_CONTROL_ID << itemType << "File"
                                       << "Source>SCREEN_TFS_SOURCE_ID";
        // Folders in changes, label items and shelvesets lead nowhere, so no segue is performed.
        QTest::newRow("a changed folder")
            << SCREEN_TFS_CHANGESET_CHANGES_ID << itemType << "Folder"
            << "";
        QTest::newRow("a changed file") << SCREEN_TFS_CHANGESET_CHANGES_ID << itemType << "File"
                                        << "Source>SCREEN_TFS_SOURCE_ID";
        QTest::newRow("a labelled folder") << SCREEN_TFS_LABEL_ITEMS_ID << itemType << "Folder"
                                           << "";
        QTest::newRow("a labelled file") << SCREEN_TFS_LABEL_ITEMS_ID << itemType << "File"
                                         << "Source>SCREEN_TFS_SOURCE_ID";
        QTest::newRow("a shelved folder")
            << SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID << itemType << "Folder"
            << "";
        QTest::newRow("a shelved file")
            << SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID << itemType << "File"
            << "Source>SCREEN_TFS_SOURCE_ID";
    }
    void choosers()
    {
        QFETCH(QString, id);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, segue);
        // The first row always holds File in the tested column. A chooser that read row 0 instead
        // of the tapped row would therefore go to the source viewer and fail the folder cases.
        ShownRows shown(id, { { QStringLiteral("Other"), QString() }, { column, QString() } },
            { { "first", "File" }, { "second", value } });
        ScreenData *record = shown.screen->screen();
        const QString child = record->childscreen();
        const QString ownSegue = record->toSegue();
        // Both the selection and the tap name row 1.
        shown.screen->selected = 1;
        shown.controller->tapOnDisclosure(1);
        // Expects exactly one recorded segue, or none for the rows that lead nowhere.
        QCOMPARE(shown.screen->segues, segue.isEmpty() ? QStringList() : QStringList { segue });
        // The child and segue are compared with their values before the tap, because the same
        // record serves every row of the screen.
        QCOMPARE(record->childscreen(), child);
        QCOMPARE(record->toSegue(), ownSegue);
    }

    void tileImages()
    {
        // In source control the image follows ItemType: Folder gives adbuiltin and File gives
        // workitems. A build row gives build.
        ShownRows source(SCREEN_TFS_SOURCE_CONTROL_ID, { { "Item", "" }, { "ItemType", "" } },
            { { "src", "Folder" }, { "app.js", "File" } });
        QCOMPARE(source.controller->getDynamicImage(0), QStringLiteral("adbuiltin"));
        QCOMPARE(source.controller->getDynamicImage(1), QStringLiteral("workitems"));
        ShownRows builds(SCREEN_TFS_BUILD_ID, { { "Name", "" } }, { { "Harbor CI" } });
        QCOMPARE(builds.controller->getDynamicImage(0), QStringLiteral("build"));
    }

    // A value the path cannot give goes out as the empty text: never
    // "(null)", never left out of a builder's list.
    void missingValuesAreEmptyTexts()
    {
        // With no parent node, every value the parameter builders would read from the path is
        // missing.
        auto *controller = new TFSBridgeDataController;
        FakeGridScreen screen(
            TFSScreenFactory::GetScreen(SCREEN_TFS_SOURCE_CONTROL_ID, nullptr), controller);
        // Source control still puts the root $/ in front of the empty item, giving "$/". The other
        // builders keep one empty text per slot: three for queries, four for a build's changesets,
        // two for changes and three for shelvesets.
        QCOMPARE(controller->sourceControlParameters(), (QVariantList { "", "$/" }));
        QCOMPARE(controller->queryParameters(), (QVariantList { "", "", "" }));
        QCOMPARE(controller->buildChangesetParameters(), (QVariantList { "", "", "", "" }));
        QCOMPARE(controller->changesParameters(), (QVariantList { "", "" }));
        QCOMPARE(controller->shelvesetParameters(), (QVariantList { "", "", "" }));
    }
};

// Generates main, which creates the application object and runs the private slots of
// TestTfsScreens, calling cleanup after each test function.
QTEST_MAIN(TestTfsScreens)
#include "tst_tfsscreens.moc"
