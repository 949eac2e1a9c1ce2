/*
 * GUI tests that drive the app's main window through QtTest input events and check what the
 * Bridges screen stores, shows and sends. Each test starts from init with a renewed application
 * root and a new DemoBridge, whose base URL is written to QSettings. A new OstradaAppDelegate must
 * then finish launching and download its video list. cleanup dismisses alerts, then drops the
 * window, flushes deferred deletes, and drops the demo bridge and the delegate, in that order.
 * Helpers store bridges directly, read grid captions, click rows, buttons and menu cells, and
 * answer alerts through AlertCenter, so each slot reads as user steps. Results are checked against
 * storedBridges() summaries and the HTTP requests the demo bridge recorded.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "demo/bridge/DemoBridge.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/FileRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/MD5.h"
#include "bridge/Server.h"
#include "core/BButton.h"
#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "platform/AlertCenter.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "platform/WebEngineSandbox.h"
#include "screens/BridgeDataController.h"
#include "screens/ButtonCode.h"
#include "screens/ClassRegistry.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"
#include "views/forms/BridgeDetailViewController.h"
#include "views/forms/FormSwitch.h"
#include "views/forms/FormTableView.h"
#include "views/grids/MainCollectionViewController.h"
#include "views/grids/SearchBar.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/MenuItemCell.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/VerticalMenuViewController.h"
#include "views/overlays/VyxPopoverController.h"
#include "views/viewers/TrelkPreviewController.h"
#include "views/viewers/WebViews.h"
#include "views/viewers/WynWebViewController.h"
#include "views/viewers/YoutubeViewController.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>

#include <memory>

// How a user reaches a tile's disclosure.
enum class Reach { Tap, Keyboard, Reader };
// Registers Reach with the meta-type system so it can be a QTest data column, read back with
// QFETCH in loginFromTheList.
Q_DECLARE_METATYPE(Reach)

namespace {

// Title of the informational alerts; since answerInformation and alertTexts build "title:
// message", expected texts put Information + ": " in front.
const QString Information = QStringLiteral("Information");
// Type name under which demoImportTakesOnlyRecordAttributes looks up the recorded GetToken
// requests of the database login.
const QString AccessType
    = QStringLiteral("Velmora.Bridge.Access.Connection, Velmora.Bridge.Access");
// Path on the demo bridge whose GET answer serveDemoList replaces, so each import test can serve
// its own list.
const QString DemoServersPath = QStringLiteral("/process/api/link/DemoServers");
// Validation messages of the bridge form; when several apply they share one alert in the form's
// field order.
const QString Bridge1 = QStringLiteral("Bridge Server is invalid.");
const QString User1 = QStringLiteral("User is invalid.");
const QString Password1 = QStringLiteral("Password is invalid.");
const QString Port1 = QStringLiteral("Port is invalid.");
const QString Timeout1 = QStringLiteral("Timeout invalid.");
const QString Duplicate1 = QStringLiteral("Duplicate Server.");

// Joins messages the way a single alert lists them, with CRLF: lines({Duplicate1, User1}) gives
// "Duplicate Server.\r\nUser is invalid.".
QString lines(const QStringList &messages)
{
    return messages.join(QStringLiteral("\r\n"));
}

} // namespace

// Stands in for the settings form: shows what it was opened on.
class FakePreferencesForm : public QuickDetailViewController
{
    Q_OBJECT
public:
    // Q_INVOKABLE makes the constructor reachable through staticMetaObject, which
    // preferencesOpenTheSettingsForm registers under the name the settings menu asks for.
    Q_INVOKABLE explicit FakePreferencesForm(QObject *parent = nullptr)
        : QuickDetailViewController(parent)
    {
    }
    // Builds the form's root with the title and controller name the Preferences entry is expected
    // to show; it holds no fields, since the test only checks what the form was opened on.
    static std::shared_ptr<FormRoot> createForm()
    {
        auto root = std::make_shared<FormRoot>();
        root->setTitle(QStringLiteral("Preferences"));
        root->setControllerName(QStringLiteral("PreferencesDetailViewController"));
        return root;
    }
};

// The Bridges screen as a user meets it: the list, the bridge form through
// the Add and Edit buttons, delete with its confirmation, the login to the
// home menu, the help and settings menus and the demo import, against the
// demo bridge over HTTP on 127.0.0.1.
class TestBridges : public QObject
{
    Q_OBJECT

    MainWindow *makeWindow(bool tablet) { return showMainWindow(m_window, tablet); }

    // The root of the navigation stack, which is the Bridges screen through every test; topScreen
    // is whatever was pushed last, and it is null when that is not a collection screen.
    MainCollectionViewController *bridgesScreen() const
    {
        return qobject_cast<MainCollectionViewController *>(
            m_window->navigationController()->rootViewController());
    }
    MainCollectionViewController *topScreen() const
    {
        return qobject_cast<MainCollectionViewController *>(
            m_window->navigationController()->topViewController());
    }
    // The Bridges screen's data controller, which keeps the last detail form it opened and gives
    // the column headers and values.
    BridgeDataController *controller() const
    {
        return qobject_cast<BridgeDataController *>(bridgesScreen()->dataController());
    }

    // Stores a bridge without the form. The default password is the MD5 digest of "pw", because
    // the form stores digests. Timeout is 15 and SSL is off. It returns nullptr if Save fails, so
    // callers wrap it in QVERIFY.
    static Bridge *storeBridge(const QString &server, const QString &password = MD5("pw"),
        const QString &user = QStringLiteral("admin"), int port = 8080)
    {
        Bridge *bridge = Bridge::Add();
        bridge->setServer(server);
        bridge->setPort(port);
        bridge->setTimeout(15);
        bridge->setUserid(user);
        bridge->setPassword(password);
        bridge->setSsl(false);
        return bridge->Save() ? bridge : nullptr;
    }

    // The stored bridges by server, each as server|port|timeout|user|password|ssl.
    static QMap<QString, QString> storedBridges()
    {
        // Keyed by server, so comparing two maps shows which bridge changed. A bridge whose SSL
        // holds nothing shows as plain, because an invalid QVariant converts to false.
        QMap<QString, QString> stored;
        for (const Bridge *bridge : Bridge::GetBridges()) {
            stored.insert(bridge->server(),
                QStringList { bridge->server(), bridge->port().toString(),
                    bridge->timeout().toString(), bridge->userid(), bridge->password(),
                    bridge->ssl().toBool() ? "ssl" : "plain" }
                    .join('|'));
        }
        return stored;
    }

    // Display text of column 0 for every row of the grid's model, in model order, so a search
    // filter shows in the result.
    static QStringList captions(MainCollectionViewController *screen)
    {
        QStringList shown;
        QAbstractItemModel *model = screen->grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown.append(model->index(row, 0).data().toString());
        return shown;
    }

    // Clicks the middle of the row's tile, which selects it; startEdit depends on this before
    // pressing Edit.
    static void clickRow(MainCollectionViewController *screen, int row)
    {
        QAbstractItemView *grid = screen->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
            grid->visualRect(grid->model()->index(row, 0)).center());
    }

    // Clicks 20 pixels inside the tile's right edge at mid-height, the spot this test suite treats
    // as the disclosure, which opens the row instead of only selecting it.
    static void tapDisclosure(MainCollectionViewController *screen, int row)
    {
        QAbstractItemView *grid = screen->grid();
        const QRect tile = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, QPoint(tile.right() - 20, tile.center().y()));
    }

    // The tile's disclosure reached without a pointer too: Return on the
    // tile that has the keyboard, or the tile's Open action as a screen
    // reader offers it.
    static void openTile(MainCollectionViewController *screen, int row, Reach how)
    {
        // QVERIFY and QCOMPARE inside this helper return only from the helper: the failure is
        // recorded, but the calling test goes on to its next step.
        QAbstractItemView *grid = screen->grid();
        if (how == Reach::Tap) {
            tapDisclosure(screen, row);
        } else if (how == Reach::Keyboard) {
            // Keyboard path: Home goes to the first tile and each Right press moves one tile,
            // which the currentIndex check confirms before Return is pressed.
            grid->setFocus(Qt::TabFocusReason);
            QTest::keyClick(grid, Qt::Key_Home);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(grid, Qt::Key_Right);
            QCOMPARE(grid->currentIndex().row(), row);
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            // Screen-reader path: the action is found by its localized name "Open", since the raw
            // action names are not pinned; on failure the message lists the names offered.
            QAccessibleInterface *tile = QAccessible::queryAccessibleInterface(grid)->child(row);
            QVERIFY(tile);
            QAccessibleActionInterface *actions = tile->actionInterface();
            QVERIFY(actions);
            QString open;
            for (const QString &name : actions->actionNames()) {
                if (actions->localizedActionName(name) == QLatin1String("Open"))
                    open = name;
            }
            QVERIFY2(!open.isEmpty(), qPrintable(actions->actionNames().join(u',')));
            actions->doAction(open);
        }
    }

    // Every toolbar button clicked through here must also carry an accessible name, so each test
    // that uses a button checks that as well.
    void clickButton(quint32 code)
    {
        QWidget *button = bridgesScreen()->viewForButton(code);
        QVERIFY(button);
        QCOMPARE(button->accessibleName().isEmpty(), false);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void startAdd() { clickButton(BUTTON_ADD); }

    // Edit acts on the selected row, so the row is clicked first and the selection is confirmed
    // before the button is pressed.
    void startEdit(int row)
    {
        clickRow(bridgesScreen(), row);
        QCOMPARE(bridgesScreen()->selectedRow(), row);
        clickButton(BUTTON_EDIT);
    }

    // Delete of the selected row, answered with the button of that index
    // (0 Cancel, 1 Ok) on the confirmation.
    void deleteSelected(int answer)
    {
        clickButton(BUTTON_DELETE);
        // The confirmation is the newest alert; its tag must equal the Delete button code, and
        // answering it with the given index decides whether the bridge goes.
        Alert *confirmation = AlertCenter::instance()->lastAlert();
        QVERIFY(confirmation);
        QCOMPARE(confirmation->title, LocalizedStrings::Confirmation());
        QCOMPARE(confirmation->message, QStringLiteral("Delete Record?"));
        QCOMPARE(confirmation->tag, int(BUTTON_DELETE));
        AlertCenter::instance()->answer(confirmation, answer);
    }

    // Waits until the data controller's last detail controller is a bridge form whose table view
    // is visible. It returns nullptr if waitUntil gives up, so callers must check the result.
    BridgeDetailViewController *shownForm() const
    {
        BridgeDetailViewController *form = nullptr;
        if (!waitUntil([&] {
                form = qobject_cast<BridgeDetailViewController *>(
                    controller()->lastDetailViewController());
                return form && form->tableView() && form->tableView()->isVisible();
            }))
            return nullptr;
        return form;
    }

    // The messages of the information alerts on show, answered.
    static QStringList answerInformation()
    {
        // Answers each visible alert with button 0 while collecting its text, so no alert is left
        // over for the next step.
        QStringList messages;
        for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
            messages.append(alert->title + QStringLiteral(": ") + alert->message);
            AlertCenter::instance()->answer(alert, 0);
        }
        return messages;
    }

    // Same texts as answerInformation, but the alerts stay on show.
    static QStringList alertTexts()
    {
        QStringList texts;
        for (Alert *alert : AlertCenter::instance()->visibleAlerts())
            texts.append(alert->title + QStringLiteral(": ") + alert->message);
        return texts;
    }

    // What the Bridges screen opened: the screen in its popover, else the
    // screen on top of the stack; a grid by its data controller.
    QString opened() const
    {
        // The class name is returned as text so toolbarMenus can compare it with a string. Grid
        // screens share one class, so for them the data controller's class tells which list
        // opened.
        QObject *shown = m_window->navigationController()->topViewController();
        if (VyxPopoverController *popover = bridgesScreen()->popupController())
            shown = popover->contentViewController();
        if (auto *grid = qobject_cast<MainCollectionViewController *>(shown))
            shown = grid->dataController();
        return shown ? QString::fromLatin1(shown->metaObject()->className()) : QString();
    }

    // Opens the menu of the toolbar button and chooses the item.
    void choose(quint32 button, const QString &item)
    {
        // Clicks the toolbar button to open its menu, then picks the item by name.
        QWidget *anchor = bridgesScreen()->viewForButton(button);
        QVERIFY(anchor);
        QTest::mouseClick(anchor, Qt::LeftButton);
        chooseInMenu(item);
    }

    // A tap at the middle of the item, where whatever lies over it would
    // take the tap instead.
    void chooseInMenu(const QString &item)
    {
        VerticalMenuViewController *menu = menuOf(bridgesScreen());
        QVERIFY(menu);
        // Cells are matched by accessible name; if none matches, the test fails with the item name
        // as the message.
        for (MenuItemCell *cell : menu->cells()) {
            if (cell->accessibleName() == item) {
                tapOnScreen(cell);
                return;
            }
        }
        QFAIL(qPrintable(item));
    }

    // The demo list the bridge serves.
    QJsonArray demoList() const
    {
        // The server list the demo data builds for the demo bridge's address and port, which the
        // import tests edit before serving it.
        return m_demo->data().demoServers(QStringLiteral("127.0.0.1"), m_demo->port());
    }

    void serveDemoList(const QJsonValue &list) { m_demo->http().serveGet(DemoServersPath, list); }

    // Waits for any alert, because every import outcome the tests cover ends with one.
    void importThroughHelp()
    {
        choose(BUTTON_HELP, QStringLiteral("Demo Servers"));
        QTRY_VERIFY(!AlertCenter::instance()->visibleAlerts().isEmpty());
    }

private slots:
    void initTestCase()
    {
        // Set before the app root and QSettings are used, since they decide where settings are
        // stored.
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_bridges"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        // Without a proxy, requests to the local demo bridge go straight to it, not through any
        // system proxy.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QLoggingCategory::setFilterRules(QStringLiteral("ostrada.demobridge.info=false"));
        QVERIFY(m_appRoot.setUp());
        Timing::setScale(0);
        // Every registration happens once, before any window or screen is created in the tests.
        registerViewClasses();
        registerWebViews();
        registerFileClasses();
        registerViewScenes();
        registerModules();
    }

    void init()
    {
        // Every test gets a renewed root and a demo bridge of its own, and the bridge must be
        // listening before its URL is stored.
        QVERIFY(m_appRoot.renew());
        m_demo = std::make_unique<DemoBridge>();
        QVERIFY(m_demo->isListening());
        // Written before the delegate is created, so the start-up that follows reaches this demo
        // bridge.
        QSettings().setValue(
            QLatin1String(TrelkAppDelegate::VendorBaseAddressKey), m_demo->baseUrl());
        m_delegate = std::make_unique<OstradaAppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching());
        // The start-up's download of the video list, from the demo bridge.
        QTRY_VERIFY(!m_delegate->videoLinks().isEmpty());
        // Tokens are cleared after launch, so no login state reaches a test from start-up.
        BridgeCaller::setToken(QString());
        BridgeCaller::setAppToken(QString());
    }

    // The window goes first, and the sendPostedEvents call runs the deleteLater calls it left
    // before the demo bridge and delegate are destroyed.
    void cleanup()
    {
        AlertCenter::instance()->dismissAll();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_demo.reset();
        m_delegate.reset();
    }

    // A new bridge through its form on a tablet: each bad field gives its
    // message, all of them in one alert in the form's order, the form stays
    // open and nothing is stored; a good one is stored with the digest of
    // its password and closes the form.
    void addBridgeThroughItsForm_data()
    {
        QTest::addColumn<QString>("stored"); // a bridge already there, or empty
        // Typed into the fields; null leaves the field as the new bridge shows it.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("saved"); // as storedBridges() shows it

        const QString none;
        // Untouched port and time-out keep their defaults 12345 and 15, which pass, so only
        // server, user and password are reported, in that order.
        QTest::newRow("every field empty") << ""
                                           << "" << none << none << ""
                                           << "" << lines({ Bridge1, User1, Password1 }) << "";
        // With 0 typed into port and time-out, their two messages join the other three in form
        // order.
        QTest::newRow("every field empty, port and time-out 0")
            << ""
            << ""
            << "0"
            << "0"
            << ""
            << "" << lines({ Bridge1, User1, Password1, Port1, Timeout1 }) << "";
        QTest::newRow("port 0") << ""
                                << "srv"
                                << "0" << none << "u"
                                << "pw" << Port1 << "";
        // 65536 is one past the largest TCP port, 65535.
        QTest::newRow("port above 65535") << ""
                                          << "srv"
                                          << "65536" << none << "u"
                                          << "pw" << Port1 << "";
        QTest::newRow("negative port") << ""
                                       << "srv"
                                       << "-80" << none << "u"
                                       << "pw" << Port1 << "";
        QTest::newRow("time-out 0") << ""
                                    << "srv" << none << "0"
                                    << "u"
                                    << "pw" << Timeout1 << "";
        QTest::newRow("negative time-out") << ""
                                           << "srv" << none << "-5"
                                           << "u"
                                           << "pw" << Timeout1 << "";
        // 9999999999 is past the largest 32-bit int, 2147483647, so the text cannot be read as a
        // time-out.
        QTest::newRow("time-out beyond an integer") << ""
                                                    << "srv" << none << "9999999999"
                                                    << "u"
                                                    << "pw" << Timeout1 << "";
        // The stored "srv" makes the typed "srv" a duplicate; in the next row the duplicate
        // message comes before the user message.
        QTest::newRow("duplicate server") << "srv"
                                          << "srv" << none << none << "u"
                                          << "pw" << Duplicate1 << "";
        QTest::newRow("duplicate server and no user")
            << "srv"
            << "srv" << none << none << ""
            << "pw" << lines({ Duplicate1, User1 }) << "";
        // "SRV" is accepted next to "srv", so the duplicate check compares case-sensitively; the
        // new bridge keeps the defaults 12345 and 15 and stores the digest of "pw".
        QTest::newRow("server differing only in case") << "srv"
                                                       << "SRV" << none << none << "u"
                                                       << "pw"
                                                       << ""
                                                       << "SRV|12345|15|u|" + MD5("pw") + "|plain";
        QTest::newRow("every field good")
            << ""
            << "bridge.example"
            << "8443"
            << "20"
            << "admin"
            << "s3cret"
            << ""
            << "bridge.example|8443|20|admin|" + MD5("s3cret") + "|plain";
        // Emptied port and time-out are stored as 12345 and 30; the time-out here is not the 15
        // the form shows.
        QTest::newRow("port and time-out fields emptied")
            << ""
            << "bridge.example"
            << ""
            << ""
            << "admin"
            << "s3cret"
            << ""
            << "bridge.example|12345|30|admin|" + MD5("s3cret") + "|plain";
    }
    void addBridgeThroughItsForm()
    {
        QFETCH(QString, stored);
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, timeout);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, saved);
        // The pre-stored bridge is made directly, without the form, so only the new one goes
        // through validation.
        if (!stored.isEmpty())
            QVERIFY(storeBridge(stored));
        const QMap<QString, QString> before = storedBridges();
        makeWindow(true);
        MainCollectionViewController *screen = bridgesScreen();
        // Waits for the list to load, so the form is opened on a screen that already shows the
        // stored bridges.
        QTRY_COMPARE(captions(screen).size(), before.size());

        startAdd();
        BridgeDetailViewController *form = shownForm();
        QVERIFY(form);
        // On a tablet the form opens in the Bridges screen's popover, not on the navigation stack.
        QCOMPARE(screen->popupController()->contentViewController(), form);
        QCOMPARE(form->title(), QStringLiteral("Bridge"));
        // Each field is named by its label.
        verifyFieldNames(form,
            { { "server", LocalizedStrings::BridgeServer() }, { "port", LocalizedStrings::Port() },
                { "timeout", LocalizedStrings::Timeout() }, { "userid", LocalizedStrings::User() },
                { "password", LocalizedStrings::Password() } });
        // A new bridge shows its defaults.
        QCOMPARE(formField(form, QStringLiteral("port"))->text(), QStringLiteral("12345"));
        QCOMPARE(formField(form, QStringLiteral("timeout"))->text(), QStringLiteral("15"));
        QCOMPARE(formField(form, QStringLiteral("password"))->echoMode(), QLineEdit::Password);

        // A null value leaves the field as it is, as the data column's comment says.
        typeIntoField(form, QStringLiteral("server"), server);
        typeIntoField(form, QStringLiteral("port"), port);
        typeIntoField(form, QStringLiteral("timeout"), timeout);
        typeIntoField(form, QStringLiteral("userid"), user);
        typeIntoField(form, QStringLiteral("password"), password);
        // Screenshot named after the data tag, with spaces turned into dashes.
        QVERIFY(savePicture(m_window.get(),
            QStringLiteral("bridge-form-%1.png").arg(QTest::currentDataTag()).replace(' ', '-')));
        clickFormSave(form);

        // A refused save shows exactly one alert, keeps the form in the popover and stores
        // nothing.
        if (!message.isEmpty()) {
            QCOMPARE(answerInformation(), QStringList { Information + ": " + message });
            QCOMPARE(screen->popupController()->contentViewController(), form);
            QCOMPARE(storedBridges(), before);
            return;
        }
        QVERIFY(alertTexts().isEmpty());
        // A good save closes the popover, and the new bridge is stored under the server text
        // typed.
        QVERIFY(!screen->popupController());
        QMap<QString, QString> expected = before;
        expected.insert(server, saved);
        QCOMPARE(storedBridges(), expected);
        QTRY_VERIFY(captions(screen).contains(server));
    }

    // An edit on a phone: the form shows the stored values, the untouched
    // password field keeps the digest, a typed one stores its digest, an
    // emptied one is refused, and a server taken by the other bridge is a
    // duplicate whichever of the two is edited.
    void editBridgeThroughItsForm_data()
    {
        // Rows 0 and 1 are alpha and beta, both stored by storeBridge with the digest of "pw".
        QTest::addColumn<int>("row"); // of "alpha", "beta"
        QTest::addColumn<QString>("server"); // null: untouched
        QTest::addColumn<QString>("password"); // null: untouched
        QTest::addColumn<bool>("ssl"); // switch turned on
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("saved");

        const QString none;
        QTest::newRow("nothing changed") << 0 << none << none << false << ""
                                         << "alpha|8080|15|admin|" + MD5("pw") + "|plain";
        QTest::newRow("new password") << 0 << none << "n3w" << false << ""
                                      << "alpha|8080|15|admin|" + MD5("n3w") + "|plain";
        QTest::newRow("SSL turned on") << 1 << none << none << true << ""
                                       << "beta|8080|15|admin|" + MD5("pw") + "|ssl";
        // An emptied password field is refused with the password message; it is not stored as an
        // empty digest.
        QTest::newRow("password emptied") << 0 << none << "" << false << Password1 << "";
        // Renaming either bridge to the other's server is a duplicate, so the check does not
        // depend on which of the two is edited.
        QTest::newRow("first renamed to the second")
            << 0 << "beta" << none << false << Duplicate1 << "";
        QTest::newRow("second renamed to the first")
            << 1 << "alpha" << none << false << Duplicate1 << "";
    }
    // On a phone the form is pushed on the navigation stack, not shown in a popover.
    void editBridgeThroughItsForm()
    {
        QFETCH(int, row);
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(bool, ssl);
        QFETCH(QString, message);
        QFETCH(QString, saved);
        QVERIFY(storeBridge(QStringLiteral("alpha")));
        Bridge *beta = storeBridge(QStringLiteral("beta"));
        QVERIFY(beta);
        // A bridge stored without its SSL flag opens with it off.
        beta->setSsl(QVariant());
        QVERIFY(beta->Save());
        const QMap<QString, QString> before = storedBridges();
        makeWindow(false);
        MainCollectionViewController *screen = bridgesScreen();
        QTRY_COMPARE(captions(screen), (QStringList { "alpha", "beta" }));
        // The caption of the edited row, under which the expected map is updated.
        const QString edited = captions(screen).at(row);

        startEdit(row);
        BridgeDetailViewController *form = shownForm();
        QVERIFY(form);
        QCOMPARE(m_window->navigationController()->topViewController(), form);
        QCOMPARE(formField(form, QStringLiteral("server"))->text(), edited);
        // The password field shows the stored digest; saving it untouched keeps that same digest
        // rather than hashing it again.
        QCOMPARE(formField(form, QStringLiteral("password"))->text(), MD5("pw"));
        auto *sslSwitch = qobject_cast<FormSwitch *>(form->tableView()->controlForKey("ssl"));
        QVERIFY(sslSwitch);
        QCOMPARE(sslSwitch->accessibleName(), LocalizedStrings::SSL());
        // Beta was saved with no SSL value, and the switch still opens off.
        QVERIFY(!sslSwitch->isChecked());

        typeIntoField(form, QStringLiteral("server"), server);
        typeIntoField(form, QStringLiteral("password"), password);
        if (ssl)
            QTest::mouseClick(sslSwitch, Qt::LeftButton);
        clickFormSave(form);

        if (!message.isEmpty()) {
            QCOMPARE(answerInformation(), QStringList { Information + ": " + message });
            QCOMPARE(m_window->navigationController()->topViewController(), form);
            // Left unsaved, the edit leaves nothing behind.
            m_window->navigationController()->pop(false);
            QCOMPARE(storedBridges(), before);
            return;
        }
        QVERIFY(alertTexts().isEmpty());
        // A good save pops the form back to the list.
        QTRY_COMPARE(m_window->navigationController()->topViewController(), screen);
        QMap<QString, QString> expected = before;
        expected.insert(edited, saved);
        QCOMPARE(storedBridges(), expected);
    }

    // A tap on a tile's disclosure logs in to that bridge: the version
    // check, then the bridge login with the user and the stored digest; a
    // good login opens the home menu of the nine server kinds under a node
    // of the bridge, and a kind's tile opens its server list. A refused
    // login shows why and stays on the list.
    void loginFromTheList_data()
    {
        QTest::addColumn<QString>("version"); // of the bridge
        QTest::addColumn<QString>("password"); // typed once, stored as its digest
        QTest::addColumn<QString>("alert"); // empty: logged in
        QTest::addColumn<Reach>("how");

        // "ostrada" is the demo user's password; the bridge is stored with its digest.
        QTest::newRow("demo user") << "1.6.0"
                                   << "ostrada"
                                   << "" << Reach::Tap;
        QTest::newRow("demo user, Return key") << "1.6.0"
                                               << "ostrada"
                                               << "" << Reach::Keyboard;
        QTest::newRow("demo user, screen reader") << "1.6.0"
                                                  << "ostrada"
                                                  << "" << Reach::Reader;
        // "ostrad4" is a wrong password, so the demo bridge refuses the login and its message
        // shows in an Error alert.
        QTest::newRow("wrong password")
            << "1.6.0"
            << "ostrad4"
            << "Error: " + DemoBridge::loginFailedMessage() << Reach::Tap;
        QTest::newRow("wrong password, Return key")
            << "1.6.0"
            << "ostrad4"
            << "Error: " + DemoBridge::loginFailedMessage() << Reach::Keyboard;
        // A bridge at version 1.5.4 is refused before the login with an informational alert, while
        // 1.6.0 passes the version check.
        QTest::newRow("bridge too old")
            << "1.5.4"
            << "ostrada" << Information + ": " + LocalizedStrings::LatestBridgeServer()
            << Reach::Tap;
    }
    void loginFromTheList()
    {
        QFETCH(QString, version);
        QFETCH(QString, password);
        QFETCH(QString, alert);
        QFETCH(Reach, how);
        DemoData data = DemoData::standard();
        data.version = version;
        // Replaces the bridge made in init with one serving this row's version; the stored bridge
        // points at its port.
        m_demo = std::make_unique<DemoBridge>(data);
        QVERIFY(
            storeBridge(QStringLiteral("127.0.0.1"), MD5(password), data.user, m_demo->port()));
        makeWindow(true);
        MainCollectionViewController *screen = bridgesScreen();
        QTRY_COMPARE(captions(screen), QStringList { "127.0.0.1" });

        openTile(screen, 0, how);
        // A refused login shows its alert, clears the progress indicator, stays on the list and
        // leaves no token.
        if (!alert.isEmpty()) {
            QTRY_COMPARE(alertTexts(), QStringList { alert });
            QTRY_COMPARE(screen->hudCount(), quint64(0));
            QCOMPARE(topScreen(), screen);
            QVERIFY(BridgeCaller::Token().isEmpty());
            return;
        }
        QTRY_VERIFY(topScreen() != screen);
        MainCollectionViewController *home = topScreen();
        QCOMPARE(home->screen()->id(), SCREEN_HOME);
        QTRY_COMPARE(captions(home),
            (QStringList { "MySql", "Sql Server", "Oracle", "PostgreSQL", "DB2", "Access",
                "Windows", "TFS", "Visual Studio" }));
        // The home screen's parent node carries the chosen Bridge object as a QObject pointer.
        auto *chosen = qobject_cast<Bridge *>(home->parentNode()->data().value<QObject *>());
        QVERIFY(chosen);
        QCOMPARE(chosen->server(), QStringLiteral("127.0.0.1"));
        // The token the app keeps must name a live session on the demo bridge.
        QVERIFY(m_demo->session(BridgeCaller::Token()));
        // Only POSTs are counted: exactly two, the version check and then the login. The login
        // carries the user and the digest, never the typed password.
        QList<BridgeDouble::Request> requests;
        for (const BridgeDouble::Request &request : m_demo->http().requests()) {
            if (request.verb == "POST")
                requests.append(request);
        }
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).method(), QStringLiteral("VersionCheck"));
        QCOMPARE(requests.at(1).method(), QStringLiteral("GetToken"));
        QCOMPARE(requests.at(1).parameters(), (QJsonArray { data.user, MD5(password) }));
        QCOMPARE(m_delegate->urlBridge(),
            QStringLiteral("http://127.0.0.1:%1/api/Bridge").arg(m_demo->port()));
        QVERIFY(alertTexts().isEmpty());

        // The first tile of the home menu is expected to open the list of the first server kind.
        openTile(home, 0, how);
        QTRY_VERIFY(topScreen() != home);
        QCOMPARE(topScreen()->screen()->id(), SCREEN_MYSQL_SERVER);
        QCOMPARE(topScreen()->title(), QStringLiteral("MySql"));
    }

    // The demo import from the help menu: what is missing is added, what
    // the user has is left as it is, only a record's attributes are taken,
    // and a list that cannot be used adds nothing.
    void demoImport_data()
    {
        // Ways of serving the list: "standard", "empty", "servers only" (bridge entry dropped),
        // "unknown kind", "no bridge password" and "object".
        QTest::addColumn<QString>("served"); // how the demo list is served
        QTest::addColumn<bool>("userHasBridge"); // a bridge of the user at the demo's server
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("serversAdded");

        // A fresh import adds the bridge and one server for each of the nine kinds.
        QTest::newRow("fresh") << "standard" << false << Information + ": Demo Servers added."
                               << 9;
        // With the user's own bridge and one of the kinds already stored, only the other 8 are
        // added.
        QTest::newRow("the user's bridge and one server kept")
            << "standard" << true << Information + ": Demo Servers added." << 8;
        QTest::newRow("empty list")
            << "empty" << false << Information + ": There are no demo servers available." << 0;
        QTest::newRow("no bridge first")
            << "servers only" << false
            << "Error: The demo server list cannot be used: its first entry describes no bridge"
            << 0;
        // Entry 3 counts from 1 with the bridge as entry 1, so it is list.at(2), whose type is set
        // to 12, outside the kinds 1 to 9.
        QTest::newRow("a server of no known kind")
            << "unknown kind" << false
            << "Error: The demo server list cannot be used: entry 3 describes no server of a "
               "known kind"
            << 0;
        // A bridge entry without a password gets the form's own password message, so the import
        // validates as the form does.
        QTest::newRow("a bridge without its password")
            << "no bridge password" << false
            << "Error: The demo server list cannot be used: " + Password1 << 0;
        QTest::newRow("not a list")
            << "object" << false << "Error: The demo server list cannot be used: it is not a list"
            << 0;
    }
    void demoImport()
    {
        QFETCH(QString, served);
        QFETCH(bool, userHasBridge);
        QFETCH(QString, message);
        QFETCH(int, serversAdded);
        QJsonArray list = demoList();
        // The list is edited according to the row's served value before it is served; "standard"
        // and "object" leave it as it is.
        if (served == QLatin1String("empty")) {
            list = {};
        } else if (served == QLatin1String("servers only")) {
            list.removeFirst();
        } else if (served == QLatin1String("unknown kind")) {
            QJsonObject server = list.at(2).toObject();
            server.insert(QStringLiteral("type"), 12);
            list.replace(2, server);
        } else if (served == QLatin1String("no bridge password")) {
            QJsonObject bridge = list.at(0).toObject();
            bridge.remove(QStringLiteral("password"));
            list.replace(0, bridge);
        }
        serveDemoList(served == QLatin1String("object") ? QJsonValue(QJsonObject { { "a", 1 } })
                                                        : QJsonValue(list));
        // The user's bridge sits at the demo's address with other details, next to a type 1 server
        // of the user's.
        if (userHasBridge) {
            QVERIFY(
                storeBridge(QStringLiteral("127.0.0.1"), MD5("mine"), QStringLiteral("me"), 80));
            Server *mine = Server::Add();
            mine->setType(1);
            mine->setName(QStringLiteral("Demo MySQL"));
            mine->setServer(QStringLiteral("db.example"));
            mine->setUser(QStringLiteral("me"));
            QVERIFY(mine->Save());
        }
        const QMap<QString, QString> bridgesBefore = storedBridges();
        makeWindow(true);
        MainCollectionViewController *screen = bridgesScreen();
        QTRY_COMPARE(captions(screen).size(), bridgesBefore.size());

        importThroughHelp();
        QCOMPARE(answerInformation(), QStringList { message });
        QVERIFY(!screen->popupController());
        // Servers of all nine kinds are counted, including the user's.
        int servers = 0;
        for (int type = 1; type <= 9; ++type)
            servers += Server::GetServer(type).size();
        QCOMPARE(servers, serversAdded + (userHasBridge ? 1 : 0));
        if (serversAdded == 0) {
            QCOMPARE(storedBridges(), bridgesBefore);
            return;
        }

        // The summary the demo bridge is expected to be stored with: time-out 30, the demo user,
        // and the digest of the demo password.
        const DemoData &data = m_demo->data();
        const QString demoBridge = QStringList { "127.0.0.1", QString::number(m_demo->port()),
            "30", data.user, MD5(data.password), "plain" }
                                       .join('|');
        // A bridge the user already has at that address is left as it was.
        QCOMPARE(storedBridges().value("127.0.0.1"),
            userHasBridge ? bridgesBefore.value("127.0.0.1") : demoBridge);
        QTRY_COMPARE(captions(screen), QStringList { "127.0.0.1" });
        for (const DemoData::Server &expected : data.servers) {
            const QList<Server *> stored = Server::GetServer(expected.type);
            QCOMPARE(stored.size(), 1);
            const Server *server = stored.first();
            QCOMPARE(server->name(), expected.name);
            // The user's server of kind 1 keeps its own details, and the list's password is not
            // added to it.
            if (userHasBridge && expected.type == 1) {
                QCOMPARE(server->server(), QStringLiteral("db.example"));
                QCOMPARE(server->user(), QStringLiteral("me"));
                QVERIFY(server->password().isEmpty());
                continue;
            }
            // A machine that the demo bridge itself plays is listed at its
            // address.
            QCOMPARE(server->server(),
                expected.onBridge ? QStringLiteral("127.0.0.1") : expected.server);
            QCOMPARE(server->user(), expected.user);
            QCOMPARE(server->database(), expected.database);
            QCOMPARE(
                server->port().toInt(), expected.onBridge ? int(m_demo->port()) : expected.port);
            // The password is stored encrypted: it differs from the plain value and decrypts to
            // it.
            QVERIFY(server->password() != expected.password);
            QCOMPARE(CryptoHelper::decrypt(server->password()), expected.password);
        }

        // Again: nothing new, nothing changed.
        Server *changed = Server::GetServer(2).first();
        // A user change made after the first import must survive a second import, which adds
        // nothing.
        changed->setUser(QStringLiteral("someone"));
        QVERIFY(changed->Save());
        const QMap<QString, QString> bridgesAfter = storedBridges();
        importThroughHelp();
        QCOMPARE(answerInformation(),
            QStringList { Information + ": The demo servers are already there." });
        QCOMPARE(storedBridges(), bridgesAfter);
        QCOMPARE(Server::GetServer(2).size(), 1);
        QCOMPARE(Server::GetServer(2).first()->user(), QStringLiteral("someone"));
    }

    // What the list carries besides a record's attributes is not taken, and
    // an Access database is stored encrypted, so that the imported Access
    // server logs in with the database the list named.
    void demoImportTakesOnlyRecordAttributes()
    {
        QJsonArray list = demoList();
        QJsonObject bridge = list.at(0).toObject();
        // An id of 999 on the bridge entry and 777 on each server entry must not be taken over by
        // the stored records.
        bridge.insert(QStringLiteral("id"), 999);
        list.replace(0, bridge);
        const QString database = QStringLiteral("C:\\Demo\\Northwind.accdb");
        for (qsizetype i = 1; i < list.size(); ++i) {
            QJsonObject server = list.at(i).toObject();
            server.insert(QStringLiteral("id"), 777);
            // Type 9 is the kind whose database is checked below.
            if (server.value(QStringLiteral("type")).toInt() == 9)
                server.insert(QStringLiteral("database"), database);
            list.replace(i, server);
        }
        serveDemoList(list);
        makeWindow(true);
        importThroughHelp();
        QCOMPARE(answerInformation(), QStringList { Information + ": Demo Servers added." });

        const QList<Bridge *> bridges = Bridge::GetBridges();
        QCOMPARE(bridges.size(), 1);
        QVERIFY(bridges.first()->id().toInt() != 999);
        for (int type = 1; type <= 9; ++type)
            QVERIFY(Server::GetServer(type).first()->id().toInt() != 777);
        const Server *access = Server::GetServer(9).first();
        QVERIFY(access->database() != database);
        QCOMPARE(CryptoHelper::decrypt(access->database()), database);

        // Logged in to the imported bridge, the Access login sends the
        // database as the bridge reads it.
        bool loggedIn = false;
        // The bridge login runs first, so a token exists when the database login's request is
        // read.
        BridgeCaller::GetToken(bridges.first(), nullptr, this,
            [&loggedIn](const BridgeResponsePtr &) { loggedIn = true; });
        QTRY_VERIFY(loggedIn);
        bool accepted = false;
        BridgeCaller::GetAccessToken(
            access, nullptr, this, [&accepted](const BridgeResponsePtr &response) {
                accepted = response->singleResponse() && response->singleResponse()->Success();
            });
        QTRY_VERIFY(accepted);
        // The fourth parameter of the last recorded GetToken for that type is the database, read
        // back with the session token.
        const QJsonArray sent
            = m_demo->http().requestsFor(AccessType, "GetToken").last().parameters();
        QCOMPARE(BridgeDouble::readSecret(sent.at(3).toString(), BridgeCaller::Token()), database);
    }

    // The imported bridge logs in from the list and reaches the home menu.
    void demoImportThenLogin()
    {
        // The list here is the one the demo bridge serves by default, so the import gives one
        // bridge with the demo's working login.
        makeWindow(true);
        MainCollectionViewController *screen = bridgesScreen();
        importThroughHelp();
        QCOMPARE(answerInformation(), QStringList { Information + ": Demo Servers added." });
        QTRY_COMPARE(captions(screen), QStringList { "127.0.0.1" });
        QVERIFY(savePicture(m_window.get(), QStringLiteral("bridges-after-demo-import.png")));
        tapDisclosure(screen, 0);
        QTRY_VERIFY(topScreen() != screen);
        QCOMPARE(topScreen()->screen()->id(), SCREEN_HOME);
        QTRY_COMPARE(captions(topScreen()).size(), 9);
        QVERIFY(alertTexts().isEmpty());
        QVERIFY(savePicture(m_window.get(), QStringLiteral("home-menu.png")));
    }

    // The search bar keeps the bridges whose server contains the text,
    // whatever its case and accents.
    void searchIgnoresCaseAndDiacritics_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("capitals") << "BRIDGE" << QStringList { "bridge.example" };
        QTest::newRow("without the accent") << "brucke" << QStringList { "Brücke.local" };
        QTest::newRow("accent in capitals") << "BRÜCKE" << QStringList { "Brücke.local" };
        QTest::newRow("digits") << "0.0" << QStringList { "10.0.0.5" };
        // "E" matches both names that contain an e, whatever the case, but no digits-only address.
        QTest::newRow("in two") << "E" << QStringList { "bridge.example", "Brücke.local" };
        QTest::newRow("in none") << "zzz" << QStringList {};
    }
    void searchIgnoresCaseAndDiacritics()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        // Stored in this order, which is also the order of the expected captions.
        for (const char *server : { "bridge.example", "Brücke.local", "10.0.0.5" })
            QVERIFY(storeBridge(QString::fromUtf8(server)));
        makeWindow(true);
        MainCollectionViewController *screen = bridgesScreen();
        QTRY_COMPARE(captions(screen).size(), 3);
        QLineEdit *search = screen->searchBar()->field();
        QTest::keyClicks(search, text);
        QTRY_COMPARE(captions(screen), shown);
        // Clearing the field brings back all three rows.
        search->clear();
        QTRY_COMPARE(captions(screen).size(), 3);
    }

    // While a search shows a part of the list, delete and the duplicate
    // test act on the bridge chosen, not on the row of the same place in
    // the whole list.
    void searchKeepsActionsOnTheChosenBridge()
    {
        for (const char *server : { "alpha", "beta", "gamma" })
            QVERIFY(storeBridge(QString::fromLatin1(server)));
        makeWindow(true);
        MainCollectionViewController *screen = bridgesScreen();
        QTRY_COMPARE(captions(screen).size(), 3);
        // "gam" leaves only gamma, at filtered row 0, while row 0 of the whole list is alpha.
        QTest::keyClicks(screen->searchBar()->field(), QStringLiteral("gam"));
        QTRY_COMPARE(captions(screen), QStringList { "gamma" });

        // Saving gamma unchanged is no duplicate of itself.
        startEdit(0);
        BridgeDetailViewController *form = shownForm();
        QVERIFY(form);
        clickFormSave(form);
        QVERIFY(alertTexts().isEmpty());
        QTRY_VERIFY(!screen->popupController());
        QCOMPARE(storedBridges().size(), 3);

        // Appended to "gam", this makes the search text "gamma".
        QTest::keyClicks(screen->searchBar()->field(), QStringLiteral("ma"));
        QTRY_COMPARE(captions(screen), QStringList { "gamma" });
        clickRow(screen, 0);
        // Cancel (0) keeps all three bridges, and Ok (1) removes gamma, not alpha at row 0 of the
        // whole list.
        deleteSelected(0);
        QCOMPARE(storedBridges().size(), 3);
        deleteSelected(1);
        QCOMPARE(storedBridges().keys(), (QStringList { "alpha", "beta" }));
    }

    // The help and settings menus hang from their buttons, one item per
    // entry, and each entry opens its screen on the Bridges screen's stack.
    void toolbarMenus_data()
    {
        // shown is the class name opened() is expected to return; item names are written as the
        // menu shows them.
        QTest::addColumn<quint32>("button");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("shown");

        const QStringList help { "Quick Start", "User Guide", "Demo Servers" };
        const QStringList settings { "Preferences", "FIle Browser" };
        QTest::newRow("Quick Start") << quint32(BUTTON_HELP) << help << "Quick Start"
                                     << "WynWebViewController";
        QTest::newRow("User Guide") << quint32(BUTTON_HELP) << help << "User Guide"
                                    << "TrelkPreviewController";
        QTest::newRow("Preferences") << quint32(BUTTON_SETTINGS) << settings << "Preferences"
                                     << "PreferencesDetailViewController";
        QTest::newRow("FIle Browser") << quint32(BUTTON_SETTINGS) << settings << "FIle Browser"
                                      << "LocalFileBroswerDataController";
    }
    void toolbarMenus()
    {
        QFETCH(quint32, button);
        QFETCH(QStringList, items);
        QFETCH(QString, item);
        QFETCH(QString, shown);
        makeWindow(true);
        MainCollectionViewController *screen = bridgesScreen();
        // The button opens the menu in the screen's popover, which the checks below read.
        QTest::mouseClick(screen->viewForButton(button), Qt::LeftButton);
        VerticalMenuViewController *menu = menuOf(screen);
        QVERIFY(menu);
        QCOMPARE(cellNames(menu), items);
        // Every entry names the same image, and every cell must have loaded it.
        for (const std::shared_ptr<MenuItem> &entry : menu->menuItems())
            QCOMPARE(entry->image(), QStringLiteral("newitem"));
        for (MenuItemCell *cell : menu->cells())
            QVERIFY(!cell->image().isNull());
        QCOMPARE(menu->backgroundColor(), Theme::current()->toolbarColor());
        VyxPopoverController *popover = screen->popupController();
        // The popover is the menu size plus 30 by 10, with no close button or border and a tint of
        // 0.
        QCOMPARE(popover->contentSize(), menu->menuSize() + QSizeF(30, 10));
        QVERIFY(!popover->closeButton());
        QVERIFY(!popover->border());
        QCOMPARE(popover->tint(), 0);
        QVERIFY(savePicture(m_window.get(),
            QStringLiteral("bridges-menu-%1.png").arg(QTest::currentDataTag()).replace(' ', '-')));

        chooseInMenu(item);
        NavigationController *navigation = m_window->navigationController();
        // Waits until the chosen entry's screen or grid has opened, and checks that no alert came
        // with it.
        QTRY_COMPARE(opened(), shown);
        QCOMPARE(alertTexts(), QStringList());
        // Only rows that open the web view or the PDF viewer go into the two checks that follow.
        if (auto *browser
            = qobject_cast<WynWebViewController *>(navigation->topViewController())) {
            QCOMPARE(browser->URL().toString(),
                TrelkAppDelegate::getUrl(QStringLiteral("Products/Ostrada/QuickStart.aspx")));
            // On a tablet its buttons sit on the navigation bar.
            QTRY_VERIFY(navigation->rightBar()->widgetForAction(browser->backBarButtonItem())
                && navigation->rightBar()
                       ->widgetForAction(browser->backBarButtonItem())
                       ->isVisible());
        }
        if (auto *guide
            = qobject_cast<TrelkPreviewController *>(navigation->topViewController())) {
            QCOMPARE(guide->title(), QStringLiteral("OstradaUserGuide.pdf"));
            QVERIFY(guide->pdfDocument()->pageCount() >= 1);
        }
        QVERIFY(savePicture(m_window.get(),
            QStringLiteral("bridges-opened-%1.png")
                .arg(QTest::currentDataTag())
                .replace(' ', '-')));
        // Opening these screens must not change the detail form class of the Bridges list.
        QCOMPARE(screen->screen()->detailViewControllerClass().name(),
            QStringLiteral("BridgeDetailViewController"));
    }

    // Run as root, the web engine would end the whole app rather than start
    // its sandbox: Quick Start says why the page does not open, and the app
    // goes on. With the engine's switch set, the page opens.
    void quickStartAsRootNeedsTheSandboxSwitch()
    {
        const char *const variable = "QTWEBENGINE_DISABLE_SANDBOX";
        // The variable's presence and value are kept, so the scope guard can put them back when it
        // was set.
        const bool wasSet = qEnvironmentVariableIsSet(variable);
        const QByteArray value = qgetenv(variable);
        // Unset, with the app told it runs as root, the page must not open.
        qunsetenv(variable);
        WebEngineSandbox::setRunningAsRoot(true);
        const auto restore = qScopeGuard([&] {
            WebEngineSandbox::setRunningAsRoot(std::nullopt);
            if (wasSet)
                qputenv(variable, value);
        });
        makeWindow(true);
        MainCollectionViewController *screen = bridgesScreen();
        NavigationController *navigation = m_window->navigationController();

        choose(BUTTON_HELP, QStringLiteral("Quick Start"));
        QTRY_COMPARE(
            alertTexts(), QStringList { "Error: " + LocalizedStrings::WebPageNeedsSandbox() });
        QCOMPARE(navigation->topViewController(), screen);
        AlertCenter::instance()->dismissAll();

        // With the switch set, the same menu entry opens the web view without an alert.
        qputenv(variable, "1");
        choose(BUTTON_HELP, QStringLiteral("Quick Start"));
        QTRY_VERIFY(qobject_cast<WynWebViewController *>(navigation->topViewController()));
        QVERIFY(alertTexts().isEmpty());
    }

    // A folder of the Documents folder tapped in the file browser that the
    // settings menu opens lists its files, and a file tapped there shows in
    // the file preview.
    void fileBrowserPreviewsAFile()
    {
        // Writes a folder and a text file under Documents before the window is made, so the
        // browser lists them.
        const QDir documents(Paths::documentsDirectory());
        QVERIFY(documents.mkpath(QStringLiteral("queries")));
        QFile file(documents.filePath(QStringLiteral("queries/notes.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SELECT 1;\n");
        file.close();
        makeWindow(false);
        choose(BUTTON_SETTINGS, QStringLiteral("FIle Browser"));
        NavigationController *navigation = m_window->navigationController();
        MainCollectionViewController *browser = nullptr;
        QTRY_VERIFY((browser = topScreen()) && browser != bridgesScreen()
            && captions(browser).contains(QStringLiteral("queries")));
        tapDisclosure(browser, int(captions(browser).indexOf(QStringLiteral("queries"))));
        MainCollectionViewController *folder = nullptr;
        QTRY_VERIFY((folder = topScreen()) && folder != browser
            && captions(folder).contains(QStringLiteral("notes.txt")));
        // Three controllers are on the stack: the Bridges screen, the browser and the folder.
        QCOMPARE(navigation->viewControllers().size(), 3);
        tapDisclosure(folder, int(captions(folder).indexOf(QStringLiteral("notes.txt"))));
        QTRY_VERIFY(qobject_cast<TrelkPreviewController *>(navigation->topViewController()));
        auto *preview = qobject_cast<TrelkPreviewController *>(navigation->topViewController());
        QCOMPARE(preview->textView()->toPlainText(), QStringLiteral("SELECT 1;\n"));
        QCOMPARE(alertTexts(), QStringList());
    }

    // With a settings form there, Preferences opens it on the preferences;
    // the list's own form stays the bridge form.
    void preferencesOpenTheSettingsForm()
    {
        // The form builders and the class are registered under the name the Preferences entry asks
        // for; the scope guard unregisters the class when the test ends.
        const QString name = QStringLiteral("PreferencesDetailViewController");
        QuickDetailViewController::registerFormBuilders(
            &FakePreferencesForm::staticMetaObject,
            [] { return FakePreferencesForm::createForm(); }, nullptr);
        ClassRegistry::registerClass(name, &FakePreferencesForm::staticMetaObject);
        auto forget = qScopeGuard([&] { ClassRegistry::unregisterClass(name); });
        QVERIFY(storeBridge(QStringLiteral("alpha")));
        makeWindow(false);
        MainCollectionViewController *screen = bridgesScreen();
        QTRY_COMPARE(captions(screen).size(), 1);
        NavigationController *navigation = m_window->navigationController();

        choose(BUTTON_SETTINGS, QStringLiteral("Preferences"));
        QTRY_VERIFY(qobject_cast<FakePreferencesForm *>(navigation->topViewController()));
        auto *settings = qobject_cast<FakePreferencesForm *>(navigation->topViewController());
        // The form must be opened on the delegate's current preferences object.
        QCOMPARE(settings->currentRow().value<QObject *>(), m_delegate->currentPreferences());
        QVERIFY(alertTexts().isEmpty());
        navigation->pop(false);
        QTRY_COMPARE(navigation->topViewController(), screen);

        // After Preferences, Edit on the list still opens the bridge form on the stack.
        startEdit(0);
        QVERIFY(shownForm());
        QCOMPARE(navigation->topViewController(), controller()->lastDetailViewController());
    }

    // The video menu lists the downloaded videos, or the built-in ones
    // while there are none; a video plays in a popup with a Done button.
    void videoMenu_data()
    {
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("count");
        // The 3 downloaded videos come from the demo bridge's list at start-up; without them, the
        // 11 built-in entries are listed.
        QTest::newRow("downloaded") << true << "Getting started"
                                    << "Working with MySQL" << 3;
        QTest::newRow("built in") << false << "Ostrada"
                                  << "Bridge Server" << 11;
    }
    void videoMenu()
    {
        QFETCH(bool, downloaded);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, count);
        // Emptying the links shows the built-in list.
        if (!downloaded)
            m_delegate->setVideoLinks({});
        makeWindow(true);
        MainCollectionViewController *screen = bridgesScreen();
        // Called directly with no sender, so the menu opens without a toolbar click.
        controller()->video(nullptr);
        VerticalMenuViewController *menu = menuOf(screen);
        QVERIFY(menu);
        const QStringList names = cellNames(menu);
        QCOMPARE(names.size(), count);
        QCOMPARE(names.first(), first);
        QCOMPARE(names.last(), last);
        // The played URL must start with the first downloaded link, or with the base URL getUrl
        // gives for an empty path.
        const QString address = downloaded
            ? m_delegate->videoLinks().first().toMap().value(QStringLiteral("url")).toString()
            : TrelkAppDelegate::getUrl(QString());
        QTest::mouseClick(menu->cells().first(), Qt::LeftButton);
        QTRY_VERIFY(screen->popupController() && screen->popupController()->title() == "Ostrada");
        VyxPopoverController *player = screen->popupController();
        // The player is the HD size plus 20 by 51, with the arrow direction value 16 and a close
        // button.
        QCOMPARE(player->contentSize(), YoutubeViewController::getHDSize() + QSizeF(20, 51));
        QCOMPARE(player->arrowDirection(), 16);
        QVERIFY(player->closeButton());
        auto *video = qobject_cast<YoutubeViewController *>(player->contentViewController());
        QVERIFY(video);
        QVERIFY2(video->videoUrl().startsWith(address), qPrintable(video->videoUrl()));
        QCOMPARE(alertTexts(), QStringList());
        QVERIFY(savePicture(m_window.get(),
            QStringLiteral("bridges-video-%1.png")
                .arg(QTest::currentDataTag())
                .replace(' ', '-')));
        // The close button removes the popover.
        QTest::mouseClick(player->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!screen->popupController());
    }

    // The list as columns: server, port, time-out, user and SSL as Yes or No.
    void columnsShowTheBridges()
    {
        // Alpha keeps the defaults, while beta is saved with port 443, user root and SSL on, so
        // each column shows a difference.
        QVERIFY(storeBridge(QStringLiteral("alpha")));
        Bridge *secure
            = storeBridge(QStringLiteral("beta"), MD5("pw"), QStringLiteral("root"), 443);
        secure->setSsl(true);
        QVERIFY(secure->Save());
        makeWindow(true);
        MainCollectionViewController *screen = bridgesScreen();
        QTRY_COMPARE(captions(screen).size(), 2);
        QCOMPARE(controller()->columnHeaders(),
            (QStringList { "QDGUDP_Image", "Server", "Port", "Timeout", "User", "SSL" }));
        // Beta's row, in header order: its image, server, port, time-out, user, and SSL as "Yes";
        // alpha's last column is "No".
        QCOMPARE(controller()->columnValues(1),
            (QVariantList { "bridge", "beta", 443, 15, "root", "Yes" }));
        QCOMPARE(controller()->columnValues(0).last(), QVariant("No"));
        QVERIFY(savePicture(m_window.get(), QStringLiteral("bridges-tiles.png")));
    }

private:
    // Declared first, so it is destroyed last, after the window, delegate and demo bridge.
    FreshAppRoot m_appRoot;
    std::unique_ptr<DemoBridge> m_demo;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    // Created by makeWindow in each test and dropped in cleanup before the demo bridge and the
    // delegate.
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestBridges)
#include "tst_bridges.moc"
