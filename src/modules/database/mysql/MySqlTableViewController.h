#pragma once

#include "modules/database/framework/TableDesignerViewController.h"

// The MySQL table designer's screen, shown by the segue "SEGUE_MYSQL_TABLE" from
// the tables screen: the designer's grid below the table name; the schema is
// the one the navigation path holds, so there is no schema control. Owned
// by its navigation controller; main thread only.
class MySqlTableViewController : public TableDesignerViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlTableViewController(QObject *parent = nullptr);
};
