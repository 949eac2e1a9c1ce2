/*
 * Qt Test suite for the navigation stack and Storyboard segues, with no bridge and no grid
 * involved. RecordingScreen appends each appearance callback to the test's m_log, so tests can
 * compare the exact order of will- and did-calls when screens are pushed and popped. chain builds
 * a stack whose screens are linked through parent nodes, as segues build them; poptoscreen tests
 * walk those links. Segue tests register their own scene and segue, which init and cleanup clear,
 * and read failures from the AlertCenter's visible alerts. A fresh delegate exists for each test
 * and is deleted in cleanup after the alerts are dismissed.
 */
#include "support/Waits.h"

#include "app/OstradaAppDelegate.h"
#include "platform/AlertCenter.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "screens/BitManager.h"
#include "screens/ButtonCode.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "support/FreshAppRoot.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/Storyboard.h"
#include "views/navigation/ToolBar.h"
#include "views/navigation/ViewController.h"

#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include <memory>

// A screen that writes down the appearance calls it gets, and can refuse a
// segue the way a failing preparation does.
class RecordingScreen : public BaseViewController
{
    Q_OBJECT
public:
    // log is not owned; it is the test's m_log, which lives for the whole test object.
    RecordingScreen(const QString &name, QStringList *log)
        : m_name(name)
        , m_log(log)
    {
        setTitle(name);
    }

    void viewWillAppear(bool animated) override
    {
        // Logged before the base call, so the entry comes first even if the base class triggers
        // further callbacks.
        m_log->append(m_name + QStringLiteral(".willAppear"));
        BaseViewController::viewWillAppear(animated);
    }
    void viewDidAppear(bool animated) override
    {
        m_log->append(m_name + QStringLiteral(".didAppear"));
        BaseViewController::viewDidAppear(animated);
    }
    void viewWillDisappear(bool animated) override
    {
        m_log->append(m_name + QStringLiteral(".willDisappear"));
        BaseViewController::viewWillDisappear(animated);
    }
    void viewDidDisappear(bool animated) override
    {
        m_log->append(m_name + QStringLiteral(".didDisappear"));
        BaseViewController::viewDidDisappear(animated);
    }
    // A throw here reaches performSegue, which must turn it into an error alert and push nothing.
    void prepareForSegue(
        const QString &segue, ViewController *destination, QObject *sender) override
    {
        if (failPreparation)
            throw Exception(QStringLiteral("ScreenException"), QStringLiteral("no definition"));
        preparedSender = sender;
        BaseViewController::prepareForSegue(segue, destination, sender);
    }

    bool failPreparation = false;
    // The sender last passed to a successful preparation; null until then.
    QObject *preparedSender = nullptr;

private:
    QString m_name;
    QStringList *m_log;
};

class TestNavigation : public QObject
{
    Q_OBJECT

    static ScreenData *record(const QString &id, const QString &child = QString())
    {
        auto *screen = new ScreenData;
        screen->setId(id);
        screen->setTitle(id);
        // The generic segue preparation asks for this childscreen id as the destination's
        // definition.
        screen->setChildscreen(child);
        return screen;
    }

    // Each screen made here logs into m_log under its name.
    RecordingScreen *screen(const QString &name) { return new RecordingScreen(name, &m_log); }

    // A stack of grid-like screens S1..Sn, each opened with a node of the
    // screen below, as segues build them.
    QList<RecordingScreen *> chain(NavigationController &navigation, int count)
    {
        QList<RecordingScreen *> screens;
        for (int i = 1; i <= count; ++i) {
            RecordingScreen *next = screen(QStringLiteral("S%1").arg(i));
            next->setScreen(record(QStringLiteral("S%1").arg(i)));
            if (!screens.isEmpty()) {
                auto node = std::make_unique<Parent>();
                // Each new node takes the previous screen's definition and its node as parent.
                node->setScreen(screens.last()->screen());
                node->setParentNode(screens.last()->parentNode());
                next->setParentNode(std::move(node));
            }
            navigation.push(next, false);
            screens.append(next);
        }
        return screens;
    }

    static QStringList titles(const NavigationController &navigation)
    {
        QStringList list;
        // Titles from bottom to top; record sets each title to the screen's id.
        for (ViewController *controller : navigation.viewControllers())
            list.append(controller->title());
        return list;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp());
        // Set once for the whole run.
        Timing::setScale(0);
    }

    void init()
    {
        QVERIFY(m_appRoot.renew());
        m_delegate = std::make_unique<OstradaAppDelegate>();
        m_log.clear();
        // Segue tests register their own scenes and segues, so each test starts from an empty
        // Storyboard.
        Storyboard::clear();
    }

    void cleanup()
    {
        // Alerts raised by segue failures are dismissed so the next test sees none.
        AlertCenter::instance()->dismissAll();
        Storyboard::clear();
        m_delegate.reset();
    }

    void pushAndPopInFixedOrder()
    {
        NavigationController navigation;
        RecordingScreen *a = screen(QStringLiteral("A"));
        navigation.push(a, false);
        // The first screen gets only its appearance calls; there is nothing under it to disappear.
        QCOMPARE(m_log, (QStringList { "A.willAppear", "A.didAppear" }));
        QVERIFY(!navigation.backButton()->isVisibleTo(&navigation));

        m_log.clear();
        RecordingScreen *b = screen(QStringLiteral("B"));
        navigation.push(b, true);
        // The order is fixed: the old top's will-disappear, the new screen's will-appear, then the
        // two did-calls in the same order.
        QCOMPARE(m_log,
            (QStringList { "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear" }));
        QCOMPARE(navigation.topViewController(), b);
        QCOMPARE(navigation.titleLabel()->text(), QStringLiteral("B"));
        QVERIFY(navigation.backButton()->isVisibleTo(&navigation));
        // The back button shows the title of the screen underneath.
        QCOMPARE(navigation.backButton()->text(), QStringLiteral("A"));

        // The back button pops; the popped screen answers until it goes.
        m_log.clear();
        QPointer<RecordingScreen> popped(b);
        QTest::mouseClick(navigation.backButton(), Qt::LeftButton);
        QCOMPARE(m_log,
            (QStringList { "B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear" }));
        QCOMPARE(navigation.viewControllers(), (QList<ViewController *> { a }));
        // The popped screen still exists right after the pop and says it disappeared by a pop; it
        // is deleted later.
        QVERIFY(popped);
        QVERIFY(popped->disappearedOnPop());
        QTRY_VERIFY(!popped);

        // Nothing pops below the first screen.
        QVERIFY(!navigation.pop());
        QCOMPARE(navigation.viewControllers().size(), 1);
    }

    void popToAndRoot()
    {
        NavigationController navigation;
        QList<RecordingScreen *> screens = chain(navigation, 4);
        QPointer<RecordingScreen> third(screens[2]);
        m_log.clear();

        // Returns the popped screens: S3 and S4, two of them.
        const QList<ViewController *> popped = navigation.popTo(screens[1]);
        QCOMPARE(popped.size(), 2);
        QCOMPARE(titles(navigation), (QStringList { "S1", "S2" }));
        // Only the leaving top and the arriving screen hear of it.
        QCOMPARE(m_log,
            (QStringList {
                "S4.willDisappear", "S2.willAppear", "S4.didDisappear", "S2.didAppear" }));
        // The skipped S3 got no callbacks and is deleted later.
        QTRY_VERIFY(!third);

        navigation.popToRoot();
        QCOMPARE(titles(navigation), (QStringList { "S1" }));
        // popToRoot on a stack of one has nothing to pop and returns an empty list.
        QVERIFY(navigation.popToRoot().isEmpty());
    }

    void poptoscreenFindsTheScreenOnTheStack()
    {
        NavigationController navigation;
        QList<RecordingScreen *> screens = chain(navigation, 5);

        // The grandparent's identifier: the third from the top.
        screens[4]->poptoscreen(QStringLiteral("S3"));
        QCOMPARE(titles(navigation), (QStringList { "S1", "S2", "S3" }));

        // A screen pushed without a node (a form) does not shift the target.
        RecordingScreen *form = screen(QStringLiteral("Form"));
        navigation.push(form, false);
        // S9 has a definition but no node; the pop still lands on S2 with Form above it removed.
        RecordingScreen *top = screen(QStringLiteral("S9"));
        top->setScreen(record(QStringLiteral("S9")));
        navigation.push(top, false);
        top->poptoscreen(QStringLiteral("S2"));
        QCOMPARE(titles(navigation), (QStringList { "S1", "S2" }));

        // An unknown identifier, or the screen's own: the first screen.
        RecordingScreen *s3 = screen(QStringLiteral("S3b"));
        s3->setScreen(record(QStringLiteral("S3b")));
        navigation.push(s3, false);
        // An identifier no screen carries pops to the first screen.
        s3->poptoscreen(QStringLiteral("SCREEN_NOWHERE"));
        QCOMPARE(titles(navigation), (QStringList { "S1" }));
        // A second chain on top: S1, then new S1 and S2; the new S2 asking for its own id also
        // ends at the first screen.
        QList<RecordingScreen *> again = chain(navigation, 2);
        again.last()->poptoscreen(QStringLiteral("S2"));
        QCOMPARE(navigation.viewControllers().size(), 1);
    }

    void coveredScreenHasNotDisappearedOnPop()
    {
        NavigationController navigation;
        QList<RecordingScreen *> screens = chain(navigation, 3);
        // Screens covered by later non-animated pushes still report that they have not disappeared
        // by a pop.
        QVERIFY(!screens[1]->disappearedOnPop());
        QVERIFY(!screens[2]->disappearedOnPop());
        QVERIFY(!screens[0]->disappearedOnPop());
    }

    void segueMakesPreparesAndPushes()
    {
        // The scene builds a RecordingScreen titled Child, which logs into the same m_log.
        Storyboard::registerScene(QStringLiteral("Child"), [this] { return screen("Child"); });
        Storyboard::registerSegue(SEGUE_MENU, QStringLiteral("Child"));

        NavigationController navigation;
        RecordingScreen *source = screen(QStringLiteral("Source"));
        // The source's definition names SCREEN_HOME as its child, which the segue must use.
        source->setScreen(record(SCREEN_BRIDGE, SCREEN_HOME));
        navigation.push(source, false);

        QObject sender;
        QVERIFY(source->performSegue(SEGUE_MENU, &sender));
        // The sender given to performSegue is the one passed to prepareForSegue.
        QCOMPARE(source->preparedSender, &sender);
        auto *child = qobject_cast<RecordingScreen *>(navigation.topViewController());
        QVERIFY(child && child != source);
        // The generic preparation: a node of the source, the child's
        // definition asked for with it, and the caller.
        QVERIFY(child->screen());
        QCOMPARE(child->screen()->id(), SCREEN_HOME);
        QVERIFY(child->parentNode());
        QCOMPARE(child->parentNode()->screen(), source->screen());
        // Without a selected row, the node carries no data.
        QVERIFY(!child->parentNode()->data().isValid());
        QCOMPARE(child->callingViewController(), source);
        QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());
    }

    void failedSegueOpensNothing_data()
    {
        QTest::addColumn<QString>("segue");
        QTest::addColumn<bool>("failPreparation");
        QTest::addColumn<bool>("inStack");
        // Rows: an unregistered segue, a preparation that throws, and a source that was never
        // pushed.
        QTest::newRow("unknown segue") << QStringLiteral("Nowhere") << false << true;
        QTest::newRow("failed preparation") << SEGUE_MENU << true << true;
        QTest::newRow("no navigation stack") << SEGUE_MENU << false << false;
    }
    void failedSegueOpensNothing()
    {
        QFETCH(QString, segue);
        QFETCH(bool, failPreparation);
        QFETCH(bool, inStack);
        // Captured by reference: stays null if the scene is never built, and turns null if a built
        // screen is destroyed.
        QPointer<ViewController> made;
        Storyboard::registerScene(QStringLiteral("Child"), [this, &made] {
            made = screen(QStringLiteral("Child"));
            return made.data();
        });
        Storyboard::registerSegue(SEGUE_MENU, QStringLiteral("Child"));

        NavigationController navigation;
        // Owns the source only when it is not pushed, so it is deleted at the end of the test.
        std::unique_ptr<RecordingScreen> loose;
        RecordingScreen *source = screen(QStringLiteral("Source"));
        source->failPreparation = failPreparation;
        if (inStack)
            navigation.push(source, false);
        else
            loose.reset(source);

        // Every row must fail, raise one "Error" alert and leave the stack as it was.
        QVERIFY(!source->performSegue(segue, source));
        const QList<Alert *> alerts = AlertCenter::instance()->visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title, QStringLiteral("Error"));
        if (failPreparation)
            QCOMPARE(alerts.first()->message, QStringLiteral("no definition"));
        QCOMPARE(navigation.viewControllers().size(), inStack ? 1 : 0);
        QVERIFY(!made);
    }

    void toolbarShowsWhenScreensReturn()
    {
        NavigationController navigation;
        RecordingScreen *a = screen(QStringLiteral("A"));
        a->setScreen(record(QStringLiteral("A")));
        a->screen()->setButtonBits(BitManager::createButtonVector({ BUTTON_ADD, BUTTON_EDIT }));
        navigation.push(a, false);
        QVERIFY(!navigation.isToolbarHidden());
        // Two button bits give A four toolbar actions.
        QCOMPARE(navigation.toolbar()->actions().size(), 4);

        // A screen without buttons hides the bar; coming back shows A's.
        RecordingScreen *b = screen(QStringLiteral("B"));
        b->setScreen(record(QStringLiteral("B")));
        navigation.push(b, false);
        // A screen whose definition sets no buttons hides the toolbar.
        QVERIFY(navigation.isToolbarHidden());
        navigation.pop(false);
        QVERIFY(!navigation.isToolbarHidden());
        // Coming back restores exactly A's own toolbar items.
        QCOMPARE(navigation.toolbar()->actions(), a->toolbarItems());

        // Back from the preview: the bar comes back after the pause.
        navigation.setToolbarHidden(true);
        a->setPopFromTrelkPreview(true);
        a->customViewWillAppear();
        // customViewWillAppear clears the preview flag at once, but the bar only shows after a
        // pause, so the check polls.
        QVERIFY(!a->popFromTrelkPreview());
        QTRY_VERIFY(!navigation.isToolbarHidden());
    }

private:
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    // Shared by every RecordingScreen in a test and cleared in init.
    QStringList m_log;
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
