/*
 * Tests the tab strip by putting a TabScreen, which answers the strip's questions, on a fresh main
 * window and driving the strip with mouse clicks and direct calls. The checks cover tab titles,
 * which tab is highlighted, the geometry of tabs and pages, the order tabs close in, and the
 * titles that the protocol callbacks record on the screen. The helpers read each tab cell through
 * its tagged label and close button, so they see what the strip shows rather than what the pages
 * hold. init gives each test a new app root and delegate. cleanup tears down the window first,
 * then deferred deletes, the delegate and the paths root.
 */
#include "support/Waits.h"

#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "core/Theme.h"
#include "core/ViewTag.h"
#include "platform/AlertCenter.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/MultiTabProtocol.h"
#include "views/navigation/MultiTabView.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/TabPage.h"
#include "views/widgets/UIImageButton.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <memory>

// The content of one tab: an editor holding the page's text.
class PageContent : public ViewController
{
    Q_OBJECT
public:
    // Only keeps the text. The editor is made later, when the view is first loaded.
    explicit PageContent(const QString &text)
        : m_text(text)
    {
    }

protected:
    void loadView() override
    {
        // The editor becomes the controller's view through setView. The tests read its text back
        // to show that a hidden page keeps its content.
        auto *editor = new QPlainTextEdit;
        editor->setPlainText(m_text);
        // Every page's editor gets the same accessible name, whatever its title.
        editor->setAccessibleName(QStringLiteral("Query"));
        setView(editor);
    }

private:
    // The initial editor text. PageContent is built with the tab title, so a page's text equals
    // its title.
    QString m_text;
};

// A screen that owns a tab strip and answers it as the query studio and
// the workspace do: the add button adds a page, a close button closes the
// page whose tab was touched. Notes what the strip tells it.
class TabScreen : public BaseViewController, public MultiTabProtocol
{
    Q_OBJECT
public:
    // The title belongs to the screen itself, not to any tab.
    TabScreen() { setTitle(QStringLiteral("Tabs")); }

    // Each add-button click uses the next queued title. Once the queue is empty it uses a null
    // title, which the strip shows as "New" (the tests expect this).
    void newTab() override
    {
        // takeFirst on an empty list is not allowed, so the isEmpty check is needed once the
        // queued titles run out.
        const QString title = titles.isEmpty() ? QString() : titles.takeFirst();
        strip->addPage(new PageContent(title), title);
    }
    // Removes the page by its current index, so it depends on the strip keeping indices dense
    // after earlier closes.
    void deleteTab(TabPage *page) override { strip->deletePage(page->index()); }
    // selected records the page title, not the text shown in the cell, so its order shows the
    // order in which the strip reported selections.
    void tabSelected(TabPage *page) override { selected.append(page->title()); }
    void tabClosed(TabPage *page) override { closed.append(page->title()); }

    // A guarded pointer, so it becomes null if the strip is destroyed with the screen's view.
    QPointer<MultiTabView> strip;
    // Titles for newTab to use, consumed front to back.
    QStringList titles;
    QStringList selected;
    QStringList closed;
};

// A screen that leaves the strip's questions unanswered.
class SilentScreen : public BaseViewController
{
    Q_OBJECT
};

// Each test shows at most one window, held in m_window. cleanup destroys it before the delegate.
class TestTabStrip : public QObject
{
    Q_OBJECT

    // A tab screen on the main window with a strip of the given kind.
    TabScreen *showScreen(bool tablet, bool sticky = true, bool addButton = true)
    {
        // showMainWindow is given m_window to fill. Calling it again after m_window.reset() starts
        // a new window.
        MainWindow *window = showMainWindow(m_window, tablet);
        auto *screen = new TabScreen;
        // Pushed without animation, so the screen is on top as soon as push returns.
        window->navigationController()->push(screen, false);
        // A sticky strip with an add button uses the default constructor. Any other mix passes the
        // origin (0, 0) and both flags explicitly.
        screen->strip = sticky && addButton
            ? new MultiTabView(screen)
            : new MultiTabView(screen, QPoint(0, 0), addButton, sticky);
        return screen;
    }

    // Builds the list from each cell's tagged label. A cell without a label gives an empty string,
    // so the list keeps one entry per page.
    static QStringList titlesOf(const MultiTabView *strip)
    {
        QStringList titles;
        for (int i = 0; i < strip->tabPages().size(); ++i) {
            auto *label = qobject_cast<QLabel *>(
                ViewTag::viewWithTag(strip->tabCell(i), MultiTabView::LabelTag));
            // An empty entry keeps the positions lined up with the page indices that cellOf and
            // closeButton use.
            titles.append(label ? label->text() : QString());
        }
        return titles;
    }

    // Returns -1 when no tab shows that title. Passing -1 on to tabCell would look up a cell that
    // does not exist.
    static int cellOf(const MultiTabView *strip, const QString &title)
    {
        // indexOf returns a qsizetype, which is narrowed to int to match tabCell's index.
        return int(titlesOf(strip).indexOf(title));
    }

    static QPushButton *closeButton(const MultiTabView *strip, int index)
    {
        // qobject_cast gives null if the tagged view is missing or is not a push button, and the
        // callers then dereference it.
        return qobject_cast<QPushButton *>(
            ViewTag::viewWithTag(strip->tabCell(index), MultiTabView::CloseButtonTag));
    }

    static bool isHighlighted(const MultiTabView *strip, int index)
    {
        // A tab counts as highlighted when its window background equals the theme's toolbar
        // colour. A theme change during a test would change what this reads.
        return strip->tabCell(index)->palette().color(QPalette::Window)
            == Theme::current()->toolbarColor();
    }

    // Adds pages as the owner does and waits until the last is shown.
    static void addPages(TabScreen *screen, const QStringList &titles)
    {
        // Calls addPage directly instead of clicking, so newTab and the screen's title queue are
        // not involved.
        for (const QString &title : titles)
            screen->strip->addPage(new PageContent(title), title);
        // QTRY because the last page may become the shown one only after queued events. It also
        // fails if some page other than the last ends up shown.
        QTRY_COMPARE(screen->strip->tabPage(), screen->strip->tabPages().last());
    }

private slots:
    void initTestCase()
    {
        // The app root must be in place before any delegate is made in init.
        QVERIFY(m_appRoot.setUp());
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_tabstrip"));
        // Sets the timing scale to zero before any window is shown.
        Timing::setScale(0);
        registerViewClasses();
    }

    void init()
    {
        // Each test starts from a renewed app root, so state written by one test does not reach
        // the next.
        QVERIFY(m_appRoot.renew());
        m_delegate = std::make_unique<OstradaAppDelegate>();
        // A failed launch fails the test here, before any window is shown.
        QVERIFY(m_delegate->didFinishLaunching());
    }

    void cleanup()
    {
        // Alerts are dismissed before the window goes, so none is left over for the next test's
        // errorAlerts checks.
        AlertCenter::instance()->dismissAll();
        m_window.reset();
        // Widgets released with deleteLater are destroyed now, while the delegate still exists,
        // and not after it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_delegate.reset();
        // Clears the root that the app root set, paired with renew in init.
        Paths::setRoot(QString());
    }

    void tabsAddedAndSwitched()
    {
        TabScreen *screen = showScreen(false);
        MultiTabView *strip = screen->strip;
        // An empty strip stays hidden, while its add button is already shown.
        QVERIFY(!strip->isVisible());
        QVERIFY(strip->addButton()->isVisible());

        // The first tab gets no title of its own.
        screen->titles = { QString(), QStringLiteral("Orders"), QStringLiteral("Stock") };
        // Each click goes through newTab. Waiting for the selection count keeps one click from
        // overtaking the previous page's selection.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(strip->addButton(), Qt::LeftButton);
            QTRY_COMPARE(screen->selected.size(), i + 1);
        }
        // The strip appears once it holds a page.
        QVERIFY(strip->isVisible());
        // The first queued title is null, so its cell reads "New", and the selection callback
        // reports the same title.
        QCOMPARE(titlesOf(strip), QStringList({ "New", "Orders", "Stock" }));
        QCOMPARE(screen->selected, QStringList({ "New", "Orders", "Stock" }));
        QCOMPARE(strip->currentIndex(), 2);

        // Exactly the shown page's view stands below the strip.
        auto shownView = [strip](int index) {
            return strip->tabPages().at(index)->tabpageController()->view();
        };
        QVERIFY(shownView(2)->isVisible());
        // The shown page's view is placed directly in the screen's view, not inside the strip.
        QCOMPARE(shownView(2)->parentWidget(), screen->view());
        QCOMPARE(shownView(2)->geometry(), strip->pageFrame());
        // QRect::bottom is top + height - 1, so the frame's top at bottom + 1 puts the page flush
        // under the strip.
        QCOMPARE(strip->pageFrame().top(), strip->geometry().bottom() + 1);
        QVERIFY(!shownView(0)->isVisible());

        // Switching by clicking a cell takes effect at once: the checks after it do not wait.
        QTest::mouseClick(strip->tabCell(0), Qt::LeftButton);
        QCOMPARE(strip->tabPage(), strip->tabPages().at(0));
        QCOMPARE(strip->currentPage(), strip->tabPages().at(0)->tabpageController());
        QCOMPARE(screen->selected.last(), QStringLiteral("New"));
        QVERIFY(shownView(0)->isVisible());
        QVERIFY(!shownView(2)->isVisible());
        QVERIFY(isHighlighted(strip, 0));
        QVERIFY(!isHighlighted(strip, 2));
        // The pages not shown keep their state.
        QCOMPARE(
            qobject_cast<QPlainTextEdit *>(shownView(2))->toPlainText(), QStringLiteral("Stock"));

        // Setting a page's title does not change its cell. refreshTitle is what copies the titles
        // into the cell labels.
        strip->tabPages().at(0)->setTitle(QStringLiteral("Sales"));
        strip->refreshTitle();
        QCOMPARE(titlesOf(strip).first(), QStringLiteral("Sales"));
        // The cell's accessible name follows the refreshed title. The close and add buttons keep
        // fixed names.
        QCOMPARE(strip->tabCell(0)->accessibleName(), QStringLiteral("Sales"));
        QCOMPARE(closeButton(strip, 1)->accessibleName(), QStringLiteral("Close"));
        QCOMPARE(strip->addButton()->accessibleName(), QStringLiteral("Add"));
    }

    // Four pages A to D on a strip whose every tab closes; the user shows
    // one and then touches the close buttons of the listed tabs in turn.
    void closingTheTouchedTab_data()
    {
        // The expected rule: closing the shown tab shows the one before it, or the next one if it
        // was first. Closing any other tab leaves the shown tab as it is.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("touched");
        QTest::addColumn<QString>("nowShown");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("shown tab: the one before it shows")
            << "C" << QStringList { "C" } << "B" << QStringList { "A", "B", "D" };
        QTest::newRow("first shown tab: the next one shows")
            << "A" << QStringList { "A" } << "B" << QStringList { "B", "C", "D" };
        QTest::newRow("a tab after the shown one")
            << "B" << QStringList { "D" } << "B" << QStringList { "A", "B", "C" };
        QTest::newRow("a tab before the shown one")
            << "D" << QStringList { "B" } << "D" << QStringList { "A", "C", "D" };
        QTest::newRow("two tabs, one after the other")
            << "B" << QStringList { "A", "D" } << "B" << QStringList { "B", "C" };
        // D shown. Closing D shows C, then closing C shows B, which leaves A and B.
        QTest::newRow("the last shown tab")
            << "D" << QStringList { "D", "C" } << "B" << QStringList { "A", "B" };
    }

    void closingTheTouchedTab()
    {
        QFETCH(QString, shown);
        QFETCH(QStringList, touched);
        QFETCH(QString, nowShown);
        QFETCH(QStringList, left);
        // Tablet, not sticky and without an add button, so every tab, the first included, has a
        // close button.
        TabScreen *screen = showScreen(true, false, false);
        MultiTabView *strip = screen->strip;
        addPages(screen, { "A", "B", "C", "D" });
        QTest::mouseClick(strip->tabCell(cellOf(strip, shown)), Qt::LeftButton);
        QCOMPARE(strip->tabPage()->title(), shown);
        // Guarded pointers to the closed pages' controllers, checked for deletion at the end.
        QList<QPointer<ViewController>> gone;

        for (const QString &title : touched) {
            // Looked up again on each pass, because an earlier close shifts the cells after it to
            // the left.
            const int index = cellOf(strip, title);
            gone.append(strip->tabPages().at(index)->tabpageController());
            // The click goes through deleteTab on the screen, which calls deletePage with the
            // page's index.
            QTest::mouseClick(closeButton(strip, index), Qt::LeftButton);
            // Waits until a page is shown again and the closed title has left the cells.
            QTRY_VERIFY(strip->tabPage() && !titlesOf(strip).contains(title));
        }
        QTRY_COMPARE(strip->tabPage()->title(), nowShown);
        // tabClosed is reported once per close, in the order the tabs were touched.
        QCOMPARE(screen->closed, touched);
        QCOMPARE(titlesOf(strip), left);
        QCOMPARE(strip->currentIndex(), int(left.indexOf(nowShown)));
        // After closing, the page indices are renumbered from 0 with no gaps, and only the shown
        // tab is highlighted.
        for (int i = 0; i < left.size(); ++i) {
            QCOMPARE(strip->tabPages().at(i)->index(), i);
            QCOMPARE(isHighlighted(strip, i), left.at(i) == nowShown);
        }
        QVERIFY(strip->currentPage()->view()->isVisible());
        // The closed controllers go through deferred deletion. Once posted deletes have run, every
        // guarded pointer must be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<ViewController> &controller : gone)
            QVERIFY(!controller);
    }

    void stickyAndClosableStrips()
    {
        TabScreen *screen = showScreen(true);
        MultiTabView *strip = screen->strip;
        addPages(screen, { "Query 1" });
        // The first tab of a sticky strip has a hidden close button and cannot be removed, even by
        // calling deletePage directly.
        QVERIFY(!closeButton(strip, 0)->isVisible());
        strip->deletePage(0);
        QCOMPARE(titlesOf(strip), QStringList({ "Query 1" }));
        addPages(screen, { "Query 2", "Query 3" });
        QVERIFY(!closeButton(strip, 0)->isVisible());
        // Tabs after the sticky first one have visible close buttons, each a CloseButtonSide
        // square at the origin of its parent.
        for (int i = 1; i < 3; ++i) {
            QVERIFY(closeButton(strip, i)->isVisible());
            QCOMPARE(closeButton(strip, i)->geometry(),
                QRect(0, 0, MultiTabView::CloseButtonSide, MultiTabView::CloseButtonSide));
        }

        // Without a sticky first tab the last page can go, and the strip with it.
        m_window.reset();
        // Phone, not sticky and without an add button. addButton then returns null, not a hidden
        // button.
        screen = showScreen(false, false, false);
        strip = screen->strip;
        QVERIFY(!strip->addButton());
        addPages(screen, { "Build output" });
        // Guarded, because the page's view may be deleted when its tab closes.
        QPointer<QWidget> content = strip->currentPage()->view();
        QTest::mouseClick(closeButton(strip, 0), Qt::LeftButton);
        // Closing the only tab empties the strip, hides it and leaves no shown page. The checks
        // run right after the click.
        QVERIFY(strip->tabPages().isEmpty());
        QVERIFY(!strip->isVisible());
        QVERIFY(!strip->tabPage());
        // The content must either be gone or no longer sit in the screen's view.
        QVERIFY(!content || content->parentWidget() != screen->view());

        // Emptied by the owner: hidden, ready for a new first page.
        addPages(screen, { "One", "Two" });
        // resetTabs hides the strip and sets the current index back to 0.
        strip->resetTabs();
        QVERIFY(!strip->isVisible());
        QCOMPARE(strip->currentIndex(), 0);
        // selectLastTab on an empty strip must not fail. The next page added after that is the
        // only tab.
        strip->selectLastTab();
        addPages(screen, { "Three" });
        QCOMPARE(titlesOf(strip), QStringList({ "Three" }));
    }

    // Tabs share the strip's width, at least 100 each, and follow the screen.
    void tabWidths_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("width");
        QTest::newRow("three share the strip") << 3 << 200;
        QTest::newRow("eight at their least, scrolling") << 8 << 100;
    }

    // Example: the view is 630 wide and the strip gets 600, leaving 30 for the add button. Three
    // pages get 600 / 3 = 200 each. Eight would get 75, so they are raised to 100 and need 800 in
    // total, which scrolls.
    void tabWidths()
    {
        QFETCH(int, pages);
        QFETCH(int, width);
        // A screen owned by the test and shown on its own, not pushed onto the main window.
        auto screen = std::make_unique<TabScreen>();
        screen->view()->resize(630, 400);
        // The default constructor gives a sticky strip with an add button, which the geometry
        // checks rely on.
        screen->strip = new MultiTabView(screen.get());
        MultiTabView *strip = screen->strip;
        screen->view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen->view()));
        QStringList titles;
        for (int i = 0; i < pages; ++i)
            titles.append(QStringLiteral("Query %1").arg(i + 1));
        addPages(screen.get(), titles);

        QCOMPARE(strip->geometry(), QRect(0, 0, 600, MultiTabView::StripHeight));
        // The add button takes the 30 pixels to the right of the strip, a square as tall as the
        // strip.
        QCOMPARE(strip->addButton()->geometry(), QRect(600, 0, 30, 30));
        QCOMPARE(strip->tabCell(pages - 1)->geometry(),
            QRect((pages - 1) * width, 0, width, MultiTabView::StripHeight));
        // The tab just added is scrolled into sight.
        QCOMPARE(strip->horizontalScrollBar()->maximum() > 0, pages * width > 600);
        // After adding, the strip is scrolled to its end. Without scrolling, maximum and value are
        // both 0, so the check also holds.
        QCOMPARE(strip->horizontalScrollBar()->value(), strip->horizontalScrollBar()->maximum());

        // Resizing the view lays the strip out again. The checks after it expect the new widths at
        // once.
        screen->view()->resize(930, 500);
        QCOMPARE(strip->width(), 900);
        QCOMPARE(strip->addButton()->x(), 900);
        // The shown page fills the view below a strip 30 high: 930 by 500 - 30 = 470.
        QCOMPARE(strip->currentPage()->view()->geometry(), QRect(0, 30, 930, 470));
        // With 900 wide: three pages get 300 each, and eight get 900 / 8 = 112 in integer
        // division, which is above the 100 floor.
        QCOMPARE(strip->tabCell(0)->width(), qMax(900 / pages, 100));
        // The last page added stays highlighted through the resize.
        QVERIFY(isHighlighted(strip, pages - 1));
    }

    void ownerWithoutAnswers()
    {
        // The owner does not implement the tab protocol, so the strip has nobody to ask for new
        // tabs or closes.
        MainWindow *window = showMainWindow(m_window, true);
        auto *screen = new SilentScreen;
        window->navigationController()->push(screen, false);
        auto *strip = new MultiTabView(screen);
        // A click on Add with no owner to answer adds nothing.
        QTest::mouseClick(strip->addButton(), Qt::LeftButton);
        QVERIFY(strip->tabPages().isEmpty());
        // Added without a title, so this tab is called "New".
        strip->addPage(new PageContent(QStringLiteral("x")));
        strip->addPage(new PageContent(QStringLiteral("y")), QStringLiteral("Second"));
        QTRY_COMPARE(strip->currentIndex(), 1);
        QCOMPARE(strip->tabPages().first()->title(), QStringLiteral("New"));
        // Closing also needs the owner, so both pages stay, and no error alert is raised.
        QTest::mouseClick(closeButton(strip, 1), Qt::LeftButton);
        QCOMPARE(strip->tabPages().size(), 2);
        QVERIFY(errorAlerts().isEmpty());
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }

    void pictures()
    {
        // Runs only when a folder is named in the environment, so normal runs skip it.
        const QString folder = qEnvironmentVariable("OSTRADA_GRAB_DIR");
        if (folder.isEmpty())
            QSKIP("Pictures only when OSTRADA_GRAB_DIR is set.");
        QFETCH(bool, tablet);
        TabScreen *screen = showScreen(tablet);
        addPages(screen, { "Query 1", "Customers.sql", "Query 3" });
        QTest::mouseClick(screen->strip->tabCell(1), Qt::LeftButton);
        // Lets the tab switch be painted before the window is grabbed.
        QCoreApplication::processEvents();
        const QString name
            = tablet ? QStringLiteral("tabs-tablet.png") : QStringLiteral("tabs-phone.png");
        // Fails if the image cannot be written to the named folder.
        QVERIFY(m_window->grab().save(folder + QLatin1Char('/') + name));
    }

private:
    // Supplies the setUp and renew calls that initTestCase and init use.
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    // Filled by showMainWindow and reset in cleanup, or earlier when a test needs a second window.
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestTabStrip)
#include "tst_tabstrip.moc"
