#pragma once

#include "modules/database/framework/TableDesignerDataController.h"

// The data controller of the SQL Server table designer (the screen
// "SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID"): the designer in the SQL Server
// dialect. Owned by the designer screen; main thread only.
class TableAddEditDataController : public TableDesignerDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TableAddEditDataController(QObject *parent = nullptr);

    const TableDesignerDialect &dialect() const override;
};
