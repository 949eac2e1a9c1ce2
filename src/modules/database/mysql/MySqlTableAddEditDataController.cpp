/*
 * Table designer data controller that hands MySqlTableDesigner's dialect to the shared designer
 * base.
 */
#include "modules/database/mysql/MySqlTableAddEditDataController.h"

#include "modules/database/mysql/MySqlTableDesigner.h"

MySqlTableAddEditDataController::MySqlTableAddEditDataController(QObject *parent)
    : TableDesignerDataController(parent)
{
}

const TableDesignerDialect &MySqlTableAddEditDataController::dialect() const
{
    return MySqlTableDesigner::dialect();
}
