/*
 * Tests RatingPrompt through the settings it stores under RatingPrompt/ keys. Each test clears
 * QSettings and gives the prompt fixed thresholds: 15 days, 10 uses and a 2-day reminder wait. It
 * then calls appLaunched or appEnteredForeground, moving stored dates back and setting the use
 * count directly between calls instead of waiting. Questions show through AlertCenter, and cleanup
 * dismisses them all so no alert from one test carries into the next.
 */
#include <QtTest>

#include "platform/AlertCenter.h"
#include "platform/Paths.h"
#include "platform/RatingPrompt.h"
#include "support/FreshAppRoot.h"

class TestRatingPrompt : public QObject
{
    Q_OBJECT
private slots:
    // QSettings() picks its file from the organisation and application names. Version 2.0 is the
    // one the prompt counts against, and newVersionCountsAfresh changes it and restores it.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("Ostrada"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
        QVERIFY(m_appRoot.setUp());
    }

    // Each test starts with no first-use date, use count or reminder date.
    void init() { QSettings().clear(); }
    void cleanup() { AlertCenter::instance()->dismissAll(); }

    void asksOnlyWhenDaysAndUsesAreReached()
    {
        RatingPrompt prompt;
        configure(prompt);
        for (int i = 0; i < 12; ++i)
            prompt.appLaunched(true);
        // Plenty of uses, but not 15 days of them yet.
        QVERIFY(!prompt.visibleAlert());

        // Sixteen days back passes the 15-day threshold, and the count of 8 is still short of 10
        // until the following calls add to it.
        backdate(QStringLiteral("firstUseDate"), 16);
        QSettings().setValue(QStringLiteral("RatingPrompt/useCount"), 8);
        prompt.appEnteredForeground(true);
        QVERIFY(!prompt.visibleAlert());
        prompt.appLaunched(false);
        QVERIFY(!prompt.visibleAlert()); // the caller did not allow a prompt
        prompt.appLaunched(true);
        Alert *alert = prompt.visibleAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title, RatingPrompt::title());
        QCOMPARE(alert->buttons, (QStringList{RatingPrompt::cancelButton(),
                                              RatingPrompt::rateButton(),
                                              RatingPrompt::laterButton()}));
        // Only one question at a time.
        prompt.appLaunched(true);
        QCOMPARE(AlertCenter::instance()->visibleAlerts().size(), 1);
    }

    void remindLaterWaitsTwoDays()
    {
        RatingPrompt prompt;
        askAfterTwentyDays(prompt);
        QVERIFY(prompt.visibleAlert());
        // Button index 2 is laterButton, by the order checked above.
        AlertCenter::instance()->answer(prompt.visibleAlert(), 2);
        QVERIFY(!prompt.visibleAlert());

        prompt.appLaunched(true);
        QVERIFY(!prompt.visibleAlert());
        // Three days back passes the 2-day reminder wait.
        backdate(QStringLiteral("reminderRequestDate"), 3);
        prompt.appLaunched(true);
        QVERIFY(prompt.visibleAlert());
    }

    void declineIsFinal()
    {
        RatingPrompt prompt;
        askAfterTwentyDays(prompt);
        QVERIFY(prompt.visibleAlert());
        // Button index 0 is cancelButton.
        AlertCenter::instance()->answer(prompt.visibleAlert(), 0);
        prompt.appLaunched(true);
        QVERIFY(!prompt.visibleAlert());
        QVERIFY(!prompt.ratingConditionsHaveBeenMet());
    }

    void newVersionCountsAfresh()
    {
        RatingPrompt prompt;
        configure(prompt);
        prompt.appLaunched(false);
        backdate(QStringLiteral("firstUseDate"), 20);
        QSettings().setValue(QStringLiteral("RatingPrompt/useCount"), 50);
        // After 20 days and 50 uses, a launch under another version restarts the count at 1 and
        // does not ask. The version is put back so later tests see 2.0 again.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.1"));
        prompt.appLaunched(true);
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
        QVERIFY(!prompt.visibleAlert());
        QCOMPARE(QSettings().value(QStringLiteral("RatingPrompt/useCount")).toInt(), 1);
    }

private:
    static void configure(RatingPrompt &prompt)
    {
        prompt.setDaysUntilPrompt(15);
        prompt.setUsesUntilPrompt(10);
        prompt.setSignificantEventsUntilPrompt(-1);
        prompt.setTimeBeforeReminding(2);
    }

    // Twenty days and ten uses in: the next permitted launch asks.
    static void askAfterTwentyDays(RatingPrompt &prompt)
    {
        configure(prompt);
        // This first launch may not ask; the stored values are overwritten after it.
        prompt.appLaunched(false);
        backdate(QStringLiteral("firstUseDate"), 20);
        QSettings().setValue(QStringLiteral("RatingPrompt/useCount"), 10);
        prompt.appLaunched(true);
    }

    // Stores a UTC time `days` days before now, so 16 gives now minus 16 days.
    static void backdate(const QString &key, int days)
    {
        QSettings().setValue(QStringLiteral("RatingPrompt/") + key,
                             QDateTime::currentDateTimeUtc().addDays(-days));
    }

    // Owns the app root folder that initTestCase sets up once.
    FreshAppRoot m_appRoot;
};

QTEST_MAIN(TestRatingPrompt)
#include "tst_ratingprompt.moc"
