// The colour picker: its conversions, what its fields let the user type,
// and every control following a change made in any other.
#include <QtTest>

#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "platform/Timing.h"
#include "views/navigation/NavigationController.h"
#include "views/widgets/ColorPickerController.h"
#include "views/widgets/ColorPickerDelegate.h"
#include "views/widgets/GradientView.h"

#include <QFrame>
#include <QLabel>
#include <QToolBar>

class PickerListener : public QObject, public ColorPickerDelegate
{
    Q_OBJECT
public:
    // Records each save callback with the picker's selected colour at the moment of the call. The
    // single listener is shared by every test, so init clears it before each one.
    void colorPickerSaved(ColorPickerController *picker) override
    {
        saved.append(picker->selectedColor());
    }
    // Counts cancel callbacks. The step test expects exactly one after its single tap on the
    // cancel button.
    void colorPickerCancelled(ColorPickerController *) override { ++cancelled; }

    // Colours in the order they were saved. The step test compares this to a one-element list, so
    // a second save there would fail it.
    QList<QColor> saved;
    int cancelled = 0;
};

class TestColorPicker : public QObject
{
    Q_OBJECT

    ColorPickerController *openPicker(const QColor &color)
    {
        // Builds the picker at the given colour with a fixed title and makes the shared listener
        // its delegate. It then pushes the picker, without animation, onto the main window's
        // navigation controller created in init.
        auto *picker = new ColorPickerController(color, QStringLiteral("Tile colour"));
        picker->setDelegate(&m_listener);
        m_window->navigationController()->push(picker, false);
        // Lets queued events run, so the pushed view is shown before tests read its fields or the
        // geometry of its parts.
        QCoreApplication::processEvents();
        return picker;
    }

    static void typeInto(QLineEdit *field, const QString &keys)
    {
        // Clicks to focus the field, empties it, then types the keys one at a time. The field's
        // rules judge each key on its own: a refused key is dropped and the later keys are still
        // tried, so "1a2" leaves "12". After this the picker is expected to report the field as
        // its entry field.
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, keys);
    }

    // Where a marker's centre stands, in its parent.
    static QPointF centre(QWidget *marker) { return QRectF(marker->geometry()).center(); }

    // A value taken from a pixel position: within one of the expected.
    static bool near(double value, double expected) { return qAbs(value - expected) <= 1.0; }

    static QStringList texts(ColorPickerController *picker)
    {
        // The order here (hue, saturation, brightness, red, green, blue, hex) is the order of the
        // expected lists in the step test.
        return { picker->hueField()->text(), picker->saturationField()->text(),
            picker->brightnessField()->text(), picker->redField()->text(),
            picker->greenField()->text(), picker->blueField()->text(),
            picker->hexField()->text() };
    }

private slots:
    void initTestCase()
    {
        // Runs once. It prepares an app root named for this test, sets the timing scale to zero
        // and registers the view classes and scenes that later pushes rely on.
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_colorpicker")));
        Timing::setScale(0);
        registerViewClasses();
        registerViewScenes();
    }

    void init()
    {
        // Runs before every test: a renewed app root, an emptied listener, and a new app delegate
        // that must finish launching before the main window is shown into m_window.
        QVERIFY(m_appRoot.renew());
        m_listener.saved.clear();
        m_listener.cancelled = 0;
        m_delegate = std::make_unique<OstradaAppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching());
        showMainWindow(m_window, false);
    }

    void cleanup()
    {
        // The window goes first and its deferred deletions are delivered while the delegate still
        // exists. Only then is the delegate dropped.
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_delegate.reset();
    }

    void conversions_data()
    {
        // Each row gives colour fractions with the expected whole hue in degrees, saturation and
        // brightness in percent, and the hex text. The grey row shows truncation: int(0.5 × 255)
        // is int(127.5), which is 127, or 7F, and the brightness is 50.
        QTest::addColumn<double>("red");
        QTest::addColumn<double>("green");
        QTest::addColumn<double>("blue");
        QTest::addColumn<QList<int>>("hsv");
        QTest::addColumn<QString>("hex");
        QTest::newRow("pure red") << 1.0 << 0.0 << 0.0 << QList<int> { 0, 100, 100 } << "FF0000";
        QTest::newRow("grey, truncated levels")
            << 0.5 << 0.5 << 0.5 << QList<int> { 0, 0, 50 } << "7F7F7F";
        // With red the largest, the hue is 60 × (green − blue) / range. Here that is 60 ×
        // (−0.4/60) = −0.4, which rounds to 0. Blue is int(0.4/60 × 255) = int(1.7) = 1, giving
        // FF0001.
        QTest::newRow("hue just below 0 rounds to 0")
            << 1.0 << 0.0 << 0.4 / 60 << QList<int> { 0, 100, 100 } << "FF0001";
        // The same formula gives −1 here, which becomes 359. Blue is int(255/60) = int(4.25) = 4.
        QTest::newRow("hue of -1 wraps to 359")
            << 1.0 << 0.0 << 1.0 / 60 << QList<int> { 359, 100, 100 } << "FF0004";
        // Green is largest with a range of 0.6: 60 × (2 + (0.4 − 0.2)/0.6) = 140. Saturation is
        // 0.6/0.8 = 75 and brightness 80. The levels 51, 204 and 102 give 33CC66.
        QTest::newRow("green sector")
            << 0.2 << 0.8 << 0.4 << QList<int> { 140, 75, 80 } << "33CC66";
        // Blue is largest with a range of 1: 60 × (4 + 0.25) = 255. Red is int(63.75) = 63, giving
        // 3F.
        QTest::newRow("blue sector")
            << 0.25 << 0.0 << 1.0 << QList<int> { 255, 100, 100 } << "3F00FF";
        QTest::newRow("black") << 0.0 << 0.0 << 0.0 << QList<int> { 0, 0, 0 } << "000000";
    }

    void conversions()
    {
        QFETCH(double, red);
        QFETCH(double, green);
        QFETCH(double, blue);
        QFETCH(QList<int>, hsv);
        QFETCH(QString, hex);
        // The record is built by hand. The 0–255 levels are truncated with int() rather than
        // rounded, so they agree with the hex column.
        RGBType rgb;
        rgb.red = red;
        rgb.green = green;
        rgb.blue = blue;
        rgb.redValue = int(red * 255);
        rgb.greenValue = int(green * 255);
        rgb.blueValue = int(blue * 255);
        const HSVType record = ColorPickerController::hsvColorFromRgbColor(rgb);
        QCOMPARE(
            (QList<int> { record.hueValue, record.saturationValue, record.brightnessValue }), hsv);
        // The fractional hue must equal the whole degree over 360, worked in float. For the −0.4°
        // row it is therefore 0, not the raw angle.
        QCOMPARE(record.hue, double(float(hsv.at(0)) / 360.0f));
        QCOMPARE(ColorPickerController::hexValueFromRgbColor(rgb), hex);
        // The same through a colour, and back from its text.
        const QColor colour = QColor::fromRgbF(float(red), float(green), float(blue));
        // The same hex must come from a colour, and a colour read back from the hex must give the
        // same text again.
        QCOMPARE(ColorPickerController::hexValueFromColor(colour), hex);
        QCOMPARE(ColorPickerController::hexValueFromColor(
                     ColorPickerController::colorFromHexValue(hex)),
            hex);
    }

    void hexadecimalTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Whitespace around six digits is accepted, but lower-case digits are refused here, even
        // though the hex field upper-cases what is typed into it.
        QTest::newRow("six digits with blanks around") << "  FF00AA\n" << true;
        QTest::newRow("lower case") << "ff00aa" << false;
        QTest::newRow("five digits") << "FF00A" << false;
        QTest::newRow("seven digits") << "FF00AA0" << false;
        QTest::newRow("not hexadecimal") << "GG0000" << false;
        QTest::newRow("empty") << "" << false;
    }

    void hexadecimalTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(ColorPickerController::isValidHexValue(text), valid);
        // Read only when valid: a short text names no colour.
        QCOMPARE(ColorPickerController::colorFromHexValue(text).isValid(), valid);
    }

    // What each field lets the user type, key by key.
    void typingRules_data()
    {
        // Each row names a field by its object name, the keys typed, and the text that must
        // remain. Digit fields stop at their limit (red 255, hue 360, saturation 100). The hex
        // field keeps at most six digits, upper-cases them and drops any other character, so
        // "F-G0" leaves "F0".
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("red 255") << "red"
                                 << "255"
                                 << "255";
        QTest::newRow("red 256 refused") << "red"
                                         << "256"
                                         << "25";
        QTest::newRow("red fourth digit refused") << "red"
                                                  << "1234"
                                                  << "123";
        QTest::newRow("red letters refused") << "red"
                                             << "1a2"
                                             << "12";
        QTest::newRow("hue 360") << "hue"
                                 << "360"
                                 << "360";
        QTest::newRow("hue 361 refused") << "hue"
                                         << "361"
                                         << "36";
        QTest::newRow("saturation 101 refused") << "saturation"
                                                << "101"
                                                << "10";
        QTest::newRow("brightness 100") << "brightness"
                                        << "100"
                                        << "100";
        QTest::newRow("hex capitalised") << "hex"
                                         << "ff80a0"
                                         << "FF80A0";
        QTest::newRow("hex seventh refused") << "hex"
                                             << "FF80A01"
                                             << "FF80A0";
        QTest::newRow("hex foreign refused") << "hex"
                                             << "F-G0"
                                             << "F0";
    }

    void typingRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        ColorPickerController *picker = openPicker(Qt::white);
        // The field is found by object name, so the names in the data rows must match the line
        // edits' object names; otherwise QVERIFY fails.
        auto *edit = picker->view()->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        typeInto(edit, keys);
        QCOMPARE(edit->text(), shown);
    }

    // Typed hexadecimal text moves the markers; a drag on the brightness
    // bar and on the map rewrites the text; typing the text again puts the
    // markers back.
    void hexadecimalTextAndSlidersKeepInStep()
    {
        ColorPickerController *picker = openPicker(Qt::white);
        QWidget *root = picker->view();
        typeInto(picker->hexField(), QStringLiteral("FF8000"));
        // Return commits the text. FF8000 has green 128/255 ≈ 0.502, so the hue is 60 × 0.502 ≈
        // 30.1, shown as 30. Saturation and brightness are both 100.
        QTest::keyClick(picker->hexField(), Qt::Key_Return);
        QCOMPARE(texts(picker), (QStringList { "30", "100", "100", "255", "128", "0", "FF8000" }));
        QCOMPARE(picker->selectedColor(), QColor(255, 128, 0));
        const QRect map = picker->mapContainer()->geometry();
        const QRect bar = picker->brightnessView()->geometry();
        // Along the map, x follows the hue as a share of its width (30/360). Full saturation puts
        // the crosshair at the top.
        QVERIFY(near(centre(picker->crosshairSelector()).x(), map.width() * 30 / 360.0));
        QVERIFY(near(centre(picker->crosshairSelector()).y(), 0));
        // Full brightness puts the bar's marker at the bar's left edge. Positions come from
        // pixels, so each is checked to within one.
        QVERIFY(near(centre(picker->horizontalSelector()).x(), bar.left()));
        // The bar is a two-stop gradient: the current hue at full brightness first, then black.
        // Its bright end is therefore on the left, matching the marker.
        const QList<QColor> barColours = picker->brightnessView()->colors();
        QCOMPARE(barColours.size(), 2);
        QCOMPARE(barColours.first().rgb(), qRgb(255, 128, 0));
        QCOMPARE(barColours.last().rgb(), qRgb(0, 0, 0));

        // The bar, dragged to its middle: half the brightness, same hue.
        const QPoint middle(bar.left() + bar.width() / 2, bar.center().y());
        // The press lands inside the bar. The move, with the left button held, is sent straight to
        // the root view so the drag reaches the bar's middle before release.
        QTest::mousePress(root, Qt::LeftButton, Qt::NoModifier, bar.topLeft() + QPoint(5, 5));
        QMouseEvent move(QEvent::MouseMove, middle, root->mapToGlobal(middle), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(root, &move);
        QTest::mouseRelease(root, Qt::LeftButton, Qt::NoModifier, middle);
        // Halving the brightness gives red int(127.5) = 127. The expected green of 63 matches
        // green rebuilt from hue 30, 0.5 × 30/60 × 255 = 63.75, rather than from the original 128,
        // which would give 64.
        QCOMPARE(texts(picker), (QStringList { "30", "100", "50", "127", "63", "0", "7F3F00" }));
        QVERIFY(near(centre(picker->horizontalSelector()).x(), middle.x()));
        QVERIFY(near(centre(picker->crosshairSelector()).x(), map.width() * 30 / 360.0));
        // The map's opacity effect follows the brightness fraction, here 0.5.
        QVERIFY(qAbs(picker->hueSaturationView()->graphicsEffect()->property("opacity").toDouble()
                    - 0.5)
            < 1e-6);

        // The map: hue and saturation from the point, brightness kept.
        QTest::mouseClick(root, Qt::LeftButton, Qt::NoModifier,
            map.topLeft() + QPoint(map.width() / 2, map.height() / 4));
        // The click is half way across and a quarter of the way down. That gives hue 180 (half of
        // 360) and saturation 75 (a quarter below the top's 100), each to within one.
        QVERIFY(near(picker->hueField()->text().toInt(), 180));
        QVERIFY(near(picker->saturationField()->text().toInt(), 75));
        QCOMPARE(picker->brightnessField()->text(), QStringLiteral("50"));
        // A drag that leaves the map stops at its edge.
        const QPoint outside = map.topLeft() + QPoint(-9, -9);
        QTest::mousePress(root, Qt::LeftButton, Qt::NoModifier, map.center());
        QMouseEvent leave(QEvent::MouseMove, outside, root->mapToGlobal(outside), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(root, &leave);
        QTest::mouseRelease(root, Qt::LeftButton, Qt::NoModifier, outside);
        // Released nine points above and to the left of the map, the point is held at its top-left
        // corner: hue 0 and saturation 100.
        QCOMPARE(picker->hueField()->text(), QStringLiteral("0"));
        QCOMPARE(picker->saturationField()->text(), QStringLiteral("100"));
        QVERIFY(near(centre(picker->crosshairSelector()).x(), 0));
        QVERIFY(near(centre(picker->crosshairSelector()).y(), 0));

        // Back through the text: the markers return.
        typeInto(picker->hexField(), QStringLiteral("FF8000"));
        QTest::keyClick(picker->hexField(), Qt::Key_Return);
        // Retyping the same text puts both markers back where the first commit put them, whatever
        // the drags did since.
        QVERIFY(near(centre(picker->horizontalSelector()).x(), bar.left()));
        QVERIFY(near(centre(picker->crosshairSelector()).x(), map.width() * 30 / 360.0));
        QVERIFY(savePicture(m_window.get(), QStringLiteral("colour-picker-phone.png")));

        // The buttons are found as the bar widgets for the picker's save and cancel actions. The
        // listener must have received the committed FF8000 exactly once.
        QTest::mouseClick(
            m_window->navigationController()->rightBar()->widgetForAction(picker->saveItem()),
            Qt::LeftButton);
        QCOMPARE(m_listener.saved, QList<QColor> { QColor(255, 128, 0) });
        QTest::mouseClick(
            m_window->navigationController()->leftBar()->widgetForAction(picker->cancelItem()),
            Qt::LeftButton);
        QCOMPARE(m_listener.cancelled, 1);
    }

    // Leaving a field takes its value in; an empty or invalid one gives
    // way to the colour as it was.
    void leavingAFieldTakesItsValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("hex");
        // Each row starts from pure red. Green 255 gives FFFF00. Hue 120 at full saturation and
        // brightness gives 00FF00. An emptied blue field or a three-digit hex leaves red
        // unchanged.
        QTest::newRow("green") << "green"
                               << "255"
                               << "FFFF00";
        QTest::newRow("hue") << "hue"
                             << "120"
                             << "00FF00";
        QTest::newRow("emptied") << "blue"
                                 << ""
                                 << "FF0000";
        QTest::newRow("short hexadecimal") << "hex"
                                           << "ABC"
                                           << "FF0000";
    }

    void leavingAFieldTakesItsValue()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, hex);
        ColorPickerController *picker = openPicker(Qt::red);
        auto *edit = picker->view()->findChild<QLineEdit *>(field);
        typeInto(edit, keys);
        // Typing has to make this field the picker's entry field before the tap that ends the
        // editing.
        QCOMPARE(picker->entryField(), edit);
        // A tap beside the field only ends the editing.
        QTest::mouseClick(picker->view(), Qt::LeftButton, Qt::NoModifier,
            picker->mapContainer()->geometry().center());
        QVERIFY(!picker->entryField());
        QCOMPARE(picker->hexField()->text(), hex);
        // The emptied field is filled again rather than left blank.
        QVERIFY(!edit->text().isEmpty());
    }

    void everyFieldHasItsName()
    {
        ColorPickerController *picker = openPicker(Qt::blue);
        QStringList names;
        // Every line edit under the view is gathered. Exactly seven names are expected, so any
        // other line edit added to the view changes this list.
        for (QLineEdit *field : picker->view()->findChildren<QLineEdit *>())
            names.append(field->accessibleName());
        names.sort();
        QCOMPARE(names,
            (QStringList {
                "Blue", "Brightness", "Green", "Hexadecimal", "Hue", "Red", "Saturation" }));
        NavigationController *navigation = m_window->navigationController();
        // The save and cancel buttons carry their names on the bar widgets created for the two
        // actions.
        QCOMPARE(navigation->rightBar()->widgetForAction(picker->saveItem())->accessibleName(),
            QStringLiteral("Save"));
        QCOMPARE(navigation->leftBar()->widgetForAction(picker->cancelItem())->accessibleName(),
            QStringLiteral("Cancel"));
    }

private:
    FreshAppRoot m_appRoot;
    PickerListener m_listener;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    // Filled by showMainWindow in init and reset first in cleanup.
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestColorPicker)
#include "tst_colorpicker.moc"
