/*
 * Drives the TFS server list against a demo started once for the whole run. Before each test, init
 * renews the app root, makes a new delegate with fresh Preferences and dismisses all alerts. Each
 * test stores servers through stored(), builds the list with list(), and then checks one of four
 * things: the screen's settings, the form's checks on save, the form's shape, or a login through
 * the bridge. initTestCase must run first: it turns off the proxy, sets up the root, registers
 * views and modules, and starts the demo.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "core/Preferences.h"
#include "modules/tfs/TFSDataController.h"
#include "modules/tfs/TFSDetailViewController.h"
#include "platform/AlertCenter.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "support/DemoTfs.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormSection.h"

#include <QNetworkProxy>

// The saved TFS servers: the list's columns, the form and its checks, and
// the login against the demo bridge.
class TestTfsServers : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase and renewed before every test; the server counts the tests
    // expect depend on each test starting with no stored servers.
    FreshAppRoot m_appRoot;
    // Made in init and reset in cleanup, so each test has its own delegate and Preferences.
    std::unique_ptr<OstradaAppDelegate> m_app;
    // Started once and stopped in cleanupTestCase; its server() supplies the URL, user and
    // password that every stored record copies.
    DemoTfs m_demo;

    // Adds and saves a TFS record with the demo's URL and user, the given name, and the password
    // encrypted with CryptoHelper. Returns null when Save() fails, so callers wrap the call in
    // QVERIFY.
    Server *stored(const QString &name, const QString &password)
    {
        Server *record = Server::Add();
        record->setName(name);
        record->setType(Server::TFS);
        record->setServer(m_demo.server().server);
        record->setUser(m_demo.server().user);
        record->setPassword(CryptoHelper::encrypt(password));
        return record->Save() ? record : nullptr;
    }

    // Builds the TFS server screen around a new TFSDataController and loads its data at once.
    // count() and the columns therefore show what was stored before the call.
    std::unique_ptr<FakeGridScreen> list()
    {
        auto grid = std::make_unique<FakeGridScreen>(
            ScreenFactory::GetScreen(SCREEN_TFS_SERVER, nullptr), new TFSDataController);
        controllerOf(*grid)->loadData(nullptr);
        return grid;
    }
    // The grid holds its controller as a base pointer; the cast is valid only because list()
    // builds a TFSDataController.
    static TFSDataController *controllerOf(const FakeGridScreen &grid)
    {
        return static_cast<TFSDataController *>(grid.controller());
    }

private slots:
    void initTestCase()
    {
        // Sets direct connections, so the demo is reached without a system proxy.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_tfsservers")));
        registerViewClasses();
        registerModules();
        QVERIFY(m_demo.start());
    }
    void init()
    {
        // Renews the root before the new delegate is made, so the delegate starts on an empty
        // root.
        QVERIFY(m_appRoot.renew());
        m_app = std::make_unique<OstradaAppDelegate>();
        m_app->setCurrentPreferences(new Preferences);
        // Clears old alerts because the tests compare the full list of alert texts.
        AlertCenter::instance()->dismissAll();
    }
    void cleanup()
    {
        AlertCenter::instance()->dismissAll();
        // Alerts are dismissed before the delegate goes, so none outlive the test that raised
        // them.
        m_app.reset();
    }
    void cleanupTestCase() { m_demo.stop(); }

    // The list screen, its tiles and its three columns (the URL's twice as
    // wide); two servers may share a name.
    void listShowsTfsServers()
    {
        QVERIFY(stored(QStringLiteral("Build farm"), QStringLiteral("pw")));
        QVERIFY(stored(QStringLiteral("Build farm"), QStringLiteral("pw")));
        std::unique_ptr<FakeGridScreen> grid = list();
        ScreenData *screen = grid->screen();
        QCOMPARE(screen->title(), QStringLiteral("TFS"));
        QCOMPARE(screen->image(), QStringLiteral("tfs"));
        QCOMPARE(screen->application(), APP_TFS);
        QCOMPARE(screen->childscreen(), SCREEN_TFS_COLLECTION_ID);
        QCOMPARE(screen->toSegue(), SEGUE_MENUS1);
        QCOMPARE(
            screen->detailViewControllerClass().name(), QStringLiteral("TFSDetailViewController"));

        TFSDataController *controller = controllerOf(*grid);
        QCOMPARE(controller->count(), 2u);
        QCOMPARE(controller->columnHeaders(), (QStringList { "Name", "TFS Url", "User" }));
        QCOMPARE(controller->columnWidths(), (QVariantList { 100, 200, 100 }));
        // Row 0 gives its values in header order: name, URL, user. The password is never a column.
        QCOMPARE(controller->columnValues(0),
            (QVariantList { "Build farm", m_demo.server().server, m_demo.server().user }));
        // Either row reads "Build farm", since both servers share the name; the tile uses the
        // screen's tfs image.
        QCOMPARE(controller->getGMGridData(1)->Menu(), QStringLiteral("Build farm"));
        QCOMPARE(controller->getGMGridData(1)->Image(), QStringLiteral("tfs"));
    }

    // A new server has no defaults; saving lists every problem in one
    // alert, in the form's order, and stores nothing then.
    void savingChecksInOrder_data()
    {
        // Each row holds the four fields entered on a new server and the expected messages in form
        // order. An empty list means the save succeeds.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("nothing filled in")
            << ""
            << ""
            << ""
            << ""
            << QStringList { "Name is invalid.", "TFS Url is invalid.", "User is invalid.",
                   "Password is invalid." };
        // Name and user are filled, so only the URL and the password are reported, still in form
        // order.
        QTest::newRow("no URL, no password")
            << "n"
            << ""
            << "u"
            << "" << QStringList { "TFS Url is invalid.", "Password is invalid." };
        // Uses the name of the server the test stores first; it still saves, so no message is
        // expected.
        QTest::newRow("a name already saved") << "Build farm"
                                              << "http://tfs/c"
                                              << "u"
                                              << "pw" << QStringList();
    }
    void savingChecksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, url);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, messages);
        // One server is always stored first, so the duplicate-name row has a name to clash with
        // and the final count is 1 or 2.
        QVERIFY(stored(QStringLiteral("Build farm"), QStringLiteral("pw")));
        std::unique_ptr<FakeGridScreen> grid = list();
        TFSDataController *controller = controllerOf(*grid);
        // addRow opens exactly one detail for a new record; serverOf reaches its Server.
        controller->addRow();
        QCOMPARE(grid->details.size(), 1);
        Server *added = ServerListDataController::serverOf(grid->details.first());
        QVERIFY(added);
        // A new record has no port value at all, not even 0.
        QCOMPARE(added->port(), QVariant());
        added->setName(name);
        added->setServer(url);
        added->setUser(user);
        added->setPassword(password);

        // saveRow takes the record wrapped as a QObject pointer in a QVariant.
        const bool saved = controller->saveRow(QVariant::fromValue<QObject *>(added));
        QCOMPARE(saved, messages.isEmpty());
        // Every message goes into one alert: the Information title, ": ", then the messages joined
        // by CRLF. For the second row that is Information + ": TFS Url is invalid.\r\nPassword is
        // invalid.".
        QCOMPARE(alertTexts(),
            messages.isEmpty() ? QStringList()
                               : QStringList { LocalizedStrings::Information() + ": "
                                   + messages.join(QStringLiteral("\r\n")) });
        // A refused save stores nothing, so the count stays at the one server stored above.
        QCOMPARE(Server::GetServer(Server::TFS).size(), saved ? 2 : 1);
        // Only a saved record is checked for its type, which is stored as the int of Server::TFS.
        if (saved)
            QCOMPARE(added->type(), QVariant(int(Server::TFS)));
    }

    // The form: name and URL, the login's user and password, Save; no port
    // and no character set.
    void formHasTheTfsFields()
    {
        const std::shared_ptr<FormRoot> root = TFSDetailViewController::createForm();
        QVERIFY(root);
        QCOMPARE(root->title(), QStringLiteral("TFS Server"));
        QCOMPARE(root->controllerName(), QStringLiteral("TFSDetailViewController"));
        // Flattens each section to "title: element=key, ..." so one comparison covers order,
        // titles and keys.
        QStringList shape;
        for (const FormSection *section : root->sections()) {
            QStringList elements;
            for (const FormElement *element : section->elements())
                elements << element->title() + QLatin1Char('=') + element->key();
            shape << section->title() + QStringLiteral(": ") + elements.join(QStringLiteral(", "));
        }
        // Untitled sections begin with ": ". The Save button has an empty key, which gives
        // "Save=".
        QCOMPARE(shape,
            (QStringList { ": Name=name, TFS Url=server",
                "Login Info: User=user, Password=password", ": Save=" }));

        TFSDetailViewController form;
        QCOMPARE(form.popupContentSize(), QSizeF(600, 400));
    }

    // Opening a server sends exactly the URL, the user, the password
    // encrypted for the bridge and the bridge token; the collections open
    // with the token it answers.
    void loginOpensTheCollections()
    {
        QVERIFY(m_demo.useBridge());
        // Sets a known token first, so a different AppToken afterwards proves the login stored the
        // bridge's answer.
        BridgeCaller::setAppToken(QStringLiteral("before"));
        QVERIFY(stored(QStringLiteral("Demo"), m_demo.server().password));
        std::unique_ptr<FakeGridScreen> grid = list();
        // Drops the requests made while loading the list, so only the tap's calls are counted.
        m_demo.bridge()->http().clearRequests();

        controllerOf(*grid)->tapOnDisclosure(0);
        // QTRY waits because the login answers later. The segue is recorded as "segue>screen".
        QTRY_COMPARE(grid->segues, QStringList { SEGUE_MENUS1 + ">" + SCREEN_TFS_COLLECTION_ID });
        const QString login = QStringLiteral("Velmora.Bridge.TFS.Connection, Velmora.Bridge.TFS");
        const auto calls = m_demo.bridge()->http().requestsFor(login, QStringLiteral("GetToken"));
        QCOMPARE(calls.size(), 1);
        const QJsonArray sent = calls.first().parameters();
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent.at(0).toString(), m_demo.server().server);
        QCOMPARE(sent.at(1).toString(), m_demo.server().user);
        // The password goes out encrypted with the bridge token; readSecret with that same token
        // recovers the plain password.
        QCOMPARE(BridgeDouble::readSecret(sent.at(2).toString(), BridgeCaller::Token()),
            m_demo.server().password);
        QCOMPARE(sent.at(3).toString(), BridgeCaller::Token());
        QVERIFY(!BridgeCaller::AppToken().isEmpty());
        QVERIFY(BridgeCaller::AppToken() != QStringLiteral("before"));
        QVERIFY(alertTexts().isEmpty());
    }

    // A refused login shows the bridge's message and keeps the token of the
    // login before it; nothing opens.
    void refusedLoginKeepsTheToken()
    {
        QVERIFY(m_demo.useBridge());
        BridgeCaller::setAppToken(QStringLiteral("before"));
        // A wrong password, so the demo refuses the login.
        QVERIFY(stored(QStringLiteral("Demo"), QStringLiteral("not the password")));
        std::unique_ptr<FakeGridScreen> grid = list();

        controllerOf(*grid)->tapOnDisclosure(0);
        // Waits for the tap to complete, because a refusal leaves no segue to wait for.
        QTRY_COMPARE(grid->completed, 1);
        const QStringList alerts = alertTexts();
        QCOMPARE(alerts.size(), 1);
        QVERIFY2(alerts.first().startsWith(LocalizedStrings::Error() + ": "),
            qPrintable(alerts.first()));
        QVERIFY(grid->segues.isEmpty());
        QCOMPARE(BridgeCaller::AppToken(), QStringLiteral("before"));
    }
};

QTEST_MAIN(TestTfsServers)
#include "tst_tfsservers.moc"
