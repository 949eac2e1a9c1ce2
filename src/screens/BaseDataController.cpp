/*
 * Shared state and row access of every screen's data controller. Row reads go through activeRows,
 * which picks the search rows while a search is active, so count, getRowData and doesRowExist
 * agree on one list. Toolbar actions generated from the button table all funnel into
 * toolbarAction.
 */
#include "screens/BaseDataController.h"

#include "bridge/ResponseRow.h"
#include "screens/ButtonCode.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ToolBarAction.h"
#include "utilities/ExceptionGuard.h"

BaseDataController::BaseDataController(QObject *parent)
    : QObject(parent)
{
}

BaseDataController::~BaseDataController() = default;

const SingleResponse *BaseDataController::singleResponse() const
{
    // A paged reply also answers as a single one: the MatrixResponse is returned through the
    // SingleResponse pointer, so callers needing only that part handle either kind.
    if (const auto *single = std::get_if<SingleResponse>(&m_response))
        return single;
    return std::get_if<MatrixResponse>(&m_response);
}

const MatrixResponse *BaseDataController::matrixResponse() const
{
    return std::get_if<MatrixResponse>(&m_response);
}

void BaseDataController::setTable(const ResponseTable &table)
{
    m_table = table;
    // A set table counts as present even with no rows; only clearTable turns the flag off.
    m_hasTable = true;
}

void BaseDataController::clearTable()
{
    m_table = ResponseTable();
    m_hasTable = false;
}

quint64 BaseDataController::count() const
{
    return quint64(m_isSearchActive ? m_searchRows.size() : m_rows.size());
}

QVariant BaseDataController::getRowData(qint64 index) const
{
    return activeRows().at(index);
}

const RowList &BaseDataController::activeRows() const
{
    return m_isSearchActive ? m_searchRows : m_rows;
}

bool BaseDataController::doesRowExist() const
{
    return count() > 0;
}

GridScreen *BaseDataController::grid() const
{
    // Null when the view controller is gone, since the QPointer clears, or when it is another kind
    // of object.
    return dynamic_cast<GridScreen *>(m_viewController.data());
}

namespace {

QVariant columnOfRow(const QVariant &row, const ResponseTable &table, const QString &column)
{
    // Any row not held as a ResponseRow yields an invalid value.
    if (row.metaType() != QMetaType::fromType<ResponseRow>())
        return {};
    return row.value<ResponseRow>().GetColumnValue(column, table.Columns());
}

} // namespace

QVariant BaseDataController::getColumnValueInScreen(
    const QString &screenId, const QString &column, Parent *parent) const
{
    if (GridScreen *owner = grid();
        owner && owner->screen() && owner->screen()->id() == screenId) {
        // A selection left over from rows that have since been replaced
        // reads as no selection.
        const qint64 selected = owner->selectedRow();
        // Example: selected 5 with 5 active rows fails the range check and reads as nothing, as
        // does -1.
        if (selected < 0 || quint64(selected) >= count())
            return {};
        return columnOfRow(getRowData(selected), m_table, column);
    }
    // The walk stops at the nearest node showing the screen: if its controller has no table, the
    // answer is invalid even when a node further up shows the same screen.
    for (Parent *node = parent; node; node = node->parentNode()) {
        if (!node->screen() || node->screen()->id() != screenId)
            continue;
        const BaseDataController *controller = node->dataController();
        if (!controller || !controller->hasTable())
            return {};
        return columnOfRow(node->data(), controller->table(), column);
    }
    return {};
}

void BaseDataController::tapOnItem(qint64 index)
{
    m_detailRowInAction = getRowData(index);
}

bool BaseDataController::isAsyncLoad()
{
    return false;
}

qint64 BaseDataController::determineSelectedRow()
{
    return -1;
}

qint64 BaseDataController::numberOfItemsInPickerView(QObject *)
{
    return 0;
}

QString BaseDataController::pickerViewTitleForItem(QObject *, qint64)
{
    return {};
}

void BaseDataController::pickerViewDidSelectItem(QObject *, qint64) { }

void BaseDataController::toolbarAction(quint32 code, const char *hook, QObject *sender)
{
    m_lastClickedButton = code;
    // A declared hook replaces the default entirely, so a controller's own home hook also
    // suppresses the pop to the first screen.
    if (DataControllerPtotocol::respondsToName<QObject *>(this, hook)) {
        guarded([&] { DataControllerPtotocol::invoke(this, hook, sender); });
        return;
    }
    // Without its hook the home button pops to the first screen, guarded
    // like a hook: an exception must not reach the event loop, which would
    // end the program.
    if (code == BUTTON_HOME) {
        if (GridScreen *owner = grid())
            guarded([&] { owner->popToRootViewController(); });
    }
}

// Every action that records its code, as the button table gives it.
#define OSTRADA_RECORDING_ACTION(code, getter, image, action, hook)                               \
    void BaseDataController::action(QObject *sender)                                              \
    {                                                                                             \
        toolbarAction(code, #hook, sender);                                                       \
    }
#define OSTRADA_OWN_ACTION(code, getter, image, action)
// Expands to one method per recording button of the table; the other kind expands to nothing, so
// this file defines no method for them.
OSTRADA_TOOLBAR_BUTTONS(OSTRADA_RECORDING_ACTION, OSTRADA_OWN_ACTION)
#undef OSTRADA_RECORDING_ACTION
#undef OSTRADA_OWN_ACTION
