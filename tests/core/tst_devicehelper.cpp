/*
 * Checks the device queries of DeviceHelper against a DeviceProfile whose idiom, screen size,
 * system version, safe-area insets, platform and main window are set directly by each test. init
 * resets the shared profile before every test, and cleanup ends any input blocking and clears the
 * OSTRADA_DEVICE variable, so no test's settings reach the next. A data-driven test lists one
 * screen per row and checks the model question, height difference and idiom together. The other
 * tests cover orientation, version gates, hardware checks, how the idiom is chosen from arguments,
 * environment and window width, and how network activity blocks keyboard input.
 */
#include <QtTest>

#include <QLineEdit>
#include <QMainWindow>

#include "platform/DeviceProfile.h"
#include "support/FreshAppRoot.h"
#include "utilities/DeviceHelper.h"

#include <sys/utsname.h>

class TestDeviceHelper : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;

private slots:
    // A failed setUp stops the whole case before any test runs.
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }
    // DeviceProfile::current() is shared by all tests, so each one starts from the reset profile;
    // noWindowDefaultSizes relies on this to see the tablet default with no window.
    void init() { DeviceProfile::reset(); }
    void cleanup()
    {
        // A test that fails between a show and its matching hide would otherwise leave input
        // blocked for every later test; the variable is removed because idiomChoice sets it for
        // only some rows.
        DeviceHelper::endIgnoringInteractionEvents();
        qunsetenv("OSTRADA_DEVICE");
    }

    void heightClasses_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<double>("heightDiff");
        // The same 375x667 size is reused in the last row, where a tablet idiom must make the
        // phone question false.
        const QSize six(375, 667);
        QTest::newRow("phone 667 is 6") << true << six << "isIPHONE6" << true << 21.0;
        QTest::newRow("phone 736 is 6 plus")
            << true << QSize(414, 736) << "isIPHONE6PLUS" << true << 90.0;
        QTest::newRow("phone 568") << true << QSize(320, 568) << "isIPHONE6" << false << 0.0;
        QTest::newRow("phone 812 is X") << true << QSize(375, 812) << "isIPHONEX" << true << 166.0;
        // Landscape rows ask the questions ending in 1 and expect a height difference of zero.
        QTest::newRow("landscape X is X1")
            << true << QSize(812, 375) << "isIPHONEX1" << true << 0.0;
        QTest::newRow("phone 900 is XS Max")
            << true << QSize(414, 900) << "isIPHONEXSMAX" << true << 254.0;
        QTest::newRow("landscape XS Max is XSMAX1")
            << true << QSize(896, 414) << "isIPHONEXSMAX1" << true << 0.0;
        // Only the 1366-high tablet counts as the pro; the 1024-high tablet row expects false and
        // no difference.
        QTest::newRow("tablet 1366 is pro")
            << false << QSize(1024, 1366) << "isIPADPRO" << true << 342.0;
        QTest::newRow("tablet 1024") << false << QSize(768, 1024) << "isIPADPRO" << false << 0.0;
        QTest::newRow("tablet 667 is no phone")
            << false << six << "isIPHONE6" << false << 0.0;
    }
    void heightClasses()
    {
        QFETCH(bool, phone);
        QFETCH(QSize, screen);
        QFETCH(QString, question);
        QFETCH(bool, expected);
        QFETCH(double, heightDiff);
        DeviceProfile::current().setIdiom(phone ? DeviceProfile::Phone : DeviceProfile::Pad);
        DeviceProfile::current().setDefaultScreenSize(screen);

        // Maps each question name in the data to its static predicate; a name missing from this
        // table would give an empty std::function, whose call throws std::bad_function_call.
        const QHash<QString, std::function<bool()>> questions = {
            {"isIPHONE6", &DeviceHelper::isIPHONE6},
            {"isIPHONE6PLUS", &DeviceHelper::isIPHONE6PLUS},
            {"isIPHONEX", &DeviceHelper::isIPHONEX},
            {"isIPHONEX1", &DeviceHelper::isIPHONEX1},
            {"isIPHONEXSMAX", &DeviceHelper::isIPHONEXSMAX},
            {"isIPHONEXSMAX1", &DeviceHelper::isIPHONEXSMAX1},
            {"isIPADPRO", &DeviceHelper::isIPADPRO},
        };
        QCOMPARE(questions.value(question)(), expected);
        QCOMPARE(DeviceHelper::getHeightDiff(), heightDiff);
        // Whatever the size, the phone and tablet answers follow the idiom set above; for example,
        // the tablet row with 375x667 still reports iPad.
        QCOMPARE(DeviceHelper::isIPHONE(), phone);
        QCOMPARE(DeviceHelper::isIPAD(), !phone);
    }

    void orientationFromAspectRatio()
    {
        // With no main window the screen comes from the default size; 1024x768 is wider than tall,
        // so the test expects orientation 3 and not portrait.
        DeviceProfile::current().setDefaultScreenSize(QSize(1024, 768));
        QCOMPARE(DeviceHelper::getCurrentOrientation(), 3);
        QVERIFY(!DeviceHelper::isPortrait());
        QCOMPARE(DeviceHelper::getScreenSize(), QRectF(0, 0, 1024, 768));

        DeviceProfile::current().setDefaultScreenSize(QSize(768, 1024));
        QCOMPARE(DeviceHelper::getCurrentOrientation(), 1);
        QVERIFY(DeviceHelper::isPortrait());

        // Only systems before the version threshold swap landscape bounds.
        DeviceProfile &device = DeviceProfile::current();
        // Bounds are taken from the 768x1024 size set above: before any version is set,
        // orientation 3 gives the portrait-shaped rectangle, and after
        // setFoundationVersion(1047.25) it gives 1024x768 while orientation 1 keeps 768x1024.
        QCOMPARE(device.getScreenBoundsForOrientation(3), QRectF(0, 0, 768, 1024));
        device.setFoundationVersion(1047.25);
        QCOMPARE(device.getScreenBoundsForOrientation(3), QRectF(0, 0, 1024, 768));
        QCOMPARE(device.getScreenBoundsForOrientation(1), QRectF(0, 0, 768, 1024));
    }

    void systemVersionAndSafeArea()
    {
        DeviceProfile &device = DeviceProfile::current();
        device.setIdiom(DeviceProfile::Phone);
        // The reset profile counts as both iOS 7 and iOS 8, and with no insets set the safe area
        // is zero and no notch is reported.
        QVERIFY(DeviceHelper::isIOS7());
        QVERIFY(DeviceHelper::isIOS8());
        QCOMPARE(DeviceHelper::safeArea(), QPointF(0, 0));
        QVERIFY(!DeviceHelper::isIPHONENOTCH());

        // The safe area is the left and top of the insets: QMargins(10, 44, 0, 34) gives (10, 44),
        // and with these insets the phone counts as notched.
        device.setSafeAreaInsets(QMargins(10, 44, 0, 34));
        QCOMPARE(DeviceHelper::safeArea(), QPointF(10, 44));
        QVERIFY(DeviceHelper::isIPHONENOTCH());

        // An older system reports no safe area at all.
        device.setFoundationVersion(1000);
        // The insets are still set here, yet the notch is no longer reported; iOS7 stays true
        // while iOS8 turns false.
        QVERIFY(DeviceHelper::isIOS7());
        QVERIFY(!DeviceHelper::isIOS8());
        QCOMPARE(DeviceHelper::safeArea(), QPointF(0, 0));
        QVERIFY(!DeviceHelper::isIPHONENOTCH());
    }

    void hardware()
    {
        DeviceProfile &device = DeviceProfile::current();
        // The default platform string is expected to equal the machine field from uname, read as
        // Latin-1.
        struct utsname name = {};
        QCOMPARE(uname(&name), 0);
        QCOMPARE(device.platform(), QString::fromLatin1(name.machine));
        QVERIFY(device.hasRetinaDisplay());
        QVERIFY(!device.hasCamera());
        // Retina support follows the platform string: iPod3,1 reports none, while iPod4,1 reports
        // it, as does the host default.
        device.setPlatform(QStringLiteral("iPod3,1"));
        QVERIFY(!device.hasRetinaDisplay());
        device.setPlatform(QStringLiteral("iPod4,1"));
        QVERIFY(device.hasRetinaDisplay());
        QVERIFY(!DeviceHelper::deviceName().isEmpty());
    }

    void idiomChoice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("phone");
        // The rows show the order of precedence: a --phone or --tablet argument beats both the
        // OSTRADA_DEVICE variable and the window width, and the variable ("phone" or "Tablet")
        // beats the width. With neither, a width below 768 means phone.
        QTest::newRow("--phone wins over a wide window")
            << QStringList{"ostrada", "--phone"} << "" << 1024 << true;
        QTest::newRow("--tablet") << QStringList{"ostrada", "--tablet"} << "phone" << 400 << false;
        QTest::newRow("environment phone") << QStringList{"ostrada"} << "phone" << 1024 << true;
        QTest::newRow("environment tablet") << QStringList{"ostrada"} << "Tablet" << 400 << false;
        QTest::newRow("narrow window") << QStringList{"ostrada"} << "" << 767 << true;
        QTest::newRow("768 window") << QStringList{"ostrada"} << "" << 768 << false;
    }
    void idiomChoice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(int, windowWidth);
        QFETCH(bool, phone);
        // An empty environment column leaves the variable unset; cleanup removes it after each
        // row.
        if (!environment.isEmpty())
            qputenv("OSTRADA_DEVICE", environment.toUtf8());
        DeviceProfile &device = DeviceProfile::current();
        // The arguments are given before setMainWindow, and the first isIPHONE check sees the
        // window at the row's width.
        device.configure(arguments);
        QMainWindow window;
        window.resize(windowWidth, 700);
        device.setMainWindow(&window);
        QCOMPARE(DeviceHelper::isIPHONE(), phone);

        // The idiom stays fixed for the run; the screen follows the window.
        window.resize(phone ? 1200 : 300, 700);
        QCOMPARE(DeviceHelper::isIPHONE(), phone);
        // The resize crosses to the other side of the 768 boundary; for example, a phone window
        // grows to 1200, stays phone, and getScreenSize reports 1200x700.
        QCOMPARE(DeviceHelper::getScreenSize().size(), QSizeF(phone ? 1200 : 300, 700));
    }

    void noWindowDefaultSizes()
    {
        // Right after reset there is no window and no idiom, so the profile is a tablet of
        // 768x1024; switching to phone gives 320x568.
        QCOMPARE(DeviceHelper::isIPAD(), true);
        QCOMPARE(DeviceHelper::getScreenSize(), QRectF(0, 0, 768, 1024));
        DeviceProfile::current().setIdiom(DeviceProfile::Phone);
        QCOMPARE(DeviceHelper::getScreenSize(), QRectF(0, 0, 320, 568));
    }

    void activityIndicatorBlocksInputUntilMatched()
    {
        QLineEdit edit;
        edit.show();
        // keyClicks reaches only a shown and exposed widget, so this wait must pass before any
        // typing.
        QVERIFY(QTest::qWaitForWindowExposed(&edit));

        // Two shows need two hides; while any show is outstanding, typed keys are dropped, so "ab"
        // leaves the field empty.
        DeviceHelper::showNetworkActivityIndicator();
        DeviceHelper::showNetworkActivityIndicator();
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        QCOMPARE(edit.text(), QString());

        DeviceHelper::hideNetworkActivityIndicator();
        // One hide leaves one show pending, so input stays blocked until the second hide.
        QVERIFY(DeviceHelper::isIgnoringInteractionEvents());
        DeviceHelper::hideNetworkActivityIndicator();
        QVERIFY(!DeviceHelper::isIgnoringInteractionEvents());
        QTest::keyClicks(&edit, QStringLiteral("cd"));
        QCOMPARE(edit.text(), QStringLiteral("cd"));

        // An extra hide does not leave a debt for the next show.
        DeviceHelper::hideNetworkActivityIndicator();
        DeviceHelper::showNetworkActivityIndicator();
        // The extra hide above leaves the count at zero, so a single show blocks input again.
        QVERIFY(DeviceHelper::isIgnoringInteractionEvents());

        // An unmatched show cannot lock the user out of an alert.
        DeviceHelper::endIgnoringInteractionEvents();
        // endIgnoringInteractionEvents clears the block even with a show pending, and "e" is then
        // appended after "cd".
        QVERIFY(!DeviceHelper::isIgnoringInteractionEvents());
        QTest::keyClicks(&edit, QStringLiteral("e"));
        QCOMPARE(edit.text(), QStringLiteral("cde"));
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, calling init
// before and cleanup after each one.
QTEST_MAIN(TestDeviceHelper)
#include "tst_devicehelper.moc"
