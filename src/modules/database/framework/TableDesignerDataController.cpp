/*
 * Edits the columns of one table locally and turns them into a create or alter script. The column
 * grid is loaded once, with every row in one page. Add and Edit fetch the data types on first use
 * through DataTypesCall, then open the column form, whose saveRow validates the column and writes
 * it into the local table through the dialect's cells; Delete removes the selected row locally.
 * scriptTouched sends the table to the dialect's create or alter method and opens the returned
 * script in the query studio.
 */
#include "modules/database/framework/TableDesignerDataController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeResponse.h"
#include "bridge/MatrixResponse.h"
#include "bridge/SingleResponse.h"
#include "modules/database/framework/TableDesignerViewController.h"
#include "screens/ButtonCode.h"
#include "screens/ClassReference.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "utilities/Strings.h"

#include <QPointer>

#include <functional>
#include <utility>

namespace {

// Stands between the data-types call and the designer screen: the screen
// hears of the call as of its own (progress, the "Error" alert of a failed
// transport), and the designer hears that the call ended, however it ended:
// the client calls no handler after a transport failure or a reply it
// cannot read, but it always closes the call with requestCompleted. Owned
// by the designer's data controller and gone once the call has ended.
class DataTypesCall : public QObject, public BridgeCallerProtocol
{
public:
    // dynamic_cast yields null when the screen does not implement BridgeCallerProtocol; the
    // QPointer tracks whether the screen object still exists.
    DataTypesCall(QObject *screen, std::function<void()> ended, QObject *parent)
        : QObject(parent)
        , m_screenObject(screen)
        , m_screen(dynamic_cast<BridgeCallerProtocol *>(screen))
        , m_ended(std::move(ended))
    {
    }

    void requestStarted(const std::shared_ptr<BridgeRequest> &request) override
    {
        if (BridgeCallerProtocol *screen = liveScreen())
            screen->requestStarted(request);
    }

    void requestCompleted(const std::shared_ptr<BridgeResponse> &response) override
    {
        // Deletion is scheduled first, so the object goes away after this call however the rest of
        // it ends.
        deleteLater();
        if (m_ended)
            std::exchange(m_ended, nullptr)();
        if (BridgeCallerProtocol *screen = liveScreen()) {
            screen->requestCompleted(response);
        } else if (response && response->error().isValid() && !response->errorShown()) {
            // Without a screen nobody else would say why the call failed.
            MessageHelper::ShowError(response->error());
        }
    }

private:
    // The raw protocol pointer is used only while the QPointer shows the screen is still alive.
    BridgeCallerProtocol *liveScreen() const { return m_screenObject ? m_screen : nullptr; }

    QPointer<QObject> m_screenObject;
    BridgeCallerProtocol *m_screen;
    std::function<void()> m_ended;
};

} // namespace

TableDesignerDataController::TableDesignerDataController(QObject *parent)
    : TableDataController(parent)
{
}

TableDesignerDataController::~TableDesignerDataController() = default;

TableDesignerViewController *TableDesignerDataController::tableViewController() const
{
    return qobject_cast<TableDesignerViewController *>(viewController());
}

quint64 TableDesignerDataController::tableMode() const
{
    const GridScreen *owner = grid();
    const Parent *node = owner ? owner->parentNode() : nullptr;
    const BaseDataController *tables = node ? node->dataController() : nullptr;
    // The button last clicked on the screen the designer was opened from (the Add or Edit of a
    // table); 0 when there is no such screen.
    return tables ? tables->lastClickedButton() : 0;
}

void TableDesignerDataController::loadData(Parent *)
{
    // Coming back from the column form or the studio keeps the edits.
    if (hasResponse())
        return;
    loadPageData({ { QStringLiteral("PageSize"), -1 } });
}

void TableDesignerDataController::pageLoaded(const std::shared_ptr<BridgeResponse> &response)
{
    const MatrixResponse *reply = response ? response->matrixResponse() : nullptr;
    if (!reply || !reply->Success() || reply->Tables().isEmpty()) {
        // The bridge has said why; without the column table nothing can
        // be added, and the user is told so once.
        m_columnsFailed = true;
        if (TableDesignerViewController *screen = tableViewController())
            screen->setColumnsAvailable(false);
        // Only a successful reply without tables gets this message, since it is the one case
        // nothing else has explained.
        if (reply && reply->Success())
            MessageHelper::ShowMessage(LocalizedStrings::ColumnsNotLoaded(), false);
        return;
    }
    TableDataController::pageLoaded(response);
}

bool TableDesignerDataController::columnsLoaded() const
{
    // The failure flag is never cleared here, so once a load fails every later add is refused.
    return !m_columnsFailed && hasTable();
}

QString TableDesignerDataController::valueOnPath(
    const QString &screen, const QString &column) const
{
    // The path is read upward from the main grid's parent node.
    const GridScreen *owner = mainGridViewController();
    return Strings::getString(
        getColumnValueInScreen(screen, column, owner ? owner->parentNode() : nullptr));
}

QVariantList TableDesignerDataController::tableParameters()
{
    const TableDesignerDialect &words = dialect();
    // The hook receives this controller and tableMode(); without a hook the call carries no
    // parameters.
    return words.columnsParameters ? words.columnsParameters(*this, tableMode()) : QVariantList();
}

QStringList TableDesignerDataController::getDataTypes() const
{
    QStringList types = m_dataTypes;
    // On Edit the selected column's own type is appended when the fetched list lacks it, so the
    // form can show it; the cached list is not changed. A row typed xml with types [None, int]
    // gives [None, int, xml].
    if (lastClickedButton() == BUTTON_EDIT) {
        const GridScreen *owner = grid();
        const QVariant row = owner ? getRowData(owner->selectedRow()) : QVariant();
        const QString current = Strings::getString(
            row.value<ResponseRow>().GetColumnValue(dialect().cells.type, table().Columns()));
        if (!current.isEmpty() && !types.contains(current))
            types.append(current);
    }
    return types;
}

void TableDesignerDataController::withDataTypes(const std::function<void()> &then)
{
    // Once fetched, the cached list is reused and then runs at once.
    if (m_typesFetched) {
        then();
        return;
    }
    if (m_typesRequested)
        return; // a tap while the list is on its way
    // The flag blocks further requests until the call ends; DataTypesCall's end callback resets
    // it.
    m_typesRequested = true;
    QVariantList parameters;
    // Whatever way the call ends (an answer, Success NO, a failed transport,
    // an unreadable reply), the next tap asks again; the screen or the
    // client has said why.
    auto *call = new DataTypesCall(
        viewController(), [this] { m_typesRequested = false; }, this);
    BridgeCaller::InvokeAppSingle(dialect().tableService, dialect().dataTypesMethod, parameters,
        call, this, [this, then](const BridgeResponsePtr &response) {
            const SingleResponse *reply = response ? response->singleResponse() : nullptr;
            // A failed reply leaves m_typesFetched false, so the next tap asks again, and then is
            // not run.
            if (!reply || !reply->Success())
                return;
            // None comes first, so a new column starts on it, and validation refuses it until a
            // real type is chosen.
            m_dataTypes = QStringList { LocalizedStrings::None() };
            for (const QVariant &type : reply->Rows())
                m_dataTypes.append(Strings::getString(type));
            m_typesFetched = true;
            guarded(then);
        });
}

QVariant TableDesignerDataController::getnewRow()
{
    TableColumn column;
    // The number fields start at 0 rather than empty.
    column.length = 0;
    column.precision = 0;
    column.scale = 0;
    return QVariant::fromValue(column);
}

void TableDesignerDataController::addRow()
{
    // Without the column table there is nowhere to put a column, so the form is not opened.
    if (!columnsLoaded()) {
        MessageHelper::ShowMessage(LocalizedStrings::ColumnsNotLoaded(), false);
        return;
    }
    withDataTypes([this] {
        showColumnForm(getnewRow().value<TableColumn>(), LocalizedStrings::AddColumn());
    });
}

void TableDesignerDataController::editRow()
{
    const GridScreen *owner = grid();
    if (!owner)
        return;
    const ResponseRow row = getRowData(owner->selectedRow()).value<ResponseRow>();
    // The column is read from the selected row now and captured by value, because then may run
    // only after the reply arrives.
    const TableColumn column = dialect().columnFromRow(row, table().Columns());
    withDataTypes([this, column] { showColumnForm(column, LocalizedStrings::EditColumn()); });
}

void TableDesignerDataController::showColumnForm(const TableColumn &column, const QString &title)
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    if (!owner || !screen)
        return;
    // The form is the screen's detail view controller, given the column as its record and the
    // title.
    owner->ShowDetail(QVariant::fromValue(column), screen->detailViewController(), title);
}

bool TableDesignerDataController::deleteRow()
{
    const GridScreen *owner = grid();
    if (!owner || !hasTable())
        return false;
    const qint64 selected = owner->selectedRow();
    ResponseTable columns = table();
    QList<ResponseRow> rows = columns.rowList();
    if (selected < 0 || selected >= rows.size())
        return false;
    // Only the local table changes: removing row 1 of three leaves rows 0 and 2, and the grid rows
    // are rebuilt from the table so both stay aligned.
    rows.removeAt(selected);
    columns.setRows(rows);
    setTable(columns);
    setRows(RowList(table().Rows()));
    return true;
}

QStringList TableDesignerDataController::validationMessages(const TableColumn &column) const
{
    QStringList messages;
    if (column.name.isEmpty()) {
        messages << LocalizedStrings::ColumnNameInvalid();
    } else {
        const GridScreen *owner = grid();
        const qint64 selected = owner ? owner->selectedRow() : -1;
        const ResponseRows rows = table().Rows();
        // Only the first row with the same name is checked, so editing row 2 named id while row 0
        // is also id still reports a duplicate.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QVariant name
                = rows.at(i).GetColumnValue(dialect().cells.name, table().Columns());
            if (Strings::getString(name) != column.name)
                continue;
            // The column being edited keeps its own name.
            if (!(lastClickedButton() == BUTTON_EDIT && i == selected))
                messages << LocalizedStrings::DuplicateColumn();
            break;
        }
    }
    // An empty type, the localized None and the literal None all count as no type chosen.
    if (column.type.isEmpty() || column.type == LocalizedStrings::None()
        || column.type == QLatin1String("None"))
        messages << LocalizedStrings::ColumnTypeInvalid();
    return messages;
}

quint64 TableDesignerDataController::nextOrder(const ResponseTable &table)
{
    quint64 largest = 0;
    for (const ResponseRow &row : table.Rows())
        largest = qMax(largest, row.Order());
    // One above the largest order: orders 1, 4 and 2 give 5; an empty table gives 1.
    return largest + 1;
}

bool TableDesignerDataController::writeColumn(
    ResponseRow &row, const TableColumn &column, QString *missing) const
{
    const QList<QPair<QString, QVariant>> cells = dialect().cellsOf(column);
    // A cell the grid has no column for would land in another column's
    // place: refuse the whole column rather than write part of it.
    for (const auto &[name, value] : cells) {
        if (!table().isColumnExists(name)) {
            *missing = name;
            return false;
        }
    }
    for (const auto &[name, value] : cells)
        row.SetColumnValue(name, value, table().Columns());
    return true;
}

bool TableDesignerDataController::saveRow(const QVariant &record)
{
    const TableColumn column = record.value<TableColumn>();
    const QStringList messages = validationMessages(column);
    if (!messages.isEmpty()) {
        // All validation messages share one alert, one message per line.
        MessageHelper::ShowMessage(messages.join(QStringLiteral("\r\n")), false);
        return false;
    }
    if (!hasTable()) {
        MessageHelper::ShowMessage(LocalizedStrings::ColumnsNotLoaded(), false);
        return false;
    }
    ResponseTable columns = table();
    QList<ResponseRow> rows = columns.rowList();
    QString missing;
    if (lastClickedButton() == BUTTON_ADD) {
        ResponseRow row;
        // A new column gets the next order and is appended at the end.
        row.setOrder(nextOrder(columns));
        if (!writeColumn(row, column, &missing)) {
            MessageHelper::ShowMessage(LocalizedStrings::CellNotInTable(missing), true);
            return false;
        }
        rows.append(row);
    } else {
        const GridScreen *owner = grid();
        const qint64 selected = owner ? owner->selectedRow() : -1;
        // An Edit without a valid selection saves nothing and shows nothing.
        if (selected < 0 || selected >= rows.size())
            return false;
        if (!writeColumn(rows[selected], column, &missing)) {
            MessageHelper::ShowMessage(LocalizedStrings::CellNotInTable(missing), true);
            return false;
        }
    }
    // The table is replaced and the grid rows are rebuilt from it, as in deleteRow.
    columns.setRows(rows);
    setTable(columns);
    setRows(RowList(table().Rows()));
    return true;
}

void TableDesignerDataController::scriptTouched(QObject *)
{
    TableDesignerViewController *screen = tableViewController();
    const QString name = screen ? screen->tableName() : QString();
    if (name.isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidTable(), false);
        return;
    }
    if (!hasTable() || table().Rows().isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::NoColumns(), false);
        return;
    }
    const TableDesignerDialect &words = dialect();
    QString schema;
    if (!words.schemaMethod.isEmpty()) {
        // screen cannot be null here, because an empty name has already returned. A schema is
        // required only when the dialect names a schema method.
        schema = screen->chosenSchema();
        if (schema.isEmpty()) {
            MessageHelper::ShowMessage(LocalizedStrings::NoSchemaToChoose(), false);
            return;
        }
    }
    QVariantList parameters = words.scriptParameters
        ? words.scriptParameters(*this, name, schema, QVariant::fromValue(table()))
        : QVariantList();
    // Add on the tables screen means a new table, so the create method is used; any other mode
    // alters.
    const QString method = tableMode() == BUTTON_ADD ? words.createMethod : words.alterMethod;
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    BridgeCaller::InvokeAppSingle(words.tableService, method, parameters, delegate, this,
        [this](const BridgeResponsePtr &response) {
            const SingleResponse *reply = response ? response->singleResponse() : nullptr;
            if (!reply || !reply->Success())
                return;
            if (reply->Rows().isEmpty()) {
                MessageHelper::ShowMessage(LocalizedStrings::ReplyWithoutRows(), true);
                return;
            }
            // The script's text is stored as extra data before the segue to the query studio.
            setExtraData(Strings::getString(reply->Rows().first()));
            if (GridScreen *owner = grid())
                owner->performSegue(SEGUE_QUERY_STUDIO, viewController());
        });
}

void TableDesignerDataController::redraw()
{
    // Only the grid is redrawn; no data is reloaded.
    if (GridScreen *owner = grid())
        owner->refreshGrid();
}
