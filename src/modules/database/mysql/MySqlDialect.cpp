/*
 * Fills the MySQL dialect record that the shared object actions and the query studio read, and
 * quotes identifiers in back-quotes.
 */
#include "modules/database/mysql/MySqlDialect.h"

#include "modules/database/mysql/MySqlScreenIdentifiers.h"

DatabaseDialect MySqlDialect::dialect()
{
    DatabaseDialect dialect;
    dialect.module = QStringLiteral("MySql");
    dialect.contextScreen = SCREEN_MYSQL_DATABASES;
    dialect.contextColumn = MYSQL_SCHEMA_NAME;
    dialect.tablesScreen = SCREEN_MYSQL_TABLE;
    dialect.tableColumn = MYSQL_TABLE_NAME;
    dialect.designerScreen = QStringLiteral("SCREEN_MYSQL_TABLE_ADD_EDIT_ID");
    dialect.designerSegue = QStringLiteral("SEGUE_MYSQL_TABLE");
    // %1 and %2 are left for the caller to fill with schema and table; the trailing blank belongs
    // to the format.
    dialect.dropTableFormat = QStringLiteral("DROP TABLE %1.%2 ");
    dialect.quoteIdentifier = &MySqlDialect::quoteIdentifier;
    dialect.scriptColumn
        = [](const QString &entity) { return QStringLiteral("CREATE ") + entity; };
    return dialect;
}

QString MySqlDialect::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    // Doubling before wrapping keeps a back-quote inside a name from ending the quote: a`b becomes
    // `a``b`.
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}
