/*
 * Registers handlers on the demo bridge for the TFS service types and keeps the team project
 * collections they read and change for the service's lifetime. Nearly every handler goes through
 * paged() or single(): first collectionOf() checks that the session came from a TFS login and
 * finds the collection named by parameter 1, then a lambda works on that collection. paged()
 * handlers answer with a DemoTable cut to the page the request asks for, while single() handlers
 * answer with a JSON array of rows. Parameters are read by position and turned into text by
 * textOf(), so numbers and strings are interchangeable where the callee parses them.
 */
#include "demo/tfs/TfsDemoService.h"

#include <QDateTime>
#include <QJsonDocument>

namespace {

// The session's serverType must equal this value for any handler here to accept the call.
constexpr int TfsServerType = 7;

// A parameter as text: strings as they are, whole numbers without a
// fraction; the empty text for nothing.
QString textOf(const QJsonValue &value)
{
    // Traced cases: 42.0 gives "42", 2.5 gives "2.5", 0.1 gives "0.10000000000000001" (17
    // significant digits), true gives "True"; null, arrays and objects fall through to empty text.
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        return number == double(qint64(number)) ? QString::number(qint64(number))
                                                : QString::number(number, 'g', 17);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return QString();
}

// Parameter `index` after the token (1 is the collection).
QString parameter(const DemoBridge::Call &call, int index)
{
    // Index 1 is always the collection id, as collectionOf() reads it; the handlers start their
    // own parameters at 2.
    return textOf(call.parameters().at(index));
}

// A whole number given as a number or as its text.
std::optional<int> number(
    const DemoBridge::Call &call, int index, const char *what, QString *error)
{
    bool ok = false;
    // The number goes through its text, so 12, 12.0 and "12" all parse to 12, while 2.5 or "x"
    // fail with, for example, "'2.5' is not a changeset number.".
    const int value = parameter(call, index).toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("'%1' is not a %2.")
                     .arg(parameter(call, index), QString::fromLatin1(what));
        return std::nullopt;
    }
    return value;
}

// The caller's account: the login's user, in the demo domain unless it
// names one.
QString accountOf(const DemoBridge::Call &call)
{
    // With no session the user is empty, which yields "DEMO\\" alone.
    const QString user = call.session ? call.session->user : QString();
    // "demo" becomes "DEMO\\demo"; a user that already holds a backslash is kept as given.
    return user.contains(QLatin1Char('\\')) ? user : QStringLiteral("DEMO\\") + user;
}

// One JSON string per text, in the list's order.
QJsonArray textRows(const QStringList &texts)
{
    QJsonArray rows;
    for (const QString &text : texts)
        rows.append(text);
    return rows;
}

// A present message becomes a one-row array; an absent one stays absent so single() reports the
// error text the action set.
template <typename T> std::optional<QJsonArray> rowOf(const std::optional<T> &message)
{
    if (!message)
        return std::nullopt;
    return QJsonArray { *message };
}

} // namespace

// The collections are loaded before the handlers are registered; the handlers capture this and
// read m_collections on every call.
TfsDemoService::TfsDemoService(DemoBridge &bridge)
    : m_bridge(bridge)
    , m_collections(TfsDemoCollection::standard())
{
    addLists();
    addWorkItemCalls();
    addActions();
    addSourceCalls();
}

// Assumes standard() gives at least one collection and that the first has at least one project;
// with the standard data the note names DefaultCollection, ArchiveCollection, Harbor and
// Lighthouse.
std::unique_ptr<DemoService> TfsDemoService::start(DemoBridge &bridge, QString *note)
{
    auto service = std::make_unique<TfsDemoService>(bridge);
    const TfsDemoCollection &main = service->collections().first();
    *note = QStringLiteral("TFS: the collections %1 and %2 (projects %3 and %4), kept until the "
                           "bridge stops")
                .arg(main.name, service->collections().last().name, main.projects.first().name,
                    main.projects.last().name);
    return service;
}

QString TfsDemoService::serviceType(const QString &service)
{
    // "Build" becomes the TFS type prefix with ".Build" appended, followed by the comma and
    // assembly part that every handler here shares.
    return QStringLiteral("Velmora.Bridge.TFS.%1, Velmora.Bridge.TFS").arg(service);
}

QString TfsDemoService::otherServerMessage()
{
    return QStringLiteral("This token was not given by a TFS login.");
}

// Returns a pointer into m_collections for use within the one call, or null with *error set.
TfsDemoCollection *TfsDemoService::collectionOf(const DemoBridge::Call &call, QString *error)
{
    // Both a missing session and a session from another server type give the same message.
    if (!call.session || call.session->serverType != TfsServerType) {
        *error = otherServerMessage();
        return nullptr;
    }
    const QString id = parameter(call, 1);
    for (TfsDemoCollection &collection : m_collections) {
        // Ids match regardless of case; an unknown id names itself in the error.
        if (collection.id.compare(id, Qt::CaseInsensitive) == 0)
            return &collection;
    }
    *error = QStringLiteral("The team project collection '%1' was not found.").arg(id);
    return nullptr;
}

// The table functor is copied into the handler, so the caller's lambda need not outlive this call.
void TfsDemoService::paged(const char *service, const char *method, const Table &table)
{
    m_bridge.handle(serviceType(QString::fromLatin1(service)), QString::fromLatin1(method),
        DemoBridge::Access::Session, [this, table](const DemoBridge::Call &call) {
            QString error;
            TfsDemoCollection *collection = collectionOf(call, &error);
            std::optional<DemoTable> result;
            if (collection)
                result = table(*collection, call, &error);
            // Failure in either the collection lookup or the table function ends up here, with
            // whichever error text was set first.
            return result ? result->page(call.request) : BridgeDouble::failure(error);
        });
}

// Like paged(), but the action's rows are returned whole as a success; secrets is handed to the
// bridge with the handler unchanged.
void TfsDemoService::single(
    const char *service, const char *method, const Action &action, const QList<int> &secrets)
{
    m_bridge.handle(
        serviceType(QString::fromLatin1(service)), QString::fromLatin1(method),
        DemoBridge::Access::Session,
        [this, action](const DemoBridge::Call &call) {
            QString error;
            TfsDemoCollection *collection = collectionOf(call, &error);
            std::optional<QJsonArray> rows;
            if (collection)
                rows = action(*collection, call, &error);
            return rows ? BridgeDouble::success(*rows) : BridgeDouble::failure(error);
        },
        secrets);
}

void TfsDemoService::addLists()
{
    // Lists every collection, so it needs no collection parameter and repeats the server-type
    // check that collectionOf() would otherwise make.
    m_bridge.handle(serviceType(QStringLiteral("Server")), QStringLiteral("Collections"),
        DemoBridge::Access::Session, [this](const DemoBridge::Call &call) {
            if (!call.session || call.session->serverType != TfsServerType)
                return BridgeDouble::failure(otherServerMessage());
            const QString text = QStringLiteral("String");
            DemoTable table(QStringLiteral("Collections"),
                { { QStringLiteral("Collection"), text }, { QStringLiteral("Id"), text },
                    { QStringLiteral("Description"), text }, { QStringLiteral("State"), text } });
            for (const TfsDemoCollection &collection : std::as_const(m_collections)) {
                // Each collection is reported as "Started"; no state is kept for it.
                table.addRow({ collection.name, collection.id, collection.description,
                    QStringLiteral("Started") });
            }
            return table.page(call.request);
        });

    // The project a call names, checked.
    const auto project = [](TfsDemoCollection &collection, const DemoBridge::Call &call,
                             QString *error) -> std::optional<QString> {
        const QString name = parameter(call, 2);
        if (!collection.hasProject(name)) {
            *error = QStringLiteral("The team project '%1' does not exist in %2.")
                         .arg(name, collection.name);
            return std::nullopt;
        }
        return name;
    };

    // Project, user, group and workspace lists take no parameters beyond the collection.
    paged("Server", "Projects",
        [](TfsDemoCollection &c, const DemoBridge::Call &, QString *) -> std::optional<DemoTable> {
            return c.projectTable();
        });
    paged("Server", "GetValidUsers",
        [](TfsDemoCollection &c, const DemoBridge::Call &, QString *) -> std::optional<DemoTable> {
            return c.userTable();
        });
    paged("Server", "GetValidGroups",
        [](TfsDemoCollection &c, const DemoBridge::Call &, QString *) -> std::optional<DemoTable> {
            return c.groupTable();
        });
    paged("Server", "GetWorkSpaces",
        [](TfsDemoCollection &c, const DemoBridge::Call &, QString *) -> std::optional<DemoTable> {
            return c.versionControl.workspaceTable();
        });
    paged("Server", "GetWorkSpaceMapping",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            // Parameters 2 and 3 go straight to the version control, which sets the error for
            // unknown values.
            return c.versionControl.mappings(parameter(call, 2), parameter(call, 3), error);
        });
    paged("Server", "SourceControl",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            return c.versionControl.children(parameter(call, 2), error);
        });
    paged("Server", "GetPendingSets",
        [project](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<QString> name = project(c, call, error);
            if (!name)
                return std::nullopt;
            return c.versionControl.pendingSets(*name);
        });
    paged("Server", "GetPendingChanges",
        [project](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<QString> name = project(c, call, error);
            if (!name)
                return std::nullopt;
            return c.versionControl.pendingChanges(*name, parameter(call, 3), error);
        });
    paged("Server", "GetLabels",
        [project](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<QString> name = project(c, call, error);
            if (!name)
                return std::nullopt;
            return c.versionControl.labelTable(*name);
        });
    paged("Server", "GetLabelItems",
        [project](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<QString> name = project(c, call, error);
            if (!name)
                return std::nullopt;
            return c.versionControl.labelItems(*name, parameter(call, 3), error);
        });
    paged("Branch", "Branches",
        [project](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<QString> name = project(c, call, error);
            if (!name)
                return std::nullopt;
            return c.versionControl.branchTable(*name);
        });
    paged("Build", "Builds",
        [project](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<QString> name = project(c, call, error);
            if (!name)
                return std::nullopt;
            return c.builds.definitionTable(*name);
        });
    paged("Build", "BuildDetails",
        [project](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<QString> name = project(c, call, error);
            if (!name)
                return std::nullopt;
            return c.builds.runTable(*name, parameter(call, 3), error);
        });
    paged("Changeset", "BuildChangeSets",
        [project](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<QString> name = project(c, call, error);
            if (!name)
                return std::nullopt;
            // Parameter 3 is the build definition and parameter 4 the build within it.
            const TfsDemoBuilds::Run *run
                = c.builds.run(*name, parameter(call, 3), parameter(call, 4));
            if (!run) {
                *error = QStringLiteral("The build %1 of %2 was not found.")
                             .arg(parameter(call, 4), parameter(call, 3));
                return std::nullopt;
            }
            return c.versionControl.changesetTable(run->changesets);
        });
    paged("WorkItem", "BuildWorkItems",
        [project](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<QString> name = project(c, call, error);
            if (!name)
                return std::nullopt;
            // This call has no definition parameter, so an empty text stands in its place and
            // parameter 3 is the build.
            const TfsDemoBuilds::Run *run = c.builds.run(*name, QString(), parameter(call, 3));
            if (!run) {
                *error = QStringLiteral("The build %1 was not found in the team project %2.")
                             .arg(parameter(call, 3), *name);
                return std::nullopt;
            }
            // The work items are those linked to the changesets recorded for the run.
            return c.workItems.table(
                QStringLiteral("WorkItems"), c.versionControl.workItemsOf(run->changesets));
        });
    paged("Changeset", "Changes",
        [](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            // Changeset numbers must parse as whole numbers before the version control is asked.
            const std::optional<int> id = number(call, 2, "changeset number", error);
            if (!id)
                return std::nullopt;
            return c.versionControl.changes(*id, error);
        });
    paged("Changeset", "GetHistory",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            return c.versionControl.history(parameter(call, 2), error);
        });
    paged("Changeset", "ShelveSets",
        [](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *) -> std::optional<DemoTable> {
            return c.versionControl.shelvesetTable(parameter(call, 2), parameter(call, 3));
        });
    paged("Changeset", "ShelveSetChanges",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            return c.versionControl.shelvedChanges(parameter(call, 2), parameter(call, 3), error);
        });
    paged("Query", "Queries",
        [project](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<QString> name = project(c, call, error);
            if (!name)
                return std::nullopt;
            return c.workItems.queriesIn(*name, parameter(call, 3));
        });
    paged("Query", "ExecuteQuery",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            // The caller's display name is looked up from the session account and handed to the
            // query along with the query text in parameter 2.
            return c.workItems.execute(parameter(call, 2), c.displayName(accountOf(call)), error);
        });
    paged("WorkItem", "ProjectWorkItems",
        [project](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<QString> name = project(c, call, error);
            if (!name)
                return std::nullopt;
            return c.workItems.projectItems(*name);
        });
    paged("WorkItem", "ChangeSets",
        [](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<int> id = number(call, 2, "work item number", error);
            if (!id)
                return std::nullopt;
            // An unknown work item gives an error instead of an empty changeset table.
            if (!c.workItems.item(*id)) {
                *error = QStringLiteral("Work item %1 does not exist.").arg(*id);
                return std::nullopt;
            }
            return c.versionControl.changesetTable(c.versionControl.changesetsOf(*id));
        });
    paged("WorkItem", "ChangesetWorkItems",
        [](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<DemoTable> {
            const std::optional<int> id = number(call, 2, "changeset number", error);
            if (!id)
                return std::nullopt;
            // Likewise an unknown changeset gives an error instead of an empty work item table.
            if (!c.versionControl.changeset(*id)) {
                *error = QStringLiteral("Changeset %1 does not exist.").arg(*id);
                return std::nullopt;
            }
            return c.workItems.table(
                QStringLiteral("WorkItems"), c.versionControl.workItemsOf({ *id }));
        });
}

void TfsDemoService::addWorkItemCalls()
{
    // Shared by the project-bound work item calls; a null result carries the same error text as
    // the project check in addLists().
    const auto plan = [](TfsDemoCollection &c, const DemoBridge::Call &call,
                          QString *error) -> const TfsDemoWorkItems::ProjectPlan * {
        const TfsDemoWorkItems::ProjectPlan *found = c.workItems.plan(parameter(call, 2));
        if (!found) {
            *error = QStringLiteral("The team project '%1' does not exist in %2.")
                         .arg(parameter(call, 2), c.name);
        }
        return found;
    };
    single("WorkItem", "GetWorkItemTypes",
        [plan](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<QJsonArray> {
            if (!plan(c, call, error))
                return std::nullopt;
            return textRows(c.workItems.typeNames());
        });
    // The project parameter is not read: every display name of the collection is offered.
    single("WorkItem", "GetAssignedTo",
        [](TfsDemoCollection &c, const DemoBridge::Call &,
            QString *) -> std::optional<QJsonArray> { return textRows(c.displayNames()); });
    single("Server", "GetAreas",
        [plan](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<QJsonArray> {
            const TfsDemoWorkItems::ProjectPlan *found = plan(c, call, error);
            if (!found)
                return std::nullopt;
            return textRows(found->areas);
        });
    single("Server", "GetIterations",
        [plan](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<QJsonArray> {
            const TfsDemoWorkItems::ProjectPlan *found = plan(c, call, error);
            if (!found)
                return std::nullopt;
            return textRows(found->iterations);
        });
    single("WorkItem", "GetStates",
        [plan](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<QJsonArray> {
            if (!plan(c, call, error))
                return std::nullopt;
            // Parameters 3 and 4 go to the work items, which set the error when they do not match.
            const std::optional<QStringList> states
                = c.workItems.states(parameter(call, 3), parameter(call, 4), error);
            return states ? std::optional<QJsonArray>(textRows(*states)) : std::nullopt;
        });
    single("WorkItem", "GetReasons",
        [plan](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<QJsonArray> {
            if (!plan(c, call, error))
                return std::nullopt;
            const std::optional<QStringList> reasons
                = c.workItems.reasons(parameter(call, 3), parameter(call, 4), error);
            return reasons ? std::optional<QJsonArray>(textRows(*reasons)) : std::nullopt;
        });
    // Two handlers share one body; create is captured by value, so each keeps its own flag.
    for (const bool create : { true, false }) {
        single("WorkItem", create ? "CreateWorkItem" : "UpdateWorkItem",
            [create](TfsDemoCollection &c, const DemoBridge::Call &call,
                QString *error) -> std::optional<QJsonArray> {
                // Read raw rather than through textOf(), which would turn an object into empty
                // text.
                const QJsonValue given = call.parameters().at(2);
                if (!given.isObject()) {
                    *error = QStringLiteral("The work item must be sent as a JSON object.");
                    return std::nullopt;
                }
                // Author and time are taken once per call and passed to both create and update
                // alike.
                const QString author = c.displayName(accountOf(call));
                const QDateTime now = QDateTime::currentDateTime();
                return rowOf(create ? c.workItems.create(
                                 given.toObject(), c.displayNames(), author, now, error)
                                    : c.workItems.update(
                                        given.toObject(), c.displayNames(), author, now, error));
            });
    }
}

void TfsDemoService::addActions()
{
    single("Build", "QueueBuild",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            // The queuing account comes from the session, not from a parameter.
            return rowOf(c.builds.queue(parameter(call, 2), parameter(call, 3), accountOf(call),
                QDateTime::currentDateTime(), error));
        });
    single("Build", "StopBuild",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            return rowOf(c.builds.stop(parameter(call, 2), parameter(call, 3), parameter(call, 4),
                QDateTime::currentDateTime(), error));
        });
    single("Server", "Unlock",
        [](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<QJsonArray> {
            // "S" undoes and "N" unlocks; any other value fails before the version control is
            // touched.
            const QString flag = parameter(call, 4);
            if (flag != QLatin1String("S") && flag != QLatin1String("N")) {
                *error = QStringLiteral("The last parameter is \"S\" to undo or \"N\" to unlock, "
                                        "not \"%1\".")
                             .arg(flag);
                return std::nullopt;
            }
            return rowOf(c.versionControl.unlockOrUndo(
                parameter(call, 2), parameter(call, 3), flag == QLatin1String("S"), error));
        });
    single("Server", "DeleteWorkSpace",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            // Parameters 2 to 4 are passed through unchanged; the version control decides what
            // fails.
            return rowOf(c.versionControl.deleteWorkspace(
                parameter(call, 2), parameter(call, 3), parameter(call, 4), error));
        });
    single("Server", "DeleteWorkSpaceMapping",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            return rowOf(c.versionControl.deleteMapping(parameter(call, 2), parameter(call, 3),
                parameter(call, 4), parameter(call, 5), error));
        });
}

void TfsDemoService::addSourceCalls()
{
    // Three routes are chosen in order: a non-empty shelveset in parameter 5 wins, then a
    // non-empty version in parameter 3, else the latest content of the item in parameter 2.
    single("Server", "DownloadFile",
        [](TfsDemoCollection &c, const DemoBridge::Call &call,
            QString *error) -> std::optional<QJsonArray> {
            const QString item = parameter(call, 2);
            const QString version = parameter(call, 3);
            const QString shelveset = parameter(call, 5);
            if (!shelveset.isEmpty())
                return rowOf(c.versionControl.shelved(item, shelveset, parameter(call, 6), error));
            if (!version.isEmpty()) {
                // Here parameter 2 must be a numeric item id and parameter 3 a changeset number,
                // for example "12" and "x" give "'x' is not a changeset number.".
                const std::optional<int> id = number(call, 2, "item id", error);
                // The changeset is parsed only after the id succeeds, so the error names the first
                // bad value and *id is read only when both exist.
                const std::optional<int> changeset
                    = id ? number(call, 3, "changeset number", error) : std::nullopt;
                if (!changeset)
                    return std::nullopt;
                return rowOf(c.versionControl.atChangeset(*id, *changeset, error));
            }
            return rowOf(c.versionControl.latest(item, error));
        });
    single("Server", "CheckOut",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            // Checkout records the session account as the one holding the change.
            return rowOf(c.versionControl.checkOut(
                parameter(call, 2), accountOf(call), parameter(call, 3), error));
        });
    single("Server", "CheckIn",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            // Check-in passes the session account, parameters 2 to 5 and the current time to the
            // version control.
            return rowOf(
                c.versionControl.checkIn(parameter(call, 2), accountOf(call), parameter(call, 3),
                    parameter(call, 4), parameter(call, 5), QDateTime::currentDateTime(), error));
        });
    single("Server", "UndoPendingChanges",
        [](TfsDemoCollection &c, const DemoBridge::Call &call, QString *error) {
            // Undo acts for the session account on the item in parameter 2, passing parameter 3
            // alongside it.
            return rowOf(c.versionControl.undo(
                parameter(call, 2), accountOf(call), parameter(call, 3), error));
        });
}
