/*
 * A table model that takes its row and column counts, cells and headers from its row presenter.
 * The presenter is held as a QPointer, so a destroyed presenter yields an empty model. The model
 * itself stores only the per-row flash colours, served under FlashColorRole and cleared on every
 * reload. reload wraps the presenter's prepareReload in a model reset so that views fetch
 * everything again afterwards.
 */
#include "views/RowsModel.h"

#include "screens/BaseDataController.h"
#include "utilities/ExceptionGuard.h"
#include "views/RowViewContoller.h"

RowsModel::RowsModel(RowViewContoller *presenter)
    : QAbstractTableModel(presenter)
    , m_presenter(presenter)
{
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table has no children: only the invisible root has rows and columns.
    if (parent.isValid() || !m_presenter)
        return 0;
    return m_presenter->rowCount();
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_presenter)
        return 0;
    return m_presenter->columnCount();
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_presenter)
        return {};
    if (role == FlashColorRole)
        return m_flash.value(index.row());
    // Filling a cell is a user-interface entry point: a failing data
    // controller is shown to the user and the cell stays empty.
    return guardedValue(QVariant(),
        [&] { return m_presenter->cellData(quint64(index.row()), index.column(), role); });
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !m_presenter || !m_presenter->respondsToCreateHeader())
        return {};
    return guardedValue(QVariant(), [&] { return m_presenter->CreateHeader(section, role); });
}

Qt::ItemFlags RowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_presenter && m_presenter->respondsToMoveItem() ? Qt::ItemIsDropEnabled
                                                                : Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_presenter && m_presenter->respondsToMoveItem()) {
        // A move addresses the search rows while the data controller moves
        // its full rows: no dragging while a search is on.
        const BaseDataController *controller = m_presenter->dataController();
        if (controller && !controller->isSearchActive())
            flags |= Qt::ItemIsDragEnabled;
    }
    return flags;
}

Qt::DropActions RowsModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

void RowsModel::reload()
{
    beginResetModel();
    m_flash.clear();
    if (m_presenter)
        guarded([&] { m_presenter->prepareReload(); });
    endResetModel();
}

void RowsModel::setFlashColor(int row, const QColor &color)
{
    // Rows outside the current count are ignored, so no index is built for a missing row.
    if (row < 0 || row >= rowCount())
        return;
    m_flash.insert(row, color);
    // The signal covers the whole row: with 5 columns, that is columns 0 to 4.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), { FlashColorRole });
}

void RowsModel::clearFlashColor(int row)
{
    // A row that now lies past the row count is removed from the map without a signal.
    if (m_flash.remove(row) && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), { FlashColorRole });
}
