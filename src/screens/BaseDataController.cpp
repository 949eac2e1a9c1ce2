#include "screens/BaseDataController.h"

#include "bridge/ResponseRow.h"
#include "screens/ButtonCode.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "utilities/ExceptionGuard.h"

BaseDataController::BaseDataController(QObject *parent)
    : QObject(parent)
{
}

BaseDataController::~BaseDataController() = default;

const SingleResponse *BaseDataController::singleResponse() const
{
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
    return dynamic_cast<GridScreen *>(m_viewController.data());
}

namespace {

QVariant columnOfRow(const QVariant &row, const ResponseTable &table, const QString &column)
{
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
        if (selected < 0 || quint64(selected) >= count())
            return {};
        return columnOfRow(getRowData(selected), m_table, column);
    }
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

bool BaseDataController::recordAndCall(quint32 code, const char *hook, QObject *sender)
{
    m_lastClickedButton = code;
    if (!DataControllerPtotocol::respondsToName<QObject *>(this, hook))
        return false;
    guarded([&] { DataControllerPtotocol::invoke(this, hook, sender); });
    return true;
}

void BaseDataController::add(QObject *sender)
{
    recordAndCall(BUTTON_ADD, "addTouched", sender);
}
void BaseDataController::edit(QObject *sender)
{
    recordAndCall(BUTTON_EDIT, "editTouched", sender);
}
void BaseDataController::remove(QObject *sender)
{
    recordAndCall(BUTTON_DELETE, "removeTouched", sender);
}
void BaseDataController::search(QObject *sender)
{
    recordAndCall(BUTTON_SEARCH, "searchTouched", sender);
}
void BaseDataController::script(QObject *sender)
{
    recordAndCall(BUTTON_SCRIPT, "scriptTouched", sender);
}
void BaseDataController::mail(QObject *sender)
{
    recordAndCall(BUTTON_MAIL, "mailTouched", sender);
}
void BaseDataController::dependent(QObject *sender)
{
    recordAndCall(BUTTON_DEPENDENCY, "dependentTouched", sender);
}
void BaseDataController::reference(QObject *sender)
{
    recordAndCall(BUTTON_REFERENCE, "referenceTouched", sender);
}

void BaseDataController::home(QObject *sender)
{
    // Guarded like every other action: an exception must not reach the
    // event loop, which would end the program.
    if (recordAndCall(BUTTON_HOME, "homeTouched", sender))
        return;
    if (GridScreen *owner = grid())
        guarded([&] { owner->popToRootViewController(); });
}

void BaseDataController::size(QObject *sender)
{
    recordAndCall(BUTTON_SIZE, "sizeTouched", sender);
}
void BaseDataController::start(QObject *sender)
{
    recordAndCall(BUTTON_START, "startTouched", sender);
}
void BaseDataController::stop(QObject *sender)
{
    recordAndCall(BUTTON_STOP, "stopTouched", sender);
}
void BaseDataController::note(QObject *sender)
{
    recordAndCall(BUTTON_NOTE, "noteTouched", sender);
}
void BaseDataController::history(QObject *sender)
{
    recordAndCall(BUTTON_HISTORY, "historyTouched", sender);
}
void BaseDataController::unlock(QObject *sender)
{
    recordAndCall(BUTTON_UNLOCK, "unlockTouched", sender);
}
void BaseDataController::undo(QObject *sender)
{
    recordAndCall(BUTTON_UNDO, "undoTouched", sender);
}
void BaseDataController::checkout(QObject *sender)
{
    recordAndCall(BUTTON_CHECKOUT, "checkoutTouched", sender);
}
void BaseDataController::pause(QObject *sender)
{
    recordAndCall(BUTTON_PAUSE, "pauseTouched", sender);
}
void BaseDataController::restart(QObject *sender)
{
    recordAndCall(BUTTON_RESTART, "restartTouched", sender);
}
void BaseDataController::suspend(QObject *sender)
{
    recordAndCall(BUTTON_SUSPEND, "suspendTouched", sender);
}
void BaseDataController::help(QObject *sender)
{
    recordAndCall(BUTTON_HELP, "helpTouched", sender);
}
void BaseDataController::calendar(QObject *sender)
{
    recordAndCall(BUTTON_CALENDAR, "calendarTouched", sender);
}
void BaseDataController::detail(QObject *sender)
{
    recordAndCall(BUTTON_DETAIL, "detailTouched", sender);
}
void BaseDataController::settings(QObject *sender)
{
    recordAndCall(BUTTON_SETTINGS, "settingsTouched", sender);
}
void BaseDataController::addeditdelete(QObject *sender)
{
    recordAndCall(BUTTON_ADDEDITDELETE, "addeditdeleteTouched", sender);
}
void BaseDataController::save(QObject *sender)
{
    recordAndCall(BUTTON_SAVE, "saveTouched", sender);
}
void BaseDataController::open(QObject *sender)
{
    recordAndCall(BUTTON_OPEN, "openTouched", sender);
}
void BaseDataController::video(QObject *sender)
{
    recordAndCall(BUTTON_VIDEO, "videoTouched", sender);
}
void BaseDataController::quickstart(QObject *sender)
{
    recordAndCall(BUTTON_QUICKSTART, "quickstartTouched", sender);
}
void BaseDataController::expandcollapse(QObject *sender)
{
    recordAndCall(BUTTON_EXPANDCOLLAPSE, "expandcollapseTouched", sender);
}
void BaseDataController::sort(QObject *sender)
{
    recordAndCall(BUTTON_SORT, "sortTouched", sender);
}
void BaseDataController::columns(QObject *sender)
{
    recordAndCall(BUTTON_COLUMNS, "columnsTouched", sender);
}
void BaseDataController::order(QObject *sender)
{
    recordAndCall(BUTTON_ORDER, "orderTouched", sender);
}
void BaseDataController::chart(QObject *sender)
{
    recordAndCall(BUTTON_CHART, "chartTouched", sender);
}
void BaseDataController::share(QObject *sender)
{
    recordAndCall(BUTTON_SHARE, "shareTouched", sender);
}
void BaseDataController::filter(QObject *sender)
{
    recordAndCall(BUTTON_FILTER, "filterTouched", sender);
}
void BaseDataController::apply(QObject *sender)
{
    recordAndCall(BUTTON_APPLY, "applyTouched", sender);
}
void BaseDataController::sendicloud(QObject *sender)
{
    recordAndCall(BUTTON_SENDICLOUD, "sendicloudTouched", sender);
}
void BaseDataController::database(QObject *sender)
{
    recordAndCall(BUTTON_DATABASE, "databaseTouched", sender);
}
