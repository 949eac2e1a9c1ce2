/*
 * Qt Test suite for UIImage's named and themed image lookup and its pixel operations. Each test
 * gets a fresh temporary directory placed ahead of the :/images resources in the search paths, so
 * PNGs written by writeImage add to or shadow the app's images. cleanupTestCase restores the
 * resources as the only search path. Lookup tests tell which file was chosen from its width, since
 * every candidate is written at a different size. The remaining tests cover resource coverage,
 * colour-replacement tolerance, tinting and small compositing helpers.
 */
#include <QtTest>

#include "core/Preferences.h"
#include "core/UIColor.h"
#include "core/UIImage.h"
#include "support/FreshAppRoot.h"

#include <QPainter>

class TestThemedImages : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;
    // Recreated in init, so every test starts with an empty directory; the previous directory is
    // removed when the pointer is replaced.
    std::unique_ptr<QTemporaryDir> m_images;

    // A square of `side` pixels in `fill`; a white border when `border`.
    void writeImage(const QString &name, int side, const QColor &fill, bool border = false)
    {
        QImage image(side, side, QImage::Format_ARGB32);
        // With border, only the outer two pixels stay white and the inner square takes fill. For
        // example, side 10 leaves rows and columns 0–1 and 8–9 white around a 6 × 6 fill.
        image.fill(border ? Qt::white : fill);
        if (border) {
            QPainter painter(&image);
            painter.fillRect(QRect(2, 2, side - 4, side - 4), fill);
        }
        // Saved as name.png. A failed save is recorded as a test failure, though only this helper
        // returns early.
        QVERIFY(image.save(m_images->filePath(name + ".png")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_themedimages")));
        // The image colour Blue and bar theme White drive the themed and bar-themed lookups below.
        Preferences::registerDefaults(QVariantMap {
            { "imagetheme", "Blue" }, { "bartheme", "White" }, { "background", "TinyGrid" } });
    }

    void init()
    {
        m_images = std::make_unique<QTemporaryDir>();
        QVERIFY(m_images->isValid());
        // The temporary directory comes first, so a written file is found before a resource of the
        // same name.
        UIImage::setSearchPaths({ m_images->path(), QStringLiteral(":/images") });
    }

    void cleanupTestCase() { UIImage::setSearchPaths({ QStringLiteral(":/images") }); }

    // Each image has its own size, so the size tells which one was chosen
    // ("probe" is not among the app's own images).
    void themedLookupOrder_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<int>("expectedSide");
        QTest::addColumn<bool>("tinted");
        // The rows encode the lookup order. First comes name plus image theme (probeBlue), then
        // the plain name untinted, then the Black master tinted, then the Red master tinted.
        // probeLime belongs to another theme and is never picked.
        QTest::newRow("theme variant first")
            << QStringList { "probeBlue", "probe", "probeBlack" } << 10 << false;
        QTest::newRow("plain image untinted")
            << QStringList { "probe", "probeBlack" } << 12 << false;
        QTest::newRow("black master tinted")
            << QStringList { "probeBlack", "probeRed" } << 14 << true;
        QTest::newRow("red master tinted") << QStringList { "probeRed" } << 16 << true;
        QTest::newRow("other theme ignored")
            << QStringList { "probeRed", "probeLime" } << 16 << true;
    }
    void themedLookupOrder()
    {
        QFETCH(QStringList, present);
        QFETCH(int, expectedSide);
        QFETCH(bool, tinted);
        const QHash<QString, int> sides = { { "probeBlue", 10 }, { "probe", 12 },
            { "probeBlack", 14 }, { "probeRed", 16 }, { "probeLime", 18 } };
        for (const QString &name : present)
            writeImage(name, sides[name], name == "probeRed" ? Qt::red : Qt::black, true);
        const QImage image = UIImage::themedimageNamed("probe");
        QCOMPARE(image.width(), expectedSide);
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        const QColor corner = image.pixelColor(0, 0);
        QCOMPARE(corner, QColor(Qt::white)); // light parts of a master stay as they are
        if (tinted) {
            // The master's dark middle takes the image colour.
            if (present.contains("probeBlack"))
                QCOMPARE(centre.rgb(), UIColor::ThemeBlue().rgb());
            else
                QVERIFY(centre.rgb() != QColor(Qt::red).rgb());
        } else {
            QCOMPARE(centre.rgb(), QColor(Qt::black).rgb());
        }
    }

    void missingEverythingEndsOnTheUnknownMaster()
    {
        // With no file of any variant, the lookup ends on the unknownBlack master, recognised here
        // by its point size.
        const QImage image = UIImage::themedimageNamed("nosuchicon");
        QVERIFY(!image.isNull());
        QCOMPARE(
            UIImage::pointSize(image), UIImage::pointSize(UIImage::imageNamed("unknownBlack")));
        // themedimageNamed1 with an explicit colour also returns a non-null image for an unknown
        // name.
        QCOMPARE(UIImage::themedimageNamed1("nosuchicon", Qt::red).isNull(), false);
    }

    void barThemedImagesNeverTint_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<int>("expectedSide"); // 0: no image
        // Bar lookup uses the bar theme White. A Black master on its own is no fallback, so that
        // row expects a null image.
        QTest::newRow("bar theme variant") << QStringList { "bg_navbarWhite", "bg_navbar" } << 10;
        QTest::newRow("plain untinted") << QStringList { "bg_navbar", "bg_navbarBlack" } << 12;
        QTest::newRow("master alone is not used") << QStringList { "bg_navbarBlack" } << 0;
    }
    void barThemedImagesNeverTint()
    {
        QFETCH(QStringList, present);
        QFETCH(int, expectedSide);
        const QHash<QString, int> sides
            = { { "bg_navbarWhite", 10 }, { "bg_navbar", 12 }, { "bg_navbarBlack", 14 } };
        for (const QString &name : present)
            writeImage(name, sides[name], Qt::black);
        UIImage::setSearchPaths({ m_images->path() }); // no resource "bg_navbar" here
        const QImage image = UIImage::barthemedimageNamed("bg_navbar");
        if (expectedSide == 0) {
            QVERIFY(image.isNull());
            return;
        }
        QCOMPARE(image.width(), expectedSide);
        // (3, 3) staying black shows that no tint was applied.
        QCOMPARE(image.pixelColor(3, 3).rgb(), QColor(Qt::black).rgb());
    }

    void resourcesHoldEveryNamedImage()
    {
        UIImage::setSearchPaths({ QStringLiteral(":/images") });
        const QStringList names = { "unknownBlack", "home", "refresh", "addeditdelete", "add",
            "edit", "delete", "open", "save", "next", "search", "filter", "sort", "query",
            "script", "dependency", "reference", "size", "chart", "start", "stop", "history",
            "note", "unlock", "undo", "checkin", "checkout", "pause", "restart", "suspend", "help",
            "calendar", "detail", "settings", "mail", "share", "quickstart", "video",
            "expandcollapse", "columnselect", "order", "tick", "sendicloud", "databaset", "editm",
            "deletem", "closetab", "metrodisclosure", "bg_navbar", "bg_navbar_button",
            "wheelBackground", "stretchableGlass", "shadowOverlay", "TinyGrid", "WhiteCarbonFiber",
            "DiamondUpholstery", "FabricPlaid", "Noisy", "SubtleStripes", "TexturedPaper",
            "WhiteBrickWall" };
        // QVERIFY2 reports which name is missing.
        for (const QString &name : names)
            QVERIFY2(!UIImage::imageNamed(name).isNull(), qPrintable(name));
        QCOMPARE(UIImage::pointSize(UIImage::imageNamed("editm")), QSizeF(25, 25));
    }

    void replaceColorTolerance_data()
    {
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QColor>("pixel");
        QTest::addColumn<bool>("cleared");
        const QColor target(100, 150, 200);
        // Tolerance is the full width of the window, so each channel may differ by half of it. At
        // 20, (110, 140, 210) is 10 off in every channel and is cleared, while (111, 150, 200) is
        // 11 off in red and is kept.
        QTest::newRow("exact, tolerance 0") << 0.0 << target << true;
        QTest::newRow("one off, tolerance 0") << 0.0 << QColor(101, 150, 200) << false;
        QTest::newRow("10 off, tolerance 20") << 20.0 << QColor(110, 140, 210) << true;
        QTest::newRow("11 off, tolerance 20") << 20.0 << QColor(111, 150, 200) << false;
    }
    void replaceColorTolerance()
    {
        QFETCH(double, tolerance);
        QFETCH(QColor, pixel);
        QFETCH(bool, cleared);
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixelColor(0, 0, pixel);
        image.setPixelColor(1, 0, Qt::black);
        const QImage result = UIImage::replaceColor(QColor(100, 150, 200), image, tolerance);
        // A cleared pixel becomes fully transparent black, whose ARGB value is 0.
        QCOMPARE(result.pixel(0, 0) == 0u, cleared);
        QCOMPARE(result.pixelColor(1, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(0, 0), pixel); // the input is left alone
    }

    void replaceColorClampsAtTheEnds()
    {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setPixelColor(0, 0, QColor(0, 255, 5));
        // At tolerance 20, the window around (4, 251, 0) would run below 0 and above 255. Clamping
        // still takes in (0, 255, 5) in every channel, so the pixel is cleared.
        QCOMPARE(UIImage::replaceColor(QColor(4, 251, 0), image, 20).pixel(0, 0), 0u);
    }

    void tintKeepsAlpha()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(0, 0, 0, 0));
        image.setPixel(1, 0, qRgba(0, 0, 0, 255));
        // Tinting keeps each pixel's alpha and replaces its colour: the transparent pixel stays
        // transparent, and the opaque black one becomes opaque red.
        const QImage tinted = UIImage::maskUIImage(image, Qt::red);
        QCOMPARE(qAlpha(tinted.pixel(0, 0)), 0);
        QCOMPARE(tinted.pixelColor(1, 0), QColor(Qt::red));
    }

    void smallOperations()
    {
        // The size is given in points and is checked in points with pointSize.
        const QImage filled = UIImage::imageWithColor(Qt::green, QSizeF(4, 3));
        QCOMPARE(UIImage::pointSize(filled), QSizeF(4, 3));
        QCOMPARE(filled.pixelColor(0, 0), QColor(Qt::green));

        writeImage("square", 8, Qt::blue);
        QCOMPARE(
            UIImage::pointSize(UIImage::resizeImageNamed("square", QSizeF(20, 5))), QSizeF(20, 5));
        // Unknown names give null images for both resizing and masking.
        QVERIFY(UIImage::resizeImageNamed("nosuch", QSizeF(20, 5)).isNull());
        QVERIFY(UIImage::maskImage("nosuch", Qt::red).isNull());

        QImage under(2, 2, QImage::Format_ARGB32);
        under.fill(Qt::red);
        QImage over(2, 2, QImage::Format_ARGB32);
        over.fill(Qt::transparent);
        over.setPixelColor(1, 1, Qt::blue);
        // over is drawn on top of under: its transparent pixels let the red through, and its blue
        // pixel covers it.
        const QImage stacked = UIImage::drawImages(under, over);
        QCOMPARE(stacked.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(stacked.pixelColor(1, 1), QColor(Qt::blue));

        QImage masked(1, 2, QImage::Format_ARGB32);
        masked.setPixelColor(0, 0, QColor(250, 250, 250));
        masked.setPixelColor(0, 1, QColor(10, 10, 10));
        const QImage removed
            = UIImage::maskColor(masked, { 240, 255, 240, 255, 240, 255 }, Qt::red);
        QCOMPARE(removed.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(removed.pixelColor(0, 1), QColor(10, 10, 10));
    }
};

QTEST_MAIN(TestThemedImages)
#include "tst_themedimages.moc"
