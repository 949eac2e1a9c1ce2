/*
 * Backs the SQL Server saved-servers list. The base gets server type 2, the tag "sqlserver" and
 * the bridge's SQL Server token call. This class supplies the three columns Name, Data Source and
 * User, with their widths and per-row values, and the messages shown when an entry is invalid.
 */
#include "modules/database/sqlserver/SqlServerDataController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/Server.h"
#include "screens/Numbers.h"
#include "utilities/LocalizedStrings.h"

#include <iterator>

namespace {

constexpr int SqlServerType = 2;

} // namespace

SqlServerDataController::SqlServerDataController(QObject *parent)
    : DatabaseServerDataController(
        SqlServerType, QStringLiteral("sqlserver"), &BridgeCaller::GetSqlServerToken, parent)
{
}

QStringList SqlServerDataController::columnHeaders()
{
    return { LocalizedStrings::Name(), LocalizedStrings::DataSource(), LocalizedStrings::User() };
}

QVariantList SqlServerDataController::columnWidths()
{
    static const qint32 widths[] = { 100, 100, 100 };
    // Three widths of 100, one for each header, in the numeric list form the grid takes.
    return Numbers::createNSNumberArray(widths, std::size(widths));
}

QVariantList SqlServerDataController::columnValues(qint64 index)
{
    // A row that is not a Server yields an empty list, so the grid shows no cells for it.
    const QObject *row = getRowData(index).value<QObject *>();
    const auto *server = qobject_cast<const Server *>(row);
    if (!server)
        return {};
    return { server->name(), server->server(), server->user() };
}

QStringList SqlServerDataController::kindMessages(const Server *) const
{
    // No port and no database: nothing more to check.
    return {};
}

// An invalid server entry is reported with the data-source message, matching the Data Source label
// of that field.
QString SqlServerDataController::serverMessage() const
{
    return LocalizedStrings::DataSourceInvalid();
}
