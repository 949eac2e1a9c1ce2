/*
 * Checks the demo bridge's Windows service by sending it the same single and table calls the app's
 * bridge client sends, then reading back what it answers and the state it leaves. Every test gets
 * a freshly started demo machine whose clock is fixed at Now. Each test logs in first, and a call
 * made before the login is refused. The helpers single and list turn the asynchronous BridgeCaller
 * replies into optional values, and cell picks one value out of a returned table. A message
 * handler installed once for the whole run collects the demo bridge's log lines into demoLog, and
 * init empties it before each test.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "bridge/BridgeCaller.h"
#include "bridge/RequestTable.h"
#include "bridge/StringEncryption.h"
#include "core/Preferences.h"
#include "demo/windows/WindowsDemoService.h"
#include "platform/AlertCenter.h"
#include "support/DemoWindows.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"

#include <QNetworkProxy>

#include <memory>
#include <optional>

namespace {

// The demo machine's fixed moment: event logs are seeded for the week before.
const QDateTime Now(QDate(2024, 3, 2), QTime(14, 5, 30));
// The same moment as Now, in the text form the replies use for TimeGenerated and PasswordLastSet;
// the tests compare it to those values character for character.
const QString NowText = QStringLiteral("2024/03/02 14:05:30");

// Distinguished names of the users seeded in DEMO, sent as parameters to directory calls; one data
// row sends BobDn in small letters to show that DN matching ignores case.
const QString AliceDn = QStringLiteral("CN=Alice Adams,CN=Users,DC=demo,DC=local");
const QString BobDn = QStringLiteral("CN=Bob Brown,CN=Users,DC=demo,DC=local");
const QString CarolDn = QStringLiteral("CN=Carol Clark,CN=Users,DC=demo,DC=local");
// Group DNs sent to AddRemoveUserToGroup; directoryChanges gets the bare group name back from them
// by cutting off the leading "CN=" part.
const QString DevelopersDn = QStringLiteral("CN=Developers,CN=Users,DC=demo,DC=local");
const QString HelpdeskDn = QStringLiteral("CN=Helpdesk,CN=Users,DC=demo,DC=local");

// Maps a service name such as "Services" to the type name that BridgeCaller sends; single and list
// pass every service name through it.
QString type(const QString &service)
{
    return WindowsDemoService::serviceType(service);
}

// What the demo bridge logged since the last clear.
QStringList demoLog;
// The handler that was installed before captureDemoLog. Messages of other categories are forwarded
// to it, and cleanupTestCase puts it back.
QtMessageHandler previousHandler = nullptr;

// Keeps each message of the ostrada.demobridge category in demoLog and does not pass it on. Any
// other message goes to the previous handler, or is dropped when there was none.
void captureDemoLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "ostrada.demobridge")
        demoLog << message;
    else if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

// The demo bridge's Windows service over real HTTP, driven by the app's
// bridge client: its login, every list the module's screens load, every
// state change and directory change with the state it leaves, and what it
// refuses.
class TestWindowsDemo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void login_data();
    void login();
    void lists_data();
    void lists();
    void listRefusals_data();
    void listRefusals();
    void stateChanges_data();
    void stateChanges();
    void eventLogSinceADate();
    void directoryChanges_data();
    void directoryChanges();
    void directoryPasswords();
    void domainsAreApart();
    void paging();
    void otherSessionsRefused();
    void secretsNeverLogged();

private:
    // Returns the reply's single response even when it reports a failure, so callers read
    // Success() and Message() themselves; gives nullopt only when no reply arrives while waiting
    // or the reply has no single response.
    std::optional<SingleResponse> single(
        const QString &service, const QString &method, const QVariantList &parameters);
    // The first table of a paged call; the reply's message in *message.
    std::optional<ResponseTable> list(const QString &service, const QString &method,
        const QVariantList &parameters, QString *message = nullptr,
        const QVariantMap &properties = { { QStringLiteral("PageSize"), -1 } });
    // The value of `column` in the row whose `key` column holds `keyValue`;
    // null when there is no such row.
    static QString cell(const ResponseTable &table, const QString &key, const QString &keyValue,
        const QString &column);

    // Set up once per run in initTestCase and renewed at the start of each test, before a new
    // delegate is created.
    FreshAppRoot m_appRoot;
    // Recreated in init and destroyed in cleanup, so each test starts with a new delegate holding
    // new Preferences.
    std::unique_ptr<OstradaAppDelegate> m_app;
    // The demo machine and its bridge, started in init and stopped in cleanup, so seeded state
    // never carries over from one test to the next.
    DemoWindows m_demo;
    // Passed as the delegate of every BridgeCaller call in this file.
    SilentDelegate m_delegate;
};

void TestWindowsDemo::initTestCase()
{
    // The bridge client's HTTP requests go straight to the demo bridge, with no system proxy in
    // between.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // Installed before any test runs, so every demo-bridge line logged in any test ends up in
    // demoLog.
    previousHandler = qInstallMessageHandler(captureDemoLog);
    QVERIFY(m_appRoot.setUp(QStringLiteral("tst_windowsdemo")));
    // The module's login, as the bridge client sends it.
    registerWindowsModule();
}

void TestWindowsDemo::init()
{
    // A failure here fails only the current test; a failed setUp in initTestCase ends the whole
    // run.
    QVERIFY(m_appRoot.renew());
    m_app = std::make_unique<OstradaAppDelegate>();
    m_app->setCurrentPreferences(new Preferences);
    // The demo's clock always returns Now. Anything it timestamps, such as a new event entry or
    // PasswordLastSet, therefore reads exactly NowText.
    QVERIFY(m_demo.start([] { return Now; }));
    // Both tokens are cleared so no login from an earlier test carries over. Each test opens its
    // own session through use() or logInToMachine().
    BridgeCaller::setToken(QString());
    BridgeCaller::setAppToken(QString());
    // Emptied so that secretsNeverLogged inspects only the lines its own calls produced.
    demoLog.clear();
}

void TestWindowsDemo::cleanup()
{
    // Alerts are dismissed so that alertTexts() in the next test sees only that test's alerts:
    // lists expects none and listRefusals expects exactly one.
    AlertCenter::instance()->dismissAll();
    // The demo is stopped before the delegate that talked to it is destroyed.
    m_demo.stop();
    m_app.reset();
}

void TestWindowsDemo::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

std::optional<SingleResponse> TestWindowsDemo::single(
    const QString &service, const QString &method, const QVariantList &parameters)
{
    QVariantList sent = parameters;
    BridgeResponsePtr reply;
    // The callback stores the reply, and `this` is passed along with the callback. waitUntil keeps
    // waiting until the reply is set and returns false if it never arrives.
    BridgeCaller::InvokeAppSingle(type(service), method, sent, &m_delegate, this,
        [&reply](const BridgeResponsePtr &r) { reply = r; });
    if (!waitUntil([&reply] { return reply != nullptr; }) || !reply->singleResponse())
        return std::nullopt;
    // The response is copied out, so the optional no longer depends on the reply object.
    return *reply->singleResponse();
}

std::optional<ResponseTable> TestWindowsDemo::list(const QString &service, const QString &method,
    const QVariantList &parameters, QString *message, const QVariantMap &properties)
{
    QVariantList sent = parameters;
    BridgeResponsePtr reply;
    // The extra properties go with the call. The declared default, a PageSize of -1, is what every
    // list call sends except the ones made by paging.
    BridgeCaller::InvokeAppMatrix(type(service), method, properties, sent, &m_delegate, this,
        [&reply](const BridgeResponsePtr &r) { reply = r; });
    if (!waitUntil([&reply] { return reply != nullptr; }) || !reply->matrixResponse())
        return std::nullopt;
    const MatrixResponse &response = *reply->matrixResponse();
    // The message is filled in before the success check. That is how refusal tests get the reason
    // even though the function then returns nullopt.
    if (message)
        *message = response.Message();
    // A reported failure and a successful reply with no tables both give nullopt; only the first
    // table of a reply is ever returned.
    if (!response.Success() || response.Tables().isEmpty())
        return std::nullopt;
    return response.Tables().first();
}

QString TestWindowsDemo::cell(
    const ResponseTable &table, const QString &key, const QString &keyValue, const QString &column)
{
    // Scans the rows in order; the first row whose key column matches wins.
    for (const ResponseRow &row : table.Rows()) {
        if (row.GetColumnValue(key, table.Columns()).toString() == keyValue) {
            const QVariant value = row.GetColumnValue(column, table.Columns());
            // A null cell becomes an empty, non-null string, so a null result means only that no
            // row matched. directoryPasswords checks isNull() this way to confirm that "dora" does
            // not exist yet.
            return value.isNull() ? QStringLiteral("") : value.toString();
        }
    }
    return QString();
}

void TestWindowsDemo::login_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("password"); // null: the demo data's
    QTest::addColumn<QString>("directory"); // null: refused
    // Empty for every row that logs in; only the refused rows name the message they expect.
    QTest::addColumn<QString>("refusal");

    // With no password given, the machine keeps the password it was made with, so every row except
    // the last logs in.
    QTest::newRow("DEMO") << "DEMO" << QString() << "DEMO" << QString();
    // The domain's DNS name is accepted without regard to case and resolves to the short domain
    // name DEMO.
    QTest::newRow("DEMO's DNS name, in capitals")
        << "DEMO.LOCAL" << QString() << "DEMO" << QString();
    QTest::newRow("LAB, in small letters") << "lab" << QString() << "LAB" << QString();
    QTest::newRow("the machine's own name: a local login")
        << "DEMO-PC" << QString() << "" << QString();
    QTest::newRow("an unknown domain")
        << "ELSEWHERE" << QString() << QString()
        << "Login failed: DEMO-PC knows no domain \"ELSEWHERE\" (DEMO, LAB, or DEMO-PC for a "
           "local account).";
    // A password given in the row replaces the machine's own, and this one does not match.
    QTest::newRow("a wrong password")
        << "DEMO"
        << "windows-dem0" << QString() << DemoBridge::loginFailedMessage();
}

void TestWindowsDemo::login()
{
    QFETCH(QString, domain);
    QFETCH(QString, password);
    QFETCH(QString, directory);
    QFETCH(QString, refusal);
    // use() must succeed before the Windows login is sent. On its own it opens no Windows session,
    // as otherSessionsRefused shows.
    QVERIFY(m_demo.use());
    const std::unique_ptr<Server> server = DemoWindows::machine(domain);
    // The password is stored in encrypted form, as the client would hold it.
    if (!password.isNull())
        server->setPassword(CryptoHelper::encrypt(password));

    BridgeResponsePtr reply;
    BridgeCaller::GetWindowsToken(
        server.get(), &m_delegate, this, [&reply](const BridgeResponsePtr &r) { reply = r; });
    // Waits until the asynchronous GetWindowsToken reply has arrived with a single response.
    QTRY_VERIFY(reply && reply->singleResponse());
    const SingleResponse &response = *reply->singleResponse();
    // Success is expected exactly when the row's directory is non-null, so the local-login row,
    // whose directory is "", counts as a success.
    QCOMPARE(response.Success(), !directory.isNull());
    if (directory.isNull()) {
        QCOMPARE(response.Message(), refusal);
        return;
    }
    // The first row of a successful login names the session, which is then looked up directly in
    // the demo bridge.
    const DemoBridge::Session *session
        = m_demo.bridge()->session(response.Rows().value(0).toString());
    QVERIFY(session);
    // Whatever domain was given, the session records server type 6 and the machine's own name.
    // Only the directory differs: "DEMO", "LAB" or "".
    QCOMPARE(session->serverType, 6);
    QCOMPARE(session->server, QStringLiteral("DEMO-PC"));
    QCOMPARE(session->database, directory);
}

void TestWindowsDemo::lists_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("parameters");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns"); // the first ones, in order
    QTest::addColumn<QString>("key"); // a row with this first column's value...
    QTest::addColumn<QString>("column"); // ... has this column's value
    QTest::addColumn<QString>("value");

    // Every list row is checked against a freshly seeded demo, so the expected values are the
    // seeded ones, not the results of state changes.
    QTest::newRow("services") << "Services"
                              << "GetServices" << QVariantList() << "Services"
                              << QStringList { "Name", "DisplayName", "Status" } << "Spooler"
                              << "Status"
                              << "Running";
    QTest::newRow("processes") << "Processes"
                               << "GetAllProcesses" << QVariantList() << "Processes"
                               << QStringList { "Name", "Id" } << "lsass.exe"
                               << "Id"
                               << "676";
    QTest::newRow("application pools")
        << "ApplicationPools"
        << "GetApplicationPools" << QVariantList() << "ApplicationPools"
        << QStringList { "Name", "State" } << "StagingPool"
        << "State"
        << "Stopped";
    // The checked column does not have to be among the leading columns; here Bindings comes after
    // Name, Id and State.
    QTest::newRow("sites") << "Sites"
                           << "GetSites" << QVariantList() << "Sites"
                           << QStringList { "Name", "Id", "State" } << "Default Web Site"
                           << "Bindings"
                           << "http *:80:";
    // GetApplications needs a site's name as its parameter; its table is named Applications and is
    // keyed by Path.
    QTest::newRow("a site's applications")
        << "Sites"
        << "GetApplications" << QVariantList { "Intranet" } << "Applications"
        << QStringList { "Path", "ApplicationPool" } << "/wiki"
        << "PhysicalPath"
        << "D:\\Sites\\Wiki";
    QTest::newRow("built-in groups") << "ActiveDirectory"
                                     << "GetBuiltIn" << QVariantList() << "BuiltIn"
                                     << QStringList { "Name", "DN" } << "Administrators"
                                     << "DN"
                                     << "CN=Administrators,CN=Builtin,DC=demo,DC=local";
    QTest::newRow("groups") << "ActiveDirectory"
                            << "GetGroups" << QVariantList() << "Groups"
                            << QStringList { "Name", "DN" } << "Developers"
                            << "DN" << DevelopersDn;
    QTest::newRow("computers") << "ActiveDirectory"
                               << "GetComputers" << QVariantList() << "Computers"
                               << QStringList { "Name", "DN" } << "DEMO-WS02"
                               << "State"
                               << "Stopped";
    // The users table is checked twice, for Bob's lock flag and for Carol's active flag, which the
    // directoryChanges rows then change.
    QTest::newRow("users") << "ActiveDirectory"
                           << "GetUsers" << QVariantList() << "Users"
                           << QStringList { "Name", "DN" } << "Bob Brown"
                           << "IsLocked"
                           << "Yes";
    QTest::newRow("users, active")
        << "ActiveDirectory"
        << "GetUsers" << QVariantList() << "Users" << QStringList { "Name", "DN" } << "Carol Clark"
        << "IsActive"
        << "No";
    // The parameter is a user's DN, and each returned row names one group of that user under
    // Group.
    QTest::newRow("a user's groups") << "ActiveDirectory"
                                     << "GetUserMemberof" << QVariantList { AliceDn } << "MemberOf"
                                     << QStringList { "Group", "DN" } << "Developers"
                                     << "DN" << DevelopersDn;
    QTest::newRow("Hyper-V machines")
        << "HyperVisor"
        << "GetVirtualMachines" << QVariantList() << "VirtualMachines"
        << QStringList { "Name", "State" } << "test01"
        << "State"
        << "Saved";
    // ESX guests are keyed by guest name, while the Path column holds the .vmx path that
    // ChangeGuestState takes.
    QTest::newRow("ESX guests") << "VmxHost"
                                << "GetVirtualMachines" << QVariantList() << "VirtualMachines"
                                << QStringList { "Guest", "Path" } << "mail01"
                                << "Path"
                                << "[datastore1] mail01/mail01.vmx";
    // A null key skips the cell check, so only the table name (the log's name), the leading
    // columns and a non-empty row list are checked, from midnight of Now's day.
    QTest::newRow("an event log") << "EventLogs"
                                  << "GetEventLogs"
                                  << QVariantList { "Application", "2024/03/02 00:00" }
                                  << "Application"
                                  << QStringList { "Index", "EntryType", "TimeGenerated" }
                                  << QString() << QString() << QString();
}

void TestWindowsDemo::lists()
{
    QFETCH(QString, service);
    QFETCH(QString, method);
    QFETCH(QVariantList, parameters);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QString, key);
    QFETCH(QString, column);
    QFETCH(QString, value);
    // logInToMachine returns the app token and an empty string when the login fails.
    QVERIFY(!m_demo.logInToMachine().isEmpty());

    QString message;
    const std::optional<ResponseTable> result = list(service, method, parameters, &message);
    // On failure, the bridge's message becomes the test's failure text.
    QVERIFY2(result, qPrintable(message));
    QCOMPARE(result->Name(), table);
    QVERIFY(!result->Rows().isEmpty());
    QStringList names;
    for (const ResponseColumn &each : result->Columns())
        names << each.Name();
    // Only the leading columns are compared, so a list may carry more columns after them.
    QCOMPARE(names.mid(0, columns.size()), columns);
    if (!key.isNull())
        QCOMPARE(cell(*result, columns.first(), key, column), value);
    // A successful load raises no alert.
    QVERIFY(alertTexts().isEmpty());
}

void TestWindowsDemo::listRefusals_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("parameters");
    QTest::addColumn<QString>("message");

    QTest::newRow("an unknown site")
        << "Sites"
        << "GetApplications" << QVariantList { "Nowhere" } << "No site is named \"Nowhere\".";
    // With no parameter at all, the refusal names the missing site's name.
    QTest::newRow("no site") << "Sites"
                             << "GetApplications" << QVariantList()
                             << "GetApplications expects the site's name after the token (the "
                                "site's name is missing or not a text).";
    // Only the English log names exist, and the refusal lists the three logs the machine has.
    QTest::newRow("a translated log name")
        << "EventLogs"
        << "GetEventLogs" << QVariantList { "Anwendung", "2024/03/01 14:05" }
        << "The event log \"Anwendung\" does not exist on DEMO-PC (it has Application, System "
           "and Security).";
    // Dates must have exactly the form yyyy/MM/dd HH:mm, as every accepted date in this file does.
    QTest::newRow("a date of another form")
        << "EventLogs"
        << "GetEventLogs" << QVariantList { "System", "01.03.2024 14:05" }
        << "The date \"01.03.2024 14:05\" is not of the form yyyy/MM/dd HH:mm.";
    QTest::newRow("an unknown user's groups")
        << "ActiveDirectory"
        << "GetUserMemberof" << QVariantList { "CN=Nobody,CN=Users,DC=demo,DC=local" }
        << "No user of DEMO has the name \"CN=Nobody,CN=Users,DC=demo,DC=local\".";
}

// A list asked for wrongly fails with a reason, shown as the bridge's error.
void TestWindowsDemo::listRefusals()
{
    QFETCH(QString, service);
    QFETCH(QString, method);
    QFETCH(QVariantList, parameters);
    QFETCH(QString, message);
    QVERIFY(!m_demo.logInToMachine().isEmpty());

    QString answer;
    // The refusal reaches the caller as the reply's message, and the bridge client also raises it
    // as an alert.
    QVERIFY(!list(service, method, parameters, &answer));
    QCOMPARE(answer, message);
    // Exactly one alert, its text being the message prefixed with "Error: ".
    QCOMPARE(alertTexts(), QStringList { QStringLiteral("Error: ") + message });
}

void TestWindowsDemo::stateChanges_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("parameters");
    QTest::addColumn<QString>("refusal"); // null: made
    // Then the list that shows the state, the row's key and the state shown.
    QTest::addColumn<QString>("listService");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("state");

    const QString services = QStringLiteral("Services");
    QTest::newRow("stop a running service")
        << services << "ChangeServiceStatus" << QVariantList { "Spooler", "Stop" } << QString()
        << services << "Spooler"
        << "Status"
        << "Stopped";
    // Each row runs against a newly seeded demo, so wuauserv is stopped here and in the next row
    // regardless of what any other row did.
    QTest::newRow("stop a stopped service")
        << services << "ChangeServiceStatus" << QVariantList { "wuauserv", "Stop" }
        << "The service 'Windows Update' has not been started." << services << "wuauserv"
        << "Status"
        << "Stopped";
    QTest::newRow("start a stopped service")
        << services << "ChangeServiceStatus" << QVariantList { "wuauserv", "Start" } << QString()
        << services << "wuauserv"
        << "Status"
        << "Running";
    // A refusal leaves the service where it was, so the following load still shows it as Stopped.
    QTest::newRow("start a disabled service")
        << services << "ChangeServiceStatus" << QVariantList { "RemoteRegistry", "Start" }
        << "The service 'Remote Registry' cannot be started because it is disabled." << services
        << "RemoteRegistry"
        << "Status"
        << "Stopped";
    QTest::newRow("pause a service that can pause")
        << services << "ChangeServiceStatus" << QVariantList { "W3SVC", "Pause" } << QString()
        << services << "W3SVC"
        << "Status"
        << "Paused";
    QTest::newRow("pause a service that cannot")
        << services << "ChangeServiceStatus" << QVariantList { "Spooler", "Pause" }
        << "The service 'Print Spooler' cannot be paused." << services << "Spooler"
        << "Status"
        << "Running";
    QTest::newRow("restart a service")
        << services << "ChangeServiceStatus" << QVariantList { "Spooler", "Restart" } << QString()
        << services << "Spooler"
        << "Status"
        << "Running";
    // Only Start, Stop, Pause and Restart are accepted as service actions; any other word is
    // refused by name.
    QTest::newRow("suspend a service")
        << services << "ChangeServiceStatus" << QVariantList { "Spooler", "Suspend" }
        << "A service can be started, stopped, paused or restarted, not \"Suspend\"." << services
        << "Spooler"
        << "Status"
        << "Running";
    // An unknown name changes nothing, and Spooler is checked as a sample of that.
    QTest::newRow("an unknown service")
        << services << "ChangeServiceStatus" << QVariantList { "Nope", "Stop" }
        << "Cannot find any service with service name 'Nope'." << services << "Spooler"
        << "Status"
        << "Running";

    const QString sites = QStringLiteral("Sites");
    QTest::newRow("start a stopped site")
        << sites << "ChangeStatus" << QVariantList { "Staging", "Start" } << QString() << sites
        << "Staging"
        << "State"
        << "Started";
    QTest::newRow("restart a site")
        << sites << "ChangeStatus" << QVariantList { "Default Web Site", "Restart" } << QString()
        << sites << "Default Web Site"
        << "State"
        << "Started";
    QTest::newRow("stop a stopped site")
        << sites << "ChangeStatus" << QVariantList { "Staging", "Stop" }
        << "The site 'Staging' is already stopped." << sites << "Staging"
        << "State"
        << "Stopped";

    const QString pools = QStringLiteral("ApplicationPools");
    QTest::newRow("stop a pool") << pools << "ChangeStatus"
                                 << QVariantList { "DefaultAppPool", "Stop" } << QString() << pools
                                 << "DefaultAppPool"
                                 << "State"
                                 << "Stopped";
    QTest::newRow("recycle a stopped pool")
        << pools << "ChangeStatus" << QVariantList { "StagingPool", "Recycle" }
        << "The application pool 'StagingPool' is stopped: start it first." << pools
        << "StagingPool"
        << "State"
        << "Stopped";

    const QString directory = QStringLiteral("ActiveDirectory");
    // The change goes to the Computer service, but the resulting state is read from the
    // ActiveDirectory list of computers.
    QTest::newRow("shut a computer down")
        << "Computer"
        << "ChangeMachineState" << QVariantList { "DEMO-WS01", "Stop" } << QString() << directory
        << "DEMO-WS01"
        << "State"
        << "Stopped";
    QTest::newRow("restart a computer that is off")
        << "Computer"
        << "ChangeMachineState" << QVariantList { "DEMO-WS02", "Restart" }
        << "DEMO-WS02 is not running." << directory << "DEMO-WS02"
        << "State"
        << "Stopped";

    const QString hyperV = QStringLiteral("HyperVisor");
    QTest::newRow("shut a Hyper-V machine down")
        << hyperV << "ChangeVirtualMachineState" << QVariantList { "web01", "ShutDown" }
        << QString() << hyperV << "web01"
        << "State"
        << "Off";
    // Hyper-V actions use names such as ShutDown, Enabled and Suspended, while the list reports
    // states such as Off, Running and Saved.
    QTest::newRow("start a saved Hyper-V machine")
        << hyperV << "ChangeVirtualMachineState" << QVariantList { "test01", "Enabled" }
        << QString() << hyperV << "test01"
        << "State"
        << "Running";
    QTest::newRow("suspend a Hyper-V machine")
        << hyperV << "ChangeVirtualMachineState" << QVariantList { "db01", "Suspended" }
        << QString() << hyperV << "db01"
        << "State"
        << "Saved";
    QTest::newRow("pause a Hyper-V machine that is off")
        << hyperV << "ChangeVirtualMachineState" << QVariantList { "build01", "Paused" }
        << "'build01' is not running: only a running machine can be paused." << hyperV << "build01"
        << "State"
        << "Off";

    const QString esx = QStringLiteral("VmxHost");
    // An ESX guest is addressed by its .vmx path but found in the list by guest name; its states
    // keep ESX's own spelling, such as poweredOn.
    QTest::newRow("power an ESX guest on")
        << esx << "ChangeGuestState"
        << QVariantList { "[datastore2] legacy01/legacy01.vmx", "Enabled" } << QString() << esx
        << "legacy01"
        << "State"
        << "poweredOn";
    QTest::newRow("power an ESX guest off")
        << esx << "ChangeGuestState"
        << QVariantList { "[datastore1] mail01/mail01.vmx", "Disabled" } << QString() << esx
        << "mail01"
        << "State"
        << "poweredOff";
    QTest::newRow("suspend a suspended ESX guest")
        << esx << "ChangeGuestState"
        << QVariantList { "[datastore2] kiosk01/kiosk01.vmx", "Suspended" }
        << "'kiosk01' is not powered on: only a running guest can be suspended." << esx
        << "kiosk01"
        << "State"
        << "suspended";
}

// A change the machine makes is shown by the next load; one it refuses
// changes nothing and says why.
void TestWindowsDemo::stateChanges()
{
    QFETCH(QString, service);
    QFETCH(QString, method);
    QFETCH(QVariantList, parameters);
    QFETCH(QString, refusal);
    QFETCH(QString, listService);
    QFETCH(QString, key);
    QFETCH(QString, column);
    QFETCH(QString, state);
    QVERIFY(!m_demo.logInToMachine().isEmpty());

    // A refusal still gives a reply; only a missing reply fails this check.
    const std::optional<SingleResponse> reply = single(service, method, parameters);
    QVERIFY(reply);
    QCOMPARE(reply->Success(), refusal.isNull());
    if (refusal.isNull()) {
        // A change the machine makes answers with exactly one non-empty row.
        QCOMPARE(reply->Rows().size(), 1);
        QVERIFY(!reply->Rows().first().toString().isEmpty());
    } else {
        QCOMPARE(reply->Message(), refusal);
    }

    // Maps each listService to the list that shows its state. ActiveDirectory maps to GetComputers
    // because computers are the only directory objects whose state these rows change.
    const QMap<QString, QString> listMethods {
        { QStringLiteral("Services"), QStringLiteral("GetServices") },
        { QStringLiteral("Sites"), QStringLiteral("GetSites") },
        { QStringLiteral("ApplicationPools"), QStringLiteral("GetApplicationPools") },
        { QStringLiteral("ActiveDirectory"), QStringLiteral("GetComputers") },
        { QStringLiteral("HyperVisor"), QStringLiteral("GetVirtualMachines") },
        { QStringLiteral("VmxHost"), QStringLiteral("GetVirtualMachines") },
    };
    const std::optional<ResponseTable> after
        = list(listService, listMethods.value(listService), {});
    QVERIFY(after);
    // The row is found through the list's first column: Name for services, sites, pools, computers
    // and Hyper-V machines, and Guest for ESX.
    const QString keyColumn = after->Columns().first().Name();
    QCOMPARE(cell(*after, keyColumn, key, column), state);
}

// The entries of a log written since the date sent, newest first; a change
// of the machine writes its own entry, dated by the machine's clock.
void TestWindowsDemo::eventLogSinceADate()
{
    QVERIFY(!m_demo.logInToMachine().isEmpty());
    // Entries from one day before Now, 2024/03/01 14:05, onward.
    const std::optional<ResponseTable> day
        = list(QStringLiteral("EventLogs"), QStringLiteral("GetEventLogs"),
            { QStringLiteral("System"), QStringLiteral("2024/03/01 14:05") });
    QVERIFY(day);
    const QVariantList times = day->GetRowsForColumn(QStringLiteral("TimeGenerated"));
    // The seeded System log has at least five entries in that day.
    QVERIFY(times.size() >= 5);
    for (qsizetype i = 0; i < times.size(); ++i) {
        // Plain string comparison works because the zero-padded form sorts as time does;
        // "2024/03/01 14:05:12" sorts at or after "2024/03/01 14:05" because the shorter string is
        // its prefix.
        QVERIFY(times.at(i).toString() >= QLatin1String("2024/03/01 14:05"));
        if (i > 0)
            QVERIFY(times.at(i - 1).toString() >= times.at(i).toString());
    }
    const std::optional<ResponseTable> week
        = list(QStringLiteral("EventLogs"), QStringLiteral("GetEventLogs"),
            { QStringLiteral("system"), QStringLiteral("2024/02/20 00:00") });
    QVERIFY(week);
    QVERIFY(week->Rows().size() > day->Rows().size());

    // Nothing yet since the present minute; a stopped service writes to System.
    const QVariantList sinceNow { QStringLiteral("System"), QStringLiteral("2024/03/02 14:05") };
    std::optional<ResponseTable> recent
        = list(QStringLiteral("EventLogs"), QStringLiteral("GetEventLogs"), sinceNow);
    QVERIFY(recent);
    QCOMPARE(recent->Rows().size(), 0);
    // Stopping Spooler writes exactly one entry to System, dated by the fixed clock.
    QVERIFY(single(QStringLiteral("Services"), QStringLiteral("ChangeServiceStatus"),
        { QStringLiteral("Spooler"), QStringLiteral("Stop") })
                ->Success());
    recent = list(QStringLiteral("EventLogs"), QStringLiteral("GetEventLogs"), sinceNow);
    QVERIFY(recent);
    QCOMPARE(recent->Rows().size(), 1);
    const ResponseRow &entry = recent->Rows().first();
    QCOMPARE(entry.GetColumnValue(QStringLiteral("TimeGenerated"), recent->Columns()).toString(),
        NowText);
    // The entry carries event ID 7036 and the service's display name in its message.
    QCOMPARE(entry.GetColumnValue(QStringLiteral("EventID"), recent->Columns()).toInt(), 7036);
    QCOMPARE(entry.GetColumnValue(QStringLiteral("Message"), recent->Columns()).toString(),
        QStringLiteral("The Print Spooler service entered the stopped state."));
}

void TestWindowsDemo::directoryChanges_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("parameters");
    QTest::addColumn<QString>("refusal"); // null: made
    // Then: the user's row of GetUsers ("Name" key), column and value; or,
    // with a null column, whether the user is in `group` (GetUserMemberof).
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("auditedEvent"); // 0: none

    // Each row starts from a newly seeded DEMO directory, where Carol is disabled, Bob is locked
    // and Alice is active.
    QTest::newRow("enable a disabled user")
        << "ChangeUserState" << QVariantList { CarolDn, "Yes" } << QString() << "Carol Clark"
        << "IsActive"
        << "Yes" << 4722;
    QTest::newRow("disable an active user")
        << "ChangeUserState" << QVariantList { AliceDn, "No" } << QString() << "Alice Adams"
        << "IsActive"
        << "No" << 4725;
    // The state word is case-sensitive, unlike DNs; the refusal leaves Alice active and writes no
    // audit entry.
    QTest::newRow("a state neither Yes nor No")
        << "ChangeUserState" << QVariantList { AliceDn, "yes" }
        << "ChangeUserState takes \"Yes\" to enable and \"No\" to disable, not \"yes\"."
        << "Alice Adams"
        << "IsActive"
        << "Yes" << 0;
    QTest::newRow("unlock a locked user")
        << "UnlockUser" << QVariantList { BobDn } << QString() << "Bob Brown"
        << "IsLocked"
        << "No" << 4767;
    QTest::newRow("a user's DN in other letter case")
        << "UnlockUser" << QVariantList { BobDn.toLower() } << QString() << "Bob Brown"
        << "IsLocked"
        << "No" << 4767;
    // After removal no row has Name "Carol Clark", so cell returns null, which equals the row's
    // null value.
    QTest::newRow("remove a user")
        << "RemoveUser" << QVariantList { CarolDn } << QString() << "Carol Clark"
        << "Name" << QString() << 4726;
    QTest::newRow("remove the administrator")
        << "RemoveUser" << QVariantList { "CN=Administrator,CN=Users,DC=demo,DC=local" }
        << "The built-in Administrator account cannot be removed."
        << "Administrator"
        << "Name"
        << "Administrator" << 0;
    QTest::newRow("add to a group")
        << "AddRemoveUserToGroup" << QVariantList { CarolDn, DevelopersDn, "No" } << QString()
        << "Carol Clark" << QString() << "Developers" << 4728;
    QTest::newRow("add to a group twice")
        << "AddRemoveUserToGroup" << QVariantList { AliceDn, DevelopersDn, "No" }
        << "Alice Adams is already a member of Developers."
        << "Alice Adams" << QString() << "Developers" << 0;
    QTest::newRow("remove from a group")
        << "AddRemoveUserToGroup" << QVariantList { CarolDn, HelpdeskDn, "Yes" } << QString()
        << "Carol Clark" << QString() << QString() << 4729;
    // Removing Alice from a built-in group leaves her in Developers and is audited with its own
    // event ID.
    QTest::newRow("remove from a built-in group")
        << "AddRemoveUserToGroup"
        << QVariantList { AliceDn, "CN=Remote Desktop Users,CN=Builtin,DC=demo,DC=local", "Yes" }
        << QString() << "Alice Adams" << QString() << "Developers" << 4733;
    // Carol is seeded in Helpdesk but not in Developers, so this refusal is checked by her
    // unchanged Helpdesk membership.
    QTest::newRow("remove from a group the user is not in")
        << "AddRemoveUserToGroup" << QVariantList { CarolDn, DevelopersDn, "Yes" }
        << "Carol Clark is not a member of Developers."
        << "Carol Clark" << QString() << "Helpdesk" << 0;
    QTest::newRow("an unknown group")
        << "AddRemoveUserToGroup"
        << QVariantList { CarolDn, "CN=Nobody,CN=Users,DC=demo,DC=local", "No" }
        << "No group of DEMO has the name \"CN=Nobody,CN=Users,DC=demo,DC=local\"."
        << "Carol Clark" << QString() << "Helpdesk" << 0;
}

// A directory change shows in the next load and is audited in the Security
// log; one refused changes nothing.
void TestWindowsDemo::directoryChanges()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, parameters);
    QFETCH(QString, refusal);
    QFETCH(QString, user);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(int, auditedEvent);
    QVERIFY(!m_demo.logInToMachine().isEmpty());
    // The Security log's size is read directly from the demo machine before the call, to count
    // what the call adds.
    const qsizetype audited = m_demo.demoMachine().eventLog().size(QStringLiteral("Security"));

    const std::optional<SingleResponse> reply
        = single(QStringLiteral("ActiveDirectory"), method, parameters);
    QVERIFY(reply);
    QCOMPARE(reply->Success(), refusal.isNull());
    if (!refusal.isNull())
        QCOMPARE(reply->Message(), refusal);

    const std::optional<ResponseTable> users
        = list(QStringLiteral("ActiveDirectory"), QStringLiteral("GetUsers"), {});
    QVERIFY(users);
    // With a column given, the user's row is checked directly; otherwise the user's groups are
    // loaded through the DN from that row.
    if (!column.isNull()) {
        QCOMPARE(cell(*users, QStringLiteral("Name"), user, column), value);
    } else {
        const QString dn = cell(*users, QStringLiteral("Name"), user, QStringLiteral("DN"));
        const std::optional<ResponseTable> groups
            = list(QStringLiteral("ActiveDirectory"), QStringLiteral("GetUserMemberof"), { dn });
        QVERIFY(groups);
        const QVariantList names = groups->GetRowsForColumn(QStringLiteral("Group"));
        // A non-null value names a group the user must still be in after the call.
        if (!value.isNull())
            QVERIFY2(names.contains(value), qPrintable(value));
        if (method == QLatin1String("AddRemoveUserToGroup") && refusal.isNull()) {
            // Takes the group's bare name from its DN: "CN=Developers,CN=Users,DC=demo,DC=local"
            // gives "CN=Developers" as its first comma section, and mid(3) leaves "Developers".
            const QString changed
                = parameters.at(1).toString().section(QLatin1Char(','), 0, 0).mid(3);
            // For a made change, the group is expected among the names after an add ("No") and
            // gone after a removal ("Yes").
            QCOMPARE(names.contains(changed), parameters.at(2).toString() == QLatin1String("No"));
        }
    }

    // The window starts at 14:05 of Now's day, so it shows only entries written during this test.
    const std::optional<ResponseTable> security
        = list(QStringLiteral("EventLogs"), QStringLiteral("GetEventLogs"),
            { QStringLiteral("Security"), QStringLiteral("2024/03/02 14:05") });
    QVERIFY(security);
    // A made change adds exactly one Security entry and a refusal adds none, counted on the
    // machine and not just in the window.
    QCOMPARE(m_demo.demoMachine().eventLog().size(QStringLiteral("Security")),
        audited + (auditedEvent ? 1 : 0));
    if (auditedEvent) {
        // When audited, that one entry is the only one in the window and carries the row's event
        // ID.
        QCOMPARE(security->Rows().size(), 1);
        QCOMPARE(security->Rows()
                     .first()
                     .GetColumnValue(QStringLiteral("EventID"), security->Columns())
                     .toInt(),
            auditedEvent);
    }
}

// A password travels encrypted with the application token; the bridge
// keeps only the moment it was set.
void TestWindowsDemo::directoryPasswords()
{
    const QString appToken = m_demo.logInToMachine();
    QVERIFY(!appToken.isEmpty());
    const QString directory = QStringLiteral("ActiveDirectory");

    // Encrypted with another key (the bridge token): not read, nothing made.
    std::optional<SingleResponse> reply = single(directory, QStringLiteral("CreateUser"),
        { QStringLiteral("dora"), QStringLiteral("Dora"), QStringLiteral("Dunn"),
            StringEncryption::EncryptString(QStringLiteral("Pa55word"), BridgeCaller::Token()) });
    QVERIFY(reply);
    QVERIFY(!reply->Success());
    QCOMPARE(reply->Message(), WindowsDemoService::unreadablePasswordMessage());
    // An empty password is refused by the domain's policy.
    reply = single(directory, QStringLiteral("CreateUser"),
        { QStringLiteral("dora"), QStringLiteral("Dora"), QStringLiteral("Dunn"),
            StringEncryption::EncryptString(QStringLiteral(""), appToken) });
    QVERIFY(reply);
    QVERIFY(!reply->Success());
    QVERIFY(reply->Message().startsWith(QStringLiteral("The password does not meet")));
    // A logon name in use.
    reply = single(directory, QStringLiteral("CreateUser"),
        { QStringLiteral("ALICE"), QStringLiteral("Another"), QStringLiteral("Alice"),
            StringEncryption::EncryptString(QStringLiteral("Pa55word"), appToken) });
    QVERIFY(reply);
    QCOMPARE(
        reply->Message(), QStringLiteral("The logon name \"ALICE\" is already in use in DEMO."));
    std::optional<ResponseTable> users = list(directory, QStringLiteral("GetUsers"), {});
    QVERIFY(users);
    // None of the three refused calls created dora; no row has her logon name, so cell returns
    // null.
    QVERIFY(
        cell(*users, QStringLiteral("LogonName"), QStringLiteral("dora"), QStringLiteral("Name"))
            .isNull());

    reply = single(directory, QStringLiteral("CreateUser"),
        { QStringLiteral("dora"), QStringLiteral("Dora"), QStringLiteral("Dunn, Jr."),
            StringEncryption::EncryptString(QStringLiteral("Pa55word"), appToken) });
    QVERIFY(reply);
    QVERIFY2(reply->Success(), qPrintable(reply->Message()));
    users = list(directory, QStringLiteral("GetUsers"), {});
    QVERIFY(users);
    const QString dn
        = cell(*users, QStringLiteral("LogonName"), QStringLiteral("dora"), QStringLiteral("DN"));
    // The comma in the surname appears escaped with a backslash in the new user's DN.
    QCOMPARE(dn, QStringLiteral("CN=Dora Dunn\\, Jr.,CN=Users,DC=demo,DC=local"));
    QCOMPARE(
        cell(*users, QStringLiteral("DN"), dn, QStringLiteral("IsActive")), QStringLiteral("Yes"));
    // A new user starts active, with a PasswordLastSet value that is the fixed clock's moment.
    QCOMPARE(cell(*users, QStringLiteral("DN"), dn, QStringLiteral("PasswordLastSet")), NowText);
    const std::optional<ResponseTable> groups
        = list(directory, QStringLiteral("GetUserMemberof"), { dn });
    QVERIFY(groups);
    // A new user belongs to Domain Users and nothing else.
    QCOMPARE(groups->GetRowsForColumn(QStringLiteral("Group")),
        QVariantList { QStringLiteral("Domain Users") });

    // A new password for a user whose was set a month ago.
    QCOMPARE(cell(*users, QStringLiteral("DN"), BobDn, QStringLiteral("PasswordLastSet")),
        QStringLiteral("2024/02/01 14:05:30"));
    reply = single(directory, QStringLiteral("ChangeUserPassword"),
        { BobDn, StringEncryption::EncryptString(QStringLiteral("n3w-Secret"), appToken) });
    QVERIFY(reply && reply->Success());
    // A password sent in plain text is refused with the same message as one encrypted with the
    // wrong key.
    reply = single(
        directory, QStringLiteral("ChangeUserPassword"), { BobDn, QStringLiteral("n3w-Secret") });
    QVERIFY(reply);
    QCOMPARE(reply->Message(), WindowsDemoService::unreadablePasswordMessage());
    users = list(directory, QStringLiteral("GetUsers"), {});
    QVERIFY(users);
    // Only the first, successful change moved Bob's PasswordLastSet to NowText.
    QCOMPARE(
        cell(*users, QStringLiteral("DN"), BobDn, QStringLiteral("PasswordLastSet")), NowText);

    const std::optional<ResponseTable> security
        = list(QStringLiteral("EventLogs"), QStringLiteral("GetEventLogs"),
            { QStringLiteral("Security"), QStringLiteral("2024/03/02 14:05") });
    QVERIFY(security);
    QList<int> events;
    for (const QVariant &id : security->GetRowsForColumn(QStringLiteral("EventID")))
        events << id.toInt();
    // Newest first: the password reset comes before the account creation, and the refused calls
    // wrote nothing.
    QCOMPARE(events, QList<int>({ 4724, 4720 }));
    // The last, and therefore oldest, entry is the account creation, named with the domain and
    // logon name.
    QCOMPARE(security->GetRowsForColumn(QStringLiteral("Message")).last().toString(),
        QStringLiteral("A user account was created. Target Account: DEMO\\dora."));
}

// Each login manages its own domain's directory; a local login none, but
// the machine's other lists all the same.
void TestWindowsDemo::domainsAreApart()
{
    // Logs in with the LAB domain instead of the default one.
    QVERIFY(!m_demo.logInToMachine(QStringLiteral("LAB")).isEmpty());
    std::optional<ResponseTable> users
        = list(QStringLiteral("ActiveDirectory"), QStringLiteral("GetUsers"), {});
    QVERIFY(users);
    // The directory calls now reach LAB's users, and none of DEMO's appear.
    QVERIFY(users->GetRowsForColumn(QStringLiteral("Name")).contains(QStringLiteral("Dan Diaz")));
    QVERIFY(
        !users->GetRowsForColumn(QStringLiteral("Name")).contains(QStringLiteral("Alice Adams")));
    // DEMO's names mean nothing in LAB.
    const std::optional<SingleResponse> reply
        = single(QStringLiteral("ActiveDirectory"), QStringLiteral("UnlockUser"), { BobDn });
    QVERIFY(reply);
    // A DEMO DN is looked up among LAB's users and not found there.
    QCOMPARE(reply->Message(), QStringLiteral("No user of LAB has the name \"%1\".").arg(BobDn));

    // Logging in again, with the machine's own name, replaces the LAB session with a local one.
    QVERIFY(!m_demo.logInToMachine(QStringLiteral("DEMO-PC")).isEmpty());
    QString message;
    QVERIFY(!list(QStringLiteral("ActiveDirectory"), QStringLiteral("GetUsers"), {}, &message));
    QCOMPARE(message,
        QStringLiteral("DEMO-PC was logged in to with a local account, which manages no "
                       "directory: log in with the domain DEMO or LAB."));
    // The local login can still load the machine's services.
    QVERIFY(list(QStringLiteral("Services"), QStringLiteral("GetServices"), {}));
}

// Pages as the grid asks for them; filters and sorts are refused.
void TestWindowsDemo::paging()
{
    QVERIFY(!m_demo.logInToMachine().isEmpty());
    // Builds a request for the Services table with the given page, a page size of 4 and any
    // filters, and sends it under "Tables" along with a PageSize of 4.
    const auto pageOf
        = [this](qint64 page, const QList<Filter> &filters = {}, QString *message = nullptr) {
              RequestTable asked;
              asked.setName(QStringLiteral("Services"));
              asked.setPage(page);
              asked.setPageSize(4);
              asked.setFilters(filters);
              return list(QStringLiteral("Services"), QStringLiteral("GetServices"), {}, message,
                  { { QStringLiteral("PageSize"), 4 },
                      { QStringLiteral("Tables"), QVariantList { QVariant::fromValue(asked) } } });
          };
    // Nine services at four per page make three pages, and page 2 holds the fifth to eighth names
    // in order.
    std::optional<ResponseTable> page = pageOf(2);
    QVERIFY(page);
    QCOMPARE(qint64(page->CurrentPage()), qint64(2));
    QCOMPARE(qint64(page->TotalPages()), qint64(3)); // 9 services
    QCOMPARE(page->GetRowsForColumn(QStringLiteral("Name")),
        QVariantList({ "BITS", "Dhcp", "RemoteRegistry", "TermService" }));
    // A page past the end is moved to the last page, 3, which holds only the ninth service.
    page = pageOf(7);
    QVERIFY(page);
    QCOMPARE(qint64(page->CurrentPage()), qint64(3));
    QCOMPARE(page->GetRowsForColumn(QStringLiteral("Name")), QVariantList { "vmms" });

    Filter filter;
    filter.setColumn(QStringLiteral("Status"));
    filter.setOperator(QStringLiteral("Equal"));
    filter.setValue(QStringLiteral("Running"));
    QString message;
    // Any filter makes the list fail, and the reason comes back in message.
    QVERIFY(!pageOf(1, { filter }, &message));
    QCOMPARE(message,
        QStringLiteral(
            "The Windows machine neither filters nor sorts its lists: ask without them."));
}

// The bridge's own token opens no Windows session.
void TestWindowsDemo::otherSessionsRefused()
{
    // Only use(), so the session is the bridge's own and not a Windows one.
    QVERIFY(m_demo.use());
    QString message;
    QVERIFY(!list(QStringLiteral("Services"), QStringLiteral("GetServices"), {}, &message));
    QCOMPARE(message, WindowsDemoService::notWindowsMessage());
    // A state change is refused with the same message as a list.
    const std::optional<SingleResponse> reply
        = single(QStringLiteral("Services"), QStringLiteral("ChangeServiceStatus"),
            { QStringLiteral("Spooler"), QStringLiteral("Stop") });
    QVERIFY(reply);
    QCOMPARE(reply->Message(), WindowsDemoService::notWindowsMessage());
}

// Neither a directory password nor its encrypted form reaches the log.
void TestWindowsDemo::secretsNeverLogged()
{
    const QString appToken = m_demo.logInToMachine();
    QVERIFY(!appToken.isEmpty());
    const QString secret = QStringLiteral("Never-Logged-42");
    // The password's wire form, which is also not allowed to appear in the log.
    const QString wire = StringEncryption::EncryptString(secret, appToken);
    QVERIFY(single(QStringLiteral("ActiveDirectory"), QStringLiteral("CreateUser"),
        { QStringLiteral("erik"), QStringLiteral("Erik"), QStringLiteral("Ek"), wire })
                ->Success());
    QVERIFY(single(
        QStringLiteral("ActiveDirectory"), QStringLiteral("ChangeUserPassword"), { AliceDn, wire })
                ->Success());
    // Log lines may arrive after the reply, so this waits until the last call's name shows up.
    QTRY_VERIFY(demoLog.join(QLatin1Char('\n')).contains(QLatin1String("ChangeUserPassword")));

    const QString log = demoLog.join(QLatin1Char('\n'));
    QVERIFY(log.contains(QLatin1String("CreateUser")));
    // The logon name does appear, so the calls and their other parameters are logged, just not the
    // secrets.
    QVERIFY(log.contains(QLatin1String("erik")));
    QVERIFY(!log.contains(secret));
    // Even the first 24 characters of the encrypted form must not appear.
    QVERIFY(!log.contains(wire.left(24)));
    QVERIFY(!log.contains(appToken));
}

// Creates the application and runs every private slot in order; the moc include is needed because
// the class is declared in this file.
QTEST_MAIN(TestWindowsDemo)
#include "tst_windowsdemo.moc"
