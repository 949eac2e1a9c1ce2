/*
 * Constructor only: the parent goes straight to TableDesignerViewController, which supplies every
 * behaviour.
 */
#include "modules/database/oracle/OracleTableViewController.h"

OracleTableViewController::OracleTableViewController(QObject *parent)
    : TableDesignerViewController(parent)
{
}
