/*
 * Binds the shared table-designer controller to OracleTableDesigner's dialect, which dialect()
 * returns by reference.
 */
#include "modules/database/oracle/OracleTableAddEditDataController.h"

#include "modules/database/oracle/OracleTableDesigner.h"

OracleTableAddEditDataController::OracleTableAddEditDataController(QObject *parent)
    : TableDesignerDataController(parent)
{
}

const TableDesignerDialect &OracleTableAddEditDataController::dialect() const
{
    return OracleTableDesigner::dialect();
}
