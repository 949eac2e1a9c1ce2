#pragma once

#include "modules/database/framework/TableDesignerViewController.h"

// The SQL Server table designer's screen, shown by the segue "SEGUE_TABLE"
// from a database's tables screen: the designer's grid with the table name
// and the schema picker. Owned by its navigation controller; main thread
// only.
class TableViewController : public TableDesignerViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TableViewController(QObject *parent = nullptr);
};
