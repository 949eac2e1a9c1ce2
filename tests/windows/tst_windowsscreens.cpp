/*
 * Drives the Windows module end to end against a demo bridge. Each test opens the home screen
 * through WindowsModuleWindow, taps captions or buttons, and then inspects two things: the
 * requests recorded by the bridge's HTTP double and the messages the app showed. Data-driven
 * tables list, for every screen and every machine action, the taps needed to reach it and the
 * exact service type, method and parameters expected after the application token. init gives each
 * test a renewed app root and gives the app clock and the demo the same fixed moment, so date
 * parameters are predictable; cleanup undoes these steps in reverse.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "modules/windows/WindowsBridgeDataController.h"
#include "modules/windows/WindowsScreenIdentifiers.h"
#include "platform/Clock.h"
#include "screens/ButtonCode.h"
#include "support/DemoWindows.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/WindowsModuleWindow.h"
#include "views/overlays/ActionSheetDatePicker.h"

#include <QPushButton>

namespace {

// The device's present moment for these tests, and the demo machine's.
const QDateTime Now(QDate(2024, 3, 2), QTime(14, 5, 30));

// Maps a short service name to the type string the demo service reports for it, so the tables
// compare against the same value the recorded requests carry.
QString type(const char *service)
{
    return WindowsDemoService::serviceType(QString::fromLatin1(service));
}

} // namespace

// The Windows screens as a user meets them on the demo machine: every
// screen of the table loads from its call with the exact parameters, every
// machine action asks first and sends its change only on "Ok", and the
// event logs go by the calendar's date.
class TestWindowsScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyScreenLoadsFromItsCall_data();
    void everyScreenLoadsFromItsCall();
    void machineActions_data();
    void machineActions();
    void actionNeedsARow();
    void eventLogDate();

private:
    FreshAppRoot m_appRoot;
    ModuleWindow m_app;
    DemoWindows m_demo;
    // Built from references to m_app and m_demo, so it must stay declared after them, because
    // members are initialised in declaration order.
    WindowsModuleWindow m_windows { m_app, m_demo };
};

void TestWindowsScreens::initTestCase()
{
    // Runs once per test program: it prepares the app root under the test's name and registers
    // every module, the Windows one included, before any test opens the app.
    QVERIFY(m_appRoot.setUp(QStringLiteral("tst_windowsscreens")));
    ModuleWindow::registerEverything();
    registerWindowsModule();
}

void TestWindowsScreens::init()
{
    QVERIFY(m_appRoot.renew());
    // The app's clock and the demo machine get the same fixed moment. The date the event-log
    // screens compute then agrees with the entries the demo serves, and the expected date strings
    // in the tables do not shift with real time.
    Clock::set([] { return Now; });
    QVERIFY(m_demo.start([] { return Now; }));
    QVERIFY(m_app.open(true));
}

void TestWindowsScreens::cleanup()
{
    // Reverse of init: the app closes before its demo bridge stops, and the clock goes back to
    // real time last, so later tests do not inherit the fixed moment.
    m_app.close();
    m_demo.stop();
    Clock::reset();
}

void TestWindowsScreens::everyScreenLoadsFromItsCall_data()
{
    QTest::addColumn<QStringList>("path"); // captions tapped from the home menu
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("type"); // empty: a menu, no call
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("parameters"); // after the application token

    // Distinguished name the user's-groups screen must send; it is the full directory path, not
    // the caption that was tapped.
    const QString alice = QStringLiteral("CN=Alice Adams,CN=Users,DC=demo,DC=local");
    // An empty path stays on the home screen, so this row only checks the screen's id and that
    // nothing was requested.
    QTest::newRow("home") << QStringList() << SCREEN_WIN_HOME_ID << QString() << QString()
                          << QStringList();
    QTest::newRow("services") << QStringList { "Services" } << SCREEN_WIN_SERVICE_ID
                              << type("Services") << "GetServices" << QStringList();
    QTest::newRow("processes") << QStringList { "Processes" } << SCREEN_WIN_PROCESS_ID
                               << type("Processes") << "GetAllProcesses" << QStringList();
    QTest::newRow("event logs") << QStringList { "EventLogs" } << SCREEN_WIN_EVENTLOG_ID
                                << QString() << QString() << QStringList();
    // Event-log screens send the log name and a start one day before the fixed moment, formatted
    // year/month/day hour:minute; the seconds of the moment are dropped.
    QTest::newRow("application log")
        << QStringList { "EventLogs", "Application" } << SCREEN_WIN_EVENTLOG_APPLICATION_ID
        << type("EventLogs") << "GetEventLogs"
        << QStringList { "Application", "2024/03/01 14:05" };
    QTest::newRow("system log") << QStringList { "EventLogs", "System" }
                                << SCREEN_WIN_EVENTLOG_SYSTEM_ID << type("EventLogs")
                                << "GetEventLogs" << QStringList { "System", "2024/03/01 14:05" };
    QTest::newRow("security log") << QStringList { "EventLogs", "Security" }
                                  << SCREEN_WIN_EVENTLOG_SECURITY_ID << type("EventLogs")
                                  << "GetEventLogs"
                                  << QStringList { "Security", "2024/03/01 14:05" };
    QTest::newRow("web server") << QStringList { "IIS" } << SCREEN_WIN_IIS_ID << QString()
                                << QString() << QStringList();
    QTest::newRow("application pools")
        << QStringList { "IIS", "Application Pools" } << SCREEN_WIN_IIS_APPLICATION_POOL_ID
        << type("ApplicationPools") << "GetApplicationPools" << QStringList();
    QTest::newRow("sites") << QStringList { "IIS", "Sites" } << SCREEN_WIN_IIS_SITE_ID
                           << type("Sites") << "GetSites" << QStringList();
    // Tapping a site row opens its applications, which are requested with that site's name as the
    // only parameter after the token.
    QTest::newRow("a site's applications")
        << QStringList { "IIS", "Sites", "Intranet" } << SCREEN_WIN_SITE_APPLICATION_ID
        << type("Sites") << "GetApplications" << QStringList { "Intranet" };
    QTest::newRow("directory") << QStringList { "Active Directory" }
                               << SCREEN_WIN_ACTIVE_DIRECTORY_ID << QString() << QString()
                               << QStringList();
    QTest::newRow("built-in groups")
        << QStringList { "Active Directory", "BuiltIn" } << SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID
        << type("ActiveDirectory") << "GetBuiltIn" << QStringList();
    QTest::newRow("groups") << QStringList { "Active Directory", "Groups" }
                            << SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID << type("ActiveDirectory")
                            << "GetGroups" << QStringList();
    QTest::newRow("computers") << QStringList { "Active Directory", "Computer" }
                               << SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID
                               << type("ActiveDirectory") << "GetComputers" << QStringList();
    QTest::newRow("users") << QStringList { "Active Directory", "Users" }
                           << SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID << type("ActiveDirectory")
                           << "GetUsers" << QStringList();
    QTest::newRow("a user's menu")
        << QStringList { "Active Directory", "Users", "Alice Adams" }
        << SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID << QString() << QString() << QStringList();
    QTest::newRow("a user's groups")
        << QStringList { "Active Directory", "Users", "Alice Adams", "MemberOf" }
        << SCREEN_WIN_USER_MEMBEROF_ID << type("ActiveDirectory") << "GetUserMemberof"
        << QStringList { alice };
    // A "+" step stands for the Add button rather than a caption; the selection screen loads all
    // groups with no parameter besides the token.
    QTest::newRow("the groups to choose from")
        << QStringList { "Active Directory", "Users", "Alice Adams", "MemberOf", "+" }
        << SCREEN_WIN_USER_GROUP_SELECTION_ID << type("ActiveDirectory") << "GetGroups"
        << QStringList();
    QTest::newRow("Hyper-V") << QStringList { "HyperVisor" } << SCREEN_WIN_HYPERVISOR_ID
                             << type("HyperVisor") << "GetVirtualMachines" << QStringList();
    // The ESX screen uses the same method name as the Hyper-V screen, so only the service type
    // tells the two loads apart.
    QTest::newRow("ESX") << QStringList { "ESX" } << SCREEN_WIN_ESX_ID << type("VmxHost")
                         << "GetVirtualMachines" << QStringList();
}

// Each screen, reached by the taps a user makes, loads from its call with
// the application token and exactly the parameters of its rows above.
void TestWindowsScreens::everyScreenLoadsFromItsCall()
{
    QFETCH(QStringList, path);
    QFETCH(QString, id);
    QFETCH(QString, type);
    QFETCH(QString, method);
    QFETCH(QStringList, parameters);

    MainCollectionViewController *screen = m_windows.openHome();
    QVERIFY(screen);
    // Also cleared once before the loop, for rows with an empty path, where the loop never runs
    // and no home-screen request may remain to count against the row.
    m_demo.bridge()->http().clearRequests();
    for (const QString &step : path) {
        // Cleared before each tap, so only the request of the last screen reached remains; on a
        // four-tap path only the final screen's load is compared.
        m_demo.bridge()->http().clearRequests();
        screen = step == QLatin1String("+") ? m_windows.pressAdd() : m_windows.open(step);
        QVERIFY2(screen, qPrintable(step));
    }
    QCOMPARE(screen->screen()->id(), id);
    QCOMPARE(screen->screen()->application(), QStringLiteral("APP_WINDOWS"));
    const QList<BridgeDouble::Request> calls = m_demo.bridge()->http().requests();
    // Menus make no call at all, so any request recorded after the last tap fails the row.
    if (type.isEmpty()) {
        QVERIFY(calls.isEmpty());
        return;
    }
    // Exactly one request is allowed: a screen that loads twice fails here. Loads go out as matrix
    // requests, while machineActions checks that actions do not.
    QCOMPARE(calls.size(), 1);
    QVERIFY(calls.first().isMatrix());
    QCOMPARE(calls.first().type(), type);
    QCOMPARE(calls.first().method(), method);
    // The expected array is the application token followed by the row's parameters in order; a
    // different count or order fails the comparison.
    QJsonArray expected { BridgeCaller::AppToken() };
    for (const QString &parameter : parameters)
        expected.append(parameter);
    QCOMPARE(calls.first().parameters(), expected);
    // A load that raised any message, whether an error or information, fails the row.
    QVERIFY(ModuleWindow::messages().isEmpty());
}

void TestWindowsScreens::machineActions_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("row"); // the caption of the row acted on
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("parameters"); // after the application token
    QTest::addColumn<QString>("reply"); // the information on success; null: refused

    // Services, pools and sites report the first text; computers and virtual machines report the
    // second.
    const QString done = QStringLiteral("Operation Completed Successfully.");
    const QString changed = QStringLiteral("Machine state changed.");
    const QStringList services { "Services" };
    const QStringList pools { "IIS", "Application Pools" };
    const QStringList sites { "IIS", "Sites" };
    const QStringList computers { "Active Directory", "Computer" };
    const QStringList hyperV { "HyperVisor" };
    const QStringList esx { "ESX" };

    QTest::newRow("start a service")
        << services << "wuauserv" << int(BUTTON_START) << "Start the Service?" << type("Services")
        << "ChangeServiceStatus" << QStringList { "wuauserv", "Start" } << done;
    QTest::newRow("stop a service")
        << services << "Spooler" << int(BUTTON_STOP) << "Stop the Service?" << type("Services")
        << "ChangeServiceStatus" << QStringList { "Spooler", "Stop" } << done;
    QTest::newRow("pause a service")
        << services << "W3SVC" << int(BUTTON_PAUSE) << "Pause the Service?" << type("Services")
        << "ChangeServiceStatus" << QStringList { "W3SVC", "Pause" } << done;
    QTest::newRow("restart a service")
        << services << "Spooler" << int(BUTTON_RESTART) << "Restart the Service?"
        << type("Services") << "ChangeServiceStatus" << QStringList { "Spooler", "Restart" }
        << done;
    // The demo refuses this change, so the row has a null reply, and the test expects an error
    // alert and no reload.
    QTest::newRow("stop a stopped service: refused")
        << services << "wuauserv" << int(BUTTON_STOP) << "Stop the Service?" << type("Services")
        << "ChangeServiceStatus" << QStringList { "wuauserv", "Stop" } << QString();
    QTest::newRow("start a pool") << pools << "StagingPool" << int(BUTTON_START)
                                  << "Start the Application Pool?" << type("ApplicationPools")
                                  << "ChangeStatus" << QStringList { "StagingPool", "Start" }
                                  << done;
    QTest::newRow("stop a pool") << pools << "DefaultAppPool" << int(BUTTON_STOP)
                                 << "Stop the Application Pool?" << type("ApplicationPools")
                                 << "ChangeStatus" << QStringList { "DefaultAppPool", "Stop" }
                                 << done;
    // The restart button on a pool is worded and sent as a recycle.
    QTest::newRow("restart a pool: recycled")
        << pools << "DefaultAppPool" << int(BUTTON_RESTART) << "Recycle the Application Pool?"
        << type("ApplicationPools") << "ChangeStatus"
        << QStringList { "DefaultAppPool", "Recycle" } << done;
    QTest::newRow("start a site") << sites << "Staging" << int(BUTTON_START) << "Start the Site?"
                                  << type("Sites") << "ChangeStatus"
                                  << QStringList { "Staging", "Start" } << done;
    QTest::newRow("stop a site") << sites << "Intranet" << int(BUTTON_STOP) << "Stop the Site?"
                                 << type("Sites") << "ChangeStatus"
                                 << QStringList { "Intranet", "Stop" } << done;
    QTest::newRow("restart a site") << sites << "Default Web Site" << int(BUTTON_RESTART)
                                    << "Restart the Site?" << type("Sites") << "ChangeStatus"
                                    << QStringList { "Default Web Site", "Restart" } << done;
    QTest::newRow("stop a computer")
        << computers << "DEMO-WS01" << int(BUTTON_STOP) << "Stop the Computer?" << type("Computer")
        << "ChangeMachineState" << QStringList { "DEMO-WS01", "Stop" } << changed;
    QTest::newRow("restart a computer")
        << computers << "DEMO-WS01" << int(BUTTON_RESTART) << "Restart the Computer?"
        << type("Computer") << "ChangeMachineState" << QStringList { "DEMO-WS01", "Restart" }
        << changed;
    QTest::newRow("restart a computer that is off: refused")
        << computers << "DEMO-WS02" << int(BUTTON_RESTART) << "Restart the Computer?"
        << type("Computer") << "ChangeMachineState" << QStringList { "DEMO-WS02", "Restart" }
        << QString();
    // Hyper-V actions send a state name rather than the button's verb: start becomes Enabled, stop
    // ShutDown, pause Paused and suspend Suspended.
    QTest::newRow("start a Hyper-V machine")
        << hyperV << "build01" << int(BUTTON_START) << "Start the Computer?" << type("HyperVisor")
        << "ChangeVirtualMachineState" << QStringList { "build01", "Enabled" } << changed;
    QTest::newRow("stop a Hyper-V machine")
        << hyperV << "web01" << int(BUTTON_STOP) << "Stop the Computer?" << type("HyperVisor")
        << "ChangeVirtualMachineState" << QStringList { "web01", "ShutDown" } << changed;
    QTest::newRow("pause a Hyper-V machine")
        << hyperV << "db01" << int(BUTTON_PAUSE) << "Pause the Computer?" << type("HyperVisor")
        << "ChangeVirtualMachineState" << QStringList { "db01", "Paused" } << changed;
    QTest::newRow("suspend a Hyper-V machine")
        << hyperV << "web01" << int(BUTTON_SUSPEND) << "Suspend the Computer?"
        << type("HyperVisor") << "ChangeVirtualMachineState"
        << QStringList { "web01", "Suspended" } << changed;
    // ESX guests are named by their datastore path and configuration file rather than the row
    // caption, and stop is sent as Disabled.
    QTest::newRow("start an ESX guest")
        << esx << "legacy01" << int(BUTTON_START) << "Start the Computer?" << type("VmxHost")
        << "ChangeGuestState" << QStringList { "[datastore2] legacy01/legacy01.vmx", "Enabled" }
        << changed;
    QTest::newRow("stop an ESX guest")
        << esx << "mail01" << int(BUTTON_STOP) << "Stop the Computer?" << type("VmxHost")
        << "ChangeGuestState" << QStringList { "[datastore1] mail01/mail01.vmx", "Disabled" }
        << changed;
    QTest::newRow("suspend an ESX guest")
        << esx << "files01" << int(BUTTON_SUSPEND) << "Suspend the Computer?" << type("VmxHost")
        << "ChangeGuestState" << QStringList { "[datastore1] files01/files01.vmx", "Suspended" }
        << changed;
}

// The button asks first; "Cancel" sends nothing; "Ok" sends the change of
// the selected row, and a change made is reported and reloads the list,
// while a refused one shows the bridge's reason and reloads nothing.
void TestWindowsScreens::machineActions()
{
    QFETCH(QStringList, path);
    QFETCH(QString, row);
    QFETCH(int, button);
    QFETCH(QString, prompt);
    QFETCH(QString, type);
    QFETCH(QString, method);
    QFETCH(QStringList, parameters);
    QFETCH(QString, reply);

    MainCollectionViewController *screen = m_windows.openHome();
    QVERIFY(screen);
    for (const QString &step : path)
        QVERIFY2((screen = m_windows.open(step)), qPrintable(step));
    // The list's own load request, kept so the reload after a successful change can be compared
    // with it in method and parameters.
    const BridgeDouble::Request load = m_demo.bridge()->http().requests().last();
    QVERIFY(m_windows.select(screen, row));

    BridgeDouble &http = m_demo.bridge()->http();
    // Answer 0 is Cancel and 1 is Ok, the button order checked below. Cancel runs first, so the
    // same button is pressed a second time for Ok.
    for (const int answer : { 0, 1 }) {
        // Cleared on each pass, so after the Ok pass only requests caused by Ok remain, and the
        // reload counts below start from zero.
        http.clearRequests();
        QVERIFY(ModuleWindow::press(screen, button));
        QCOMPARE(ModuleWindow::messages(), QStringList { "Confirmation: " + prompt });
        const Alert *alert = AlertCenter::instance()->lastAlert();
        QCOMPARE(alert->buttons, QStringList({ "Cancel", "Ok" }));
        // The alert is tagged with the pressed button's code.
        QCOMPARE(alert->tag, button);
        QVERIFY(ModuleWindow::answer(prompt, answer));
        if (answer == 0) {
            // Nothing goes out, at once or later.
            QVERIFY(ModuleWindow::loaded(screen, screen->grid()->model()->rowCount()));
            QVERIFY(http.requests().isEmpty());
        }
    }
    // The change goes out asynchronously after Ok, so this polls until a request with the row's
    // type and method shows up.
    QTRY_VERIFY(!http.requestsFor(type, method).isEmpty());
    const QList<BridgeDouble::Request> sent = http.requestsFor(type, method);
    QCOMPARE(sent.size(), 1);
    // Actions are plain requests, unlike the matrix requests that screens load with.
    QVERIFY(!sent.first().isMatrix());
    QJsonArray expected { BridgeCaller::AppToken() };
    for (const QString &parameter : parameters)
        expected.append(parameter);
    QCOMPARE(sent.first().parameters(), expected);

    // Waits for the outcome to be shown, whichever it is.
    QTRY_VERIFY(!ModuleWindow::messages().isEmpty());
    // Refused: one error alert, the screen left as it was, and no request for the list's load
    // method since Ok.
    if (reply.isNull()) {
        QCOMPARE(errorAlerts().size(), 1);
        QVERIFY(ModuleWindow::loaded(screen, screen->grid()->model()->rowCount()));
        QCOMPARE(http.requestsFor(load.type(), load.method()).size(), 0);
        return;
    }
    QCOMPARE(ModuleWindow::messages(), QStringList { "Information: " + reply });
    // Accepted: the information message, then exactly one reload with the same parameters as the
    // original load.
    QTRY_COMPARE(http.requestsFor(load.type(), load.method()).size(), 1);
    QCOMPARE(http.requestsFor(load.type(), load.method()).first().parameters(), load.parameters());
}

// Without a selected row an action asks nothing and sends nothing.
void TestWindowsScreens::actionNeedsARow()
{
    MainCollectionViewController *screen = m_windows.openHome();
    QVERIFY(screen);
    // The services list opens with no row selected.
    QVERIFY((screen = m_windows.open(QStringLiteral("Services"))));
    m_demo.bridge()->http().clearRequests();
    // Pressing Stop with nothing selected gives an information message instead of a confirmation.
    QVERIFY(ModuleWindow::press(screen, BUTTON_STOP));
    QCOMPARE(ModuleWindow::messages(), QStringList { "Information: Please select a Row." });
    QVERIFY(m_demo.bridge()->http().requests().isEmpty());
}

// The event log of a fixed moment asks for the day before; "Today" in the
// calendar, then Done, loads it again from the present moment.
void TestWindowsScreens::eventLogDate()
{
    MainCollectionViewController *screen = m_windows.openHome();
    // The event-logs menu is opened first and its requests cleared, so only the System log's load
    // is counted.
    QVERIFY(screen && m_windows.open(QStringLiteral("EventLogs")));
    BridgeDouble &http = m_demo.bridge()->http();
    http.clearRequests();
    QVERIFY((screen = m_windows.open(QStringLiteral("System"))));
    const QString systemLog = type("EventLogs");
    QList<BridgeDouble::Request> sent
        = http.requestsFor(systemLog, QStringLiteral("GetEventLogs"));
    QCOMPARE(sent.size(), 1);
    // The start is one day before the fixed moment, to the minute.
    QCOMPARE(sent.first().parameters(),
        QJsonArray({ BridgeCaller::AppToken(), "System", "2024/03/01 14:05" }));
    // The entries since then, newest first.
    QVERIFY(screen->grid()->model()->rowCount() > 0);

    QVERIFY(ModuleWindow::press(screen, BUTTON_CALENDAR));
    // The date picker belongs to the Windows data controller rather than to the screen, hence the
    // cast.
    auto *controller = qobject_cast<WindowsBridgeDataController *>(screen->dataController());
    QVERIFY(controller);
    // Guarded, because the picker may be deleted once dismissed; the last check accepts a null
    // pointer.
    QPointer<ActionSheetDatePicker> picker
        = qobject_cast<ActionSheetDatePicker *>(controller->datePicker());
    QVERIFY(picker);
    QTRY_VERIFY(picker->isViewLoaded() && picker->view()->isVisible());
    // The picker opens at the date the log currently starts from, one day before the fixed moment.
    QCOMPARE(picker->date(), Now.addDays(-1));
    const QList<QPushButton *> buttons = picker->buttons();
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("Today"));
    QCOMPARE(buttons.at(1)->text(), QStringLiteral("Yesterday"));
    // Today only sets the picker's date: the request count stays at one until the third button is
    // clicked.
    QTest::mouseClick(buttons.at(0), Qt::LeftButton);
    QVERIFY(http.requestsFor(systemLog, QStringLiteral("GetEventLogs")).size() == 1);
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);

    // The reload goes out asynchronously, so this polls for the second request.
    QTRY_COMPARE(http.requestsFor(systemLog, QStringLiteral("GetEventLogs")).size(), 2);
    sent = http.requestsFor(systemLog, QStringLiteral("GetEventLogs"));
    // The start is now the fixed moment itself, to the minute, instead of a day earlier.
    QCOMPARE(sent.last().parameters(),
        QJsonArray({ BridgeCaller::AppToken(), "System", "2024/03/02 14:05" }));
    // With the start at the present moment, the screen is expected to hold zero rows.
    QVERIFY(ModuleWindow::loaded(screen, 0));
    QTRY_VERIFY(!picker || !picker->view()->isVisible());
}

// QTEST_MAIN supplies main(), creating the application object that widgets need and running every
// private slot as a test.
QTEST_MAIN(TestWindowsScreens)
#include "tst_windowsscreens.moc"
