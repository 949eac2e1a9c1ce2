/*
 * Builds DB2's dialect: the schemas screen's SCHEMANAME is the context, and every script is read
 * from a TEXT column.
 */
#include "modules/database/db2/DB2Dialect.h"

#include "screens/ScreenIdentifiers.h"

DatabaseDialect DB2Dialect::dialect()
{
    DatabaseDialect dialect;
    dialect.module = QStringLiteral("DB2");
    dialect.contextScreen = SCREEN_DB2_SCREEN_DB2_SCHEMA;
    dialect.contextColumn = QStringLiteral("SCHEMANAME");
    dialect.scriptColumn = [](const QString &) { return QStringLiteral("TEXT"); };
    return dialect;
}
