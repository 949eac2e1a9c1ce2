#include "views/grids/RowsModel.h"

#include "platform/DebugHelper.h"
#include "platform/Exception.h"
#include "screens/BaseDataController.h"
#include "utilities/MessageHelper.h"
#include "views/grids/RowViewContoller.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcGrid, "ostrada.views.grid")

// What a failure says, whatever was thrown.
QString reasonOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception &exception) {
        return exception.reason();
    } catch (const std::exception &exception) {
        return QString::fromLocal8Bit(exception.what());
    } catch (...) {
    }
    return QStringLiteral("an unknown failure");
}

} // namespace

RowsModel::RowsModel(RowViewContoller *presenter)
    : QAbstractTableModel(presenter)
    , m_presenter(presenter)
{
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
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
    // A failing data controller leaves the cell empty (see quietly()).
    return quietly(QVariant(),
        [&] { return m_presenter->cellData(quint64(index.row()), index.column(), role); });
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !m_presenter || !m_presenter->respondsToCreateHeader())
        return {};
    return quietly(QVariant(), [&] { return m_presenter->CreateHeader(section, role); });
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
    m_failures.clear();
    if (m_presenter)
        quietly(true, [&] {
            m_presenter->prepareReload();
            return true;
        });
    endResetModel();
}

void RowsModel::failed(std::exception_ptr failure) const
{
    // A view asks for the same cells again and again: a reason is logged
    // once until the next reload, and only a few different ones at all.
    constexpr qsizetype MaximumLogged = 16;
    const QString reason = reasonOf(failure);
    if (m_failures.contains(reason) || m_failures.size() >= MaximumLogged)
        return;
    const bool first = m_failures.isEmpty();
    m_failures.insert(reason);
    qCWarning(lcGrid).noquote() << "A grid could not show a row:" << reason;
    DebugHelper::singleton()->logMessage(QStringLiteral("A grid could not show a row: ") + reason);
    if (!first)
        return;
    // Shown after the painting: the alert's own window must not open while
    // the view is in the middle of a paint or a layout.
    QMetaObject::invokeMethod(
        const_cast<RowsModel *>(this), [failure] { MessageHelper::ShowException(failure); },
        Qt::QueuedConnection);
}

void RowsModel::setFlashColor(int row, const QColor &color)
{
    if (row < 0 || row >= rowCount())
        return;
    m_flash.insert(row, color);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), { FlashColorRole });
}

void RowsModel::clearFlashColor(int row)
{
    if (m_flash.remove(row) && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), { FlashColorRole });
}
