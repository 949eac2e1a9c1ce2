#pragma once

#include "demo/windows/WindowsDemoListing.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The three event logs of the demo Windows machine ("Application",
// "System", "Security"), seeded with a week of dated entries before the
// moment it is made, and written to by the machine's state changes (a
// service that stops, a user that is created). Entries are numbered per log
// in the order written. A plain value owned by the demo machine; one
// thread at a time.
class WindowsDemoEventLog
{
public:
    struct Entry
    {
        qint64 index = 0;
        QDateTime time;
        QString entryType; // "Information", "Warning", "Error", "SuccessAudit", "FailureAudit"
        QString source;
        int eventId = 0;
        QString message;
    };

    // Seeded with the week before `now`.
    explicit WindowsDemoEventLog(const QDateTime &now);

    static QStringList logNames();
    // The log's own name for a name given in any letter case; empty when
    // there is no such log.
    static QString canonicalName(const QString &name);

    void write(const QString &log, const QDateTime &time, const QString &entryType,
        const QString &source, int eventId, const QString &message);

    // The entries of the log written at or after `since`, newest first
    // (columns Index, EntryType, TimeGenerated, Source, EventID, Message);
    // nothing when there is no such log.
    std::optional<WindowsDemoListing> entriesSince(
        const QString &log, const QDateTime &since) const;
    qsizetype size(const QString &log) const;

private:
    void seed(const QDateTime &now);

    QHash<QString, QList<Entry>> m_logs;
};
