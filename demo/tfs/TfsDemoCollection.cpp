/*
 * Builds the demo collections that the demo TFS service serves, and turns their people, groups and
 * projects into tables. standard() returns a main collection filled by three seed helpers, one
 * each for work items, version control and builds. It also returns an archive collection that has
 * no projects and shares the main user list. The seeds refer to each other by value: changesets
 * link work item ids, file versions name changeset numbers, build runs list changesets, and work
 * items store the display names that displayName() maps accounts to. A change to one seed
 * therefore usually needs the matching change in another.
 */
#include "demo/tfs/TfsDemoCollection.h"

#include <QJsonArray>

namespace {

// Column type name used by every column of the three tables built here.
const QString Text = QStringLiteral("String");

// Parses the seed timestamps in a fixed minute format; text that does not fit gives an invalid
// QDateTime rather than an error.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// --- the texts of the version-controlled files

const char *const ReadmeFirst = "# Harbor\n"
                                "\n"
                                "The customer portal: orders, invoices and the account pages.\n"
                                "\n"
                                "Run `node src/server.js` and open http://localhost:8080/.\n";

// The README after the setup-guide changeset, which adds the last line; it is also the content of
// the release branch copy and of a pending edit in one workspace.
const char *const ReadmeSecond = "# Harbor\n"
                                 "\n"
                                 "The customer portal: orders, invoices and the account pages.\n"
                                 "\n"
                                 "Run `node src/server.js` and open http://localhost:8080/.\n"
                                 "See docs/setup.md for a new machine.\n";

// Content of docs/setup.md, added together with its folder in changeset 11.
const char *const SetupGuide = "# Setting up a development machine\n"
                               "\n"
                               "1. Install Node.js 18.\n"
                               "2. Map $/Harbor/Main to a local folder.\n"
                               "3. Run `npm install` in that folder.\n"
                               "4. Set PORT when 8080 is taken.\n";

// First version of app.js; the release branch copy also holds this text.
const char *const AppFirst = "// The login page of the portal.\n"
                             "function submitLogin(form) {\n"
                             "    return fetch('/login', { method: 'POST', body: new "
                             "FormData(form) });\n"
                             "}\n";

// app.js as of changeset 15, which checks for empty fields before sending.
const char *const AppSecond = "// The login page of the portal.\n"
                              "function submitLogin(form) {\n"
                              "    if (!form.user.value || !form.password.value) {\n"
                              "        showError('Enter your user name and password.');\n"
                              "        return Promise.resolve(null);\n"
                              "    }\n"
                              "    return fetch('/login', { method: 'POST', body: new "
                              "FormData(form) });\n"
                              "}\n";

// The shelved and pending version of app.js: AppSecond plus a showHints call. showHints is defined
// only in HintsShelved, so the two appear together in the login-hints shelveset.
const char *const AppShelved = "// The login page of the portal.\n"
                               "function submitLogin(form) {\n"
                               "    showHints(form);\n"
                               "    if (!form.user.value || !form.password.value) {\n"
                               "        showError('Enter your user name and password.');\n"
                               "        return Promise.resolve(null);\n"
                               "    }\n"
                               "    return fetch('/login', { method: 'POST', body: new "
                               "FormData(form) });\n"
                               "}\n";

// Content of a file added only in the login-hints shelveset; no version-controlled item carries
// it.
const char *const HintsShelved = "// Hints shown beside the login fields.\n"
                                 "function showHints(form) {\n"
                                 "    form.user.title = 'Your e-mail address';\n"
                                 "}\n";

// server.js at changeset 10, with the port written in.
const char *const ServerFirst = "const http = require('http');\n"
                                "const app = require('./app');\n"
                                "\n"
                                "http.createServer(app).listen(8080);\n";

// server.js from changeset 12 on, which reads the port from the environment and falls back to the
// fixed one; the release branch copies this version.
const char *const ServerSecond = "const http = require('http');\n"
                                 "const app = require('./app');\n"
                                 "\n"
                                 "const port = Number(process.env.PORT) || 8080;\n"
                                 "http.createServer(app).listen(port);\n";

// Program.cs at changeset 13; a workspace's pending edit of that file holds this same text, so
// that edit changes nothing in content.
const char *const ProgramText = "using Lighthouse.Services;\n"
                                "\n"
                                "var beacon = new Beacon(args.Length > 0 ? args[0] : "
                                "\"localhost\");\n"
                                "await beacon.RunAsync();\n";

// Project file added with Program.cs in changeset 13; it has a single version.
const char *const ProjectText = "<Project Sdk=\"Microsoft.NET.Sdk\">\n"
                                "  <PropertyGroup>\n"
                                "    <OutputType>Exe</OutputType>\n"
                                "    <TargetFramework>net8.0</TargetFramework>\n"
                                "  </PropertyGroup>\n"
                                "</Project>\n";

// Beacon.cs at changeset 13, which delivers once.
const char *const BeaconFirst = "namespace Lighthouse.Services;\n"
                                "\n"
                                "public class Beacon(string host)\n"
                                "{\n"
                                "    public Task RunAsync() => Deliver(host);\n"
                                "}\n";

// Beacon.cs at changeset 14, which tries up to three times.
const char *const BeaconSecond = "namespace Lighthouse.Services;\n"
                                 "\n"
                                 "public class Beacon(string host)\n"
                                 "{\n"
                                 "    // A failed delivery is tried three times.\n"
                                 "    public async Task RunAsync()\n"
                                 "    {\n"
                                 "        for (var attempt = 1; attempt <= 3; attempt++)\n"
                                 "            if (await Deliver(host)) return;\n"
                                 "    }\n"
                                 "}\n";

// The shelved Beacon.cs: wait doubles each pass, 1, 2, 4, and the loop ends once it passes 4, so
// it makes three tries like BeaconSecond but pauses between them.
const char *const BeaconShelved = "namespace Lighthouse.Services;\n"
                                  "\n"
                                  "public class Beacon(string host)\n"
                                  "{\n"
                                  "    // A failed delivery is tried again after 1, 2 and 4 "
                                  "seconds.\n"
                                  "    public async Task RunAsync()\n"
                                  "    {\n"
                                  "        for (var wait = 1; wait <= 4; wait *= 2)\n"
                                  "        {\n"
                                  "            if (await Deliver(host)) return;\n"
                                  "            await Task.Delay(wait * 1000);\n"
                                  "        }\n"
                                  "    }\n"
                                  "}\n";

// Seeds the work item side: three types with their states and reasons, the area and iteration
// paths of both projects, a query tree, and ten items. Each type gives its name, a first state,
// the states listed after each state, and the reason texts of each state. Every seeded item's
// reason appears in its type's list for its state; item 2, for example, is a Resolved Bug with
// reason Fixed.
TfsDemoWorkItems seedWorkItems()
{
    TfsDemoWorkItems w;
    // States are named once and reused, so types, queries and items compare equal texts.
    const QString newState = QStringLiteral("New");
    const QString active = QStringLiteral("Active");
    const QString resolved = QStringLiteral("Resolved");
    const QString closed = QStringLiteral("Closed");
    // For example, a Bug in Resolved lists Active and Closed beside it, and Closed offers Verified
    // and Won't Fix as reasons; a Task has no Resolved state at all.
    w.types = {
        { QStringLiteral("Bug"), newState,
            { { newState, { active, resolved } }, { active, { resolved } },
                { resolved, { active, closed } }, { closed, { active } } },
            { { newState, { QStringLiteral("New"), QStringLiteral("Build Failure") } },
                { active,
                    { QStringLiteral("Approved"), QStringLiteral("Investigate"),
                        QStringLiteral("Reactivated") } },
                { resolved,
                    { QStringLiteral("Fixed"), QStringLiteral("As Designed"),
                        QStringLiteral("Cannot Reproduce"), QStringLiteral("Duplicate") } },
                { closed, { QStringLiteral("Verified"), QStringLiteral("Won't Fix") } } } },
        { QStringLiteral("Task"), newState,
            { { newState, { active, closed } }, { active, { closed } }, { closed, { active } } },
            { { newState, { QStringLiteral("New") } },
                { active, { QStringLiteral("Work started"), QStringLiteral("Reactivated") } },
                { closed, { QStringLiteral("Completed"), QStringLiteral("Cut") } } } },
        { QStringLiteral("User Story"), newState,
            { { newState, { active } }, { active, { resolved } }, { resolved, { closed } },
                { closed, { active } } },
            { { newState, { QStringLiteral("New") } },
                { active, { QStringLiteral("Implementation started") } },
                { resolved, { QStringLiteral("Code complete") } },
                { closed, { QStringLiteral("Acceptance tests pass") } } } },
    };
    // For each project, its area paths and then its iteration paths, separated by backslashes and
    // rooted at the project name; every item below uses one path from each list of its own
    // project.
    w.plans = {
        { QStringLiteral("Harbor"),
            { QStringLiteral("Harbor"), QStringLiteral("Harbor\\Web"),
                QStringLiteral("Harbor\\Api") },
            { QStringLiteral("Harbor"), QStringLiteral("Harbor\\Sprint 1"),
                QStringLiteral("Harbor\\Sprint 2"), QStringLiteral("Harbor\\Sprint 3") } },
        { QStringLiteral("Lighthouse"),
            { QStringLiteral("Lighthouse"), QStringLiteral("Lighthouse\\Delivery") },
            { QStringLiteral("Lighthouse"), QStringLiteral("Lighthouse\\Release 1"),
                QStringLiteral("Lighthouse\\Release 2") } },
    };
    const QString harbor = QStringLiteral("Harbor");
    const QString lighthouse = QStringLiteral("Lighthouse");
    // Builds a query folder: only id, project, name, path and the folder flag are set, and the
    // other fields keep their defaults.
    const auto folder
        = [](const char *id, const QString &project, const char *name, const char *path) {
              return TfsDemoWorkItems::Query { .id = QString::fromLatin1(id),
                  .project = project,
                  .name = QString::fromLatin1(name),
                  .path = QString::fromLatin1(path),
                  .folder = true };
          };
    // Builds a plain query with no filter; the filters are set on the returned copy afterwards.
    const auto query
        = [](const char *id, const QString &project, const char *name, const char *path) {
              return TfsDemoWorkItems::Query { .id = QString::fromLatin1(id),
                  .project = project,
                  .name = QString::fromLatin1(name),
                  .path = QString::fromLatin1(path) };
          };
    // Excludes Closed and, by its flag, is limited to the caller rather than to a fixed person.
    TfsDemoWorkItems::Query mine
        = query("hq-mine", harbor, "Assigned to Me", "My Queries/Assigned to Me");
    mine.notStates = { closed };
    mine.assignedToCaller = true;
    // Bugs in New or Active; states lists the states to include, while notStates in the other
    // queries lists states to leave out.
    TfsDemoWorkItems::Query bugs
        = query("hq-bugs", harbor, "Active Bugs", "Shared Queries/Active Bugs");
    bugs.type = QStringLiteral("Bug");
    bugs.states = { newState, active };
    TfsDemoWorkItems::Query tasks
        = query("hq-tasks", harbor, "Open Tasks", "Shared Queries/Open Tasks");
    tasks.type = QStringLiteral("Task");
    tasks.notStates = { closed };
    TfsDemoWorkItems::Query fixedBugs
        = query("hq-resolved", harbor, "Resolved Bugs", "Shared Queries/Release/Resolved Bugs");
    fixedBugs.type = QStringLiteral("Bug");
    fixedBugs.states = { resolved };
    TfsDemoWorkItems::Query lighthouseTasks
        = query("lq-tasks", lighthouse, "Open Tasks", "Shared Queries/Open Tasks");
    lighthouseTasks.type = QStringLiteral("Task");
    lighthouseTasks.notStates = { closed };
    // The query tree as a flat list. A query's path is its folder's path, a slash and its name,
    // and each folder comes before what it holds; for example, the Release folder precedes
    // Resolved Bugs at Shared Queries/Release/Resolved Bugs.
    w.queries = {
        folder("hq-my", harbor, "My Queries", "My Queries"),
        mine,
        folder("hq-shared", harbor, "Shared Queries", "Shared Queries"),
        bugs,
        tasks,
        query("hq-all", harbor, "All Work Items", "Shared Queries/All Work Items"),
        folder("hq-release", harbor, "Release", "Shared Queries/Release"),
        fixedBugs,
        folder("lq-shared", lighthouse, "Shared Queries", "Shared Queries"),
        query("lq-all", lighthouse, "All Work Items", "Shared Queries/All Work Items"),
        lighthouseTasks,
    };
    // Work items store display names, not accounts; these texts equal the displayName values of
    // the users in standard().
    const QString demo = QStringLiteral("Demo User");
    const QString ana = QStringLiteral("Ana Ruiz");
    const QString tom = QStringLiteral("Tom Berg");
    const QString li = QStringLiteral("Li Wei");
    // Builds one item from literals decoded as UTF-8; the last changer starts out as the creator.
    auto item = [](int id, const QString &project, const char *type, const char *title,
                    const char *description, const char *area, const char *iteration,
                    const QString &state, const char *reason, const QString &assignedTo,
                    const QString &createdBy, const char *changed) {
        TfsDemoWorkItems::Item made;
        made.id = id;
        made.project = project;
        made.type = QString::fromUtf8(type);
        made.title = QString::fromUtf8(title);
        made.description = QString::fromUtf8(description);
        made.areaPath = QString::fromUtf8(area);
        made.iterationPath = QString::fromUtf8(iteration);
        made.state = state;
        made.reason = QString::fromUtf8(reason);
        made.assignedTo = assignedTo;
        made.createdBy = createdBy;
        made.changedBy = createdBy;
        made.changedDate = at(changed);
        return made;
    };
    // Ids run from 1 to 10 with no gap; item 6 has an empty assignee.
    w.items = {
        item(1, harbor, "Bug", "Login fails after a password change",
            "After changing the password the old session cookie is kept and the next login "
            "is refused.",
            "Harbor\\Web", "Harbor\\Sprint 2", active, "Approved", ana, tom, "2024-03-04 09:20"),
        item(2, harbor, "Bug", "The server ignores the PORT setting",
            "The portal always listens on 8080.", "Harbor\\Api", "Harbor\\Sprint 1", resolved,
            "Fixed", tom, ana, "2024-02-14 11:10"),
        item(3, harbor, "Task", "Write the setup guide", "Steps for a new development machine.",
            "Harbor", "Harbor\\Sprint 1", closed, "Completed", demo, ana, "2024-02-08 16:45"),
        item(4, harbor, "User Story", "Validate the login form",
            "As a customer I am told what is missing before the form is sent.", "Harbor\\Web",
            "Harbor\\Sprint 2", active, "Implementation started", demo, ana, "2024-03-06 17:05"),
        item(5, harbor, "Task", "Add input hints to the login form",
            "Show what each field expects.", "Harbor\\Web", "Harbor\\Sprint 2", newState, "New",
            demo, demo, "2024-03-06 17:10"),
        item(6, harbor, "Bug", "Dates on the orders page are shown in UTC",
            "They should be shown in the customer's time zone.", "Harbor\\Web", "Harbor\\Sprint 3",
            newState, "New", QString(), tom, "2024-03-07 08:30"),
        item(7, harbor, "Task", "Upgrade the web server", "Move to the supported release.",
            "Harbor\\Api", "Harbor\\Sprint 3", active, "Work started", li, li, "2024-03-07 10:00"),
        item(8, lighthouse, "Task", "Retry failed deliveries",
            "Try a failed delivery three times before giving up.", "Lighthouse\\Delivery",
            "Lighthouse\\Release 1", closed, "Completed", li, li, "2024-03-01 14:30"),
        item(9, lighthouse, "Bug", "The beacon stops after a network outage",
            "It does not reconnect once the network is back.", "Lighthouse\\Delivery",
            "Lighthouse\\Release 2", active, "Investigate", tom, li, "2024-03-05 13:15"),
        item(10, lighthouse, "User Story", "Send notifications by mail",
            "As an operator I receive a mail when a delivery fails for good.", "Lighthouse",
            "Lighthouse\\Release 2", newState, "New", ana, ana, "2024-03-05 15:40"),
    };
    return w;
}

// Seeds version control: the server items with their versions, the changesets that made them,
// labels, branches, workspaces with pending changes, and shelvesets. Unlike in the work items,
// people appear here by account.
TfsDemoVersionControl seedVersionControl()
{
    TfsDemoVersionControl v;
    const QString ana = QStringLiteral("DEMO\\ana.ruiz");
    const QString demo = QStringLiteral("DEMO\\demo");
    const QString tom = QStringLiteral("DEMO\\tom.berg");
    const QString li = QStringLiteral("DEMO\\li.wei");
    // A folder has one version with empty content, at the changeset that added it.
    auto folder = [](int id, const char *path, int changeset) {
        return TfsDemoVersionControl::Item { id, QString::fromLatin1(path), true,
            { { changeset, QString() } } };
    };
    // A file keeps its versions as changeset and content pairs in rising changeset order.
    auto file = [](int id, const char *path, QList<TfsDemoVersionControl::Version> versions) {
        return TfsDemoVersionControl::Item { id, QString::fromLatin1(path), false, versions };
    };
    auto text = [](const char *content) { return QString::fromUtf8(content); };
    // Each file version names a changeset whose change list below names the same path, so adding a
    // version here also needs a change entry in that changeset.
    v.items = {
        folder(1, "$/Harbor", 10),
        folder(2, "$/Harbor/Main", 10),
        file(3, "$/Harbor/Main/README.md",
            { { 10, text(ReadmeFirst) }, { 11, text(ReadmeSecond) } }),
        folder(4, "$/Harbor/Main/src", 10),
        file(5, "$/Harbor/Main/src/app.js", { { 10, text(AppFirst) }, { 15, text(AppSecond) } }),
        file(6, "$/Harbor/Main/src/server.js",
            { { 10, text(ServerFirst) }, { 12, text(ServerSecond) } }),
        folder(7, "$/Harbor/Main/docs", 11),
        file(8, "$/Harbor/Main/docs/setup.md", { { 11, text(SetupGuide) } }),
        folder(9, "$/Lighthouse", 13),
        folder(10, "$/Lighthouse/Main", 13),
        file(11, "$/Lighthouse/Main/Program.cs", { { 13, text(ProgramText) } }),
        file(12, "$/Lighthouse/Main/Lighthouse.csproj", { { 13, text(ProjectText) } }),
        folder(13, "$/Lighthouse/Main/Services", 13),
        file(14, "$/Lighthouse/Main/Services/Beacon.cs",
            { { 13, text(BeaconFirst) }, { 14, text(BeaconSecond) } }),
        folder(15, "$/Harbor/Release-1.0", 16),
        file(16, "$/Harbor/Release-1.0/README.md", { { 16, text(ReadmeSecond) } }),
        folder(17, "$/Harbor/Release-1.0/src", 16),
        file(18, "$/Harbor/Release-1.0/src/app.js", { { 16, text(AppFirst) } }),
        file(19, "$/Harbor/Release-1.0/src/server.js", { { 16, text(ServerSecond) } }),
    };
    // Pairs each path with one change type, so a changeset that both adds and edits joins two
    // lists, as changeset 11 does.
    auto changes = [](const QString &type, std::initializer_list<const char *> paths) {
        QList<TfsDemoVersionControl::Change> list;
        for (const char *path : paths)
            list.append({ QString::fromLatin1(path), type });
        return list;
    };
    const QString add = QStringLiteral("add");
    const QString edit = QStringLiteral("edit");
    // Changesets 10 to 16 in rising order. Each entry gives its number, account, time, comment,
    // changes and the ids of the linked work items; for example, 12 links item 2, the port bug
    // that its edit of server.js addresses.
    v.changesets = {
        { 10, ana, at("2024-02-05 10:12"), QStringLiteral("Initial import of the portal"),
            changes(add,
                { "$/Harbor", "$/Harbor/Main", "$/Harbor/Main/README.md", "$/Harbor/Main/src",
                    "$/Harbor/Main/src/app.js", "$/Harbor/Main/src/server.js" }),
            {} },
        { 11, demo, at("2024-02-08 16:40"), QStringLiteral("Setup guide"),
            changes(add, { "$/Harbor/Main/docs", "$/Harbor/Main/docs/setup.md" })
                + changes(edit, { "$/Harbor/Main/README.md" }),
            { 3 } },
        { 12, tom, at("2024-02-14 11:05"), QStringLiteral("Read the port from the PORT setting"),
            changes(edit, { "$/Harbor/Main/src/server.js" }), { 2 } },
        { 13, li, at("2024-02-20 09:30"),
            QStringLiteral("Initial import of the notification service"),
            changes(add,
                { "$/Lighthouse", "$/Lighthouse/Main", "$/Lighthouse/Main/Program.cs",
                    "$/Lighthouse/Main/Lighthouse.csproj", "$/Lighthouse/Main/Services",
                    "$/Lighthouse/Main/Services/Beacon.cs" }),
            {} },
        { 14, li, at("2024-03-01 14:22"), QStringLiteral("Retry failed deliveries three times"),
            changes(edit, { "$/Lighthouse/Main/Services/Beacon.cs" }), { 8 } },
        { 15, demo, at("2024-03-06 17:03"),
            QStringLiteral("Check the login form before sending it"),
            changes(edit, { "$/Harbor/Main/src/app.js" }), { 4, 5 } },
        { 16, ana, at("2024-03-08 12:00"), QStringLiteral("Branch Release-1.0 from Main"),
            changes(QStringLiteral("branch"),
                { "$/Harbor/Release-1.0", "$/Harbor/Release-1.0/README.md",
                    "$/Harbor/Release-1.0/src", "$/Harbor/Release-1.0/src/app.js",
                    "$/Harbor/Release-1.0/src/server.js" }),
            {} },
    };
    // Each label pins a project path at one changeset: the portal's Main at 12 and the
    // notification service's Main at 14.
    v.labels = {
        { QStringLiteral("Harbor"), QStringLiteral("v1.0"), ana,
            QStringLiteral("The first release"), at("2024-02-15 09:00"),
            QStringLiteral("$/Harbor/Main"), 12 },
        { QStringLiteral("Lighthouse"), QStringLiteral("beta-1"), li,
            QStringLiteral("Handed to the operators for testing"), at("2024-03-02 10:00"),
            QStringLiteral("$/Lighthouse/Main"), 14 },
    };
    // Branches with an empty parent are roots; Release-1.0 names Main as its parent, and its
    // creation time is the time of branch changeset 16.
    v.branches = {
        { QStringLiteral("Harbor"), QStringLiteral("$/Harbor/Main"), ana,
            QStringLiteral("Where development happens"), QString(), at("2024-02-05 10:12") },
        { QStringLiteral("Harbor"), QStringLiteral("$/Harbor/Release-1.0"), ana,
            QStringLiteral("Fixes for the first release"), QStringLiteral("$/Harbor/Main"),
            at("2024-03-08 12:00") },
        { QStringLiteral("Lighthouse"), QStringLiteral("$/Lighthouse/Main"), li,
            QStringLiteral("Where development happens"), QString(), at("2024-02-20 09:30") },
    };
    // Three workspaces. The demo user's maps both Main folders plus docs, with the mapping flag
    // set only on docs. The second maps the whole portal project and has two pending edits, and
    // the build agent's maps the root $/ and has none.
    v.workspaces = {
        { QStringLiteral("DEV-LAPTOP"), demo, QStringLiteral("DEV-LAPTOP"),
            QStringLiteral("Everyday work"), at("2024-03-07 18:00"),
            { { QStringLiteral("$/Harbor/Main"), QStringLiteral("C:\\src\\Harbor"), false },
                { QStringLiteral("$/Lighthouse/Main"), QStringLiteral("C:\\src\\Lighthouse"),
                    false },
                { QStringLiteral("$/Harbor/Main/docs"), QStringLiteral("C:\\src\\Harbor\\docs"),
                    true } },
            { { QStringLiteral("$/Lighthouse/Main/Program.cs"), edit, true,
                text(ProgramText) } } },
        { QStringLiteral("ANA-PC"), ana, QStringLiteral("ANA-PC"), QString(),
            at("2024-03-07 17:30"),
            { { QStringLiteral("$/Harbor"), QStringLiteral("C:\\work\\Harbor"), false } },
            { { QStringLiteral("$/Harbor/Main/src/app.js"), edit, true, text(AppShelved) },
                { QStringLiteral("$/Harbor/Main/README.md"), edit, false, text(ReadmeSecond) } } },
        { QStringLiteral("BUILD-01"), QStringLiteral("DEMO\\tfsbuild"), QStringLiteral("BUILD-01"),
            QStringLiteral("The build agent"), at("2024-03-07 02:00"),
            { { QStringLiteral("$/"), QStringLiteral("D:\\builds\\src"), false } }, {} },
    };
    // Two shelvesets. login-hints adds a folder, marked by true and no content as the folder items
    // are, and a file inside it; beacon-backoff holds a single edit.
    v.shelvesets = {
        { QStringLiteral("login-hints"), ana,
            QStringLiteral("Input hints for the login form, not finished"), at("2024-03-07 17:25"),
            { { QStringLiteral("$/Harbor/Main/src/app.js"), edit, false, text(AppShelved) },
                { QStringLiteral("$/Harbor/Main/src/hints"), add, true, QString() },
                { QStringLiteral("$/Harbor/Main/src/hints/hints.js"), add, false,
                    text(HintsShelved) } } },
        { QStringLiteral("beacon-backoff"), demo,
            QStringLiteral("Wait longer between delivery attempts"), at("2024-03-05 18:10"),
            { { QStringLiteral("$/Lighthouse/Main/Services/Beacon.cs"), edit, false,
                text(BeaconShelved) } } },
    };
    return v;
}

// Seeds three build definitions and six runs. Run numbers follow <definition>_<day>.<n> with the
// day they started, so queue() continues the same sequence on that day. Within each definition the
// runs are listed in start order, which definitionTable and runTable rely on for the latest run
// and for newest first.
TfsDemoBuilds seedBuilds()
{
    TfsDemoBuilds b;
    const QString harbor = QStringLiteral("Harbor");
    const QString lighthouse = QStringLiteral("Lighthouse");
    const QString ci = QStringLiteral("Harbor CI");
    const QString nightly = QStringLiteral("Harbor Nightly");
    b.definitions = {
        { harbor, ci, QStringLiteral("Builds and tests every check-in to Main."),
            QStringLiteral("Continuous integration") },
        { harbor, nightly, QStringLiteral("The full build with the browser tests."),
            QStringLiteral("Schedule") },
        { lighthouse, QStringLiteral("Lighthouse CI"),
            QStringLiteral("Builds and tests every check-in to Main."),
            QStringLiteral("Continuous integration") },
    };
    const QString agent = QStringLiteral("DEMO\\tfsbuild");
    // The one InProgress run has an invalid finish, so it is the only seeded run stop() accepts,
    // and its runTable FinishTime is null.
    b.runs = {
        { harbor, ci, QStringLiteral("Harbor CI_20240208.1"), QStringLiteral("Succeeded"),
            QStringLiteral("IndividualCI"), QStringLiteral("DEMO\\demo"), at("2024-02-08 16:41"),
            at("2024-02-08 16:49"), { 10, 11 } },
        { harbor, ci, QStringLiteral("Harbor CI_20240214.1"), QStringLiteral("Failed"),
            QStringLiteral("IndividualCI"), QStringLiteral("DEMO\\tom.berg"),
            at("2024-02-14 11:06"), at("2024-02-14 11:12"), { 12 } },
        { harbor, ci, QStringLiteral("Harbor CI_20240306.1"), QStringLiteral("Succeeded"),
            QStringLiteral("IndividualCI"), QStringLiteral("DEMO\\demo"), at("2024-03-06 17:04"),
            at("2024-03-06 17:13"), { 15 } },
        { harbor, nightly, QStringLiteral("Harbor Nightly_20240306.1"),
            QStringLiteral("Succeeded"), QStringLiteral("Schedule"), agent, at("2024-03-06 02:00"),
            at("2024-03-06 02:41"), { 12, 15 } },
        { harbor, nightly, QStringLiteral("Harbor Nightly_20240307.1"),
            QStringLiteral("InProgress"), QStringLiteral("Schedule"), agent,
            at("2024-03-07 02:00"), QDateTime(), { 15 } },
        { lighthouse, QStringLiteral("Lighthouse CI"), QStringLiteral("Lighthouse CI_20240301.1"),
            QStringLiteral("Succeeded"), QStringLiteral("IndividualCI"),
            QStringLiteral("DEMO\\li.wei"), at("2024-03-01 14:23"), at("2024-03-01 14:29"),
            { 13, 14 } },
    };
    return b;
}

} // namespace

// Two collections in a fixed order, main first; the ids are fixed, so every call gives the same
// collections.
QList<TfsDemoCollection> TfsDemoCollection::standard()
{
    TfsDemoCollection main;
    main.name = QStringLiteral("DefaultCollection");
    main.id = QStringLiteral("d5a8f0b4-2c9e-4b7a-a1f3-9e8c6d4b2a10");
    main.description = QStringLiteral("The team projects in use");
    main.projects = {
        { QStringLiteral("Harbor"), QStringLiteral("6f1c2a4e-0b7d-4c55-9a0e-3d2b8f41a7c1"),
            QStringLiteral("The customer portal") },
        { QStringLiteral("Lighthouse"), QStringLiteral("b3e9d7a2-5c41-4f0a-8e6d-71c2a9f04e58"),
            QStringLiteral("The notification service") },
    };
    // Accounts have the form DOMAIN\name, and displayName() matches either the whole account or
    // the part after the backslash; the build service has no mail.
    main.users = {
        { QStringLiteral("DEMO\\demo"), QStringLiteral("Demo User"),
            QStringLiteral("demo@ostrada.example") },
        { QStringLiteral("DEMO\\ana.ruiz"), QStringLiteral("Ana Ruiz"),
            QStringLiteral("ana.ruiz@ostrada.example") },
        { QStringLiteral("DEMO\\tom.berg"), QStringLiteral("Tom Berg"),
            QStringLiteral("tom.berg@ostrada.example") },
        { QStringLiteral("DEMO\\li.wei"), QStringLiteral("Li Wei"),
            QStringLiteral("li.wei@ostrada.example") },
        { QStringLiteral("DEMO\\tfsbuild"), QStringLiteral("Build Service"), QString() },
    };
    // Group accounts name their scope in brackets, either the collection or a project, then a
    // backslash and the group.
    main.groups = {
        { QStringLiteral("[DefaultCollection]\\Project Collection Administrators"),
            QStringLiteral("May change anything in the collection") },
        { QStringLiteral("[DefaultCollection]\\Project Collection Valid Users"),
            QStringLiteral("Everyone with access to the collection") },
        { QStringLiteral("[Harbor]\\Contributors"),
            QStringLiteral("May change work items and check in to Harbor") },
        { QStringLiteral("[Harbor]\\Readers"), QStringLiteral("May read Harbor") },
        { QStringLiteral("[Lighthouse]\\Contributors"),
            QStringLiteral("May change work items and check in to Lighthouse") },
        { QStringLiteral("[Lighthouse]\\Build Administrators"),
            QStringLiteral("May change and queue the builds of Lighthouse") },
    };
    // The three seeds are separate functions but refer to each other by ids, changeset numbers and
    // names.
    main.workItems = seedWorkItems();
    main.versionControl = seedVersionControl();
    main.builds = seedBuilds();

    // The archive has no projects, groups or seeded data, so hasProject() is false for any name
    // there; it only copies the main users.
    TfsDemoCollection archive;
    archive.name = QStringLiteral("ArchiveCollection");
    archive.id = QStringLiteral("0c7e3b91-6a5d-4e28-b4f7-2d9a1c8e5f36");
    archive.description = QStringLiteral("Projects that have ended");
    archive.users = main.users;
    // Returned by value, so each caller can change its own collections.
    return { main, archive };
}

DemoTable TfsDemoCollection::projectTable() const
{
    DemoTable table(QStringLiteral("Projects"),
        { { QStringLiteral("Name"), Text }, { QStringLiteral("Id"), Text },
            { QStringLiteral("Description"), Text }, { QStringLiteral("State"), Text } });
    // Every project gets the State Well; there is no per-project state to read.
    for (const Project &project : projects)
        table.addRow({ project.name, project.id, project.description, QStringLiteral("Well") });
    return table;
}

DemoTable TfsDemoCollection::userTable() const
{
    DemoTable table(QStringLiteral("Users"),
        { { QStringLiteral("AccountName"), Text }, { QStringLiteral("DisplayName"), Text },
            { QStringLiteral("MailAddress"), Text } });
    // Rows follow the users order; the build service's mail cell is empty.
    for (const User &user : users)
        table.addRow({ user.account, user.displayName, user.mail });
    return table;
}

DemoTable TfsDemoCollection::groupTable() const
{
    DemoTable table(QStringLiteral("Groups"),
        { { QStringLiteral("AccountName"), Text }, { QStringLiteral("Description"), Text } });
    for (const Group &group : groups)
        table.addRow({ group.account, group.description });
    return table;
}

bool TfsDemoCollection::hasProject(const QString &projectName) const
{
    // Exact, case-sensitive name match, unlike displayName().
    for (const Project &project : projects) {
        if (project.name == projectName)
            return true;
    }
    return false;
}

QStringList TfsDemoCollection::displayNames() const
{
    QStringList names;
    // Same order as users, with duplicates kept.
    for (const User &user : users)
        names.append(user.displayName);
    return names;
}

QString TfsDemoCollection::displayName(const QString &account) const
{
    // Case-insensitive match on the whole account or on everything after its first backslash, so
    // "DEMO\demo", "demo" and "Demo" all give "Demo User". An account with a second backslash
    // keeps the rest: "A\b\c" compares as "b\c".
    for (const User &user : users) {
        if (user.account.compare(account, Qt::CaseInsensitive) == 0
            || user.account.section(QLatin1Char('\\'), 1).compare(account, Qt::CaseInsensitive)
                == 0)
            return user.displayName;
    }
    // An unknown account comes back unchanged, so callers always get some text to show.
    return account;
}
