/*
 * Checks UIColor's named colours: their channel levels and, for theme colours, their luminance. A
 * theme name must return the very object the named accessor returns, and unknown names fall back
 * to blue. It also covers the lighter and darker derivations, the eight-way cycle of
 * GetRandomColor, the text forms and the random colour ranges. Colours are reached through
 * accessor function pointers, so the data table can hold the accessor itself and the test can
 * compare addresses. The app root is set up once before all tests.
 */
#include <QtTest>

#include "core/UIColor.h"
#include "support/FreshAppRoot.h"

using ColourFunction = const QColor &(*)();
// Needed so the accessor pointer can be used as a test data column.
Q_DECLARE_METATYPE(ColourFunction)

class TestColours : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;

private slots:
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }
    void namedColourLevels_data()
    {
        QTest::addColumn<ColourFunction>("colour");
        QTest::addColumn<double>("red");
        QTest::addColumn<double>("green");
        QTest::addColumn<double>("blue");
        QTest::addColumn<double>("luminance"); // < 0: not checked
        // Luminance defaults to -1, so rows that give none skip that check.
        auto row = [](const char *name, ColourFunction f, double r, double g, double b,
                       double l = -1) { QTest::newRow(name) << f << r << g << b << l; };
        row("black", &UIColor::black, 0, 0, 0);
        row("white", &UIColor::white, 255, 255, 255);
        row("darkBrown", &UIColor::darkBrown, 101, 67, 33);
        row("blue", &UIColor::blue, 0, 0, 255);
        row("officeGreen", &UIColor::officeGreen, 0, 128, 0);
        row("SgcGrey", &UIColor::SgcGrey, 67, 79, 86);
        row("Excel1", &UIColor::Excel1, 60, 60, 100);
        // Levels may be fractional. This row expects 50.2 out of 255 for green and blue, checked
        // against the float channel times 255.
        row("Excel6 fractional", &UIColor::Excel6, 100, 50.2, 50.2);
        row("BrandiesBlue", &UIColor::BrandiesBlue, 0, 112, 255);
        row("Grey234", &UIColor::Grey234, 234, 234, 234);
        row("cyan1", &UIColor::cyan1, 0, 147, 221);
        row("TemplateBackGround", &UIColor::TemplateBackGround, 229, 229, 229);
        row("ThemeRubyRed", &UIColor::ThemeRubyRed, 144, 85, 67, 0.377);
        row("ThemeLightGrey", &UIColor::ThemeLightGrey, 140, 139, 138, 0.546);
        row("ThemeDarkGrey", &UIColor::ThemeDarkGrey, 96, 93, 92, 0.367);
        row("ThemeBlue", &UIColor::ThemeBlue, 0, 144, 223, 0.467);
        row("ThemeRed", &UIColor::ThemeRed, 220, 39, 22, 0.299);
        row("ThemeGreen", &UIColor::ThemeGreen, 0, 147, 59, 0.429);
        row("ThemeNeonPurple", &UIColor::ThemeNeonPurple, 184, 77, 144, 0.410);
        row("ThemeMossGreen", &UIColor::ThemeMossGreen, 94, 104, 110, 0.401);
        row("ThemePurple", &UIColor::ThemePurple, 107, 33, 120, 0.216);
        row("ThemeMagenta", &UIColor::ThemeMagenta, 221, 19, 122, 0.272);
        row("ThemeTeal", &UIColor::ThemeTeal, 3, 166, 165, 0.515);
        row("ThemeLime", &UIColor::ThemeLime, 133, 188, 45, 0.651);
        row("ThemeBrown", &UIColor::ThemeBrown, 170, 81, 39, 0.380);
        row("ThemePink", &UIColor::ThemePink, 215, 104, 156, 0.515);
        row("ThemeOrange", &UIColor::ThemeOrange, 231, 140, 44, 0.598);
        row("ThemeWhite", &UIColor::ThemeWhite, 239, 238, 238, 0.934);
        row("ThemeGrey", &UIColor::ThemeGrey, 185, 186, 187, 0.729);
    }
    void namedColourLevels()
    {
        QFETCH(ColourFunction, colour);
        QFETCH(double, red);
        QFETCH(double, green);
        QFETCH(double, blue);
        QFETCH(double, luminance);
        const QColor &c = colour();
        // Comparing the float channels scaled to 0–255 within 0.01 catches fractional levels that
        // the integer accessors would round away.
        QVERIFY(qAbs(c.redF() * 255.0 - red) < 0.01);
        QVERIFY(qAbs(c.greenF() * 255.0 - green) < 0.01);
        QVERIFY(qAbs(c.blueF() * 255.0 - blue) < 0.01);
        QCOMPARE(c.alphaF(), 1.0f);
        // A theme colour found by its name is that very colour: the one
        // object the bars and the theme share.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        if (name.startsWith(QLatin1String("Theme")))
            QCOMPARE(&UIColor::themeColor(name.mid(5)), &c);
        if (luminance >= 0)
            QVERIFY2(qAbs(UIColor::luminance(c) - luminance) < 0.0006,
                qPrintable(QString::number(UIColor::luminance(c))));
    }

    void generalColoursAreAllThere()
    {
        int count = 0;
// The X-macro expands once per general colour, and each expansion adds one, so count ends equal to
// the number of entries.
#define COUNT_COLOUR(name, r, g, b) ++count;
        OSTRADA_GENERAL_COLOURS(COUNT_COLOUR)
#undef COUNT_COLOUR
        QCOMPARE(count, 306);
        // Matches the seventeen Theme rows in the data table above.
        QCOMPARE(UIColor::themeNames().size(), 17);
    }

    void themeColorAnswersTheNamedColourItself()
    {
        QCOMPARE(&UIColor::themeColor(QStringLiteral("Grey")), &UIColor::ThemeGrey());
        QCOMPARE(&UIColor::themeColor(QStringLiteral("Blue")), &UIColor::ThemeBlue());
        QCOMPARE(&UIColor::themeColor(QStringLiteral("White")), &UIColor::ThemeWhite());
        for (const QString &name : UIColor::themeNames())
            QVERIFY(UIColor::themeColor(name).isValid());
    }

    void unknownThemeNameFallsBackToBlue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << "Chartreuse";
        QTest::newRow("empty") << "";
        QTest::newRow("wrong case") << "blue";
    }
    void unknownThemeNameFallsBackToBlue()
    {
        QFETCH(QString, name);
        // Each fallback is expected to log a warning. ignoreMessage stops that warning failing the
        // test, and the test fails if it is never logged. The "wrong case" row shows that names
        // are matched case-sensitively.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown theme colour"));
        QCOMPARE(&UIColor::themeColor(name), &UIColor::ThemeBlue());
        QVERIFY(!UIColor::isThemeName(name));
    }

    void lighterAndDarker()
    {
        // ThemeBlue is (0, 144, 223); lighter is expected to reach (0, about 165, 255), within one
        // on green.
        const QColor lighter = UIColor::lighterColor(UIColor::ThemeBlue());
        QCOMPARE(lighter.red(), 0);
        QVERIFY(qAbs(lighter.green() - 165) <= 1);
        QCOMPARE(lighter.blue(), 255);
        QVERIFY(qAbs(UIColor::luminance(lighter) - 0.53) < 0.01);
        QVERIFY(
            qAbs(UIColor::brightness(UIColor::darkerColor(UIColor::ThemeBlue())) - 0.612) < 0.001);

        // Grey at 0.6 darkens to 0.42, a factor of 0.7, and darkening again gives 0.42 × 0.7 =
        // 0.294.
        const QColor grey = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
        const QColor darker = UIColor::darkerColor(grey);
        QVERIFY(qAbs(darker.redF() - 0.42) < 0.001);
        QVERIFY(qAbs(darker.blueF() - 0.42) < 0.001);
        QVERIFY(qAbs(UIColor::darkerColor(darker).greenF() - 0.294) < 0.001);

        // An invalid colour stays invalid both ways, and white cannot get any lighter.
        QVERIFY(!UIColor::lighterColor(QColor()).isValid());
        QVERIFY(!UIColor::darkerColor(QColor()).isValid());
        QCOMPARE(UIColor::lighterColor(UIColor::white()), UIColor::white());
    }

    void randomColourCyclesThroughTheEightExcelColours()
    {
        // The index is taken modulo eight: 8 wraps to Excel1, and 4294967295 leaves remainder 7,
        // which gives Excel8.
        QCOMPARE(&UIColor::GetRandomColor(0), &UIColor::Excel1());
        QCOMPARE(&UIColor::GetRandomColor(5), &UIColor::Excel6());
        QCOMPARE(&UIColor::GetRandomColor(7), &UIColor::Excel8());
        QCOMPARE(&UIColor::GetRandomColor(8), &UIColor::Excel1());
        QCOMPARE(&UIColor::GetRandomColor(4294967295u), &UIColor::Excel8());
    }

    void textForms()
    {
        // Components are written as fractions of one to four decimals. For Blue's green, 144/255
        // gives 0.5647, and its blue, 223/255, gives 0.8745.
        QCOMPARE(UIColor::themeRGBString(QStringLiteral("Blue")),
            QStringLiteral("{0.0000, 0.5647, 0.8745, 1.0000}"));
        QCOMPARE(UIColor::stringFromColor(UIColor::darkBrown()),
            QStringLiteral("{0.3961, 0.2627, 0.1294, 1.0000}"));
    }

    void componentsAndRandomColours()
    {
        const QColor &orange = UIColor::ThemeOrange();
        // Orange's largest channel is red, 231, so its brightness equals its red component,
        // 231/255.
        QVERIFY(qAbs(UIColor::red(orange) - 231 / 255.0) < 1e-4);
        QVERIFY(qAbs(UIColor::brightness(orange) - 231 / 255.0) < 1e-4);
        // Grey has no hue, so 0 is expected, and an invalid colour has a luminance of 0.
        QCOMPARE(UIColor::hue(UIColor::grey()), 0.0);
        QCOMPARE(UIColor::luminance(QColor()), 0.0);
        // Sampled twenty times. Dark colours must keep red and blue under the 0.5 limit, and light
        // colours must keep green at or above 1 − 0.4 = 0.6.
        for (int i = 0; i < 20; ++i) {
            const QColor dark = UIColor::randomDarkColor(0.5);
            const QColor light = UIColor::randomLightColor(0.4);
            QVERIFY(UIColor::red(dark) < 0.5 && UIColor::blue(dark) < 0.5);
            QVERIFY(UIColor::green(light) >= 0.6 - 1e-4);
        }
    }
};

QTEST_GUILESS_MAIN(TestColours)
#include "tst_colours.moc"
