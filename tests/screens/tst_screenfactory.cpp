#include <QtTest>

#include "app/BridgeCallerSettings.h"
#include "app/FileRegistration.h"
#include "app/ModuleRegistration.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "core/TrelkAppDelegate.h"
#include "core/UIImage.h"
#include "screens/BridgeScreenData.h"
#include "screens/BridgeScreenFactory.h"
#include "screens/ButtonCode.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/GMGridData.h"
#include "screens/HomeDataController.h"
#include "screens/MetroDataController.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "views/navigation/Storyboard.h"

namespace {

// A node as a screen of the given module would hand to its child.
std::unique_ptr<Parent> nodeOf(ScreenData *screen)
{
    // The node stores the given screen pointer, so the caller keeps both the node and the screen
    // alive for as long as lookups go through the node.
    auto node = std::make_unique<Parent>();
    node->setScreen(screen);
    return node;
}

QList<quint32> buttonsOf(const ScreenData &record)
{
    // A record without a button set gives an empty list, so records with no buttons compare
    // cleanly against an empty expectation; codes come back in ascending order.
    return record.buttonBits() ? record.buttonBits()->setBits() : QList<quint32> {};
}

// An image the themed lookup finds without falling back to the unknown one:
// the plain image, or a master to tint.
bool hasImage(const QString &name)
{
    // For a name like "mysql" this passes if any of "mysql", "mysqlBlack" or "mysqlRed" loads as a
    // non-null image.
    for (const QString &candidate :
        { name, name + QStringLiteral("Black"), name + QStringLiteral("Red") }) {
        if (!UIImage::imageNamed(candidate).isNull())
            return true;
    }
    return false;
}

// A new instance of the record's data controller when it builds menu tiles.
BaseDataController *menuControllerOf(const ScreenData &record)
{
    // Gives null for records that are not menus or that name no data controller type; otherwise it
    // calls the type's invokable constructor with a null QObject parent, and qobject_cast yields
    // null if the type is not a BaseDataController.
    const QMetaObject *type = record.dataController();
    if (!record.contentismenu() || !type)
        return nullptr;
    return qobject_cast<BaseDataController *>(type->newInstance(Q_ARG(QObject *, nullptr)));
}

} // namespace

class TestScreenFactory : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase and shared by every test in this class.
    FreshAppRoot m_appRoot;

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp());
        // The saved-server lists are the registered kinds'.
        registerModules();
    }
    void cleanup()
    {
        // Factories registered inside a test capture that test's locals by reference, so each
        // known tag is unregistered before the next test can reach a dangling lambda.
        for (const QString &tag : ScreenFactoryRegistry::knownTags())
            ScreenFactoryRegistry::unregisterFactory(tag);
    }

    // What must hold of the root table, walked from the first screen and
    // from the screens the grid opens by identifier: every screen it names
    // exists, every segue is registered, every image is among the app's
    // images, every class resolves.
    void rootTableHolds()
    {
        // Class names, segues, scenes and module factories must all be registered before the walk,
        // or every lookup would be reported as missing.
        registerViewClasses();
        registerFileClasses();
        registerViewScenes();
        registerModules();
        QStringList problems;
        // Problems are collected instead of failing at once, so one run lists every missing class,
        // segue, image and screen together.
        const auto check
            = [&](const QString &what, const QString &name, const QString &screen, bool holds) {
                  if (!holds)
                      problems << QStringLiteral("%1 %2 of %3 is missing").arg(what, name, screen);
              };

        // The walk starts from the first screen and from the screens the grid opens by identifier,
        // since those are not reachable as children of any other screen.
        QStringList queue { SCREEN_BRIDGE, SCREEN_INQUERY_GENERAL, SCREEN_SORT_GENERA,
            SCREEN_QUERY_RESULT, SCREEN_FILE_BROWSER, SCREEN_LIST_SELECT,
            SCREEN_LIST_IMAGE_SELECTOR };
        QSet<QString> walked;
        while (!queue.isEmpty()) {
            const QString id = queue.takeFirst();
            // Screens can be reached from several parents or through cycles, so each identifier is
            // expanded once.
            if (walked.contains(id))
                continue;
            walked.insert(id);
            auto *record = ScreenFactory::GetScreen(id, nullptr);
            // Unset references are skipped; a set reference must resolve to a meta-object, or its
            // class name is reported.
            const ClassReference classes[]
                = { record->dataControllerClass(), record->rowViewClass(),
                      record->alternateRowViewClass(), record->detailViewControllerClass() };
            for (const ClassReference &type : classes) {
                if (!type.isNull())
                    check(QStringLiteral("class"), type.name(), id, type.metaObject());
            }
            if (!record->toSegue().isEmpty())
                check(QStringLiteral("segue"), record->toSegue(), id,
                    Storyboard::hasSegue(record->toSegue()));
            if (!record->image().isEmpty())
                check(QStringLiteral("image"), record->image(), id, hasImage(record->image()));

            // A menu's tiles are the screens its data controller lists.
            QStringList children = record->childScreens();
            if (!record->childscreen().isEmpty())
                children << record->childscreen();
            // Only menu records get a controller here; for other records screen.controller() is
            // null and the loadData step is skipped.
            FakeGridScreen screen(record, menuControllerOf(*record));
            if (screen.controller()) {
                // loadData fills the record's childScreens with its tile identifiers, so they are
                // appended after it runs; repeats with the earlier list are absorbed by the walked
                // set.
                DataControllerPtotocol::invoke(
                    screen.controller(), "loadData", static_cast<Parent *>(nullptr));
                children << record->childScreens();
            }
            // Children are asked under a node holding this record, as the grid would, so module
            // factories see the record's application tag.
            const auto node = nodeOf(record);
            for (const QString &child : std::as_const(children)) {
                // Anything other than a BridgeScreenData came from the root table and is queued
                // for its own walk. A BridgeScreenData counts as a real screen only if it has a
                // title or a data-controller class, because an unknown identifier still yields a
                // bare generic record.
                std::unique_ptr<ScreenData> answer(ScreenFactory::GetScreen(child, node.get()));
                // The module factories answer what the root table does not.
                if (!qobject_cast<BridgeScreenData *>(answer.get()))
                    queue << child;
                else
                    check(QStringLiteral("screen"), child, id,
                        !answer->title().isEmpty() || !answer->dataControllerClass().isNull());
            }
        }
        // The same missing item can be reached from several parents, so repeats are dropped before
        // reporting.
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // The walk went through the home menu's tiles.
        QVERIFY(walked.contains(SCREEN_ACCESS_SERVER));
    }

    // The cases of the root table that users meet first.
    void rootScreensUsersMeetFirst()
    {
        std::unique_ptr<ScreenData> bridges(ScreenFactory::GetScreen(SCREEN_BRIDGE, nullptr));
        QCOMPARE(bridges->title(), QStringLiteral("Bridges"));
        // Button codes come back sorted ascending, as BitManager::setBits lists them.
        QCOMPARE(buttonsOf(*bridges), (QList<quint32> { 1, 2, 3, 4, 25, 28, 35 }));
        QCOMPARE(bridges->childscreen(), SCREEN_HOME);
        QCOMPARE(bridges->toSegue(), QStringLiteral("Menu"));
        QVERIFY(bridges->disclosure());

        // The local file browser: "Browser" from the root table, "File
        // Browser" from the bridge factory, the same data controller.
        std::unique_ptr<ScreenData> root(ScreenFactory::GetScreen(SCREEN_FILE_BROWSER, nullptr));
        std::unique_ptr<ScreenData> bridge(
            BridgeScreenFactory::GetScreen(SCREEN_FILE_BROWSER, nullptr));
        QCOMPARE(root->title(), QStringLiteral("Browser"));
        QCOMPARE(bridge->title(), QStringLiteral("File Browser"));
        QCOMPARE(root->dataControllerClass(), bridge->dataControllerClass());

        // The Visual Studio list opens its workspaces by a segue of its own.
        std::unique_ptr<ScreenData> studio(
            ScreenFactory::GetScreen(SCREEN_VISUALSTUDIO_SERVER, nullptr));
        QCOMPARE(studio->toSegue(), QStringLiteral("VISUAL_STUDIO"));
        QCOMPARE(studio->application(), APP_VISUALSTUDIO);
    }

    void everyRequestBuildsANewRecord()
    {
        // Two requests for one identifier must not share state. Changing a's child screen and
        // button bits leaves b with the table values; this relies on SCREEN_BRIDGE having a button
        // set, so buttonBits() is non-null.
        std::unique_ptr<ScreenData> a(ScreenFactory::GetScreen(SCREEN_BRIDGE, nullptr));
        std::unique_ptr<ScreenData> b(ScreenFactory::GetScreen(SCREEN_BRIDGE, nullptr));
        a->setChildscreen(QStringLiteral("CHANGED"));
        a->buttonBits()->setBit(BUTTON_MAIL);
        QCOMPARE(b->childscreen(), SCREEN_HOME);
        QVERIFY(!b->hasButton(BUTTON_MAIL));
    }

    void queryResultCarriesTheParentTag()
    {
        // The query result takes the application tag of the screen above it, here APP_MYSQL.
        ScreenData mysql;
        mysql.setApplication(APP_MYSQL);
        auto node = nodeOf(&mysql);
        std::unique_ptr<ScreenData> result(
            ScreenFactory::GetScreen(SCREEN_QUERY_RESULT, node.get()));
        QCOMPARE(result->application(), APP_MYSQL);

        // So its own children go to the MySQL factory.
        QStringList asked;
        ScreenFactoryRegistry::registerFactory(APP_MYSQL, [&](const QString &id, Parent *) {
            asked.append(id);
            auto *record = new BridgeScreenData;
            record->setApplication(APP_MYSQL);
            record->setId(id);
            return record;
        });
        // The child is looked up under the result record, so the tag the result inherited routes
        // an identifier unknown to the root table to the APP_MYSQL factory.
        auto below = nodeOf(result.get());
        std::unique_ptr<ScreenData> child(
            ScreenFactory::GetScreen(QStringLiteral("SCREEN_MYSQL_ROW_DETAIL"), below.get()));
        QCOMPARE(asked, QStringList { QStringLiteral("SCREEN_MYSQL_ROW_DETAIL") });
        QCOMPARE(child->application(), APP_MYSQL);
    }

    void dispatchIsByTagNotByName()
    {
        QStringList oracleAsked;
        // The identifier below has a MYSQL prefix but the parent's tag is APP_ORACLE; only the
        // APP_ORACLE factory being asked shows that the tag chooses the factory.
        ScreenFactoryRegistry::registerFactory(APP_ORACLE, [&](const QString &id, Parent *) {
            oracleAsked.append(id);
            auto *record = new BridgeScreenData;
            record->setApplication(APP_ORACLE);
            record->setId(id);
            record->setTitle(QStringLiteral("Oracle table"));
            return record;
        });
        ScreenData oracle;
        oracle.setApplication(APP_ORACLE);
        auto node = nodeOf(&oracle);
        std::unique_ptr<ScreenData> record(
            ScreenFactory::GetScreen(QStringLiteral("SCREEN_MYSQL_TABLES"), node.get()));
        QCOMPARE(oracleAsked, QStringList { QStringLiteral("SCREEN_MYSQL_TABLES") });
        QCOMPARE(record->title(), QStringLiteral("Oracle table"));
    }

    void unknownIdentifierGoesToTheGenericModuleFactory_data()
    {
        QTest::addColumn<QString>("tag");
        // One row per tag that ScreenFactoryRegistry reports as known.
        for (const QString &tag : ScreenFactoryRegistry::knownTags())
            QTest::newRow(qPrintable(tag)) << tag;
    }
    void unknownIdentifierGoesToTheGenericModuleFactory()
    {
        QFETCH(QString, tag);
        ScreenData above, current;
        // The node above carries SEGUE_MENUS1 and the current node SEGUE_MENU; nextSegue prefers
        // the node above, so the generic record's segue is "Menus1".
        above.setToSegue(SEGUE_MENUS1);
        current.setApplication(tag);
        current.setToSegue(SEGUE_MENU);
        auto top = nodeOf(&above);
        auto node = nodeOf(&current);
        node->setParentNode(top.get());

        std::unique_ptr<ScreenData> record(
            ScreenFactory::GetScreen(QStringLiteral("SCREEN_NOT_IN_ANY_TABLE"), node.get()));
        auto *bridge = qobject_cast<BridgeScreenData *>(record.get());
        QVERIFY(bridge);
        QCOMPARE(bridge->application(), tag);
        QCOMPARE(bridge->id(), QStringLiteral("SCREEN_NOT_IN_ANY_TABLE"));
        QCOMPARE(bridge->toSegue(), node->nextSegue());
        QCOMPARE(bridge->toSegue(), QStringLiteral("Menus1"));
        // The generic record carries only tag, id and segue: no title, no button set, no bridge
        // method.
        QVERIFY(bridge->title().isEmpty());
        QVERIFY(!bridge->buttonBits());
        QVERIFY(bridge->bridgeMethod().isEmpty());
    }

    void withoutModuleTheBridgeFactoryAnswers_data()
    {
        QTest::addColumn<bool>("withNode");
        QTest::addColumn<QString>("tag");
        // Three cases where no module factory applies: no node at all, a node whose screen has an
        // empty tag, and a tag with no registered factory.
        QTest::newRow("no node") << false << QString();
        QTest::newRow("node without tag") << true << QString();
        QTest::newRow("unknown tag") << true << QStringLiteral("APP_ELSEWHERE");
    }
    void withoutModuleTheBridgeFactoryAnswers()
    {
        QFETCH(bool, withNode);
        QFETCH(QString, tag);
        ScreenData current;
        current.setApplication(tag);
        current.setToSegue(SEGUE_MENU);
        auto node = nodeOf(&current);
        std::unique_ptr<ScreenData> record(ScreenFactory::GetScreen(
            QStringLiteral("SCREEN_NOWHERE"), withNode ? node.get() : nullptr));
        auto *bridge = qobject_cast<BridgeScreenData *>(record.get());
        QVERIFY(bridge);
        QCOMPARE(bridge->id(), QStringLiteral("SCREEN_NOWHERE"));
        QCOMPARE(bridge->application(), tag);
        // Unlike the generic module record, this answer has no segue even though the current
        // screen carries SEGUE_MENU.
        QVERIFY(bridge->toSegue().isEmpty());
        QVERIFY(bridge->title().isEmpty());

        // The generic file browsers come from the same place.
        std::unique_ptr<ScreenData> remote(
            ScreenFactory::GetScreen(SCREEN_REMOTE_FILE_BROWSER, withNode ? node.get() : nullptr));
        QCOMPARE(remote->dataControllerClass().name(),
            QStringLiteral("RemoteFileBrowserDataController"));
    }

    void bridgeFactoryTable_data()
    {
        // form is the expected detail view controller's class name; an empty name means the row
        // has none. Buttons are listed ascending to match setBits.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dataController");
        QTest::addColumn<QString>("alternateRowView");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QList<quint32>>("buttons");
        QTest::addColumn<bool>("disclosure");
        const QString model = QStringLiteral("ModelColumnsRowViewController");
        const QString directory = QStringLiteral("DirectoryDetailViewController");
        QTest::newRow("remote") << SCREEN_REMOTE_FILE_BROWSER << "File Browser"
                                << "RemoteFileBrowserDataController"
                                << "ListSelectColumnsRowViewController" << directory
                                << QList<quint32> { 1, 2, 3, 4, 12, 27, 35 } << true;
        QTest::newRow("documents") << SCREEN_FILE_BROWSER << "File Browser"
                                   << "FileBrowserDataController" << model << directory
                                   << QList<quint32> { 1, 3, 4, 35 } << true;
        QTest::newRow("local") << SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID << "File Browser"
                               << "LocalFileBroswerDataController" << model << directory
                               << QList<quint32> { 1, 3, 4, 35 } << true;
        QTest::newRow("cloud") << SCREEN_CLOUD_FILE_BROWSER_ID << "File Browser [iCloud]"
                               << "CloudFileBrowserDataController" << model << QString()
                               << QList<quint32> { 3, 4, 35 } << false;
        QTest::newRow("general cloud")
            << SCREEN_GENERAL_CLOUD_FILE_BROWSER_ID << "File Browser [iCloud]"
            << "GeneralCloudFileBrowserController" << model << QString()
            << QList<quint32> { 3, 4, 35 } << true;
    }
    void bridgeFactoryTable()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, dataController);
        QFETCH(QString, alternateRowView);
        QFETCH(QString, form);
        QFETCH(QList<quint32>, buttons);
        QFETCH(bool, disclosure);

        // The parent's APP_WINDOWS tag must reappear as the record's application in every row.
        ScreenData windows;
        windows.setApplication(APP_WINDOWS);
        auto node = nodeOf(&windows);
        std::unique_ptr<BridgeScreenData> record(BridgeScreenFactory::GetScreen(id, node.get()));
        QCOMPARE(record->id(), id);
        QCOMPARE(record->application(), APP_WINDOWS);
        QCOMPARE(record->title(), title);
        QCOMPARE(record->dataControllerClass().name(), dataController);
        QCOMPARE(record->rowViewClass().name(), QStringLiteral("ListSelectRowViewController"));
        QCOMPARE(record->alternateRowViewClass().name(), alternateRowView);
        QCOMPARE(record->detailViewControllerClass().name(), form);
        QCOMPARE(buttonsOf(*record), buttons);
        QCOMPARE(record->disclosure(), disclosure);
        // Only the remote browser calls the bridge, so only it has a bridge type, method,
        // parameter source and key fields; every other row must have an empty bridge method.
        if (id == SCREEN_REMOTE_FILE_BROWSER) {
            QCOMPARE(record->brigeType(), QStringLiteral("Hollin.Service.FileManager"));
            QCOMPARE(record->bridgeMethod(), QStringLiteral("GetDirectoryCotents"));
            QCOMPARE(record->determinBridgeParameters(), QStringLiteral("fileBrowserParameters"));
            QCOMPARE(record->keyFields(), QStringList { QStringLiteral("Name") });
            QCOMPARE(record->titleField(), QStringLiteral("Name"));
        } else {
            QVERIFY(record->bridgeMethod().isEmpty());
        }
    }

    void productSegue() { QCOMPARE(ScreenFactory::getProductSegue(), QStringLiteral("Menus1")); }

    void homeMenuTiles()
    {
        // The controller is handed to FakeGridScreen together with the SCREEN_HOME record;
        // loadData then fills the record's childScreens and builds one tile per entry.
        auto *home = new HomeDataController;
        FakeGridScreen grid(ScreenFactory::GetScreen(SCREEN_HOME, nullptr), home);
        home->loadData(nullptr);

        const QStringList ids { SCREEN_MYSQL_SERVER, SCREEN_SQLSERVER, SCREEN_ORACLE_SERVER,
            SCREEN_POSTGRESQL_SERVER, SCREEN_DB2_SERVER, SCREEN_ACCESS_SERVER,
            SCREEN_WINOWS_SERVER, SCREEN_TFS_SERVER, SCREEN_VISUALSTUDIO_SERVER };
        const QStringList titles { "MySql", "Sql Server", "Oracle", "PostgreSQL", "DB2", "Access",
            "Windows", "TFS", "Visual Studio" };
        const QStringList images { "mysql", "sqlserver", "oracle", "postgresql", "db2", "access",
            "windows", "tfs", "tfs" };
        QCOMPARE(grid.screen()->childScreens(), ids);
        QCOMPARE(home->count(), quint64(9));
        // Tiles keep the order of ids, so index i pairs each tile's caption, image and screen
        // identifier with the same position in the three lists.
        for (int i = 0; i < 9; ++i) {
            const auto tile = home->getGMGridData(i);
            QVERIFY(tile);
            QCOMPARE(tile->Menu(), titles.at(i));
            QCOMPARE(tile->Image(), images.at(i));
            QVERIFY(tile->screenData());
            QCOMPARE(tile->screenData()->id(), ids.at(i));
        }

        // The menu search: caption, ignoring case and diacritics.
        home->searchData(QStringLiteral("SÉRV"));
        QCOMPARE(home->count(), quint64(1));
        QCOMPARE(home->getGMGridData(0)->Menu(), QStringLiteral("Sql Server"));
        QCOMPARE(grid.gridRefreshes, 1);
    }

    void homeTileRefreshesTheBridgeAddresses()
    {
        TrelkAppDelegate delegate;
        // The delegate must be bound before setBridgeUrl, so the bridge address derived from
        // server, port and SSL is what UrlBridge returns and serves as the expected value.
        BridgeCallerSettings::bind(&delegate);
        Bridge bridge;
        bridge.setServer(QStringLiteral("bridge.example"));
        bridge.setPort(8080);
        bridge.setSsl(false);
        BridgeCaller::setBridgeUrl(&bridge);
        const QString bridgeUrl = BridgeCaller::UrlBridge();

        auto *home = new HomeDataController;
        FakeGridScreen homeGrid(ScreenFactory::GetScreen(SCREEN_HOME, nullptr), home);
        home->loadData(nullptr);
        // Index 2 is the third home tile, the one tapped later.
        homeGrid.selected = 2;

        // Another menu, the way module menus are built.
        auto *menu = new MetroDataController;
        // A menu record built by hand with SEGUE_MENU, standing for a module menu rather than the
        // home menu.
        auto *menuRecord = new ScreenData;
        menuRecord->setId(QStringLiteral("SCREEN_SOME_MENU"));
        menuRecord->setContentismenu(true);
        menuRecord->setToSegue(SEGUE_MENU);
        FakeGridScreen menuGrid(menuRecord, menu);

        // The delegate's address is overwritten first, so the home tap below must visibly restore
        // the bridge address.
        delegate.setUrlBridge(QStringLiteral("http://workspace:1/api/Bridge"));
        // A module menu tap keeps the workspace address and follows its own segue.
        menu->tapOnDisclosure(0);
        QCOMPARE(delegate.urlBridge(), QStringLiteral("http://workspace:1/api/Bridge"));
        QCOMPARE(menuGrid.segues.size(), 1);
        QVERIFY(menuGrid.segues.first().startsWith(QStringLiteral("Menu>")));

        // A home tile tap resets the address to the bridge one and follows the "Menus1" segue.
        home->tapOnDisclosure(2);
        QCOMPARE(delegate.urlBridge(), bridgeUrl);
        QCOMPARE(homeGrid.segues.size(), 1);
        QVERIFY(homeGrid.segues.first().startsWith(QStringLiteral("Menus1>")));
    }

    void homeButtonTargets_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("home");
        QTest::newRow("mysql") << APP_MYSQL << SCREEN_MYSQL_HOME;
        QTest::newRow("sql server") << APP_SQLSERVER << SCREEN_SQLSERVER_HOME;
        QTest::newRow("oracle") << APP_ORACLE << SCREEN_ORACLE_USER_HOME;
        QTest::newRow("postgresql") << APP_POSTGRESQL << SCREEN_POSTGRESQL_HOME;
        QTest::newRow("db2") << APP_DB2 << SCREEN_DB2_SCHEMA_HOME;
        QTest::newRow("windows") << APP_WINDOWS << SCREEN_WIN_HOME_ID;
        QTest::newRow("tfs") << APP_TFS << SCREEN_TFS_COLLECTION_HOME_ID;
        QTest::newRow("access") << APP_ACCESS << SCREEN_ACCESS_HOME;
        QTest::newRow("visual studio") << APP_VISUALSTUDIO << QString();
        QTest::newRow("no tag") << QString() << QString();
    }
    void homeButtonTargets()
    {
        QFETCH(QString, tag);
        QFETCH(QString, home);
        auto *record = new ScreenData;
        record->setApplication(tag);
        FakeGridScreen grid(record, new TableDataController);
        // gotoHome pops the grid to the home screen of the record's tag; for the APP_VISUALSTUDIO
        // tag and for an empty tag the target is a null string.
        TableDataController::gotoHome(&grid);
        QCOMPARE(grid.poppedTo.size(), 1);
        QCOMPARE(grid.poppedTo.first(), home);
        // QCOMPARE treats a null QString and an empty one as equal, so nullness is checked
        // separately.
        QCOMPARE(grid.poppedTo.first().isNull(), home.isNull());
    }
};

// Runs with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestScreenFactory)
#include "tst_screenfactory.moc"
