#pragma once

#include "modules/database/framework/TableDesignerViewController.h"

// The Oracle table designer's screen, shown by the segue "SEGUE_ORACLE_TABLE" from
// the tables screen: the designer's grid below the table name; the owner is
// the one the navigation path holds, so there is no schema control. Owned
// by its navigation controller; main thread only.
class OracleTableViewController : public TableDesignerViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OracleTableViewController(QObject *parent = nullptr);
};
