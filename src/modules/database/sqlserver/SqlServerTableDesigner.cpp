/*
 * Builds the SQL Server table designer dialect once and hands out that same instance to every
 * caller. make fills in the cell names, flags, services and methods, then adds three parameter
 * lambdas. Each lambda reads the database, table and schema through onPath from rows on the
 * navigation path, starting at the parent node of the owning grid.
 */
#include "modules/database/sqlserver/SqlServerTableDesigner.h"

#include "modules/database/framework/TableDesignerDataController.h"
#include "modules/database/sqlserver/SqlServerDialect.h"
#include "modules/database/sqlserver/SqlServerScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "screens/GridScreen.h"
#include "utilities/Strings.h"

namespace {

// Looks up `column` in `screen` starting from the owning grid's parent node, or from null when the
// designer has no main grid. Strings::getString turns whatever comes back into text.
QString onPath(
    const TableDesignerDataController &designer, const QString &screen, const QString &column)
{
    const GridScreen *owner = designer.mainGridViewController();
    return Strings::getString(
        designer.getColumnValueInScreen(screen, column, owner ? owner->parentNode() : nullptr));
}

QString database(const TableDesignerDataController &designer)
{
    return onPath(designer, SCREEN_SQLSERVER_DATABASES, SQLSERVER_DATABASE);
}

TableDesignerDialect make()
{
    TableDesignerDialect dialect;
    dialect.cells = { QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Length"),
        QStringLiteral("Precision"), QStringLiteral("Scale"), QStringLiteral("IsNullable"),
        QStringLiteral("IsPrimaryKey"), QStringLiteral("IsIdentity"), QStringLiteral("Default") };
    // One Flag is shared by the three boolean columns, so nullable, primary key and identity all
    // use the same Yes and No texts.
    const TableDesignerDialect::Flag yesNo { QStringLiteral("Yes"), QStringLiteral("No") };
    dialect.nullable = yesNo;
    dialect.primaryKey = yesNo;
    dialect.identity = yesNo;
    dialect.identityCaption = QStringLiteral("Identity");
    // The service types come from the SQL Server dialect, keyed by the names Table and Schema.
    dialect.tableService = SqlServerDialect::dialect().serviceType(QStringLiteral("Table"));
    dialect.dataTypesMethod = QStringLiteral("GetSqlDataTypes");
    dialect.tablesScreen = SCREEN_SQLSERVER_DATABASE_TABLE;
    dialect.tableColumn = SQLSERVER_TABLE;
    dialect.schemaService = SqlServerDialect::dialect().serviceType(QStringLiteral("Schema"));
    dialect.schemaMethod = QStringLiteral("GetSecuritySchemas");
    dialect.schemaNameColumn = QStringLiteral("Name");
    dialect.tableSchemaColumn = SQLSERVER_SCHEMA;
    dialect.preferredSchema = QStringLiteral("dbo");
    // In BUTTON_EDIT mode, the table and schema come from the tables screen. Any other mode sends
    // two empty strings in their place. The database is always the third parameter.
    dialect.columnsParameters = [](const TableDesignerDataController &designer, quint64 mode) {
        if (mode == BUTTON_EDIT)
            return QVariantList {
                onPath(designer, SCREEN_SQLSERVER_DATABASE_TABLE, SQLSERVER_TABLE),
                onPath(designer, SCREEN_SQLSERVER_DATABASE_TABLE, SQLSERVER_SCHEMA),
                database(designer),
            };
        return QVariantList { QStringLiteral(""), QStringLiteral(""), database(designer) };
    };
    dialect.schemaParameters = [](const TableDesignerDataController &designer) {
        return QVariantList { database(designer) };
    };
    dialect.scriptParameters
        = [](const TableDesignerDataController &designer, const QString &table,
              const QString &schema, const QVariant &columnTable) {
              return QVariantList { table, schema, database(designer), columnTable,
                  QStringLiteral("S") };
          };
    return dialect;
}

} // namespace

const TableDesignerDialect &SqlServerTableDesigner::dialect()
{
    // A function-local static: make runs on the first call only, its initialisation is thread-safe
    // since C++11, and all later calls share the result.
    static const TableDesignerDialect sqlServer = make();
    return sqlServer;
}
