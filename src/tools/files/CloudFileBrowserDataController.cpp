/*
 * Lists cloud document names from the shared document store inside a file dialog. The first load
 * connects to the store's change signal, and every load asks the store to refresh. Each list that
 * arrives replaces the name rows and the parallel item list, re-applies any active search and
 * redraws the grid. Cells map a shown name back to its item through its position in the full list.
 * Deletion and save go through the store.
 */
#include "tools/files/CloudFileBrowserDataController.h"

#include "screens/GridScreen.h"
#include "utilities/CloudDocuments.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/grids/FileBrowserViewController.h"

CloudFileBrowserDataController::CloudFileBrowserDataController(QObject *parent)
    : FileBrowserDataController(parent)
{
}

QString CloudFileBrowserDataController::nameAt(qint64 index) const
{
    return getRowData(index).toString();
}

void CloudFileBrowserDataController::loadData(Parent *)
{
    // The store is fetched and connected only on the first load. Connecting again would deliver
    // each change notice twice.
    if (!m_iCloud) {
        m_iCloud = CloudDocumentStore::sharedInstance();
        m_metadataList.clear();
        connect(m_iCloud, &CloudDocumentStore::filesChanged, this,
            &CloudFileBrowserDataController::filesChanged);
    }
    // The refresh is asynchronous. Its result arrives through filesChanged.
    m_iCloud->updateFiles();
}

void CloudFileBrowserDataController::filesChanged(
    const QList<CloudFileItem> &items, const QStringList &names)
{
    // Rows and m_metadataList are kept in the same order, and getGMGridData relies on that to pair
    // a name with its item.
    QVariantList rows;
    rows.reserve(names.size());
    for (const QString &name : names)
        rows.append(name);
    setRows(rows);
    m_metadataList = items;
    // A search under way goes on over the new list.
    if (isSearchActive())
        setSearchRows(matching(m_searchText));
    GridScreen *owner = grid();
    if (!owner)
        return;
    // Example: with 5 new names, a selected row of 5 or more is reset to -1.
    if (owner->selectedRow() >= qint64(names.size()))
        owner->setSelectedRow(-1);
    owner->refreshGrid();
}

std::optional<GMGridData> CloudFileBrowserDataController::getGMGridData(qint64 index)
{
    const QString name = nameAt(index);
    if (name.isEmpty())
        return std::nullopt;
    // The item of the same place in the full list (a search keeps names only).
    const qsizetype full = rows().indexOf(name);
    // A name with no matching item still gets a cell, holding an invalid variant.
    GMGridData cell(full >= 0 && full < m_metadataList.size()
            ? QVariant::fromValue(m_metadataList.at(full))
            : QVariant());
    cell.setMenu(name);
    cell.setImage(getDynamicImage(index));
    return cell;
}

QString CloudFileBrowserDataController::getDynamicImage(qint64)
{
    return QStringLiteral("workitems");
}

QVariantList CloudFileBrowserDataController::columnValues(qint64 index)
{
    return { nameAt(index) };
}

QVariantList CloudFileBrowserDataController::matching(const QString &text) const
{
    QVariantList passing;
    for (const QVariant &row : rows()) {
        // Matching runs over the full rows, not the current search result.
        if (containsIgnoringCaseAndDiacritics(row.toString(), text))
            passing.append(row);
    }
    return passing;
}

void CloudFileBrowserDataController::searchData(const QString &text)
{
    // The text is kept so that filesChanged can filter a newly arrived list.
    m_searchText = text;
    filterRows(text, [text](const QVariant &row) {
        return containsIgnoringCaseAndDiacritics(row.toString(), text);
    });
}

bool CloudFileBrowserDataController::deleteRow()
{
    GridScreen *owner = grid();
    const QString name = owner ? nameAt(owner->selectedRow()) : QString();
    if (name.isEmpty())
        return false;
    owner->showHud();
    // The callback holds the screen weakly and does nothing if it is gone or is not a GridScreen.
    QPointer<QObject> screen = viewController();
    CloudDocuments::deleteDocument(
        name,
        [screen](const Error &) {
            auto *grid = dynamic_cast<GridScreen *>(screen.data());
            if (!grid)
                return;
            grid->hideHud();
            grid->setSelectedRow(-1);
        },
        m_iCloud);
    // False is returned whether or not the deletion was started.
    return false;
}

void CloudFileBrowserDataController::saveTouched(QObject *)
{
    // A null folder makes typedName check only for a plain file name.
    const std::optional<QString> name = typedName(QString());
    if (!name)
        return;
    FileBrowserViewController *dialog = fileBrowserViewController();
    // Before any load has fetched the store, the shared instance is asked directly.
    CloudDocumentStore *store = m_iCloud ? m_iCloud.data() : CloudDocumentStore::sharedInstance();
    if (dialog && dialog->saveDialog() && store->doesFileExistInCloud(*name)) {
        MessageHelper::ShowMessage(LocalizedStrings::FileAlreadyExists(), false);
        return;
    }
    closeFileBrowse(FileInfo(*name, false));
}
