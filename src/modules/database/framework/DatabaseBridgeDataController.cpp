/*
 * Carries the object-screen actions shared by the database modules on top of TableDataController,
 * reading every engine-specific name from the DatabaseDialect copied in at construction. The
 * Script button builds a target from the selected row and the screens above it, asks the bridge
 * for the text, and opens the query studio with it. On the tables screen, delete opens the studio
 * with a drop statement, and add or edit go to the dialect's table designer when it names one.
 * Text reaches the studio through setExtraData before the segue.
 */
#include "modules/database/framework/DatabaseBridgeDataController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeCallerProtocol.h"
#include "bridge/ResponseRow.h"
#include "platform/Exception.h"
#include "screens/GridScreen.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "utilities/Strings.h"
#include "views/navigation/Storyboard.h"

DatabaseBridgeDataController::DatabaseBridgeDataController(
    DatabaseDialect dialect, QObject *parent)
    : TableDataController(parent)
    , m_dialect(std::move(dialect))
{
}

DatabaseBridgeDataController::~DatabaseBridgeDataController() = default;

QString DatabaseBridgeDataController::dropTableStatement(
    const QString &context, const QString &table) const
{
    // %1 takes the quoted context and %2 the quoted table.
    return m_dialect.dropTableFormat.arg(m_dialect.quoted(context), m_dialect.quoted(table));
}

QVariantList DatabaseBridgeDataController::requiredKeyValues(
    const DatabaseDialect::ScriptTarget &target)
{
    QVariantList keys;
    for (const QVariant &key : target.keys) {
        // An invalid or null key throws ScriptKeyMissing; other values are turned into strings, in
        // target order.
        if (!key.isValid() || key.isNull())
            throw Exception(QStringLiteral("ScriptKeyMissing"),
                tr("The selected object has no value to name it by."));
        keys.append(Strings::getString(key));
    }
    return keys;
}

// Empty body: a tap on a row runs nothing here.
void DatabaseBridgeDataController::tapOnItem(qint64) { }

QVariant DatabaseBridgeDataController::contextValue() const
{
    GridScreen *owner = grid();
    // No context screen or no grid gives an invalid QVariant; for DB2 the value is SCHEMANAME from
    // the schemas screen's selected row.
    if (m_dialect.contextScreen.isEmpty() || !owner)
        return QVariant();
    return getColumnValueInScreen(
        m_dialect.contextScreen, m_dialect.contextColumn, owner->parentNode());
}

DatabaseDialect::ScriptTarget DatabaseBridgeDataController::scriptTarget() const
{
    DatabaseDialect::ScriptTarget target;
    GridScreen *owner = grid();
    auto *screen = qobject_cast<BridgeScreenData *>(shownScreen());
    if (!owner || !screen)
        return target;
    target.entity = screen->bridgeEntity();
    target.context = contextValue();
    const ResponseRow row = getRowData(owner->selectedRow()).value<ResponseRow>();
    const BridgeScreenData::ParameterMap supplied = screen->bridgeParameters();
    // key is the first field as read from the selected row, even when a parameter supplies that
    // field; keys takes each field from its parameter screen when bridgeParameters lists it, else
    // from the row. E.g. keyFields [A] with A supplied from screen S: key is the row's A, keys is
    // [S's A].
    for (const QString &field : screen->keyFields()) {
        const QVariant fromRow = row.GetColumnValue(field, table().Columns());
        if (target.keys.isEmpty())
            target.key = fromRow;
        target.keys.append(supplied.contains(field)
                ? getColumnValueInScreen(supplied.value(field), field, owner->parentNode())
                : fromRow);
    }
    return target;
}

void DatabaseBridgeDataController::scriptTouched(QObject *)
{
    // Nothing happens without a selected row, a grid, a bridge screen or key fields.
    if (!isRowSelected())
        return;
    auto *screen = qobject_cast<BridgeScreenData *>(shownScreen());
    if (!grid() || !screen || screen->keyFields().isEmpty())
        return;
    const DatabaseDialect::ScriptTarget target = scriptTarget();
    // Without a dialect builder the parameters are [key, context, entity] as strings; a DB2 table
    // T in schema S gives ["T", "S", "TABLE"].
    const QVariantList parameters = m_dialect.scriptParameters
        ? m_dialect.scriptParameters(target)
        : QVariantList { Strings::getString(target.key), Strings::getString(target.context),
              target.entity };
    requestScript(m_dialect.serviceType(m_dialect.scriptService), m_dialect.scriptMethod,
        parameters, m_dialect.scriptColumn ? m_dialect.scriptColumn(target.entity) : QString());
}

void DatabaseBridgeDataController::requestScript(const QString &type, const QString &method,
    const QVariantList &parameters, const QString &column)
{
    QVariantList sent = parameters;
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    // No column: a single call, whose first value is the script.
    if (column.isEmpty()) {
        BridgeCaller::InvokeAppSingle(
            type, method, sent, delegate, this, [this](const BridgeResponsePtr &response) {
                const SingleResponse *reply = response ? response->singleResponse() : nullptr;
                // A missing or failed reply opens nothing.
                if (!reply || !reply->Success())
                    return;
                openInStudio(Strings::getString(reply->Rows().value(0)));
            });
        return;
    }
    // With a column: a matrix call; the script is that column of the first row of the first table,
    // or empty when there is none.
    BridgeCaller::InvokeAppMatrix(type, method, { { QStringLiteral("PageSize"), -1 } }, sent,
        delegate, this, [this, column](const BridgeResponsePtr &response) {
            const MatrixResponse *reply = response ? response->matrixResponse() : nullptr;
            if (!reply || !reply->Success())
                return;
            // A reply without that column opens the studio without a script.
            QString script = QStringLiteral("");
            if (!reply->Tables().isEmpty() && !reply->Tables().first().Rows().isEmpty()) {
                const ResponseTable &result = reply->Tables().first();
                script = Strings::getString(
                    result.Rows().first().GetColumnValue(column, result.Columns()));
            }
            openInStudio(script);
        });
}

void DatabaseBridgeDataController::openInStudio(const QString &text)
{
    // Stored before the segue; without a grid the text is stored but nothing opens.
    setExtraData(text);
    if (GridScreen *owner = grid())
        owner->performSegue(SEGUE_QUERY_STUDIO, viewController());
}

void DatabaseBridgeDataController::addRow()
{
    // Add always goes through the designer path, so with no designer or off the tables screen it
    // does nothing.
    showTableAddEditScreen();
}

void DatabaseBridgeDataController::editRow()
{
    if (m_dialect.designerScreen.isEmpty()) {
        TableDataController::editRow();
        return;
    }
    showTableAddEditScreen();
}

void DatabaseBridgeDataController::showTableAddEditScreen()
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    if (!owner || !screen || m_dialect.designerScreen.isEmpty()
        || screen->id() != m_dialect.tablesScreen)
        return;
    // A designer segue missing from the storyboard shows a not-available message instead.
    if (!Storyboard::hasSegue(m_dialect.designerSegue)) {
        MessageHelper::ShowMessage(
            LocalizedStrings::NotAvailable(tr("The table designer")), false);
        return;
    }
    // The designer for this one segue; the disclosure keeps leading to the
    // table's objects.
    owner->performSegueToScreen(
        m_dialect.designerSegue, m_dialect.designerScreen, viewController());
}

bool DatabaseBridgeDataController::deleteRow()
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    if (!owner || !screen || m_dialect.dropTableFormat.isEmpty()
        || screen->id() != m_dialect.tablesScreen)
        return false;
    const QVariant table = getColumnValueInScreen(
        m_dialect.tablesScreen, m_dialect.tableColumn, owner->parentNode());
    // Never deletes: it returns false on every path and, when it can, only shows the drop
    // statement in the studio.
    openInStudio(
        dropTableStatement(Strings::getString(contextValue()), Strings::getString(table)));
    return false;
}
