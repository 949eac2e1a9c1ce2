/*
 * Runs the grid screens of the app against a bridge double and checks what a user, a keyboard or a
 * screen reader meets on them. The test class registers its own screen definitions under a test
 * tag, so a tiles screen, a columns screen and a two-table screen can be built through the app's
 * screen factory. The screens use GridTestDataController, which records searches, taps, edits and
 * page loads so that tests can compare them. The order of calls is fixed for every test:
 * initTestCase registers classes and the factory once, init renews the app root and logs in to the
 * double with one-page replies, a test calls makeWindow and then openScreen, and cleanup stops
 * everything. Most checks use QTRY_ macros because replies, overlays and completions arrive
 * through the event loop.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/BridgeCaller.h"
#include "bridge/ResponseRow.h"
#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/UIImage.h"
#include "core/ViewTag.h"
#include "demo/bridge/BridgeDouble.h"
#include "platform/AlertCenter.h"
#include "platform/DebugHelper.h"
#include "platform/DeviceProfile.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "screens/BaseDataController.h"
#include "screens/BitManager.h"
#include "screens/BridgeScreenData.h"
#include "screens/ButtonCode.h"
#include "screens/Parent.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"
#include "screens/ToolBarAction.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "utilities/OrderedDictionary.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/GenericRowViewController.h"
#include "views/grids/MainCollectionViewController.h"
#include "views/grids/RowViewContoller.h"
#include "views/grids/RowsModel.h"
#include "views/grids/SearchBar.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/Storyboard.h"
#include "views/navigation/ToolBar.h"
#include "views/overlays/ProgressOverlay.h"
#include "views/overlays/VyxPopoverController.h"
#include "views/widgets/HorizontalPickerView.h"
#include "views/widgets/ImageButton.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <memory>
#include <utility>

#include <unistd.h>

namespace {

// The application tag that initTestCase registers testScreen under, and that every definition
// testScreen builds carries, so the app's factory hands those ids to this class.
const QString TestTag = QStringLiteral("APP_GRIDTEST");
const QString TilesScreen = QStringLiteral("SCREEN_GRIDTEST_TILES");
const QString ColumnsScreen = QStringLiteral("SCREEN_GRIDTEST_COLUMNS");
// The bridge type named by every test screen; replies and faults on the double are keyed by it
// together with a method name.
const QString ServiceType = QStringLiteral("Velmora.Bridge.Test.Catalog, Velmora.Bridge.Test");
const QString DatabasesMethod = QStringLiteral("GetDatabases");
const QString TablesMethod = QStringLiteral("GetTables");
// A third screen, used only by replyOfTwoTablesOffersATablePicker, whose scripted reply carries
// two tables.
const QString MultiScreen = QStringLiteral("SCREEN_GRIDTEST_MULTI");
const QString MultiMethod = QStringLiteral("GetStatistics");

} // namespace

// A table screen's data controller as the modules make them: rows from the
// bridge, a local search over the row names, and hooks that count the
// toolbar taps they receive.
class GridTestDataController : public TableDataController
{
    Q_OBJECT
public:
    // Invokable so that a screen can create it from the staticMetaObject that testScreen stores in
    // the definition.
    Q_INVOKABLE explicit GridTestDataController(QObject *parent = nullptr)
        : TableDataController(parent)
    {
    }

    // Records every text before filtering, so that keys typed one at a time show up as a sequence
    // such as "o", "or", "ord".
    Q_INVOKABLE void searchData(const QString &text) override
    {
        searches.append(text);
        // Keeps the rows whose Name column contains the text in any case; on page 1, "ord" keeps
        // "orders" and "order_lines" and drops the other two.
        filterRows(text, [this, text](const QVariant &row) {
            const QVariant name = row.value<ResponseRow>().GetColumnValue(
                QStringLiteral("Name"), table().Columns());
            return name.toString().contains(text, Qt::CaseInsensitive);
        });
    }
    // Counts edit taps and keeps the button that sent the last one; the QPointer turns null if
    // that button is destroyed.
    Q_INVOKABLE void editTouched(QObject *sender) override
    {
        ++edits;
        lastSender = sender;
    }
    // Reports buttonsOnTiles, which is 0 unless a test sets it, so tiles have no edit mode until
    // swipesPutTilesIntoEditMode gives them one button.
    Q_INVOKABLE qint64 tilesButtons() { return buttonsOnTiles; }
    // Counts before delegating, so onePageTableDoesNotPage sees only the loads that actually
    // reached the base class.
    Q_INVOKABLE void loadPageData(const QVariantMap &request) override
    {
        ++pageLoads;
        TableDataController::loadPageData(request);
    }
    // The base class handles the tap first, and only then is the index recorded, so a test that
    // reads taps.last() sees a tap that has been handled.
    Q_INVOKABLE void tapOnItem(qint64 index) override
    {
        TableDataController::tapOnItem(index);
        taps.append(index);
    }

    // Public so that tests read them directly: each text searched, each tapped index, and the
    // counts of edits and page loads.
    QStringList searches;
    QList<qint64> taps;
    int edits = 0;
    int pageLoads = 0;
    qint64 buttonsOnTiles = 0;
    QPointer<QObject> lastSender;
};

// A toolbar delegate that is no data controller (a chart host is one):
// records the actions it receives and the buttons that sent them.
class TapRecorder : public QObject
{
    Q_OBJECT
public:
    // Each method is an action name from the button table; a ToolBar whose delegate is this object
    // calls the one that matches the tapped button.
    Q_INVOKABLE void remove(QObject *sender) { record("remove", sender); }
    Q_INVOKABLE void dependent(QObject *sender) { record("dependent", sender); }
    Q_INVOKABLE void columns(QObject *sender) { record("columns", sender); }
    Q_INVOKABLE void apply(QObject *sender) { record("apply", sender); }
    Q_INVOKABLE void database(QObject *sender) { record("database", sender); }

    QStringList actions;
    QList<int> senderTags;

private:
    // Stores the action and the ViewTag of its sender side by side, so a test checks both what
    // arrived and which button sent it.
    void record(const char *action, QObject *sender)
    {
        actions.append(QString::fromLatin1(action));
        senderTags.append(ViewTag::tag(sender));
    }
};

// Holds the fixture (app root, delegate, bridge double and window) and the helpers that build
// screens and read grids, alerts and accessibility trees; every private slot is a test.
class TestGridScreens : public QObject
{
    Q_OBJECT

    // The definitions of the two test screens: databases as tiles, and the
    // tables of the chosen database as columns.
    static ScreenData *testScreen(const QString &id, Parent *)
    {
        // A new definition on each call; the factory registry and openScreen both receive it
        // through the same path, and the caller installs it on a screen.
        auto *record = new BridgeScreenData;
        record->setId(id);
        record->setApplication(TestTag);
        record->setBrigeType(ServiceType);
        // Only the class is given; the screen creates its own GridTestDataController from this
        // metaobject.
        record->setDataController(&GridTestDataController::staticMetaObject);
        // Name is the key field, the same column the search filter and the request parameters use.
        record->setKeyFields({ QStringLiteral("Name") });
        if (id == TilesScreen) {
            record->setTitle(QStringLiteral("Databases"));
            record->setBridgeMethod(DatabasesMethod);
            record->setRowView(&GenericRowViewController::staticMetaObject);
            // Set in an order of their own: the bar shows the table's order.
            const quint32 codes[] = { BUTTON_SHARE, BUTTON_HOME, BUTTON_SAVE, BUTTON_EDIT,
                BUTTON_NEXT, BUTTON_SEARCH, BUTTON_ADD, BUTTON_DELETE };
            // Eight codes from the array above; the tests expect the bar in the button table's
            // order, not in this order.
            record->setButtonBits(BitManager::createButtonVector(codes, 8));
            // Tapping a tile's disclosure follows SEGUE_MENUS1 to the columns screen; the
            // disclosure flag makes tiles show the disclosure that the tap lands on.
            record->setChildscreen(ColumnsScreen);
            record->setToSegue(SEGUE_MENUS1);
            record->setDisclosure(true);
        } else if (id == MultiScreen) {
            record->setTitle(QStringLiteral("Statistics"));
            record->setBridgeMethod(MultiMethod);
            record->setRowView(&ColumnsRowViewController::staticMetaObject);
            // One button only, and no child screen or parameters: this screen exists only to show
            // a reply with two tables.
            record->setButtonBits(BitManager::createButtonVector({ BUTTON_REFRESH }));
        } else {
            record->setTitle(QStringLiteral("Tables"));
            record->setBridgeMethod(TablesMethod);
            record->setRowView(&ColumnsRowViewController::staticMetaObject);
            record->setButtonBits(
                BitManager::createButtonVector({ BUTTON_REFRESH, BUTTON_SEARCH }));
            // Maps Name to the tiles screen's id; the tests expect the tables request to carry the
            // Name of the row tapped there, such as "order_lines".
            BridgeScreenData::ParameterMap parameters;
            parameters.insert(QStringLiteral("Name"), TilesScreen);
            record->setBridgeParameters(parameters);
        }
        return record;
    }

    // Field and caption pairs for the scripted tables; there are three to match the three values
    // in each scripted row, and only Size has a caption that differs from its field.
    static QList<QPair<QString, QString>> columns()
    {
        return { { QStringLiteral("Name"), QStringLiteral("Name") },
            { QStringLiteral("Owner"), QStringLiteral("Owner") },
            { QStringLiteral("Size"), QStringLiteral("Size (MB)") } };
    }

    // Always four names, matching the page size of 4 set in init; pages after the first get a
    // suffix, so page 2 gives "orders_p2" and so on.
    static QStringList namesOfPage(int page)
    {
        QStringList names { "orders", "customers", "order_lines", "invoices" };
        if (page > 1) {
            for (QString &name : names)
                name += QStringLiteral("_p%1").arg(page);
        }
        return names;
    }

    // A request without a Tables array counts as page 1; an entry without Page reads as 0, which
    // scriptPages raises to 1 with qMax.
    static int requestedPage(const BridgeDouble::Request &request)
    {
        const QJsonArray tables = request.json.value(QStringLiteral("Tables")).toArray();
        return tables.isEmpty() ? 1
                                : tables.first().toObject().value(QStringLiteral("Page")).toInt();
    }

    // Replies with the asked page of `total` pages.
    void scriptPages(const QString &method, int total)
    {
        // Installs a handler for this type and method; pagingAsksForPagesAndShowsThem relies on a
        // later call replacing the one-page handler that init installed.
        m_bridge->reply(ServiceType, method, [total](const BridgeDouble::Request &request) {
            const int page = qMax(1, requestedPage(request));
            QList<QJsonArray> rows;
            for (const QString &name : namesOfPage(page))
                rows.append(QJsonArray { name, QStringLiteral("dbo"), 12 });
            // The reply states the current page and the total; a total of 0 or 1 is what the
            // screens treat as a single page, and the picker goes away.
            return BridgeDouble::Reply::json(BridgeDouble::matrixSuccess(
                QStringLiteral("Catalog"), columns(), rows, page, total, QStringLiteral("q1")));
        });
    }

    // The idiom is set before the window is built, so the window is created for that device;
    // resetting m_window destroys any earlier window. A window that is never exposed produces only
    // a warning, and the test then fails on a later check.
    MainWindow *makeWindow(bool tablet)
    {
        DeviceProfile::current().setIdiom(tablet ? DeviceProfile::Pad : DeviceProfile::Phone);
        auto *window = new MainWindow(tablet ? QSize(1024, 768) : QSize(375, 667));
        m_window.reset(window);
        window->show();
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("window not exposed");
        return window;
    }

    // Opens a screen over the first one, prepared as a segue prepares a
    // child (a node for the screen below, the definition, the caller): a
    // test screen, or with `product` the application's own definition.
    MainCollectionViewController *openScreen(const QString &id, bool product = false)
    {
        // Requires the top screen to be a grid screen, as the root bridges list is right after
        // makeWindow.
        NavigationController *navigation = m_window->navigationController();
        auto *from = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        auto *screen = qobject_cast<MainCollectionViewController *>(
            Storyboard::instantiateViewControllerWithIdentifier(
                QStringLiteral("MainCollectionViewController")));
        // The node is made by the screen below, lent to the factory while the definition is built,
        // and only then moved into the new screen.
        std::unique_ptr<Parent> node = from->createParent();
        screen->setScreen(
            product ? m_delegate->GetScreen(id, node.get()) : testScreen(id, node.get()));
        screen->setParentNode(std::move(node));
        screen->setCallingViewController(from);
        // Pushed animated, as a segue does; the tests wait for the pushed screen's rows with QTRY.
        navigation->push(screen, true);
        return screen;
    }

    static GridTestDataController *controllerOf(MainCollectionViewController *screen)
    {
        // Null for a screen whose controller is of another class, such as the app's own home menu.
        return qobject_cast<GridTestDataController *>(screen->dataController());
    }

    // Display texts of one column for every row the model has now, filtered or not.
    static QStringList itemTexts(QAbstractItemView *view, int column = 0)
    {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts.append(view->model()->index(row, column).data(Qt::DisplayRole).toString());
        return texts;
    }

    // Keeps only ImageButton items, so spacers drop out and the list compares the order of the
    // buttons alone.
    static QList<int> buttonTags(const QList<QAction *> &items)
    {
        QList<int> tags;
        for (QAction *item : items) {
            if (qobject_cast<ImageButton *>(item))
                tags.append(ViewTag::tag(item));
        }
        return tags;
    }

    // Only the visible alerts titled "Error"; other alerts are ignored.
    static QList<Alert *> errorAlerts()
    {
        QList<Alert *> errors;
        for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
            if (alert->title == QLatin1String("Error"))
                errors.append(alert);
        }
        return errors;
    }

    static bool overlayShown(BaseViewController *screen)
    {
        // False while the screen has no HUD yet, as well as while the HUD is hidden.
        return screen->HUD() && screen->HUD()->isVisible();
    }

    // Every accessible interface a screen reader reaches from `root`, as it
    // walks the children; `broken` gets the links that do not lead back.
    static QList<QAccessibleInterface *> reachable(
        QAccessibleInterface *root, QStringList *broken = nullptr)
    {
        // Breadth first: every child that a node reports is queued and visited in the order it was
        // found.
        QList<QAccessibleInterface *> found;
        QList<QAccessibleInterface *> pending { root };
        while (!pending.isEmpty()) {
            QAccessibleInterface *node = pending.takeFirst();
            found.append(node);
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface *child = node->child(i);
                // A node may report a child count larger than the children it can give; null
                // entries are skipped.
                if (!child)
                    continue;
                // A link is broken when the parent cannot find the child again at the index that
                // produced it; the child's name is recorded for the failure message.
                if (broken && node->indexOfChild(child) != i)
                    broken->append(child->text(QAccessible::Name));
                pending.append(child);
            }
        }
        return found;
    }

    // What a screen reader says a control is: the label it names as its
    // own (how lists are named), else its name.
    static QString heardName(QAccessibleInterface *node)
    {
        // A list's name comes from the label that it points to as its own; when there is no
        // labelled relation, the node's own name is used.
        const auto labels = node->relations(QAccessible::Label);
        if (!labels.isEmpty() && labels.first().first)
            return labels.first().first->text(QAccessible::Name);
        return node->text(QAccessible::Name);
    }

    // True when a screen reader reaches the widget or anything inside it.
    bool readerReaches(QWidget *widget) const
    {
        // Walks from the window's interface; a widget counts as reached if the walk meets it or
        // any widget inside it.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
        for (QAccessibleInterface *node : reachable(window)) {
            auto *shown = qobject_cast<QWidget *>(node->object());
            if (shown && (shown == widget || widget->isAncestorOf(shown)))
                return true;
        }
        return false;
    }

private slots:
    // Runs once for the whole run: the app root is set up under this test's name, the timing scale
    // is set to 0, and every registration happens before any screen is built.
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_gridscreens")));
        Timing::setScale(0);
        registerViewClasses();
        registerViewScenes();
        registerModules();
        // From here on, a definition requested with TestTag is built by testScreen.
        ScreenFactoryRegistry::registerFactory(TestTag, &TestGridScreens::testScreen);
    }

    // Each test starts from a renewed app root, with a delegate and bridge double that are logged
    // in, page sizes of 4 tiles and 4 rows, and one-page replies for both methods; tests that need
    // other replies script them after this.
    void init()
    {
        QVERIFY(m_appRoot.renew());
        // Logged in to the bridge double.
        QVERIFY(startOnBridgeDouble(m_delegate, m_bridge));
        m_delegate->currentPreferences()->setTiles(4);
        m_delegate->currentPreferences()->setRows(4);
        scriptPages(DatabasesMethod, 1);
        scriptPages(TablesMethod, 1);
    }

    // Hands the window, delegate and bridge to the shared helper that shuts them down after every
    // test.
    void cleanup() { stopOnBridgeDouble(m_window, m_delegate, m_bridge); }

    // Checks that after makeWindow the stack holds only the bridges list, titled "Bridges", that
    // it is the current view controller, and that it has no back button.
    void firstScreenIsTheBridgesList()
    {
        MainWindow *window = makeWindow(true);
        NavigationController *navigation = window->navigationController();
        QCOMPARE(navigation->viewControllers().size(), 1);
        auto *root = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        QVERIFY(root);
        QVERIFY(root->screen());
        QCOMPARE(root->screen()->id(), SCREEN_BRIDGE);
        QCOMPARE(navigation->titleLabel()->text(), QStringLiteral("Bridges"));
        QCOMPARE(MainWindow::currentViewController(), root);
        QVERIFY(!navigation->backButton()->isVisible());

        // Its buttons in the fixed order, whatever order the set was made in.
        const QList<int> expected { BUTTON_REFRESH, BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE,
            BUTTON_HELP, BUTTON_SETTINGS, BUTTON_EXPANDCOLLAPSE };
        // The toolbar's own actions include spacers; buttonTags keeps only the buttons for the
        // comparison.
        QCOMPARE(buttonTags(navigation->toolbar()->actions()), expected);
        QVERIFY(navigation->toolbar()->isVisible());

        // A grid screen pushed later without a definition stays without one.
        auto *later = new MainCollectionViewController;
        navigation->push(later, false);
        QVERIFY(!later->screen());
        QCOMPARE(navigation->viewControllers().size(), 2);
        QCOMPARE(navigation->backButton()->text(), QStringLiteral("Bridges"));
        QVERIFY(navigation->isToolbarHidden());
    }

    // The same checks run once on the tablet idiom and once on the phone idiom.
    void tilesShowTheReplyWithToolbarAndOverlay_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("tablet") << true;
        QTest::newRow("phone") << false;
    }
    void tilesShowTheReplyWithToolbarAndOverlay()
    {
        QFETCH(bool, tablet);
        makeWindow(tablet);
        // Hold keeps each call pending until release(), so the overlay and the locked bars can be
        // observed during the call.
        m_bridge->fault(ServiceType, DatabasesMethod, BridgeDouble::Fault::Hold);
        MainCollectionViewController *screen = openScreen(TilesScreen);

        // The overlay is up while the call runs, and the bars take no taps.
        QTRY_COMPARE(m_bridge->heldCount(), 1);
        QTRY_VERIFY(overlayShown(screen));
        NavigationController *navigation = screen->navigationController();
        QVERIFY(!navigation->toolbar()->isEnabled());
        // release() returns how many held calls it let go, here the single tiles request.
        QCOMPARE(m_bridge->release(), 1);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        QTRY_VERIFY(!overlayShown(screen));
        // Once the reply is shown the overlay count is back to 0 and the bars take taps again.
        QCOMPARE(screen->hudCount(), quint64(0));
        QVERIFY(navigation->toolbar()->isEnabled());
        QVERIFY(qobject_cast<GenericRowViewController *>(screen->presenter()));
        QCOMPARE(itemTexts(screen->grid()), namesOfPage(1));
        QCOMPARE(navigation->titleLabel()->text(), QStringLiteral("Databases"));
        // The screen does not ask for another refresh after its first load.
        QVERIFY(!screen->refresh());

        // The one request: the tile page size, the screen's type and method.
        const auto requests = m_bridge->requestsFor(ServiceType, DatabasesMethod);
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests.first().isMatrix());
        // The 4 comes from setTiles(4) in init.
        QCOMPARE(requests.first().json.value(QStringLiteral("PageSize")).toInt(), 4);

        // Table order with the tags of the codes, a 10-point space between
        // two buttons and a flexible space at the end.
        const QList<int> expected { BUTTON_HOME, BUTTON_ADD, BUTTON_EDIT, BUTTON_DELETE,
            BUTTON_SAVE, BUTTON_NEXT, BUTTON_SEARCH, BUTTON_SHARE };
        // Eight buttons, each followed by a spacer, give 16 items: indices 1, 3, ... 13 are fixed
        // spaces and index 15 is the flexible one.
        const QList<QAction *> items = screen->toolbarItems();
        QCOMPARE(buttonTags(items), expected);
        QCOMPARE(items.size(), 2 * expected.size());
        for (int i = 1; i < items.size() - 1; i += 2)
            QCOMPARE(items.at(i)->property("barSpacer").toString(), QStringLiteral("fixed"));
        QCOMPARE(items.last()->property("barSpacer").toString(), QStringLiteral("flexible"));
        QCOMPARE(buttonTags(navigation->toolbar()->actions()), expected);
        // Each code in the set has a visible view tagged with that code, and that view sits in the
        // bottom bar, not the top bar.
        for (int code : expected) {
            QWidget *button = screen->viewForButton(quint32(code));
            QVERIFY(button);
            QCOMPARE(ViewTag::tag(button), code);
            QVERIFY(button->isVisible());
            QVERIFY(!screen->isButtonInTopBar(button));
        }
        // A code outside the set has no view.
        QVERIFY(!screen->viewForButton(BUTTON_FILTER));
    }

    // Checks that a tap on the edit button reaches editTouched with the button as sender and is
    // stored as the last clicked button, and that share is stored too.
    void toolbarTapsReachTheDataController()
    {
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        GridTestDataController *controller = controllerOf(screen);

        QWidget *edit = screen->viewForButton(BUTTON_EDIT);
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(controller->lastClickedButton(), quint64(BUTTON_EDIT));
        QCOMPARE(controller->edits, 1);
        QCOMPARE(controller->lastSender.data(), edit);

        QTest::mouseClick(screen->viewForButton(BUTTON_SHARE), Qt::LeftButton);
        QCOMPARE(controller->lastClickedButton(), quint64(BUTTON_SHARE));

        // Nobody handles next: the tap does nothing and ends nothing.
        QTest::mouseClick(screen->viewForButton(BUTTON_NEXT), Qt::LeftButton);
        // The next tap leaves the last clicked button at share and raises no error alert.
        QCOMPARE(controller->lastClickedButton(), quint64(BUTTON_SHARE));
        QVERIFY(errorAlerts().isEmpty());
    }

    // The rows of the button table where code, image and action part ways.
    void buttonSendsTheActionOfItsRow_data()
    {
        // Each row pairs a code with the image name and action name the button table gives it, for
        // codes whose three names differ.
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("action");
        QTest::newRow("delete removes") << quint32(BUTTON_DELETE) << "delete"
                                        << "remove";
        QTest::newRow("dependency") << quint32(BUTTON_DEPENDENCY) << "dependency"
                                    << "dependent";
        QTest::newRow("columns") << quint32(BUTTON_COLUMNS) << "columnselect"
                                 << "columns";
        QTest::newRow("apply") << quint32(BUTTON_APPLY) << "tick"
                               << "apply";
        QTest::newRow("database") << quint32(BUTTON_DATABASE) << "databaset"
                                  << "database";
    }
    void buttonSendsTheActionOfItsRow()
    {
        QFETCH(quint32, code);
        QFETCH(QString, image);
        QFETCH(QString, action);
        // The table entry for the code must exist and name the expected image.
        const ToolBarAction::Entry *entry = ToolBarAction::entryForCode(code);
        QVERIFY(entry);
        QCOMPARE(QString::fromLatin1(entry->image), image);

        // A ToolBar whose delegate is the recorder; the button it makes for the code is owned here
        // and destroyed at the end of the test.
        TapRecorder recorder;
        ToolBar toolBar(&recorder);
        std::unique_ptr<ImageButton> button(toolBar.buttonForCode(code));
        QVERIFY(button);
        QCOMPARE(ViewTag::tag(button.get()), int(code));
        // The click goes to the inner button, which must send exactly one action, with the button
        // itself as sender.
        QTest::mouseClick(button->button(), Qt::LeftButton);
        QCOMPARE(recorder.actions, QStringList { action });
        QCOMPARE(recorder.senderTags, QList<int> { int(code) });
    }

    void everyButtonShowsItsImage()
    {
        // A name the images do not have would leave an empty button.
        for (const ToolBarAction::Entry &entry : ToolBarAction::actions())
            QVERIFY2(!UIImage::imageNamed(QString::fromLatin1(entry.image)).isNull(), entry.image);
    }

    void toolbarShowsAndClears()
    {
        // A ToolBar with no delegate, shown on a plain controller in a navigation stack that is
        // built without a window.
        NavigationController navigation;
        auto *controller = new ViewController;
        navigation.push(controller, false);
        ToolBar toolBar(nullptr);

        // No set, an empty set, a set of codes no button has: no buttons.
        toolBar.ShowToolBar(controller);
        QVERIFY(navigation.isToolbarHidden());
        toolBar.setButtonBits(BitManager::createButtonVector({ 0 }));
        toolBar.ShowToolBar(controller);
        QVERIFY(navigation.isToolbarHidden());

        // Three codes given out of order come back in table order; each button has a spacer, so
        // the controller and the bar both hold 6 items.
        auto bits = BitManager::createButtonVector({ BUTTON_SHARE, BUTTON_HOME, BUTTON_SAVE });
        toolBar.setButtonBits(bits);
        toolBar.ShowToolBar(controller);
        QVERIFY(!navigation.isToolbarHidden());
        QCOMPARE(buttonTags(controller->toolbarItems()),
            (QList<int> { BUTTON_HOME, BUTTON_SAVE, BUTTON_SHARE }));
        QCOMPARE(controller->toolbarItems().size(), 6);
        QCOMPARE(navigation.toolbar()->actions().size(), 6);

        // The set is shared: emptying it hides the bar and drops the old
        // buttons, so they cannot come back with the bar.
        bits->resetBit(BUTTON_SHARE);
        bits->resetBit(BUTTON_HOME);
        bits->resetBit(BUTTON_SAVE);
        toolBar.ShowToolBar(controller);
        QVERIFY(navigation.isToolbarHidden());
        QVERIFY(controller->toolbarItems().isEmpty());
        QVERIFY(navigation.toolbar()->actions().isEmpty());

        // The top bar is set even without buttons: one flexible space.
        toolBar.showTopBar(controller);
        QCOMPARE(controller->rightBarButtonItems().size(), 1);
        QCOMPARE(controller->rightBarButtonItems().first()->property("barSpacer").toString(),
            QStringLiteral("flexible"));
        bits->setBit(BUTTON_FILTER);
        bits->setBit(BUTTON_CHART);
        toolBar.showTopBar(controller);
        const QList<QAction *> top = controller->rightBarButtonItems();
        QCOMPARE(buttonTags(top), (QList<int> { BUTTON_FILTER, BUTTON_CHART }));
        QVERIFY(qobject_cast<ImageButton *>(top.first())->topbar());
    }

    // A screen taken off the stack while its call runs hands the bars to the
    // screen below, which takes taps at once. Back on top while its call
    // runs, a screen locks them again until the reply.
    void screenLeftWhileItsCallRunsFreesTheBars_data()
    {
        // In one row the loading screen is popped during its call; in the other, a screen is
        // pushed over it and then popped off again.
        QTest::addColumn<bool>("popped");
        QTest::newRow("popped") << true;
        QTest::newRow("covered, then shown again") << false;
    }
    // The screen below loads normally first, and only the second screen's call is held, so at that
    // point the bars are locked by that screen alone.
    void screenLeftWhileItsCallRunsFreesTheBars()
    {
        QFETCH(bool, popped);
        makeWindow(true);
        MainCollectionViewController *below = openScreen(TilesScreen);
        QTRY_COMPARE(below->grid()->model()->rowCount(), 4);
        NavigationController *navigation = below->navigationController();
        m_bridge->fault(ServiceType, DatabasesMethod, BridgeDouble::Fault::Hold);
        MainCollectionViewController *loading = openScreen(TilesScreen);
        QTRY_COMPARE(m_bridge->heldCount(), 1);
        QTRY_VERIFY(overlayShown(loading));
        QVERIFY(!navigation->toolbar()->isEnabled());
        QVERIFY(!navigation->navigationBar()->isEnabled());

        if (popped) {
            // Non-animated, so the bars are checked right after the pop; the held call is released
            // afterwards, once its screen is gone.
            navigation->popTo(below, false);
            QCOMPARE(navigation->topViewController(), below);
            QVERIFY(navigation->toolbar()->isEnabled());
            QVERIFY(navigation->navigationBar()->isEnabled());
            QCOMPARE(below->hudCount(), quint64(0));
            QCOMPARE(m_bridge->release(), 1);
            return;
        }
        // A screen pushed over the loading one is free to use; the loading
        // one locks the bars again when it is back on top, until its reply.
        m_bridge->fault(ServiceType, DatabasesMethod, BridgeDouble::Fault::None);
        auto *over = new MainCollectionViewController;
        navigation->push(over, false);
        QVERIFY(navigation->navigationBar()->isEnabled());
        // Back on top, the loading screen locks both bars again before its reply is released.
        navigation->popTo(loading, false);
        QVERIFY(!navigation->toolbar()->isEnabled());
        QVERIFY(!navigation->navigationBar()->isEnabled());
        QCOMPARE(m_bridge->release(), 1);
        QTRY_COMPARE(loading->grid()->model()->rowCount(), 4);
        QTRY_VERIFY(navigation->toolbar()->isEnabled());
        QVERIFY(navigation->navigationBar()->isEnabled());
    }

    // The overlay keeps a count: after two shows and one hide the count is 1, the overlay stays up
    // and both bars are locked; the second hide brings the count to 0 and frees the bars.
    void overlayCountsRequests()
    {
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        NavigationController *navigation = screen->navigationController();

        screen->showHud();
        screen->showHud();
        screen->hideHud();
        // QTRY because the show and hide hooks are queued, not applied during the call.
        QTRY_COMPARE(screen->hudCount(), quint64(1));
        QVERIFY(overlayShown(screen));
        QVERIFY(!navigation->navigationBar()->isEnabled());
        QVERIFY(!navigation->toolbar()->isEnabled());
        screen->hideHud();
        QTRY_COMPARE(screen->hudCount(), quint64(0));
        QVERIFY(!overlayShown(screen));
        QVERIFY(navigation->navigationBar()->isEnabled());

        // A completion without a start, and after forceHideHud, stays at 0.
        screen->showHud();
        screen->showHud();
        // forceHideHud drops the count to 0 at once; the unsigned count must stay at 0 when the
        // hide that follows arrives, instead of going below it.
        screen->forceHideHud();
        screen->hideHud();
        QTRY_COMPARE(screen->hudCount(), quint64(0));
        // Every hook is queued: once the queue is empty the count is final.
        QCoreApplication::sendPostedEvents(screen, QEvent::MetaCall);
        QCOMPARE(screen->hudCount(), quint64(0));
        QVERIFY(!overlayShown(screen));
    }

    void failedTransportShowsOneError_data()
    {
        // A transport error from an HTTP status and from a body that is not JSON; the fault code
        // is passed as an int and cast back.
        QTest::addColumn<int>("fault");
        QTest::newRow("status 500") << int(BridgeDouble::Fault::HttpStatus);
        QTest::newRow("not json") << int(BridgeDouble::Fault::Unparsable);
    }
    void failedTransportShowsOneError()
    {
        QFETCH(int, fault);
        // 500 is passed as the status for both rows.
        m_bridge->fault(ServiceType, DatabasesMethod, BridgeDouble::Fault(fault), 500);
        // The spy is created before the window, so every alert from this point on is counted.
        QSignalSpy shown(AlertCenter::instance(), &AlertCenter::alertShown);
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);

        // Exactly one error alert, with a message and an OK button, and the overlay comes down to
        // a count of 0.
        QTRY_COMPARE(errorAlerts().size(), 1);
        QTRY_VERIFY(!overlayShown(screen));
        QCOMPARE(screen->hudCount(), quint64(0));
        QVERIFY(!errorAlerts().first()->message.isEmpty());
        QVERIFY(errorAlerts().first()->buttons.contains(QStringLiteral("OK")));
        // The completion that lowered the count was the last step of the
        // call: with the queue empty, no other alert can follow.
        QCoreApplication::sendPostedEvents(screen, QEvent::MetaCall);
        // The spy's count shows that no second alert was shown and then closed; the grid stays
        // empty and the toolbar takes taps.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(errorAlerts().size(), 1);
        QCOMPARE(screen->grid()->model()->rowCount(), 0);
        QVERIFY(screen->navigationController()->toolbar()->isEnabled());
    }

    // Covers what a search does to the selection, both while the field narrows the rows and after
    // it is emptied again.
    void searchNarrowsAndEndsOnTheSameRow()
    {
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        GridTestDataController *controller = controllerOf(screen);
        QAbstractItemView *grid = screen->grid();

        // A row selected before the search is let go when the user searches.
        screen->selectRow(1);
        QCOMPARE(screen->selectedRow(), 1);
        QLineEdit *field = screen->searchBar()->field();
        QCOMPARE(field->placeholderText(), QStringLiteral("Search"));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("ord"));
        // keyClicks sends one key at a time, so each prefix reaches searchData.
        QCOMPARE(controller->searches, (QStringList { "o", "or", "ord" }));
        QCOMPARE(screen->selectedRow(), -1);
        QVERIFY(!controller->detailRowInAction().isValid());
        // "ord" leaves page 1's rows 0 and 2, shown as search rows 0 and 1.
        QCOMPARE(itemTexts(grid), (QStringList { "orders", "order_lines" }));

        // The user picks "order_lines" (index 1 of the search rows), then
        // empties the field: the selection follows that row to index 2 of
        // the full list, and edit would act on it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
            grid->visualRect(grid->model()->index(1, 0)).center());
        // Selected row and tap index both count in the filtered list at this point: 1, not 2.
        QCOMPARE(screen->selectedRow(), 1);
        QCOMPARE(controller->taps.last(), 1);
        // Select all and delete empties the field, which ends the search.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(!controller->isSearchActive());
        QCOMPARE(itemTexts(grid), namesOfPage(1));
        // order_lines is row 2 of orders, customers, order_lines, invoices; the re-tap on that row
        // arrives through the event loop, hence QTRY.
        QCOMPARE(screen->selectedRow(), 2);
        QTRY_COMPARE(controller->taps.last(), 2);
        const QVariant acted = controller->detailRowInAction();
        QCOMPARE(acted.value<ResponseRow>()
                     .GetColumnValue(QStringLiteral("Name"), controller->table().Columns())
                     .toString(),
            QStringLiteral("order_lines"));

        // Cancel empties the field and shows every row again.
        field->setFocus();
        // "inv" keeps only "invoices"; the cancel button appears while the field is being edited.
        QTest::keyClicks(field, QStringLiteral("inv"));
        QCOMPARE(grid->model()->rowCount(), 1);
        QTRY_VERIFY(screen->searchBar()->showsCancelButton());
        QTest::mouseClick(screen->searchBar()->cancelButton(), Qt::LeftButton);
        QCOMPARE(field->text(), QString());
        QCOMPARE(grid->model()->rowCount(), 4);
        QVERIFY(!screen->searchBar()->showsCancelButton());
    }

    void searchFieldWaitsForTheUser()
    {
        MainWindow *window = makeWindow(true);
        // Deactivating and reactivating the window stands in for the user leaving it and coming
        // back.
        auto activate = [window] {
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(window);
        };
        // Keys typed at the window go wherever the focus is.
        auto typeAtWindow = [window](const QString &text) {
            QWidget *target = QApplication::focusWidget();
            QTest::keyClicks(target ? target : window, text);
        };
        // The root bridges list does not put focus in its search field when the window becomes
        // active.
        auto *root = qobject_cast<MainCollectionViewController *>(
            window->navigationController()->topViewController());
        activate();
        QVERIFY(!root->searchBar()->field()->hasFocus());
        QVERIFY(!root->searchBar()->showsCancelButton());

        // After a push, and when the window comes back, the grid keeps the
        // keys: no Cancel, no search.
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        GridTestDataController *controller = controllerOf(screen);
        SearchBar *bar = screen->searchBar();
        // Round 0 types after the push and round 1 after the window comes back; neither round may
        // reach the search.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(!bar->field()->hasFocus());
            QVERIFY(!bar->showsCancelButton());
            typeAtWindow(QStringLiteral("ord"));
            QVERIFY(bar->text().isEmpty());
            QVERIFY(controller->searches.isEmpty());
            activate();
        }

        // A click in the field begins the editing; typing searches.
        QTest::mouseClick(bar->field(), Qt::LeftButton);
        QVERIFY(bar->field()->hasFocus());
        QVERIFY(bar->showsCancelButton());
        typeAtWindow(QStringLiteral("ord"));
        QCOMPARE(controller->searches, (QStringList { "o", "or", "ord" }));

        // Leaving the window and coming back does not end it.
        activate();
        QVERIFY(bar->field()->hasFocus());
        QVERIFY(bar->showsCancelButton());
    }

    // Uses the app's own home definition, which the tests expect to show 9 tiles; the controller
    // there is not GridTestDataController.
    void homeMenuSearchNarrowsItsTiles()
    {
        // The application's own menu search: captions that contain the
        // text, whatever its case and accents.
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(SCREEN_HOME, true);
        QAbstractItemView *grid = screen->grid();
        QTRY_COMPARE(grid->model()->rowCount(), 9);
        QCOMPARE(screen->navigationController()->titleLabel()->text(), QStringLiteral("Home"));
        QLineEdit *field = screen->searchBar()->field();
        field->setFocus();
        // Upper case with an accent must still find "Sql Server".
        QTest::keyClicks(field, QStringLiteral("SÉRV"));
        QCOMPARE(itemTexts(grid), QStringList { QStringLiteral("Sql Server") });
        // Select all, then typing, replaces the earlier text, so the field now holds only "sql".
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("sql"));
        QCOMPARE(itemTexts(grid), (QStringList { "MySql", "Sql Server", "PostgreSQL" }));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(grid->model()->rowCount(), 9);
    }

    // Checks the page picker and the page requests that next, previous and the picker itself
    // produce when the reply reports three pages.
    void pagingAsksForPagesAndShowsThem()
    {
        scriptPages(DatabasesMethod, 3);
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        NavigationController *navigation = screen->navigationController();

        // The picker appears only after the reply, hence QTRY; it lives in the navigation's right
        // bar and shows entries such as "1/3".
        QTRY_VERIFY(screen->pagePicker());
        HorizontalPickerView *picker = screen->pagePicker();
        QCOMPARE(picker->count(), 3);
        QCOMPARE(picker->currentText(), QStringLiteral("1/3"));
        QVERIFY(navigation->rightBar()->isAncestorOf(picker));

        // Each move sends a new request whose Page is the new page, and the rows become that
        // page's names.
        screen->navigatePage(PAGE_NEXT);
        QTRY_COMPARE(itemTexts(screen->grid()), namesOfPage(2));
        QCOMPARE(requestedPage(m_bridge->requests().last()), 2);
        QTRY_COMPARE(screen->pagePicker()->currentText(), QStringLiteral("2/3"));

        screen->navigatePage(PAGE_PREVIOUS);
        QTRY_COMPARE(itemTexts(screen->grid()), namesOfPage(1));
        QCOMPARE(requestedPage(m_bridge->requests().last()), 1);
        QTRY_COMPARE(screen->pagePicker()->currentText(), QStringLiteral("1/3"));

        // The user jumps to the last page with the picker.
        picker = screen->pagePicker();
        picker->setFocus();
        // End on the focused picker chooses its last entry, page 3, which is then requested.
        QTest::keyClick(picker, Qt::Key_End);
        QTRY_COMPARE(itemTexts(screen->grid()), namesOfPage(3));
        QCOMPARE(requestedPage(m_bridge->requests().last()), 3);
        QCOMPARE(screen->pagePicker()->currentText(), QStringLiteral("3/3"));

        // A one-page reply removes the picker.
        scriptPages(DatabasesMethod, 0);
        screen->refreshView();
        QTRY_VERIFY(!screen->pagePicker());
        QTRY_VERIFY(screen->rightBarButtonItems().isEmpty());
    }

    // A tile's disclosure without a pointer: the tile's Open action as a
    // screen reader offers it, or Return on the tile that has the keyboard.
    // Either does what a tap on the disclosure does; Press does what a tap
    // on the tile does. Tiles in edit mode hide their disclosures, and then
    // offer nothing to open.
    void tilesOpenWithoutAPointer_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("screen reader") << false;
        QTest::newRow("Return key") << true;
    }
    // Checks the grid's accessibility tree first, then the actions a reader gets, then edit mode,
    // and finally opens row 2 by the chosen route.
    void tilesOpenWithoutAPointer()
    {
        QFETCH(bool, keyboard);
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QAbstractItemView *grid = screen->grid();
        QTRY_COMPARE(grid->model()->rowCount(), 4);
        NavigationController *navigation = screen->navigationController();

        // The grid must read as a List whose four ListItem children carry page 1's names in order.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 4);
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i)
            names.append(list->child(i)->text(QAccessible::Name));
        QCOMPARE(names, namesOfPage(1));
        // Row 2 ("order_lines") must link back to the list both ways, lie inside the viewport, and
        // be what childAt returns at its centre.
        QAccessibleInterface *third = list->child(2);
        QCOMPARE(third->role(), QAccessible::ListItem);
        QCOMPARE(third->parent(), list);
        QCOMPARE(list->indexOfChild(third), 2);
        QVERIFY(grid->viewport()->rect().contains(
            grid->viewport()->mapFromGlobal(third->rect().center())));
        QCOMPARE(list->childAt(third->rect().center().x(), third->rect().center().y()), third);
        QAccessibleActionInterface *actions = third->actionInterface();
        QVERIFY(actions);
        const QString press = QAccessibleActionInterface::pressAction();
        // Press first, then Open, which is bound to Return.
        QCOMPARE(actions->actionNames(), (QStringList { press, QStringLiteral("Open") }));
        QCOMPARE(actions->localizedActionName(QStringLiteral("Open")), QStringLiteral("Open"));
        QCOMPARE(actions->keyBindingsForAction(QStringLiteral("Open")),
            QStringList { QStringLiteral("Return") });

        // Press selects and taps row 2 but opens nothing: the stack stays at bridges plus tiles.
        actions->doAction(press);
        QCOMPARE(screen->selectedRow(), 2);
        QCOMPARE(controllerOf(screen)->taps.last(), 2);
        QVERIFY(third->state().selected);
        QCOMPARE(navigation->viewControllers().size(), 2);

        // In edit mode there is no disclosure to reach.
        screen->leftSwipeHandle();
        QCOMPARE(actions->actionNames(), QStringList { press });
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(navigation->viewControllers().size(), 2);
        screen->rightSwipeHandle();

        if (keyboard) {
            grid->setFocus(Qt::TabFocusReason);
            // Home then Right twice moves the current tile from 0 to 2, and the list reports that
            // child as focused.
            QTest::keyClick(grid, Qt::Key_Home);
            QTest::keyClick(grid, Qt::Key_Right);
            QTest::keyClick(grid, Qt::Key_Right);
            QCOMPARE(grid->currentIndex().row(), 2);
            QVERIFY(list->child(2)->state().focused);
            QCOMPARE(list->focusChild(), list->child(2));
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            actions->doAction(QStringLiteral("Open"));
        }
        // Either route pushes the columns screen as the third controller, keeps row 2 selected,
        // and sends one tables request that names "order_lines".
        QTRY_COMPARE(navigation->viewControllers().size(), 3);
        auto *next = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        QVERIFY(next);
        QCOMPARE(next->screen()->id(), ColumnsScreen);
        QCOMPARE(screen->selectedRow(), 2);
        QTRY_COMPARE(m_bridge->requestsFor(ServiceType, TablesMethod).size(), 1);
        QVERIFY(m_bridge->requestsFor(ServiceType, TablesMethod)
                    .first()
                    .json.value(QStringLiteral("Parameters"))
                    .toArray()
                    .contains(QStringLiteral("order_lines")));
    }

    // What a screen reader says of each control is what it does: toolbar
    // buttons by their action, not their image file, the search field, the
    // back button and the page picker; nothing a user can act on goes
    // unnamed.
    void aReaderHearsWhatEachControlDoes()
    {
        // Three pages, so the page picker is among the controls to be heard.
        scriptPages(DatabasesMethod, 3);
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        // The bar shows the page picker once it has laid itself out again.
        QTRY_VERIFY(screen->pagePicker() && screen->pagePicker()->isVisible());
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);

        // The roles treated as controls a user can act on; other roles, and invisible nodes, are
        // skipped.
        const QList<QAccessible::Role> controls { QAccessible::Button, QAccessible::PushButton,
            QAccessible::ButtonMenu, QAccessible::ButtonDropDown, QAccessible::CheckBox,
            QAccessible::RadioButton, QAccessible::EditableText, QAccessible::ComboBox,
            QAccessible::ListItem };
        QMultiMap<QAccessible::Role, QString> named;
        QStringList unnamed;
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
        for (QAccessibleInterface *node : reachable(window)) {
            if (node->state().invisible || !controls.contains(node->role()))
                continue;
            const QString name = heardName(node);
            // A control with no heard name is recorded by its class name, or "(item)" when it has
            // no object.
            if (name.isEmpty())
                unnamed.append(node->object() ? node->object()->metaObject()->className()
                                              : QStringLiteral("(item)"));
            else
                named.insert(node->role(), name);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u',')));

        QStringList buttons;
        // Button and PushButton names together, since toolbar buttons and the back button may
        // report either role.
        for (QAccessible::Role role : { QAccessible::Button, QAccessible::PushButton })
            buttons += named.values(role);
        // The screen's buttons: share, home, save, edit, next, search, add
        // and delete.
        for (const char *action :
            { "Back", "Share", "Home", "Save", "Edit", "Next", "Search", "Add", "Delete" })
            QVERIFY2(buttons.contains(QLatin1String(action)), action);
        // No button may be heard by the image name from the button table.
        for (const ToolBarAction::Entry &entry : ToolBarAction::actions())
            QVERIFY2(!buttons.contains(QLatin1String(entry.image)), entry.image);
        QVERIFY(named.values(QAccessible::EditableText).contains(QStringLiteral("Search")));
        // The search field is heard as "Search" and the page picker as "Page"; the back button
        // describes the screen it returns to.
        QVERIFY(named.values(QAccessible::ComboBox).contains(QStringLiteral("Page")));
        QCOMPARE(screen->navigationController()->backButton()->accessibleDescription(),
            QStringLiteral("Bridges"));
    }

    // A screen reader sees what a user sees: the top screen of the stack,
    // not the screens below it, and while a popover lies over the screen
    // (it takes every tap), the popover alone.
    void aReaderSeesOnlyTheTopScreen()
    {
        // Checks what a reader reaches on the root list, then with a popover open, then with the
        // tiles pushed, and after going back.
        makeWindow(true);
        NavigationController *navigation = m_window->navigationController();
        auto *bridges
            = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        QVERIFY(bridges);
        QVERIFY(readerReaches(bridges->view()));
        QVERIFY(readerReaches(navigation->toolbar()));

        // The help button opens a popover; while it is up, the reader reaches the popover but
        // neither the list nor the toolbar.
        QTest::mouseClick(bridges->viewForButton(BUTTON_HELP), Qt::LeftButton);
        QPointer<VyxPopoverController> popover = bridges->popupController();
        QVERIFY(popover);
        QVERIFY(readerReaches(popover->view()));
        QVERIFY(!readerReaches(bridges->view()));
        QVERIFY(!readerReaches(navigation->toolbar()));
        bridges->dismissPopup();
        // The QPointer turns null once the dismissed popover is deleted.
        QTRY_VERIFY(!popover);
        QVERIFY(readerReaches(bridges->view()));

        QPointer<MainCollectionViewController> tiles = openScreen(TilesScreen);
        QTRY_COMPARE(tiles->grid()->model()->rowCount(), 4);
        QVERIFY(readerReaches(tiles->view()));
        QVERIFY(!readerReaches(bridges->view()));
        QStringList broken;
        // The walk from the navigation records any child that its parent cannot find again; there
        // must be none.
        reachable(QAccessible::queryAccessibleInterface(navigation), &broken);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u',')));

        QTest::mouseClick(navigation->backButton(), Qt::LeftButton);
        QVERIFY(readerReaches(bridges->view()));
        // The tiles screen may already be deleted after the pop, in which case the null QPointer
        // passes the check.
        QVERIFY(!tiles || !readerReaches(tiles->view()));
    }

    // Nothing prints debugging lines while the app is used: a walk through
    // the tiles and columns of a tablet (paging, searching, opening a row and
    // coming back) logs no debugging line (no debug or info line, no line
    // outside a category) and writes nothing to standard error. A category's
    // warning reports a failure, and the offscreen platform has one notice
    // of its own.
    void normalUsePrintsNothing()
    {
        // As the app starts.
        DebugHelper::quietLogging();
        // Clears the filter rules on every exit from the test, passed or failed.
        const auto restoreRules = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        // Static because the handler below captures nothing, which lets it convert to a plain
        // QtMessageHandler function pointer.
        static QStringList logged;
        logged.clear();
        // The handler keeps debug and info lines and lines with no category; messages containing
        // "propagateSizeHints" are let through unrecorded. Messages are not passed on to the
        // previous handler.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                const QString category
                    = QString::fromLatin1(context.category ? context.category : "default");
                const bool debugging = type == QtDebugMsg || type == QtInfoMsg
                    || category == QLatin1String("default");
                if (debugging && !message.contains(QLatin1String("propagateSizeHints")))
                    logged.append(category + QStringLiteral(": ") + message);
            });
        // Puts the earlier handler back when the test ends.
        const auto restoreHandler = qScopeGuard([&] { qInstallMessageHandler(previous); });
        // Standard error itself, for what bypasses Qt's log.
        QTemporaryFile captured;
        QVERIFY(captured.open());
        // Flushing before the redirect sends anything already buffered to the real standard error
        // rather than to the capture.
        std::fflush(stderr);
        // The original descriptor is kept so it can be put back; dup2 then points standard error
        // at the temporary file.
        const int savedError = ::dup(STDERR_FILENO);
        QVERIFY(savedError >= 0);
        QVERIFY(::dup2(captured.handle(), STDERR_FILENO) >= 0);
        bool errorRestored = false;
        // Idempotent through std::exchange: the explicit call before the checks restores standard
        // error, and the guard then does nothing; on an early return the guard does the restore.
        const auto restoreError = [&] {
            if (std::exchange(errorRestored, true))
                return;
            std::fflush(stderr);
            ::dup2(savedError, STDERR_FILENO);
            ::close(savedError);
        };
        const auto atEnd = qScopeGuard(restoreError);

        // Covers paging, a search and its cancel, a resize to portrait, a disclosure tap on the
        // first tile and a return with back.
        scriptPages(DatabasesMethod, 3);
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        QTRY_VERIFY(screen->pagePicker());
        screen->navigatePage(PAGE_NEXT);
        QTRY_COMPARE(itemTexts(screen->grid()), namesOfPage(2));
        QTest::mouseClick(screen->searchBar()->field(), Qt::LeftButton);
        QTest::keyClicks(screen->searchBar()->field(), QStringLiteral("ord"));
        // "ord" on page 2 keeps "orders_p2" and "order_lines_p2".
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 2);
        QTest::mouseClick(screen->searchBar()->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        // Portrait size; processEvents lets the grid lay out again before tile positions are read.
        m_window->resize(768, 1024);
        QCoreApplication::processEvents();
        QAbstractItemView *grid = screen->grid();
        const QRect first = grid->visualRect(grid->model()->index(0, 0));
        // 20 points in from the tile's right edge is where the disclosure is hit, as in
        // rowTapOpensTheChildScreenWithItsRow.
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, QPoint(first.right() - 20, first.center().y()));
        NavigationController *navigation = screen->navigationController();
        QTRY_COMPARE(navigation->viewControllers().size(), 3);
        auto *next = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        QTRY_COMPARE(next->grid()->model()->rowCount(), 4);
        QTest::mouseClick(navigation->backButton(), Qt::LeftButton);
        QCOMPARE(navigation->topViewController(), screen);
        QCoreApplication::processEvents();

        // Restored before the checks so that failure messages reach the real standard error; the
        // capture is then read from its start.
        restoreError();
        QVERIFY2(logged.isEmpty(), qPrintable(logged.join(u'\n')));
        QVERIFY(captured.seek(0));
        const QByteArray printed = captured.readAll();
        QVERIFY2(printed.isEmpty(), printed.constData());
    }

    // init scripts one page, so next and first have no page to move to.
    void onePageTableDoesNotPage()
    {
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        GridTestDataController *controller = controllerOf(screen);
        const int before = m_bridge->requests().size();
        const int loads = controller->pageLoads;
        // A page call starts from within navigatePage, or not at all.
        screen->navigatePage(PAGE_NEXT);
        screen->navigatePage(PAGE_FIRST);
        // Neither a page load nor a bridge request may start.
        QCOMPARE(controller->pageLoads, loads);
        QCOMPARE(m_bridge->requests().size(), before);

        // Changed filters or sorts load the page again.
        controller->setQueryChanged(true);
        screen->navigatePage(PAGE_FIRST);
        QCOMPARE(controller->pageLoads, loads + 1);
        QTRY_COMPARE(m_bridge->requests().size(), before + 1);
    }

    // Checks how a tap moves the selection highlight and how the disclosure opens the child screen
    // with that row.
    void rowTapOpensTheChildScreenWithItsRow()
    {
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        NavigationController *navigation = screen->navigationController();
        QAbstractItemView *grid = screen->grid();

        // Row 0 selected, then a tap on row 2: row 0 goes back to its own
        // colour, row 2 shows the selection, the controller learns of row 2.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
            grid->visualRect(grid->model()->index(0, 0)).center());
        QCOMPARE(screen->selectedRow(), 0);
        const QRect third = grid->visualRect(grid->model()->index(2, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(screen->selectedRow(), 2);
        QCOMPARE(controllerOf(screen)->taps.last(), 2);
        // The tapped row's flash colour is the theme's highlight, and the row that was selected
        // before has no colour at all.
        QCOMPARE(grid->model()->index(2, 0).data(RowsModel::FlashColorRole).value<QColor>(),
            Theme::current()->RowHighLightColor());
        QVERIFY(
            !grid->model()->index(0, 0).data(RowsModel::FlashColorRole).value<QColor>().isValid());

        // Its disclosure opens the tables of "order_lines" through the segue.
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, QPoint(third.right() - 20, third.center().y()));
        QTRY_COMPARE(navigation->viewControllers().size(), 3);
        auto *next = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        QVERIFY(next);
        QCOMPARE(next->screen()->id(), ColumnsScreen);
        // The child knows its caller, and its parent node holds the tiles definition built by
        // createParent in openScreen.
        QCOMPARE(next->callingViewController(), screen);
        QVERIFY(next->parentNode());
        QCOMPARE(next->parentNode()->screen(), screen->screen());
        QTRY_COMPARE(next->grid()->model()->rowCount(), 4);
        const auto requests = m_bridge->requestsFor(ServiceType, TablesMethod);
        // One tables request, with the tapped row's name among its parameters.
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests.first()
                    .json.value(QStringLiteral("Parameters"))
                    .toArray()
                    .contains(QStringLiteral("order_lines")));
        QVERIFY(qobject_cast<ColumnsRowViewController *>(next->presenter()));
        // The back button is titled after the screen below, and the columns grid shows a header
        // caption.
        QCOMPARE(navigation->backButton()->text(), QStringLiteral("Databases"));
        QVERIFY(!next->grid()->model()->headerData(0, Qt::Horizontal).toString().isEmpty());

        // Back: the next goes (later) and the tiles are on top again.
        QPointer<MainCollectionViewController> gone(next);
        QTest::mouseClick(navigation->backButton(), Qt::LeftButton);
        QCOMPARE(navigation->topViewController(), screen);
        // The popped screen is marked at once as having disappeared on pop but is deleted later,
        // which the QPointer shows by turning null.
        QVERIFY(gone->disappearedOnPop());
        QTRY_VERIFY(!gone);
        QCOMPARE(navigation->titleLabel()->text(), QStringLiteral("Databases"));
    }

    void unknownSegueOpensNothing()
    {
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        NavigationController *navigation = screen->navigationController();
        const int depth = navigation->viewControllers().size();
        // A segue name with no match produces one error alert and leaves the stack depth
        // unchanged.
        screen->performSegue(QStringLiteral("NoSuchSegue"), screen);
        QCOMPARE(errorAlerts().size(), 1);
        QCOMPARE(navigation->viewControllers().size(), depth);
    }

    void afterLoadSelection_data()
    {
        // The button last clicked before the reload, the row selected before, and the row expected
        // after afterLoad with 4 rows loaded.
        QTest::addColumn<quint64>("button");
        QTest::addColumn<qint64>("selectedBefore");
        QTest::addColumn<qint64>("selectedAfter");
        // Add selects the last row (3 of 0 to 3), delete clears the selection, no button keeps row
        // 2, and row 5 lies outside the 4 rows so the selection is cleared.
        QTest::newRow("add selects last") << quint64(BUTTON_ADD) << qint64(-1) << qint64(3);
        QTest::newRow("delete selects none") << quint64(BUTTON_DELETE) << qint64(1) << qint64(-1);
        QTest::newRow("a kept row stays") << quint64(0) << qint64(2) << qint64(2);
        QTest::newRow("beyond the rows") << quint64(0) << qint64(5) << qint64(-1);
    }
    void afterLoadSelection()
    {
        QFETCH(quint64, button);
        QFETCH(qint64, selectedBefore);
        QFETCH(qint64, selectedAfter);
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        GridTestDataController *controller = controllerOf(screen);
        controller->setLastClickedButton(button);
        screen->setSelectedRow(selectedBefore);
        screen->afterLoad();
        QCOMPARE(screen->selectedRow(), selectedAfter);
        // afterLoad also resets the last clicked button to 0.
        QCOMPARE(controller->lastClickedButton(), quint64(0));
    }

    void replyOfTwoTablesOffersATablePicker()
    {
        // A one-row body whose first table is copied, renamed and appended, so the reply holds two
        // tables.
        QJsonObject body = BridgeDouble::matrixSuccess(
            QStringLiteral("Waits"), columns(), { QJsonArray { "lock", "sys", 1 } }, 1, 1);
        QJsonArray tables = body.value(QStringLiteral("Tables")).toArray();
        QJsonObject second = tables.first().toObject();
        second.insert(QStringLiteral("Name"), QStringLiteral("Sessions"));
        tables.append(second);
        body.insert(QStringLiteral("Tables"), tables);
        // This overload replies with a fixed body instead of a handler.
        m_bridge->reply(ServiceType, MultiMethod, body);

        makeWindow(true);
        MainCollectionViewController *screen = openScreen(MultiScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 1);
        // The reply comes after the first after-load step: it still brings
        // the picker of its tables.
        QTRY_VERIFY(screen->pickerView());
        QCOMPARE(screen->pickerView()->count(), 2);
        // The second entry is expected to read "T2", not the Name "Sessions" given to it above.
        QCOMPARE(screen->pickerView()->itemText(1), QStringLiteral("T2"));
        QVERIFY(screen->navigationController()->rightBar()->isAncestorOf(screen->pickerView()));
        // One page, so no page picker beside the table picker.
        QVERIFY(!screen->pagePicker());
    }

    void swipesPutTilesIntoEditMode()
    {
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        QWidget *viewport = screen->grid()->viewport();
        const QPoint middle
            = screen->grid()->visualRect(screen->grid()->model()->index(0, 0)).center();
        // A press at the first tile's centre and a release dx points to the side; negative dx is a
        // left swipe.
        auto swipe = [&](int dx) {
            QTest::mousePress(viewport, Qt::LeftButton, {}, middle);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, middle + QPoint(dx, 0));
        };

        // Without tile buttons the rows have no edit mode.
        swipe(-120);
        QVERIFY(!screen->presenter()->editing());

        // One tile button gives the tiles an edit mode; refreshGrid passes the count on to the
        // presenter.
        controllerOf(screen)->buttonsOnTiles = 1;
        screen->refreshGrid();
        QCOMPARE(screen->presenter()->tilesButtons(), qint8(1));
        swipe(-120);
        QVERIFY(screen->presenter()->editing());
        swipe(120);
        QVERIFY(!screen->presenter()->editing());

        // A new presenter brings a new grid, and the swipe works on it.
        QPointer<QWidget> oldViewport(viewport);
        // Changing the presenter deletes the old viewport at once, so the swipe must be sent to
        // the new one, which keeps the tile button count.
        screen->changeRowViewController(&GenericRowViewController::staticMetaObject);
        QVERIFY(!oldViewport);
        viewport = screen->grid()->viewport();
        QCOMPARE(screen->presenter()->tilesButtons(), qint8(1));
        swipe(-120);
        QVERIFY(screen->presenter()->editing());
    }

    void tabletTilesFollowTheWidthRule()
    {
        // More tiles than the screen holds, so that the list scrolls.
        QList<QJsonArray> rows;
        // 40 tiles, more than a tablet screen holds, so the vertical scroll bar has a range.
        for (int i = 0; i < 40; ++i)
            rows.append(QJsonArray { QStringLiteral("db%1").arg(i), QStringLiteral("dbo"), i });
        m_bridge->reply(ServiceType, DatabasesMethod,
            BridgeDouble::matrixSuccess(QStringLiteral("Catalog"), columns(), rows, 1, 1));
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QAbstractItemView *grid = screen->grid();
        QTRY_COMPARE(grid->model()->rowCount(), 40);
        QTRY_VERIFY(grid->verticalScrollBar()->maximum() > 0);

        // Three tiles a line, 15 points from either edge and 15 apart:
        // each (W - 60) / 3 wide, W the grid's width.
        const int w = grid->width();
        QCOMPARE(w, int(screen->gridviewContentSize().width()));
        // visualRect includes the 15-point gap on the right and bottom; the lambda cuts it off and
        // moves the rect into the grid's coordinates.
        const auto tile = [grid](int row) {
            const QRect item = grid->visualRect(grid->model()->index(row, 0));
            return item.adjusted(0, 0, -15, -15).translated(grid->viewport()->pos());
        };
        QCOMPARE(tile(0).left(), 15);
        QCOMPARE(tile(0).top(), 15);
        QCOMPARE(tile(3).top(), tile(0).bottom() + 1 + 15);
        QCOMPARE(tile(1).left(), tile(0).right() + 1 + 15);
        // For example, with w = 1024 each tile is (1024 - 60) / 3 = 321 wide, the lefts are 15,
        // 351 and 687, and the third tile ends at 1008, leaving a right margin of 16.
        QCOMPARE(tile(0).width(), (w - 60) / 3);
        // Whole points only: the right margin may exceed 15 by the rounding
        // of the three tiles.
        QVERIFY(w - (tile(2).right() + 1) >= 15);
        QVERIFY(w - (tile(2).right() + 1) <= 15 + 3);

        // The background pattern runs on without a seam where the tiles'
        // inset ends: the gap under the first line, left edge included,
        // shows the pattern laid from the grid's corner.
        const QImage pattern = Theme::current()->BackColor().textureImage();
        QVERIFY(!pattern.isNull());
        const QImage picture = grid->grab().toImage();
        const int gapTop = tile(0).bottom() + 1;
        // Checks the 15 rows under the first line of tiles, from x = 0 to w - 31, against the
        // pattern at the same position modulo its size.
        for (int y = gapTop; y < gapTop + 15; ++y) {
            for (int x = 0; x < w - 30; ++x) {
                const QRgb expected = pattern.pixel(x % pattern.width(), y % pattern.height());
                if (picture.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("seam at %1,%2").arg(x).arg(y)));
            }
        }
    }

    // On the home menu, row 1 is selected and its tile grabbed; the pixel at (60, 45) must be the
    // highlight colour.
    void selectedTileKeepsItsIcon()
    {
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(SCREEN_HOME, true);
        QAbstractItemView *grid = screen->grid();
        QTRY_COMPARE(grid->model()->rowCount(), 9);
        screen->selectRow(1);
        const QRect item = grid->visualRect(grid->model()->index(1, 0));
        const QImage picture = grid->viewport()->grab(item).toImage();
        const Theme *theme = Theme::current();
        QCOMPARE(picture.pixel(60, 45), theme->RowHighLightColor().rgb());
        // The icon stands out of the highlight in the caption's colour.
        bool drawn = false;
        // Looks for at least one pixel of the caption colour in the icon square from 5 to 44, and
        // stops at the first one it finds.
        for (int y = 5; y < 45 && !drawn; ++y) {
            for (int x = 5; x < 45 && !drawn; ++x)
                drawn = picture.pixel(x, y) == theme->MetroRowLabelForeColor().rgb();
        }
        QVERIFY(drawn);
    }

    void searchBarTakesTheBarColours()
    {
        makeWindow(true);
        MainCollectionViewController *screen = openScreen(TilesScreen);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), 4);
        SearchBar *bar = screen->searchBar();
        // A click in the field shows the cancel button, which must use the theme's button title
        // font.
        QTest::mouseClick(bar->field(), Qt::LeftButton);
        QVERIFY(bar->showsCancelButton());
        const Theme *theme = Theme::current();
        QToolButton *cancel = bar->cancelButton();
        QCOMPARE(cancel->font(), theme->buttonTitleFont());
        // What a user sees: the bar's colour behind, the title colour for
        // the text, nothing drawn in black.
        const QImage picture = cancel->grab().toImage();
        // The corner pixel is the toolbar colour, no pixel is pure black, and at least one pixel
        // is the button title colour.
        QCOMPARE(picture.pixel(1, 1), theme->toolbarColor().rgb());
        bool titleColour = false;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb colour = picture.pixel(x, y);
                QVERIFY(colour != qRgb(0, 0, 0));
                titleColour = titleColour || colour == theme->buttonTitleColor().rgb();
            }
        }
        QVERIFY(titleColour);
    }

    // Pictures of each kind of grid on each device: tiles (the home menu's
    // with their icons), columns, a row selected, the search bar in use.
    void pictures_data()
    {
        // Each row gives the idiom, the screen id and the name of the image file to write.
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("screenId");
        QTest::addColumn<QString>("file");
        QTest::newRow("tablet tiles") << true << TilesScreen << "tablet-tiles.png";
        QTest::newRow("tablet menu") << true << SCREEN_HOME << "tablet-menu.png";
        QTest::newRow("tablet columns") << true << ColumnsScreen << "tablet-columns.png";
        QTest::newRow("phone tiles") << false << TilesScreen << "phone-tiles.png";
        QTest::newRow("phone menu") << false << SCREEN_HOME << "phone-menu.png";
        QTest::newRow("phone columns") << false << ColumnsScreen << "phone-columns.png";
    }
    void pictures()
    {
        QFETCH(bool, tablet);
        QFETCH(QString, screenId);
        QFETCH(QString, file);
        // Skipped whenever pictureFolder() is empty.
        if (pictureFolder().isEmpty())
            QSKIP("pictures are written only to the folder OSTRADA_GRAB_DIR names");
        // Several pages for both methods, so the pictures include the page picker.
        scriptPages(DatabasesMethod, 3);
        scriptPages(TablesMethod, 2);
        MainWindow *window = makeWindow(tablet);
        // The home menu uses the app's own definition and shows 9 tiles; the other screens show 4.
        const bool menu = screenId == SCREEN_HOME;
        MainCollectionViewController *screen = openScreen(screenId, menu);
        QTRY_COMPARE(screen->grid()->model()->rowCount(), menu ? 9 : 4);
        // A selected row and an active search bar appear in every picture; processEvents lets both
        // paint before the window is saved.
        screen->selectRow(1);
        QTest::mouseClick(screen->searchBar()->field(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(savePicture(window, file));
    }

private:
    // Set up once in initTestCase and renewed in each init.
    FreshAppRoot m_appRoot;
    // Filled by startOnBridgeDouble in init and handed to stopOnBridgeDouble in cleanup, together
    // with the bridge double and the window.
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    std::unique_ptr<BridgeDouble> m_bridge;
    // Replaced by each makeWindow; the earlier window is destroyed when that happens.
    std::unique_ptr<MainWindow> m_window;
};

// Creates the application object and runs every private slot as a test, with the _data slots
// supplying rows.
QTEST_MAIN(TestGridScreens)
#include "tst_gridscreens.moc"
