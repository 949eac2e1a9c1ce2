/*
 * Qt Test suite for how Theme derives its colours and styles widgets. Before each test, init
 * clears QSettings and registers a fixed set of preference defaults, so a Theme built without a
 * Preferences object starts from a Blue bar, Blue images, the TinyGrid background, a hidden status
 * bar and no gradient. Data-driven tests pin the luminance threshold and the bar-button colour
 * rule at their edges. One test sweeps every offered bar/image pair for highlight replacement. The
 * rest check fonts, the stretchable button image, and what applyStyle and applyStyleImage set on
 * bars, titles and the back button.
 */
#include <QtTest>

#include "core/BButton.h"
#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/UIColor.h"
#include "core/UIImage.h"
#include "support/FreshAppRoot.h"

#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

// Counts how often its slot runs, so a click on a bar button shows up as calls going from 0 to 1.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
public slots:
    void touched() { ++calls; }
};

class TestTheme : public QObject
{
    Q_OBJECT
private:
    // Set up once in initTestCase under the name tst_theme; if setUp fails, QVERIFY stops the
    // whole test case there.
    FreshAppRoot m_appRoot;
    // The highlight a Theme should report when it replaces the normal one; computed once so every
    // check below is an exact colour comparison.
    const QColor m_replacedHighlight = UIColor::darkerColor(Theme::lightFallbackColor());

    // A neutral grey with all three channels at level, used to put a bar or image colour just
    // either side of the 0.8 threshold.
    static QColor grey(double level)
    {
        return QColor::fromRgbF(float(level), float(level), float(level));
    }

private slots:
    void initTestCase() { QVERIFY(m_appRoot.setUp(QStringLiteral("tst_theme"))); }

    void init()
    {
        // Clearing settings and registered defaults before every test keeps writes from one test,
        // such as gradient in imageBarsAndThemedBackButton, out of the next.
        QSettings().clear();
        Preferences::clearRegisteredDefaults();
        // Every default-constructed Theme below reads these values: a Blue bar and Blue images, a
        // TinyGrid textured background and a hidden status bar.
        Preferences::registerDefaults(
            QVariantMap { { "imagetheme", "Blue" }, { "bartheme", "Blue" },
                { "background", "TinyGrid" }, { "statusbar", false }, { "gradient", false } });
    }

    // The contrast rule: only a luminance above 0.8 is light.
    void lightOrDarkAtTheBoundary_data()
    {
        QTest::addColumn<double>("luminance");
        QTest::addColumn<bool>("light");
        QTest::newRow("just below") << 0.7999 << false;
        // Exactly 0.8 counts as dark, so the comparison is strictly greater than.
        QTest::newRow("at") << 0.8 << false;
        QTest::newRow("just above") << 0.8001 << true;
    }
    void lightOrDarkAtTheBoundary()
    {
        QFETCH(double, luminance);
        QFETCH(bool, light);
        QCOMPARE(Theme::isLightLuminance(luminance), light);
    }

    // A dark bar gets white buttons; a light bar the image colour, unless that
    // is light too, then the dark fallback.
    void barButtonColourFollowsBarLuminance_data()
    {
        QTest::addColumn<QColor>("bar");
        QTest::addColumn<QColor>("image");
        QTest::addColumn<QColor>("expected");
        const QColor image = UIColor::ThemeRed();
        QTest::newRow("bar below 0.8") << grey(0.79) << image << QColor(UIColor::white());
        QTest::newRow("bar above 0.8") << grey(0.81) << image << image;
        // grey(0.9) is light as an image colour, so the dark fallback is used instead. grey(0.79)
        // is not light, so it passes through unchanged.
        QTest::newRow("light bar, light image")
            << grey(0.81) << grey(0.9) << Theme::darkFallbackColor();
        QTest::newRow("light bar, image just below") << grey(0.81) << grey(0.79) << grey(0.79);
    }
    void barButtonColourFollowsBarLuminance()
    {
        QFETCH(QColor, bar);
        QFETCH(QColor, image);
        QFETCH(QColor, expected);
        Theme theme;
        // Calling loadColors directly bypasses Preferences; the third colour is the same grey for
        // every row.
        theme.loadColors(bar, image, UIColor::ThemeGrey());
        QCOMPARE(theme.buttonTitleColor(), expected);
        QCOMPARE(theme.RowLabelHeaderForeColor(), expected);
        // statusBarLightContent must be the inverse of the bar being light, judged by the same
        // threshold function.
        QCOMPARE(theme.statusBarLightContent(), !Theme::isLightLuminance(UIColor::luminance(bar)));
    }

    // All 240 offered bar/image pairs: exactly these 22 replace the highlight,
    // and tile sub-labels are black in every one.
    void highlightReplacementOverEveryOfferedPair()
    {
        const QStringList images
            = { "DarkGrey", "LightGrey", "Blue", "Red", "RubyRed", "Green", "NeonPurple",
                  "MossGreen", "Purple", "Magenta", "Teal", "Lime", "Brown", "Pink", "Orange" };
        // 16 bars (White plus the 15 image colours) times 15 images gives the 240 pairs counted
        // below.
        const QStringList bars = QStringList { "White" } + images;
        const QSet<QString> expected = { "White/LightGrey", "White/Teal", "White/Lime",
            "White/Orange", "LightGrey/LightGrey", "LightGrey/Teal", "LightGrey/Lime",
            "LightGrey/Orange", "Teal/LightGrey", "Teal/Teal", "Teal/Lime", "Teal/Pink",
            "Teal/Orange", "Lime/LightGrey", "Lime/Teal", "Lime/Lime", "Lime/Orange", "Pink/Teal",
            "Orange/LightGrey", "Orange/Teal", "Orange/Lime", "Orange/Orange" };
        QSet<QString> replaced;
        // One Theme is reused for every pair, so each loadColors call must recompute all colours
        // and carry nothing over from the previous pair.
        Theme theme;
        int pairs = 0;
        for (const QString &bar : bars) {
            for (const QString &image : images) {
                theme.loadColors(
                    UIColor::themeColor(bar), UIColor::themeColor(image), UIColor::ThemeGrey());
                ++pairs;
                // A pair counts as replaced only when the highlight equals the replacement colour
                // exactly.
                if (theme.RowHighLightColor() == m_replacedHighlight)
                    replaced.insert(bar + "/" + image);
                // QVERIFY2 carries the pair name into the failure message, so a failure inside the
                // loop still says which pair it was.
                QVERIFY2(theme.MetroRowSubLabelColor() == UIColor::black(),
                    qPrintable(bar + "/" + image));
                QCOMPARE(theme.MetroRowLabelForeColor(), UIColor::white());
            }
        }
        QCOMPARE(pairs, 240);
        // Comparing whole sets checks both directions: no pair outside the 22 may replace the
        // highlight, and none of the 22 may keep it.
        QCOMPARE(replaced, expected);
    }

    // With the init defaults (Blue on Blue), the highlight is the lighter blue at about 0.53
    // luminance. The animate and dimmed toolbar colours are the darker blue, and buttons are white
    // because the bar is dark.
    void blueOnBlue()
    {
        Theme theme;
        QCOMPARE(theme.toolbarColor(), UIColor::ThemeBlue());
        const QColor highlight = theme.RowHighLightColor();
        QCOMPARE(highlight, UIColor::lighterColor(UIColor::ThemeBlue()));
        QVERIFY(qAbs(UIColor::luminance(highlight) - 0.53) < 0.01);
        QCOMPARE(theme.AnimateColor(), UIColor::darkerColor(UIColor::ThemeBlue()));
        QCOMPARE(theme.MetroRowSubLabelColor(), UIColor::black());
        QCOMPARE(theme.buttonTitleColor(), UIColor::white());
        QVERIFY(theme.statusBarLightContent());
        // Hidden because init registers statusbar as false.
        QVERIFY(theme.statusBarHidden());
        QCOMPARE(theme.dimmedToolbarColor(), UIColor::darkerColor(UIColor::ThemeBlue()));
    }

    void whiteBarWithLimeImages()
    {
        Preferences preferences;
        preferences.setBartheme("White");
        preferences.setImagetheme("Lime");
        // The Theme reads its bar and image names from this Preferences object rather than from
        // the registered defaults.
        Theme theme(&preferences);
        // The White bar is light and Lime is not, so buttons and labels take the image colour.
        // White/Lime is also one of the 22 pairs that replace the highlight.
        QCOMPARE(theme.buttonTitleColor(), UIColor::ThemeLime());
        QCOMPARE(theme.labelColor(), UIColor::ThemeLime());
        QCOMPARE(theme.RowHighLightColor(), m_replacedHighlight);
        // The absolute red-channel checks pin the darkened values themselves, not just their
        // agreement with UIColor.
        QVERIFY(qAbs(theme.RowHighLightColor().redF() - 0.42) < 0.001);
        QVERIFY(qAbs(theme.AnimateColor().redF() - 0.294) < 0.001);
        QVERIFY(!theme.statusBarLightContent());
    }

    void loadStyleRecomputesInPlace()
    {
        Preferences preferences;
        Theme theme(&preferences);
        QCOMPARE(theme.toolbarColor(), UIColor::ThemeBlue());
        preferences.setBartheme("Teal");
        preferences.setImagetheme("Teal");
        preferences.setStatusbar(true);
        // loadStyle rereads the same Preferences and recomputes the same Theme in place; none of
        // the three changes above has any effect until it is called.
        theme.loadStyle();
        QCOMPARE(theme.toolbarColor(), UIColor::ThemeTeal());
        QCOMPARE(theme.RowHighLightColor(), m_replacedHighlight); // within 0.08 of the tiles
        QVERIFY(!theme.statusBarHidden());
        preferences.setStatusbar(false);
        theme.loadStyle();
        QVERIFY(theme.statusBarHidden());
    }

    void badPreferencesFallBack()
    {
        Preferences preferences;
        preferences.setBartheme("NoSuchTheme");
        preferences.setBackground("NoSuchPattern");
        // Both warnings must be announced before the Theme is built. QTest also fails the test if
        // either warning is never emitted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No background pattern"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown theme colour"));
        Theme theme(&preferences);
        // The unknown bar name falls back to blue, and the unknown pattern to a solid brush
        // instead of the TinyGrid texture.
        QCOMPARE(theme.toolbarColor(), UIColor::ThemeBlue());
        QCOMPARE(theme.BackColor().style(), Qt::SolidPattern);
    }

    void fontsAndFixedValues()
    {
        Theme theme;
        // The default TinyGrid background comes out as a texture brush, unlike the solid fallback
        // above.
        QCOMPARE(theme.BackColor().style(), Qt::TexturePattern);
        QCOMPARE(theme.MetroRowLabelFont().pixelSize(), 17);
        QCOMPARE(theme.MetroRowLabelFont().weight(), QFont::Medium);
        QCOMPARE(theme.RowLabelFont().pixelSize(), 13);
        QCOMPARE(theme.RowLabelFont().weight(), QFont::Normal);
        QCOMPARE(theme.smallFont().pixelSize(), 10);
        QCOMPARE(theme.RowBorderColor(), UIColor::darkBrown());
        QCOMPARE(theme.RowBorderWidth(), 0.25);
        QCOMPARE(theme.MetroRowBackColor(), UIColor::ThemeGrey());
        QCOMPARE(theme.navbarTitleTextAttributes().font, theme.MetroRowLabelFont());
        QCOMPARE(theme.buttonTextAttributes().shadowColor, QColor(Qt::transparent));
    }

    // 51 × 27 with corner radius 5; stretched wider, its 10-point caps keep
    // their pixels.
    void buttonBackgroundKeepsItsCaps()
    {
        Theme theme;
        const QImage image = theme.ButtonBackGround();
        QCOMPARE(UIImage::pointSize(image), QSizeF(51, 27));
        QCOMPARE(UIImage::capInsets(image), QMargins(10, 10, 10, 10));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // rounded corner
        const QImage wide = UIImage::stretchedImage(image, QSizeF(200, 27));
        QCOMPARE(UIImage::pointSize(wide), QSizeF(200, 27));
        // Caps are 10 points wide, which is 10 * ratio pixels, e.g. 20 columns at a device pixel
        // ratio of 2.
        const int ratio = int(image.devicePixelRatio());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < 10 * ratio; ++x) {
                QCOMPARE(wide.pixel(x, y), image.pixel(x, y));
                // The right cap is matched column by column from each image's own right edge,
                // because the stretched image is wider.
                QCOMPARE(
                    wide.pixel(wide.width() - 1 - x, y), image.pixel(image.width() - 1 - x, y));
            }
        }
    }

    void barButtonItemCallsItsTarget()
    {
        Theme theme;
        Receiver receiver;
        // The caller owns the returned action. It is declared before the toolbar, so the toolbar
        // is destroyed first and the action outlives it.
        std::unique_ptr<QWidgetAction> item(
            theme.createBarButtonItemWithTitle("Done", &receiver, SLOT(touched())));
        QToolBar bar;
        bar.addAction(item.get());
        // qobject_cast yields null unless the toolbar's widget for the action is a BButton, and
        // QVERIFY catches that.
        auto *button = qobject_cast<BButton *>(bar.widgetForAction(item.get()));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Done"));
        // One left click must reach the slot given as a SLOT() string exactly once.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(receiver.calls, 1);
    }

    void barsTakeTheBarColours()
    {
        Theme theme;
        QWidget navigationBar;
        auto *title = new QLabel("Bridges", &navigationBar);
        // The object name titleLabel is what marks this label as the title to style, so it is set
        // before applyStyle runs.
        title->setObjectName("titleLabel");
        QToolBar toolbar;
        QWidget view;
        // The navigation bar, toolbar and view are passed; the third argument is left null.
        theme.applyStyle(&navigationBar, &toolbar, nullptr, &view);
        QCOMPARE(navigationBar.palette().color(QPalette::Window), theme.toolbarColor());
        QCOMPARE(toolbar.palette().color(QPalette::Window), theme.toolbarColor());
        QCOMPARE(toolbar.palette().color(QPalette::ButtonText), theme.buttonTitleColor());
        QCOMPARE(title->font(), theme.MetroRowLabelFont());
        QCOMPARE(title->palette().color(QPalette::WindowText), theme.labelColor());

        // Without a navigation bar nothing is styled.
        QToolBar other;
        const QColor before = other.palette().color(QPalette::Window);
        // With a null navigation bar, the call must leave the toolbar's palette as it was.
        theme.applyStyle(nullptr, &other, nullptr, nullptr);
        QCOMPARE(other.palette().color(QPalette::Window), before);
    }

    // The image-based bars: the bar image behind them (the bar colour alone
    // with `gradient`), the back button on the themed button image, the
    // title in the bar buttons' colour.
    void imageBarsAndThemedBackButton_data()
    {
        QTest::addColumn<bool>("gradient");
        QTest::newRow("bar image") << false;
        QTest::newRow("gradient") << true;
    }
    void imageBarsAndThemedBackButton()
    {
        QFETCH(bool, gradient);
        // Written straight into QSettings, overriding the false default that init registered.
        QSettings().setValue("gradient", gradient);
        Theme theme;
        QWidget navigationBar;
        // Sizes are set before styling; the bar image is expected at 320 × 44 and the back-button
        // image at 80 × 30, matching these sizes.
        navigationBar.resize(320, 44);
        auto *title = new QLabel("Servers", &navigationBar);
        title->setObjectName("titleLabel");
        auto *back = new QToolButton(&navigationBar);
        back->setObjectName("backButton");
        back->setText("Bridges");
        back->resize(80, 30);
        QToolBar toolbar;
        toolbar.resize(320, 44);
        theme.applyStyleImage(&navigationBar, &toolbar, nullptr);

        const QBrush bar = navigationBar.palette().brush(QPalette::Window);
        // A texture means the bar image was used. With gradient on, the brush is a plain one in
        // the bar colour instead.
        QCOMPARE(bar.style() == Qt::TexturePattern, !gradient);
        if (gradient) {
            QCOMPARE(bar.color(), theme.toolbarColor());
            QCOMPARE(toolbar.palette().color(QPalette::Window), theme.toolbarColor());
        } else {
            QCOMPARE(bar.textureImage().deviceIndependentSize(), QSizeF(320, 44));
        }
        const QBrush button = back->palette().brush(QPalette::Button);
        QCOMPARE(button.style(), Qt::TexturePattern);
        const QImage image = button.textureImage();
        QCOMPARE(image.deviceIndependentSize(), QSizeF(80, 30));
        // The button image: the bar colour inside its border of the title colour.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), theme.toolbarColor());
        QVERIFY(back->autoFillBackground());
        QCOMPARE(back->palette().color(QPalette::ButtonText), theme.buttonTitleColor());
        // The title takes toolbarButtonColor here, whereas applyStyle gives it labelColor.
        QCOMPARE(title->palette().color(QPalette::WindowText), theme.toolbarButtonColor());
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
