/*
 * Qt Test suite for the theme-aware widgets: Metro labels, image, gradient and bar buttons, a
 * segmented control, check-mark labels, grid cells and an autocompleting text field. Defaults
 * registered once in initTestCase give a Blue bar and Blue images and turn autofitfont on; a test
 * that changes a preference sets it back. Most checks compare a widget's font, colour or tag with
 * what Theme::current() reports, so they follow the theme rather than fixed values. ViewTag
 * numbers mark widget kinds and let viewWithTag find a child by its tag.
 */
#include <QtTest>

#include "core/BButton.h"
#include "core/MPSegmentedButton.h"
#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/UIColor.h"
#include "core/UIImage.h"
#include "core/ViewTag.h"
#include "support/FreshAppRoot.h"
#include "views/grids/CustomViewCell.h"
#include "views/grids/DisclosureView.h"
#include "views/grids/RowHeaderLabel.h"
#include "views/widgets/AutoCompleteTextField.h"
#include "views/widgets/BLabel.h"
#include "views/widgets/CheckMarkLabel.h"
#include "views/widgets/GradientButton.h"
#include "views/widgets/ImageButton.h"
#include "views/widgets/MetroImageView.h"
#include "views/widgets/MetroLabel.h"
#include "views/widgets/MetroSubLabel.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

// Records the ViewTag of each sender, so a click shows which tagged button fired.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<int> tags;
public slots:
    void touched() { tags << ViewTag::tag(sender()); }
};

class TestThemedWidgets : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;
    // Long enough not to fit at the full label font size in the widths used below.
    const QString m_caption = QStringLiteral("Performance counters of the server");

    // True when the text's advance in font is at most width pixels.
    static bool fits(const QFont &font, const QString &text, int width)
    {
        return QFontMetricsF(font).horizontalAdvance(text) <= width;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_themedwidgets")));
        Preferences::registerDefaults(QVariantMap { { "imagetheme", "Blue" },
            { "bartheme", "Blue" }, { "background", "TinyGrid" }, { "autofitfont", true } });
    }

    void metroLabelTagAndLookEitherWay()
    {
        QWidget tile;
        auto *plain = new MetroLabel(&tile);
        auto *framed = new MetroLabel(QRect(0, 0, 120, 20), &tile);
        const Theme *theme = Theme::current();
        // Both constructors, with and without a frame, must give the same tag 3000 and the same
        // font, colour and autofit settings.
        for (MetroLabel *label : { plain, framed }) {
            QCOMPARE(ViewTag::tag(label), 3000);
            QCOMPARE(label->font(), theme->MetroRowLabelFont());
            QCOMPARE(label->textColor(), theme->MetroRowLabelForeColor());
            QCOMPARE(label->minimumFontSize(), 10.0);
            QVERIFY(label->adjustsFontSizeToFitWidth());
        }
        // Both labels carry the TileCaption tag, and the lookup returns plain. No child carries
        // 4000, so that lookup gives null.
        QCOMPARE(ViewTag::viewWithTag(&tile, ViewTag::TileCaption), plain);
        QCOMPARE(ViewTag::viewWithTag(&tile, 4000), nullptr);
    }

    // With autofit the caption shrinks until it fits (never below 10); without
    // it the caption keeps its size and is cut.
    void autofitShrinksOrCuts_data()
    {
        QTest::addColumn<bool>("autofit");
        QTest::newRow("autofitfont on") << true;
        QTest::newRow("autofitfont off") << false;
    }
    void autofitShrinksOrCuts()
    {
        QFETCH(bool, autofit);
        // The setting is written through a fresh Preferences object and set back to true at the
        // end, so later tests see the registered default.
        Preferences().setAutofitfont(autofit);
        MetroLabel label;
        label.setText(m_caption);
        const QFont full = Theme::current()->MetroRowLabelFont();
        QFont twelve = full;
        twelve.setPixelSize(12);
        // The width fits the caption at 12 pixels plus 2 but not at the full 17 pixels, so autofit
        // must settle between 12 and 16.
        const int width = int(QFontMetricsF(twelve).horizontalAdvance(m_caption)) + 2;
        QVERIFY(!fits(full, m_caption, width));
        label.resize(width, 24);
        if (autofit) {
            QVERIFY(label.displayedFont().pixelSize() < 17);
            QVERIFY(label.displayedFont().pixelSize() >= 12);
            QCOMPARE(label.displayedText(), m_caption);
            // Too narrow even at 10 pixels: 10 and cut.
            label.resize(40, 24);
            QCOMPARE(label.displayedFont().pixelSize(), 10);
            // U+2026 is the ellipsis that marks cut text.
            QVERIFY(label.displayedText().endsWith(QChar(0x2026)));
        } else {
            QCOMPARE(label.displayedFont().pixelSize(), 17);
            QVERIFY(label.displayedText().endsWith(QChar(0x2026)));
        }
        Preferences().setAutofitfont(true);
    }

    void subLabelShrinksToNine()
    {
        // At 20 pixels wide, the sub-label goes below the Metro label's floor of 10 and stops at 9
        // pixels.
        MetroSubLabel label(QRect(0, 0, 20, 16));
        label.setText(m_caption);
        QCOMPARE(label.displayedFont().pixelSize(), 9);
        QCOMPARE(label.textColor(), Theme::current()->MetroRowSubLabelColor());
    }

    void imageButtonCarriesItsTagAndImageSize()
    {
        Receiver receiver;
        QToolBar bar;
        // The action gets the receiver's slot, tag 7 and the toolbar as its parent, so the toolbar
        // owns it.
        auto *item = new ImageButton("editm", SLOT(touched()), &receiver, 7, &bar);
        bar.addAction(item);
        QCOMPARE(item->tag(), 7);
        QCOMPARE(ViewTag::tag(item->button()), 7);
        // The button is sized to the image's point size.
        QCOMPARE(QSizeF(item->button()->size()), UIImage::pointSize(UIImage::imageNamed("editm")));
        QCOMPARE(bar.widgetForAction(item), item->button());
        QTest::mouseClick(item->button(), Qt::LeftButton);
        // Receiver reads the tag from the sender, so this proves the button itself carries tag 7.
        QCOMPARE(receiver.tags, QList<int> { 7 });
    }

    void gradientButtonTitleContrast_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QColor>("title");
        QTest::addColumn<QColor>("shadow");
        QTest::newRow("type 0 light grey")
            << 0 << QColor(Qt::black) << QColor::fromRgbF(1, 1, 1, 0.6f);
        QTest::newRow("type 6 near black")
            << 6 << QColor(Qt::white) << QColor::fromRgbF(0, 0, 0, 0.6f);
        QTest::newRow("unknown type is blue")
            << 42 << QColor(Qt::white) << QColor::fromRgbF(0, 0, 0, 0.6f);
    }
    void gradientButtonTitleContrast()
    {
        QFETCH(int, type);
        QFETCH(QColor, title);
        QFETCH(QColor, shadow);
        GradientButton button(QRect(0, 0, 80, 30));
        button.setType(type);
        QCOMPARE(button.titleColor(), title);
        QCOMPARE(button.titleShadowColor(), shadow);
        button.setText("Go");
        // grab() paints the button, checking that the titled gradient draws at 80 × 30.
        QVERIFY(!button.grab().isNull());
    }

    void gradientColourArithmetic()
    {
        // Lightening white leaves it white, so channels are capped at 1.
        QCOMPARE(GradientButton::lightenColor(Qt::white, 0.12f), QColor(Qt::white));
        const QColor dark
            = GradientButton::darkenColor(QColor::fromRgbF(0.97f, 0.58f, 0.02f), 0.06f);
        QVERIFY(qAbs(dark.redF() - 0.91) < 0.001);
        QVERIFY(qAbs(dark.greenF() - 0.52) < 0.001);
        QCOMPARE(dark.blueF(), 0.0f);
        // Alpha is kept as it was.
        QCOMPARE(GradientButton::lightenColor(QColor(0, 0, 0, 100), 0.5f).alpha(), 100);
    }

    void bButtonSizedToItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << "";
        QTest::newRow("Save") << "Save";
    }
    void bButtonSizedToItsTitle()
    {
        QFETCH(QString, title);
        BButton button(title);
        const qreal advance
            = QFontMetricsF(Theme::current()->buttonTitleFont()).horizontalAdvance(title);
        // The width is the title's advance plus 10, rounded up, and the height is fixed at 27. An
        // empty title therefore gives 10 × 27.
        QCOMPARE(button.size(), QSize(int(std::ceil(float(advance) + 10.0f)), 27));
        if (title.isEmpty())
            QCOMPARE(button.size(), QSize(10, 27));
        QCOMPARE(button.tintColor(), Theme::current()->buttonTitleColor());
        QCOMPARE(
            button.palette().color(QPalette::ButtonText), Theme::current()->buttonTitleColor());
        QVERIFY(button.backgroundImage().isNull());
    }

    void segmentedButtonIsMomentary()
    {
        MPSegmentedButton control({ "Previous", "Next" });
        QSignalSpy spy(&control, &MPSegmentedButton::valueChanged);
        QCOMPARE(control.numberOfSegments(), 2);
        // The control is momentary: the click emits valueChanged with index 1 but leaves no
        // segment selected (-1) or checked.
        QTest::mouseClick(control.segment(1), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), 1);
        QCOMPARE(control.selectedSegmentIndex(), -1);
        QVERIFY(!control.segment(1)->isChecked());
        // The flag comes first, then the index. A click on the disabled segment 0 emits nothing,
        // so the count stays at 1.
        control.setEnabledForSegment(false, 0);
        QTest::mouseClick(control.segment(0), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(control.tintColor(), Theme::current()->buttonTitleColor());
        // An out-of-range index gives nullptr.
        QCOMPARE(control.segment(5), nullptr);
    }

    void checkMarkLabel()
    {
        CheckMarkLabel themed(QRect(0, 0, 50, 20));
        // The checked and unchecked states set the text to two fixed symbols.
        themed.setChecked(true);
        QCOMPARE(themed.text(), QStringLiteral("\u2705"));
        themed.setChecked(false);
        QCOMPARE(themed.text(), QStringLiteral("\u2B1C"));
        QVERIFY(!themed.checked());
        QCOMPARE(themed.font(), Theme::current()->MetroRowLabelFont());

        // Without a frame, the label is tagged 5000 but keeps the default QLabel font rather than
        // the Metro one.
        CheckMarkLabel plain;
        QCOMPARE(ViewTag::tag(&plain), 5000);
        QCOMPARE(plain.font(), QLabel().font());
    }

    void fixedTagsAndHeaderBorder()
    {
        // Temporaries are enough because the tag is already set once construction returns.
        QCOMPARE(ViewTag::tag(std::make_unique<DisclosureView>().get()), 2000);
        QCOMPARE(ViewTag::tag(std::make_unique<MetroImageView>().get()), 4000);
        RowHeaderLabel header(QRect(0, 0, 60, 20));
        // Only the bottom border is drawn, in dark brown at width 0.25.
        QCOMPARE(header.borderSides(), int(RowHeaderLabel::Bottom));
        QCOMPARE(header.borderColor(), UIColor::darkBrown());
        QCOMPARE(header.borderWidth(), 0.25);
        BLabel label("Host");
        QCOMPARE(label.font(), Theme::current()->labelFont());
    }

    void customCellShowsItsButton()
    {
        CustomViewCell cell;
        cell.show();
        // The button starts hidden. ShowHideKeyboard shows it, and HideKeyBoard takes focus away
        // from the text view.
        QVERIFY(cell.button()->isHidden());
        cell.ShowHideKeyboard();
        QVERIFY(!cell.button()->isHidden());
        cell.textView()->setFocus();
        cell.HideKeyBoard();
        QVERIFY(!cell.textView()->hasFocus());
    }

    // The suggested value is the candidate as spelt in the list, not the
    // typed case joined with the rest of it.
    void autocompleteSuggestsACandidate()
    {
        AutoCompleteTextField field;
        field.setAutoCompletes({ "INSERT", "SELECT", "SET" });
        QTest::keyClicks(&field, "sel");
        // The typed part and the suggested suffix are kept apart, and text() shows them joined as
        // typed "sel" plus "ECT".
        QCOMPARE(field.typedText(), QStringLiteral("sel"));
        QCOMPARE(field.completionSuffix(), QStringLiteral("ECT"));
        QCOMPARE(field.text(), QStringLiteral("selECT"));
        QCOMPARE(field.getAutoCompleteText(), QStringLiteral("SELECT"));

        QTest::keyClick(&field, Qt::Key_Backspace); // removes the suggestion only
        QCOMPARE(field.text(), QStringLiteral("sel"));
        // With the suggestion gone, getAutoCompleteText returns the typed text as it stands.
        QCOMPARE(field.getAutoCompleteText(), QStringLiteral("sel"));

        field.clear();
        QTest::keyClicks(&field, "xyz");
        // No candidate starts with xyz, so the typed text comes back unchanged.
        QCOMPARE(field.getAutoCompleteText(), QStringLiteral("xyz"));
    }
};

QTEST_MAIN(TestThemedWidgets)
#include "tst_themedwidgets.moc"
