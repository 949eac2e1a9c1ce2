/*
 * Carries out the TFS grid screens' module-specific work on top of the table framework. Parameter
 * builders read values along the navigation path: chainValue looks up a column in the row selected
 * on a screen further up, openedRowValue reads the row that opened this screen, and both turn a
 * missing value into the empty text. Toolbar actions ask for confirmation first; confirmed then
 * dispatches by button code to a bridge call made through send, whose callback runs only on a
 * successful reply. Add and edit fill a WorkItem, wait for its look-ups and then show the form,
 * whose save saveRow validates and sends.
 */
#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/TFSScreenFactory.h"

#include "bridge/BridgeCaller.h"
#include "bridge/ResponseRow.h"
#include "modules/tfs/TFSScreenIdentifiers.h"
#include "modules/tfs/WorkItem.h"
#include "modules/tfs/WorkItemLookups.h"
#include "screens/ButtonCode.h"
#include "screens/GridScreen.h"
#include "screens/ModuleScreenTable.h"
#include "screens/Parent.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "utilities/RunTime.h"
#include "utilities/Strings.h"
#include "views/forms/QuickDetailViewController.h"

#include <QHash>
#include <QMetaProperty>
#include <QPointer>

namespace {

// A value of the path as a builder sends it: as it is, or the empty text
// when there is none.
QVariant orEmpty(const QVariant &value)
{
    // A nil value becomes the empty text, so no builder's list carries a nil entry to the bridge.
    return RunTime::isNil(value) ? QVariant(QStringLiteral("")) : value;
}

// The four screens on which add and edit open the work-item form; showWorkItemScreen ignores those
// buttons on any other screen.
const QStringList &workItemScreens()
{
    static const QStringList screens { SCREEN_TFS_EXECUTE_QUERY_ID, SCREEN_TFS_WORKITEM_ID,
        SCREEN_TFS_BUILD_WORKITEM_ID, SCREEN_TFS_CHANGESET_WORKITEM_ID };
    return screens;
}

// A cell as a work item's field: its text, or unset when the row has none.
QString fieldOf(const QVariant &value)
{
    // A nil cell gives a null QString, so the WorkItem property it is written to stays unset
    // instead of holding text.
    return RunTime::isNil(value) ? QString() : Strings::getString(value);
}

} // namespace

TFSBridgeDataController::TFSBridgeDataController(QObject *parent)
    : TableDataController(parent)
    , m_lookups(new WorkItemLookups(this))
{
}

TFSBridgeDataController::~TFSBridgeDataController() = default;

void TFSBridgeDataController::tapOnItem(qint64) { }

// The checks run in order: nil, then a bool, then any number, then text; any other type is false.
// Example: " +007" skips the blank, the sign and both zeros and stops at '7', so it is true; "000"
// runs out of characters and is false; "no" stops at 'n' and is false.
bool TFSBridgeDataController::isLocked(const QVariant &value)
{
    if (RunTime::isNil(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (RunTime::isNumber(value))
        return value.toDouble() != 0;
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-')))
        ++at;
    while (at < text.size() && text.at(at) == QLatin1Char('0'))
        ++at;
    if (at >= text.size())
        return false;
    const QChar next = text.at(at);
    return next == QLatin1Char('Y') || next == QLatin1Char('y') || next == QLatin1Char('T')
        || next == QLatin1Char('t') || (next >= QLatin1Char('1') && next <= QLatin1Char('9'));
}

// The search starts at this grid's parent node, so only screens above this one on the navigation
// path can supply the value; without a grid it starts from a null node.
QVariant TFSBridgeDataController::chainValue(const QString &screenId, const QString &column) const
{
    GridScreen *owner = grid();
    return orEmpty(
        getColumnValueInScreen(screenId, column, owner ? owner->parentNode() : nullptr));
}

// Unlike chainValue, this reads the parent node's own row against its controller's table columns.
// It falls back to the empty text when the node has no controller, its controller has no table, or
// its data is not a ResponseRow.
QVariant TFSBridgeDataController::openedRowValue(const QString &column) const
{
    GridScreen *owner = grid();
    Parent *node = owner ? owner->parentNode() : nullptr;
    const BaseDataController *controller = node ? node->dataController() : nullptr;
    if (!controller || !controller->hasTable()
        || node->data().metaType() != QMetaType::fromType<ResponseRow>())
        return QStringLiteral("");
    return orEmpty(
        node->data().value<ResponseRow>().GetColumnValue(column, controller->table().Columns()));
}

QString TFSBridgeDataController::openedFromScreen() const
{
    GridScreen *owner = grid();
    Parent *node = owner ? owner->parentNode() : nullptr;
    return node && node->screen() ? node->screen()->id() : QString();
}

// Uses this controller's own table columns. A missing grid, or a selected row that is not a
// ResponseRow, gives an invalid QVariant rather than the empty text.
QVariant TFSBridgeDataController::selectedValue(const QString &column) const
{
    GridScreen *owner = grid();
    const QVariant row = owner ? getRowData(owner->selectedRow()) : QVariant();
    if (row.metaType() != QMetaType::fromType<ResponseRow>())
        return {};
    return row.value<ResponseRow>().GetColumnValue(column, table().Columns());
}

QVariant TFSBridgeDataController::collection() const
{
    return chainValue(SCREEN_TFS_COLLECTION_ID, TFS_ID);
}

QVariant TFSBridgeDataController::project() const
{
    return chainValue(SCREEN_TFS_PROJECT_ID, TFS_NAME);
}

// Only the source-control screen picks an image per row. A row whose item-type column equals the
// folder constant gets one image; any other row, including one that is not a ResponseRow, gets the
// other.
QString TFSBridgeDataController::getDynamicImage(qint64 index)
{
    ScreenData *screen = shownScreen();
    if (!screen)
        return QString();
    if (screen->id() != SCREEN_TFS_SOURCE_CONTROL_ID)
        return screen->image();
    const QVariant row = getRowData(index);
    const bool folder = row.metaType() == QMetaType::fromType<ResponseRow>()
        && row.value<ResponseRow>().GetColumnValue(TFS_ITEM_TYPE, table().Columns()).toString()
            == TFS_FOLDER;
    return folder ? QStringLiteral("adbuiltin") : QStringLiteral("workitems");
}

QVariantList TFSBridgeDataController::sourceControlParameters()
{
    // In a nested folder the folder that was opened; at the top the
    // project's root.
    if (openedFromScreen() == SCREEN_TFS_SOURCE_CONTROL_ID)
        return { collection(), openedRowValue(TFS_SERVER_ITEM) };
    // Example: project "Alpha" gives the path "$/Alpha".
    return { collection(), QStringLiteral("$/") + Strings::getString(project()) };
}

QVariantList TFSBridgeDataController::queryParameters()
{
    // The opened row's path is used only when this screen was opened from the query screen; from
    // anywhere else the list still carries an empty third entry.
    const QVariant path = openedFromScreen() == SCREEN_TFS_QUERY_ID ? openedRowValue(TFS_PATH)
                                                                    : QStringLiteral("");
    return { collection(), project(), path };
}

QVariantList TFSBridgeDataController::executeQueryParameters()
{
    // The query id comes from the row selected on the query screen further up the path.
    return { collection(), chainValue(SCREEN_TFS_QUERY_ID, TFS_ID) };
}

QVariantList TFSBridgeDataController::buildDetailParameters()
{
    return { collection(), project(), chainValue(SCREEN_TFS_BUILD_ID, TFS_NAME) };
}

QVariantList TFSBridgeDataController::buildChangesetParameters()
{
    return { collection(), project(), chainValue(SCREEN_TFS_BUILD_ID, TFS_NAME),
        chainValue(SCREEN_TFS_BUILD_DETAIL_ID, TFS_NUMBER) };
}

QVariantList TFSBridgeDataController::changesParameters()
{
    // The id is the opened row's, whatever screen that row was on; the next two builders read it
    // the same way.
    return { collection(), openedRowValue(TFS_ID) };
}

QVariantList TFSBridgeDataController::changesetWorkItemParameters()
{
    return { collection(), openedRowValue(TFS_ID) };
}

QVariantList TFSBridgeDataController::workitemChangesetParameters()
{
    return { collection(), openedRowValue(TFS_ID) };
}

QVariantList TFSBridgeDataController::pendingChangesParameters()
{
    return { collection(), project(), chainValue(SCREEN_TFS_PENDINGSET_ID, TFS_NAME) };
}

QVariantList TFSBridgeDataController::labelItemsParameters()
{
    return { collection(), project(), chainValue(SCREEN_TFS_LABEL_ID, TFS_NAME) };
}

QVariantList TFSBridgeDataController::shelvesetParameters()
{
    // Only the collection comes from the path; the other two entries are always the empty text.
    return { collection(), QStringLiteral(""), QStringLiteral("") };
}

QString TFSBridgeDataController::fileOrFolder(const QString &folderScreen, bool sourceSegue)
{
    // A folder returns folderScreen as given, and the callers that pass the empty text make a
    // folder lead nowhere. The segue is changed only on the file branch.
    if (selectedValue(TFS_ITEM_TYPE).toString() == TFS_FOLDER)
        return folderScreen;
    // The segue holds for this one navigation: the framework restores it.
    if (ScreenData *screen = shownScreen(); screen && sourceSegue)
        screen->setToSegue(SEGUE_TFS_SOURCE);
    return SCREEN_TFS_SOURCE_ID;
}

QString TFSBridgeDataController::queryChildScreen()
{
    // Anything that is not a folder runs the query; a folder opens the shown screen's own child
    // screen.
    if (selectedValue(TFS_TYPE).toString() != TFS_FOLDER)
        return SCREEN_TFS_EXECUTE_QUERY_ID;
    ScreenData *screen = shownScreen();
    return screen ? screen->childscreen() : QString();
}

QString TFSBridgeDataController::sourceControlChildScreen()
{
    // Here a folder nests into another source-control screen, and a file opens in the viewer
    // through the source segue.
    return fileOrFolder(SCREEN_TFS_SOURCE_CONTROL_ID, true);
}

QString TFSBridgeDataController::changesChildScreen()
{
    // Changes and label items pass no folder screen and keep the screen's own segue for files.
    return fileOrFolder(QString(), false);
}

QString TFSBridgeDataController::labelItemsChildScreen()
{
    return fileOrFolder(QString(), false);
}

QString TFSBridgeDataController::shelvesetChangeseChildScreen()
{
    // Shelveset changes send folders nowhere but switch files to the source segue.
    return fileOrFolder(QString(), true);
}

bool TFSBridgeDataController::isScreen(const QString &id) const
{
    ScreenData *screen = shownScreen();
    return screen && screen->id() == id;
}

void TFSBridgeDataController::send(const QString &type, const QString &method,
    const QVariantList &parameters, const std::function<void(const QString &)> &onSuccess)
{
    QVariantList list = parameters;
    // The grid's view controller is the call's delegate when it implements BridgeCallerProtocol;
    // otherwise a null delegate is passed.
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    BridgeCaller::InvokeAppSingle(TFSScreenFactory::screenTable().serviceType(type), method, list,
        delegate, this, [onSuccess](const BridgeResponsePtr &response) {
            // onSuccess runs only for a successful single reply and gets that reply's first row as
            // text; a missing or failed reply calls nothing here.
            const SingleResponse *reply = response ? response->singleResponse() : nullptr;
            if (reply && reply->Success())
                onSuccess(Strings::getString(reply->Rows().value(0)));
        });
}

// --- builds

void TFSBridgeDataController::startTouched(QObject *)
{
    // Queuing needs the build list with a row selected; queueBuild reads the build's name from
    // that selection later.
    if (!isScreen(SCREEN_TFS_BUILD_ID) || !isRowSelected())
        return;
    askConfirmation(tr("Queue the build?"), BUTTON_START);
}

void TFSBridgeDataController::stopTouched(QObject *)
{
    // Stopping works only on the build detail screen, where the selected row supplies the build
    // number.
    if (!isScreen(SCREEN_TFS_BUILD_DETAIL_ID) || !isRowSelected())
        return;
    askConfirmation(tr("Stop the build?"), BUTTON_STOP);
}

void TFSBridgeDataController::queueBuild()
{
    // Queuing only shows the reply's message; the list is not refreshed.
    send(QStringLiteral("TFS.Build"), QStringLiteral("QueueBuild"),
        { collection(), project(), chainValue(SCREEN_TFS_BUILD_ID, TFS_NAME) },
        [](const QString &message) { MessageHelper::ShowMessage(message, false); });
}

void TFSBridgeDataController::stopBuild()
{
    // The reply may arrive after this controller is gone. The guard then skips the refresh, but
    // the message is still shown.
    QPointer<TFSBridgeDataController> self(this);
    send(QStringLiteral("TFS.Build"), QStringLiteral("StopBuild"),
        { collection(), project(), chainValue(SCREEN_TFS_BUILD_ID, TFS_NAME),
            chainValue(SCREEN_TFS_BUILD_DETAIL_ID, TFS_NUMBER) },
        [self](const QString &message) {
            MessageHelper::ShowMessage(message, false);
            if (self)
                self->refreshView();
        });
}

// --- history and notes

void TFSBridgeDataController::openRelated(const QString &destination)
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    // Nothing happens without a grid, a shown screen or a destination; a screen missing from the
    // callers' tables arrives here with the empty destination.
    if (!owner || !screen || destination.isEmpty())
        return;
    owner->performSegueToScreen(screen->toSegue(), destination, viewController());
}

void TFSBridgeDataController::historyTouched(QObject *)
{
    if (!isRowSelected())
        return;
    // History leads from build details to the build's changesets, from the two work-item screens
    // to their changesets, and from source control to its history; any other screen maps to
    // nothing.
    static const QHash<QString, QString> destinations {
        { SCREEN_TFS_BUILD_DETAIL_ID, SCREEN_TFS_BUILD_CHANGESET_ID },
        { SCREEN_TFS_CHANGESET_WORKITEM_ID, SCREEN_TFS_WORKITEM_CHANGESET_ID },
        { SCREEN_TFS_BUILD_WORKITEM_ID, SCREEN_TFS_WORKITEM_CHANGESET_ID },
        { SCREEN_TFS_SOURCE_CONTROL_ID, SCREEN_TFS_SOURCECONTROL_HISTORY_ID },
    };
    ScreenData *screen = shownScreen();
    openRelated(screen ? destinations.value(screen->id()) : QString());
}

void TFSBridgeDataController::noteTouched(QObject *)
{
    if (!isRowSelected())
        return;
    // Notes lead from the build-changeset, work-item-changeset and history screens to the
    // changeset's work items, and from build details to the build's work items.
    static const QHash<QString, QString> destinations {
        { SCREEN_TFS_BUILD_CHANGESET_ID, SCREEN_TFS_CHANGESET_WORKITEM_ID },
        { SCREEN_TFS_BUILD_DETAIL_ID, SCREEN_TFS_BUILD_WORKITEM_ID },
        { SCREEN_TFS_WORKITEM_CHANGESET_ID, SCREEN_TFS_CHANGESET_WORKITEM_ID },
        { SCREEN_TFS_SOURCECONTROL_HISTORY_ID, SCREEN_TFS_CHANGESET_WORKITEM_ID },
    };
    ScreenData *screen = shownScreen();
    openRelated(screen ? destinations.value(screen->id()) : QString());
}

// --- pending changes

void TFSBridgeDataController::undoTouched(QObject *)
{
    if (isRowSelected())
        ShowActionAlertView(BUTTON_UNDO);
}

void TFSBridgeDataController::unlockTouched(QObject *)
{
    if (isRowSelected())
        ShowActionAlertView(BUTTON_UNLOCK);
}

void TFSBridgeDataController::ShowActionAlertView(int code)
{
    // Codes other than undo and unlock are ignored, so no confirmation is asked for them.
    if (code != BUTTON_UNDO && code != BUTTON_UNLOCK)
        return;
    askConfirmation(code == BUTTON_UNDO ? LocalizedStrings::UndoSelectedItem()
                                        : LocalizedStrings::UnlockSelectedItem(),
        code);
}

void TFSBridgeDataController::UndoUnlock(int code)
{
    const QVariant pendingSet = chainValue(SCREEN_TFS_PENDINGSET_ID, TFS_NAME);
    // The lock flag comes from the row selected on the pending-change screen, searched from a null
    // parent node rather than from this grid up.
    const bool locked = isLocked(
        getColumnValueInScreen(SCREEN_TFS_PENDINGSET_CHANGES_ID, TFS_IS_LOCKED, nullptr));
    // Unlocking an item that is not locked only shows a message and sends nothing; an undo is sent
    // whatever the flag says.
    if (code == BUTTON_UNLOCK && !locked) {
        MessageHelper::ShowMessage(LocalizedStrings::ItemNotLocked(), false);
        return;
    }
    // Both actions call the same Unlock method, with a fourth parameter of "S" for undo and "N"
    // for unlock. Success shows a fixed message and does not refresh.
    send(QStringLiteral("TFS.Server"), QStringLiteral("Unlock"),
        { collection(), pendingSet, chainValue(SCREEN_TFS_PENDINGSET_CHANGES_ID, TFS_SERVER_ITEM),
            code == BUTTON_UNDO ? QStringLiteral("S") : QStringLiteral("N") },
        [](const QString &) {
            MessageHelper::ShowMessage(LocalizedStrings::OperationSuccessful(), false);
        });
}

// --- workspaces

void TFSBridgeDataController::deleteWorkspace()
{
    QPointer<TFSBridgeDataController> self(this);
    // reloadWith builds a reply callback that shows the given message and refreshes the list if
    // this controller still exists.
    const auto reloadWith = [self](const QString &message) {
        return [self, message](const QString &) {
            MessageHelper::ShowMessage(message, false);
            if (self)
                self->refreshView();
        };
    };
    const QString &workspaces = SCREEN_TFS_WORKSPACE_ID;
    // The workspace's name, owner and computer come from the row selected on the workspace screen,
    // whether that is this screen or one further up.
    const QVariantList workspace { collection(), chainValue(workspaces, TFS_NAME),
        chainValue(workspaces, TFS_OWNER_NAME), chainValue(workspaces, TFS_COMPUTER) };
    if (isScreen(workspaces)) {
        send(QStringLiteral("TFS.Server"), QStringLiteral("DeleteWorkSpace"), workspace,
            reloadWith(LocalizedStrings::WorkspaceDeleted()));
    } else if (isScreen(SCREEN_TFS_WORKSPACE_MAPPING_ID)) {
        // Deleting a mapping sends the same four values plus the mapping's server item.
        send(QStringLiteral("TFS.Server"), QStringLiteral("DeleteWorkSpaceMapping"),
            workspace
                + QVariantList { chainValue(SCREEN_TFS_WORKSPACE_MAPPING_ID, TFS_SERVER_ITEM) },
            reloadWith(LocalizedStrings::WorkspaceMappingDeleted()));
    }
    // This refresh runs at once, before either reply arrives; on any other screen nothing is sent
    // and only this refresh happens.
    refreshView();
}

void TFSBridgeDataController::confirmed(int code)
{
    // Any other code is ignored.
    switch (code) {
    case BUTTON_DELETE:
        // A workspace or mapping lives on the server: no stored row goes.
        deleteWorkspace();
        break;
    case BUTTON_START:
        queueBuild();
        break;
    case BUTTON_STOP:
        stopBuild();
        break;
    case BUTTON_UNLOCK:
    case BUTTON_UNDO:
        UndoUnlock(code);
        break;
    default:
        break;
    }
}

// --- work items

void TFSBridgeDataController::addRow()
{
    // Add and edit share one path; the mode comes from the last clicked button, not from which of
    // these two ran.
    showWorkItemScreen();
}

void TFSBridgeDataController::editRow()
{
    showWorkItemScreen();
}

void TFSBridgeDataController::showWorkItemScreen()
{
    ScreenData *screen = shownScreen();
    GridScreen *owner = grid();
    // Outside the four work-item screens, add and edit do nothing.
    if (!screen || !owner || !workItemScreens().contains(screen->id()))
        return;
    WorkItem item;
    // Only the edit button counts as editing; any other last button, add included, builds a new
    // item.
    const bool editing = lastClickedButton() == BUTTON_EDIT;
    if (editing) {
        // Each of the ten columns is written to the WorkItem property of the same name through the
        // meta-object; a column the selected row lacks leaves that property unset.
        for (const char *field : { "Id", "Title", "Description", "AreaPath", "IterationPath",
                 "State", "Reason", "AssignedTo", "Type", "Project" }) {
            const QString name = QString::fromLatin1(field);
            const int index = WorkItem::staticMetaObject.indexOfProperty(field);
            WorkItem::staticMetaObject.property(index).writeOnGadget(
                &item, fieldOf(selectedValue(name)));
        }
    } else {
        // A new item starts with the project name as its project, area path and iteration path;
        // project "Alpha" gives "Alpha" for all three.
        const QString name = Strings::getString(project());
        item.setProject(name);
        item.setAreaPath(name);
        item.setIterationPath(name);
    }
    const QString empty = QStringLiteral("");
    // The look-ups are asked for with the item's type, state and reason when editing, and with the
    // empty text for each when adding.
    WorkItemLookups::Item asked { collection(), project(), editing ? item.Type() : empty,
        editing ? item.State() : empty, editing ? item.Reason() : empty };
    QPointer<TFSBridgeDataController> self(this);
    // The item is captured by value; the form opens only if this controller and its grid still
    // exist when the look-ups answer.
    m_lookups->fetch(asked, dynamic_cast<BridgeCallerProtocol *>(viewController()), [self, item] {
        if (GridScreen *shown = self ? self->grid() : nullptr)
            shown->ShowDetail(QVariant::fromValue(item));
    });
}

QStringList TFSBridgeDataController::validationMessages(const WorkItem &item)
{
    const QString none = LocalizedStrings::None();
    // A choice counts only when it is non-empty and differs from the localized None text; the
    // title and description need only be non-empty. Example: a type of None and an empty title
    // give two messages, the type's first.
    const auto chosen
        = [&none](const QString &value) { return !value.isEmpty() && value != none; };
    QStringList problems;
    if (!chosen(item.Type()))
        problems.append(LocalizedStrings::WorkItemTypeInvalid());
    if (item.Title().isEmpty())
        problems.append(LocalizedStrings::TitleInvalid());
    if (item.Description().isEmpty())
        problems.append(LocalizedStrings::DescriptionInvalid());
    if (!chosen(item.AssignedTo()))
        problems.append(LocalizedStrings::AssignedToInvalid());
    if (!chosen(item.State()))
        problems.append(LocalizedStrings::StateIsInvalid());
    if (!chosen(item.Reason()))
        problems.append(LocalizedStrings::ReasonIsInvalid());
    return problems;
}

bool TFSBridgeDataController::saveRow(const QVariant &record, QObject *sender)
{
    // Anything that is not a WorkItem is refused without a message.
    if (record.metaType() != QMetaType::fromType<WorkItem>())
        return false;
    const WorkItem item = record.value<WorkItem>();
    const QStringList problems = validationMessages(item);
    if (!problems.isEmpty()) {
        MessageHelper::ShowMultipleMessage(problems, false);
        return false;
    }
    // Create only when the last button was add; any other button, edit included, sends an update.
    const QString method = lastClickedButton() == BUTTON_ADD ? QStringLiteral("CreateWorkItem")
                                                             : QStringLiteral("UpdateWorkItem");
    QVariantList parameters { collection(), QVariant::fromValue(item) };
    // The form is the call's delegate and is guarded because it may close before the reply.
    // afterSave runs only on a successful reply, after the reply's first row is shown.
    QPointer<QuickDetailViewController> form = qobject_cast<QuickDetailViewController *>(sender);
    BridgeCaller::InvokeAppSingle(
        TFSScreenFactory::screenTable().serviceType(QStringLiteral("TFS.WorkItem")), method,
        parameters, dynamic_cast<BridgeCallerProtocol *>(sender), this,
        [form](const BridgeResponsePtr &response) {
            const SingleResponse *reply = response ? response->singleResponse() : nullptr;
            if (!reply || !reply->Success())
                return;
            MessageHelper::ShowMessage(Strings::getString(reply->Rows().value(0)), false);
            if (form)
                form->afterSave();
        });
    // True means the work item was sent, not saved: the reply arrives later.
    return true;
}
