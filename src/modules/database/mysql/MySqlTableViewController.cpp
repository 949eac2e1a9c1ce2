/*
 * Only passes the parent on; all behaviour comes from TableDesignerViewController.
 */
#include "modules/database/mysql/MySqlTableViewController.h"

MySqlTableViewController::MySqlTableViewController(QObject *parent)
    : TableDesignerViewController(parent)
{
}
