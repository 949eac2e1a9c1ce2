#pragma once

#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoService.h"
#include "demo/tfs/TfsDemoCollection.h"

#include <QJsonArray>
#include <QList>
#include <QString>

// The TFS module's calls of the demo bridge, answered from the demo
// collections (TfsDemoCollection::standard()), which keep every change for
// as long as the bridge runs: work items created and edited, builds queued
// and stopped, pending changes undone and unlocked, workspaces and
// mappings deleted, files checked out and in (a check-in makes a
// changeset).
//
// The login is the demo bridge's own (Connection "GetToken", [TFS URL, user,
// password encrypted with the bridge token, bridge token]). Every service
// type is "Velmora.Bridge.TFS.<Service>, Velmora.Bridge.TFS"; every call's
// parameters are [application token, collection Id, ...] as listed, the
// collection Id being the "Id" of the collections list.
//
// Paged calls (api/BridgeMatrix), one table each, paged, filtered and sorted
// as DemoTable does; the first columns are those the screens read:
//   Server "Collections"         []                 Collection, Id, Description, State
//   Server "Projects"            [c]                Name, Id, Description, State
//   Query "Queries"              [c, project, path] Name, Type ("Folder"/"Query"), Path, Id,
//                                                   Text; path "" for the top of the tree
//   Query "ExecuteQuery"         [c, query Id]      the work-item columns
//   WorkItem "ProjectWorkItems"  [c, project]       Id, Title, Type, State, Reason, AssignedTo,
//                                                   AreaPath, IterationPath, Project,
//                                                   Description, CreatedBy, ChangedBy,
//                                                   ChangedDate, Rev
//   WorkItem "ChangeSets"        [c, work item Id]  Id, Owner, CreationDate, Comment, Changes
//   WorkItem "ChangesetWorkItems" [c, changeset Id] the work-item columns
//   WorkItem "BuildWorkItems"    [c, project, build number]  the work-item columns
//   Build "Builds"               [c, project]       Name, Description, Trigger,
//                                                   LastBuildNumber, LastBuildStatus
//   Build "BuildDetails"         [c, project, definition]  Number, Name, Status, Reason,
//                                                   RequestedBy, StartTime, FinishTime,
//                                                   SourceVersion; newest first
//   Changeset "BuildChangeSets"  [c, project, definition, number]  the changeset columns
//   Changeset "Changes"          [c, changeset Id]  Item, ServerItem, ItemType ("File"/
//                                                   "Folder"), ChangeType, Id (the item's),
//                                                   Changeset (a number)
//   Changeset "GetHistory"       [c, server item]   the changeset columns, newest first
//   Changeset "ShelveSets"       [c, name, owner]   Name, OwnerName, CreationDate, Comment,
//                                                   Changes; "" matches any name or owner
//   Changeset "ShelveSetChanges" [c, name, owner]   FileName, ServerItem, ItemType, ChangeType
//   Branch "Branches"            [c, project]       Branch, Owner, DateCreated, Description,
//                                                   ParentBranch
//   Server "GetPendingSets"      [c, project]       Name, OwnerName, Computer, Type,
//                                                   PendingChanges
//   Server "GetPendingChanges"   [c, project, pending set]  FileName, ServerItem, LocalItem,
//                                                   ChangeType, IsLocked ("True"/"False"),
//                                                   LockLevel
//   Server "GetLabels"           [c, project]       Name, OwnerName, LastModifiedDate, Comment,
//                                                   Scope, ChangeSet
//   Server "GetLabelItems"       [c, project, label]  Item, ServerItem, ItemType, Id,
//                                                   ChangeSet (a number)
//   Server "SourceControl"       [c, folder]        Item, ServerItem, ItemType, ChangesetId,
//                                                   CheckinDate, Size; folders first
//   Server "GetWorkSpaces"       [c]                Name, OwnerName, Computer, Comment,
//                                                   LastAccessDate
//   Server "GetWorkSpaceMapping" [c, name, owner]   LocalItem, ServerItem, Type, Depth
//   Server "GetValidUsers"       [c]                AccountName, DisplayName, MailAddress
//   Server "GetValidGroups"      [c]                AccountName, Description
//
// Single calls (api/Bridge), Rows as given:
//   WorkItem "GetWorkItemTypes" [c, project], "GetAssignedTo" [c] (display names),
//   Server "GetAreas" / "GetIterations" [c, project]: the lists, one text each.
//   WorkItem "GetStates" [c, project, type, state]: without a type the first
//   state of every type, without a state the type's first state, else the
//   state and those it may move to; "GetReasons" [c, project, type, state,
//   reason]: the reasons of those states.
//   WorkItem "CreateWorkItem" / "UpdateWorkItem" [c, {work item}]: the work
//   item as a JSON object keyed by field (Id only to update) -> [message].
//   Build "QueueBuild" [c, project, definition], "StopBuild" [c, project,
//   definition, number] -> [message].
//   Server "Unlock" [c, pending set, server item, "S" undo / "N" unlock],
//   "DeleteWorkSpace" [c, name, owner, computer], "DeleteWorkSpaceMapping"
//   [c, name, owner, computer, server item] -> [message].
//   Server "DownloadFile" [c, a, b, "", e, f] -> [text]: by a server item
//   (a) its latest version; by an item Id (a) and a changeset (b) the
//   version of that changeset; by a server item (a) with a shelveset (e) and
//   its owner (f) the shelved text.
//   Server "CheckOut" / "UndoPendingChanges" [c, computer, server item],
//   "CheckIn" [c, computer, server item, text, comment] -> [message], in the
//   workspace named after the computer, owned by the caller.
// Every refusal is Success false with a message saying why; the demo data
// is never changed by a refused call.
//
// Registers its handlers with the bridge at construction; lives on the
// bridge's thread and no longer than the bridge (DemoServices owns it when
// the program runs it).
class TfsDemoService : public DemoService
{
public:
    explicit TfsDemoService(DemoBridge &bridge);
    // DemoServices' start: the service, which needs nothing else.
    static std::unique_ptr<DemoService> start(DemoBridge &bridge, QString *note);
    TfsDemoService(const TfsDemoService &) = delete;
    TfsDemoService &operator=(const TfsDemoService &) = delete;

    // "Velmora.Bridge.TFS.<service>, Velmora.Bridge.TFS".
    static QString serviceType(const QString &service);
    static QString otherServerMessage();

    QList<TfsDemoCollection> &collections() { return m_collections; }

private:
    using Table = std::function<std::optional<DemoTable>(
        TfsDemoCollection &collection, const DemoBridge::Call &call, QString *error)>;
    using Action = std::function<std::optional<QJsonArray>(
        TfsDemoCollection &collection, const DemoBridge::Call &call, QString *error)>;

    void paged(const char *service, const char *method, const Table &table);
    void single(const char *service, const char *method, const Action &action,
        const QList<int> &secrets = {});
    void addLists();
    void addWorkItemCalls();
    void addActions();
    void addSourceCalls();
    // The collection the call names, or null with *error.
    TfsDemoCollection *collectionOf(const DemoBridge::Call &call, QString *error);

    DemoBridge &m_bridge;
    QList<TfsDemoCollection> m_collections;
};
