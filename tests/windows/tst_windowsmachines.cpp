/*
 * Qt Test suite that drives the Windows-machine module through its real screens against a demo
 * bridge. The demo bridge is started once for the whole run. Before each test the app root is
 * renewed, the settings are pointed at the bridge's base URL, the app is opened and an earlier app
 * token is set. Tests store machines directly through Server and then walk the list and the
 * "Machine" form with ModuleWindow helpers. They check both what the screens show and the records
 * left in storage, and logIn also checks the HTTP requests the bridge recorded.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "core/TrelkAppDelegate.h"
#include "modules/windows/WindowsBridgeDataController.h"
#include "modules/windows/WindowsDataController.h"
#include "modules/windows/WindowsDetailViewController.h"
#include "modules/windows/WindowsScreenFactory.h"
#include "screens/ButtonCode.h"
#include "screens/ScreenIdentifiers.h"
#include "support/DemoWindows.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/ScreenTableCheck.h"
#include "support/WindowFixture.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/FormTableView.h"

#include <QLineEdit>
#include <QSettings>

namespace {

// Default password for stored machines; the "right password" row of logIn stores it and expects
// the login to succeed.
const QString DemoPassword = QStringLiteral("windows-demo");
// Installed as the app token before each test, so logIn can tell whether a login replaced it or
// left it.
const QString EarlierToken = QStringLiteral("token-of-an-earlier-login");

// A stored Windows machine of the demo login; a null domain leaves it
// unset, as in a record that never had one.
Server *storeMachine(const QString &name, const QString &password = DemoPassword,
    const QString &domain = QStringLiteral("DEMO"))
{
    Server *server = Server::Add();
    server->setName(name);
    server->setType(Server::Windows);
    server->setServer(QStringLiteral("DEMO-PC"));
    server->setUser(QStringLiteral("demo"));
    // The password is stored encrypted, so editMachine can compare the stored ciphertext byte for
    // byte after a save.
    server->setPassword(CryptoHelper::encrypt(password));
    server->setDomain(domain);
    // Returns null when Save fails, and callers turn that into a failed QVERIFY.
    return server->Save() ? server : nullptr;
}

// Linear, case-sensitive search by name over the stored Windows-type servers; the first match
// wins, and it returns null when none matches.
Server *storedMachine(const QString &name)
{
    for (Server *server : Server::GetServer(Server::Windows)) {
        if (server->name() == name)
            return server;
    }
    return nullptr;
}

} // namespace

// The saved Windows machines as a user keeps them: the list and its
// columns, the "Machine" form and its checks, the login on the demo
// machine, and the demo-server import that lists one.
class TestWindowsMachines : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase and renewed in init before every test.
    FreshAppRoot m_appRoot;
    ModuleWindow m_app;
    // Started in initTestCase and stopped only in cleanupTestCase, so all tests share one bridge
    // and its request log.
    DemoWindows m_demo;

    // Pushes the Windows list and waits for exactly the given number of rows, returning null on
    // timeout. Callers must therefore pass the number of Windows machines they stored.
    MainCollectionViewController *machineList(int rows)
    {
        MainCollectionViewController *list = m_app.pushList(SCREEN_WINOWS_SERVER);
        return ModuleWindow::loaded(list, rows) ? list : nullptr;
    }

    // Polls until the data controller's last detail controller is a Windows form whose table view
    // is visible. The form is re-read on each poll, so the pointer returned is the one seen when
    // the condition held, or null on timeout.
    static WindowsDetailViewController *shownForm(MainCollectionViewController *list)
    {
        WindowsDetailViewController *form = nullptr;
        const bool shown = waitUntil([&] {
            form = qobject_cast<WindowsDetailViewController *>(
                list->dataController()->lastDetailViewController());
            return form && form->tableView() && form->tableView()->isVisible();
        });
        return shown ? form : nullptr;
    }

    // Opens the row of that caption on the screen on top and waits for the
    // screen of that id.
    MainCollectionViewController *open(const QString &caption, const QString &id)
    {
        auto *from = qobject_cast<MainCollectionViewController *>(m_app.top());
        if (!from)
            return nullptr;
        // indexOf yields -1 for a missing caption; the captions present are logged so a failure
        // shows what the screen did list.
        const int row = int(ModuleWindow::captions(from).indexOf(caption));
        if (row < 0) {
            qWarning() << caption << "not in" << ModuleWindow::captions(from);
            return nullptr;
        }
        ModuleWindow::tapDisclosure(from, row);
        return m_app.waitForScreen(id);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_windowsmachines")));
        ModuleWindow::registerEverything();
        QVERIFY(m_demo.start());
    }

    void init()
    {
        // Renewed before the app opens, so the app starts on that state; the settings key points
        // its bridge calls at the demo bridge.
        QVERIFY(m_appRoot.renew());
        QSettings().setValue(
            QLatin1String(TrelkAppDelegate::VendorBaseAddressKey), m_demo.bridge()->baseUrl());
        QVERIFY(m_app.open(true));
        QVERIFY(m_demo.use());
        BridgeCaller::setAppToken(EarlierToken);
    }

    void cleanup() { m_app.close(); }

    void cleanupTestCase() { m_demo.stop(); }

    // The table as data: every child, parameter screen, class, operation and
    // image it names exists.
    void everythingTheTableNamesResolves()
    {
        const QStringList problems
            = ScreenTableCheck::problems(WindowsScreenFactory::screenTable(),
                ExpectedScreenTables::windows(), { SEGUE_MENUS1 });
        // All problems are joined on newlines so one failure reports every unresolved name at
        // once.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The list's tiles and columns.
    void listShowsTheMachines()
    {
        QVERIFY(storeMachine(QStringLiteral("Office")));
        // Only one machine is stored, so the list waits for exactly one row.
        MainCollectionViewController *list = machineList(1);
        QVERIFY(list);
        QCOMPARE(ModuleWindow::captions(list), QStringList { "Office" });
        auto *data = qobject_cast<WindowsDataController *>(list->dataController());
        QVERIFY(data);
        QCOMPARE(data->columnHeaders(), (QStringList { "Name", "Machine", "User", "Domain" }));
        QCOMPARE(data->columnWidths(), (QVariantList { 100, 100, 100, 100 }));
        // Row 0's values follow the header order: the name, server, user and domain written by
        // storeMachine.
        QCOMPARE(data->columnValues(0), (QVariantList { "Office", "DEMO-PC", "demo", "DEMO" }));
        QCOMPARE(data->getGMGridData(0)->Image(), QStringLiteral("windows"));
    }

    // A new machine through Add and the form: every problem in one alert in
    // the form's order and the form kept; a valid one stored as type 6 with
    // its password encrypted. The duplicate test is case-sensitive.
    void registerMachine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("messages");
        // A null QString means the field is left as is, and a null messages value means the save
        // must succeed. For example, "nothing filled in" leaves every field empty and expects all
        // five errors, joined by \r\n in form order.
        const QString none;
        QTest::newRow("nothing filled in")
            << none << none
            << "Name is invalid.\r\nMachine is invalid.\r\nUser is invalid.\r\nPassword is "
               "invalid.\r\nDomain is invalid.";
        QTest::newRow("domain left empty") << "Lab" << none << "Domain is invalid.";
        QTest::newRow("name of another machine") << "Office"
                                                 << "DEMO"
                                                 << "Duplicate Entry.";
        // Shop is stored as a MySQL server, so a Windows machine may reuse its name; the duplicate
        // check covers only the same type.
        QTest::newRow("name of a MySQL server") << "Shop"
                                                << "DEMO" << QString();
        QTest::newRow("name differing in case") << "office"
                                                << "DEMO" << QString();
        QTest::newRow("valid") << "Lab"
                               << "LAB" << QString();
    }
    void registerMachine()
    {
        QFETCH(QString, name);
        QFETCH(QString, domain);
        QFETCH(QString, messages);
        QVERIFY(storeMachine(QStringLiteral("Office")));
        // Shop gets only a name and a type; it exists just to test duplicate names across types.
        Server *shop = Server::Add();
        shop->setName(QStringLiteral("Shop"));
        shop->setType(Server::MySql);
        QVERIFY(shop->Save());
        // Still one row, because the MySQL record is not shown in the Windows list.
        MainCollectionViewController *list = machineList(1);
        QVERIFY(list);
        QVERIFY(ModuleWindow::press(list, BUTTON_ADD));
        WindowsDetailViewController *form = shownForm(list);
        QVERIFY(form);
        QCOMPARE(form->root()->title(), QStringLiteral("Machine"));
        verifyFieldNames(form,
            { { "name", "Name" }, { "server", "Machine" }, { "user", "User" },
                { "password", "Password" }, { "domain", "Domain" } });
        QCOMPARE(formField(form, QStringLiteral("password"))->echoMode(), QLineEdit::Password);
        // No field has a default.
        for (const char *key : { "name", "server", "user", "password", "domain" })
            QVERIFY(formField(form, QLatin1String(key))->text().isEmpty());

        typeIntoField(form, QStringLiteral("name"), name);
        // With a null name the other three fields stay empty too, which yields the all-fields
        // alert of the first row.
        if (!name.isNull()) {
            typeIntoField(form, QStringLiteral("server"), QStringLiteral("LAB-PC"));
            typeIntoField(form, QStringLiteral("user"), QStringLiteral("admin"));
            typeIntoField(form, QStringLiteral("password"), QStringLiteral("s3cret"));
        }
        typeIntoField(form, QStringLiteral("domain"), domain);
        clickFormSave(form);

        if (!messages.isNull()) {
            // Every problem arrives as one Information alert. After button 0 dismisses it, the
            // form must stay open and no second Windows machine may be stored.
            QCOMPARE(ModuleWindow::messages(), QStringList { "Information: " + messages });
            QVERIFY(ModuleWindow::answer(messages, 0));
            QVERIFY(form->tableView()->isVisible());
            QCOMPARE(Server::GetServer(Server::Windows).size(), 1);
            return;
        }
        QVERIFY(ModuleWindow::messages().isEmpty());
        QTRY_VERIFY(ModuleWindow::captions(list).contains(name));
        const Server *added = storedMachine(name);
        QVERIFY(added);
        QCOMPARE(added->type().toInt(), int(Server::Windows));
        QCOMPARE(added->server(), QStringLiteral("LAB-PC"));
        QCOMPARE(added->user(), QStringLiteral("admin"));
        QCOMPARE(added->domain(), domain);
        // The stored value must differ from the plaintext yet decrypt back to it.
        QVERIFY(added->password() != QStringLiteral("s3cret"));
        QCOMPARE(CryptoHelper::decrypt(added->password()), QStringLiteral("s3cret"));
    }

    // Editing a stored machine: saved under its own name it is no duplicate
    // of itself and keeps its encrypted password as stored; a domain never
    // set and left untouched becomes the machine name; a domain typed wins;
    // the name of another machine is refused.
    void editMachine_data()
    {
        QTest::addColumn<QString>("storedDomain"); // null: never set
        QTest::addColumn<QString>("name"); // typed; null: untouched
        QTest::addColumn<QString>("domain"); // typed; null: untouched
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("savedDomain");
        QTest::newRow("unchanged") << "DEMO" << QString() << QString() << QString() << "DEMO";
        QTest::newRow("domain never set, untouched")
            << QString() << QString() << QString() << QString() << "DEMO-PC";
        QTest::newRow("domain never set, typed")
            << QString() << QString() << "LAB" << QString() << "LAB";
        QTest::newRow("name of another machine")
            << QString() << "Home" << QString() << "Duplicate Entry." << QString();
    }
    void editMachine()
    {
        QFETCH(QString, storedDomain);
        QFETCH(QString, name);
        QFETCH(QString, domain);
        QFETCH(QString, message);
        QFETCH(QString, savedDomain);
        // A null storedDomain reaches storeMachine unchanged, so the record's domain is never set.
        Server *office = storeMachine(QStringLiteral("Office"), DemoPassword, storedDomain);
        QVERIFY(office);
        QVERIFY(storeMachine(QStringLiteral("Home")));
        // Captured before editing to show that the save keeps this ciphertext rather than writing
        // a new one.
        const QString password = office->password();
        MainCollectionViewController *list = machineList(2);
        QVERIFY(list);
        // The Office row is selected first so that Edit opens it and not Home.
        ModuleWindow::clickRow(list, int(ModuleWindow::captions(list).indexOf("Office")));
        QVERIFY(ModuleWindow::press(list, BUTTON_EDIT));
        WindowsDetailViewController *form = shownForm(list);
        QVERIFY(form);
        QCOMPARE(formField(form, QStringLiteral("name"))->text(), QStringLiteral("Office"));
        typeIntoField(form, QStringLiteral("name"), name);
        typeIntoField(form, QStringLiteral("domain"), domain);
        clickFormSave(form);

        if (!message.isNull()) {
            QVERIFY(ModuleWindow::answer(message, 0));
            QVERIFY(form->tableView()->isVisible());
            // Nothing of the refused save stays on the record.
            QCOMPARE(office->domain(), storedDomain);
            // Only the refused row has a null stored domain, so the refused save must not have
            // filled it in.
            QVERIFY(office->domain().isNull());
            QCOMPARE(office->name(), QStringLiteral("Office"));
            return;
        }
        QVERIFY(ModuleWindow::messages().isEmpty());
        // After a successful save the form's table view is either gone or hidden.
        QTRY_VERIFY(!form->tableView() || !form->tableView()->isVisible());
        const Server *saved = storedMachine(QStringLiteral("Office"));
        QVERIFY(saved);
        // For "domain never set, untouched" the expected value is DEMO-PC, the server that
        // storeMachine writes.
        QCOMPARE(saved->domain(), savedDomain);
        QCOMPARE(saved->password(), password);
    }

    // The login: one single call to the token service with the assembly
    // part, [machine, user, password encrypted with the bridge token,
    // domain, bridge token]; accepted, the module opens with the token
    // answered; refused, the bridge's message shows, the list stays and
    // the earlier token is kept.
    void logIn_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("right password") << DemoPassword << QString();
        QTest::newRow("wrong password") << "not-the-password" << DemoBridge::loginFailedMessage();
    }
    void logIn()
    {
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        // The row's password is what gets stored, so the wrong-password row stores one the bridge
        // refuses.
        QVERIFY(storeMachine(QStringLiteral("Office"), password));
        MainCollectionViewController *list = machineList(1);
        QVERIFY(list);
        // Cleared just before the tap, so only this login's requests are counted below.
        m_demo.bridge()->http().clearRequests();
        ModuleWindow::tapDisclosure(list, 0);
        if (refusal.isNull()) {
            QVERIFY(m_app.waitForScreen(SCREEN_WIN_HOME_ID));
            QVERIFY(BridgeCaller::AppToken() != EarlierToken);
            QVERIFY(!BridgeCaller::AppToken().isEmpty());
            QVERIFY(ModuleWindow::messages().isEmpty());
        } else {
            // A refusal shows the bridge's message as an Error alert. The list stays on top and
            // the app token is still EarlierToken.
            QTRY_VERIFY(!errorAlerts().isEmpty());
            QCOMPARE(ModuleWindow::messages(), QStringList { "Error: " + refusal });
            QCOMPARE(m_app.top(), list);
            QCOMPARE(BridgeCaller::AppToken(), EarlierToken);
        }
        // Requests are matched by the assembly-qualified class name and the method name of the
        // token service.
        const QList<BridgeDouble::Request> calls = m_demo.bridge()->http().requestsFor(
            QStringLiteral("Velmora.Bridge.Windows.Token, Velmora.Bridge.Windows"),
            QStringLiteral("GetToken"));
        QCOMPARE(calls.size(), 1);
        const BridgeDouble::Request login = calls.first();
        // The login must be a single plain call, not a matrix call.
        QVERIFY(!login.isMatrix());
        const QJsonArray sent = login.parameters();
        const QString bridgeToken = BridgeCaller::Token();
        QCOMPARE(sent.size(), 5);
        QCOMPARE(sent.at(0).toString(), QStringLiteral("DEMO-PC"));
        QCOMPARE(sent.at(1).toString(), QStringLiteral("demo"));
        QCOMPARE(sent.at(3).toString(), QStringLiteral("DEMO"));
        // Parameters run [machine, user, encrypted password, domain, bridge token].
        QCOMPARE(sent.at(4).toString(), bridgeToken);
        QVERIFY(sent.at(2).toString() != password);
        // The password is encrypted with the first 16 characters of the bridge token as the key,
        // and readSecret must recover the plaintext from it.
        QCOMPARE(BridgeDouble::readSecret(sent.at(2).toString(), bridgeToken.left(16)), password);
    }

    // What `make run` offers: the demo servers imported, the demo bridge
    // opened, then the Windows list and its demo machine, which logs in.
    void demoImportOpensWindows()
    {
        // The navigation's root screen is the bridges list, where the Help button and its menu
        // live.
        auto *bridges = qobject_cast<MainCollectionViewController *>(
            m_app.navigation()->rootViewController());
        QVERIFY(bridges);
        QWidget *help = bridges->viewForButton(BUTTON_HELP);
        QVERIFY(help);
        QTest::mouseClick(help, Qt::LeftButton);
        chooseMenuItem(bridges, QStringLiteral("Demo Servers"));
        const QString added = QStringLiteral("Demo Servers added.");
        QTRY_VERIFY(ModuleWindow::showing(added));
        QVERIFY(ModuleWindow::answer(added, 0));
        // After the import the bridges list holds exactly one bridge, captioned 127.0.0.1.
        QTRY_COMPARE(ModuleWindow::captions(bridges), QStringList { "127.0.0.1" });
        ModuleWindow::tapDisclosure(bridges, 0);
        QVERIFY(m_app.waitForScreen(SCREEN_HOME));
        MainCollectionViewController *list = open(QStringLiteral("Windows"), SCREEN_WINOWS_SERVER);
        QVERIFY(list);
        // open has already waited for the screen itself; this also waits for its single row, the
        // demo machine.
        QVERIFY(ModuleWindow::loaded(list, 1));
        // Opening the demo machine logs in, and it must reach the Windows home screen without any
        // alert.
        QVERIFY(open(QStringLiteral("Demo Windows"), SCREEN_WIN_HOME_ID));
        QVERIFY(ModuleWindow::messages().isEmpty());
    }
};

// QTEST_MAIN generates a main that runs every private slot of TestWindowsMachines.
QTEST_MAIN(TestWindowsMachines)
#include "tst_windowsmachines.moc"
