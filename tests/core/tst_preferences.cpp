/*
 * Checks the Preferences store against device-dependent defaults and QSettings. Each test starts
 * from an empty QSettings, no registered defaults and a reset device profile, so the order of
 * tests does not matter. Defaults come from Preferences::defaultValues() for the current
 * DeviceProfile idiom and screen size, and reach the getters only after registerDefaults().
 * Writers go straight to QSettings, so any number of Preferences objects read the same values. The
 * tests also cover stored values of the wrong type, a reset that keeps one key, and the settings
 * file's permissions.
 */
#include <QtTest>

#include "core/Preferences.h"
#include "platform/DeviceProfile.h"
#include "platform/Paths.h"
#include "support/FreshAppRoot.h"

// Each slot sets the device profile it needs before registering defaults, because the page-size
// defaults are computed from it when registerDefaults() or defaultValues() runs.
class TestPreferences : public QObject
{
    Q_OBJECT
private slots:
    // The app root gives QSettings a location of its own for this program, so the clear() in
    // init() only touches this test's file; the test aborts if it cannot be set up.
    void initTestCase() { QVERIFY(m_appRoot.setUp(QStringLiteral("tst_preferences"))); }

    // Runs before every test function, so no stored value, registered default or device setting
    // carries over from the previous one.
    void init()
    {
        QSettings().clear();
        Preferences::clearRegisteredDefaults();
        DeviceProfile::reset();
    }

    // One row per default key, with the device it is computed for; the rows cover all 15 keys that
    // the size check below expects.
    void defaultsFollowTheDevice_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // Portrait phone and portrait tablet sizes in points; only the height changes the
        // page-size rows.
        const QSize phone(320, 568);
        const QSize tablet(768, 1024);
        // A 568-high phone gets 18 for both tiles and rows, while a 1024-high tablet gets 31 tiles
        // and 34 rows, so tiles and rows are derived separately.
        QTest::newRow("phone 568 tiles") << true << phone << "tiles" << QVariant(18);
        QTest::newRow("phone 568 rows") << true << phone << "rows" << QVariant(18);
        QTest::newRow("tablet 1024 tiles") << false << tablet << "tiles" << QVariant(31);
        QTest::newRow("tablet 1024 rows") << false << tablet << "rows" << QVariant(34);
        // The same tablet turned to landscape is 768 high and gets 23 tiles; the reset test below
        // shows 25 rows for this size.
        QTest::newRow("landscape tablet 768 tiles")
            << false << QSize(1024, 768) << "tiles" << QVariant(23);
        QTest::newRow("sslvalidation") << false << tablet << "sslvalidation" << QVariant(true);
        QTest::newRow("statusbar") << false << tablet << "statusbar" << QVariant(false);
        QTest::newRow("firstlaunch") << false << tablet << "firstlaunch" << QVariant(true);
        QTest::newRow("listenerPort") << false << tablet << "listenerPort" << QVariant(12345);
        QTest::newRow("autofitfont") << false << tablet << "autofitfont" << QVariant(true);
        QTest::newRow("imagetheme") << false << tablet << "imagetheme" << QVariant("Blue");
        QTest::newRow("bartheme") << false << tablet << "bartheme" << QVariant("Blue");
        QTest::newRow("ioslanguage") << false << tablet << "ioslanguage" << QVariant(true);
        QTest::newRow("background") << false << tablet << "background" << QVariant("TinyGrid");
        QTest::newRow("gradient") << false << tablet << "gradient" << QVariant(false);
        QTest::newRow("debug") << false << tablet << "debug" << QVariant(false);
        QTest::newRow("disablebuttonborder")
            << false << tablet << "disablebuttonborder" << QVariant(true);
        QTest::newRow("tilestheme") << false << tablet << "tilestheme" << QVariant("Grey");
    }
    // Each row is checked twice: in the raw map from defaultValues(), and through the Qt property
    // of the same name after the defaults have been registered.
    void defaultsFollowTheDevice()
    {
        QFETCH(bool, phone);
        QFETCH(QSize, screen);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        // Anything but a phone is set up as a Pad, so the profile is never left on its reset
        // state.
        DeviceProfile::current().setIdiom(phone ? DeviceProfile::Phone : DeviceProfile::Pad);
        DeviceProfile::current().setDefaultScreenSize(screen);

        const QVariantMap defaults = Preferences::defaultValues();
        // Pins the number of defaults, so a key added or dropped in Preferences fails here until a
        // row is added to the table above.
        QCOMPARE(defaults.size(), 15);
        QCOMPARE(defaults.value(key), expected);

        Preferences::registerDefaults();
        Preferences preferences;
        // property() needs the key as a Latin-1 byte array, so each key must match a Q_PROPERTY
        // name exactly, including case.
        QCOMPARE(preferences.property(key.toLatin1()), expected);
    }

    // A bar theme stored as "Default" is read back as the current image theme ("Teal" here), while
    // any other name is returned as stored.
    void barThemeDefaultMeansImageTheme()
    {
        Preferences::registerDefaults();
        Preferences preferences;
        preferences.setImagetheme(QStringLiteral("Teal"));
        preferences.setBartheme(QStringLiteral("Default"));
        QCOMPARE(preferences.bartheme(), QStringLiteral("Teal"));
        preferences.setBartheme(QStringLiteral("Red"));
        QCOMPARE(preferences.bartheme(), QStringLiteral("Red"));
    }

    // Values written by one object must be readable at once by a new object and directly from
    // QSettings, without any save call in between.
    void writersStoreAtOnce()
    {
        Preferences::registerDefaults();
        Preferences preferences;
        preferences.setListenerPort(4000);
        preferences.setDebug(true);
        preferences.setBackground(QStringLiteral("Dots"));
        // A second object sees the store, not a cache.
        Preferences other;
        QCOMPARE(other.listenerPort(), 4000);
        QCOMPARE(other.debug(), true);
        QCOMPARE(other.background(), QStringLiteral("Dots"));
        // The border preference is stored but never read back.
        other.setDisablebuttonborder(false);
        QCOMPARE(QSettings().value(QStringLiteral("disablebuttonborder")).toBool(), false);
        QCOMPARE(preferences.disablebuttonborder(), true);
    }

    // The mask 0x0077 covers every group and other permission bit, so the checks pass only when
    // the owner alone can read or write the file.
    void settingsFileIsTheUsersAlone()
    {
        // It holds the application password that protects stored passwords.
        const QString path = QSettings().fileName();
        // Removing the file first means the first write creates it, so the permissions are checked
        // on a newly created file.
        QFile::remove(path);
        Preferences::setValue(QStringLiteral("applicationPassword"), QStringLiteral("x"));
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        // The file is made readable by others, then an ordinary preference write must narrow it
        // again, so every write restores owner-only access and not just file creation.
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther));
        Preferences().setDebug(true);
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        // The restriction must not drop or change what was stored before it.
        QCOMPARE(Preferences::value(QStringLiteral("applicationPassword")).toString(),
            QStringLiteral("x"));
    }

    // No defaults are registered here, so the getters fall back to the plain zero value of their
    // type: false, 0 or an empty string.
    void booleansAreFalseWithNothingAnywhere()
    {
        Preferences preferences;
        QCOMPARE(preferences.statusbar(), false);
        QCOMPARE(preferences.firstlaunch(), false);
        QCOMPARE(preferences.tiles(), 0);
        QCOMPARE(preferences.imagetheme(), QString());
        // Certificate checks stay on even before any default is registered.
        QCOMPARE(preferences.sslvalidation(), true);
    }

    // Every user-settable value is changed from its tablet default, so the reset below can be seen
    // to restore each one.
    void resetKeepsFirstLaunch()
    {
        DeviceProfile::current().setIdiom(DeviceProfile::Pad);
        DeviceProfile::current().setDefaultScreenSize(QSize(768, 1024));
        Preferences::registerDefaults();
        Preferences preferences;
        preferences.setFirstlaunch(false);
        preferences.setTiles(3);
        preferences.setRows(4);
        preferences.setListenerPort(4000);
        preferences.setSslvalidation(false);
        preferences.setStatusbar(true);
        preferences.setAutofitfont(false);
        preferences.setImagetheme(QStringLiteral("Red"));
        preferences.setBartheme(QStringLiteral("Default"));
        preferences.setIoslanguage(false);
        preferences.setBackground(QStringLiteral("Dots"));
        preferences.setGradient(true);
        preferences.setDebug(true);
        preferences.setTilestheme(QStringLiteral("Teal"));

        // The screen changed since launch: the page sizes follow the new one.
        DeviceProfile::current().setDefaultScreenSize(QSize(1024, 768));
        // resetPreferences() computes the defaults again from the current device profile rather
        // than reusing the ones registered at launch, which is why tiles and rows follow the new
        // 1024x768 size.
        preferences.resetPreferences();

        // firstlaunch was set to false and stays false even though its default is true; all other
        // keys return to their defaults.
        QCOMPARE(preferences.firstlaunch(), false);
        QCOMPARE(preferences.tiles(), 23);
        // 23 tiles for a 768-high screen, as in the landscape row of the defaults table, and 25
        // rows.
        QCOMPARE(preferences.rows(), 25);
        QCOMPARE(preferences.listenerPort(), 12345);
        QCOMPARE(preferences.sslvalidation(), true);
        QCOMPARE(preferences.statusbar(), false);
        QCOMPARE(preferences.autofitfont(), true);
        QCOMPARE(preferences.imagetheme(), QStringLiteral("Blue"));
        QCOMPARE(preferences.bartheme(), QStringLiteral("Blue"));
        QCOMPARE(preferences.ioslanguage(), true);
        QCOMPARE(preferences.background(), QStringLiteral("TinyGrid"));
        QCOMPARE(preferences.gradient(), false);
        QCOMPARE(preferences.debug(), false);
        QCOMPARE(preferences.tilestheme(), QStringLiteral("Grey"));
        // disablebuttonborder is checked in QSettings directly because its getter does not read
        // the store, as writersStoreAtOnce shows.
        QCOMPARE(QSettings().value(QStringLiteral("disablebuttonborder")).toBool(), true);
    }

    // Each row stores a value of the wrong kind under a key whose default on a portrait tablet is
    // known, and gives what the getter must return.
    void wrongTypeFallsBackToDefault_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("tiles text") << "tiles" << QVariant("abc") << QVariant(31);
        // Text that parses as a whole number after trimming spaces is used (" 12 " gives 12); a
        // fraction such as "80.5" does not count for the port and the default 12345 is used.
        QTest::newRow("tiles number text") << "tiles" << QVariant(" 12 ") << QVariant(12);
        QTest::newRow("port text") << "listenerPort" << QVariant("port") << QVariant(12345);
        QTest::newRow("port fraction") << "listenerPort" << QVariant("80.5") << QVariant(12345);
        // Boolean text is accepted when it is a recognized word or digit ("yes" gives true, "0"
        // gives false); anything else, such as "maybe", falls back to the key's default.
        QTest::newRow("bool text") << "autofitfont" << QVariant("maybe") << QVariant(true);
        QTest::newRow("bool yes") << "gradient" << QVariant("yes") << QVariant(true);
        QTest::newRow("bool 0") << "autofitfont" << QVariant("0") << QVariant(false);
        QTest::newRow("ssl garbage") << "sslvalidation" << QVariant("off?") << QVariant(true);
        // A list stored for a string preference is not joined or taken apart; the default "Blue"
        // is returned.
        QTest::newRow("theme list")
            << "imagetheme" << QVariant(QStringList { "a", "b" }) << QVariant("Blue");
    }
    // The defaults are registered before the bad value is written, so the value in QSettings is
    // the one the getter meets.
    void wrongTypeFallsBackToDefault()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        DeviceProfile::current().setIdiom(DeviceProfile::Pad);
        DeviceProfile::current().setDefaultScreenSize(QSize(768, 1024));
        Preferences::registerDefaults();
        {
            // The QSettings object is written, synced and destroyed in its own scope before
            // Preferences reads the same store.
            QSettings settings;
            settings.setValue(key, stored);
            settings.sync();
        }
        Preferences preferences;
        QCOMPARE(preferences.property(key.toLatin1()), expected);
    }

private:
    // Owns the test's application root for the whole run; initTestCase sets it up once.
    FreshAppRoot m_appRoot;
};

// No GUI application object is created, because only settings and files are touched.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
