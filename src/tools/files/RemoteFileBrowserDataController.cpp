/*
 * Drives one level of the remote file dialog from the rows the bridge returns: it reads a row's
 * columns, picks its icon, and turns taps into opening a folder, ending the dialog with a file, or
 * sending a file-service call. A level's folder comes from the grid's parent node, the row tapped
 * on the level above, read with that level's own table columns. A level with no parent node is the
 * first level, where the dialog's start folder is listed and nothing can be made or saved. Rename
 * keeps the selected row in m_renamedRow from editRow until the form's Save reaches renameItem, so
 * editRow must run first. Adding, renaming and deleting all go out through callFileService, whose
 * successful reply either closes the form or lists the level again.
 */
#include "tools/files/RemoteFileBrowserDataController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeCallerProtocol.h"
#include "bridge/BridgeResponse.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "screens/ButtonCode.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "tools/files/FileBrowserSupport.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/grids/FileBrowserViewController.h"

#include <QLineEdit>
#include <QPointer>

namespace {

// Applied to paths and the name pattern; typed names are sent as they stand.
QString text(const QString &value)
{
    // An absent value goes to the bridge as an empty text, never as null.
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

RemoteFileBrowserDataController::RemoteFileBrowserDataController(QObject *parent)
    : TableDataController(parent)
{
}

QString RemoteFileBrowserDataController::serviceType()
{
    return QStringLiteral("Hollin.Service.FileManager");
}

FileBrowserViewController *RemoteFileBrowserDataController::fileBrowserViewController() const
{
    return FileBrowserSupport::dialogOf(this);
}

bool RemoteFileBrowserDataController::isFirstLevel() const
{
    // A controller without a grid also counts as the first level, so the calls that need a folder
    // refuse instead of reading a missing parent.
    GridScreen *owner = grid();
    return !owner || !owner->parentNode();
}

QString RemoteFileBrowserDataController::columnOf(const QVariant &row, const QString &column) const
{
    // Any other value, an invalid QVariant included, reads as an empty column, so callers can
    // compare with "File" without checking the row first.
    if (row.metaType() != QMetaType::fromType<ResponseRow>())
        return QString();
    // Columns are found by name in this level's table; a missing or null cell also reads as empty.
    const QVariant value = row.value<ResponseRow>().GetColumnValue(column, table().Columns());
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

QString RemoteFileBrowserDataController::fileFlagOf(const QVariant &row) const
{
    // Example: Type "File" gives "Yes"; any other Type, or none, gives an empty text, which
    // editRow reads as a folder.
    return columnOf(row, QStringLiteral("Type")) == QLatin1String("File") ? QStringLiteral("Yes")
                                                                          : QStringLiteral("");
}

QVariant RemoteFileBrowserDataController::openedRow() const
{
    GridScreen *owner = grid();
    return owner && owner->parentNode() ? owner->parentNode()->data() : QVariant();
}

QString RemoteFileBrowserDataController::openedColumn(const QString &column) const
{
    GridScreen *owner = grid();
    Parent *node = owner ? owner->parentNode() : nullptr;
    // The opened row came from the level above, so its columns are resolved against that level's
    // table, not this one; with no parent controller or no bridge row every column is empty.
    const BaseDataController *above = node ? node->dataController() : nullptr;
    const QVariant row = node ? node->data() : QVariant();
    if (!above || row.metaType() != QMetaType::fromType<ResponseRow>())
        return QString();
    const QVariant value
        = row.value<ResponseRow>().GetColumnValue(column, above->table().Columns());
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

QVariantList RemoteFileBrowserDataController::fileBrowserParameters()
{
    FileBrowserViewController *dialog = fileBrowserViewController();
    const QString pattern = dialog ? dialog->defaultFileName() : QString();
    // Example: on the first level with no start folder the listing gets ["", pattern]; one level
    // down it gets the opened row's Path and the same pattern.
    const QString path = isFirstLevel() ? (dialog ? dialog->startupDir() : QString())
                                        : openedColumn(QStringLiteral("Path"));
    return { text(path), text(pattern) };
}

std::optional<GMGridData> RemoteFileBrowserDataController::getGMGridData(qint64 index)
{
    std::optional<GMGridData> cell = TableDataController::getGMGridData(index);
    // The base cell gets this row's icon; when there is no cell there is nothing to decorate.
    if (cell)
        cell->setImage(getDynamicImage(index));
    return cell;
}

QString RemoteFileBrowserDataController::getDynamicImage(qint64 index)
{
    return columnOf(getRowData(index), QStringLiteral("Type")) == QLatin1String("File")
        ? QStringLiteral("workitems")
        : QStringLiteral("adbuiltin");
}

void RemoteFileBrowserDataController::tapOnDisclosure(qint64 index)
{
    FileBrowserViewController *dialog = fileBrowserViewController();
    const QVariant row = getRowData(index);
    // No dialog, or no valid row at the index: the tap does nothing.
    if (!dialog || !row.isValid())
        return;
    if (columnOf(row, QStringLiteral("Type")) == QLatin1String("File")) {
        // A file ends the dialog at once with a FileInfo built from the row's Name and Path,
        // marked as not a folder.
        FileInfo file(
            columnOf(row, QStringLiteral("Name")), false, columnOf(row, QStringLiteral("Path")));
        closeFileBrowse(file);
        return;
    }
    // Any other type is a folder or drive: it is selected, then opened as the next level of the
    // remote browser screen.
    dialog->setSelectedRow(index);
    dialog->openFolder(SCREEN_REMOTE_FILE_BROWSER, true);
}

void RemoteFileBrowserDataController::closeFileBrowse(const FileInfo &file)
{
    // Without a dialog the file goes nowhere.
    if (FileBrowserViewController *dialog = fileBrowserViewController())
        dialog->completeFileBrowse(file);
}

void RemoteFileBrowserDataController::saveTouched(QObject *)
{
    FileBrowserViewController *dialog = fileBrowserViewController();
    const QString name = dialog ? dialog->fileName()->text() : QString();
    // The name is checked before the level, so an unusable name is reported even on the first
    // level.
    if (!Paths::isPlainWindowsFileName(name)) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidFileName(), false);
        return;
    }
    if (isFirstLevel()) {
        MessageHelper::ShowMessage(LocalizedStrings::NoDrive(), false);
        return;
    }
    // The opened row, as a folder with its Name and Path, becomes the parent of a file under the
    // typed name, which the delegate receives.
    FileInfo folder(
        openedColumn(QStringLiteral("Name")), true, openedColumn(QStringLiteral("Path")));
    FileInfo file(name, false);
    file.setParent(folder);
    closeFileBrowse(file);
}

void RemoteFileBrowserDataController::addRow()
{
    if (isFirstLevel()) {
        MessageHelper::ShowMessage(LocalizedStrings::NoDrive(), false);
        return;
    }
    // A folder item with an empty name opens the detail form for a new folder; the form's Save
    // comes back through saveRow.
    if (GridScreen *owner = grid())
        owner->ShowDetail(QVariant::fromValue(FileInfo(QStringLiteral(""), true)));
}

void RemoteFileBrowserDataController::editRow()
{
    FileBrowserViewController *dialog = fileBrowserViewController();
    ScreenData *screen = shownScreen();
    if (!dialog || !screen)
        return;
    const QMetaObject *form = screen->detailViewController();
    // Rename needs a detail form class that resolves; otherwise a FormException names the class
    // that could not be shown.
    if (!form)
        throw Exception(QStringLiteral("FormException"),
            LocalizedStrings::FormNotShown(screen->detailViewControllerClass().name()));
    // Kept because the form's Save reaches renameItem later, and that call takes the old Path and
    // the file flag from this row, not from whatever is selected then.
    m_renamedRow = getRowData(dialog->selectedRow());
    // An empty file flag makes the item a folder.
    const FileInfo item(columnOf(m_renamedRow, QStringLiteral("Name")),
        fileFlagOf(m_renamedRow).isEmpty(), columnOf(m_renamedRow, QStringLiteral("Path")));
    dialog->ShowDetail(QVariant::fromValue(item), form, LocalizedStrings::RenameItem());
}

bool RemoteFileBrowserDataController::saveRow(const QVariant &record, QObject *sender)
{
    // The last clicked button decides the call; any other button sends nothing and answers false.
    if (lastClickedButton() == BUTTON_ADD)
        return addItem(record, sender);
    if (lastClickedButton() == BUTTON_EDIT)
        return renameItem(record, sender);
    return false;
}

bool RemoteFileBrowserDataController::addItem(const QVariant &record, QObject *sender)
{
    const QString name = FileBrowserSupport::nameOf(record);
    if (!Paths::isPlainWindowsFileName(name)) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidDirectory(), false);
        return false;
    }
    // The new folder goes into the opened folder as [its Path, the name]; true only means the call
    // went out, and the reply decides what follows.
    callFileService(QStringLiteral("CreateDirectory"),
        { text(openedColumn(QStringLiteral("Path"))), name }, sender);
    return true;
}

bool RemoteFileBrowserDataController::renameItem(const QVariant &record, QObject *sender)
{
    const QString name = FileBrowserSupport::nameOf(record);
    if (!Paths::isPlainWindowsFileName(name)) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidName(), false);
        return false;
    }
    // [old path, new name, "Yes" or empty], all from the row kept by editRow except the typed
    // name.
    const QVariantList parameters
        = { text(columnOf(m_renamedRow, QStringLiteral("Path"))), name, fileFlagOf(m_renamedRow) };
    callFileService(QStringLiteral("Rename"), parameters, sender);
    return true;
}

bool RemoteFileBrowserDataController::deleteRow()
{
    GridScreen *owner = grid();
    const QVariant row = owner ? getRowData(owner->selectedRow()) : QVariant();
    // No grid or no valid selected row: no call.
    if (!row.isValid())
        return false;
    // Sent without a form, so a successful reply lists the level again; false is answered either
    // way.
    callFileService(QStringLiteral("Delete"),
        { text(columnOf(row, QStringLiteral("Path"))), fileFlagOf(row) }, nullptr);
    return false;
}

QString RemoteFileBrowserDataController::deleteMessage()
{
    GridScreen *owner = grid();
    const QVariant row = owner ? getRowData(owner->selectedRow()) : QVariant();
    // With no row the name in the message is empty.
    return LocalizedStrings::Delete(columnOf(row, QStringLiteral("Name")));
}

void RemoteFileBrowserDataController::homeTouched(QObject *)
{
    FileBrowserViewController *dialog = fileBrowserViewController();
    QObject *delegate = dialog ? dialog->fileBrowserDelegateObject() : nullptr;
    if (!delegate)
        return;
    // The delegate is asked first; only when invoking dismissPopup on it fails is the screen of a
    // data-controller delegate asked.
    if (!DataControllerPtotocol::invoke(delegate, "dismissPopup")) {
        // A data controller's dialog is shown by its screen.
        if (auto *controller = qobject_cast<BaseDataController *>(delegate))
            if (QObject *screen = controller->viewController())
                DataControllerPtotocol::invoke(screen, "dismissPopup");
    }
}

void RemoteFileBrowserDataController::callFileService(
    const QString &method, QVariantList parameters, QObject *form)
{
    // Only a view controller that implements BridgeCallerProtocol is passed as the bridge
    // delegate; otherwise null is passed.
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    // The QPointer lets the reply see a form deleted in the meantime; withForm is taken now
    // because that pointer may read as null by then.
    QPointer<QObject> sender(form);
    const bool withForm = form != nullptr;
    // Bound to this controller: a reply after its screen has gone is dropped.
    BridgeCaller::InvokeAppSingle(
        serviceType(), method, parameters, delegate, this,
        [this, sender, withForm](const BridgeResponsePtr &response) {
            const SingleResponse *reply = response ? response->singleResponse() : nullptr;
            // A refusal has been shown by the bridge client.
            if (!reply || !reply->Success())
                return;
            // A success without rows has no message to show, so it is reported instead.
            if (reply->Rows().isEmpty()) {
                MessageHelper::ShowMessage(LocalizedStrings::ReplyWithoutRows(), true);
                return;
            }
            // The first row is the service's message to the user.
            MessageHelper::ShowMessage(reply->Rows().constFirst().toString(), false);
            if (withForm) {
                FileBrowserSupport::afterSave(sender);
            } else if (GridScreen *owner = grid()) {
                owner->refreshView();
            }
        },
        QVariant(0));
}
