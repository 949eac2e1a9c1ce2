/*
 * Checks the list picker, which shows one row per given string and hands a tapped row's grid data
 * and index to an optional handler. The column helper reads each row's menu text or image through
 * the picker's data controller, so the tests compare what the grid shows. The first test opens the
 * picker as a popup on a tablet or pushes it on a phone, taps row 1 in its body or near its right
 * edge, and checks that the handler ran once and closed it. The second filters by the search bar
 * and taps with no handler.
 */
#include "support/Waits.h"

#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "platform/AlertCenter.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "screens/BaseDataController.h"
#include "screens/GMGridData.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "views/grids/ListSelectViewController.h"
#include "views/grids/SearchBar.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"
#include "views/overlays/SimplePopupViewController.h"

#include <QAbstractItemView>
#include <QLineEdit>

#include <memory>

class TestListPicker : public QObject
{
    Q_OBJECT

    static QStringList column(ListSelectViewController *picker, bool images)
    {
        QStringList values;
        BaseDataController *controller = picker->dataController();
        for (qint64 i = 0; i < qint64(controller->count()); ++i) {
            // Rows without grid data count as an empty default cell, so a missing image compares
            // as an empty string.
            const GMGridData cell = picker->getGMGridData(i).value_or(GMGridData());
            values.append(images ? cell.Image() : cell.Menu());
        }
        return values;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_listpicker")));
        Timing::setScale(0);
        registerViewClasses();
        registerViewScenes();
    }

    void init()
    {
        QVERIFY(m_appRoot.renew());
        m_delegate = std::make_unique<OstradaAppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching());
    }

    void cleanup()
    {
        AlertCenter::instance()->dismissAll();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_delegate.reset();
    }

    // The image selector shows one image per row, with "" for rows past the end of the list; the
    // plain select screen ignores the empty list and shows the single image "z" on every row.
    void aTapHandsTheRowToTheHandlerOnce_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QString>("screenId");
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<bool>("onDisclosure");
        QTest::addColumn<QStringList>("shownImages");
        QTest::newRow("image per row, tablet, row")
            << true << SCREEN_LIST_IMAGE_SELECTOR << QStringList { "x", "y", "w" } << false
            << QStringList { "x", "y", "w" };
        QTest::newRow("image per row, phone, disclosure")
            << false << SCREEN_LIST_IMAGE_SELECTOR << QStringList { "x", "y", "w" } << true
            << QStringList { "x", "y", "w" };
        QTest::newRow("fewer images than rows")
            << true << SCREEN_LIST_IMAGE_SELECTOR << QStringList { "x" } << false
            << QStringList { "x", "", "" };
        QTest::newRow("one image, phone, row") << false << SCREEN_LIST_SELECT << QStringList()
                                               << false << QStringList { "z", "z", "z" };
        QTest::newRow("one image, tablet, disclosure")
            << true << SCREEN_LIST_SELECT << QStringList() << true
            << QStringList { "z", "z", "z" };
    }
    void aTapHandsTheRowToTheHandlerOnce()
    {
        QFETCH(bool, tablet);
        QFETCH(QString, screenId);
        QFETCH(QStringList, images);
        QFETCH(bool, onDisclosure);
        QFETCH(QStringList, shownImages);
        MainWindow *window = showMainWindow(m_window, tablet);
        auto *owner = qobject_cast<BaseViewController *>(
            window->navigationController()->topViewController());
        QVERIFY(owner);

        QList<QPair<QVariant, qint64>> chosen;
        // The handler reaches the owner only through this guard, so it does nothing to a deleted
        // owner.
        QPointer<BaseViewController> ownerGuard = owner;
        auto *picker = new ListSelectViewController(
            { "a", "b", "c" }, [&chosen, ownerGuard, tablet](const QVariant &row, qint64 index) {
                chosen.append(qMakePair(row, index));
                if (!ownerGuard)
                    return;
                // The handler closes the picker the way it was opened: by dismissing the popup on
                // a tablet, by popping the navigation stack on a phone.
                if (tablet)
                    ownerGuard->dismissPopup();
                else
                    ownerGuard->navigationController()->pop(true);
            });
        // The title is set on the screen the picker was given and shows up as the picker's own
        // title.
        picker->setScreen(m_delegate->GetScreen(screenId, nullptr));
        picker->screen()->setTitle(QStringLiteral("Options"));
        picker->setImages(images);
        picker->setImage(QStringLiteral("z"));
        QPointer<ListSelectViewController> shown = picker;
        if (tablet)
            owner->showSimplePopupcontroller(
                new NavigationViewController(picker), QSizeF(300, 400), QPointF(0, 0), true);
        else
            window->navigationController()->push(picker, true);

        QCOMPARE(picker->title(), QStringLiteral("Options"));
        QCOMPARE(column(picker, false), (QStringList { "a", "b", "c" }));
        QCOMPARE(column(picker, true), shownImages);

        QAbstractItemView *grid = picker->grid();
        const QRect tile = grid->visualRect(grid->model()->index(1, 0));
        // A disclosure tap lands 20 pixels from the row's right edge, a row tap 80 pixels in from
        // its left edge, both at its vertical centre.
        const QPoint where = onDisclosure ? QPoint(tile.right() - 20, tile.center().y())
                                          : QPoint(tile.left() + 80, tile.center().y());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(chosen.size(), 1);
        const GMGridData row = chosen.first().first.value<GMGridData>();
        QCOMPARE(row.Menu(), QStringLiteral("b"));
        QCOMPARE(row.Image(), shownImages.at(1));
        QCOMPARE(chosen.first().second, qint64(1));
        // The handler closed it.
        QVERIFY(!owner->simplepopupController());
        QCOMPARE(window->navigationController()->topViewController(), owner);
        // The picker is destroyed some time after closing, so the check retries until the guard
        // reads null.
        QTRY_VERIFY(!shown);
    }

    void searchAndNoHandler()
    {
        MainWindow *window = showMainWindow(m_window, false);
        auto *picker = new ListSelectViewController({ "Save CSV", "Save PDF", "Mail CSV" }, {});
        picker->setScreen(m_delegate->GetScreen(SCREEN_LIST_SELECT, nullptr));
        window->navigationController()->push(picker, true);
        // The filter ignores case: "csv" keeps "Save CSV" and "Mail CSV" in their order.
        QTest::keyClicks(picker->searchBar()->field(), QStringLiteral("csv"));
        QCOMPARE(column(picker, false), (QStringList { "Save CSV", "Mail CSV" }));

        // Without a handler a tap only selects.
        QAbstractItemView *grid = picker->grid();
        const QRect tile = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, QPoint(tile.right() - 20, tile.center().y()));
        // The row index counts within the filtered list, so 0 is "Save CSV"; the picker stays on
        // top and no alert appears.
        QCOMPARE(picker->selectedRow(), qint64(0));
        QCOMPARE(window->navigationController()->topViewController(), picker);
        QVERIFY(AlertCenter::instance()->visibleAlerts().isEmpty());
    }

private:
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestListPicker)
#include "tst_listpicker.moc"
