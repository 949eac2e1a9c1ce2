/*
 * Base data controller for file dialogs, where each row is a FileInfo in a QVariant listed through
 * FileManager. The folder shown comes from the grid's parent node, falling back to Documents. Its
 * dialog is found through FileBrowserSupport. Disclosure taps either end the dialog through
 * openFile and closeFileBrowse or open a folder as the next screen. Subclasses change the folder
 * screen, the file action and the row contents through the virtual members.
 */
#include "tools/files/FileBrowserDataController.h"

#include "platform/Paths.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "screens/ScreenIdentifiers.h"
#include "tools/files/FileBrowserSupport.h"
#include "tools/files/FileManager.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/grids/FileBrowserViewController.h"

#include <QLineEdit>

FileBrowserDataController::FileBrowserDataController(QObject *parent)
    : TableDataController(parent)
{
}

FileBrowserViewController *FileBrowserDataController::fileBrowserViewController() const
{
    return FileBrowserSupport::dialogOf(this);
}

FileInfo FileBrowserDataController::openedFolder() const
{
    GridScreen *owner = grid();
    // Node data of any type other than FileInfo, or no node at all, means Documents.
    const QVariant data = owner && owner->parentNode() ? owner->parentNode()->data() : QVariant();
    if (data.metaType() == QMetaType::fromType<FileInfo>())
        return data.value<FileInfo>();
    return FileManager::getHomeDirectory();
}

FileInfo FileBrowserDataController::fileAt(qint64 index) const
{
    // QVariant::value gives a default FileInfo when the row is missing or of another type, and
    // callers treat its empty name as "no item".
    return getRowData(index).value<FileInfo>();
}

void FileBrowserDataController::loadData(Parent *node)
{
    // With no node, or a node not holding a FileInfo, the Documents folder is listed. getChilds
    // raises if the folder cannot be read.
    const QVariant data = node ? node->data() : QVariant();
    const QList<FileInfo> items = data.metaType() == QMetaType::fromType<FileInfo>()
        ? FileManager::getChilds(data.value<FileInfo>())
        : FileManager::getHomeDirectoryContents();
    QVariantList rows;
    rows.reserve(items.size());
    for (const FileInfo &item : items)
        rows.append(QVariant::fromValue(item));
    setRows(rows);
}

std::optional<GMGridData> FileBrowserDataController::getGMGridData(qint64 index)
{
    const QVariant row = getRowData(index);
    // An invalid row produces no cell.
    if (!row.isValid())
        return std::nullopt;
    GMGridData cell(row);
    cell.setMenu(row.value<FileInfo>().name());
    cell.setImage(getDynamicImage(index));
    return cell;
}

QString FileBrowserDataController::getDynamicImage(qint64 index)
{
    return fileAt(index).isDir() ? QStringLiteral("adbuiltin") : QStringLiteral("workitems");
}

QVariantList FileBrowserDataController::columnWidths()
{
    // There is one width, matching the single "Name" header.
    return { 200 };
}

QStringList FileBrowserDataController::columnHeaders()
{
    return { QStringLiteral("Name") };
}

QVariantList FileBrowserDataController::columnValues(qint64 index)
{
    return { fileAt(index).name() };
}

void FileBrowserDataController::searchData(const QString &text)
{
    filterRows(text, [text](const QVariant &row) {
        return containsIgnoringCaseAndDiacritics(row.value<FileInfo>().name(), text);
    });
}

void FileBrowserDataController::addRow()
{
    // The empty name marks a new folder. Its parent is recorded so that saveRow creates it in the
    // folder being listed.
    FileInfo folder(QStringLiteral(""), true);
    folder.setParent(openedFolder());
    if (GridScreen *owner = grid())
        owner->ShowDetail(QVariant::fromValue(folder));
}

bool FileBrowserDataController::saveRow(const QVariant &record, QObject *sender)
{
    const QString name = FileBrowserSupport::nameOf(record);
    const FileInfo given = record.value<FileInfo>();
    const FileInfo parent = given.hasParent() ? given.parent() : openedFolder();
    // isNameInside rejects names that are not plain and links that lead out of the parent folder.
    if (name.isEmpty() || !FileManager::isNameInside(parent.fullName(), name)) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidDirectory(), false);
        return false;
    }
    FileInfo folder(name, true);
    folder.setParent(parent);
    // createDirectory reports an existing name itself and raises if mkdir fails. A false return
    // keeps the form open.
    if (!FileManager::createDirectory(folder))
        return false;
    MessageHelper::ShowMessage(LocalizedStrings::FolderCreated(), false);
    FileBrowserSupport::afterSave(sender);
    return true;
}

bool FileBrowserDataController::deleteRow()
{
    GridScreen *owner = grid();
    if (!owner)
        return false;
    // With no selection, fileAt yields an empty item, and false is returned.
    FileInfo item = fileAt(owner->selectedRow());
    if (item.name().isEmpty())
        return false;
    FileManager::removeFileInfo(item);
    return true;
}

void FileBrowserDataController::tapOnDisclosure(qint64 index)
{
    const FileInfo item = fileAt(index);
    if (item.name().isEmpty())
        return;
    if (!item.isDir()) {
        // A file opens from whichever screen lists it: a dialog, or the
        // general browser's grid.
        openFile(item);
        return;
    }
    if (FileBrowserViewController *dialog = fileBrowserViewController()) {
        dialog->setSelectedRow(index);
        dialog->openFolder(folderScreen(), false);
        return;
    }
    // The general browser's grid opens the folder as its next screen, the
    // folder being the row the new screen's node holds.
    GridScreen *owner = grid();
    if (!owner || !viewController())
        return;
    owner->setSelectedRow(index);
    const QString segue = owner->createParent()->nextSegue();
    // The call is synchronous. invokeMethod does nothing if the view controller has no invokable
    // showScreen.
    QMetaObject::invokeMethod(viewController(), "showScreen", Qt::DirectConnection,
        Q_ARG(QString, folderScreen()), Q_ARG(QString, segue));
}

QString FileBrowserDataController::folderScreen() const
{
    return SCREEN_FILE_BROWSER;
}

void FileBrowserDataController::openFile(const FileInfo &file)
{
    closeFileBrowse(file);
}

std::optional<QString> FileBrowserDataController::typedName(const QString &folder) const
{
    FileBrowserViewController *dialog = fileBrowserViewController();
    // Without a dialog the name is empty, and it fails either check.
    const QString name = dialog ? dialog->fileName()->text() : QString();
    const bool valid
        = folder.isNull() ? Paths::isPlainFileName(name) : FileManager::isNameInside(folder, name);
    if (!valid) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidFileName(), false);
        return std::nullopt;
    }
    return name;
}

void FileBrowserDataController::saveTouched(QObject *)
{
    const FileInfo folder = openedFolder();
    // The name is checked against the listed folder's path, so names leading outside that folder
    // are refused.
    const std::optional<QString> name = typedName(folder.fullName());
    if (!name)
        return;
    FileInfo file(*name, false);
    file.setParent(folder);
    // The full path is built from the parent folder and the name.
    file.setFullName(FileManager::joinedPath(file));
    closeFileBrowse(file);
}

void FileBrowserDataController::closeFileBrowse(const FileInfo &file)
{
    // With no dialog found, nothing happens.
    if (FileBrowserViewController *dialog = fileBrowserViewController())
        dialog->closeFileBrowse(file);
}
