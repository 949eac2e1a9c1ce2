/*
 * Fills SQL Server's DatabaseDialect: the service module "Sql", the databases screen and column as
 * context, the tables screen and designer segue, bracket quoting, and "GetScript" for scripts.
 */
#include "modules/database/sqlserver/SqlServerDialect.h"

#include "modules/database/sqlserver/SqlServerScreenIdentifiers.h"

DatabaseDialect SqlServerDialect::dialect()
{
    DatabaseDialect dialect;
    dialect.module = QStringLiteral("Sql");
    dialect.contextScreen = SCREEN_SQLSERVER_DATABASES;
    dialect.contextColumn = SQLSERVER_DATABASE;
    dialect.tablesScreen = SCREEN_SQLSERVER_DATABASE_TABLE;
    dialect.tableColumn = SQLSERVER_TABLE;
    dialect.designerScreen = SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID;
    dialect.designerSegue = SEGUE_TABLE;
    dialect.quoteIdentifier = [](const QString &name) {
        // Example: the name a]b becomes [a]]b], so the bracket inside the name does not close the
        // identifier.
        return QLatin1Char('[') + bracketed(name) + QLatin1Char(']');
    };
    dialect.scriptMethod = QStringLiteral("GetScript");
    return dialect;
}

QString SqlServerDialect::bracketed(const QString &name)
{
    QString quoted = name;
    return quoted.replace(QLatin1Char(']'), QStringLiteral("]]"));
}
