/*
 * Registers one test server kind for the whole run, then checks that the shared list controller,
 * connection form and module login take their shape from that record. Each test gets a fresh app
 * root, delegate and preferences in init(); stored() writes Windows-typed records and list() opens
 * a loaded grid over the kind's list screen. Registration in initTestCase() must come before any
 * list or form is built, and cleanupTestCase() removes it again. The screen-table check and the
 * service naming rules are tested here too, without the kind.
 */
#include "support/Waits.h"

#include "app/ApplicationPasswordStore.h"
#include "app/OstradaAppDelegate.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "core/Preferences.h"
#include "demo/bridge/BridgeDouble.h"
#include "modules/framework/ServerDetailViewController.h"
#include "modules/framework/ServerListDataController.h"
#include "platform/AlertCenter.h"
#include "screens/ModuleScreenTable.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/ServerKindRegistry.h"
#include "screens/TableDataController.h"
#include "support/FakeGridScreen.h"
#include "support/FreshAppRoot.h"
#include "support/ScreenTableCheck.h"
#include "support/TestBridge.h"
#include "support/TestSupport.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormSection.h"

#include <QNetworkProxy>

namespace {

// The same value keys the kind's login request and the bridge double's scripted "GetToken" reply
// in loginByTheKind(), so the request the list sends is the one the double answers.
const QString kLogin = QStringLiteral("Velmora.Bridge.Test.Connection, Velmora.Bridge.Test");
// Set as the bridge token before a login; loginByTheKind() reads the sent secrets back with it,
// and the login builder appends it as the last parameter.
const QString kBridgeToken = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX");

// A kind unlike MySQL's in every way the kinds differ: a switch, a second
// secret, a flag shown as text, a port forced on every save, "Duplicate
// Entry.", a check of its own and a login that refuses a missing value.
ServerKind testKind()
{
    using Field = ServerKind::Field;
    using Rule = ServerKind::Rule;
    // The class names in dataController and detailViewController are the classes below, which the
    // tests compare by name. The port default of 0 is what a new row and a completed form must
    // carry. The rules run in the listed order, so an empty form gives Name, Data Source, then
    // User. The custom rule flags a server containing a blank: "a host" gives "Machine is
    // invalid." before the user check.
    return {
        .type = Server::Windows,
        .application = APP_WINDOWS,
        .listScreen = SCREEN_WINOWS_SERVER,
        .title = QStringLiteral("Test Kind"),
        .image = QStringLiteral("windows"),
        .childScreen = SCREEN_WIN_HOME_ID,
        .segue = SEGUE_MENUS1,
        .dataController = "TestKindList",
        .detailViewController = "TestKindForm",
        .defaults = { { QStringLiteral("port"), 0 } },
        .columns = {
            { &LocalizedStrings::Name, QStringLiteral("name"), 100 },
            { &LocalizedStrings::DataSource, QStringLiteral("server"), 200 },
            { [] { return QStringLiteral("Windows"); }, QStringLiteral("winauth"), 60,
                [](const Server &server) -> QVariant {
                    // The third column shows the switch as text: beta, saved with winauth on,
                    // shows "Yes" in listShowsTheKind().
                    return server.winauth().toBool() ? QStringLiteral("Yes")
                                                     : QStringLiteral("No");
                } },
        },
        .form = {
            .title = [] { return QStringLiteral("Test Kind"); },
            .sections = {
                { nullptr,
                    { { &LocalizedStrings::Name, QStringLiteral("name") },
                        { &LocalizedStrings::DataSource, QStringLiteral("server") } } },
                { &LocalizedStrings::LoginInfo,
                    { { [] { return QStringLiteral("Windows Authentication"); },
                          QStringLiteral("winauth"), Field::Switch },
                        { &LocalizedStrings::User, QStringLiteral("user") },
                        { &LocalizedStrings::Password, QStringLiteral("password"),
                            Field::SecureEntry },
                        { [] { return QStringLiteral("Database Password"); },
                            QStringLiteral("database"), Field::SecureEntry } } },
            },
            .popupSize = { 600, 430 },
            .secrets = { QStringLiteral("password"), QStringLiteral("database") },
        },
        .rules = {
            Rule::required(QStringLiteral("name"), &LocalizedStrings::NameInvalid),
            Rule::uniqueName(&LocalizedStrings::DuplicateEntry),
            Rule::required(QStringLiteral("server"), &LocalizedStrings::DataSourceInvalid),
            Rule::custom([](const Server &server) { return server.server().contains(' '); },
                &LocalizedStrings::MachineInvalid),
            Rule::required(QStringLiteral("user"), &LocalizedStrings::UserInvalid),
        },
        .login = [](const ModuleLoginValues &values) -> ModuleLogin::Request {
            // The parameters go out in this order: the server (required, so an empty one refuses
            // the login with the Data Source message before anything is sent), the switch as
            // "Y"/"N", the password, the database secret, and the bridge token. loginByTheKind()
            // checks the first four by index.
            const Server &server = values.server();
            return { kLogin, QStringLiteral("GetToken"),
                { values.required(server.server(), LocalizedStrings::DataSourceInvalid()),
                    values.yesNo(server.winauth()), values.password(),
                    values.secret(server.database()), values.bridgeToken() } };
        },
    };
}

} // namespace

// The list controller of the shared framework, bound to Server::Windows, the type the kind is
// registered under.
class TestKindList : public ServerListDataController
{
    Q_OBJECT
public:
    // Constructed by list() with new and handed to the grid, which holds it from then on.
    Q_INVOKABLE explicit TestKindList(QObject *parent = nullptr)
        : ServerListDataController(Server::Windows, parent)
    {
    }
};

// The shared form controller for the same type, with completedValues made public so
// formFromTheKind() can call it directly.
class TestKindForm : public ServerDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TestKindForm(QObject *parent = nullptr)
        : ServerDetailViewController(Server::Windows, parent)
    {
    }
    using ServerDetailViewController::completedValues;
};

// The shared server list, connection form and login as a kind record
// shapes them, the service naming rules of the screen tables, and the
// module login's token rule as the list meets it.
class TestServerKinds : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase() and renewed in init(), so every test starts with no stored
    // servers.
    FreshAppRoot m_appRoot;
    // Recreated in init() and destroyed in cleanup(), so preferences and app state never carry
    // over between tests.
    std::unique_ptr<OstradaAppDelegate> m_app;

    // Stores a Windows record with user "user" and the encrypted password "pw", or returns nullptr
    // when Save() fails, which callers check with QVERIFY. An empty `server` gives the record
    // whose login refusedLoginSendsNothing() expects to be refused.
    Server *stored(const QString &name, const QString &server = QStringLiteral("host"))
    {
        Server *record = Server::Add();
        record->setName(name);
        record->setType(Server::Windows);
        record->setServer(server);
        record->setUser(QStringLiteral("user"));
        record->setPassword(CryptoHelper::encrypt(QStringLiteral("pw")));
        return record->Save() ? record : nullptr;
    }

    // Loads the data right away, so the count, columns and tiles are filled before a test reads
    // them.
    std::unique_ptr<FakeGridScreen> list()
    {
        auto grid = std::make_unique<FakeGridScreen>(
            ScreenFactory::GetScreen(SCREEN_WINOWS_SERVER, nullptr), new TestKindList);
        controllerOf(*grid)->loadData(nullptr);
        return grid;
    }
    // Correct only for grids built by list(), whose controller is a TestKindList.
    static TestKindList *controllerOf(const FakeGridScreen &grid)
    {
        return static_cast<TestKindList *>(grid.controller());
    }

private slots:
    void initTestCase()
    {
        // Without a proxy, requests reach the local bridge double directly.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_appRoot.setUp());
        // Installed before any test encrypts a password through CryptoHelper.
        ApplicationPasswordStore::install();
        // Registered once for the whole run; cleanupTestCase() unregisters the type.
        ServerKindRegistry::registerKind(testKind());
    }
    void init()
    {
        QVERIFY(m_appRoot.renew());
        m_app = std::make_unique<OstradaAppDelegate>();
        m_app->setCurrentPreferences(new Preferences);
        // Starts each test with no alerts, since several tests compare alertTexts() as a whole.
        AlertCenter::instance()->dismissAll();
    }
    void cleanup()
    {
        AlertCenter::instance()->dismissAll();
        m_app.reset();
    }
    // Removes the kind registered in initTestCase(), so the type is free again once the run ends.
    void cleanupTestCase() { ServerKindRegistry::unregisterKind(Server::Windows); }

    void serviceNaming_data()
    {
        // The naming rule is passed as a number because the data rows cannot hold a ServiceNaming
        // value directly.
        QTest::addColumn<int>("rule"); // 0 with assembly, 1 without, 2 as written
        QTest::addColumn<QString>("shortType");
        QTest::addColumn<QString>("name");
        // Under the assembly rule, the prefix goes before the short type and the assembly follows
        // after a comma: "MySql.Database" becomes "Velmora.Bridge.MySql.Database,
        // Velmora.Bridge.MySql".
        QTest::newRow("with assembly") << 0 << "MySql.Database"
                                       << "Velmora.Bridge.MySql.Database, Velmora.Bridge.MySql";
        QTest::newRow("Windows") << 0 << "Windows.Services"
                                 << "Velmora.Bridge.Windows.Services, Velmora.Bridge.Windows";
        QTest::newRow("without assembly") << 1 << "VisualStudio.Service"
                                          << "Velmora.Bridge.VisualStudio.Service";
        QTest::newRow("as written") << 2 << "Hollin.Service.FileManager"
                                    << "Hollin.Service.FileManager";
        // An empty short type gives an empty name even under the assembly rule.
        QTest::newRow("no call") << 0 << ""
                                 << "";
    }
    void serviceNaming()
    {
        QFETCH(int, rule);
        QFETCH(QString, shortType);
        QFETCH(QString, name);
        const ServiceNaming naming = rule == 0 ? ServiceNaming::withAssembly()
            : rule == 1                        ? ServiceNaming::withoutAssembly()
                                               : ServiceNaming::asWritten();
        QCOMPARE(naming.name(shortType), name);
    }

    // The shared check of a module's table finds each kind of slip.
    void screenTableCheckFindsSlips()
    {
        // The same table class serves both as the table's defaults and as screen B's own, so no
        // error is expected for the data controller itself.
        const ClassReference rows(&TableDataController::staticMetaObject);
        // Each entry plants one slip: an unknown row view, a type without a method, a missing
        // image, child screens and a parameter that are not in the table, an unknown toolbar
        // operation, and screen B given twice.
        const ModuleScreenTable table({ .dataController = rows, .rowView = "NoSuchRowView" },
            {
                { .id = "A",
                    .title = "A",
                    .type = "Test.Service",
                    .childscreen = "B",
                    .image = "nosuchimage" },
                { .id = "B",
                    .title = "B",
                    .parameters = { { "X", "NOWHERE" } },
                    .childScreens = { "A", "MISSING" },
                    .dataController = rows,
                    .toolbarMethod = "noSuchOperation:" },
                { .id = "B" },
            });
        // NO_SUCH_SEGUE is a segue the application must have; NOT_YET is listed as not built yet
        // but is named by no screen, which is itself reported.
        QStringList problems
            = ScreenTableCheck::problems(table, APP_WINDOWS, { "NO_SUCH_SEGUE" }, { "NOT_YET" });
        // Both lists are sorted, so the comparison does not depend on the order in which the check
        // finds its slips.
        problems.sort();
        QStringList expected {
            "screen B has two rows",
            "class NoSuchRowView of the table's defaults is missing",
            "screen A has a service type or a method without the other",
            "class NoSuchRowView of A is missing",
            "image nosuchimage of A is missing",
            "screen MISSING of B is missing",
            "screen NOWHERE of B is missing",
            "operation noSuchOperation of B is missing",
            "segue NO_SUCH_SEGUE of APP_WINDOWS is missing",
            "NOT_YET is named nowhere: drop it from the list of what is not built yet",
        };
        expected.sort();
        QCOMPARE(problems, expected);
    }

    // The central factory's list screen, the list's tiles and columns are
    // the kind's.
    void listShowsTheKind()
    {
        // Two records, so the count and the second row's values can be checked; beta has a
        // different server and the switch on.
        QVERIFY(stored(QStringLiteral("alpha")));
        Server *beta = stored(QStringLiteral("beta"), QStringLiteral("dc01"));
        QVERIFY(beta);
        // The switch is set after the first save, and the record is saved again so the list reads
        // it.
        beta->setWinauth(true);
        QVERIFY(beta->Save());
        std::unique_ptr<FakeGridScreen> grid = list();
        QCOMPARE(grid->screen()->title(), QStringLiteral("Test Kind"));
        QCOMPARE(grid->screen()->application(), APP_WINDOWS);
        QCOMPARE(grid->screen()->childscreen(), SCREEN_WIN_HOME_ID);
        QCOMPARE(grid->screen()->dataControllerClass().name(), QStringLiteral("TestKindList"));

        TestKindList *controller = controllerOf(*grid);
        // Both stored Windows records appear, with nothing else in the list.
        QCOMPARE(controller->count(), 2u);
        QCOMPARE(controller->columnHeaders(), (QStringList { "Name", "Data Source", "Windows" }));
        QCOMPARE(controller->columnWidths(), (QVariantList { 100, 200, 60 }));
        QCOMPARE(controller->columnValues(1), (QVariantList { "beta", "dc01", "Yes" }));
        // A tile shows the record's name as its menu text and the kind's image.
        QCOMPARE(controller->getGMGridData(0)->Menu(), QStringLiteral("alpha"));
        QCOMPARE(controller->getGMGridData(0)->Image(), QStringLiteral("windows"));
    }

    // A new server gets the kind's defaults; saving checks the kind's rules
    // in their order, all messages in one alert, and stores nothing then.
    void rulesInTheirOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("nothing filled in")
            << ""
            << ""
            << ""
            << QStringList { "Name is invalid.", "Data Source is invalid.", "User is invalid." };
        QTest::newRow("a name taken") << "alpha"
                                      << "h"
                                      << "u" << QStringList { "Duplicate Entry." };
        QTest::newRow("a name taken in another case") << "ALPHA"
                                                      << "h"
                                                      << "u" << QStringList();
        QTest::newRow("the kind's own check")
            << "gamma"
            << "a host"
            << "" << QStringList { "Machine is invalid.", "User is invalid." };
    }
    void rulesInTheirOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QStringList, messages);
        // The stored "alpha" makes the "a name taken" row collide; the "ALPHA" row saves, so the
        // uniqueness rule compares names with case.
        QVERIFY(stored(QStringLiteral("alpha")));
        std::unique_ptr<FakeGridScreen> grid = list();
        TestKindList *controller = controllerOf(*grid);
        // Adding a row opens exactly one detail page, holding the new server.
        controller->addRow();
        QCOMPARE(grid->details.size(), 1);
        auto *added = ServerListDataController::serverOf(grid->details.first());
        QVERIFY(added);
        // The new server already carries the kind's default port, before anything is typed.
        QCOMPARE(added->port(), QVariant(0));
        added->setName(name);
        added->setServer(server);
        added->setUser(user);

        // A failed save returns false, and its messages come in a single alert.
        const bool saved = controller->saveRow(QVariant::fromValue<QObject *>(added));
        QCOMPARE(saved, messages.isEmpty());
        // Example: the empty row gives "Information: Name is invalid.\r\nData Source is
        // invalid.\r\nUser is invalid.".
        QCOMPARE(alertTexts(),
            messages.isEmpty() ? QStringList()
                               : QStringList { LocalizedStrings::Information() + ": "
                                   + messages.join(QStringLiteral("\r\n")) });
        // Only a successful save adds a record to the stored alpha.
        QCOMPARE(Server::GetServer(Server::Windows).size(), saved ? 2 : 1);
    }

    // The form is the kind's groups of fields, then Save; its save puts the
    // kind's defaults in and encrypts each secret typed anew, never one left
    // as it was stored, nor an emptied one.
    void formFromTheKind()
    {
        const std::shared_ptr<FormRoot> root
            = ServerDetailViewController::createKindForm(Server::Windows);
        QVERIFY(root);
        QCOMPARE(root->title(), QStringLiteral("Test Kind"));
        QCOMPARE(root->controllerName(), QStringLiteral("TestKindForm"));
        QStringList shape;
        // Each section is flattened to "title: title=key/kind, ...", so the whole layout, sections
        // and field kinds alike, compares as one list.
        for (const FormSection *section : root->sections()) {
            QStringList elements;
            for (const FormElement *element : section->elements())
                elements << element->title() + QLatin1Char('=') + element->key() + QLatin1Char('/')
                        + QString::number(int(element->kind()));
            shape << section->title() + QStringLiteral(": ") + elements.join(QStringLiteral(", "));
        }
        // Kinds are compared as numbers, the same way the shape strings are built above.
        const auto kind = [](FormElement::Kind k) { return QString::number(int(k)); };
        QCOMPARE(shape,
            (QStringList { ": Name=name/" + kind(FormElement::Kind::Entry)
                    + ", Data Source=server/" + kind(FormElement::Kind::Entry),
                "Login Info: Windows Authentication=winauth/" + kind(FormElement::Kind::Boolean)
                    + ", User=user/" + kind(FormElement::Kind::Entry) + ", Password=password/"
                    + kind(FormElement::Kind::Entry) + ", Database Password=database/"
                    + kind(FormElement::Kind::Entry),
                ": Save=/" + kind(FormElement::Kind::Button) }));
        // A type with no registered kind gives no form at all.
        QVERIFY(!ServerDetailViewController::createKindForm(99));

        Server record;
        // Both secrets start as the same stored ciphertext, so the check below can tell a kept
        // value from a re-encrypted one.
        const QString storedSecret = CryptoHelper::encrypt(QStringLiteral("old"));
        record.setPassword(storedSecret);
        record.setDatabase(storedSecret);
        TestKindForm form;
        form.setCurrentRow(QVariant::fromValue<QObject *>(&record));
        QCOMPARE(form.popupContentSize(), QSizeF(600, 430));
        // The password equals its stored ciphertext and is kept as it was; the database password
        // is new text, so it is encrypted.
        const QVariantMap values = form.completedValues({ { "name", "n" },
            { "password", storedSecret }, { "database", QStringLiteral("new") } });
        QCOMPARE(values.value("port"), QVariant(0));
        QCOMPARE(values.value("password").toString(), storedSecret);
        QCOMPARE(
            CryptoHelper::decrypt(values.value("database").toString()), QStringLiteral("new"));
        // An emptied secret stays empty rather than being encrypted.
        QCOMPARE(form.completedValues({ { "password", QString() } }).value("password").toString(),
            QString());
    }

    // Opening a server logs in by the kind's builder; an accepted reply
    // without a token opens nothing and keeps the token in use.
    void loginByTheKind_data()
    {
        QTest::addColumn<QJsonArray>("rows");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a token") << QJsonArray { "app-token" } << true;
        QTest::newRow("no rows") << QJsonArray() << false;
        QTest::newRow("an empty token") << QJsonArray { "" } << false;
    }
    void loginByTheKind()
    {
        QFETCH(QJsonArray, rows);
        QFETCH(bool, opens);
        BridgeDouble bridge;
        std::unique_ptr<Bridge> record(makeBridge(bridge));
        BridgeCaller::setBridgeUrl(record.get());
        BridgeCaller::setToken(kBridgeToken);
        // A known token before the login shows whether the login replaced it or left it alone.
        BridgeCaller::setAppToken(QStringLiteral("before"));
        // The double answers the kind's login request with the row's rows, so each data row sets
        // what the reply holds.
        bridge.reply(kLogin, QStringLiteral("GetToken"), BridgeDouble::success(rows));
        Server *server = stored(QStringLiteral("alpha"), QStringLiteral("dc01"));
        QVERIFY(server);
        // The database secret is saved too, so the fourth parameter can be read back as "dbpw".
        server->setDatabase(CryptoHelper::encrypt(QStringLiteral("dbpw")));
        QVERIFY(server->Save());
        std::unique_ptr<FakeGridScreen> grid = list();

        // Tapping the first row's disclosure starts the login through the kind's builder.
        controllerOf(*grid)->tapOnDisclosure(0);
        QTRY_COMPARE(grid->completed, 1);
        const QJsonArray sent = bridge.requests().value(0).parameters();
        QCOMPARE(sent.size(), 5);
        QCOMPARE(sent.at(0).toString(), QStringLiteral("dc01"));
        // The switch was never set, so it goes out as "N".
        QCOMPARE(sent.at(1).toString(), QStringLiteral("N"));
        QCOMPARE(
            BridgeDouble::readSecret(sent.at(2).toString(), kBridgeToken), QStringLiteral("pw"));
        QCOMPARE(
            BridgeDouble::readSecret(sent.at(3).toString(), kBridgeToken), QStringLiteral("dbpw"));
        if (opens) {
            // An accepted token opens the kind's child screen through its segue.
            QTRY_COMPARE(grid->segues, QStringList { "Menus1>" + SCREEN_WIN_HOME_ID });
            QCOMPARE(BridgeCaller::AppToken(), QStringLiteral("app-token"));
            QVERIFY(alertTexts().isEmpty());
        } else {
            // An empty row list and an empty token string both count as no token: an error alert,
            // no segue, and the old app token kept.
            QTRY_COMPARE(alertTexts(),
                QStringList {
                    LocalizedStrings::Error() + ": " + LocalizedStrings::LoginWithoutToken() });
            QVERIFY(grid->segues.isEmpty());
            QCOMPARE(BridgeCaller::AppToken(), QStringLiteral("before"));
        }
    }

    // A value the kind must not send empty stops the login before anything
    // goes out.
    void refusedLoginSendsNothing()
    {
        BridgeDouble bridge;
        std::unique_ptr<Bridge> record(makeBridge(bridge));
        BridgeCaller::setBridgeUrl(record.get());
        // Stored with an empty server, so the builder's required check refuses the login.
        QVERIFY(stored(QStringLiteral("alpha"), QString()));
        std::unique_ptr<FakeGridScreen> grid = list();
        controllerOf(*grid)->tapOnDisclosure(0);
        QCOMPARE(alertTexts(),
            QStringList {
                LocalizedStrings::Error() + ": " + LocalizedStrings::DataSourceInvalid() });
        // The refusal comes before the grid starts any request, and the alert is already there
        // without waiting.
        QCOMPARE(grid->started, 0);
        QVERIFY(bridge.requests().isEmpty());
        QVERIFY(grid->segues.isEmpty());
    }
};

QTEST_MAIN(TestServerKinds)
#include "tst_serverkinds.moc"
