/*
 * Builds the TFS module's screen table once and makes screen records from it. rows() gives one
 * entry per screen: the bridge service type and method, the parameters naming which screen on the
 * path supplies each value, key and title fields, a fixed child screen or a named hook that picks
 * one, the toolbar, row views and image. screenTable() joins those entries with the module's
 * default classes, and GetScreen asks the table for a record. GetScreen then adjusts two cases: a
 * segue for the changes and label-item screens, and an extra parameter for the source-control
 * history.
 */
#include "modules/tfs/TFSScreenFactory.h"

#include "modules/tfs/SourceDataController.h"
#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/TFSBridgeScreenData.h"
#include "modules/tfs/TFSScreenIdentifiers.h"
#include "modules/tfs/WorkItemDetailViewController.h"
#include "screens/ButtonCode.h"
#include "screens/MetroDataController.h"
#include "screens/ModuleScreenTable.h"
#include "screens/Parent.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/GenericRowViewController.h"

namespace {

// Short names for the collections and projects screens, used both as row identifiers and as the
// screen half of parameter pairs.
const QString &Collection = SCREEN_TFS_COLLECTION_ID;
const QString &Project = SCREEN_TFS_PROJECT_ID;

// The toolbars the table repeats.
const QList<quint32> ListButtons = { BUTTON_SEARCH, BUTTON_DETAIL, BUTTON_SHARE, BUTTON_HOME,
    BUTTON_REFRESH, BUTTON_EXPANDCOLLAPSE };
// The extras go after the six common buttons, so {BUTTON_START} yields seven codes ending in
// BUTTON_START; a code already in ListButtons would appear twice.
QList<quint32> listButtonsWith(const QList<quint32> &more)
{
    return ListButtons + more;
}

// The parameters of a screen of the collection, and of one of its projects.
const QList<QPair<QString, QString>> InCollection = { { TFS_ID, Collection } };
// Each pair couples a column name with the identifier of a screen on the path. InProject keeps the
// collection's pair and adds Name taken from the projects screen, so every project-level list gets
// both. Screens built from these need no parameter hook.
const QList<QPair<QString, QString>> InProject = { { TFS_ID, Collection }, { TFS_NAME, Project } };

// Called once, from screenTable(). Collections and projects show tiles first and columns as the
// alternate, the reverse of the table's defaults. Rows that set no row view take the defaults.
// Rows that give no parameters get them from the hook named in determinBridgeParameters.
QList<ScreenRow> rows()
{
    // Class references shared by many rows; ClassReference() with no argument, as on the file
    // viewer, clears a view instead.
    const ClassReference columns(&ColumnsRowViewController::staticMetaObject);
    const ClassReference tiles(&GenericRowViewController::staticMetaObject);
    const ClassReference workItemForm(&WorkItemDetailViewController::staticMetaObject);
    // Eight codes, the common six plus add and edit, used by the query result and the project's
    // work items. The build and changeset work-item lists build their own list with history placed
    // before add and edit.
    const QList<quint32> workItemButtons = listButtonsWith({ BUTTON_ADD, BUTTON_EDIT });
    // Seven codes, used by the three changeset lists: a work item's, a build's, and the
    // source-control history.
    const QList<quint32> noteButtons = listButtonsWith({ BUTTON_NOTE });
    // The home screens list several childScreens and use only BUTTON_HOME. The queries screen
    // names itself as child, and its hook picks a nested list or the result. The workspace mapping
    // and shelveset changes take both Name and OwnerName from their parent list. Build work items
    // take Number from the build detail screen. The file viewer swaps in SourceDataController and
    // clears both row views.
    return {
        { .id = Collection,
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("Collections"),
            .keyFields = { QStringLiteral("Collection") },
            .titleField = QStringLiteral("name"),
            .childscreen = SCREEN_TFS_COLLECTION_HOME_ID,
            .buttons = ListButtons,
            .rowView = tiles,
            .alternateRowView = columns,
            .image = QStringLiteral("collections") },
        { .id = SCREEN_TFS_COLLECTION_HOME_ID,
            .title = QStringLiteral("Objects"),
            .titleField = QStringLiteral("Collection"),
            .childScreens = { Project, SCREEN_TFS_WORKSPACE_ID, SCREEN_TFS_SHELVESET_ID,
                SCREEN_TFS_USER_ID, SCREEN_TFS_GROUP_ID },
            .buttons = { BUTTON_HOME },
            .image = QStringLiteral("collections") },
        { .id = Project,
            .title = QStringLiteral("Projects"),
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("Projects"),
            .parameters = InCollection,
            .keyFields = { TFS_NAME },
            .childscreen = SCREEN_TFS_PROJECT_HOME_ID,
            .buttons = ListButtons,
            .rowView = tiles,
            .alternateRowView = columns,
            .image = QStringLiteral("projects") },
        { .id = SCREEN_TFS_PROJECT_HOME_ID,
            .title = QStringLiteral("Objects"),
            .titleField = TFS_NAME,
            .childScreens = { SCREEN_TFS_QUERY_ID, SCREEN_TFS_WORKITEM_ID, SCREEN_TFS_BUILD_ID,
                SCREEN_TFS_BRANCH_ID, SCREEN_TFS_PENDINGSET_ID, SCREEN_TFS_LABEL_ID,
                SCREEN_TFS_SOURCE_CONTROL_ID },
            .buttons = { BUTTON_HOME },
            .image = QStringLiteral("projects") },
        // A folder of queries opens as a nested queries screen, a query as
        // its result (queryChildScreen).
        { .id = SCREEN_TFS_QUERY_ID,
            .title = QStringLiteral("Queries"),
            .type = QStringLiteral("TFS.Query"),
            .method = QStringLiteral("Queries"),
            .keyFields = { TFS_NAME },
            .childscreen = SCREEN_TFS_QUERY_ID,
            .buttons = ListButtons,
            .image = QStringLiteral("workitemqueries"),
            .determinBridgeParameters = QStringLiteral("queryParameters"),
            .determineChildScreen = QStringLiteral("queryChildScreen") },
        { .id = SCREEN_TFS_EXECUTE_QUERY_ID,
            .title = QStringLiteral("Result"),
            .type = QStringLiteral("TFS.Query"),
            .method = QStringLiteral("ExecuteQuery"),
            .keyFields = { TFS_ID },
            .titleField = TFS_NAME,
            .buttons = workItemButtons,
            .detailViewController = workItemForm,
            .image = QStringLiteral("workitems"),
            .determinBridgeParameters = QStringLiteral("executeQueryParameters") },
        { .id = SCREEN_TFS_WORKITEM_ID,
            .title = QStringLiteral("WorkItems"),
            .type = QStringLiteral("TFS.WorkItem"),
            .method = QStringLiteral("ProjectWorkItems"),
            .parameters = InProject,
            .keyFields = { TFS_ID },
            .buttons = workItemButtons,
            .detailViewController = workItemForm,
            .image = QStringLiteral("workitems") },
        { .id = SCREEN_TFS_WORKITEM_CHANGESET_ID,
            .title = QStringLiteral("ChangeSets"),
            .type = QStringLiteral("TFS.WorkItem"),
            .method = QStringLiteral("ChangeSets"),
            .keyFields = { TFS_ID },
            .childscreen = SCREEN_TFS_CHANGESET_CHANGES_ID,
            .buttons = noteButtons,
            .image = QStringLiteral("thistory"),
            .determinBridgeParameters = QStringLiteral("workitemChangesetParameters") },
        { .id = SCREEN_TFS_BUILD_ID,
            .title = QStringLiteral("Builds"),
            .type = QStringLiteral("TFS.Build"),
            .method = QStringLiteral("Builds"),
            .parameters = InProject,
            .keyFields = { TFS_NAME },
            .childscreen = SCREEN_TFS_BUILD_DETAIL_ID,
            .buttons = listButtonsWith({ BUTTON_START }),
            .image = QStringLiteral("build") },
        { .id = SCREEN_TFS_BUILD_DETAIL_ID,
            .title = QStringLiteral("Builds"),
            .type = QStringLiteral("TFS.Build"),
            .method = QStringLiteral("BuildDetails"),
            .keyFields = { TFS_NUMBER },
            .titleField = TFS_NAME,
            .buttons = listButtonsWith({ BUTTON_STOP, BUTTON_HISTORY, BUTTON_NOTE }),
            .image = QStringLiteral("build"),
            .determinBridgeParameters = QStringLiteral("buildDetailParameters") },
        { .id = SCREEN_TFS_BUILD_CHANGESET_ID,
            .title = QStringLiteral("Changesets"),
            .type = QStringLiteral("TFS.Changeset"),
            .method = QStringLiteral("BuildChangeSets"),
            .keyFields = { TFS_ID },
            .childscreen = SCREEN_TFS_CHANGESET_CHANGES_ID,
            .buttons = noteButtons,
            .image = QStringLiteral("thistory"),
            .determinBridgeParameters = QStringLiteral("buildChangesetParameters") },
        { .id = SCREEN_TFS_BUILD_WORKITEM_ID,
            .title = QStringLiteral("WorkItems"),
            .type = QStringLiteral("TFS.WorkItem"),
            .method = QStringLiteral("BuildWorkItems"),
            .parameters = { { TFS_ID, Collection }, { TFS_NAME, Project },
                { TFS_NUMBER, SCREEN_TFS_BUILD_DETAIL_ID } },
            .keyFields = { TFS_ID },
            .buttons = listButtonsWith({ BUTTON_HISTORY, BUTTON_ADD, BUTTON_EDIT }),
            .detailViewController = workItemForm,
            .image = QStringLiteral("workitems") },
        // A changed file opens in the viewer, a folder leads nowhere
        // (changesChildScreen); every row leaves by "Source".
        { .id = SCREEN_TFS_CHANGESET_CHANGES_ID,
            .type = QStringLiteral("TFS.Changeset"),
            .method = QStringLiteral("Changes"),
            .keyFields = { TFS_ITEM },
            .titleField = TFS_ID,
            .buttons = ListButtons,
            .image = QStringLiteral("thistory"),
            .determinBridgeParameters = QStringLiteral("changesParameters"),
            .determineChildScreen = QStringLiteral("changesChildScreen"),
            .disclosure = true },
        { .id = SCREEN_TFS_CHANGESET_WORKITEM_ID,
            .title = QStringLiteral("WorkItems"),
            .type = QStringLiteral("TFS.WorkItem"),
            .method = QStringLiteral("ChangesetWorkItems"),
            .keyFields = { TFS_ID },
            .buttons = listButtonsWith({ BUTTON_HISTORY, BUTTON_ADD, BUTTON_EDIT }),
            .detailViewController = workItemForm,
            .image = QStringLiteral("workitems"),
            .determinBridgeParameters = QStringLiteral("changesetWorkItemParameters") },
        // The file viewer: its data controller downloads the file itself.
        { .id = SCREEN_TFS_SOURCE_ID,
            .title = QStringLiteral("Source"),
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("DownloadFile"),
            .buttons = { BUTTON_SHARE, BUTTON_HOME },
            .dataController = ClassReference(&SourceDataController::staticMetaObject),
            .rowView = ClassReference(),
            .alternateRowView = ClassReference(),
            .disclosure = false },
        { .id = SCREEN_TFS_BRANCH_ID,
            .title = QStringLiteral("Branches"),
            .type = QStringLiteral("TFS.Branch"),
            .method = QStringLiteral("Branches"),
            .parameters = InProject,
            .keyFields = { QStringLiteral("Branch") },
            .buttons = ListButtons,
            .image = QStringLiteral("schemas") },
        { .id = SCREEN_TFS_PENDINGSET_ID,
            .title = QStringLiteral("Pending Sets"),
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("GetPendingSets"),
            .parameters = InProject,
            .keyFields = { TFS_NAME },
            .childscreen = SCREEN_TFS_PENDINGSET_CHANGES_ID,
            .buttons = ListButtons,
            .image = QStringLiteral("pendingsets") },
        { .id = SCREEN_TFS_PENDINGSET_CHANGES_ID,
            .title = QStringLiteral("Pending Changes"),
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("GetPendingChanges"),
            .keyFields = { TFS_FILE_NAME },
            .buttons = listButtonsWith({ BUTTON_UNLOCK, BUTTON_UNDO }),
            .image = QStringLiteral("pendingsets"),
            .determinBridgeParameters = QStringLiteral("pendingChangesParameters") },
        { .id = SCREEN_TFS_LABEL_ID,
            .title = QStringLiteral("Labels"),
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("GetLabels"),
            .parameters = InProject,
            .keyFields = { TFS_NAME },
            .childscreen = SCREEN_TFS_LABEL_ITEMS_ID,
            .buttons = ListButtons,
            .image = QStringLiteral("labels") },
        // Like the changes of a changeset: files open in the viewer by
        // "Source", folders lead nowhere.
        { .id = SCREEN_TFS_LABEL_ITEMS_ID,
            .title = QStringLiteral("Labels"),
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("GetLabelItems"),
            .keyFields = { TFS_ITEM },
            .titleField = TFS_NAME,
            .buttons = ListButtons,
            .image = QStringLiteral("labels"),
            .determinBridgeParameters = QStringLiteral("labelItemsParameters"),
            .determineChildScreen = QStringLiteral("labelItemsChildScreen"),
            .disclosure = true },
        // A folder opens as a nested source-control screen headed by the
        // folder's name, a file in the viewer (sourceControlChildScreen).
        { .id = SCREEN_TFS_SOURCE_CONTROL_ID,
            .title = QStringLiteral("SourceControl"),
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("SourceControl"),
            .keyFields = { TFS_ITEM },
            .titleField = TFS_ITEM,
            .buttons = listButtonsWith({ BUTTON_HISTORY }),
            .image = QStringLiteral("sourcecontrol"),
            .determinBridgeParameters = QStringLiteral("sourceControlParameters"),
            .determineChildScreen = QStringLiteral("sourceControlChildScreen"),
            .disclosure = true },
        // Its second parameter is set when the record is made (GetScreen).
        { .id = SCREEN_TFS_SOURCECONTROL_HISTORY_ID,
            .title = QStringLiteral("Changesets"),
            .type = QStringLiteral("TFS.Changeset"),
            .method = QStringLiteral("GetHistory"),
            .parameters = InCollection,
            .keyFields = { TFS_ID },
            .childscreen = SCREEN_TFS_CHANGESET_CHANGES_ID,
            .buttons = noteButtons,
            .image = QStringLiteral("thistory") },
        { .id = SCREEN_TFS_WORKSPACE_ID,
            .title = QStringLiteral("WorkSpaces"),
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("GetWorkSpaces"),
            .parameters = InCollection,
            .keyFields = { TFS_NAME },
            .childscreen = SCREEN_TFS_WORKSPACE_MAPPING_ID,
            .buttons = listButtonsWith({ BUTTON_DELETE }),
            .image = QStringLiteral("workspace") },
        { .id = SCREEN_TFS_WORKSPACE_MAPPING_ID,
            .title = QStringLiteral("Mapping"),
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("GetWorkSpaceMapping"),
            .parameters = { { TFS_ID, Collection }, { TFS_NAME, SCREEN_TFS_WORKSPACE_ID },
                { TFS_OWNER_NAME, SCREEN_TFS_WORKSPACE_ID } },
            .keyFields = { QStringLiteral("LocalItem") },
            .titleField = TFS_NAME,
            .buttons = listButtonsWith({ BUTTON_DELETE }),
            .image = QStringLiteral("workspace") },
        { .id = SCREEN_TFS_USER_ID,
            .title = QStringLiteral("Users"),
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("GetValidUsers"),
            .parameters = InCollection,
            .keyFields = { QStringLiteral("AccountName") },
            .buttons = ListButtons,
            .image = QStringLiteral("users") },
        { .id = SCREEN_TFS_GROUP_ID,
            .title = QStringLiteral("Groups"),
            .type = QStringLiteral("TFS.Server"),
            .method = QStringLiteral("GetValidGroups"),
            .parameters = InCollection,
            .keyFields = { QStringLiteral("AccountName") },
            .buttons = ListButtons,
            .image = QStringLiteral("groups") },
        { .id = SCREEN_TFS_SHELVESET_ID,
            .title = QStringLiteral("ShelveSets"),
            .type = QStringLiteral("TFS.Changeset"),
            .method = QStringLiteral("ShelveSets"),
            .keyFields = { TFS_NAME },
            .childscreen = SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID,
            .buttons = ListButtons,
            .image = QStringLiteral("shelvesets"),
            .determinBridgeParameters = QStringLiteral("shelvesetParameters") },
        // A shelved file opens in the viewer, a folder leads nowhere
        // (shelvesetChangeseChildScreen).
        { .id = SCREEN_TFS_SHELVESET_PENDINGSET_CHANGE_ID,
            .title = QStringLiteral("Changes"),
            .type = QStringLiteral("TFS.Changeset"),
            .method = QStringLiteral("ShelveSetChanges"),
            .parameters = { { TFS_ID, Collection }, { TFS_NAME, SCREEN_TFS_SHELVESET_ID },
                { TFS_OWNER_NAME, SCREEN_TFS_SHELVESET_ID } },
            .keyFields = { TFS_FILE_NAME },
            .buttons = ListButtons,
            .image = QStringLiteral("shelvesets"),
            .determineChildScreen = QStringLiteral("shelvesetChangeseChildScreen"),
            .disclosure = true },
    };
}

} // namespace

// The table is a function-local static, so rows() runs on the first call only, and C++ initializes
// it just once even when several threads make that first call together.
const ModuleScreenTable &TFSScreenFactory::screenTable()
{
    // Defaults for rows that name none: the bridge data controller, columns with tiles as the
    // alternate, and the menu controller and view that the home screens use.
    static const ModuleScreenTable table(
        {
            .dataController = &TFSBridgeDataController::staticMetaObject,
            .rowView = &ColumnsRowViewController::staticMetaObject,
            .alternateRowView = &GenericRowViewController::staticMetaObject,
            .menuDataController = &MetroDataController::staticMetaObject,
            .menuRowView = &GenericRowViewController::staticMetaObject,
        },
        rows());
    // A reference to the static, valid for the life of the program.
    return table;
}

// The table makes the record; two identifiers then get extra setup that the table's fields cannot
// express.
TFSBridgeScreenData *TFSScreenFactory::GetScreen(const QString &id, Parent *parent)
{
    // The result is dereferenced below without a check.
    TFSBridgeScreenData *record = screenTable().GetScreen<TFSBridgeScreenData>(id, parent);
    // Every row of these two leaves for the file viewer.
    if (id == SCREEN_TFS_CHANGESET_CHANGES_ID || id == SCREEN_TFS_LABEL_ITEMS_ID)
        record->setToSegue(SEGUE_TFS_SOURCE);
    // The history of the item selected on the screen it is opened from.
    if (id == SCREEN_TFS_SOURCECONTROL_HISTORY_ID && parent && parent->screen()) {
        // Read, add and write back: the history keeps the collection parameter from InCollection
        // and gains ServerItem, set to the identifier of the parent's screen. Without a parent or
        // a parent screen, only the collection parameter is sent.
        BridgeScreenData::ParameterMap parameters = record->bridgeParameters();
        parameters.insert(TFS_SERVER_ITEM, parent->screen()->id());
        record->setBridgeParameters(parameters);
    }
    // Every other identifier returns the table's record unchanged.
    return record;
}
