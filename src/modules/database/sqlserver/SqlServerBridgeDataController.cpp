/*
 * Extends the shared database bridge controller with SQL Server actions. Script opens the reply's
 * first row in the query studio. Size and Help run sp_spaceused or a screen's help command through
 * SqlServerQueryDataController and show the result grid. On the agent job screen a job is started
 * or stopped after a confirmation, and deleting a tables-screen row sends a drop call. Names and
 * schemas come from the selected row or from rows on the navigation path, and the database comes
 * from contextValue.
 */
#include "modules/database/sqlserver/SqlServerBridgeDataController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeResponse.h"
#include "bridge/MatrixResponse.h"
#include "bridge/ResponseRow.h"
#include "bridge/SingleResponse.h"
#include "core/ViewTag.h"
#include "modules/database/sqlserver/SqlServerDialect.h"
#include "modules/database/sqlserver/SqlServerQueryDataController.h"
#include "modules/database/sqlserver/SqlServerScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "utilities/Strings.h"

namespace {

// The screens whose help is about the table or the view above, not the row.
QString helpSubject(const QString &screenId)
{
    if (screenId == SCREEN_SQLSERVER_TABLE_INDEX_ID
        || screenId == SCREEN_SQLSERVER_TABLE_TRIIGER_ID)
        return SCREEN_SQLSERVER_DATABASE_TABLE;
    if (screenId == SCREEN_SQLSERVER_VIEW_INDEX_ID || screenId == SCREEN_SQLSERVER_VIEW_TRIGGER_ID)
        return SCREEN_SQLSERVER_DATABASE_VIEW;
    // Every other screen answers null, and helpTouched then keeps the selected row's key as the
    // name.
    return QString();
}

// The first element of a single reply's Rows as text; null without one.
QString firstRow(const std::shared_ptr<BridgeResponse> &response)
{
    const SingleResponse *reply = response ? response->singleResponse() : nullptr;
    if (!reply || !reply->Success() || reply->Rows().isEmpty())
        return QString();
    return Strings::getString(reply->Rows().first());
}

} // namespace

SqlServerBridgeDataController::SqlServerBridgeDataController(QObject *parent)
    : DatabaseBridgeDataController(SqlServerDialect::dialect(), parent)
{
}

SqlServerBridgeDataController::~SqlServerBridgeDataController() = default;

// A null result means the button is not an agent action; showAgentAction and confirmed both test
// for it.
QString SqlServerBridgeDataController::getAgentAction(quint64 buttonCode)
{
    if (buttonCode == BUTTON_START)
        return QStringLiteral("Start");
    if (buttonCode == BUTTON_STOP)
        return QStringLiteral("Stop");
    return QString();
}

QString SqlServerBridgeDataController::sizeText(const QString &schema, const QString &table)
{
    // Only a null table gives the bare command, which reports on the whole database; an empty but
    // non-null table still builds the bracketed form.
    if (table.isNull())
        return QStringLiteral("sp_spaceused");
    return QStringLiteral("sp_spaceused [%1.%2]")
        .arg(SqlServerDialect::bracketed(schema), SqlServerDialect::bracketed(table));
}

QString SqlServerBridgeDataController::helpText(
    const QString &command, const QString &schema, const QString &name)
{
    // An empty schema gives "<command> [<name>]", otherwise "<command> [<schema>.<name>]", with
    // each part passed through SqlServerDialect::bracketed first.
    if (schema.isEmpty())
        return QStringLiteral("%1 [%2]").arg(command, SqlServerDialect::bracketed(name));
    return QStringLiteral("%1 [%2.%3]")
        .arg(command, SqlServerDialect::bracketed(schema), SqlServerDialect::bracketed(name));
}

QString SqlServerBridgeDataController::selectedKey() const
{
    // The script target's key as text, used as the help name on most screens.
    return Strings::getString(scriptTarget().key);
}

QString SqlServerBridgeDataController::databaseOnPath() const
{
    return Strings::getString(contextValue());
}

void SqlServerBridgeDataController::scriptTouched(QObject *)
{
    if (!isRowSelected())
        return;
    auto *screen = qobject_cast<BridgeScreenData *>(shownScreen());
    if (!screen)
        return;
    // The screen's own script parameters are resolved first; then its bridge entity, when set, is
    // put in front.
    QVariantList parameters = buildParameters(screen->scriptParameters());
    if (!screen->bridgeEntity().isEmpty())
        parameters.prepend(screen->bridgeEntity());
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    // The reply goes to openStudioWithFirstRow, the same handler the drop call uses.
    BridgeCaller::InvokeAppSingle(screen->brigeType(), dialect().scriptMethod, parameters,
        delegate, this,
        [this](const BridgeResponsePtr &response) { openStudioWithFirstRow(response); });
}

void SqlServerBridgeDataController::openStudioWithFirstRow(
    const std::shared_ptr<BridgeResponse> &response)
{
    const SingleResponse *reply = response ? response->singleResponse() : nullptr;
    if (!reply || !reply->Success())
        return;
    // A successful reply with no rows gets an alert, while a failed reply is dropped without one.
    if (reply->Rows().isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::ReplyWithoutRows(), true);
        return;
    }
    openInStudio(firstRow(response));
}

void SqlServerBridgeDataController::sizeTouched(QObject *)
{
    if (!isRowSelected())
        return;
    ScreenData *screen = shownScreen();
    const GridScreen *owner = grid();
    if (!screen || !owner)
        return;
    // Only the databases and tables screens answer; on any other screen the button does nothing.
    if (screen->id() == SCREEN_SQLSERVER_DATABASES) {
        runForResult(databaseOnPath(), sizeText(QString(), QString()));
    } else if (screen->id() == SCREEN_SQLSERVER_DATABASE_TABLE) {
        // The selected row's schema and table values, looked up by column name among the grid's
        // columns.
        const ResponseRow cells = getRowData(owner->selectedRow()).value<ResponseRow>();
        runForResult(databaseOnPath(),
            sizeText(Strings::getString(cells.GetColumnValue(SQLSERVER_SCHEMA, table().Columns())),
                Strings::getString(cells.GetColumnValue(SQLSERVER_TABLE, table().Columns()))));
    }
}

void SqlServerBridgeDataController::helpTouched(QObject *)
{
    auto *screen = qobject_cast<BridgeScreenData *>(shownScreen());
    if (!screen || screen->helpCommand().isEmpty() || !isRowSelected())
        return;
    const GridScreen *owner = grid();
    Parent *path = owner ? owner->parentNode() : nullptr;
    QString schema;
    // The security user screen never takes a schema from its row. Every other screen tries the row
    // first and falls back to the schema on the tables row of the path.
    if (screen->id() != SCREEN_SQLSERVER_DB_SECURITY_USER_ID && owner) {
        const QVariant row = getRowData(owner->selectedRow());
        schema = Strings::getString(
            row.value<ResponseRow>().GetColumnValue(SQLSERVER_SCHEMA, table().Columns()));
    }
    if (schema.isEmpty())
        schema = Strings::getString(
            getColumnValueInScreen(SCREEN_SQLSERVER_DATABASE_TABLE, SQLSERVER_SCHEMA, path));
    QString name = selectedKey();
    // On index and trigger screens below a table or view, the name is that table or view taken
    // from the path, so the help describes the parent object.
    const QString subject = helpSubject(screen->id());
    if (subject == SCREEN_SQLSERVER_DATABASE_TABLE)
        name = Strings::getString(getColumnValueInScreen(subject, SQLSERVER_TABLE, path));
    else if (subject == SCREEN_SQLSERVER_DATABASE_VIEW)
        name = Strings::getString(getColumnValueInScreen(subject, SQLSERVER_VIEW, path));
    runForResult(databaseOnPath(), helpText(screen->helpCommand(), schema, name));
}

void SqlServerBridgeDataController::runForResult(const QString &database, const QString &text)
{
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    // Runs the text in the given database; only a successful matrix reply is shown, and anything
    // else is dropped.
    SqlServerQueryDataController::executeQuery(
        database, text, delegate, this, [this](const BridgeResponsePtr &response) {
            const MatrixResponse *reply = response ? response->matrixResponse() : nullptr;
            if (reply && reply->Success())
                showResult(*reply);
        });
}

void SqlServerBridgeDataController::showAgentAction(QObject *sender)
{
    if (!isRowSelected())
        return;
    // The button's tag is its code; a call without a button (a menu) uses
    // the button the toolbar recorded.
    const int tag = sender ? ViewTag::tag(sender) : 0;
    // A positive tag wins; a zero or negative tag, or no sender, falls back to lastClickedButton.
    const quint64 code = tag > 0 ? quint64(tag) : lastClickedButton();
    const QString verb = getAgentAction(code);
    if (verb.isNull())
        return;
    askConfirmation(LocalizedStrings::TheJob(verb), quint32(code));
}

void SqlServerBridgeDataController::confirmed(int code)
{
    ScreenData *screen = shownScreen();
    const QString verb = getAgentAction(quint64(code));
    // Codes other than Start or Stop, or any screen other than the agent job list, go to the base
    // class's handling.
    if (verb.isNull() || !screen || screen->id() != SCREEN_SQLSERVER_AGENT_JOB_ID) {
        DatabaseBridgeDataController::confirmed(code);
        return;
    }
    const GridScreen *owner = grid();
    if (!owner)
        return;
    const QVariant row = getRowData(owner->selectedRow());
    const QVariant job = row.value<ResponseRow>().GetColumnValue(SQLSERVER_JOB, table().Columns());
    // An invalid job value stops here without a call.
    if (!job.isValid())
        return;
    // The parameters [job name, "Start" or "Stop"] go to the Agent service's ChangeJobState, and
    // the reply's first row is shown as a message.
    QVariantList parameters { Strings::getString(job), verb };
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    BridgeCaller::InvokeAppSingle(dialect().serviceType(QStringLiteral("Agent")),
        QStringLiteral("ChangeJobState"), parameters, delegate, this,
        [](const BridgeResponsePtr &response) {
            const SingleResponse *reply = response ? response->singleResponse() : nullptr;
            if (!reply || !reply->Success())
                return;
            if (reply->Rows().isEmpty()) {
                MessageHelper::ShowMessage(LocalizedStrings::ReplyWithoutRows(), true);
                return;
            }
            MessageHelper::ShowMessage(firstRow(response), false);
        });
}

bool SqlServerBridgeDataController::deleteRow()
{
    GridScreen *owner = grid();
    ScreenData *screen = shownScreen();
    // Only rows of the tables screen can be dropped; other screens answer false without a call.
    if (!owner || !screen || screen->id() != SCREEN_SQLSERVER_DATABASE_TABLE)
        return false;
    const ResponseRow row = getRowData(owner->selectedRow()).value<ResponseRow>();
    // The parameters run table, schema, database, then the fixed "S"; the reply goes to
    // openStudioWithFirstRow.
    QVariantList parameters {
        Strings::getString(row.GetColumnValue(SQLSERVER_TABLE, table().Columns())),
        Strings::getString(row.GetColumnValue(SQLSERVER_SCHEMA, table().Columns())),
        databaseOnPath(),
        QStringLiteral("S"),
    };
    auto *delegate = dynamic_cast<BridgeCallerProtocol *>(viewController());
    BridgeCaller::InvokeAppSingle(dialect().serviceType(QStringLiteral("Table")),
        QStringLiteral("DropTable"), parameters, delegate, this,
        [this](const BridgeResponsePtr &response) { openStudioWithFirstRow(response); });
    // Answers false after starting the call as well; the outcome arrives only through the reply
    // handler.
    return false;
}
