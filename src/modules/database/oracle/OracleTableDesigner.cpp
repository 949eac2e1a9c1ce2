/*
 * Describes the Oracle table designer as one TableDesignerDialect value that the shared designer
 * reads. It holds the catalogue cells, the Y/N flags, the bridge service and method for data
 * types, and two callbacks that build the columns and DDL call parameters from the designer's
 * navigation path. make() builds it once and dialect() hands it out by reference.
 */
#include "modules/database/oracle/OracleTableDesigner.h"

#include "modules/database/framework/TableDesignerDataController.h"
#include "modules/database/oracle/OracleDialect.h"
#include "modules/database/oracle/OracleScreenIdentifiers.h"
#include "screens/ButtonCode.h"
#include "screens/ScreenIdentifiers.h"

namespace {

// The owner is whatever ORACLE_USERNAME holds on the SCREEN_ORACLE_USERS row of the designer's
// path, and both callbacks read it here.
QString owner(const TableDesignerDataController &designer)
{
    return designer.valueOnPath(SCREEN_ORACLE_USERS, ORACLE_USERNAME);
}

TableDesignerDialect make()
{
    TableDesignerDialect dialect;
    // No identity cell: Oracle's designer neither shows nor writes one.
    dialect.cells = { QStringLiteral("COLUMN_NAME"), QStringLiteral("DATA_TYPE"),
        QStringLiteral("DATA_LENGTH"), QStringLiteral("DATA_PRECISION"),
        QStringLiteral("DATA_SCALE"), QStringLiteral("NULLABLE"), QStringLiteral("ISPRIMARYKEY"),
        QString(), QStringLiteral("DATA_DEFAULT") };
    const TableDesignerDialect::Flag yesNo { QStringLiteral("Y"), QStringLiteral("N") };
    dialect.nullable = yesNo;
    dialect.primaryKey = yesNo;
    dialect.missingNumbersAsZero = true;
    dialect.tableService = OracleDialect::dialect().serviceType(QStringLiteral("Table"));
    dialect.dataTypesMethod = QStringLiteral("DataTypes");
    dialect.tablesScreen = SCREEN_ORACLE_TABLE;
    dialect.tableColumn = ORACLE_TABLE_NAME;
    dialect.columnsParameters = [](const TableDesignerDataController &designer, quint64 mode) {
        // Any mode other than BUTTON_EDIT is treated as adding.
        if (mode == BUTTON_EDIT)
            return QVariantList { designer.valueOnPath(SCREEN_ORACLE_TABLE, ORACLE_TABLE_NAME),
                owner(designer) };
        return QVariantList { QStringLiteral(""), QStringLiteral("") };
    };
    dialect.scriptParameters
        = [](const TableDesignerDataController &designer, const QString &table, const QString &,
              const QVariant &columnTable) {
              // The table passed in goes first, not the one on the path.
              return QVariantList { table, owner(designer), columnTable };
          };
    return dialect;
}

} // namespace

const TableDesignerDialect &OracleTableDesigner::dialect()
{
    // Built by make() on the first call; a function-local static is initialised once, even with
    // concurrent callers.
    static const TableDesignerDialect oracle = make();
    return oracle;
}
