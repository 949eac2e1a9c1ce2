/*
 * Exercises the directory's user management in the Windows module against the demo bridge,
 * reaching each screen through WindowsModuleWindow and checking every directory request the bridge
 * recorded. Small helpers count calls by method, fetch the last call, wait for the new-user form
 * and type into text prompts. With these, each test can snapshot the load count before an action
 * and require exactly one more after it. Success paths also wait for the screen to settle and
 * count again, so a second, late reload fails the test. init renews the app root and starts the
 * demo for every test; cleanup closes the app before stopping the demo.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "modules/windows/WindowsBridgeDataController.h"
#include "modules/windows/WindowsScreenIdentifiers.h"
#include "modules/windows/WindowsUserDetailViewController.h"
#include "screens/ButtonCode.h"
#include "support/DemoWindows.h"
#include "support/FreshAppRoot.h"
#include "support/ModuleWindow.h"
#include "support/WindowFixture.h"
#include "support/WindowsModuleWindow.h"

namespace {

// Distinguished names of demo users, the form in which user actions identify their user to the
// bridge.
const QString AliceDn = QStringLiteral("CN=Alice Adams,CN=Users,DC=demo,DC=local");
const QString BobDn = QStringLiteral("CN=Bob Brown,CN=Users,DC=demo,DC=local");
const QString CarolDn = QStringLiteral("CN=Carol Clark,CN=Users,DC=demo,DC=local");

// Service type under which every call counted here is filtered; requests to other services are
// ignored.
QString directory()
{
    return WindowsDemoService::serviceType(QStringLiteral("ActiveDirectory"));
}

} // namespace

// The directory's users as a user manages them on the demo machine: the
// new-user form, removal, group memberships, the password asked twice,
// enabling, disabling and unlocking, each call checked as sent and each
// screen reloaded once, only after a change was made.
class TestWindowsUsers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newUser_data();
    void newUser();
    void removeUser();
    void addToGroup();
    void removeFromGroup();
    void password_data();
    void password();
    void enableDisable_data();
    void enableDisable();
    void unlock_data();
    void unlock();

private:
    // Logged in, the users on top.
    MainCollectionViewController *openUsers();
    // Logged in, the menu of the user of that name on top.
    MainCollectionViewController *openUser(const QString &name);
    // Counts requests of the method sent to the directory service so far. Tests compare against a
    // snapshot taken before acting rather than against zero, since loads made while navigating are
    // counted too.
    int calls(const QString &method) const
    {
        return int(m_demo.bridge()->http().requestsFor(directory(), method).size());
    }
    // Calls last() on the filtered list, which must not be empty; each use follows a wait for the
    // method's count to reach one.
    BridgeDouble::Request lastCall(const QString &method) const
    {
        return m_demo.bridge()->http().requestsFor(directory(), method).last();
    }
    // Answers the prompt on show (the newest alert), typing `text` first.
    static bool answerPrompt(const QString &text, int button);
    // Polls until the list's last detail view is a user form with a visible table, and returns
    // null if waitUntil gives up first.
    static WindowsUserDetailViewController *shownForm(MainCollectionViewController *list)
    {
        WindowsUserDetailViewController *form = nullptr;
        const bool shown = waitUntil([&] {
            form = qobject_cast<WindowsUserDetailViewController *>(
                list->dataController()->lastDetailViewController());
            return form && form->tableView() && form->tableView()->isVisible();
        });
        return shown ? form : nullptr;
    }

    FreshAppRoot m_appRoot;
    ModuleWindow m_app;
    DemoWindows m_demo;
    WindowsModuleWindow m_windows { m_app, m_demo };
};

void TestWindowsUsers::initTestCase()
{
    QVERIFY(m_appRoot.setUp(QStringLiteral("tst_windowsusers")));
    ModuleWindow::registerEverything();
    registerWindowsModule();
}

void TestWindowsUsers::init()
{
    QVERIFY(m_appRoot.renew());
    QVERIFY(m_demo.start());
    QVERIFY(m_app.open(true));
}

void TestWindowsUsers::cleanup()
{
    m_app.close();
    m_demo.stop();
}

// Returns null as soon as any step (home, directory or users) fails, so callers only need to check
// the result.
MainCollectionViewController *TestWindowsUsers::openUsers()
{
    if (!m_windows.openHome() || !m_windows.open(QStringLiteral("Active Directory")))
        return nullptr;
    return m_windows.open(QStringLiteral("Users"));
}

MainCollectionViewController *TestWindowsUsers::openUser(const QString &name)
{
    return openUsers() ? m_windows.open(name) : nullptr;
}

bool TestWindowsUsers::answerPrompt(const QString &text, int button)
{
    // Only the newest alert is answered; an alert without a text field is not a prompt, so false
    // is returned without pressing anything.
    Alert *alert = AlertCenter::instance()->lastAlert();
    if (!alert || !alert->textField)
        return false;
    QTest::keyClicks(alert->textField, text);
    AlertCenter::instance()->answer(alert, button);
    return true;
}

void TestWindowsUsers::newUser_data()
{
    QTest::addColumn<QStringList>("entries"); // first, last, logon name, password
    QTest::addColumn<QString>("messages"); // null: created

    // Each missing entry adds its own line, in form order, joined with CR LF into one message.
    QTest::newRow("nothing filled in")
        << QStringList { "", "", "", "" }
        << "FirstName is invalid.\r\nLastName is invalid.\r\nLogonName is invalid.\r\nPassword "
           "is invalid.";
    QTest::newRow("no password") << QStringList { "Dora", "Dunn", "dora", "" }
                                 << "Password is invalid.";
    // Only the empty entries are reported; the filled first name and password produce no line.
    QTest::newRow("no last name, no logon name") << QStringList { "Dora", "", "",
        "Pa55word" } << "LastName is invalid.\r\nLogonName is invalid.";
    QTest::newRow("everything") << QStringList { "Dora", "Dunn", "dora", "Pa55word" } << QString();
}

// Every missing entry is reported at once and nothing is sent; a full form
// creates the user with the password encrypted with the application token,
// closes, and the users reload once.
void TestWindowsUsers::newUser()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, messages);
    MainCollectionViewController *users = openUsers();
    QVERIFY(users);
    QVERIFY(ModuleWindow::press(users, BUTTON_ADD));
    // Guarded, because the form may be deleted once it closes; the final check accepts a null
    // pointer.
    QPointer<WindowsUserDetailViewController> form = shownForm(users);
    QVERIFY(form);
    QCOMPARE(form->root()->title(), QStringLiteral("User"));
    verifyFieldNames(form,
        { { "firstName", "First Name" }, { "lastName", "Last Name" },
            { "logonName", "Logon Name" }, { "password", "Password" } });
    QCOMPARE(formField(form, QStringLiteral("password"))->echoMode(), QLineEdit::Password);
    // The keys are in the same order as the entries column, so entry i goes into field i.
    const QStringList keys { "firstName", "lastName", "logonName", "password" };
    for (int i = 0; i < keys.size(); ++i)
        typeIntoField(form, keys.at(i), entries.at(i));
    // Snapshot taken before saving, so the reload after creation is counted as exactly one more.
    const int loads = calls(QStringLiteral("GetUsers"));
    clickFormSave(form);

    // Invalid form: one information message with every reason, the form stays open, and nothing is
    // created.
    if (!messages.isNull()) {
        QCOMPARE(ModuleWindow::messages(), QStringList { "Information: " + messages });
        QVERIFY(form->tableView()->isVisible());
        QCOMPARE(calls(QStringLiteral("CreateUser")), 0);
        return;
    }
    QTRY_COMPARE(calls(QStringLiteral("CreateUser")), 1);
    const QJsonArray sent = lastCall(QStringLiteral("CreateUser")).parameters();
    const QString token = BridgeCaller::AppToken();
    // The create call's parameters are the token, logon name, first name, last name and password,
    // which is not the form's order.
    QCOMPARE(sent.size(), 5);
    QCOMPARE(sent.at(0).toString(), token);
    QCOMPARE(sent.at(1).toString(), QStringLiteral("dora"));
    QCOMPARE(sent.at(2).toString(), QStringLiteral("Dora"));
    QCOMPARE(sent.at(3).toString(), QStringLiteral("Dunn"));
    // The password is never sent as typed; decrypting it with the application token must give back
    // the typed text.
    QVERIFY(sent.at(4).toString() != QLatin1String("Pa55word"));
    QCOMPARE(BridgeDouble::readSecret(sent.at(4).toString(), token), QStringLiteral("Pa55word"));

    QTRY_COMPARE(ModuleWindow::messages(),
        QStringList { QStringLiteral("Information: User Created Successfully.") });
    QTRY_COMPARE(calls(QStringLiteral("GetUsers")), loads + 1);
    // After the screen settles the count is read again, so a second reload that arrives late still
    // fails.
    QVERIFY(WindowsModuleWindow::settled(users));
    QTRY_VERIFY(ModuleWindow::captions(users).contains(QStringLiteral("Dora Dunn")));
    QVERIFY(!form || !form->tableView() || !form->tableView()->isVisible());
    QCOMPARE(calls(QStringLiteral("GetUsers")), loads + 1);
}

// Delete asks first; "Ok" removes the user, and the list reloads exactly once.
void TestWindowsUsers::removeUser()
{
    MainCollectionViewController *users = openUsers();
    QVERIFY(users);
    QVERIFY(WindowsModuleWindow::select(users, QStringLiteral("Carol Clark")));
    const int loads = calls(QStringLiteral("GetUsers"));
    QVERIFY(ModuleWindow::press(users, BUTTON_DELETE));
    // Answer 0 cancels, so the second press, answered with 1, must be the only one that sends
    // RemoveUser.
    QVERIFY(ModuleWindow::answer(QStringLiteral("Delete Record?"), 0));
    QVERIFY(ModuleWindow::press(users, BUTTON_DELETE));
    QVERIFY(ModuleWindow::answer(QStringLiteral("Delete Record?"), 1));
    QTRY_COMPARE(calls(QStringLiteral("RemoveUser")), 1);
    // Sent with the token and the selected user's distinguished name.
    QCOMPARE(lastCall(QStringLiteral("RemoveUser")).parameters(),
        QJsonArray({ BridgeCaller::AppToken(), CarolDn }));
    QTRY_COMPARE(ModuleWindow::messages(),
        QStringList { QStringLiteral("Information: User Removed successfully.") });
    QTRY_COMPARE(calls(QStringLiteral("GetUsers")), loads + 1);
    QVERIFY(WindowsModuleWindow::settled(users));
    QVERIFY(!ModuleWindow::captions(users).contains(QStringLiteral("Carol Clark")));
    QCOMPARE(calls(QStringLiteral("GetUsers")), loads + 1);

    // One the directory refuses: its reason, and no reload.
    QVERIFY(ModuleWindow::answer(QStringLiteral("User Removed successfully."), 0));
    QVERIFY(WindowsModuleWindow::select(users, QStringLiteral("Administrator")));
    QVERIFY(ModuleWindow::press(users, BUTTON_DELETE));
    // The demo refuses to remove this account: its error is shown and the users are not reloaded,
    // so the count stays at the earlier snapshot plus one.
    QVERIFY(ModuleWindow::answer(QStringLiteral("Delete Record?"), 1));
    QTRY_COMPARE(ModuleWindow::messages(),
        QStringList {
            QStringLiteral("Error: The built-in Administrator account cannot be removed.") });
    QVERIFY(WindowsModuleWindow::settled(users));
    QCOMPARE(calls(QStringLiteral("GetUsers")), loads + 1);
}

// Add on the memberships opens the groups; a group's disclosure adds the
// user to it: the groups stay open and the memberships below reload once.
void TestWindowsUsers::addToGroup()
{
    QVERIFY(openUser(QStringLiteral("Alice Adams")));
    MainCollectionViewController *memberships = m_windows.open(QStringLiteral("MemberOf"));
    QVERIFY(memberships);
    QVERIFY(!ModuleWindow::captions(memberships).contains(QStringLiteral("Helpdesk")));
    // Add on the memberships opens the group selection screen above them.
    MainCollectionViewController *groups = m_windows.pressAdd();
    QVERIFY(groups);
    QCOMPARE(groups->screen()->id(), SCREEN_WIN_USER_GROUP_SELECTION_ID);
    // The memberships still lead nowhere by their disclosure.
    QCOMPARE(memberships->screen()->childscreen(), QString());
    const int loads = calls(QStringLiteral("GetUserMemberof"));

    // indexOf gives -1 when the group is missing, which the next check rejects before the tap.
    const int row = int(ModuleWindow::captions(groups).indexOf(QStringLiteral("Helpdesk")));
    QVERIFY(row >= 0);
    ModuleWindow::tapDisclosure(groups, row);
    QTRY_COMPARE(calls(QStringLiteral("AddRemoveUserToGroup")), 1);
    // Adding sends the token, the user's and the group's distinguished names, and No; removal
    // below sends Yes in the same place.
    QCOMPARE(lastCall(QStringLiteral("AddRemoveUserToGroup")).parameters(),
        QJsonArray(
            { BridgeCaller::AppToken(), AliceDn, "CN=Helpdesk,CN=Users,DC=demo,DC=local", "No" }));
    QTRY_COMPARE(ModuleWindow::messages(),
        QStringList { QStringLiteral("Information: User added to Group.") });
    QTRY_COMPARE(calls(QStringLiteral("GetUserMemberof")), loads + 1);
    QVERIFY(WindowsModuleWindow::settled(memberships));
    QVERIFY(ModuleWindow::captions(memberships).contains(QStringLiteral("Helpdesk")));
    // The group selection stays on top while the memberships beneath it reload.
    QCOMPARE(m_app.top(), static_cast<ViewController *>(groups));
    QCOMPARE(calls(QStringLiteral("GetUserMemberof")), loads + 1);
}

// Delete on a membership removes the user from that group; the selection
// goes and the memberships reload once.
void TestWindowsUsers::removeFromGroup()
{
    QVERIFY(openUser(QStringLiteral("Alice Adams")));
    MainCollectionViewController *memberships = m_windows.open(QStringLiteral("MemberOf"));
    QVERIFY(memberships);
    QVERIFY(WindowsModuleWindow::select(memberships, QStringLiteral("Developers")));
    const int loads = calls(QStringLiteral("GetUserMemberof"));
    QVERIFY(ModuleWindow::press(memberships, BUTTON_DELETE));
    QVERIFY(ModuleWindow::answer(QStringLiteral("Delete Record?"), 1));
    QTRY_COMPARE(calls(QStringLiteral("AddRemoveUserToGroup")), 1);
    QCOMPARE(lastCall(QStringLiteral("AddRemoveUserToGroup")).parameters(),
        QJsonArray({ BridgeCaller::AppToken(), AliceDn, "CN=Developers,CN=Users,DC=demo,DC=local",
            "Yes" }));
    QTRY_COMPARE(ModuleWindow::messages(),
        QStringList { QStringLiteral("Information: User removed from Group.") });
    QTRY_COMPARE(calls(QStringLiteral("GetUserMemberof")), loads + 1);
    QVERIFY(WindowsModuleWindow::settled(memberships));
    QVERIFY(!ModuleWindow::captions(memberships).contains(QStringLiteral("Developers")));
    // The reload leaves no row selected.
    QCOMPARE(memberships->selectedRow(), -1);
}

// Each row answers the first prompt and, when second is not null, the retype prompt, with the
// buttons given; 1 accepts and 0 cancels.
void TestWindowsUsers::password_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("firstButton");
    QTest::addColumn<QString>("second"); // null: no second prompt
    QTest::addColumn<int>("secondButton");
    QTest::addColumn<QString>("message"); // null: none

    QTest::newRow("the same twice")
        << "n3w-Secret" << 1 << "n3w-Secret" << 1 << "Password changed successfully.";
    QTest::newRow("two different") << "abc" << 1 << "abd" << 1 << "Password does not match.";
    // An empty first entry is rejected at once, and no retype prompt follows.
    QTest::newRow("an empty one") << "" << 1 << QString() << 0 << "Password is invalid.";
    // Cancelling either prompt ends silently, with no message and no call.
    QTest::newRow("the first cancelled") << "abc" << 0 << QString() << 0 << QString();
    QTest::newRow("the second cancelled") << "abc" << 1 << "abc" << 0 << QString();
}

// "Set Password" asks for the password, then for it again: only the same
// text twice is sent, encrypted with the application token; neither entry
// is kept once compared or cancelled.
void TestWindowsUsers::password()
{
    QFETCH(QString, first);
    QFETCH(int, firstButton);
    QFETCH(QString, second);
    QFETCH(int, secondButton);
    QFETCH(QString, message);
    MainCollectionViewController *home = openUser(QStringLiteral("Bob Brown"));
    QVERIFY(home);
    auto *controller = qobject_cast<WindowsBridgeDataController *>(home->dataController());
    QVERIFY(controller);
    QCOMPARE(home->screen()->id(), SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID);
    QCOMPARE(home->title(), QStringLiteral("Bob Brown"));
    // The user's menu has exactly these four tiles in this order, and the row to tap is looked up
    // by caption.
    QCOMPARE(ModuleWindow::captions(home),
        QStringList({ "MemberOf", "Set Password", "Enable/Disable", "Unlock" }));

    const int row = int(ModuleWindow::captions(home).indexOf(QStringLiteral("Set Password")));
    ModuleWindow::tapDisclosure(home, row);
    // No screen opens: the tile asks.
    QCOMPARE(m_app.top(), static_cast<ViewController *>(home));
    Alert *alert = AlertCenter::instance()->lastAlert();
    QVERIFY(alert && alert->textField);
    // The title and message strings, the tag and the masked echo mode are all pinned exactly as
    // shown.
    QCOMPARE(alert->title, QStringLiteral("New Password\n"));
    QCOMPARE(alert->message, QStringLiteral("\n"));
    QCOMPARE(alert->tag, 61);
    QCOMPARE(alert->textField->echoMode(), QLineEdit::Password);
    QVERIFY(answerPrompt(first, firstButton));
    if (!second.isNull()) {
        alert = AlertCenter::instance()->lastAlert();
        QVERIFY(alert && alert->textField);
        QCOMPARE(alert->title, QStringLiteral("Retype Password"));
        QCOMPARE(alert->tag, 64);
        // Between the two prompts the controller holds the first entry as pending.
        QVERIFY(controller->isPasswordPending());
        QVERIFY(answerPrompt(second, secondButton));
    } else {
        QVERIFY(!AlertCenter::instance()->lastAlert()
            || !AlertCenter::instance()->lastAlert()->textField);
    }
    // Whichever path was taken, nothing is left pending afterwards.
    QVERIFY(!controller->isPasswordPending());

    // Only the success message means a call went out; every other row must send nothing.
    const bool sent = message == QLatin1String("Password changed successfully.");
    if (message.isNull())
        QVERIFY(ModuleWindow::messages().isEmpty());
    else
        QTRY_COMPARE(ModuleWindow::messages(), QStringList { "Information: " + message });
    QCOMPARE(calls(QStringLiteral("ChangeUserPassword")), sent ? 1 : 0);
    if (!sent)
        return;
    const QJsonArray parameters = lastCall(QStringLiteral("ChangeUserPassword")).parameters();
    const QString token = BridgeCaller::AppToken();
    QCOMPARE(parameters.size(), 3);
    QCOMPARE(parameters.at(0).toString(), token);
    QCOMPARE(parameters.at(1).toString(), BobDn);
    // The third parameter decrypts with the token to the first entry, and the menu stays open
    // after success.
    QCOMPARE(BridgeDouble::readSecret(parameters.at(2).toString(), token), first);
    QCOMPARE(m_app.top(), static_cast<ViewController *>(home));
}

void TestWindowsUsers::enableDisable_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("dn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("state");

    // An active user is asked Disable and sent No; a disabled user is asked Enable and sent Yes.
    QTest::newRow("an active user") << "Alice Adams" << AliceDn << "Disable"
                                    << "No";
    QTest::newRow("a disabled user") << "Carol Clark" << CarolDn << "Enable"
                                     << "Yes";
}

// "Enable/Disable" asks by the user's state and sends the other one; the
// users reload and the user's menu closes.
void TestWindowsUsers::enableDisable()
{
    QFETCH(QString, user);
    QFETCH(QString, dn);
    QFETCH(QString, title);
    QFETCH(QString, state);
    MainCollectionViewController *home = openUser(user);
    QVERIFY(home);
    // The users list is the screen just below the user's menu on the navigation stack, and it is
    // the one expected on top once a change closes the menu.
    auto *users
        = qobject_cast<MainCollectionViewController *>(m_app.navigation()->viewControllers().at(
            m_app.navigation()->viewControllers().size() - 2));
    QVERIFY(users);
    const int row = int(ModuleWindow::captions(home).indexOf(QStringLiteral("Enable/Disable")));
    const QString question = QStringLiteral("User %1?").arg(user);
    // The first pass cancels and must send nothing; the second pass accepts. The message shown is
    // the alert's title, a colon and the question.
    for (const int button : { 0, 1 }) {
        ModuleWindow::tapDisclosure(home, row);
        QCOMPARE(ModuleWindow::messages(), QStringList { title + ": " + question });
        QCOMPARE(AlertCenter::instance()->lastAlert()->tag, 62);
        // A snapshot is taken on each pass, so the accepted pass must add exactly one users
        // reload.
        const int loads = calls(QStringLiteral("GetUsers"));
        QVERIFY(ModuleWindow::answer(question, button));
        if (button == 0) {
            QVERIFY(WindowsModuleWindow::settled(home));
            QCOMPARE(calls(QStringLiteral("ChangeUserState")), 0);
            continue;
        }
        QTRY_COMPARE(calls(QStringLiteral("ChangeUserState")), 1);
        QCOMPARE(lastCall(QStringLiteral("ChangeUserState")).parameters(),
            QJsonArray({ BridgeCaller::AppToken(), dn, state }));
        QTRY_COMPARE(ModuleWindow::messages(),
            QStringList { QStringLiteral("Information: User state changed.") });
        // The menu closes after a change, leaving the users list on top.
        QTRY_COMPARE(m_app.top(), static_cast<ViewController *>(users));
        QTRY_COMPARE(calls(QStringLiteral("GetUsers")), loads + 1);
    }
}

void TestWindowsUsers::unlock_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("locked");
    QTest::newRow("a locked user") << "Bob Brown" << true;
    QTest::newRow("an unlocked user") << "Alice Adams" << false;
}

// "Unlock" on an unlocked user says so and sends nothing; on a locked one
// it asks, sends, reloads the users and closes the user's menu.
void TestWindowsUsers::unlock()
{
    QFETCH(QString, user);
    QFETCH(bool, locked);
    MainCollectionViewController *home = openUser(user);
    QVERIFY(home);
    const int row = int(ModuleWindow::captions(home).indexOf(QStringLiteral("Unlock")));
    ModuleWindow::tapDisclosure(home, row);
    // An unlocked user gets an information message without any question, and no unlock call is
    // made.
    if (!locked) {
        QCOMPARE(ModuleWindow::messages(),
            QStringList { QStringLiteral("Information: The user is already unlocked.") });
        QCOMPARE(calls(QStringLiteral("UnlockUser")), 0);
        return;
    }
    const QString question = QStringLiteral("User %1?").arg(user);
    QCOMPARE(ModuleWindow::messages(), QStringList { "Unlock: " + question });
    // A locked user is asked first, with the alert tagged 63.
    QCOMPARE(AlertCenter::instance()->lastAlert()->tag, 63);
    const int loads = calls(QStringLiteral("GetUsers"));
    QVERIFY(ModuleWindow::answer(question, 1));
    QTRY_COMPARE(calls(QStringLiteral("UnlockUser")), 1);
    QCOMPARE(lastCall(QStringLiteral("UnlockUser")).parameters(),
        QJsonArray({ BridgeCaller::AppToken(), BobDn }));
    QTRY_COMPARE(
        ModuleWindow::messages(), QStringList { QStringLiteral("Information: User Unlocked.") });
    QTRY_COMPARE(calls(QStringLiteral("GetUsers")), loads + 1);
    // The user's menu is no longer on top, which shows it closed after the unlock.
    QTRY_VERIFY(m_app.top() != static_cast<ViewController *>(home));
}

// QTEST_MAIN supplies main() and runs every private slot as a test.
QTEST_MAIN(TestWindowsUsers)
#include "tst_windowsusers.moc"
