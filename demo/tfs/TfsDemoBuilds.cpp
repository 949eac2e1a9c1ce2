/*
 * Holds the demo build definitions and their runs and serves them as tables and as queue and stop
 * actions. Definitions and runs live in two plain lists, matched by project and definition name.
 * Runs stay in the order they were added, so the last matching run counts as the latest, and
 * runTable walks the list backwards to show the newest first. queue appends an in-progress run
 * numbered per definition and day, and stop ends one that is still running. Both report success as
 * a message and failure through *error.
 */
#include "demo/tfs/TfsDemoBuilds.h"

#include <QJsonArray>

namespace {

// Minute precision; the StartTime and FinishTime cells of runTable both use it.
const QString DateFormat = QStringLiteral("yyyy-MM-dd HH:mm");
const QString Text = QStringLiteral("String");

// A default-built QDateTime is invalid, so a run that has not finished gets a JSON null FinishTime
// rather than an empty text.
QJsonValue dateOrNull(const QDateTime &date)
{
    return date.isValid() ? QJsonValue(date.toString(DateFormat)) : QJsonValue(QJsonValue::Null);
}

// Only these two statuses let stop() end a run; Succeeded, Failed, Stopped or any other text count
// as ended.
bool running(const QString &status)
{
    return status == QLatin1String("InProgress") || status == QLatin1String("NotStarted");
}

} // namespace

// Linear search that returns the first match in list order; the pointer points into definitions
// and is only good until that list changes.
const TfsDemoBuilds::Definition *TfsDemoBuilds::definition(
    const QString &project, const QString &name) const
{
    for (const Definition &candidate : definitions) {
        if (candidate.project == project && candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

DemoTable TfsDemoBuilds::definitionTable(const QString &project) const
{
    DemoTable table(QStringLiteral("Builds"),
        { { QStringLiteral("Name"), Text }, { QStringLiteral("Description"), Text },
            { QStringLiteral("Trigger"), Text }, { QStringLiteral("LastBuildNumber"), Text },
            { QStringLiteral("LastBuildStatus"), Text } });
    for (const Definition &candidate : definitions) {
        if (candidate.project != project)
            continue;
        // Ends on the last matching run in list order, which is the newest because queue()
        // appends; it stays null for a definition never run, which leaves both last-build cells
        // empty.
        const Run *last = nullptr;
        for (const Run &each : runs) {
            if (each.project == project && each.definition == candidate.name)
                last = &each;
        }
        table.addRow({ candidate.name, candidate.description, candidate.trigger,
            last ? last->number : QString(), last ? last->status : QString() });
    }
    return table;
}

std::optional<DemoTable> TfsDemoBuilds::runTable(
    const QString &project, const QString &name, QString *error) const
{
    // An unknown definition yields no table and sets *error, which is written without a check and
    // so must point somewhere.
    if (!definition(project, name)) {
        *error = QStringLiteral("The build definition %1 was not found in the team project %2.")
                     .arg(name, project);
        return std::nullopt;
    }
    DemoTable table(QStringLiteral("BuildDetails"),
        { { QStringLiteral("Number"), Text }, { QStringLiteral("Name"), Text },
            { QStringLiteral("Status"), Text }, { QStringLiteral("Reason"), Text },
            { QStringLiteral("RequestedBy"), Text },
            { QStringLiteral("StartTime"), QStringLiteral("DateTime") },
            { QStringLiteral("FinishTime"), QStringLiteral("DateTime") },
            { QStringLiteral("SourceVersion"), Text } });
    // Newest first, as a build list shows them.
    for (auto each = runs.crbegin(); each != runs.crend(); ++each) {
        if (each->project != project || each->definition != name)
            continue;
        // The last changeset in the run's list becomes the source version, e.g. {12, 15} gives
        // "C15"; runs started by queue() carry no changesets and get an empty cell.
        const QString source = each->changesets.isEmpty()
            ? QString()
            : QStringLiteral("C%1").arg(each->changesets.last());
        table.addRow({ each->number, each->definition, each->status, each->reason,
            each->requestedBy, dateOrNull(each->start), dateOrNull(each->finish), source });
    }
    return table;
}

// An empty name matches runs of any definition in the project, so the first run in list order with
// that number wins.
const TfsDemoBuilds::Run *TfsDemoBuilds::run(
    const QString &project, const QString &name, const QString &number) const
{
    for (const Run &candidate : runs) {
        if (candidate.project == project && candidate.number == number
            && (name.isEmpty() || candidate.definition == name))
            return &candidate;
    }
    return nullptr;
}

std::optional<QString> TfsDemoBuilds::queue(const QString &project, const QString &name,
    const QString &requestedBy, const QDateTime &now, QString *error)
{
    if (!definition(project, name)) {
        *error = QStringLiteral("The build definition %1 was not found in the team project %2.")
                     .arg(name, project);
        return std::nullopt;
    }
    // The number is the definition name, an underscore, the day of now and a sequence: with runs
    // <name>_<day>.1 and .2 already present, count ends at 2 and the new run gets .3.
    const QString stem = name + QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd"));
    int count = 0;
    for (const Run &each : std::as_const(runs)) {
        // Counts by definition name and number prefix only, so runs of a definition with the same
        // name in another project also raise the count.
        if (each.definition == name && each.number.startsWith(stem + QLatin1Char('.')))
            ++count;
    }
    Run queued;
    queued.project = project;
    queued.definition = name;
    queued.number = stem + QLatin1Char('.') + QString::number(count + 1);
    queued.status = QStringLiteral("InProgress");
    queued.reason = QStringLiteral("Manual");
    queued.requestedBy = requestedBy;
    // Only start is set; finish stays invalid until stop() stamps it, so runTable shows a null
    // FinishTime for the new run.
    queued.start = now;
    runs.append(queued);
    return QStringLiteral("Build %1 queued.").arg(queued.number);
}

std::optional<QString> TfsDemoBuilds::stop(const QString &project, const QString &name,
    const QString &number, const QDateTime &now, QString *error)
{
    for (Run &candidate : runs) {
        if (candidate.project != project || candidate.definition != name
            || candidate.number != number)
            continue;
        // A run that has already ended is refused with its current status in the message, so
        // stopping the same run twice fails the second time.
        if (!running(candidate.status)) {
            *error = QStringLiteral("Build %1 is not running (%2).").arg(number, candidate.status);
            return std::nullopt;
        }
        // Marks the run Stopped and stamps finish with the caller's time; the run keeps its place
        // in the list, so it still counts for numbering and as the latest run.
        candidate.status = QStringLiteral("Stopped");
        candidate.finish = now;
        return QStringLiteral("Build %1 stopped.").arg(number);
    }
    *error = QStringLiteral("The build %1 of %2 was not found.").arg(number, name);
    return std::nullopt;
}
