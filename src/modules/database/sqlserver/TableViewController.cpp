/*
 * Constructor only; all behaviour comes from TableDesignerViewController.
 */
#include "modules/database/sqlserver/TableViewController.h"

TableViewController::TableViewController(QObject *parent)
    : TableDesignerViewController(parent)
{
}
