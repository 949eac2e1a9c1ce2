/*
 * Unit tests for the string, date, number, URL, GUID, property-walking, settings and rich-text
 * helpers, run under QtTest. initTestCase sets the process time zone to UTC and the default locale
 * to US English, because date and number expectations such as "Mar 1, 2024" or "$1,234.50" are
 * written for that setup. It also prepares the application root. Data-driven checks pair each
 * *_data function, which fills the rows, with a slot of the same name that fetches the columns and
 * compares them; substrings_data already holds the computed results, so its slot only compares.
 * The three Record classes give the property walkers an inheritance chain three levels deep.
 */
#include <QtTest>

#include "core/Settings.h"
#include "platform/Exception.h"
#include "support/FreshAppRoot.h"
#include "utilities/AttributedTextUtils.h"
#include "utilities/Formatter.h"
#include "utilities/Guid.h"
#include "utilities/HTTP.h"
#include "utilities/NumberUtils.h"
#include "utilities/StringUtils.h"
#include "utilities/Strings.h"
#include "utilities/TCUtils.h"
#include "utilities/Util.h"

#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>

#include <ctime>
#include <limits>

// Records with properties on three levels, for the property walkers.
class RecordBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
public:
    // The only property of the top base class; objectToDictionaryWalksTwoLevels expects it to be
    // left out when walking from SubRecord.
    QString name;
};

// Middle level of the chain, with string, int and QVariant properties, so the tests can show how
// each walker treats each kind, and how it treats a null string versus an empty one.
class Record : public RecordBase
{
    Q_OBJECT
    Q_PROPERTY(QString host MEMBER host)
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(QString empty MEMBER empty)
    Q_PROPERTY(int port MEMBER port)
    Q_PROPERTY(QVariant timeout MEMBER timeout)
    Q_PROPERTY(QVariant note MEMBER note)
public:
    QString host;
    QString uid;
    QString empty;
    // Starts at 0 so that a value converted from text, like 1433, is plainly a change.
    int port = 0;
    // QVariant members: dictionaryToObjectFollowsCurrentValues expects one that holds a value to
    // be overwritten, even by an invalid value, and one that holds nothing to be skipped.
    QVariant timeout;
    QVariant note;
};

// Bottom level of the chain; its extra property is the only one it declares itself, which
// initObjectWithEmptyStringTouchesOwnTexts relies on.
class SubRecord : public Record
{
    Q_OBJECT
    Q_PROPERTY(QString extra MEMBER extra)
public:
    QString extra;
};

// Test object run by QTEST_MAIN; each private slot is one test, run in declaration order, and
// m_appRoot lives as long as the object.
class TestUtilities : public QObject
{
    Q_OBJECT
private:
    // Its setUp must succeed in initTestCase before any test uses settings; it is called only
    // after the organization and application names are set.
    FreshAppRoot m_appRoot;

private slots:
    void initTestCase()
    {
        // Before any formatter is made: they keep the locale and zone they start with.
        qputenv("TZ", "UTC");
        // tzset makes the C runtime reread TZ, so local time equals UTC and the expected QDateTime
        // values in the date tests need no offsets.
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // QSettings() in settingsText picks its store from these two names, so they must be set
        // before any settings are read or written.
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_utilities"));
        QVERIFY(m_appRoot.setUp());
    }

    // The rows pin the bounds of the helpers. Left and Right return the whole string when asked
    // for more than it has. ExtSubStringStartFrom(s, start, length) returns the whole input
    // whenever the span leaves the string. For example, start 4 with length 5 on six characters
    // would end at 9, which is past 6. The same happens for a start beyond the end or a negative
    // start. A span ending exactly at the end, start 3 with length 3, is still cut.
    void substrings_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        const QString ten = QStringLiteral("0123456789");
        const QString six = QStringLiteral("abcdef");
        QTest::newRow("Left 16 of 10") << StringUtils::Left(ten, 16) << ten;
        QTest::newRow("Left 3") << StringUtils::Left(six, 3) << "abc";
        QTest::newRow("Right 3 of 6") << StringUtils::Right(six, 3) << "def";
        QTest::newRow("Right 7 of 6") << StringUtils::Right(six, 7) << six;
        QTest::newRow("Sub inside") << StringUtils::ExtSubStringStartFrom(six, 2, 3) << "cde";
        QTest::newRow("Sub to end") << StringUtils::ExtSubStringStartFrom(six, 3, 3) << "def";
        QTest::newRow("Sub beyond end") << StringUtils::ExtSubStringStartFrom(six, 4, 5) << six;
        QTest::newRow("Sub start beyond") << StringUtils::ExtSubStringStartFrom(six, 7, 1) << six;
        QTest::newRow("Sub negative") << StringUtils::ExtSubStringStartFrom(six, -1, 2) << six;
        // The expected results show append stopping at the first null string: "a", "b", null, "c"
        // gives "ab", and a leading null gives an empty result even though "x" follows.
        QTest::newRow("append to null")
            << Util::append({QStringLiteral("a"), QStringLiteral("b"), QString(), "c"}) << "ab";
        QTest::newRow("append none") << Util::append({QString(), "x"}) << "";
    }
    void substrings()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // The second check fails only if the match ignores case, since "world" differs from "World"
    // only in its capital.
    void containsIsCaseSensitive()
    {
        QVERIFY(StringUtils::ExtContains(QStringLiteral("Hello World"), QStringLiteral("o W")));
        QVERIFY(!StringUtils::ExtContains(QStringLiteral("Hello World"), QStringLiteral("world")));
    }

    // Units are passed as plain ints, and the row names say which unit each code is expected to
    // move. Every row starts at 2024-03-01 10:20:30. Day -1 therefore lands on the leap day,
    // February 29. Month -1 lands on February 1, and hour +15 rolls past midnight to 01:20:30 on
    // March 2.
    void addCalendarUnits_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QDateTime>("expected");
        const QDate day(2024, 3, 1);
        const QTime time(10, 20, 30);
        QTest::newRow("day -1") << 16 << -1 << QDateTime(QDate(2024, 2, 29), time);
        QTest::newRow("week +1") << 256 << 1 << QDateTime(QDate(2024, 3, 8), time);
        QTest::newRow("month -1") << 8 << -1 << QDateTime(QDate(2024, 2, 1), time);
        QTest::newRow("year +1") << 4 << 1 << QDateTime(QDate(2025, 3, 1), time);
        QTest::newRow("hour +15") << 32 << 15 << QDateTime(QDate(2024, 3, 2), QTime(1, 20, 30));
        QTest::newRow("minute -21") << 64 << -21 << QDateTime(day, QTime(9, 59, 30));
        QTest::newRow("second +30") << 128 << 30 << QDateTime(day, QTime(10, 21, 0));
    }
    void addCalendarUnits()
    {
        QFETCH(int, unit);
        QFETCH(int, amount);
        QFETCH(QDateTime, expected);
        const QDateTime start(QDate(2024, 3, 1), QTime(10, 20, 30));
        QCOMPARE(TCUtils::TC_dateByAddingCalendarUnits(start, unit, amount), expected);
    }

    // Code 2 is outside the supported set: the helper must log exactly this warning and return the
    // start unchanged. ignoreMessage also fails the test if the warning never appears.
    void unsupportedCalendarUnitLeavesDate()
    {
        const QDateTime start(QDate(2024, 3, 1), QTime(10, 20, 30));
        QTest::ignoreMessage(QtWarningMsg, "addCalendar does not support that calendarUnit!");
        QCOMPARE(TCUtils::TC_dateByAddingCalendarUnits(start, 2, 5), start);
    }

    void dateFormats()
    {
        const QDateTime date(QDate(2024, 3, 1), QTime(14, 5, 9));
        QCOMPARE(TCUtils::getMonthYearString(date), QStringLiteral("Mar 2024"));
        QCOMPARE(TCUtils::getYearString(date), QStringLiteral("2024"));
        QCOMPARE(TCUtils::getDateString(date), QStringLiteral("Mar 1, 2024"));
        QVERIFY(TCUtils::getTimeString(date).startsWith(QStringLiteral("2:05:09")));
        QVERIFY(TCUtils::getDateTimeString(date).startsWith(QStringLiteral("Mar 1, 2024")));
        QCOMPARE(TCUtils::FormatDate(date, QStringLiteral("dd.MM.yy HH:mm")),
                 QStringLiteral("01.03.24 14:05"));
        QCOMPARE(TCUtils::getOnlyDate(date), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        QCOMPARE(TCUtils::getOnlyTime(date), QDateTime(QDate(1, 1, 1), QTime(14, 5, 9)));
        // Unix time is in seconds with a fraction: 1500 ms becomes 1.5, and 1.5 converts back to
        // 1500 ms.
        QCOMPARE(TCUtils::ConvertToUnixTime(QDateTime::fromMSecsSinceEpoch(1500)), 1.5);
        QCOMPARE(TCUtils::ConvertFromUnixTime(1.5).toMSecsSinceEpoch(), 1500);
        QCOMPARE(Formatter::FormatDate(date), QStringLiteral("2024-03-01"));
        QCOMPARE(Formatter::DateForString(QStringLiteral("2024-03-01 14:05:09")), date);
        QVERIFY(!Formatter::DateForString(QStringLiteral("2024-03-01")).isValid());
    }

    // Rows cover the edges. 0.0004 s is 0.4 ms and must round to 0. 253402300799 s is the last
    // second the row name gives. The last two rows are the overflow case: 9.3e15 s is 9.3e18 ms,
    // beyond the largest 64-bit value of about 9.22e18, so the result must be invalid instead of
    // wrapping. NaN and the infinities must also give an invalid date.
    void convertFromUnixTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("msecs");
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("epoch") << 0.0 << true << qint64(0);
        QTest::newRow("before 1970") << -1.5 << true << qint64(-1500);
        QTest::newRow("rounded to the millisecond") << 0.0004 << true << qint64(0);
        QTest::newRow("9999-12-31 23:59:59") << 253402300799.0 << true << qint64(253402300799000);
        QTest::newRow("1e300") << 1e300 << false << qint64(0);
        QTest::newRow("-1e300") << -1e300 << false << qint64(0);
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false << qint64(0);
        QTest::newRow("infinity") << infinity << false << qint64(0);
        QTest::newRow("-infinity") << -infinity << false << qint64(0);
        QTest::newRow("milliseconds past 64 bits") << 9.3e15 << false << qint64(0);
        QTest::newRow("milliseconds before -2^63") << -9.3e15 << false << qint64(0);
    }
    void convertFromUnixTime()
    {
        QFETCH(double, seconds);
        QFETCH(bool, valid);
        QFETCH(qint64, msecs);
        const QDateTime date = TCUtils::ConvertFromUnixTime(seconds);
        QCOMPARE(date.isValid(), valid);
        // Milliseconds are compared only for valid results; the millisecond value of an invalid
        // QDateTime is not pinned.
        if (valid)
            QCOMPARE(date.toMSecsSinceEpoch(), msecs);
    }

    // The zone suffix is required. 12:34:56 at +0100 is 11:34:56 UTC. A missing zone, trailing
    // text, month 13 or an empty string must all give an invalid date.
    void convertFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("with zone")
            << "2024-03-01 12:34:56 +0100"
            << QDateTime(QDate(2024, 3, 1), QTime(11, 34, 56), Qt::UTC);
        QTest::newRow("no zone") << "2024-03-01 12:34:56" << QDateTime();
        QTest::newRow("trailing text") << "2024-03-01 12:34:56 +0000 x" << QDateTime();
        QTest::newRow("month 13") << "2024-13-01 12:34:56 +0000" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void convertFromString()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime read = TCUtils::convertFromString(text);
        QCOMPARE(read.isValid(), expected.isValid());
        // Comparing as milliseconds since the epoch makes the check independent of the time spec
        // the parser chose for its result.
        if (expected.isValid())
            QCOMPARE(read.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }

    // A null QVariant and a null string both give an empty string, and a double with no fraction,
    // 42.0, must print as "42" without ".0".
    void getString_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nil") << QVariant() << "";
        QTest::newRow("null string") << QVariant(QString()) << "";
        QTest::newRow("text") << QVariant(QStringLiteral("abc")) << "abc";
        QTest::newRow("integer") << QVariant(42) << "42";
        QTest::newRow("double") << QVariant(2.5) << "2.5";
        QTest::newRow("whole double") << QVariant(42.0) << "42";
    }
    void getString()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(Strings::getString(value), expected);
    }

    // Only the presence of both items is checked; the exact form of the description is left open.
    void getStringDescribesOtherValues()
    {
        const QString text = Strings::getString(QVariant(QStringList{"a", "b"}));
        QVERIFY(text.contains(QLatin1String("a")) && text.contains(QLatin1String("b")));
    }

    // The rows show getFormat making optional fraction digits fixed while keeping their count, so
    // #,##0.### becomes #,##0.000. The integer part goes the other way: 000.# becomes ##0.0 and
    // keeps one fixed digit, and #,### gains one as #,##0. The currency sign, a suffix, and both
    // halves of a positive;negative pattern are kept and rewritten alike.
    void getFormat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three optional") << "#,##0.###" << "#,##0.000";
        QTest::newRow("two optional") << "#,##0.##" << "#,##0.00";
        QTest::newRow("no fraction") << "#,##0" << "#,##0";
        QTest::newRow("no fixed digit") << "#,###" << "#,##0";
        QTest::newRow("fixed integer digits") << "000.#" << "##0.0";
        QTest::newRow("currency") << "\u00a4#,##0.00#" << "\u00a4#,##0.000";
        QTest::newRow("suffix symbol") << "#,##0 \u00a4" << "#,##0 \u00a4";
        QTest::newRow("negative part") << "#,##0.##;(#,##0.##)" << "#,##0.00;(#,##0.00)";
    }
    void getFormat()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(NumberUtils::getFormat(pattern), expected);
    }

    // getStringWithDecimal rounds to the given digit count and groups by thousands: 3.7 with 0
    // digits gives "4", and -0.125 with 1 digit gives "-0.1". The currency form puts the US symbol
    // in front, as the locale set in initTestCase gives.
    void numberFormats()
    {
        QCOMPARE(NumberUtils::getStringWithDecimal(1234.5, 2), QStringLiteral("1,234.50"));
        QCOMPARE(NumberUtils::getStringWithDecimal(7, 3), QStringLiteral("7.000"));
        QCOMPARE(NumberUtils::getStringWithDecimal(-0.125, 1), QStringLiteral("-0.1"));
        QCOMPARE(NumberUtils::getStringWithDecimal(3.7, 0), QStringLiteral("4"));
        QCOMPARE(NumberUtils::getCurrencyWithDecimal(1234.5, 2), QStringLiteral("$1,234.50"));
        QCOMPARE(NumberUtils::getCurrencyWithDecimal(1234.5, 3), QStringLiteral("$1,234.500"));
        QCOMPARE(NumberUtils::getCurrencyWithDecimal(1234, 0), QStringLiteral("$1,234"));
        QCOMPARE(NumberUtils::getCurrencySymbol(), QStringLiteral("$"));
        // The cache answers the same formatter for the same digit count.
        QCOMPARE(&NumberUtils::getNumberFormatterWithDecimal(2),
                 &NumberUtils::getNumberFormatterWithDecimal(2));

        // This formatter groups with a space and shows no fraction, so 1234567.8 rounds up to "1
        // 234 568". The percent formatter scales by 100 and keeps one digit, so 0.1234 gives
        // "12.3%".
        QCOMPARE(Formatter::NumberFormatter().stringFromNumber(1234567.8),
                 QStringLiteral("1 234 568"));
        QCOMPARE(Formatter::NumberFormatterPercent().stringFromNumber(0.1234),
                 QStringLiteral("12.3%"));
        QCOMPARE(Formatter::NumberWithDouble(2.5), QVariant(2.5));
    }

    // The rows expect Round to cut toward zero, not to the nearest value: 2.789 to 2 digits gives
    // 2.78, -2.789 to 1 gives -2.7, and 1999.99 to 0 gives 1999.
    void roundCutsTowardZero_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("fraction");
        QTest::addColumn<float>("expected");
        QTest::newRow("2.789 to 2") << 2.789f << 2 << 2.78f;
        QTest::newRow("-2.789 to 1") << -2.789f << 1 << -2.7f;
        QTest::newRow("1999.99 to 0") << 1999.99f << 0 << 1999.0f;
    }
    void roundCutsTowardZero()
    {
        QFETCH(float, value);
        QFETCH(int, fraction);
        QFETCH(float, expected);
        QCOMPARE(Util::Round(value, fraction), expected);
    }

    // The expected map shows ObjectToDictionary reading SubRecord and its direct base Record, but
    // not RecordBase, since name is absent. From those two levels it keeps host, extra, note and
    // the empty but non-null string empty. It leaves out uid, the int port and the QVariant
    // timeout that holds an int. GetClassName gives the most derived class name, and a null string
    // for nullptr.
    void objectToDictionaryWalksTwoLevels()
    {
        SubRecord record;
        record.name = QStringLiteral("base level, not walked");
        record.host = QStringLiteral("db1");
        record.uid = QStringLiteral("left out");
        record.empty = QStringLiteral("");
        record.port = 3306;
        record.note = QStringLiteral("a note");
        record.timeout = 30;
        record.extra = QStringLiteral("x");
        const QVariantMap expected{{"extra", "x"}, {"host", "db1"}, {"empty", ""},
                                   {"note", "a note"}};
        QCOMPARE(Util::ObjectToDictionary(&record), expected);
        QCOMPARE(Util::GetClassName(&record), QStringLiteral("SubRecord"));
        QVERIFY(Util::GetClassName(nullptr).isNull());
    }

    // The target's current values decide what is written. host, empty but not null, takes "db2".
    // The int port reads "1,433" as 1433, so the group separator is accepted. timeout holds 5, is
    // set from text that is no number, and ends invalid. The key with no matching property is
    // ignored.
    void dictionaryToObjectFollowsCurrentValues()
    {
        Record record;
        record.host = QStringLiteral("");
        record.port = 1;
        record.timeout = 5;
        // note holds nothing and name is not set: both stay as they are.
        Util::DictionaryToObject({{"host", "db2"},
                                  {"port", "1,433"},
                                  {"timeout", "not a number"},
                                  {"note", "ignored"},
                                  {"name", "ignored"},
                                  {"missing", "x"}},
                                 &record);
        QCOMPARE(record.host, QStringLiteral("db2"));
        QCOMPARE(record.port, 1433);
        QVERIFY(!record.timeout.isValid());
        QVERIFY(!record.note.isValid());
        QVERIFY(record.name.isNull());
    }

    // Only properties declared by the object's own class are touched: SubRecord's extra changes,
    // but its inherited host does not. Only values already holding text are reset to empty. A null
    // string stays null (fresh.extra, own.empty), a string or a string QVariant becomes empty, and
    // a QVariant holding an int is kept.
    void initObjectWithEmptyStringTouchesOwnTexts()
    {
        SubRecord fresh;
        Util::initObjectWithEmptyString(&fresh);
        QVERIFY(fresh.extra.isNull());

        SubRecord record;
        record.extra = QStringLiteral("x");
        record.host = QStringLiteral("not own class");
        Util::initObjectWithEmptyString(&record);
        QCOMPARE(record.extra, QStringLiteral(""));
        QVERIFY(!record.extra.isNull());
        QCOMPARE(record.host, QStringLiteral("not own class"));

        Record own;
        own.host = QStringLiteral("db");
        own.note = QStringLiteral("n");
        own.timeout = 7;
        Util::initObjectWithEmptyString(&own);
        QCOMPARE(own.host, QStringLiteral(""));
        QCOMPARE(own.note, QVariant(QStringLiteral("")));
        QCOMPARE(own.timeout, QVariant(7));
        QVERIFY(own.empty.isNull());
    }

    // Every reserved URL character must be percent-encoded with upper-case hex, while letters,
    // digits and -._~ pass through. Non-ASCII text is encoded as its UTF-8 bytes, so é becomes
    // %C3%A9. Decoding the encoded mixed string must give back the original.
    void urlEncoding()
    {
        const QString reserved = QStringLiteral(":/?#[]@!$&'()*+,;=");
        QCOMPARE(HTTP::urlEncodedString(reserved),
                 QStringLiteral("%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D"));
        QCOMPARE(HTTP::urlEncodedString(QStringLiteral("aZ09-._~")), QStringLiteral("aZ09-._~"));
        QCOMPARE(StringUtils::UrlEncode(QStringLiteral("é %")), QStringLiteral("%C3%A9%20%25"));
        const QString mixed = QStringLiteral("p@ss word/é?&=%");
        QCOMPARE(HTTP::urlDecodedString(HTTP::urlEncodedString(mixed)), mixed);
    }

    // Only http and https are recognized, so ftp gives an empty map. Keys appear only for parts
    // the URL has; port is text and the path keeps its query. The URL may sit inside other text.
    // The user ends at the first colon, so the password may itself hold colons, as in "p:q".
    void splitUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("not a URL") << "not a url" << QVariantMap();
        QTest::newRow("ftp") << "ftp://host/x" << QVariantMap();
        QTest::newRow("everything")
            << "https://u:p@host.example:8080/a/b?x=1"
            << QVariantMap{{"protocol", "https"}, {"user", "u"},     {"password", "p"},
                           {"host", "host.example"}, {"port", "8080"}, {"path", "/a/b?x=1"}};
        QTest::newRow("host only") << "http://bridge.local"
                                   << QVariantMap{{"protocol", "http"}, {"host", "bridge.local"}};
        QTest::newRow("user without password")
            << "http://admin@10.0.0.5/api/Bridge"
            << QVariantMap{{"protocol", "http"}, {"user", "admin"}, {"host", "10.0.0.5"},
                           {"path", "/api/Bridge"}};
        QTest::newRow("port, no path")
            << "see https://srv:443 now"
            << QVariantMap{{"protocol", "https"}, {"host", "srv"}, {"port", "443"}};
        QTest::newRow("password holding a colon")
            << "http://u:p:q@db/x"
            << QVariantMap { { "protocol", "http" }, { "user", "u" }, { "password", "p:q" },
                   { "host", "db" }, { "path", "/x" } };
        // Text that once made the search backtrack for seconds.
        const QString junk = QStringLiteral("http://:").repeated(512);
        // 512 copies of the 8-character prefix make 4096 characters; no URL may be found in them,
        // and the next row checks that a real URL after them is still found.
        QTest::newRow("4 KB of 'http://:'") << junk << QVariantMap();
        QTest::newRow("URL after 4 KB of 'http://:'")
            << junk + " https://u:p@host.example/x"
            << QVariantMap { { "protocol", "https" }, { "user", "u" }, { "password", "p" },
                   { "host", "host.example" }, { "path", "/x" } };
    }
    void splitUrl()
    {
        QFETCH(QString, text);
        QFETCH(QVariantMap, expected);
        QCOMPARE(HTTP::SplitURL(text), expected);
    }

    // Flags are passed as plain ints, and the row names say which forms each one asks for. The
    // lengths follow from 32 hex digits. Dashes add 4, giving 36. Brackets add 2, giving 34
    // without dashes and 38 with them. Flag 7 is expected to give braces, not parentheses.
    void guidRoundTrips_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("length");
        QTest::newRow("braces, upper case (10)") << 10 << 34;
        QTest::newRow("parentheses, dashes (5)") << 5 << 38;
        QTest::newRow("dashes (1)") << 1 << 36;
        QTest::newRow("compact (0)") << 0 << 32;
        QTest::newRow("braces win over parentheses (7)") << 7 << 38;
    }
    void guidRoundTrips()
    {
        QFETCH(int, flags);
        QFETCH(int, length);
        const Guid guid = Guid::randomGuid();
        const QString text = guid.stringValueWithFormat(flags);
        QCOMPARE(text.size(), length);
        // The text equals its upper-case form exactly when the UpperCase flag is set, or when the
        // random bytes happen to contain no a-f digit.
        QCOMPARE(text == text.toUpper(), (flags & Guid::UpperCase) != 0 || !text.contains(
                                             QRegularExpression(QStringLiteral("[a-f]"))));
        const std::optional<Guid> read = Guid::guidFromString(text);
        QVERIFY(read.has_value());
        QCOMPARE(*read, guid);
    }

    // Bytes A0 to AF make each byte's place visible in the output. stringValue is lower case,
    // dashed 8-4-4-4-12. Converting to QUuid and back gives the same GUID, and QUuid's braceless
    // text matches stringValue, so both keep the same byte order.
    void guidTextForms()
    {
        Guid::Bytes bytes;
        for (int i = 0; i < 16; ++i)
            bytes[size_t(i)] = uint8_t(0xA0 + i);
        const Guid guid(bytes);
        QCOMPARE(guid.stringValue(), QStringLiteral("a0a1a2a3-a4a5-a6a7-a8a9-aaabacadaeaf"));
        QCOMPARE(guid.description(), guid.stringValue());
        QCOMPARE(guid.compactStringValue(), QStringLiteral("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"));
        QCOMPARE(guid.stringValueWithFormat(10),
                 QStringLiteral("{A0A1A2A3A4A5A6A7A8A9AAABACADAEAF}"));
        QCOMPARE(guid.stringValueWithFormat(5),
                 QStringLiteral("(a0a1a2a3-a4a5-a6a7-a8a9-aaabacadaeaf)"));
        QCOMPARE(Guid(guid.uuidBytes()), guid);
        QCOMPARE(guid.uuidBytes().toString(QUuid::WithoutBraces), guid.stringValue());
    }

    // Each row breaks one rule. Index 13 of the dashed form is its second dash (digits 0-7, dash
    // at 8, digits 9-12, dash at 13). The bracket row is 1 + 31 + 1 + 1 = 34 characters, the
    // length of a braced compact GUID, so length alone cannot reject it. Square brackets are not
    // accepted.
    void guidParsingRejects_data()
    {
        QTest::addColumn<QString>("text");
        const QString dashed = QStringLiteral("a0a1a2a3-a4a5-a6a7-a8a9-aaabacadaeaf");
        QTest::newRow("empty") << "";
        QTest::newRow("35 characters") << dashed.left(35);
        QTest::newRow("31 digits") << QString(31, QLatin1Char('a'));
        QTest::newRow("33 digits") << QString(33, QLatin1Char('a'));
        QTest::newRow("missing dash") << QString(dashed).replace(13, 1, QLatin1Char('b'));
        QTest::newRow("dash moved") << "a0a1a2a-3a4a5-a6a7-a8a9-aaabacadaeaf";
        QTest::newRow("not hex") << QString(dashed).replace(0, 1, QLatin1Char('g'));
        QTest::newRow("mismatched brackets") << "{" + dashed + ")";
        QTest::newRow("no closing bracket") << "{" + dashed + "a";
        QTest::newRow("brackets around 31 digits") << "{" + QString(31, 'a') + "}x";
        QTest::newRow("square brackets") << "[" + dashed + "]";
        QTest::newRow("blank inside") << QStringLiteral("a0a1a2a3 a4a5a6a7a8a9aaabacadaea");
    }
    // All three ways in must agree on rejecting the text: the bool parser, the optional factory,
    // and the constructor. The constructor throws an Exception whose name and reason must match
    // these exact strings.
    void guidParsingRejects()
    {
        QFETCH(QString, text);
        uint8_t bytes[16];
        QVERIFY(!Guid::guidBytesFromString(text, bytes));
        QVERIFY(!Guid::guidFromString(text).has_value());
        try {
            Guid guid(text);
            QFAIL("a wrong GUID text was read");
        } catch (const Exception &e) {
            QCOMPARE(e.name(), QStringLiteral("Guid wrong format"));
            QCOMPARE(e.reason(), QStringLiteral("The string %1 is not a value guid").arg(text));
        }
    }

    // emptyGuid is the same object on every call and is 32 zero digits. A set built from a, b and
    // a copy of a holds 2 entries, so equality and hash agree. In the hash check only bytes 0, 4
    // and 15 are set, and the two 0x01 bytes leave no mark on the expected value.
    void guidValueSemantics()
    {
        QVERIFY(Guid::emptyGuid().isEmpty());
        QCOMPARE(&Guid::emptyGuid(), &Guid::emptyGuid());
        QCOMPARE(Guid::emptyGuid().compactStringValue(), QString(32, QLatin1Char('0')));
        const Guid a = Guid::randomGuid();
        const Guid b = Guid::randomGuid();
        QVERIFY(!a.isEmpty());
        QVERIFY(a != b);
        const Guid copy = a;
        QCOMPARE(copy, a);
        QCOMPARE(copy.hash(), a.hash());
        QSet<Guid> set{a, b, copy};
        QCOMPARE(set.size(), 2);

        Guid::Bytes bytes{};
        bytes[0] = 0x01;
        bytes[4] = 0x01;
        bytes[15] = 0x80;
        QCOMPARE(Guid(bytes).hash(), uint32_t(0x80000000u));

        // Round trip through a raw 16-byte buffer and the pointer constructor.
        uint8_t buffer[16];
        a.byteDataToBuffer(buffer);
        QCOMPARE(Guid(buffer), a);
    }

    // The writing stream is ended by leaving its scope before the archive is read back.
    // encodeWithCoder stores the 16 raw bytes under "data", and initWithCoder gives an empty GUID
    // for 15 bytes or for a missing key.
    void guidArchiving()
    {
        const Guid guid = Guid::randomGuid();
        QByteArray archive;
        {
            QDataStream out(&archive, QIODevice::WriteOnly);
            out << guid;
        }
        Guid read;
        QDataStream in(archive);
        in >> read;
        QCOMPARE(read, guid);

        QVariantMap coder;
        guid.encodeWithCoder(coder);
        QCOMPARE(coder.value(QStringLiteral("data")).toByteArray().size(), 16);
        QCOMPARE(Guid::initWithCoder(coder), guid);
        coder.insert(QStringLiteral("data"), QByteArray(15, 'x'));
        QVERIFY(Guid::initWithCoder(coder).isEmpty());
        QVERIFY(Guid::initWithCoder({}).isEmpty());
    }

    // A value written through QSettings() must be read back by Settings::GetSettings, and a
    // missing key must give a null string, not merely an empty one.
    void settingsText()
    {
        QSettings().setValue(QStringLiteral("someKey"), QStringLiteral("someValue"));
        QCOMPARE(Settings::GetSettings(QStringLiteral("someKey")), QStringLiteral("someValue"));
        QVERIFY(Settings::GetSettings(QStringLiteral("noSuchKey")).isNull());
    }

    // Only the first "here" is replaced, and replaceText returns a new document that leaves the
    // source untouched. The loop walks the fragments of the first block only, which holds all the
    // text here. The link's fragment text must be the replacement, with the space in the href
    // percent-encoded. With no match, the copy's HTML must equal the source's.
    void replaceTextWithHyperLink()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("Read the guide here, or here."));
        const auto linked = AttributedTextUtils::replaceText(
            document, QStringLiteral("here"), QStringLiteral("this page"),
            QStringLiteral("https://example.com/user guide"));
        QCOMPARE(linked->toPlainText(), QStringLiteral("Read the guide this page, or here."));
        QCOMPARE(document.toPlainText(), QStringLiteral("Read the guide here, or here."));

        QStringList links;
        for (auto it = linked->begin().begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor())
                links << fragment.text() + QLatin1Char('=') + fragment.charFormat().anchorHref();
        }
        QCOMPARE(links, QStringList{"this page=https://example.com/user%20guide"});

        const auto unchanged = AttributedTextUtils::replaceText(
            document, QStringLiteral("absent"), QStringLiteral("x"), QStringLiteral("http://x"));
        QCOMPARE(unchanged->toHtml(), document.toHtml());
    }
};

QTEST_MAIN(TestUtilities)
#include "tst_utilities.moc"
