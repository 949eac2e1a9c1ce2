/*
 * Binds the generic table designer controller to the SQL Server dialect by returning the shared
 * instance from dialect().
 */
#include "modules/database/sqlserver/TableAddEditDataController.h"

#include "modules/database/sqlserver/SqlServerTableDesigner.h"

TableAddEditDataController::TableAddEditDataController(QObject *parent)
    : TableDesignerDataController(parent)
{
}

const TableDesignerDialect &TableAddEditDataController::dialect() const
{
    return SqlServerTableDesigner::dialect();
}
