/*
 * Tests for the overlay views: vertical drop-down menus and their cells, the menu bar, the
 * placement maths of arrow popovers and simple popups, and how overlays behave when shown, clicked
 * around, replaced, faded and closed. initTestCase prepares a scratch app root once, and each test
 * runs between init and cleanup. init renews that root and launches a fresh app delegate. Tests
 * that need a screen build the main window into m_window, and cleanup tears it down before the
 * delegate goes. Most tests set the timing scale to 0, so a fade-in or fade-out finishes within
 * the call that starts it.
 */
#include "support/Waits.h"

#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "core/BButton.h"
#include "core/Theme.h"
#include "core/UIImage.h"
#include "platform/AlertCenter.h"
#include "platform/DeviceProfile.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "screens/MenuItem.h"
#include "views/grids/MainCollectionViewController.h"
#include "views/grids/SearchBar.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/MenuBarView.h"
#include "views/navigation/MenuItemCell.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/VerticalMenuViewController.h"
#include "views/overlays/SimplePopupViewController.h"
#include "views/overlays/VyxPopoverController.h"
#include "views/overlays/VyxPopoverView.h"
#include "views/overlays/VyxTouchView.h"
#include "views/widgets/ViewAdditions.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

// A content view controller that notes the appearance calls it receives
// and counts the clicks on its one button.
class PanelContent : public ViewController
{
    Q_OBJECT
public:
    explicit PanelContent(QObject *parent = nullptr)
        : ViewController(parent)
    {
    }

    // Each override appends one fixed word, so a test can compare the whole sequence to check both
    // the order and the count of appearance calls.
    void viewWillAppear(bool) override { calls.append(QStringLiteral("willAppear")); }
    void viewDidAppear(bool) override { calls.append(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool) override { calls.append(QStringLiteral("willDisappear")); }
    void viewDidDisappear(bool) override { calls.append(QStringLiteral("didDisappear")); }

    // Stays empty until the controller is presented; two entries mean it has appeared but not
    // disappeared.
    QStringList calls;
    // A guarded pointer, because the button belongs to the root view and goes when that view is
    // deleted.
    QPointer<QPushButton> button;
    int clicks = 0;

protected:
    // Builds a plain filled widget with a single 80 by 30 button at (10, 10), which is well inside
    // any panel the tests use, so a click on it lands on the content.
    void loadView() override
    {
        auto *root = new QWidget;
        root->setAutoFillBackground(true);
        button = new QPushButton(QStringLiteral("Inner"), root);
        button->setAccessibleName(QStringLiteral("Inner"));
        button->setGeometry(10, 10, 80, 30);
        // The lambda is tied to this controller's lifetime, so clicks after it is deleted are
        // dropped rather than counted.
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        setView(root);
    }
};

// Notes what popovers and popups tell their delegate, in order.
class DelegateLog : public QObject,
                    public VyxPopoverControllerDelegate,
                    public SimplePopoverControllerDelegate
{
    Q_OBJECT
public:
    // Each callback appends one word, so two delegate calls on the same object show up in the
    // order they were made.
    void popoverControllerDidDismissPopover(VyxPopoverController *) override
    {
        events.append(QStringLiteral("didDismiss"));
    }
    void closebuttonClicked(VyxPopoverController *) override
    {
        events.append(QStringLiteral("closebuttonClicked"));
    }
    void presentedNewPopoverController(VyxPopoverController *, VyxPopoverController *) override
    {
        events.append(QStringLiteral("newPopover"));
    }
    void SimplePopoverControllerDidDismissPopover(SimplePopupViewController *) override
    {
        events.append(QStringLiteral("popupDidDismiss"));
    }

    QStringList events;
};

// Each private slot is a test case run by QTEST_MAIN, and each `_data` slot feeds one row per run
// to the slot of the same name without that suffix.
class TestOverlays : public QObject
{
    Q_OBJECT

    MainWindow *makeWindow(bool tablet) { return showMainWindow(m_window, tablet); }

    // Null when the top of the navigation stack is some other kind of controller, because
    // qobject_cast fails rather than casting blindly.
    MainCollectionViewController *rootScreen() const
    {
        return qobject_cast<MainCollectionViewController *>(
            m_window->navigationController()->topViewController());
    }

    // A press and release where a user would click on the window: on the
    // front-most widget at that point.
    static void clickAt(QWidget *window, const QPoint &position)
    {
        // childAt returns the front-most widget at that point, so when an overlay's touch view
        // covers the window the click goes to it, as a real click would.
        QWidget *target = window->childAt(position);
        // A failed check here only returns from this helper, and the calling test goes on.
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, position));
    }

    // Returns the first cell under root whose accessible name matches, or null if none does; the
    // search looks through all descendants, not just direct children.
    static MenuItemCell *cellNamed(QWidget *root, const QString &name)
    {
        for (MenuItemCell *cell : root->findChildren<MenuItemCell *>()) {
            if (cell->accessibleName() == name)
                return cell;
        }
        return nullptr;
    }

    // Every item gets the same image name; an empty name gives text-only items.
    static MenuItems textItems(const QStringList &texts, const QString &image = QString())
    {
        MenuItems items;
        for (const QString &text : texts)
            items.append(std::make_shared<MenuItem>(text, image));
        return items;
    }

    // Counts only the visible bubbles, because a closed bubble can still exist as a child until
    // its deferred delete runs.
    static QList<VyxPopoverView *> bubblesShown(QWidget *root)
    {
        QList<VyxPopoverView *> shown;
        for (VyxPopoverView *bubble : root->findChildren<VyxPopoverView *>()) {
            if (bubble->isVisible())
                shown.append(bubble);
        }
        return shown;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_overlays")));
        // A scale of 0 makes fades finish at once, so the tests can check a closed state right
        // after the call that closes.
        Timing::setScale(0);
        registerViewClasses();
        registerViewScenes();
    }

    // Runs before every test, so no test sees the files or the delegate state another test left
    // behind.
    void init()
    {
        QVERIFY(m_appRoot.renew());
        m_delegate = std::make_unique<OstradaAppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching());
    }

    void cleanup()
    {
        // Reset here as well, because fadesThroughTheTimingScale raises the scale to 1.
        Timing::setScale(0);
        AlertCenter::instance()->dismissAll();
        m_window.reset();
        // Deletes the objects that were queued with deleteLater while the window was torn down, so
        // none of them outlive the delegate that is reset below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Puts back the default image path, because menuImagesFitTheirSquare adds a temporary
        // folder that is gone once that test ends.
        UIImage::setSearchPaths({ QStringLiteral(":/images") });
        UIImage::clearCache();
        m_delegate.reset();
    }

    void verticalMenuSizes_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("image");
        QTest::addColumn<double>("height");
        // The expected heights fit 35 points per row plus 5, so 1 row gives 40, 3 rows give 110
        // and 6 rows give 215.
        QTest::newRow("one text item") << QStringList { "Refresh" } << QString() << 40.0;
        QTest::newRow("three items with images")
            << QStringList { "Add", "Edit", "Delete" } << QStringLiteral("add") << 110.0;
        QTest::newRow("six items")
            << QStringList { "Last", "Next", "Previous", "First", "Sort", "Filter" }
            << QStringLiteral("next") << 215.0;
        // A row with no text is named after its image, as the loop in verticalMenuSizes checks.
        QTest::newRow("image only") << QStringList { QString() } << QStringLiteral("add") << 40.0;
    }
    void verticalMenuSizes()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, image);
        QFETCH(double, height);
        const QFontMetricsF metrics(Theme::current()->popupMenuFont());
        double widest = 0;
        for (const QString &text : texts)
            widest = qMax(widest, metrics.horizontalAdvance(text) + (image.isEmpty() ? 0 : 30));

        VerticalMenuViewController menu(textItems(texts, image), nullptr);
        // Known before the view is loaded, so that the popup can be sized.
        QVERIFY(!menu.isViewLoaded());
        // The menu is 10 points wider than its widest row; with only the 30-point image, widest is
        // 30 and the width is 40.
        QCOMPARE(menu.menuSize(), QSizeF(widest + 10, height));
        QCOMPARE(menu.maxItemSize(), QSizeF(widest, 30));

        // Every row is as large as the largest and carries its text as name.
        menu.view();
        const QList<MenuItemCell *> cells = menu.cells();
        QCOMPARE(cells.size(), texts.size());
        for (int i = 0; i < cells.size(); ++i) {
            QCOMPARE(cells.at(i)->size(), menu.maxItemSize().toSize());
            // Rows are 30 points tall and placed 35 apart, which leaves a 5-point gap between
            // them.
            QCOMPARE(cells.at(i)->y(), i * 35);
            QCOMPARE(cells.at(i)->accessibleName(), texts.at(i).isEmpty() ? image : texts.at(i));
            // Each menu item keeps a link to the cell that shows it.
            QCOMPARE(menu.menuItems().at(i)->view(), cells.at(i));
        }
    }

    void menuImagesFitTheirSquare_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QRectF>("drawn");
        // The image square is 30 points wide: a 32-point image is shrunk to 20 and centred at (30
        // - 20) / 2 = 5, and a 16-point image keeps its size and is centred at (30 - 16) / 2 = 7.
        QTest::newRow("32 points scaled to 20") << 32 << QRectF(5, 5, 20, 20);
        QTest::newRow("16 points at its own size") << 16 << QRectF(7, 7, 16, 16);
    }
    void menuImagesFitTheirSquare()
    {
        QFETCH(int, side);
        QFETCH(QRectF, drawn);
        QTemporaryDir images;
        // A solid black square, so the centre pixel shows whether the tint was applied.
        QImage square(side, side, QImage::Format_ARGB32);
        square.fill(Qt::black);
        QVERIFY(square.save(images.filePath(QStringLiteral("square.png"))));
        // The temporary folder is searched first, so the name "square" resolves to this file; the
        // cache is cleared so that no earlier image with the same name is reused.
        UIImage::setSearchPaths({ images.path(), QStringLiteral(":/images") });
        UIImage::clearCache();

        VerticalMenuViewController menu(
            { std::make_shared<MenuItem>(QStringLiteral("Columns"), QStringLiteral("square")) },
            nullptr);
        menu.view();
        MenuItemCell *cell = menu.cells().value(0);
        QVERIFY(cell);
        QCOMPARE(cell->imageRect(), drawn);
        // Tinted in the title colour; the text starts beside the square.
        QCOMPARE(
            cell->image().pixelColor(cell->image().width() / 2, cell->image().height() / 2).rgb(),
            Theme::current()->buttonTitleColor().rgb());
        // The label starts right after the 30-point image square.
        QCOMPARE(cell->labelRect().x(), 30.0);

        // A cell given another entry shows only that entry.
        const MenuItemCell::Style style { QFont(), Qt::white, Qt::black, Qt::AlignLeft, 20 };
        // The new item has no image, so the cell's old image must be cleared and its label moved
        // back to x 0.
        cell->showItem(std::make_shared<MenuItem>(QStringLiteral("Rows")), style);
        QVERIFY(cell->image().isNull());
        QCOMPARE(cell->labelRect().x(), 0.0);
        QCOMPARE(cell->accessibleName(), QStringLiteral("Rows"));
        QCOMPARE(cell->text(), QStringLiteral("Rows"));
    }

    void menuBarOpensOneDropDownAndClosesItAfterAChoice()
    {
        MainWindow *window = makeWindow(true);
        MainCollectionViewController *screen = rootScreen();
        QStringList log;
        MenuBarView *barSeen = nullptr;
        // The handlers capture log and barSeen by reference, so both must outlive the bar; barSeen
        // is only set once the bar exists.
        auto file = std::make_shared<MenuItem>(
            QStringLiteral("File"), QString(), [&log](MenuItem *) { log.append("File"); });
        file->addchildWithText(QStringLiteral("Open"), QStringLiteral("open"), [&](MenuItem *) {
            // The drop-down is still open while the handler runs.
            const bool open
                = barSeen && barSeen->openPopup() && barSeen->openPopup()->isPresented();
            log.append(open ? "Open while shown" : "Open after closing");
        });
        file->addchildWithText(QStringLiteral("Save"), QStringLiteral("save"));
        auto help = std::make_shared<MenuItem>(
            QStringLiteral("Help"), QString(), [&log](MenuItem *) { log.append("Help"); });
        auto *bar = new MenuBarView(screen, { file, help }, Theme::current()->toolbarColor());
        // Set after construction because the Open handler reads it, and the handler can only run
        // once a click arrives.
        barSeen = bar;
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->geometry(), QRect(0, 0, screen->view()->width(), 30));
        const QList<MenuItemCell *> cells = bar->cells();
        QCOMPARE(cells.size(), 2);
        QCOMPARE(cells.at(0)->accessibleName(), QStringLiteral("File"));
        // Cells sit side by side with 20 points between them.
        QCOMPARE(cells.at(1)->x(), cells.at(0)->x() + cells.at(0)->width() + 20);

        // An entry with children and a handler: the drop-down opens below it
        // and the handler runs.
        QTest::mouseClick(cells.at(0), Qt::LeftButton);
        // The handler of an entry with children runs as well as its drop-down opening.
        QCOMPARE(log, QStringList { "File" });
        QPointer<SimplePopupViewController> first = bar->openPopup();
        QVERIFY(first && first->isPresented());
        QVERIFY(!first->withBorder());
        QWidget *root = window->centralWidget();
        const QPoint below = cells.at(0)->mapTo(window, QPoint(0, cells.at(0)->height()));
        // Compares in central-widget coordinates: the point below the cell is mapped to the window
        // and then into the root widget, where the panel lives.
        QCOMPARE(first->panel()->geometry().topLeft(), root->mapFrom(window, below));
        // The panel takes exactly the menu's precomputed size.
        QCOMPARE(first->panel()->size(),
            qobject_cast<VerticalMenuViewController *>(first->contentViewController())
                ->menuSize()
                .toSize());

        // Opening it again replaces the drop-down: one at a time.
        QTest::mouseClick(cells.at(0), Qt::LeftButton);
        QPointer<SimplePopupViewController> second = bar->openPopup();
        QVERIFY(second && second != first);
        QVERIFY(!first || first->isClosed());
        // The replaced drop-down is deleted later, so its pointer clears only once the event loop
        // runs.
        QTRY_VERIFY(!first);

        // A choice runs its handler first, then closes the drop-down.
        MenuItemCell *open = cellNamed(second->panel(), QStringLiteral("Open"));
        QVERIFY(open);
        QTest::mouseClick(open, Qt::LeftButton);
        // "File" appears twice because the second click on File ran its handler again; "Open while
        // shown" proves the handler ran before the drop-down closed.
        QCOMPARE(log, (QStringList { "File", "File", "Open while shown" }));
        QVERIFY(!bar->openPopup());
        QTRY_VERIFY(!second);

        // An entry without children only runs its handler.
        QTest::mouseClick(cells.at(1), Qt::LeftButton);
        QCOMPARE(log.last(), QStringLiteral("Help"));
        QVERIFY(!bar->openPopup());
    }

    void menuBarFollowsItsContainer()
    {
        makeWindow(true);
        MainCollectionViewController *screen = rootScreen();
        auto imageOnly = std::make_shared<MenuItem>(QString(), QStringLiteral("add"));
        // An image-only entry is just the 30-point image square wide.
        QCOMPARE(MenuBarView::itemWidth(*imageOnly), 30.0);
        auto *bar = new MenuBarView(screen, { imageOnly });
        QCOMPARE(bar->cells().value(0)->accessibleName(), QStringLiteral("add"));
        QCOMPARE(bar->cells().value(0)->size(), QSize(30, 30));

        m_window->resize(1200, 768);
        // QTRY because the bar picks up the new width only after the window's resize is processed.
        QTRY_COMPARE(bar->width(), screen->view()->width());
        QCOMPARE(bar->height(), 30);
        // Shrinks the bar by hand so the next check shows that resetFrame brings back the full
        // width at y 0 with a height of 30.
        bar->resize(10, 30);
        bar->resetFrame();
        QCOMPARE(bar->geometry(), QRect(0, 0, screen->view()->width(), 30));
    }

    void viewAdditionsMakeRoomForABar()
    {
        QWidget view;
        view.setGeometry(10, 40, 200, 300);
        // moveByHeight shifts the view down by 30 and keeps its size; changeHeight with -30 then
        // shrinks it without moving it.
        ViewAdditions::moveByHeight(&view, 30);
        QCOMPARE(view.geometry(), QRect(10, 70, 200, 300));
        ViewAdditions::changeHeight(&view, -30);
        QCOMPARE(view.geometry(), QRect(10, 70, 200, 270));
    }

    void popoverPlacement_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QSizeF>("content");
        QTest::addColumn<int>("request");
        QTest::addColumn<bool>("statusBar");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<int>("arrow");
        const QSizeF form(600, 450);
        const QSizeF menu(120, 110);
        // All rows use a 1024 by 768 root. With a request of 16 and a point anchor at x 512, a
        // 600-wide form is centred at 512 - 300 = 212; showing the status bar pushes y down by 20,
        // from 20 to 40.
        QTest::newRow("form from the top centre, status bar showing")
            << QRectF(512, 20, 0, 0) << form << 16 << true << QRectF(212, 40, 600, 450) << 16;
        QTest::newRow("form from the top centre")
            << QRectF(512, 20, 0, 0) << form << 16 << false << QRectF(212, 20, 600, 450) << 16;
        // The expected frame for the menu: anchor centre 122 minus half the width, 60, gives x 62,
        // and 724 - 110 = 614 puts the menu right above the button.
        QTest::newRow("menu above a button at the bottom")
            << QRectF(100, 724, 44, 44) << menu << 16 << false << QRectF(62, 614, 120, 110) << 16;
        // Centred, x would be 1022 - 60 = 962, which runs past 1024, so the expected x is 1024 -
        // 120 = 904.
        QTest::newRow("menu kept on screen at the right edge")
            << QRectF(1000, 724, 44, 44) << menu << 16 << false << QRectF(904, 614, 120, 110)
            << 16;
        // Content wider than the root is expected to be cut to the full root width at x 0.
        QTest::newRow("wider than the root view") << QRectF(512, 20, 0, 0) << QSizeF(1200, 450)
                                                  << 16 << false << QRectF(0, 20, 1024, 450) << 16;
        // Request 15 is expected to come back as arrow 4: the frame starts at the anchor's right
        // edge, x 50, with y 320 - 50 = 270 centring it on the anchor.
        QTest::newRow("any side: more room on the right")
            << QRectF(10, 300, 40, 40) << QSizeF(200, 100) << 15 << false
            << QRectF(50, 270, 200, 100) << 4;
        // Below the anchor: y is the anchor's bottom, 140, and x is 520 - 100 = 420.
        QTest::newRow("below the anchor") << QRectF(500, 100, 40, 40) << QSizeF(200, 300) << 1
                                          << false << QRectF(420, 140, 200, 300) << 1;
        // Above the anchor the frame would start at 100 - 300 = -200, so it is expected to be cut
        // to start at y 0 with a height of 100.
        QTest::newRow("above the anchor, cut at the top")
            << QRectF(500, 100, 40, 40) << QSizeF(200, 300) << 2 << false
            << QRectF(420, 0, 200, 100) << 2;
        // Left of the anchor: x is 500 - 200 = 300, and the frame is centred on the anchor's
        // middle at y 320.
        QTest::newRow("left of the anchor") << QRectF(500, 300, 40, 40) << QSizeF(200, 100) << 8
                                            << false << QRectF(300, 270, 200, 100) << 8;
        // The 20-point status-bar shift moves y to 20, so a 768-tall content is expected to be cut
        // to 748.
        QTest::newRow("status-bar shift cut at the bottom")
            << QRectF(512, 0, 0, 0) << QSizeF(200, 768) << 1 << true << QRectF(412, 20, 200, 748)
            << 1;
    }
    void popoverPlacement()
    {
        QFETCH(QRectF, anchor);
        QFETCH(QSizeF, content);
        QFETCH(int, request);
        QFETCH(bool, statusBar);
        QFETCH(QRectF, frame);
        QFETCH(int, arrow);
        // A static function of the anchor, content size, root size, requested arrow and status
        // bar, so it needs no window.
        const VyxPopoverController::Placement placement = VyxPopoverController::bestPlacement(
            anchor, content, QSizeF(1024, 768), request, statusBar);
        QCOMPARE(placement.frame, frame);
        QCOMPARE(placement.arrow, arrow);
    }

    void simplePopupFrame_data()
    {
        QTest::addColumn<QSizeF>("content");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QSizeF>("root");
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QRectF>("frame");
        const QSizeF pad(1024, 768);
        // Centred in the 1024 by 768 root: (1024 - 500) / 2 = 262 and (768 - 500) / 2 = 134.
        QTest::newRow("centred") << QSizeF(500, 500) << QPointF() << pad << true
                                 << QRectF(262, 134, 500, 500);
        // On a tablet, content too tall for the root is expected at a height of 768 - 60 = 708,
        // with y 30 and x centred at (1024 - 400) / 2 = 312.
        QTest::newRow("too tall on a tablet")
            << QSizeF(400, 800) << QPointF() << pad << true << QRectF(312, 30, 400, 708);
        // On a phone, content too large is expected to fill the whole root.
        QTest::newRow("too large on a phone") << QSizeF(400, 800) << QPointF() << QSizeF(375, 667)
                                              << false << QRectF(0, 0, 375, 667);
        // An origin that would run past an edge is expected to be pulled back inside: 1024 - 300 =
        // 724 on the right, and 768 - 200 = 568 at the bottom.
        QTest::newRow("past the right edge")
            << QSizeF(300, 100) << QPointF(900, 100) << pad << true << QRectF(724, 100, 300, 100);
        QTest::newRow("past the bottom edge")
            << QSizeF(300, 200) << QPointF(100, 700) << pad << true << QRectF(100, 568, 300, 200);
    }
    void simplePopupFrame()
    {
        QFETCH(QSizeF, content);
        QFETCH(QPointF, origin);
        QFETCH(QSizeF, root);
        QFETCH(bool, tablet);
        QFETCH(QRectF, frame);
        QCOMPARE(SimplePopupViewController::panelFrame(content, origin, root, tablet), frame);
    }

    void outsideClick_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<bool>("keepsOpen");
        QTest::newRow("popover") << false << false;
        QTest::newRow("popover with a Close button") << false << true;
        QTest::newRow("simple popup") << true << false;
        QTest::newRow("simple popup without auto close") << true << true;
    }
    void outsideClick()
    {
        QFETCH(bool, simple);
        QFETCH(bool, keepsOpen);
        MainWindow *window = makeWindow(true);
        MainCollectionViewController *screen = rootScreen();
        QLineEdit *field = screen->searchBar()->field();
        field->setFocus();
        // A guarded pointer, because the overlay owns the content and deletes it along with
        // itself.
        QPointer<PanelContent> content = new PanelContent;
        QPointer<OverlayViewController> overlay;
        if (simple) {
            screen->showSimplePopupcontroller(content, QSizeF(300, 200), QPointF(), true);
            overlay = screen->simplepopupController();
            QVERIFY(overlay);
            screen->simplepopupController()->setDisableAutoClose(keepsOpen);
        } else {
            screen->showPopupController(content, QSizeF(300, 200), 16, nullptr, keepsOpen);
            overlay = screen->popupController();
            QVERIFY(overlay);
        }
        QVERIFY(overlay->isPresented());
        QCOMPARE(overlay->view()->parentWidget(), window->centralWidget());
        // The overlay's view spans the whole central widget, which is why a click anywhere beside
        // the panel reaches the overlay and not the screen.
        QCOMPARE(overlay->view()->geometry(), window->centralWidget()->rect());
        QCOMPARE(content->calls, (QStringList { "willAppear", "didAppear" }));
        // Keys typed while it shows never reach the screen under it.
        QCOMPARE(QApplication::focusWidget(), overlay->view());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QCOMPARE(field->text(), QString());

        // A click on the content reaches it and closes nothing.
        QTest::mouseClick(content->button, Qt::LeftButton);
        QCOMPARE(content->clicks, 1);
        QVERIFY(overlay->isPresented());

        // A click beside it, on what the overlay covers.
        clickAt(window, QPoint(20, 700));
        if (keepsOpen) {
            QVERIFY(overlay->isPresented());
            // Still only the two appearance calls: no disappear calls were made.
            QCOMPARE(content->calls.size(), 2);
            return;
        }
        QVERIFY(overlay->isClosed());
        QVERIFY(!overlay->view()->isVisible());
        QCOMPARE(content->calls,
            (QStringList { "willAppear", "didAppear", "willDisappear", "didDisappear" }));
        QVERIFY(!screen->popupController());
        QVERIFY(!screen->simplepopupController());
        QCOMPARE(QApplication::focusWidget(), field);
        // The overlay goes, and the content it owned with it.
        QTRY_VERIFY(!overlay);
        QVERIFY(!content);
        // The screen under it takes clicks again.
        QVERIFY(window->childAt(QPoint(20, 700)) != nullptr);
        QVERIFY(!qobject_cast<VyxTouchView *>(window->childAt(QPoint(20, 700))));
    }

    void closeButtonTellsTheDelegateThenFades()
    {
        makeWindow(true);
        DelegateLog log;
        auto *content = new PanelContent;
        content->setTitle(QStringLiteral("Orders"));
        QPointer<VyxPopoverController> popover
            = new VyxPopoverController(content, &log, true, m_window.get());
        popover->setContentSize(QSizeF(400, 300));
        popover->setTint(2);
        popover->setArrowDirection(16);
        popover->presentPopoverFromPoint(QPointF(512, 20));
        // The content view is centred under the point: 512 - 400 / 2 = 312.
        QCOMPARE(popover->contentView()->geometry(), QRect(312, 20, 400, 300));
        QCOMPARE(popover->contentView()->titleLabel()->text(), QStringLiteral("Orders"));
        // Inset 10 points on the left, right and bottom and 40 points at the top for the title
        // band: 400 - 20 = 380 wide and 300 - 40 - 10 = 250 tall.
        QCOMPARE(content->view()->geometry(), QRect(10, 40, 380, 250));

        // The band follows the content's title.
        content->setTitle(QStringLiteral("Order lines"));
        QCOMPARE(popover->contentView()->titleLabel()->text(), QStringLiteral("Order lines"));

        BButton *close = popover->closeButton();
        QVERIFY(close);
        QCOMPARE(close->accessibleName(), QStringLiteral("Close"));
        // The Close button sits in the title band, 10 points in and 7 points down.
        QCOMPARE(close->geometry().topLeft(), QPoint(10, 7));
        QCOMPARE(close->height(), 25);
        QTest::mouseClick(close, Qt::LeftButton);
        // The close notice comes before the dismiss notice, both within the click.
        QCOMPARE(log.events, (QStringList { "closebuttonClicked", "didDismiss" }));
        QVERIFY(popover->isClosed());
        QTRY_VERIFY(!popover);
    }

    void borderlessPopoverDropsTheTitle()
    {
        makeWindow(true);
        auto *content = new PanelContent;
        content->setTitle(QStringLiteral("Menu"));
        QPointer<VyxPopoverController> popover
            = new VyxPopoverController(content, false, m_window.get());
        popover->setBorder(false);
        popover->setTint(0);
        popover->setContentSize(QSizeF(200, 100));
        popover->setArrowDirection(16);
        popover->presentPopoverFromPoint(QPointF(512, 300));
        QCOMPARE(content->title(), QString());
        QVERIFY(popover->contentView()->titleLabel()->text().isEmpty());
        QVERIFY(!popover->closeButton());
        // Without the title band the inset is 10 points on every side: 200 - 20 = 180 and 100 - 20
        // = 80.
        QCOMPARE(content->view()->geometry(), QRect(10, 10, 180, 80));
        // Rounded corners: the content's corner is cut, its middle is not.
        QVERIFY(!content->view()->mask().contains(QPoint(0, 0)));
        QVERIFY(content->view()->mask().contains(QPoint(90, 40)));
        popover->dismissPopover();
    }

    void onePopoverAtATime()
    {
        MainWindow *window = makeWindow(true);
        MainCollectionViewController *screen = rootScreen();
        QPointer<PanelContent> popupContent = new PanelContent;
        screen->showSimplePopupcontroller(popupContent, QSizeF(200, 200), QPointF(), true);
        QPointer<SimplePopupViewController> popup = screen->simplepopupController();

        // A second simple popup replaces the first at once.
        screen->showSimplePopupcontroller(new PanelContent, QSizeF(200, 200), QPointF(), true);
        // The replaced popup is closed inside showSimplePopupcontroller, before it returns.
        QVERIFY(popup->isClosed());
        QVERIFY(screen->simplepopupController() != popup);
        QTRY_VERIFY(!popup);

        // An arrow popover closes the popover and the popup held before it.
        popup = screen->simplepopupController();
        screen->showPopupController(new PanelContent, QSizeF(200, 200), 16, nullptr, false);
        QPointer<VyxPopoverController> first = screen->popupController();
        // Showing an arrow popover closes the simple popup held before it and clears the screen's
        // reference to it.
        QVERIFY(popup->isClosed());
        QVERIFY(!screen->simplepopupController());
        screen->showPopupController(new PanelContent, QSizeF(200, 200), 16, nullptr, false);
        QVERIFY(first->isClosed());
        QVERIFY(screen->popupController() != first);
        // Both replaced overlays are deleted later, so their pointers clear only once the event
        // loop runs.
        QTRY_VERIFY(!first && !popup);
        // Only the newest popover's bubble is still visible.
        QCOMPARE(bubblesShown(window->centralWidget()).size(), 1);

        screen->dismissPopup();
        QVERIFY(!screen->popupController());
        QTRY_COMPARE(bubblesShown(window->centralWidget()).size(), 0);
    }

    void withoutWindowClosesAtOnce()
    {
        // No main window: nothing could show the popover.
        auto screen = std::make_unique<MainCollectionViewController>();
        QPointer<PanelContent> content = new PanelContent;
        screen->showPopupController(content, QSizeF(200, 200), 16, nullptr, true);
        // The screen has no window, so the popover is dropped at once: no controller is held and
        // the content never hears an appearance call.
        QVERIFY(!screen->popupController());
        QVERIFY(content->calls.isEmpty());
        screen->showSimplePopupcontroller(new PanelContent, QSizeF(200, 200), QPointF(), true);
        QVERIFY(!screen->simplepopupController());
        // The dropped content is deleted later rather than within the call.
        QTRY_VERIFY(!content);
    }

    void fadesThroughTheTimingScale()
    {
        makeWindow(true);
        // With the scale at 1 the fades take real time, so the in-between states can be seen.
        Timing::setScale(1);
        MainCollectionViewController *screen = rootScreen();
        screen->showSimplePopupcontroller(new PanelContent, QSizeF(200, 200), QPointF(), true);
        QPointer<SimplePopupViewController> popup = screen->simplepopupController();
        auto opacity = [&popup] {
            auto *effect = qobject_cast<QGraphicsOpacityEffect *>(popup->view()->graphicsEffect());
            // Returns 1.0 when there is no opacity effect, so an effect removed once the fade-in
            // ends still counts as fully shown.
            return effect ? effect->opacity() : 1.0;
        };
        QVERIFY(opacity() < 1.0);
        QTRY_COMPARE(opacity(), 1.0);

        screen->dismissPopup();
        // dismissPopup only starts the fade-out; the popup is not closed until the fade ends.
        QVERIFY(!popup->isClosed());
        QTRY_VERIFY(!popup || popup->isClosed());
        QTRY_VERIFY(!popup);
    }

    void doneItemClosesAtOnce()
    {
        makeWindow(true);
        DelegateLog log;
        // The content is pushed onto a stack so that it has bar items where the popup can place
        // its Done action.
        NavigationController stack;
        auto *content = new PanelContent;
        stack.push(content, false);
        QPointer<SimplePopupViewController> popup
            = new SimplePopupViewController(content, QSizeF(300, 300), true, m_window.get());
        popup->setDelegate(&log);
        popup->presentPopoverFromPoint(QPointF(10, 10));
        QAction *done = popup->doneItem();
        QVERIFY(done);
        // The Done action is the only item on the content's right side.
        QCOMPARE(content->rightBarButtonItems(), QList<QAction *> { done });
        QCOMPARE(done->text(), QStringLiteral("Done"));
        done->trigger();
        QVERIFY(popup->isClosed());
        // Triggering Done closes the popup within the call and tells the delegate once.
        QCOMPARE(log.events, QStringList { "popupDidDismiss" });
    }

    void newPopoverIsAnnounced()
    {
        makeWindow(true);
        DelegateLog log;
        QPointer<VyxPopoverController> shown
            = new VyxPopoverController(new PanelContent, &log, true, m_window.get());
        shown->presentPopoverFromPoint(QPointF(200, 200));
        QPointer<VyxPopoverController> next
            = new VyxPopoverController(new PanelContent, true, m_window.get());
        next->presentPopoverFromPoint(QPointF(600, 200));
        // The first popover's delegate hears of the second one when it is presented.
        QCOMPARE(log.events, QStringList { "newPopover" });
        // Nobody answers it: both stay.
        QVERIFY(shown->isPresented() && next->isPresented());
        // Both are dismissed by hand, because neither was closed by the other.
        shown->dismissPopover();
        next->dismissPopover();
    }

private:
    // Members are destroyed in reverse order: the window first, then the delegate, then the app
    // root.
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    // Filled by makeWindow and dropped in cleanup; tests that need no window leave it empty.
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
