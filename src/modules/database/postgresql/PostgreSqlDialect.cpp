/*
 * Builds a new DatabaseDialect on every call. The query studio's context is datname from the
 * databases screen, and scriptColumn ignores its argument and always answers "text".
 */
#include "modules/database/postgresql/PostgreSqlDialect.h"

#include "modules/database/postgresql/PostgreSqlScreenIdentifiers.h"

DatabaseDialect PostgreSqlDialect::dialect()
{
    DatabaseDialect dialect;
    dialect.module = QStringLiteral("PostgreSql");
    dialect.contextScreen = SCREEN_POSTGRESQL_DATABASES;
    dialect.contextColumn = POSTGRESQL_DATNAME;
    dialect.scriptColumn = [](const QString &) { return QStringLiteral("text"); };
    return dialect;
}
