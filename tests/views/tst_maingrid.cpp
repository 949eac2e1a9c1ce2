/*
 * Qt Test suite that drives the main grid screen against a scripted bridge double, in tablet or
 * phone windows. Each test opens a table screen whose definition comes from testScreen through the
 * factory registered under TestTag, waits for its four rows, then clicks toolbar buttons, menu
 * items or rows. It checks what the navigation stack, popovers, alerts and the recording data
 * controller show afterwards. initTestCase registers the views, scenes, modules, segues and
 * factory once for the run. init gives each test a fresh app root, delegate, bridge and the fake
 * row form, and cleanup takes them down again.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "bridge/BridgeCaller.h"
#include "bridge/ManagedObject.h"
#include "bridge/ManagedObjectContext.h"
#include "bridge/ResponseColumn.h"
#include "bridge/ResponseRow.h"
#include "core/BButton.h"
#include "core/Theme.h"
#include "demo/bridge/BridgeDouble.h"
#include "platform/AlertCenter.h"
#include "platform/DeviceProfile.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "screens/BitManager.h"
#include "screens/BridgeScreenData.h"
#include "screens/ButtonCode.h"
#include "screens/ClassRegistry.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "screens/ScreenFactoryRegistry.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"
#include "utilities/LocalizedStrings.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/MainCollectionViewController.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/MenuItemCell.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/navigation/Storyboard.h"
#include "views/navigation/VerticalMenuViewController.h"
#include "views/overlays/SimplePopupViewController.h"
#include "views/overlays/VyxPopoverController.h"
#include "views/overlays/VyxPopoverView.h"

#include <QAbstractItemView>
#include <QJsonArray>
#include <QLabel>
#include <QToolBar>

#include <memory>

namespace {

// testScreen stamps every record with this application tag, the same tag the factory is registered
// under in initTestCase.
const QString TestTag = QStringLiteral("APP_MAINGRIDTEST");
// The table screen: the only one with a key field, so its row detail is titled by the row's Name.
const QString TableScreen = QStringLiteral("SCREEN_MAINGRID_TABLE");
// Like the table screen but without key fields, so its row detail falls back to the "Detail"
// title.
const QString PlainScreen = QStringLiteral("SCREEN_MAINGRID_PLAIN");
// The child that both table screens name; testScreen gives it only the plain TableDataController,
// so controllerOf returns null for it.
const QString ChildScreen = QStringLiteral("SCREEN_MAINGRID_CHILD");
// Bridge type set on every test record and matched by the reply that scriptTables installs.
const QString ServiceType = QStringLiteral("Velmora.Bridge.Test.Catalog, Velmora.Bridge.Test");
const QString TablesMethod = QStringLiteral("GetTables");
// The class name FakeRowDetail is registered under in init; unregistering it makes the detail
// button raise an error alert instead of pushing a form.
const QString RowDetailForm = QStringLiteral("ResponseRowDetailViewController");

} // namespace

// A table screen's data controller whose toolbar hooks ask the grid for its
// popups, as the table data controllers do, and that notes what reaches it.
class MainGridTestDataController : public TableDataController
{
    Q_OBJECT
public:
    // Invokable so the controller can be made from the staticMetaObject that testScreen hands to
    // setDataController.
    Q_INVOKABLE explicit MainGridTestDataController(QObject *parent = nullptr)
        : TableDataController(parent)
    {
    }

    // The pager popup holds Last, Next, Previous, First, Sort and Filter, as
    // pagerMenuPagesOnlyWhenThereIsSomethingToLoad checks.
    Q_INVOKABLE void searchTouched(QObject *) override { grid()->showPagerPopup(); }
    Q_INVOKABLE void addeditdeleteTouched(QObject *) override { grid()->showAddEditDeletePopup(); }
    // Choosing Edit in the add/edit/delete menu arrives here with lastClickedButton already set to
    // BUTTON_EDIT, which is what gets recorded.
    Q_INVOKABLE void editTouched(QObject *) override { edits.append(lastClickedButton()); }
    Q_INVOKABLE void detailTouched(QObject *) override
    {
        // The selected row's data goes to the grid, which builds the row form registered as
        // RowDetailForm and pushes or presents it.
        grid()->ShowRowDetail(getRowData(grid()->selectedRow()));
    }
    Q_INVOKABLE void columnsTouched(QObject *) override
    {
        // Four items, "1 Column" to "4 Column"; each lambda captures its own n, so choosing the
        // third sets ipadColumns to 3.
        MenuItems items;
        for (int n = 1; n <= 4; ++n) {
            items.append(std::make_shared<MenuItem>(
                QStringLiteral("%1 %2").arg(n).arg(LocalizedStrings::Column()),
                QStringLiteral("columnselect"), [this, n](MenuItem *) { setIpadColumns(n); }));
        }
        // BUTTON_COLUMNS tells the grid which toolbar button the menu belongs to.
        grid()->showMenuPopup(items, BUTTON_COLUMNS);
    }
    bool navigatePage(const QString &word) override
    {
        // The base class does the real paging; its result says whether a request was sent, and
        // both word and result are recorded.
        const bool sent = TableDataController::navigatePage(word);
        pages.append(qMakePair(word, sent));
        return sent;
    }

    // Button codes seen by editTouched, in the order they came.
    QList<quint64> edits;
    // Each navigatePage call as (page word, whether the base sent a request); openTable clears it,
    // so only calls made after the first load are kept.
    QList<QPair<QString, bool>> pages;
};

// Stands in for the read-only row form: notes what it was built from.
class FakeRowDetail : public ViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit FakeRowDetail(QObject *parent = nullptr)
        : ViewController(parent)
    {
    }
    // Has the shape of the real form's builder: title, the table's columns, the chosen row and the
    // controller that asked.
    Q_INVOKABLE void createResponseRowDetailWithTitle(const QString &title,
        const QList<ResponseColumn> &columns, const ResponseRow &row, QObject *parentController)
    {
        setTitle(title);
        columnCount = columns.size();
        // Reads the Name cell of the row by looking the column up among the columns given.
        name = row.GetColumnValue(QStringLiteral("Name"), columns).toString();
        caller = parentController;
    }

    qsizetype columnCount = 0;
    QString name;
    // QPointer, so a destroyed caller reads as null instead of dangling.
    QPointer<QObject> caller;
};

// Test class; its members hold the app root, delegate, bridge double and window that init creates
// and cleanup stops.
class TestMainGrid : public QObject
{
    Q_OBJECT

    static ScreenData *testScreen(const QString &id, Parent *)
    {
        // Every id gets the bridge type, tag, title and column-row view; only the two table ids
        // get a method, buttons and a child.
        auto *record = new BridgeScreenData;
        record->setId(id);
        record->setTitle(id);
        record->setApplication(TestTag);
        record->setBrigeType(ServiceType);
        record->setRowView(&ColumnsRowViewController::staticMetaObject);
        if (id == TableScreen || id == PlainScreen) {
            record->setTitle(QStringLiteral("Tables"));
            record->setBridgeMethod(TablesMethod);
            // The table screens get the recording controller; any other id, such as ChildScreen,
            // gets the plain TableDataController.
            record->setDataController(&MainGridTestDataController::staticMetaObject);
            if (id == TableScreen)
                record->setKeyFields({ QStringLiteral("Name") });
            // These four buttons are the ones the tests click through viewForButton.
            record->setButtonBits(BitManager::createButtonVector(
                { BUTTON_SEARCH, BUTTON_ADDEDITDELETE, BUTTON_DETAIL, BUTTON_COLUMNS }));
            record->setChildscreen(ChildScreen);
            // The segue that the third segueOpensItsChildWithTheSelectedRow row performs, which
            // must open ChildScreen.
            record->setToSegue(SEGUE_MENUS1);
        } else {
            record->setDataController(&TableDataController::staticMetaObject);
        }
        return record;
    }

    // Three columns, so FakeRowDetail's columnCount comes to 3.
    static QList<QPair<QString, QString>> columns()
    {
        return { { QStringLiteral("Name"), QStringLiteral("Name") },
            { QStringLiteral("Owner"), QStringLiteral("Owner") },
            { QStringLiteral("Size"), QStringLiteral("Size (MB)") } };
    }

    // Row n of the grid shows names()[n]: row 2 is "order_lines", row 3 is "invoices".
    static QStringList names() { return { "orders", "customers", "order_lines", "invoices" }; }

    void scriptTables()
    {
        // The handler ignores the request, so every GetTables call, including a page reload, gets
        // the same four rows.
        m_bridge->reply(ServiceType, TablesMethod, [](const BridgeDouble::Request &) {
            QList<QJsonArray> rows;
            for (const QString &name : names())
                rows.append(QJsonArray { name, QStringLiteral("dbo"), 12 });
            return BridgeDouble::Reply::json(BridgeDouble::matrixSuccess(
                QStringLiteral("Catalog"), columns(), rows, 1, 1, QStringLiteral("q1")));
        });
    }

    MainWindow *makeWindow(bool tablet) { return showMainWindow(m_window, tablet); }

    // A screen opened over the first one as a segue opens a child.
    MainCollectionViewController *openScreen(const QString &id, bool product = false)
    {
        NavigationController *navigation = m_window->navigationController();
        auto *from = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        auto *screen = new MainCollectionViewController;
        // The node is handed as a raw pointer to the definition lookup first and only then moved
        // into the screen, so the lookup sees the same node the screen keeps.
        std::unique_ptr<Parent> node = from->createParent();
        screen->setScreen(
            product ? m_delegate->GetScreen(id, node.get()) : testScreen(id, node.get()));
        screen->setParentNode(std::move(node));
        screen->setCallingViewController(from);
        navigation->push(screen, true);
        return screen;
    }

    // The table screen with its rows shown.
    MainCollectionViewController *openTable(const QString &id = TableScreen)
    {
        // The wait allows four rows, no HUD and an enabled toolbar; if the wait times out it only
        // warns, so a later check is what fails.
        MainCollectionViewController *screen = openScreen(id);
        // Shown, and the bars take taps again.
        if (!waitUntil([screen] {
                return screen->grid()->model()->rowCount() == 4 && screen->hudCount() == 0
                    && screen->navigationController()->toolbar()->isEnabled();
            }))
            qWarning("rows not shown");
        // The first load also goes through navigatePage; clearing here leaves only the calls a
        // test causes itself.
        controllerOf(screen)->pages.clear();
        return screen;
    }

    static MainGridTestDataController *controllerOf(MainCollectionViewController *screen)
    {
        return qobject_cast<MainGridTestDataController *>(screen->dataController());
    }

    // A press and release where a user would click on the window: on the
    // front-most widget at that point.
    static void clickAt(QWidget *window, const QPoint &position)
    {
        // childAt returns the deepest visible child at that point, so a popover's dimming layer or
        // panel gets the click if it covers the point.
        QWidget *target = window->childAt(position);
        // A failed QVERIFY here returns only from this helper; the test is already marked failed.
        QVERIFY(target);
        // The window position is converted into the target's own coordinates, which mouseClick
        // expects.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, position));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_maingrid")));
        // Set once for the whole run; tests wait with QTRY and waitUntil instead of fixed sleeps.
        Timing::setScale(0);
        registerViewClasses();
        registerViewScenes();
        registerModules();
        // The query screens' own scenes belong to their module; any grid
        // scene shows which definition the segue prepared.
        const QString grid = QStringLiteral("MainCollectionViewController");
        // Both query segues open a plain grid, so the segue test can read which definition the
        // preparation chose.
        Storyboard::registerSegue(SEGUE_QUERY, grid);
        Storyboard::registerSegue(SEGUE_QUERY_STUDIO, grid);
        // From here on, screens tagged TestTag are built by testScreen.
        ScreenFactoryRegistry::registerFactory(TestTag, &TestMainGrid::testScreen);
    }

    void init()
    {
        QVERIFY(m_appRoot.renew());
        // startOnBridgeDouble fills m_delegate and m_bridge, so the reply can only be scripted
        // after it.
        QVERIFY(startOnBridgeDouble(m_delegate, m_bridge));
        scriptTables();
        // Registered per test, because rowDetailWithoutItsFormSaysSo removes it.
        ClassRegistry::registerClass(RowDetailForm, &FakeRowDetail::staticMetaObject);
    }

    void cleanup()
    {
        // Undone before the stop so the next test starts from init's registration.
        ClassRegistry::unregisterClass(RowDetailForm);
        stopOnBridgeDouble(m_window, m_delegate, m_bridge);
    }

    void segueOpensItsChildWithTheSelectedRow_data()
    {
        // Each row gives the segue performed and the screen id the opened grid must carry.
        QTest::addColumn<QString>("segue");
        QTest::addColumn<QString>("child");
        QTest::newRow("Query") << SEGUE_QUERY << SCREEN_QUERY_DATABASE;
        QTest::newRow("QUERY_STUDIO") << SEGUE_QUERY_STUDIO << SCREEN_QUERY_STUDIO;
        // This segue opens the childscreen named in the table's own definition.
        QTest::newRow("the definition's child") << SEGUE_MENUS1 << ChildScreen;
    }
    void segueOpensItsChildWithTheSelectedRow()
    {
        QFETCH(QString, segue);
        QFETCH(QString, child);
        makeWindow(true);
        MainCollectionViewController *screen = openTable();
        NavigationController *navigation = screen->navigationController();
        // Row 2 holds "order_lines", which the opened screen's parent node must carry.
        clickRow(screen, 2);
        // The qualified call skips any override in the grid class and runs the generic
        // ViewController path.
        QVERIFY(screen->ViewController::performSegue(segue, screen));
        auto *opened
            = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        QVERIFY(opened && opened != screen);
        QCOMPARE(opened->screen()->id(), child);
        QCOMPARE(opened->callingViewController(), screen);
        // The new node points at the table's definition and controller, and links to the table's
        // own node.
        QCOMPARE(opened->parentNode()->screen(), screen->screen());
        QCOMPARE(opened->parentNode()->dataController(), screen->dataController());
        QCOMPARE(opened->parentNode()->parentNode(), screen->parentNode());
        // The selected row travels as the node's QVariant data and is read back with the table's
        // columns.
        const ResponseRow row = opened->parentNode()->data().value<ResponseRow>();
        QCOMPARE(
            row.GetColumnValue(QStringLiteral("Name"), controllerOf(screen)->table().Columns())
                .toString(),
            QStringLiteral("order_lines"));
        // The query segues must not leave a different childscreen in the table's definition.
        QCOMPARE(screen->screen()->childscreen(), ChildScreen);
    }

    void menuOpensTheTappedTileAndShowScreenTheGivenOne()
    {
        makeWindow(true);
        MainCollectionViewController *home = openScreen(SCREEN_HOME, true);
        NavigationController *navigation = home->navigationController();
        QAbstractItemView *grid = home->grid();
        // The home screen's product definition yields nine tiles.
        QTRY_COMPARE(grid->model()->rowCount(), 9);
        const QString ownChild = QStringLiteral("SCREEN_NOT_A_TILE");
        // A value no tile uses; if the menu left its own childscreen changed, the checks below
        // would see it.
        home->screen()->setChildscreen(ownChild);

        // The disclosure of the second tile (Sql Server) opens its screen.
        const QRect tile = grid->visualRect(grid->model()->index(1, 0));
        // 20 pixels in from the tile's right edge, halfway down: where the tile's disclosure is
        // hit.
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, QPoint(tile.right() - 20, tile.center().y()));
        auto *opened
            = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        QVERIFY(opened && opened != home);
        QCOMPARE(opened->screen()->id(), SCREEN_SQLSERVER);
        navigation->popTo(home, false);

        // showScreen opens the identifier given, not a tile's, and puts the
        // menu's definition back.
        home->showScreen(SCREEN_TFS_SERVER, SEGUE_MENUS1);
        // opened is reused for the top screen after showScreen.
        opened = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        QCOMPARE(opened->screen()->id(), SCREEN_TFS_SERVER);
        QCOMPARE(home->screen()->childscreen(), ownChild);
        QVERIFY(home->screen()->contentismenu());
        navigation->popTo(home, false);

        // So does a segue that fails.
        const int depth = navigation->viewControllers().size();
        home->showScreen(SCREEN_TFS_SERVER, QStringLiteral("NoSuchSegue"));
        // The failure is reported as one error alert.
        QCOMPARE(errorAlerts().size(), 1);
        QCOMPARE(navigation->viewControllers().size(), depth);
        QCOMPARE(home->screen()->childscreen(), ownChild);
        QVERIFY(home->screen()->contentismenu());
    }

    void pagerMenuPagesOnlyWhenThereIsSomethingToLoad()
    {
        makeWindow(true);
        MainCollectionViewController *screen = openTable();
        MainGridTestDataController *controller = controllerOf(screen);
        QWidget *search = screen->viewForButton(BUTTON_SEARCH);
        QVERIFY(search);

        QTest::mouseClick(search, Qt::LeftButton);
        VerticalMenuViewController *menu = menuOf(screen);
        QVERIFY(menu);
        // Cell names and item images are in the same order.
        QCOMPARE(cellNames(menu),
            (QStringList { "Last", "Next", "Previous", "First", "Sort", "Filter" }));
        QStringList images;
        for (const std::shared_ptr<MenuItem> &item : menu->menuItems())
            images.append(item->image());
        QCOMPARE(images, (QStringList { "last", "next", "prev", "first", "sort", "filter" }));
        for (MenuItemCell *cell : menu->cells())
            QVERIFY2(!cell->image().isNull(), qPrintable(cell->accessibleName()));
        QCOMPARE(menu->backgroundColor(), Theme::current()->toolbarColor());

        // A borderless bubble of the menu's size (and the margins) over the
        // search button.
        VyxPopoverController *popover = screen->popupController();
        // The bubble is the menu size plus margins: 30 wide and 10 high.
        QCOMPARE(popover->contentSize(), menu->menuSize() + QSizeF(30, 10));
        QVERIFY(!popover->border());
        QCOMPARE(popover->tint(), 0);
        QVERIFY(!popover->closeButton());
        VyxPopoverView *bubble = popover->contentView();
        QCOMPARE(bubble->arrowDirection(), int(VyxPopoverView::ArrowNone));
        QWidget *root = m_window->centralWidget();
        // The search button's rectangle in the central widget's coordinates: its origin is mapped
        // into the window and from there into the central widget.
        const QRect button(root->mapFrom(m_window.get(), search->mapTo(m_window.get(), QPoint())),
            search->size());
        // QRect::bottom is top + height - 1, so the +1 means the bubble ends exactly where the
        // button begins.
        QCOMPARE(bubble->geometry().bottom() + 1, button.top());
        // The bubble's x is the button centre minus half its width, clamped at 0, with a 1-pixel
        // tolerance; for a centre of 100 and a width of 240 the value is -20, so x must be 0.
        const int centred = button.center().x() - bubble->width() / 2;
        QVERIFY(qAbs(bubble->x() - qMax(0, centred)) <= 1);

        // Next on a table of one page: the menu closes, nothing is asked.
        const qsizetype before = m_bridge->requests().size();
        chooseMenuItem(screen, QStringLiteral("Next"));
        QVERIFY(!screen->popupController());
        // navigatePage is never reached; the menu only closed.
        QVERIFY(controller->pages.isEmpty());

        // After a filter change, First loads page 1 again, without the Id.
        controller->setQueryChanged(true);
        QTest::mouseClick(search, Qt::LeftButton);
        chooseMenuItem(screen, QStringLiteral("First"));
        QCOMPARE(controller->pages, (QList<QPair<QString, bool>> { { PAGE_FIRST, true } }));
        QTRY_COMPARE(m_bridge->requests().size(), before + 1);
        const BridgeDouble::Request request = m_bridge->requests().last();
        QCOMPARE(request.method(), TablesMethod);
        // The reload request carries no Id field.
        QVERIFY(!request.json.contains(QStringLiteral("Id")));
        QTRY_VERIFY(!screen->refresh() && screen->hudCount() == 0);
        // After the refresh has finished and the HUD is gone, no second request has been made.
        QCOMPARE(m_bridge->requests().size(), before + 1);
    }

    void addEditDeleteMenuRunsTheChosenAction()
    {
        MainWindow *window = makeWindow(true);
        MainCollectionViewController *screen = openTable();
        QWidget *button = screen->viewForButton(BUTTON_ADDEDITDELETE);

        // A click beside the menu closes it and runs nothing.
        QTest::mouseClick(button, Qt::LeftButton);
        // Kept as a QPointer so its later deletion can be observed.
        QPointer<VyxPopoverController> dismissed = screen->popupController();
        QVERIFY(dismissed && dismissed->isPresented());
        // A point the test expects to lie outside the bubble in a tablet window.
        clickAt(window, QPoint(900, 300));
        QVERIFY(!screen->popupController());
        QVERIFY(dismissed->isClosed());
        QVERIFY(controllerOf(screen)->edits.isEmpty());
        // The closed popover is deleted later, not at once, hence the polling wait.
        QTRY_VERIFY(!dismissed);

        QTest::mouseClick(button, Qt::LeftButton);
        VerticalMenuViewController *menu = menuOf(screen);
        QVERIFY(menu);
        QCOMPARE(cellNames(menu), (QStringList { "Add", "Edit", "Delete" }));
        QStringList images;
        for (const std::shared_ptr<MenuItem> &item : menu->menuItems())
            images.append(item->image());
        QCOMPARE(images, (QStringList { "add", "edit", "delete" }));

        chooseMenuItem(screen, QStringLiteral("Edit"));
        QVERIFY(!screen->popupController());
        // editTouched got exactly one call, with BUTTON_EDIT.
        QCOMPARE(controllerOf(screen)->edits, QList<quint64> { BUTTON_EDIT });
        QCOMPARE(controllerOf(screen)->lastClickedButton(), quint64(BUTTON_EDIT));
    }

    void dataControllerMenuClosesAfterAChoice()
    {
        makeWindow(true);
        MainCollectionViewController *screen = openTable();
        QTest::mouseClick(screen->viewForButton(BUTTON_COLUMNS), Qt::LeftButton);
        QPointer<VyxPopoverController> popover = screen->popupController();
        QVERIFY(popover);
        // The third cell is the n = 3 item built in columnsTouched.
        QCOMPARE(cellNames(menuOf(screen)).value(2), QStringLiteral("3 Column"));
        chooseMenuItem(screen, QStringLiteral("3 Column"));
        QCOMPARE(controllerOf(screen)->ipadColumns(), quint64(3));
        QVERIFY(!screen->popupController());
        // The popover object itself goes away after the choice, polled because the deletion is
        // deferred.
        QTRY_VERIFY(!popover);
    }

    void filterAndSortLists_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("list");
        // Each list screen is checked on both a tablet and a phone.
        QTest::newRow("tablet filter") << true << "Filter" << SCREEN_INQUERY_GENERAL;
        QTest::newRow("tablet sort") << true << "Sort" << SCREEN_SORT_GENERA;
        QTest::newRow("phone filter") << false << "Filter" << SCREEN_INQUERY_GENERAL;
        QTest::newRow("phone sort") << false << "Sort" << SCREEN_SORT_GENERA;
    }
    void filterAndSortLists()
    {
        QFETCH(bool, tablet);
        QFETCH(QString, item);
        QFETCH(QString, list);
        makeWindow(tablet);
        MainCollectionViewController *screen = openTable();
        NavigationController *navigation = screen->navigationController();
        // Depth before opening: on a tablet it must not change, on a phone it grows by one.
        const int depth = navigation->viewControllers().size();
        QTest::mouseClick(screen->viewForButton(BUTTON_SEARCH), Qt::LeftButton);
        chooseMenuItem(screen, item);
        QVERIFY(!screen->popupController());

        MainCollectionViewController *opened = nullptr;
        if (tablet) {
            // A grid of its own in a centred 500 x 500 popup with a border.
            SimplePopupViewController *popup = screen->simplepopupController();
            QVERIFY(popup && popup->isPresented());
            QVERIFY(popup->withBorder());
            // 262 + 500 + 262 = 1024 and 134 + 500 + 134 = 768, so the 500 x 500 panel sits
            // centred in a 1024 x 768 area.
            QCOMPARE(popup->panel()->geometry(), QRect(262, 134, 500, 500));
            auto *stack = qobject_cast<NavigationViewController *>(popup->contentViewController());
            QVERIFY(stack);
            opened = qobject_cast<MainCollectionViewController *>(stack->rootViewController());
            // The list is both the root and the top of the popup's own navigation stack.
            QCOMPARE(stack->navigation()->topViewController(), opened);
            QCOMPARE(navigation->viewControllers().size(), depth);
        } else {
            // Pushed through the parent node's segue.
            QVERIFY(!screen->simplepopupController());
            QCOMPARE(navigation->viewControllers().size(), depth + 1);
            opened = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        }
        QVERIFY(opened);
        QCOMPARE(opened->screen()->id(), list);
        // The list's node refers to the table screen, as in a segue, on both devices.
        QCOMPARE(opened->parentNode()->screen(), screen->screen());
        QCOMPARE(opened->parentNode()->dataController(), screen->dataController());
        QCOMPARE(opened->callingViewController(), screen);
        // Opening a list must not change the table's childscreen.
        QCOMPARE(screen->screen()->childscreen(), ChildScreen);

        if (tablet) {
            // A click beside the panel closes it, and the list with it.
            QPointer<SimplePopupViewController> shown = screen->simplepopupController();
            QPointer<MainCollectionViewController> listScreen = opened;
            clickAt(m_window.get(), QPoint(900, 300));
            QVERIFY(!screen->simplepopupController());
            // Closing the panel deletes both the popup and the list inside it; both deletions are
            // deferred.
            QTRY_VERIFY(!shown && !listScreen);
        }
    }

    void closeButtonRollsBackOnlyAnAddOrEdit_data()
    {
        QTest::addColumn<quint64>("button");
        QTest::addColumn<bool>("rolledBack");
        // Add and Edit roll the store back on close; a detail view leaves it as it was.
        QTest::newRow("after add") << quint64(BUTTON_ADD) << true;
        QTest::newRow("after edit") << quint64(BUTTON_EDIT) << true;
        QTest::newRow("after detail") << quint64(BUTTON_DETAIL) << false;
    }
    void closeButtonRollsBackOnlyAnAddOrEdit()
    {
        QFETCH(quint64, button);
        QFETCH(bool, rolledBack);
        makeWindow(true);
        MainCollectionViewController *screen = openTable();
        // A form started a new bridge record and the user leaves it.
        ManagedObject *record = ManagedObjectContext::addEntity(QStringLiteral("Bridge"));
        QVERIFY(record);
        ManagedObjectContext::insertEntity(record);
        ManagedObjectContext *store = ManagedObjectContext::current();
        QVERIFY(store->hasChanges());
        // The rollback depends on the last clicked button, which the data rows set.
        controllerOf(screen)->setLastClickedButton(button);

        // The final true asks for the Close button checked next.
        screen->showPopupController(new ViewController, QSizeF(600, 450), 16, nullptr, true);
        QPointer<VyxPopoverController> popover = screen->popupController();
        QVERIFY(popover && popover->closeButton());
        QTest::mouseClick(popover->closeButton(), Qt::LeftButton);
        QVERIFY(popover->isClosed());
        // After a rollback the store has no changes and no inserted objects; otherwise the insert
        // is still there.
        QCOMPARE(store->hasChanges(), !rolledBack);
        QCOMPARE(store->insertedObjects().isEmpty(), rolledBack);
        // Leaves the store without whatever the close left in it.
        store->rollbackChanges();
    }

    void rowDetailIsTitledByItsKeyField_data()
    {
        QTest::addColumn<QString>("screenId");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("key field Name") << TableScreen << 0 << "orders";
        QTest::newRow("another row") << TableScreen << 3 << "invoices";
        // Without key fields the title falls back to "Detail".
        QTest::newRow("no key fields") << PlainScreen << 0 << "Detail";
    }
    void rowDetailIsTitledByItsKeyField()
    {
        QFETCH(QString, screenId);
        QFETCH(int, row);
        QFETCH(QString, title);
        // Phone window, so the form is pushed onto the stack and its title reaches the navigation
        // title label.
        makeWindow(false);
        MainCollectionViewController *screen = openTable(screenId);
        NavigationController *navigation = screen->navigationController();
        clickRow(screen, row);
        QTest::mouseClick(screen->viewForButton(BUTTON_DETAIL), Qt::LeftButton);
        // The grid built the form from the class registered as RowDetailForm, here FakeRowDetail.
        auto *form = qobject_cast<FakeRowDetail *>(navigation->topViewController());
        QVERIFY(form);
        QCOMPARE(form->title(), title);
        QCOMPARE(navigation->titleLabel()->text(), title);
        QCOMPARE(form->columnCount, 3);
        QCOMPARE(form->name, names().at(row));
        // The form received the grid screen as its parent controller.
        QCOMPARE(form->caller.data(), screen);
    }

    void rowDetailWithoutItsFormSaysSo()
    {
        // Without the registration the grid cannot build a form.
        ClassRegistry::unregisterClass(RowDetailForm);
        makeWindow(true);
        MainCollectionViewController *screen = openTable();
        NavigationController *navigation = screen->navigationController();
        clickRow(screen, 1);
        QTest::mouseClick(screen->viewForButton(BUTTON_DETAIL), Qt::LeftButton);
        QCOMPARE(errorAlerts().size(), 1);
        // Nothing was pushed; the table is still on top.
        QCOMPARE(navigation->topViewController(), screen);
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("file");
        // One picture per row; the phone has no form picture.
        QTest::newRow("tablet pager") << true << "pager"
                                      << "tablet-pager-menu.png";
        QTest::newRow("tablet popup") << true << "popup"
                                      << "tablet-filter-popup.png";
        QTest::newRow("tablet form") << true << "form"
                                     << "tablet-form-popover.png";
        QTest::newRow("phone pager") << false << "pager"
                                     << "phone-pager-menu.png";
        QTest::newRow("phone popup") << false << "popup"
                                     << "phone-filter-popup.png";
    }
    void pictures()
    {
        // pictureFolder is empty unless the environment variable named in the skip message is set.
        if (pictureFolder().isEmpty())
            QSKIP("pictures are taken when OSTRADA_GRAB_DIR is set");
        QFETCH(bool, tablet);
        QFETCH(QString, shown);
        QFETCH(QString, file);
        MainWindow *window = makeWindow(tablet);
        MainCollectionViewController *screen = openTable();
        if (shown == QLatin1String("popup")) {
            screen->showFilterInPopup();
        } else if (shown == QLatin1String("form")) {
            // A form as a tablet shows it: no arrow, Close button, grey body.
            auto *form = new ViewController;
            form->setTitle(QStringLiteral("Order lines"));
            screen->showPopupController(form, QSizeF(600, 450), 16, nullptr, true);
        } else {
            QTest::mouseClick(screen->viewForButton(BUTTON_SEARCH), Qt::LeftButton);
        }
        // Lets pending layout and painting run before the window is grabbed.
        QCoreApplication::processEvents();
        QVERIFY(savePicture(window, file));
    }

private:
    // Renewed in init, so each test gets an empty app folder.
    FreshAppRoot m_appRoot;
    // Made by startOnBridgeDouble in init and released by stopOnBridgeDouble in cleanup.
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    std::unique_ptr<BridgeDouble> m_bridge;
    // Shown by makeWindow; openScreen uses it to reach the navigation stack.
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestMainGrid)
#include "tst_maingrid.moc"
