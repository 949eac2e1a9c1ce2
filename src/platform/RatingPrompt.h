#pragma once

#include "platform/AlertCenter.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

// Asks the user, now and then, to rate the app: once it has been in use for
// a number of days and launches, and again after "remind me later". Counts
// launches and returns to the foreground in the settings store (group
// "RatingPrompt"); the question goes through the AlertCenter and never
// blocks. Owned by the application delegate; main thread only.
class RatingPrompt : public QObject, public AlertViewDelegate
{
    Q_OBJECT
public:
    explicit RatingPrompt(QObject *parent = nullptr);

    void setAppId(const QString &appId) { m_appId = appId; }
    QString appId() const { return m_appId; }
    void setDaysUntilPrompt(double days) { m_daysUntilPrompt = days; }
    double daysUntilPrompt() const { return m_daysUntilPrompt; }
    void setUsesUntilPrompt(int uses) { m_usesUntilPrompt = uses; }
    int usesUntilPrompt() const { return m_usesUntilPrompt; }
    // -1: significant events are no criterion.
    void setSignificantEventsUntilPrompt(int events) { m_eventsUntilPrompt = events; }
    int significantEventsUntilPrompt() const { return m_eventsUntilPrompt; }
    void setTimeBeforeReminding(double days) { m_daysBeforeReminding = days; }
    double timeBeforeReminding() const { return m_daysBeforeReminding; }
    // Where "Rate It Now" takes the user.
    void setRateUrl(const QUrl &url) { m_rateUrl = url; }
    QUrl rateUrl() const { return m_rateUrl; }

    // One more use; asks when the conditions are met and `canPrompt`.
    void appLaunched(bool canPrompt);
    void appEnteredForeground(bool canPrompt);
    void userDidSignificantEvent(bool canPrompt);

    bool ratingConditionsHaveBeenMet() const;
    // The question on screen, if any.
    Alert *visibleAlert() const { return m_alert; }

    static QString title();
    static QString message();
    static QString cancelButton();
    static QString rateButton();
    static QString laterButton();

    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;

signals:
    void rateRequested(const QUrl &url);

private:
    void incrementAndAsk(const QString &counter, bool canPrompt);
    void ask();

    QString m_appId;
    double m_daysUntilPrompt = 30;
    int m_usesUntilPrompt = 20;
    int m_eventsUntilPrompt = -1;
    double m_daysBeforeReminding = 1;
    QUrl m_rateUrl;
    QPointer<Alert> m_alert;
};
