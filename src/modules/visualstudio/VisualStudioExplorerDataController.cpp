/*
 * Serves each level of the solution explorer: the root level's call takes the solution path, and
 * deeper levels take the Id of the node opened above them. Rows are ResponseRow variants that
 * valueOf reads through this level's table columns. A tap on a file opens it through the host
 * VisualStudioViewController, while other nodes open a deeper level. Adds and renames go through a
 * name form: showNameForm records the pending Operation and saveRow sends the matching bridge
 * call. The reply handler in send then clears the operation, remembers the name so
 * determineSelectedRow can select it after the reload, and finishes the form or refreshes the
 * level.
 */
#include "modules/visualstudio/VisualStudioExplorerDataController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeResponse.h"
#include "bridge/ResponseRow.h"
#include "bridge/SingleResponse.h"
#include "modules/visualstudio/VisualStudioExplorerViewController.h"
#include "modules/visualstudio/VisualStudioKind.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "screens/ButtonCode.h"
#include "screens/Parent.h"
#include "tools/files/FileBrowserSupport.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/forms/DirectoryDetailViewController.h"

#include <QPointer>

namespace {

const QString Id = QStringLiteral("Id");
const QString Name = QStringLiteral("Name");
const QString Type = QStringLiteral("Type");

QString textOf(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

} // namespace

VisualStudioExplorerDataController::VisualStudioExplorerDataController(QObject *parent)
    : TableDataController(parent)
{
}

VisualStudioExplorerViewController *VisualStudioExplorerDataController::explorer() const
{
    return qobject_cast<VisualStudioExplorerViewController *>(viewController());
}

QVariant VisualStudioExplorerDataController::valueOf(
    const QVariant &row, const QString &column) const
{
    // Anything that is not a ResponseRow, such as an invalid variant, gives an invalid value,
    // which textOf turns into an empty string.
    if (row.metaType() != QMetaType::fromType<ResponseRow>())
        return QVariant();
    return row.value<ResponseRow>().GetColumnValue(column, table().Columns());
}

QVariantList VisualStudioExplorerDataController::explorerParameters()
{
    VisualStudioExplorerViewController *level = explorer();
    if (!level)
        return {};
    // Root: the solution's full name, or an empty string when no solution is set. Deeper levels:
    // the Id of the node this level was opened from.
    if (level->isRootLevel())
        return { level->solution() ? level->solution()->fullName() : QString() };
    return { textOf(level->openedValue(Id)) };
}

QString VisualStudioExplorerDataController::getDynamicImage(qint64 index)
{
    const QVariant row = getRowData(index);
    const QString image = textOf(valueOf(row, QStringLiteral("Image")));
    // An Image column from the server wins. Otherwise File and Reference rows get one icon, and
    // every other type, including an empty one, gets the other.
    if (!image.isEmpty())
        return image;
    const QString type = textOf(valueOf(row, Type));
    return type == QLatin1String("File") || type == QLatin1String("Reference")
        ? QStringLiteral("workitems")
        : QStringLiteral("adbuiltin");
}

std::optional<GMGridData> VisualStudioExplorerDataController::getGMGridData(qint64 index)
{
    const QVariant row = getRowData(index);
    // Rows that are not ResponseRows fall back to the base cell; otherwise the tile title is the
    // node's Name.
    if (row.metaType() != QMetaType::fromType<ResponseRow>())
        return TableDataController::getGMGridData(index);
    GMGridData data(row);
    data.setMenu(textOf(valueOf(row, Name)));
    data.setImage(getDynamicImage(index));
    return data;
}

void VisualStudioExplorerDataController::tapOnDisclosure(qint64 index)
{
    VisualStudioExplorerViewController *level = explorer();
    if (!level)
        return;
    // Selected first, so openTouched and openLevel act on this row.
    level->setSelectedRow(index);
    const QVariant row = getRowData(index);
    const QString type = textOf(valueOf(row, Type));
    // A File with no children opens as a file, while a File with a ChildCount above zero opens a
    // level like a folder. Reference nodes do neither.
    if (type == QLatin1String("File") && valueOf(row, QStringLiteral("ChildCount")).toInt() == 0) {
        openTouched(nullptr);
        return;
    }
    if (type == QLatin1String("Reference"))
        return;
    level->openLevel();
}

void VisualStudioExplorerDataController::openTouched(QObject *)
{
    VisualStudioExplorerViewController *level = explorer();
    if (!level || !isRowSelected())
        return;
    // Only File rows open; the host receives the row together with this level's columns so it can
    // read them.
    const QVariant row = getRowData(level->selectedRow());
    if (textOf(valueOf(row, Type)) != QLatin1String("File"))
        return;
    if (VisualStudioViewController *host = level->delegate())
        host->openFile(row, table().Columns());
}

void VisualStudioExplorerDataController::addTouched(QObject *)
{
    VisualStudioExplorerViewController *level = explorer();
    VisualStudioViewController *host = level ? level->delegate() : nullptr;
    if (host)
        level->showMenuPopup(host->explorerAddMenuItems(), BUTTON_ADD);
}

void VisualStudioExplorerDataController::editRow()
{
    VisualStudioExplorerViewController *level = explorer();
    if (!level)
        return;
    const QVariant row = getRowData(level->selectedRow());
    const QString type = textOf(valueOf(row, Type));
    // Reference and References nodes cannot be renamed.
    if (type == QLatin1String("Reference") || type == QLatin1String("References"))
        return;
    // Kept so that saveRow can send this row's Id after the form closes, whatever is selected by
    // then.
    m_renamedRow = row;
    showNameForm(Operation::Rename, LocalizedStrings::RenameItem(), textOf(valueOf(row, Name)));
}

bool VisualStudioExplorerDataController::canDelete()
{
    VisualStudioExplorerViewController *level = explorer();
    const QVariant row = level ? getRowData(level->selectedRow()) : QVariant();
    // Only the References node refuses deletion; any other type, or no row at all, passes.
    return textOf(valueOf(row, Type)) != QLatin1String("References");
}

QString VisualStudioExplorerDataController::deleteMessage()
{
    VisualStudioExplorerViewController *level = explorer();
    const QVariant row = level ? getRowData(level->selectedRow()) : QVariant();
    return LocalizedStrings::Delete(textOf(valueOf(row, Name)));
}

bool VisualStudioExplorerDataController::deleteRow()
{
    VisualStudioExplorerViewController *level = explorer();
    const QVariant row = level ? getRowData(level->selectedRow()) : QVariant();
    if (!row.isValid())
        return false;
    // Sent without a form, so a successful reply refreshes the level. false is returned at once
    // because the removal happens only after the reply.
    send(QStringLiteral("DeleteItem"), { textOf(valueOf(row, Id)) }, QString(), nullptr);
    return false;
}

qint64 VisualStudioExplorerDataController::determineSelectedRow()
{
    // Read once and cleared, so only the reload straight after a successful add or rename selects
    // the row. Matching is by tile title, and the first row with that name wins.
    const QString added = m_lastAddedItem;
    m_lastAddedItem.clear();
    if (added.isEmpty())
        return -1;
    for (qint64 i = 0; i < qint64(count()); ++i) {
        const std::optional<GMGridData> data = getGMGridData(i);
        if (data && data->Menu() == added)
            return i;
    }
    return -1;
}

void VisualStudioExplorerDataController::showNameForm(
    Operation operation, const QString &title, const QString &name)
{
    VisualStudioExplorerViewController *level = explorer();
    if (!level)
        return;
    // Fixed here and read back by saveRow.
    m_pending = operation;
    // A rename is its own operation: a menu choice left from a form that was
    // closed unsaved must not come back with it.
    if (operation == Operation::Rename) {
        if (VisualStudioViewController *host = level->delegate())
            host->setLastClickedMenuItem(nullptr);
    }
    // The form edits a FileInfo built from the given name, which is empty for adds.
    level->ShowDetail(QVariant::fromValue(FileInfo(name, false)),
        &DirectoryDetailViewController::staticMetaObject, title);
}

QString VisualStudioExplorerDataController::container() const
{
    VisualStudioExplorerViewController *level = explorer();
    // The root level has no opened node, so adds at the root send an empty container.
    return level && !level->isRootLevel() ? textOf(level->openedValue(Id)) : QString();
}

bool VisualStudioExplorerDataController::saveRow(const QVariant &record, QObject *sender)
{
    VisualStudioExplorerViewController *level = explorer();
    VisualStudioViewController *host = level ? level->delegate() : nullptr;
    const QString name = FileBrowserSupport::nameOf(record).trimmed();
    // Whitespace-only names count as empty and keep the form open.
    if (name.isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::NameInvalid(), false);
        return false;
    }
    // The template chosen in the host's add menu, used only by NewProject and AddItem: NewProject
    // sends it after the name, AddItem before it.
    const QString template_ = host ? host->lastSelectedTemplate() : QString();
    // Each case returns true once its call is sent, and the reply in send decides what happens to
    // the form. With no pending operation, nothing is sent.
    switch (m_pending) {
    case Operation::AddSolutionFolder:
        send(QStringLiteral("AddSolutionFolder"), { container(), name }, name, sender);
        return true;
    case Operation::AddFolder:
        send(QStringLiteral("AddFolder"), { container(), name }, name, sender);
        return true;
    case Operation::NewProject:
        send(QStringLiteral("NewProject"), { container(), name, template_ }, name, sender);
        return true;
    case Operation::AddItem:
        send(QStringLiteral("AddItem"), { container(), template_, name }, name, sender);
        return true;
    case Operation::Rename:
        // Sends the Id of the row stored by editRow.
        send(QStringLiteral("RenameItem"), { textOf(valueOf(m_renamedRow, Id)), name }, name,
            sender);
        return true;
    case Operation::None:
        break;
    }
    return false;
}

void VisualStudioExplorerDataController::send(
    const QString &method, const QVariantList &parameters, const QString &name, QObject *form)
{
    // The level's view controller becomes the bridge delegate when it implements the protocol;
    // otherwise null is passed.
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    // The form may close before the reply, so it is tracked through a guarded pointer; withForm
    // still records whether a form was given at all.
    QPointer<QObject> sender(form);
    const bool withForm = form != nullptr;
    QVariantList sent = parameters;
    // Bound to this controller: a reply after the level has gone is dropped.
    BridgeCaller::InvokeAppSingle(
        VisualStudioKind::service(), method, sent, delegate, this,
        [this, sender, withForm, name](const BridgeResponsePtr &response) {
            // A failed or missing reply leaves the pending operation and the form as they are, so
            // the user can save again.
            const SingleResponse *reply = response ? response->singleResponse() : nullptr;
            // A refusal has been shown by the bridge client; the form stays.
            if (!reply || !reply->Success())
                return;
            // When a successful reply has rows, its first row is shown as a message.
            if (!reply->Rows().isEmpty())
                MessageHelper::ShowMessage(reply->Rows().constFirst().toString(), false);
            VisualStudioExplorerViewController *level = explorer();
            // Form calls remember the name for reselection, clear the operation and the host's
            // menu choice, then let the form finish its save, or refresh the level when the form
            // is gone. A delete, which has no form, only refreshes.
            if (withForm) {
                m_lastAddedItem = name;
                m_pending = Operation::None;
                if (VisualStudioViewController *host = level ? level->delegate() : nullptr)
                    host->setLastClickedMenuItem(nullptr);
                if (sender)
                    FileBrowserSupport::afterSave(sender);
                else if (level)
                    level->refreshView();
            } else if (level) {
                level->refreshView();
            }
        },
        QVariant(0));
}
