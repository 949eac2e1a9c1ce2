/*
 * Holds a demo collection's work items and serves its lists, query runs and form look-ups as
 * DemoTables or string lists, and creates and updates items from received JSON fields. Every list
 * of items goes through table, which looks each id up with item and skips ids it cannot find.
 * create and update both build a candidate Item, pass it through check, and write to items only
 * when check accepts it, so a refused call leaves items as they were. states and reasons read the
 * same per-type next and reasons maps; reasons first calls states with its own arguments, so both
 * accept and refuse the same inputs.
 */
#include "demo/tfs/TfsDemoWorkItems.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// Minutes without seconds; used only for the ChangedDate column of item tables.
const QString DateFormat = QStringLiteral("yyyy-MM-dd HH:mm");

// A field of the received work item as text: texts as they are, numbers
// written whole.
QString field(const QJsonObject &fields, const char *key)
{
    // A missing key or a non-text, non-number value yields an empty string; a number such as 42.0
    // becomes "42" rather than "42.0".
    const QJsonValue value = fields.value(QLatin1String(key));
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

// Keeps the order of first appearance and skips any entry already in the list, including ones that
// were there before the call.
void appendNew(QStringList *list, const QStringList &more)
{
    for (const QString &entry : more) {
        if (!list->contains(entry))
            list->append(entry);
    }
}

// "Shared Queries/Active Bugs" gives "Shared Queries"; a top-level "Shared Queries" has no slash
// and gives "", which is the path queriesIn uses for the top of the tree.
QString parentPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

QList<DemoTable::Column> TfsDemoWorkItems::itemColumns()
{
    const QString text = QStringLiteral("String");
    // The order here must match the order of values that table passes to addRow.
    return { { QStringLiteral("Id"), QStringLiteral("Int32") }, { QStringLiteral("Title"), text },
        { QStringLiteral("Type"), text }, { QStringLiteral("State"), text },
        { QStringLiteral("Reason"), text }, { QStringLiteral("AssignedTo"), text },
        { QStringLiteral("AreaPath"), text }, { QStringLiteral("IterationPath"), text },
        { QStringLiteral("Project"), text }, { QStringLiteral("Description"), text },
        { QStringLiteral("CreatedBy"), text }, { QStringLiteral("ChangedBy"), text },
        { QStringLiteral("ChangedDate"), QStringLiteral("DateTime") },
        { QStringLiteral("Rev"), QStringLiteral("Int32") } };
}

DemoTable TfsDemoWorkItems::table(const QString &name, const QList<int> &ids) const
{
    DemoTable result(name, itemColumns());
    // Rows follow the order of ids, so callers choose the order of the list.
    for (int id : ids) {
        const Item *found = item(id);
        if (!found)
            continue;
        result.addRow({ found->id, found->title, found->type, found->state, found->reason,
            found->assignedTo, found->areaPath, found->iterationPath, found->project,
            found->description, found->createdBy, found->changedBy,
            found->changedDate.toString(DateFormat), found->revision });
    }
    return result;
}

DemoTable TfsDemoWorkItems::projectItems(const QString &project) const
{
    QList<int> ids;
    // Items appear in the order they are stored, which is creation order for items added by
    // create.
    for (const Item &candidate : items) {
        if (candidate.project == project)
            ids.append(candidate.id);
    }
    return table(QStringLiteral("WorkItems"), ids);
}

DemoTable TfsDemoWorkItems::queriesIn(const QString &project, const QString &path) const
{
    const QString text = QStringLiteral("String");
    DemoTable result(QStringLiteral("Queries"),
        { { QStringLiteral("Name"), text }, { QStringLiteral("Type"), text },
            { QStringLiteral("Path"), text }, { QStringLiteral("Id"), text },
            { QStringLiteral("Text"), text } });
    for (const Query &query : queries) {
        // Only direct children are listed: for path "", "Shared Queries" is listed but "Shared
        // Queries/Active Bugs" is not, because its parent path is "Shared Queries".
        if (query.project != project || parentPath(query.path) != path)
            continue;
        // Folders keep an empty Text column.
        QString wiql;
        if (!query.folder) {
            // The text only shows the conditions; execute never parses it and filters on the Query
            // fields directly. For example, type "Bug" with states Active and New gives
            // "[System.TeamProject] = 'P' AND [System.WorkItemType] = 'Bug' AND [System.State] IN
            // ('Active', 'New')".
            QStringList where { QStringLiteral("[System.TeamProject] = '%1'").arg(project) };
            if (!query.type.isEmpty())
                where << QStringLiteral("[System.WorkItemType] = '%1'").arg(query.type);
            if (!query.states.isEmpty())
                where << QStringLiteral("[System.State] IN ('%1')")
                             .arg(query.states.join(QStringLiteral("', '")));
            if (!query.notStates.isEmpty())
                where << QStringLiteral("[System.State] NOT IN ('%1')")
                             .arg(query.notStates.join(QStringLiteral("', '")));
            if (query.assignedToCaller)
                where << QStringLiteral("[System.AssignedTo] = @Me");
            wiql = QStringLiteral("SELECT [System.Id], [System.Title], [System.State] FROM "
                                  "WorkItems WHERE ")
                + where.join(QStringLiteral(" AND "));
        }
        result.addRow(
            { query.name, query.folder ? QStringLiteral("Folder") : QStringLiteral("Query"),
                query.path, query.id, wiql });
    }
    return result;
}

std::optional<DemoTable> TfsDemoWorkItems::execute(
    const QString &queryId, const QString &caller, QString *error) const
{
    // The first query with that id is used.
    const auto query = std::find_if(queries.cbegin(), queries.cend(),
        [&queryId](const Query &candidate) { return candidate.id == queryId; });
    if (query == queries.cend()) {
        *error = QStringLiteral("The query '%1' was not found.").arg(queryId);
        return std::nullopt;
    }
    if (query->folder) {
        *error = QStringLiteral("'%1' is a folder of queries, not a query.").arg(query->path);
        return std::nullopt;
    }
    QList<int> ids;
    // Every condition that is empty lets all items through, and an empty notStates excludes
    // nothing. With assignedToCaller set, an empty caller matches the unassigned items.
    for (const Item &candidate : items) {
        if (candidate.project != query->project)
            continue;
        if (!query->type.isEmpty() && candidate.type != query->type)
            continue;
        if (!query->states.isEmpty() && !query->states.contains(candidate.state))
            continue;
        if (query->notStates.contains(candidate.state))
            continue;
        if (query->assignedToCaller && candidate.assignedTo != caller)
            continue;
        ids.append(candidate.id);
    }
    return table(QStringLiteral("WorkItems"), ids);
}

QStringList TfsDemoWorkItems::typeNames() const
{
    QStringList names;
    for (const Type &candidate : types)
        names.append(candidate.name);
    return names;
}

// The returned pointer points into types and is only valid while that list is left unchanged.
const TfsDemoWorkItems::Type *TfsDemoWorkItems::type(const QString &name) const
{
    for (const Type &candidate : types) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

const TfsDemoWorkItems::ProjectPlan *TfsDemoWorkItems::plan(const QString &project) const
{
    for (const ProjectPlan &candidate : plans) {
        if (candidate.project == project)
            return &candidate;
    }
    return nullptr;
}

const TfsDemoWorkItems::Item *TfsDemoWorkItems::item(int id) const
{
    for (const Item &candidate : items) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

std::optional<QStringList> TfsDemoWorkItems::states(
    const QString &typeName, const QString &state, QString *error) const
{
    QStringList result;
    // With no type name, the answer is the initial state of each type, listed once: types Bug and
    // Task that both start in "New" give ["New"].
    if (typeName.isEmpty()) {
        for (const Type &candidate : types)
            appendNew(&result, { candidate.initialState });
        return result;
    }
    const Type *found = type(typeName);
    if (!found) {
        *error = QStringLiteral("The work item type '%1' does not exist.").arg(typeName);
        return std::nullopt;
    }
    if (state.isEmpty())
        return QStringList { found->initialState };
    // A state counts as known only if it is a key of the reasons map; a state that appears only in
    // next is refused here.
    if (!found->reasons.contains(state)) {
        *error = QStringLiteral("'%1' is not a state of the work item type '%2'.")
                     .arg(state, typeName);
        return std::nullopt;
    }
    // The current state comes first, then the states it may move to, with duplicates dropped.
    result.append(state);
    appendNew(&result, found->next.value(state));
    return result;
}

std::optional<QStringList> TfsDemoWorkItems::reasons(
    const QString &typeName, const QString &state, QString *error) const
{
    // This call checks the arguments and sets error, so a type or state that states refuses is
    // refused here too.
    const std::optional<QStringList> reachable = states(typeName, state, error);
    if (!reachable)
        return std::nullopt;
    QStringList result;
    // With no type name, each type contributes its reasons for the states that states returned.
    // For example, Bug with New → {New} and Task with New → {New, Created} give [New, Created].
    for (const Type &candidate : types) {
        if (!typeName.isEmpty() && candidate.name != typeName)
            continue;
        for (const QString &to : *reachable)
            appendNew(&result, candidate.reasons.value(to));
    }
    return result;
}

bool TfsDemoWorkItems::check(
    const Item &item, const QString &fromState, const QStringList &users, QString *error) const
{
    // The checks run in this order, and only the first failure is reported in error.
    const ProjectPlan *projectPlan = plan(item.project);
    if (!projectPlan) {
        *error = item.project.isEmpty()
            ? QStringLiteral("The work item names no team project.")
            : QStringLiteral("The team project '%1' does not exist.").arg(item.project);
        return false;
    }
    const Type *itemType = type(item.type);
    if (!itemType) {
        *error = QStringLiteral("The work item type '%1' does not exist.").arg(item.type);
        return false;
    }
    if (item.title.trimmed().isEmpty()) {
        *error = QStringLiteral("The field 'Title' cannot be empty.");
        return false;
    }
    // A new item may only take its type's initial state. From "Active", with next["Active"] =
    // {"Resolved"}, the allowed states are Active and Resolved.
    const QStringList allowed = fromState.isEmpty()
        ? QStringList { itemType->initialState }
        : QStringList { fromState } + itemType->next.value(fromState);
    if (!allowed.contains(item.state)) {
        *error = QStringLiteral("The value '%1' is not allowed for the field 'State' (allowed: "
                                "%2).")
                     .arg(item.state, allowed.join(QStringLiteral(", ")));
        return false;
    }
    // A state with no entry in reasons gives an empty list, so every reason fails, including an
    // empty one.
    const QStringList reasonsOfState = itemType->reasons.value(item.state);
    if (!reasonsOfState.contains(item.reason)) {
        *error = QStringLiteral("The value '%1' is not allowed for the field 'Reason' of a %2 in "
                                "the state %3 (allowed: %4).")
                     .arg(item.reason, item.type, item.state,
                         reasonsOfState.join(QStringLiteral(", ")));
        return false;
    }
    // Matching is exact. Because create defaults both paths to the project name, an item sent
    // without them passes only if the plan lists the project's own name.
    if (!projectPlan->areas.contains(item.areaPath)) {
        *error = QStringLiteral("The area '%1' does not exist in the team project '%2'.")
                     .arg(item.areaPath, item.project);
        return false;
    }
    if (!projectPlan->iterations.contains(item.iterationPath)) {
        *error = QStringLiteral("The iteration '%1' does not exist in the team project '%2'.")
                     .arg(item.iterationPath, item.project);
        return false;
    }
    // An empty assignee is always accepted; any other must be in users exactly as written.
    if (!item.assignedTo.isEmpty() && !users.contains(item.assignedTo)) {
        *error
            = QStringLiteral("'%1' is not a valid user of this collection.").arg(item.assignedTo);
        return false;
    }
    return true;
}

std::optional<QString> TfsDemoWorkItems::create(const QJsonObject &fields,
    const QStringList &users, const QString &author, const QDateTime &now, QString *error)
{
    // Refused here so that a client cannot pick or reuse an id; changing an existing item goes
    // through update.
    if (fields.contains(QStringLiteral("Id"))) {
        *error = QStringLiteral("A new work item has no Id yet; use UpdateWorkItem to change "
                                "work item %1.")
                     .arg(field(fields, "Id"));
        return std::nullopt;
    }
    Item created;
    // A field that is not sent reads as empty text, and check then rejects an empty Title, Type or
    // Project.
    created.project = field(fields, "Project");
    created.type = field(fields, "Type");
    created.title = field(fields, "Title");
    created.description = field(fields, "Description");
    created.areaPath = fields.contains(QStringLiteral("AreaPath")) ? field(fields, "AreaPath")
                                                                   : created.project;
    created.iterationPath = fields.contains(QStringLiteral("IterationPath"))
        ? field(fields, "IterationPath")
        : created.project;
    created.state = field(fields, "State");
    created.reason = field(fields, "Reason");
    created.assignedTo = field(fields, "AssignedTo");
    if (!check(created, QString(), users, error))
        return std::nullopt;
    int last = 0;
    // The new id is one past the largest existing id: ids 3 and 7 give 8, and an empty list gives
    // 1. std::as_const keeps the range loop from detaching the list.
    for (const Item &existing : std::as_const(items))
        last = std::max(last, existing.id);
    created.id = last + 1;
    // Creator and last changer start out as the same author; revision keeps its default of 1.
    created.createdBy = author;
    created.changedBy = author;
    created.changedDate = now;
    items.append(created);
    return QStringLiteral("Work item %1 created.").arg(created.id);
}

std::optional<QString> TfsDemoWorkItems::update(const QJsonObject &fields,
    const QStringList &users, const QString &author, const QDateTime &now, QString *error)
{
    bool number = false;
    // Accepts the id as a JSON number or as digit text; a missing or non-numeric id leaves number
    // false and is reported as not existing.
    const int id = field(fields, "Id").toInt(&number);
    const auto found = std::find_if(
        items.begin(), items.end(), [id](const Item &candidate) { return candidate.id == id; });
    if (!number || found == items.end()) {
        *error = QStringLiteral("Work item '%1' does not exist.").arg(field(fields, "Id"));
        return std::nullopt;
    }
    // Changes go into a copy, so a refused update leaves the stored item untouched.
    Item changed = *found;
    // A key that is absent keeps the stored value; a key that is present overwrites it, even with
    // empty text.
    const auto take = [&fields](const char *key, QString *target) {
        if (fields.contains(QLatin1String(key)))
            *target = field(fields, key);
    };
    // Type and Project are read into locals only to compare them, because neither can change once
    // the item exists.
    QString typeName = changed.type;
    QString project = changed.project;
    take("Type", &typeName);
    take("Project", &project);
    if (typeName != changed.type) {
        *error = QStringLiteral("The type of work item %1 cannot be changed from %2 to %3.")
                     .arg(id)
                     .arg(changed.type, typeName);
        return std::nullopt;
    }
    if (project != changed.project) {
        *error = QStringLiteral("Work item %1 belongs to the team project %2, not %3.")
                     .arg(id)
                     .arg(changed.project, project);
        return std::nullopt;
    }
    take("Title", &changed.title);
    take("Description", &changed.description);
    take("AreaPath", &changed.areaPath);
    take("IterationPath", &changed.iterationPath);
    take("State", &changed.state);
    take("Reason", &changed.reason);
    take("AssignedTo", &changed.assignedTo);
    // Transitions are checked from the stored state, found->state, and not from the state just
    // taken from fields.
    if (!check(changed, found->state, users, error))
        return std::nullopt;
    changed.changedBy = author;
    changed.changedDate = now;
    // Each accepted update counts one revision, starting from 1 at creation.
    changed.revision += 1;
    *found = changed;
    return QStringLiteral("Work item %1 updated.").arg(id);
}
