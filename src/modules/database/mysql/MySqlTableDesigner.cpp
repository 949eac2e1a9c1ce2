/*
 * Builds the MySQL dialect of the table designer once and hands out that single instance. make()
 * fills in the information_schema cell names, the words stored for nullable, primary key and
 * identity, and two lambdas that build the bridge call parameters from the designer's navigation
 * path. dialect() keeps the result in a function-local static.
 */
#include "modules/database/mysql/MySqlTableDesigner.h"

#include "modules/database/framework/TableDesignerDataController.h"
#include "modules/database/mysql/MySqlDialect.h"
#include "modules/database/mysql/MySqlScreenIdentifiers.h"
#include "screens/ButtonCode.h"

#include <QCoreApplication>

namespace {

// Reads the schema-name column of the row chosen on the databases screen, so the schema always
// follows the database picked earlier on the path.
QString schema(const TableDesignerDataController &designer)
{
    return designer.valueOnPath(SCREEN_MYSQL_DATABASES, MYSQL_SCHEMA_NAME);
}

TableDesignerDialect make()
{
    TableDesignerDialect dialect;
    dialect.cells = { QStringLiteral("COLUMN_NAME"), QStringLiteral("DATA_TYPE"),
        QStringLiteral("CHARACTER_MAXIMUM_LENGTH"), QStringLiteral("NUMERIC_PRECISION"),
        QStringLiteral("NUMERIC_SCALE"), QStringLiteral("IS_NULLABLE"),
        QStringLiteral("IS_PRIMARYKEY"), QStringLiteral("EXTRA"),
        QStringLiteral("COLUMN_DEFAULT") };
    dialect.nullable = { QStringLiteral("YES"), QStringLiteral("NO") };
    dialect.primaryKey = { QStringLiteral("Yes"), QStringLiteral("No") };
    dialect.identity = { QStringLiteral("auto_increment"), QString() };
    dialect.missingNumbersAsZero = true;
    dialect.identityCaption = QCoreApplication::translate("MySqlTableDesigner", "Auto Increment");
    dialect.tableService = MySqlDialect::dialect().serviceType(QStringLiteral("Table"));
    dialect.dataTypesMethod = QStringLiteral("DataTypes");
    dialect.tablesScreen = SCREEN_MYSQL_TABLE;
    dialect.tableColumn = MYSQL_TABLE_NAME;
    // Only BUTTON_EDIT names an existing table. Any other mode, such as adding, sends two empty
    // strings, so no table's columns are asked for.
    dialect.columnsParameters = [](const TableDesignerDataController &designer, quint64 mode) {
        if (mode == BUTTON_EDIT)
            return QVariantList { designer.valueOnPath(SCREEN_MYSQL_TABLE, MYSQL_TABLE_NAME),
                schema(designer) };
        return QVariantList { QStringLiteral(""), QStringLiteral("") };
    };
    // The unnamed second string parameter is ignored. The DDL call always gets [table, schema,
    // column table], in that order.
    dialect.scriptParameters
        = [](const TableDesignerDataController &designer, const QString &table, const QString &,
              const QVariant &columnTable) {
              return QVariantList { table, schema(designer), columnTable };
          };
    return dialect;
}

} // namespace

const TableDesignerDialect &MySqlTableDesigner::dialect()
{
    // The static is built on the first call, and C++ makes that first initialisation thread-safe.
    // Every later call returns the same reference.
    static const TableDesignerDialect mySql = make();
    return mySql;
}
