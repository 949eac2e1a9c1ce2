/*
 * Gives Oracle's engine settings as a fresh DatabaseDialect value on each call, and quotes
 * identifiers for the statements built from it.
 */
#include "modules/database/oracle/OracleDialect.h"

#include "modules/database/oracle/OracleScreenIdentifiers.h"
#include "screens/ScreenIdentifiers.h"

#include <QRegularExpression>

DatabaseDialect OracleDialect::dialect()
{
    DatabaseDialect dialect;
    dialect.module = QStringLiteral("Oracle");
    dialect.contextScreen = SCREEN_ORACLE_USERS;
    dialect.contextColumn = ORACLE_USERNAME;
    dialect.tablesScreen = SCREEN_ORACLE_TABLE;
    dialect.tableColumn = ORACLE_TABLE_NAME;
    dialect.designerScreen = QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID");
    dialect.designerSegue = QStringLiteral("SEGUE_ORACLE_TABLE");
    dialect.dropTableFormat = QStringLiteral("DROP TABLE %1.%2 ");
    dialect.quoteIdentifier = &OracleDialect::quoteIdentifier;
    // Every script is read from the "QUERY" column, whatever the entity.
    dialect.scriptColumn = [](const QString &) { return QStringLiteral("QUERY"); };
    return dialect;
}

QString OracleDialect::quoteIdentifier(const QString &name)
{
    // What Oracle reads unquoted as that very name.
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$#]*$"));
    // Examples: EMPLOYEES is returned as it is, while Order, with lower-case letters, becomes
    // "Order" in quotes. The name a"b becomes "a""b" in quotes. An empty name fails the pattern,
    // which needs a leading letter, so it comes back as two quote characters.
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
