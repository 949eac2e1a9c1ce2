/*
 * Calls the demo bridge's TFS services straight through BridgeCaller, with no window, and checks
 * both the replies and how the demo data changes. Before each slot a renewed app root, a new app
 * delegate with fresh preferences and a started, logged-in demo are set up; cleanup dismisses
 * alerts, stops the demo and drops the delegate, so changes made in one test never reach the next.
 * call is the single path to the bridge: paged calls come back as tables through InvokeAppMatrix,
 * and single calls as rows through InvokeAppSingle. column, single and failureOf each turn a reply
 * into plain values or text to compare. Tests that expect refusals dismiss any visible alerts
 * before they end.
 */
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "app/OstradaAppDelegate.h"
#include "bridge/BridgeCaller.h"
#include "bridge/Filter.h"
#include "bridge/RequestTable.h"
#include "bridge/Sort.h"
#include "core/Preferences.h"
#include "demo/tfs/TfsDemoService.h"
#include "platform/AlertCenter.h"
#include "support/DemoTfs.h"
#include "support/FreshAppRoot.h"
#include "support/SilentDelegate.h"

#include <QJsonArray>
#include <QNetworkProxy>

#include <memory>

namespace {

// Keeps the order, so comparisons check order as well as content. A value with no text form
// becomes an empty string.
QStringList textsOf(const QVariantList &values)
{
    QStringList texts;
    for (const QVariant &value : values)
        texts << value.toString();
    return texts;
}

// A work item as the form sends it: one key per field that has a value.
QVariantMap workItem(const QVariantMap &fields)
{
    // The defaults form a complete task for Harbor. An entry in fields replaces its default, and
    // an entry holding an invalid QVariant removes the key. So workItem({{"Title", QVariant()}})
    // is a form with every field except Title.
    QVariantMap item { { "Project", "Harbor" }, { "Type", "Task" }, { "Title", "Tidy the logs" },
        { "Description", "Remove what nobody reads." }, { "AreaPath", "Harbor\\Api" },
        { "IterationPath", "Harbor\\Sprint 3" }, { "State", "New" }, { "Reason", "New" },
        { "AssignedTo", "Li Wei" } };
    // Walks the overrides in key order; each one either sets or deletes a single key.
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        if (it.value().isValid())
            item.insert(it.key(), it.value());
        else
            item.remove(it.key());
    }
    // With an empty map this is exactly the defaults, which CreateWorkItem accepts.
    return item;
}

} // namespace

class TestTfsDemoBridge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lists_data();
    void lists();
    void pagingFilteringSorting();
    void lookUps_data();
    void lookUps();
    void workItemsAreCreatedAndEdited();
    void refusedWorkItems_data();
    void refusedWorkItems();
    void buildsAreQueuedAndStopped();
    void pendingChangesAreUnlockedAndUndone();
    void workspacesAndMappingsAreDeleted();
    void downloads_data();
    void downloads();
    void checkInMakesAChangeset();
    void refusedSourceActions();
    void refusedCallers();

private:
    // Null when no reply arrives before waitUntil gives up. The PageSize of -1 is sent by every
    // paged call that passes no properties.
    BridgeResponsePtr call(const QString &service, const QString &method,
        const QVariantList &parameters, bool paged,
        const QVariantMap &properties = { { "PageSize", -1 } });
    // The rows of a paged call, by column name; empty on any failure.
    QVariantList column(const QString &service, const QString &method,
        const QVariantList &parameters, const QString &name);
    // On failure the single row is "failed: " plus the bridge's message, or nothing after the
    // colon when there was no reply. That way refusals compare as text in the same list.
    QVariantList single(
        const QString &service, const QString &method, const QVariantList &parameters);
    // "no reply", "succeeded" or the bridge's failure message.
    QString failureOf(
        const QString &service, const QString &method, const QVariantList &parameters, bool paged);
    // Replaces the "C" placeholder in data rows, and goes first in nearly every call.
    QString collection() const { return m_demo.collectionId(); }

    FreshAppRoot m_appRoot;
    // Created new in every init and reset in cleanup.
    std::unique_ptr<OstradaAppDelegate> m_app;
    DemoTfs m_demo;
    // Passed as the delegate of every bridge call.
    SilentDelegate m_delegate;
};

void TestTfsDemoBridge::initTestCase()
{
    // No proxy, so the calls go straight to the demo bridge.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_appRoot.setUp(QStringLiteral("tst_tfsdemobridge")));
    // The TFS login is the module's.
    registerModules();
}

void TestTfsDemoBridge::init()
{
    // Renewed first, so the delegate and the demo both start on a fresh root.
    QVERIFY(m_appRoot.renew());
    // A fresh delegate and fresh preferences for every test.
    m_app = std::make_unique<OstradaAppDelegate>();
    m_app->setCurrentPreferences(new Preferences);
    // Every test starts from the demo data as shipped.
    QVERIFY(m_demo.start());
    // The demo's login; the TFS services refuse calls without it.
    QVERIFY(m_demo.logIn());
}

void TestTfsDemoBridge::cleanup()
{
    // Alerts go first, then the demo, then the delegate, so nothing stays open across tests.
    AlertCenter::instance()->dismissAll();
    m_demo.stop();
    m_app.reset();
}

BridgeResponsePtr TestTfsDemoBridge::call(const QString &service, const QString &method,
    const QVariantList &parameters, bool paged, const QVariantMap &properties)
{
    // A local copy is what the invoke calls receive, not the caller's list.
    QVariantList list = parameters;
    BridgeResponsePtr reply;
    // Only stores the reply; the wait below is what notices it.
    const auto keep = [&reply](const BridgeResponsePtr &r) { reply = r; };
    // The paged form takes the properties, such as page size and requested tables; the single form
    // takes none.
    if (paged) {
        BridgeCaller::InvokeAppMatrix(TfsDemoService::serviceType(service), method, properties,
            list, &m_delegate, this, keep);
    } else {
        BridgeCaller::InvokeAppSingle(
            TfsDemoService::serviceType(service), method, list, &m_delegate, this, keep);
    }
    // Spins until the callback has stored a reply, or gives up and returns null.
    return waitUntil([&reply] { return reply != nullptr; }) ? reply : nullptr;
}

QVariantList TestTfsDemoBridge::column(const QString &service, const QString &method,
    const QVariantList &parameters, const QString &name)
{
    // Always paged, using the default properties.
    const BridgeResponsePtr reply = call(service, method, parameters, true);
    const MatrixResponse *matrix = reply ? reply->matrixResponse() : nullptr;
    // No reply, a failure and a reply without tables all give an empty list; a test sees these
    // only as a count or list that differs.
    if (!matrix || !matrix->Success() || matrix->Tables().isEmpty())
        return {};
    // Only the first table is read.
    return matrix->Tables().first().GetRowsForColumn(name);
}

QVariantList TestTfsDemoBridge::single(
    const QString &service, const QString &method, const QVariantList &parameters)
{
    // Never paged.
    const BridgeResponsePtr reply = call(service, method, parameters, false);
    const SingleResponse *answer = reply ? reply->singleResponse() : nullptr;
    if (!answer || !answer->Success())
        return { QStringLiteral("failed: %1").arg(answer ? answer->Message() : QString()) };
    return answer->Rows();
}

QString TestTfsDemoBridge::failureOf(
    const QString &service, const QString &method, const QVariantList &parameters, bool paged)
{
    // failureOf returns one of three kinds of text, so a test states each expected outcome as a
    // string.
    const BridgeResponsePtr reply = call(service, method, parameters, paged);
    if (!reply)
        return QStringLiteral("no reply");
    // The flag is read from whichever form of response the call kind produces.
    const bool success = paged ? reply->matrixResponse() && reply->matrixResponse()->Success()
                               : reply->singleResponse() && reply->singleResponse()->Success();
    if (success)
        return QStringLiteral("succeeded");
    // Only reached on failure, where the message explains the refusal.
    return paged ? reply->matrixResponse()->Message() : reply->singleResponse()->Message();
}

// Every list of the module, from the demo data as shipped: the values of
// the column each screen reads first.
void TestTfsDemoBridge::lists_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("parameters"); // "C" stands for the collection
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("values");

    // Any parameter equal to "C" is swapped for the collection id in lists().
    const QString c = QStringLiteral("C");
    QTest::newRow("collections") << "Server"
                                 << "Collections" << QVariantList {} << "Collection"
                                 << QStringList { "DefaultCollection", "ArchiveCollection" };
    QTest::newRow("projects") << "Server"
                              << "Projects" << QVariantList { c } << "Name"
                              << QStringList { "Harbor", "Lighthouse" };
    // An empty folder gives the top level, where both entries are folders.
    QTest::newRow("top queries") << "Query"
                                 << "Queries" << QVariantList { c, "Harbor", "" } << "Type"
                                 << QStringList { "Folder", "Folder" };
    // Naming a folder lists what is inside it.
    QTest::newRow("nested queries")
        << "Query"
        << "Queries" << QVariantList { c, "Harbor", "Shared Queries" } << "Name"
        << QStringList { "Active Bugs", "Open Tasks", "All Work Items", "Release" };
    QTest::newRow("active bugs") << "Query"
                                 << "ExecuteQuery" << QVariantList { c, "hq-bugs" } << "Id"
                                 << QStringList { "1", "6" };
    QTest::newRow("assigned to me")
        << "Query"
        << "ExecuteQuery" << QVariantList { c, "hq-mine" } << "Id" << QStringList { "4", "5" };
    QTest::newRow("project work items")
        << "WorkItem"
        << "ProjectWorkItems" << QVariantList { c, "Lighthouse" } << "Title"
        << QStringList { "Retry failed deliveries", "The beacon stops after a network outage",
               "Send notifications by mail" };
    // The work item id goes as a number here, while the next row sends a changeset id as text; the
    // bridge accepts both.
    QTest::newRow("changesets of a work item")
        << "WorkItem"
        << "ChangeSets" << QVariantList { c, 4 } << "Id" << QStringList { "15" };
    QTest::newRow("work items of a changeset")
        << "WorkItem"
        << "ChangesetWorkItems" << QVariantList { c, "15" } << "Id" << QStringList { "4", "5" };
    QTest::newRow("build definitions") << "Build"
                                       << "Builds" << QVariantList { c, "Harbor" } << "Name"
                                       << QStringList { "Harbor CI", "Harbor Nightly" };
    QTest::newRow("build runs") << "Build"
                                << "BuildDetails" << QVariantList { c, "Harbor", "Harbor CI" }
                                << "Number"
                                << QStringList { "Harbor CI_20240306.1", "Harbor CI_20240214.1",
                                       "Harbor CI_20240208.1" };
    // Number of the run as the last parameter, after project and definition.
    QTest::newRow("changesets of a build")
        << "Changeset"
        << "BuildChangeSets" << QVariantList { c, "Harbor", "Harbor CI", "Harbor CI_20240208.1" }
        << "Id" << QStringList { "10", "11" };
    QTest::newRow("work items of a build")
        << "WorkItem"
        << "BuildWorkItems" << QVariantList { c, "Harbor", "Harbor Nightly_20240306.1" } << "Id"
        << QStringList { "2", "4", "5" };
    // Rows for a folder and two files touched in changeset 11.
    QTest::newRow("changes") << "Changeset"
                             << "Changes" << QVariantList { c, 11 } << "ItemType"
                             << QStringList { "Folder", "File", "File" };
    QTest::newRow("history") << "Changeset"
                             << "GetHistory" << QVariantList { c, "$/Harbor/Main/src" } << "Id"
                             << QStringList { "15", "12", "10" };
    // With an empty name and owner, both shelvesets come back.
    QTest::newRow("shelvesets") << "Changeset"
                                << "ShelveSets" << QVariantList { c, "", "" } << "Name"
                                << QStringList { "login-hints", "beacon-backoff" };
    QTest::newRow("shelved changes")
        << "Changeset"
        << "ShelveSetChanges" << QVariantList { c, "login-hints", "DEMO\\ana.ruiz" } << "FileName"
        << QStringList { "app.js", "hints", "hints.js" };
    QTest::newRow("branches") << "Branch"
                              << "Branches" << QVariantList { c, "Harbor" } << "Branch"
                              << QStringList { "$/Harbor/Main", "$/Harbor/Release-1.0" };
    QTest::newRow("pending sets") << "Server"
                                  << "GetPendingSets" << QVariantList { c, "Harbor" } << "Name"
                                  << QStringList { "ANA-PC" };
    // IsLocked arrives as text, the form that TFSBridgeDataController::isLocked must read.
    QTest::newRow("pending changes")
        << "Server"
        << "GetPendingChanges" << QVariantList { c, "Harbor", "ANA-PC" } << "IsLocked"
        << QStringList { "True", "False" };
    QTest::newRow("labels") << "Server"
                            << "GetLabels" << QVariantList { c, "Lighthouse" } << "Name"
                            << QStringList { "beta-1" };
    // One row per labelled item, each with the changeset it was labelled at, so changesets repeat.
    QTest::newRow("label items: the versions labelled")
        << "Server"
        << "GetLabelItems" << QVariantList { c, "Harbor", "v1.0" } << "ChangeSet"
        << QStringList { "10", "11", "10", "10", "12", "11", "11" };
    QTest::newRow("source control") << "Server"
                                    << "SourceControl" << QVariantList { c, "$/Harbor/Main" }
                                    << "Item" << QStringList { "docs", "src", "README.md" };
    QTest::newRow("workspaces") << "Server"
                                << "GetWorkSpaces" << QVariantList { c } << "Name"
                                << QStringList { "DEV-LAPTOP", "ANA-PC", "BUILD-01" };
    // A cloaked entry is listed with the maps, told apart by Type.
    QTest::newRow("mappings") << "Server"
                              << "GetWorkSpaceMapping"
                              << QVariantList { c, "DEV-LAPTOP", "DEMO\\demo" } << "Type"
                              << QStringList { "Map", "Map", "Cloak" };
    QTest::newRow("users") << "Server"
                           << "GetValidUsers" << QVariantList { c } << "AccountName"
                           << QStringList { "DEMO\\demo", "DEMO\\ana.ruiz", "DEMO\\tom.berg",
                                  "DEMO\\li.wei", "DEMO\\tfsbuild" };
    QTest::newRow("groups") << "Server"
                            << "GetValidGroups" << QVariantList { c } << "AccountName"
                            << QStringList {
                                   "[DefaultCollection]\\Project Collection Administrators",
                                   "[DefaultCollection]\\Project Collection Valid Users",
                                   "[Harbor]\\Contributors", "[Harbor]\\Readers",
                                   "[Lighthouse]\\Contributors",
                                   "[Lighthouse]\\Build Administrators"
                               };
}

void TestTfsDemoBridge::lists()
{
    QFETCH(QString, service);
    QFETCH(QString, method);
    QFETCH(QVariantList, parameters);
    QFETCH(QString, column);
    QFETCH(QStringList, values);
    // Only parameters whose whole value is the text "C" are replaced.
    for (QVariant &parameter : parameters) {
        if (parameter == QVariant(QStringLiteral("C")))
            parameter = collection();
    }
    // this-> is needed because the local QString named column hides the member function.
    QCOMPARE(textsOf(this->column(service, method, parameters, column)), values);
}

// The grid's own paging, filters and sorts, as a database service answers
// them.
void TestTfsDemoBridge::pagingFilteringSorting()
{
    // The request the grid sends to ask for a page, filters and sorts of one table.
    RequestTable asked;
    asked.setName(QStringLiteral("WorkItems"));
    asked.setPage(2);
    asked.setPageSize(2);
    Filter bugs;
    bugs.setColumn(QStringLiteral("Type"));
    bugs.setOperator(QStringLiteral("Equal To"));
    // Lowercase on purpose: the expected rows show that matching ignores case.
    bugs.setValue(QStringLiteral("bug"));
    Filter stories;
    // Or joins this filter to the one before it.
    stories.setAndOr(QStringLiteral("Or"));
    stories.setColumn(QStringLiteral("Title"));
    stories.setOperator(QStringLiteral("Contains"));
    stories.setValue(QStringLiteral("LOGIN"));
    asked.setFilters({ bugs, stories });
    // false sorts by Id in descending order, as the expected page shows.
    asked.setSorts({ Sort(QStringLiteral("Id"), false) });
    // The table request rides in the properties, beside the page size.
    const QVariantMap properties { { "PageSize", 2 },
        { "Tables", QVariant::fromValue(QList<RequestTable> { asked }) } };

    // Bugs 1, 2, 6 and the story and task about the login, 4 and 5: newest
    // first, the second page of two.
    const BridgeResponsePtr reply = call(QStringLiteral("WorkItem"),
        QStringLiteral("ProjectWorkItems"), { collection(), "Harbor" }, true, properties);
    QVERIFY(reply && reply->matrixResponse() && reply->matrixResponse()->Success());
    const ResponseTable page = reply->matrixResponse()->Tables().first();
    // Sorted newest first, the five matches are 6, 5, 4, 2 and 1. Page two of size two is 4 and 2,
    // and five rows make three pages.
    QCOMPARE(textsOf(page.GetRowsForColumn(QStringLiteral("Id"))), (QStringList { "4", "2" }));
    QCOMPARE(page.CurrentPage(), 2u);
    QCOMPARE(page.TotalPages(), 3u);
    // A paged reply carries a non-empty Id.
    QVERIFY(!reply->matrixResponse()->Id().isEmpty());

    // A number compares as a number, not as text.
    Filter above;
    above.setColumn(QStringLiteral("Id"));
    above.setOperator(QStringLiteral("Greater Than"));
    // Compared as text, "10" would sort below "9" and be dropped; the expected row 10 proves the
    // comparison is numeric.
    above.setValue(QStringLiteral("9"));
    asked.setFilters({ above });
    // Back to page one; the name, page size and sort are kept from above.
    asked.setPage(1);
    const BridgeResponsePtr numbers = call(QStringLiteral("WorkItem"),
        QStringLiteral("ProjectWorkItems"), { collection(), "Lighthouse" }, true,
        { { "Tables", QVariant::fromValue(QList<RequestTable> { asked }) } });
    QVERIFY(numbers && numbers->matrixResponse()->Success());
    QCOMPARE(textsOf(numbers->matrixResponse()->Tables().first().GetRowsForColumn("Id")),
        QStringList { "10" });

    // A column the table does not have is refused, not ignored.
    Filter wrong = above;
    wrong.setColumn(QStringLiteral("Priority"));
    asked.setFilters({ wrong });
    const BridgeResponsePtr refused = call(QStringLiteral("WorkItem"),
        QStringLiteral("ProjectWorkItems"), { collection(), "Harbor" }, true,
        { { "Tables", QVariant::fromValue(QList<RequestTable> { asked }) } });
    QVERIFY(refused && refused->matrixResponse());
    QVERIFY(!refused->matrixResponse()->Success());
    // Refused with a message that names the column.
    QCOMPARE(
        refused->matrixResponse()->Message(), QStringLiteral("Invalid column name 'Priority'."));
}

void TestTfsDemoBridge::lookUps_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("method");
    // The collection is prepended in lookUps, so rows list only what follows it.
    QTest::addColumn<QVariantList>("parameters"); // after the collection
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("types") << "WorkItem"
                           << "GetWorkItemTypes" << QVariantList { "Harbor" }
                           << QStringList { "Bug", "Task", "User Story" };
    QTest::newRow("users") << "WorkItem"
                           << "GetAssignedTo" << QVariantList {}
                           << QStringList { "Demo User", "Ana Ruiz", "Tom Berg", "Li Wei",
                                  "Build Service" };
    QTest::newRow("areas") << "Server"
                           << "GetAreas" << QVariantList { "Lighthouse" }
                           << QStringList { "Lighthouse", "Lighthouse\\Delivery" };
    QTest::newRow("iterations") << "Server"
                                << "GetIterations" << QVariantList { "Harbor" }
                                << QStringList { "Harbor", "Harbor\\Sprint 1", "Harbor\\Sprint 2",
                                       "Harbor\\Sprint 3" };
    // An empty type and state ask for the states of a new item.
    QTest::newRow("states of a new item")
        << "WorkItem"
        << "GetStates" << QVariantList { "Harbor", "", "" } << QStringList { "New" };
    QTest::newRow("states of an active bug")
        << "WorkItem"
        << "GetStates" << QVariantList { "Harbor", "Bug", "Active" }
        << QStringList { "Active", "Resolved" };
    // With everything empty, the reasons for entering New.
    QTest::newRow("reasons of a new item") << "WorkItem"
                                           << "GetReasons" << QVariantList { "Harbor", "", "", "" }
                                           << QStringList { "New", "Build Failure" };
    QTest::newRow("reasons of a resolved bug")
        << "WorkItem"
        << "GetReasons" << QVariantList { "Harbor", "Bug", "Resolved", "Fixed" }
        << QStringList { "Fixed", "As Designed", "Cannot Reproduce", "Duplicate", "Approved",
               "Investigate", "Reactivated", "Verified", "Won't Fix" };
    // single turns the refusal into a "failed: " row, so it compares like any list.
    QTest::newRow("an unknown project")
        << "Server"
        << "GetAreas" << QVariantList { "" }
        << QStringList { "failed: The team project '' does not exist in DefaultCollection." };
    QTest::newRow("an unknown state")
        << "WorkItem"
        << "GetStates" << QVariantList { "Harbor", "Task", "Resolved" }
        << QStringList { "failed: 'Resolved' is not a state of the work item type 'Task'." };
}

void TestTfsDemoBridge::lookUps()
{
    QFETCH(QString, service);
    QFETCH(QString, method);
    QFETCH(QVariantList, parameters);
    QFETCH(QStringList, rows);
    // Every look-up takes the collection first.
    parameters.prepend(collection());
    QCOMPARE(textsOf(single(service, method, parameters)), rows);
    // Dismisses any alerts left behind, such as those from the refused rows.
    AlertCenter::instance()->dismissAll();
}

void TestTfsDemoBridge::workItemsAreCreatedAndEdited()
{
    // The defaults alone are valid. The new item gets the next free Id, 11.
    QCOMPARE(textsOf(single("WorkItem", "CreateWorkItem", { collection(), workItem({}) })),
        QStringList { "Work item 11 created." });
    const QString title = QStringLiteral("Title");
    // The tasks query now includes the new item, at the end of the list.
    QCOMPARE(textsOf(column("Query", "ExecuteQuery", { collection(), "hq-tasks" }, "Id")),
        (QStringList { "5", "7", "11" }));

    // The form sends the row's Id as text, and every field again.
    QVariantMap edited = workItem({ { "Id", "11" }, { "State", "Active" },
        { "Reason", "Work started" }, { "Title", "Tidy the server logs" } });
    // An update is sent with the whole form, including fields that did not change.
    QCOMPARE(textsOf(single("WorkItem", "UpdateWorkItem", { collection(), edited })),
        QStringList { "Work item 11 updated." });
    // The updated item is last in the project's list.
    const QVariantList titles
        = column("WorkItem", "ProjectWorkItems", { collection(), "Harbor" }, title);
    QCOMPARE(titles.last().toString(), QStringLiteral("Tidy the server logs"));
    // One update raises the revision from 1 to 2.
    QCOMPARE(
        textsOf(column("WorkItem", "ProjectWorkItems", { collection(), "Harbor" }, "Rev")).last(),
        QStringLiteral("2"));
    // The change is recorded under the logged-in user's display name.
    QCOMPARE(
        textsOf(column("WorkItem", "ProjectWorkItems", { collection(), "Harbor" }, "ChangedBy"))
            .last(),
        QStringLiteral("Demo User"));
}

void TestTfsDemoBridge::refusedWorkItems_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<QString>("message");

    const QString create = QStringLiteral("CreateWorkItem");
    const QString update = QStringLiteral("UpdateWorkItem");
    // Each row changes one field of the valid default form, so only that field can cause the
    // refusal.
    QTest::newRow("an unknown type") << create << QVariantMap { { "Type", "Epic" } }
                                     << "The work item type 'Epic' does not exist.";
    // The invalid QVariant removes Title from the form entirely.
    QTest::newRow("no title") << create << QVariantMap { { "Title", QVariant() } }
                              << "The field 'Title' cannot be empty.";
    QTest::newRow("a new item in a later state")
        << create << QVariantMap { { "State", "Active" } }
        << "The value 'Active' is not allowed for the field 'State' (allowed: New).";
    QTest::newRow("a reason of another type")
        << create << QVariantMap { { "Reason", "Build Failure" } }
        << "The value 'Build Failure' is not allowed for the field 'Reason' of a Task in the "
           "state New (allowed: New).";
    QTest::newRow("an area of another project")
        << create << QVariantMap { { "AreaPath", "Lighthouse" } }
        << "The area 'Lighthouse' does not exist in the team project 'Harbor'.";
    QTest::newRow("an unknown user") << create << QVariantMap { { "AssignedTo", "Nobody" } }
                                     << "'Nobody' is not a valid user of this collection.";
    // Create refuses an Id and points to UpdateWorkItem instead.
    QTest::newRow("an Id on create") << create << QVariantMap { { "Id", "3" } }
                                     << "A new work item has no Id yet; use UpdateWorkItem to "
                                        "change work item 3.";
    QTest::newRow("an unknown Id")
        << update << QVariantMap { { "Id", "99" } } << "Work item '99' does not exist.";
    // Work item 5 exists as a Task, so only the change of type is refused.
    QTest::newRow("another type") << update << QVariantMap { { "Id", "5" }, { "Type", "Bug" } }
                                  << "The type of work item 5 cannot be changed from Task to Bug.";
    QTest::newRow("a state it cannot move to")
        << update << QVariantMap { { "Id", "3" }, { "State", "New" } }
        << "The value 'New' is not allowed for the field 'State' (allowed: Closed, Active).";
}

void TestTfsDemoBridge::refusedWorkItems()
{
    QFETCH(QString, method);
    QFETCH(QVariantMap, fields);
    QFETCH(QString, message);
    // A single call; the bridge's message is compared whole.
    QCOMPARE(failureOf("WorkItem", method, { collection(), workItem(fields) }, false), message);
    AlertCenter::instance()->dismissAll();
    // Nothing was changed.
    QCOMPARE(column("WorkItem", "ProjectWorkItems", { collection(), "Harbor" }, "Id").size(), 7);
    QCOMPARE(textsOf(column("WorkItem", "ProjectWorkItems", { collection(), "Harbor" }, "Rev")),
        QStringList(7, QStringLiteral("1")));
}

void TestTfsDemoBridge::buildsAreQueuedAndStopped()
{
    // The same three parameters queue a build and list the runs. StopBuild adds the run's number
    // to them.
    const QVariantList nightly { collection(), "Harbor", "Harbor Nightly" };
    const QVariantList queued = single("Build", "QueueBuild", nightly);
    QCOMPARE(queued.size(), 1);
    // Words two through next-to-last of "Build <number> queued.", because the number itself holds
    // a space.
    const QString number = queued.first().toString().section(QLatin1Char(' '), 1, -2);
    QVERIFY2(number.startsWith(QLatin1String("Harbor Nightly_")), qPrintable(number));
    QCOMPARE(queued.first().toString(), QStringLiteral("Build %1 queued.").arg(number));
    // Newest first: the run just queued is on top and still in progress.
    QCOMPARE(textsOf(column("Build", "BuildDetails", nightly, "Status")),
        (QStringList { "InProgress", "InProgress", "Succeeded" }));

    // Only the run on top changes, to Stopped.
    QCOMPARE(textsOf(single("Build", "StopBuild", nightly + QVariantList { number })),
        QStringList { QStringLiteral("Build %1 stopped.").arg(number) });
    QCOMPARE(textsOf(column("Build", "BuildDetails", nightly, "Status")),
        (QStringList { "Stopped", "InProgress", "Succeeded" }));
    // A second stop is refused and reports the run's current status.
    QCOMPARE(failureOf("Build", "StopBuild", nightly + QVariantList { number }, false),
        QStringLiteral("Build %1 is not running (Stopped).").arg(number));
    // A definition is looked up only in the project that is named.
    QCOMPARE(failureOf("Build", "QueueBuild", { collection(), "Harbor", "Lighthouse CI" }, false),
        QStringLiteral(
            "The build definition Lighthouse CI was not found in the team project Harbor."));
    AlertCenter::instance()->dismissAll();
}

void TestTfsDemoBridge::pendingChangesAreUnlockedAndUndone()
{
    // The last parameter of Unlock chooses between "S", which undoes, and "N", which unlocks.
    const QVariantList set { collection(), "Harbor", "ANA-PC" };
    const QString app = QStringLiteral("$/Harbor/Main/src/app.js");
    const QString readme = QStringLiteral("$/Harbor/Main/README.md");
    // Unlocking a change that holds no lock is refused.
    QCOMPARE(failureOf("Server", "Unlock", { collection(), "ANA-PC", readme, "N" }, false),
        QStringLiteral("$/Harbor/Main/README.md is not locked."));
    QCOMPARE(textsOf(single("Server", "Unlock", { collection(), "ANA-PC", app, "N" })),
        QStringList { "Unlocked $/Harbor/Main/src/app.js." });
    // After the unlock, neither change is locked.
    QCOMPARE(textsOf(column("Server", "GetPendingChanges", set, "IsLocked")),
        (QStringList { "False", "False" }));
    // "S" undoes the change, whether or not it is locked.
    QCOMPARE(textsOf(single("Server", "Unlock", { collection(), "ANA-PC", readme, "S" })),
        QStringList { "Undid the pending change of $/Harbor/Main/README.md." });
    // Only the other change is still pending.
    QCOMPARE(
        textsOf(column("Server", "GetPendingChanges", set, "ServerItem")), QStringList { app });
    // Any other letter is refused, and the message names it.
    QCOMPARE(failureOf("Server", "Unlock", { collection(), "ANA-PC", app, "Y" }, false),
        QStringLiteral("The last parameter is \"S\" to undo or \"N\" to unlock, not \"Y\"."));
    AlertCenter::instance()->dismissAll();
}

void TestTfsDemoBridge::workspacesAndMappingsAreDeleted()
{
    const QString owner = QStringLiteral("DEMO\\demo");
    // Collection, workspace, owner, computer, then the server item of the mapping.
    QCOMPARE(textsOf(single("Server", "DeleteWorkSpaceMapping",
                 { collection(), "DEV-LAPTOP", owner, "DEV-LAPTOP", "$/Harbor/Main/docs" })),
        QStringList { "Mapping of $/Harbor/Main/docs removed from DEV-LAPTOP." });
    // The two other mappings remain, listed by their server items.
    QCOMPARE(textsOf(column("Server", "GetWorkSpaceMapping", { collection(), "DEV-LAPTOP", owner },
                 "ServerItem")),
        (QStringList { "$/Harbor/Main", "$/Lighthouse/Main" }));
    // The computer must match too.
    QCOMPARE(
        failureOf("Server", "DeleteWorkSpace", { collection(), "DEV-LAPTOP", owner, "X" }, false),
        QStringLiteral("The workspace DEV-LAPTOP;DEMO\\demo on X was not found."));
    // With the matching computer, the delete succeeds.
    QCOMPARE(textsOf(single("Server", "DeleteWorkSpace",
                 { collection(), "DEV-LAPTOP", owner, "DEV-LAPTOP" })),
        QStringList { "Workspace DEV-LAPTOP;DEMO\\demo deleted." });
    // The deleted workspace is gone from the list.
    QCOMPARE(textsOf(column("Server", "GetWorkSpaces", { collection() }, "Name")),
        (QStringList { "ANA-PC", "BUILD-01" }));
    // Its pending changes went with it.
    QCOMPARE(column("Server", "GetPendingSets", { collection(), "Lighthouse" }, "Name").size(), 0);
    AlertCenter::instance()->dismissAll();
}

void TestTfsDemoBridge::downloads_data()
{
    // Either a server path, or two numbers given as numbers or as text. A shelveset's name and
    // owner go in the fourth and fifth places.
    QTest::addColumn<QVariantList>("parameters"); // after the collection
    QTest::addColumn<QString>("firstLine"); // "failed: ..." for a refusal

    // With only a path, the latest version is returned.
    QTest::newRow("latest by path") << QVariantList { "$/Harbor/Main/src/server.js", "", "", "",
        "" } << "const http = require('http');";
    QTest::newRow("a changeset's version, numbers as numbers")
        << QVariantList { 6, 10, "", "", "" } << "const http = require('http');";
    QTest::newRow("a label's version, numbers as text")
        << QVariantList { "3", "10", "", "", "" } << "# Harbor";
    QTest::newRow("shelved") << QVariantList { "$/Harbor/Main/src/hints/hints.js", "", "",
        "login-hints", "DEMO\\ana.ruiz" }
                             << "// Hints shown beside the login fields.";
    // A folder cannot be downloaded.
    QTest::newRow("a folder") << QVariantList { "$/Harbor/Main/src", "", "", "", "" }
                              << "failed: $/Harbor/Main/src is a folder, not a file.";
    // A version older than the file is refused, and the message names the changeset.
    QTest::newRow("before the file existed") << QVariantList { 8, 10, "", "",
        "" } << "failed: $/Harbor/Main/docs/setup.md did not exist in changeset 10.";
    QTest::newRow("an unknown file") << QVariantList { "$/Harbor/Main/nothing.txt", "", "", "",
        "" } << "failed: The item $/Harbor/Main/nothing.txt was not found in source control.";
}

void TestTfsDemoBridge::downloads()
{
    QFETCH(QVariantList, parameters);
    QFETCH(QString, firstLine);
    parameters.prepend(collection());
    // Content and refusals alike come back as one row.
    const QVariantList rows = single("Server", "DownloadFile", parameters);
    QCOMPARE(rows.size(), 1);
    // Only the first line is compared, so long files need no full copy here.
    QCOMPARE(rows.first().toString().section(QLatin1Char('\n'), 0, 0), firstLine);
    AlertCenter::instance()->dismissAll();
}

void TestTfsDemoBridge::checkInMakesAChangeset()
{
    const QString path = QStringLiteral("$/Harbor/Main/docs/setup.md");
    const QString device = QStringLiteral("TABLET-7");
    // Checking out in a device with no workspace creates one.
    QCOMPARE(textsOf(single("Server", "CheckOut", { collection(), device, path })),
        QStringList { "$/Harbor/Main/docs/setup.md checked out for edit in TABLET-7." });
    // The device's workspace was made and holds the change.
    QCOMPARE(textsOf(column(
                 "Server", "GetPendingChanges", { collection(), "Harbor", device }, "ServerItem")),
        QStringList { path });
    // Checking out again is no error.
    QCOMPARE(textsOf(single("Server", "CheckOut", { collection(), device, path })),
        QStringList { "$/Harbor/Main/docs/setup.md is already checked out in TABLET-7." });

    const QString text = QStringLiteral("# Setting up\n\nAsk Ana.\n");
    // The device, the path, the new text and the comment. The changeset takes the next number.
    QCOMPARE(textsOf(single("Server", "CheckIn", { collection(), device, path, text, "Shorter" })),
        QStringList { "Changeset 17 checked in." });
    // The latest version is now the checked-in text, compared whole.
    QCOMPARE(textsOf(single("Server", "DownloadFile", { collection(), path, "", "", "", "" })),
        QStringList { text });
    // Newest first; the earlier comment belongs to the changeset that added the file.
    QCOMPARE(textsOf(column("Changeset", "GetHistory", { collection(), path }, "Comment")),
        (QStringList { "Shorter", "Setup guide" }));
    QCOMPARE(textsOf(column("Changeset", "GetHistory", { collection(), path }, "Owner")).first(),
        QStringLiteral("DEMO\\demo"));
    // The old version is still there by its changeset.
    QCOMPARE(textsOf(single("Server", "DownloadFile", { collection(), 8, 11, "", "", "" }))
                 .first()
                 .section(QLatin1Char('\n'), 0, 0),
        QStringLiteral("# Setting up a development machine"));
    // The check-in cleared the device's pending change, so the project is back to one pending set.
    QCOMPARE(column("Server", "GetPendingSets", { collection(), "Harbor" }, "Name").size(), 1);

    // Check out and undo: nothing is committed.
    QVERIFY(!single("Server", "CheckOut", { collection(), device, path })
                 .first()
                 .toString()
                 .startsWith(QLatin1String("failed")));
    // Undo drops the pending change without committing anything.
    QCOMPARE(textsOf(single("Server", "UndoPendingChanges", { collection(), device, path })),
        QStringList { "Undid the pending change of $/Harbor/Main/docs/setup.md." });
    // The content is still what the check-in committed.
    QCOMPARE(textsOf(single("Server", "DownloadFile", { collection(), path, "", "", "", "" })),
        QStringList { text });
}

void TestTfsDemoBridge::refusedSourceActions()
{
    const QString app = QStringLiteral("$/Harbor/Main/src/app.js");
    // A check-in needs a pending change in that workspace.
    QCOMPARE(failureOf("Server", "CheckIn", { collection(), "TABLET-7", app, "x", "" }, false),
        QStringLiteral(
            "$/Harbor/Main/src/app.js has no pending change in the workspace TABLET-7; check it "
            "out first."));
    QCOMPARE(failureOf("Server", "UndoPendingChanges", { collection(), "TABLET-7", app }, false),
        QStringLiteral("No pending changes were found for $/Harbor/Main/src/app.js in the "
                       "workspace TABLET-7."));
    // Ana holds a lock on it.
    QCOMPARE(failureOf("Server", "CheckOut", { collection(), "TABLET-7", app }, false),
        QStringLiteral(
            "$/Harbor/Main/src/app.js is locked for check-out by DEMO\\ana.ruiz in workspace "
            "ANA-PC."));
    // A folder cannot be checked out.
    QCOMPARE(failureOf("Server", "CheckOut", { collection(), "TABLET-7", "$/Harbor/Main" }, false),
        QStringLiteral("$/Harbor/Main is a folder, not a file."));
    // Still three workspaces: none of the refused calls created one for the device.
    QCOMPARE(column("Server", "GetWorkSpaces", { collection() }, "Name").size(), 3);
    AlertCenter::instance()->dismissAll();
}

void TestTfsDemoBridge::refusedCallers()
{
    // An unknown collection is refused on a paged call.
    QCOMPARE(failureOf("Server", "Projects", { "no-such-collection" }, true),
        QStringLiteral("The team project collection 'no-such-collection' was not found."));
    // The archive is empty, not refused.
    const QString archive = m_demo.service()->collections().last().id;
    QCOMPARE(column("Server", "GetWorkSpaces", { archive }, "Name").size(), 0);
    // An empty list still counts as a success.
    QCOMPARE(failureOf("Server", "GetWorkSpaces", { archive }, true), QStringLiteral("succeeded"));
    // A bridge token alone is no TFS login.
    BridgeCaller::setAppToken(QString());
    // Even listing the collections is refused, with the demo's own message for this case.
    QCOMPARE(failureOf("Server", "Collections", {}, true), TfsDemoService::otherServerMessage());
    AlertCenter::instance()->dismissAll();
}

// Builds the application object and runs the slots, with each data row as a separate run.
QTEST_MAIN(TestTfsDemoBridge)
#include "tst_tfsdemobridge.moc"
