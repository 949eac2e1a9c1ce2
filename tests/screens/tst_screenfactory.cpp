#include <QtTest>

#include "FakeGridScreen.h"
#include "app/BridgeCallerSettings.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "core/TrelkAppDelegate.h"
#include "screens/BridgeScreenData.h"
#include "screens/BridgeScreenFactory.h"
#include "screens/ButtonCode.h"
#include "screens/GMGridData.h"
#include "screens/HomeDataController.h"
#include "screens/MetroDataController.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"

namespace {

// A node as a screen of the given module would hand to its child.
std::unique_ptr<Parent> nodeOf(ScreenData *screen)
{
    auto node = std::make_unique<Parent>();
    node->setScreen(screen);
    return node;
}

QList<quint32> buttonsOf(const ScreenData &record)
{
    return record.buttonBits() ? record.buttonBits()->setBits() : QList<quint32> {};
}

} // namespace

class TestScreenFactory : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        for (const QString &tag : ScreenFactoryRegistry::knownTags())
            ScreenFactoryRegistry::unregisterFactory(tag);
    }

    void rootTable_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("dataController");
        QTest::addColumn<QString>("rowView");
        QTest::addColumn<QString>("alternateRowView");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QList<quint32>>("buttons");
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("segue");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("disclosure");

        const QString generic = QStringLiteral("GenericRowViewController");
        const QString model = QStringLiteral("ModelColumnsRowViewController");
        const QString list = QStringLiteral("ListSelectRowViewController");
        const QString none;
        QTest::newRow("bridges") << SCREEN_BRIDGE << "Bridges" << none << none
                                 << "BridgeDataController" << generic << model
                                 << "BridgeDetailViewController"
                                 << QList<quint32> { 1, 2, 3, 4, 25, 28, 35 } << SCREEN_HOME
                                 << "Menu" << false << true;
        QTest::newRow("home") << SCREEN_HOME << "Home" << none << none << "HomeDataController"
                              << generic << none << none << QList<quint32> { 4, 12 } << none
                              << "Menus1" << true << true;
        QTest::newRow("filter") << SCREEN_INQUERY_GENERAL << "Filter" << none << none
                                << "FilterDataController"
                                << "GenericOrderableRowViewController" << none
                                << "FilterDetailViewController" << QList<quint32> { 1, 2, 3, 4, 7 }
                                << none << none << false << false;
        QTest::newRow("sort") << SCREEN_SORT_GENERA << "Sort" << none << none
                              << "SortDataController"
                              << "GenericOrderableRowViewController" << none
                              << "SortDetailViewController" << QList<quint32> { 1, 2, 3, 4, 7 }
                              << none << none << false << false;
        QTest::newRow("query result")
            << SCREEN_QUERY_RESULT << "Result" << none << none << "QueryResultDataController"
            << "ColumnsRowViewController" << none << none << QList<quint32> { 12, 27, 40 } << none
            << none << false << false;
        QTest::newRow("file browser")
            << SCREEN_FILE_BROWSER << "Browser" << none << none << "FileBrowserDataController"
            << list << model << "DirectoryDetailViewController" << QList<quint32> { 1, 3, 4, 35 }
            << none << none << false << true;
        QTest::newRow("list select")
            << SCREEN_LIST_SELECT << "Select" << none << none << "ListSelectDataController" << list
            << none << none << QList<quint32> {} << none << none << false << true;
        QTest::newRow("image list select")
            << SCREEN_LIST_IMAGE_SELECTOR << "Select" << none << none
            << "ListImageSelectDataController" << list << none << none << QList<quint32> {} << none
            << none << false << true;

        struct Server
        {
            const char *row;
            QString id, title, tag, image, controller, form, child;
        };
        const Server servers[] = {
            { "mysql servers", SCREEN_MYSQL_SERVER, "MySql", APP_MYSQL, "mysql",
                "MySqlDataController", "MySqlDetailViewController", SCREEN_MYSQL_HOME },
            { "sql servers", SCREEN_SQLSERVER, "Sql Server", APP_SQLSERVER, "sqlserver",
                "SqlServerDataController", "SqlServerDetailViewController",
                SCREEN_SQLSERVER_HOME },
            { "oracle servers", SCREEN_ORACLE_SERVER, "Oracle", APP_ORACLE, "oracle",
                "OracleDataController", "OracleDetailViewController", SCREEN_ORACLE_USERS },
            { "postgresql servers", SCREEN_POSTGRESQL_SERVER, "PostgreSQL", APP_POSTGRESQL,
                "postgresql", "PostegreSqlDataController", "PostgreSqlDetailViewController",
                SCREEN_POSTGRESQL_HOME },
            { "db2 servers", SCREEN_DB2_SERVER, "DB2", APP_DB2, "db2", "DB2DataController",
                "DB2DetailViewController", SCREEN_DB2_SCREEN_DB2_SCHEMA },
            { "windows servers", SCREEN_WINOWS_SERVER, "Windows", APP_WINDOWS, "windows",
                "WindowsDataController", "WindowsDetailViewController", SCREEN_WIN_HOME_ID },
            { "tfs servers", SCREEN_TFS_SERVER, "TFS", APP_TFS, "tfs", "TFSDataController",
                "TFSDetailViewController", SCREEN_TFS_COLLECTION_ID },
            { "visual studio servers", SCREEN_VISUALSTUDIO_SERVER, "Visual Studio",
                APP_VISUALSTUDIO, "tfs", "VisualStudioDataController",
                "VisualStudioDetailViewController", SCREEN_VISUALSTUDIO_HOME },
            { "access servers", SCREEN_ACCESS_SERVER, "Access", APP_ACCESS, "access",
                "AccessDataController", "AccessDetailViewController", SCREEN_ACCESS_HOME },
        };
        for (const Server &s : servers) {
            QTest::newRow(s.row) << s.id << s.title << s.tag << s.image << s.controller << generic
                                 << model << s.form << QList<quint32> { 1, 2, 3, 4, 12, 35 }
                                 << s.child
                                 << (s.id == SCREEN_VISUALSTUDIO_SERVER ? "VISUAL_STUDIO"
                                                                        : "Menus1")
                                 << false << true;
        }
    }
    void rootTable()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, application);
        QFETCH(QString, image);
        QFETCH(QString, dataController);
        QFETCH(QString, rowView);
        QFETCH(QString, alternateRowView);
        QFETCH(QString, form);
        QFETCH(QList<quint32>, buttons);
        QFETCH(QString, child);
        QFETCH(QString, segue);
        QFETCH(bool, menu);
        QFETCH(bool, disclosure);

        std::unique_ptr<ScreenData> record(ScreenFactory::GetScreen(id, nullptr));
        QVERIFY(record);
        QVERIFY(!qobject_cast<BridgeScreenData *>(record.get()));
        QCOMPARE(record->id(), id);
        QCOMPARE(record->title(), title);
        QCOMPARE(record->application(), application);
        QCOMPARE(record->image(), image);
        QCOMPARE(record->dataControllerClass().name(), dataController);
        QCOMPARE(record->rowViewClass().name(), rowView);
        QCOMPARE(record->alternateRowViewClass().name(), alternateRowView);
        QCOMPARE(record->detailViewControllerClass().name(), form);
        QCOMPARE(buttonsOf(*record), buttons);
        QCOMPARE(record->childscreen(), child);
        QCOMPARE(record->toSegue(), segue);
        QCOMPARE(record->contentismenu(), menu);
        QCOMPARE(record->disclosure(), disclosure);
        // Only the home menu's class exists in this library; it must resolve.
        if (id == SCREEN_HOME)
            QCOMPARE(record->dataController(), &HomeDataController::staticMetaObject);
    }

    void everyRequestBuildsANewRecord()
    {
        std::unique_ptr<ScreenData> a(ScreenFactory::GetScreen(SCREEN_BRIDGE, nullptr));
        std::unique_ptr<ScreenData> b(ScreenFactory::GetScreen(SCREEN_BRIDGE, nullptr));
        a->setChildscreen(QStringLiteral("CHANGED"));
        a->buttonBits()->setBit(BUTTON_MAIL);
        QCOMPARE(b->childscreen(), SCREEN_HOME);
        QVERIFY(!b->hasButton(BUTTON_MAIL));
    }

    void queryResultCarriesTheParentTag()
    {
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
        auto below = nodeOf(result.get());
        std::unique_ptr<ScreenData> child(
            ScreenFactory::GetScreen(QStringLiteral("SCREEN_MYSQL_ROW_DETAIL"), below.get()));
        QCOMPARE(asked, QStringList { QStringLiteral("SCREEN_MYSQL_ROW_DETAIL") });
        QCOMPARE(child->application(), APP_MYSQL);
    }

    void dispatchIsByTagNotByName()
    {
        QStringList oracleAsked;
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
        for (const QString &tag : ScreenFactoryRegistry::knownTags())
            QTest::newRow(qPrintable(tag)) << tag;
    }
    void unknownIdentifierGoesToTheGenericModuleFactory()
    {
        QFETCH(QString, tag);
        ScreenData above, current;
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
        QVERIFY(bridge->title().isEmpty());
        QVERIFY(!bridge->buttonBits());
        QVERIFY(bridge->bridgeMethod().isEmpty());
    }

    void withoutModuleTheBridgeFactoryAnswers_data()
    {
        QTest::addColumn<bool>("withNode");
        QTest::addColumn<QString>("tag");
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
        homeGrid.selected = 2;

        // Another menu, the way module menus are built.
        auto *menu = new MetroDataController;
        auto *menuRecord = new ScreenData;
        menuRecord->setId(QStringLiteral("SCREEN_SOME_MENU"));
        menuRecord->setContentismenu(true);
        menuRecord->setToSegue(SEGUE_MENU);
        FakeGridScreen menuGrid(menuRecord, menu);

        delegate.setUrlBridge(QStringLiteral("http://workspace:1/api/Bridge"));
        menu->tapOnDisclosure(0);
        QCOMPARE(delegate.urlBridge(), QStringLiteral("http://workspace:1/api/Bridge"));
        QCOMPARE(menuGrid.segues.size(), 1);
        QVERIFY(menuGrid.segues.first().startsWith(QStringLiteral("Menu>")));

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
        TableDataController::gotoHome(&grid);
        QCOMPARE(grid.poppedTo.size(), 1);
        QCOMPARE(grid.poppedTo.first(), home);
        QCOMPARE(grid.poppedTo.first().isNull(), home.isNull());
    }
};

QTEST_GUILESS_MAIN(TestScreenFactory)
#include "tst_screenfactory.moc"
