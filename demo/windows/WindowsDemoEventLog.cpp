/*
 * Builds and answers the demo machine's three event logs. The constructor gives each log name an
 * empty list and then fills them from seeds(): each seed cycles through its templates at a fixed
 * interval across the seven days before now. write appends an entry numbered one past the log's
 * current size, finding the log by name in any letter case and dropping writes to a log that does
 * not exist. entriesSince keeps one log's entries from a given moment on and returns them newest
 * first as a listing, one cell per column in column order.
 */
#include "demo/windows/WindowsDemoEventLog.h"

#include <algorithm>

namespace {

// The names exactly as m_logs stores them. canonicalName maps any letter case back to these
// strings, which matters because QHash keys compare case-sensitively.
const QString Application = QStringLiteral("Application");
const QString System = QStringLiteral("System");
const QString Security = QStringLiteral("Security");
// TimeGenerated cells use this form, to the second, so milliseconds are not shown.
const QString TimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

// One entry's fixed text. The fields are plain literals, turned into QStrings with fromLatin1 when
// the entry is written.
struct Template
{
    const char *entryType;
    const char *source;
    int eventId;
    const char *message;
};

// What each log repeats over the seeded week, one entry every `hours`.
struct Seed
{
    QString log;
    // The gap in hours between two successive entries of the log.
    int hours;
    // Used in turn. The first template comes back once the last one has been used.
    QList<Template> templates;
};

const QList<Seed> &seeds()
{
    static const QList<Seed> list {
        { Application, 5,
            {
                { "Information", "MSSQLSERVER", 17137, "Starting up database 'Inventory'." },
                { "Information", "VSS", 8224,
                    "The VSS service is shutting down due to idle timeout." },
                { "Warning", "ASP.NET 4.0.30319.0", 1309,
                    "An unhandled exception has occurred in /api/orders: the request timed "
                    "out." },
                { "Information", "Windows Error Reporting", 1001,
                    "Fault bucket 0, type 0. Event Name: APPCRASH. Application: report.exe." },
                { "Error", "Application Error", 1000,
                    "Faulting application name: report.exe, version 2.4.0.0." },
                { "Information", "MSSQLSERVER", 18265,
                    "Log was backed up. Database: Inventory, first LSN 42:1208:1." },
            } },
        { System, 4,
            {
                { "Information", "Service Control Manager", 7036,
                    "The Windows Update service entered the running state." },
                { "Information", "Service Control Manager", 7036,
                    "The Windows Update service entered the stopped state." },
                { "Warning", "Microsoft-Windows-Time-Service", 129,
                    "NtpClient was unable to set a domain peer to use as a time source." },
                { "Information", "Microsoft-Windows-Kernel-General", 16,
                    "The access history in hive \\SystemRoot\\System32\\config\\SOFTWARE was "
                    "cleared." },
                { "Error", "disk", 153,
                    "The IO operation at logical block address 0x3f2a for Disk 1 was retried." },
            } },
        { Security, 3,
            {
                { "SuccessAudit", "Microsoft-Windows-Security-Auditing", 4624,
                    "An account was successfully logged on. Account Name: alice." },
                { "SuccessAudit", "Microsoft-Windows-Security-Auditing", 4634,
                    "An account was logged off. Account Name: alice." },
                { "FailureAudit", "Microsoft-Windows-Security-Auditing", 4625,
                    "An account failed to log on. Account Name: bob. Failure Reason: Unknown "
                    "user name or bad password." },
                { "SuccessAudit", "Microsoft-Windows-Security-Auditing", 4672,
                    "Special privileges assigned to new logon. Account Name: Administrator." },
            } },
    };
    return list;
}

} // namespace

WindowsDemoEventLog::WindowsDemoEventLog(const QDateTime &now)
{
    // Every log must have its list before seed() runs, because write ignores any name that is not
    // already a key of m_logs.
    for (const QString &name : logNames())
        m_logs.insert(name, {});
    seed(now);
}

QStringList WindowsDemoEventLog::logNames()
{
    return { Application, System, Security };
}

QString WindowsDemoEventLog::canonicalName(const QString &name)
{
    for (const QString &log : logNames()) {
        if (log.compare(name, Qt::CaseInsensitive) == 0)
            return log;
    }
    return QString();
}

void WindowsDemoEventLog::seed(const QDateTime &now)
{
    // Whole minutes, so that a date sent to the minute (the app's form)
    // falls exactly on an entry when a test wants it to.
    QDateTime end = now;
    // QTime(hour, minute) clears the seconds and milliseconds, so 14:37:42.500 becomes 14:37:00.
    end.setTime(QTime(now.time().hour(), now.time().minute()));
    const QDateTime start = end.addDays(-7);
    for (const Seed &seed : seeds()) {
        int next = 0;
        // Entries fall at start+0:17, then every `hours`, and stop strictly before end. Over 168
        // hours this gives 34 Application entries (the last at 165:17), 42 System entries (the
        // last at 164:17) and 56 Security entries (the last at 165:17).
        for (QDateTime at = start.addSecs(60 * 17); at < end; at = at.addSecs(3600 * seed.hours)) {
            // next++ % size cycles the templates. With Application's six templates, the seventh
            // entry reuses the first.
            const Template &entry = seed.templates.at(next++ % seed.templates.size());
            write(seed.log, at, QString::fromLatin1(entry.entryType),
                QString::fromLatin1(entry.source), entry.eventId,
                QString::fromLatin1(entry.message));
        }
    }
}

void WindowsDemoEventLog::write(const QString &log, const QDateTime &time,
    const QString &entryType, const QString &source, int eventId, const QString &message)
{
    // An unknown name becomes an empty string, which is never a key, so the write is dropped
    // without notice.
    auto found = m_logs.find(canonicalName(log));
    if (found == m_logs.end())
        return;
    Entry entry;
    // Numbering starts at 1 and follows append order. For example, the first write after seeding
    // gets Application index 35. Nothing here removes entries, so an index is never reused within
    // a log.
    entry.index = found->size() + 1;
    entry.time = time;
    entry.entryType = entryType;
    entry.source = source;
    entry.eventId = eventId;
    entry.message = message;
    found->append(entry);
}

std::optional<WindowsDemoListing> WindowsDemoEventLog::entriesSince(
    const QString &log, const QDateTime &since) const
{
    const auto found = m_logs.constFind(canonicalName(log));
    if (found == m_logs.constEnd())
        return std::nullopt;
    QList<Entry> chosen;
    for (const Entry &entry : *found) {
        // The bound is inclusive, so an entry written exactly at `since` is kept.
        if (entry.time >= since)
            chosen.append(entry);
    }
    // Newest first. Entries with the same time are ordered by the higher index first, so the later
    // write comes first.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Entry &a, const Entry &b) {
        return a.time != b.time ? a.time > b.time : a.index > b.index;
    });

    WindowsDemoListing listing;
    // The canonical key, so asking for "security" still reports the table as "Security".
    listing.table = found.key();
    listing.columns
        = { { QStringLiteral("Index"), QStringLiteral("Int64") }, { QStringLiteral("EntryType") },
              { QStringLiteral("TimeGenerated"), QStringLiteral("DateTime") },
              { QStringLiteral("Source") }, { QStringLiteral("EventID"), QStringLiteral("Int32") },
              { QStringLiteral("Message") } };
    for (const Entry &entry : chosen) {
        // The cells must follow the column order set above. The time is formatted as text even
        // though its column type says DateTime.
        listing.rows.append(QJsonArray { entry.index, entry.entryType,
            entry.time.toString(TimeFormat), entry.source, entry.eventId, entry.message });
    }
    return listing;
}

qsizetype WindowsDemoEventLog::size(const QString &log) const
{
    // value() returns an empty list for a missing key, so an unknown log has size 0.
    return m_logs.value(canonicalName(log)).size();
}
