/*
 * Runs query-studio text on a database server by the module's dialect: queryParameters builds the
 * call's arguments, and executeQuery sends them as one paged call that is answered to the studio.
 */
#include "modules/database/framework/DatabaseQueryDataController.h"

#include "bridge/BridgeCaller.h"
#include "core/TrelkAppDelegate.h"
#include "tools/querystudio/QueryStudioViewController.h"
#include "utilities/Strings.h"

DatabaseQueryDataController::DatabaseQueryDataController(DatabaseDialect dialect, QObject *parent)
    : QueryDataController(parent)
    , m_dialect(std::move(dialect))
{
}

DatabaseQueryDataController::~DatabaseQueryDataController() = default;

QVariantList DatabaseQueryDataController::queryParameters(const Query &query) const
{
    QVariantList parameters { query.query(), query.nonquery() };
    // Without a context screen the list stays [text, flag].
    if (m_dialect.contextScreen.isEmpty())
        return parameters;
    QueryStudioViewController *studio = queryViewController();
    // The context is looked up from the studio's parent node; with no studio the lookup starts
    // from null.
    const QVariant context = getColumnValueInScreen(
        m_dialect.contextScreen, m_dialect.contextColumn, studio ? studio->parentNode() : nullptr);
    parameters.append(Strings::getString(context));
    return parameters;
}

void DatabaseQueryDataController::executeQuery(const Query &query)
{
    QueryStudioViewController *studio = queryViewController();
    if (!studio || !query.isAsync())
        return;
    QVariantList parameters = queryParameters(query);
    // PageSize -1 asks for all rows in one page; the studio is both delegate and receiver, and the
    // query's tag travels with the request.
    BridgeCaller::InvokeAppMatrix(m_dialect.serviceType(m_dialect.executeService),
        m_dialect.executeMethod, { { QStringLiteral("PageSize"), -1 } }, parameters, studio,
        studio, {}, QVariant::fromValue<QObject *>(query.tag()));
    if (TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate())
        delegate->setAsyncQueryViewController(studio);
}
