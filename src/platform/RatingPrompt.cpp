/*
 * Decides when to ask the user to rate the app, keeping every counter and date in the settings
 * store so they outlive the process. Each launch, return to the foreground or significant event
 * goes through incrementAndAsk. It restarts the count for a new application version and adds one
 * to its counter. Only if the caller allows it does it check the conditions and show the alert,
 * whose dismissal stores the answer that the next check reads.
 */
#include "platform/RatingPrompt.h"

#include "platform/AppSettings.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace {
const QString Group = QStringLiteral("RatingPrompt/");
const QString FirstUse = Group + QStringLiteral("firstUseDate");
const QString Uses = Group + QStringLiteral("useCount");
const QString Events = Group + QStringLiteral("significantEventCount");
const QString Version = Group + QStringLiteral("trackingVersion");
const QString Rated = Group + QStringLiteral("ratedCurrentVersion");
const QString Declined = Group + QStringLiteral("declinedToRate");
const QString Reminder = Group + QStringLiteral("reminderRequestDate");

// Fractional days from a stored UTC time to now, e.g. 36 hours ago gives 129600 / 86400 = 1.5; a
// missing or unreadable time counts as 0 days.
double daysSince(const QVariant &stored)
{
    const QDateTime then = stored.toDateTime();
    if (!then.isValid())
        return 0;
    return then.secsTo(QDateTime::currentDateTimeUtc()) / 86400.0;
}

// A new version starts counting afresh.
void startTrackingIfNeeded(QSettings &settings)
{
    const QString version = QCoreApplication::applicationVersion();
    // Counting restarts only when the stored version differs or the first-use date is missing, so
    // later calls for the same version change nothing.
    if (settings.value(Version).toString() == version && settings.contains(FirstUse))
        return;
    settings.setValue(Version, version);
    settings.setValue(FirstUse, QDateTime::currentDateTimeUtc());
    settings.setValue(Uses, 0);
    settings.setValue(Events, 0);
    settings.setValue(Rated, false);
    settings.setValue(Declined, false);
    settings.remove(Reminder);
}
} // namespace

RatingPrompt::RatingPrompt(QObject *parent) : QObject(parent) {}

QString RatingPrompt::title()
{
    return tr("Rate %1").arg(QCoreApplication::applicationName());
}

QString RatingPrompt::message()
{
    return tr("If you enjoy using %1, would you mind taking a moment to rate it? "
              "It won't take more than a minute. Thanks for your support!")
        .arg(QCoreApplication::applicationName());
}

QString RatingPrompt::cancelButton() { return tr("No, Thanks"); }
QString RatingPrompt::rateButton()
{
    return tr("Rate %1").arg(QCoreApplication::applicationName());
}
QString RatingPrompt::laterButton() { return tr("Remind me later"); }

void RatingPrompt::appLaunched(bool canPrompt)
{
    incrementAndAsk(Uses, canPrompt);
}

void RatingPrompt::appEnteredForeground(bool canPrompt)
{
    incrementAndAsk(Uses, canPrompt);
}

void RatingPrompt::userDidSignificantEvent(bool canPrompt)
{
    incrementAndAsk(Events, canPrompt);
}

void RatingPrompt::incrementAndAsk(const QString &counter, bool canPrompt)
{
    {
        AppSettings settings;
        startTrackingIfNeeded(settings);
        settings.setValue(counter, settings.value(counter).toInt() + 1);
    }
    if (canPrompt && ratingConditionsHaveBeenMet())
        ask();
}

bool RatingPrompt::ratingConditionsHaveBeenMet() const
{
    AppSettings settings;
    if (settings.value(Rated).toBool() || settings.value(Declined).toBool())
        return false;
    if (daysSince(settings.value(FirstUse)) < m_daysUntilPrompt)
        return false;
    if (settings.value(Uses).toInt() < m_usesUntilPrompt)
        return false;
    // A negative events threshold, the default -1, turns this rule off.
    if (m_eventsUntilPrompt >= 0 && settings.value(Events).toInt() < m_eventsUntilPrompt)
        return false;
    // Applies only once "remind me later" has stored a date: with the default 1 day, a reminder
    // set 12 hours ago gives 0.5 and still blocks the prompt.
    if (settings.contains(Reminder) && daysSince(settings.value(Reminder)) < m_daysBeforeReminding)
        return false;
    return true;
}

void RatingPrompt::ask()
{
    // At most one question at a time; the QPointer also reads null once the alert object is
    // destroyed.
    if (m_alert)
        return;
    m_alert = AlertCenter::instance()->show(title(), message(),
                                            {cancelButton(), rateButton(), laterButton()}, 0,
                                            this, this);
}

void RatingPrompt::alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex)
{
    Q_UNUSED(alert)
    m_alert = nullptr;
    AppSettings settings;
    // The button order set in ask() fixes these indices: declining or rating sets a flag that
    // stops every later prompt for this version, and any other index only stores the time,
    // delaying the next prompt by m_daysBeforeReminding.
    switch (buttonIndex) {
    case 0:
        settings.setValue(Declined, true);
        break;
    case 1:
        settings.setValue(Rated, true);
        emit rateRequested(m_rateUrl);
        if (m_rateUrl.isValid() && !m_rateUrl.isEmpty())
            QDesktopServices::openUrl(m_rateUrl);
        break;
    default:
        settings.setValue(Reminder, QDateTime::currentDateTimeUtc());
        break;
    }
}
