#pragma once

#include "modules/database/framework/TableDesignerDataController.h"

// The data controller of the MySQL table designer (the screen
// "SCREEN_MYSQL_TABLE_ADD_EDIT_ID"): the designer in the MySQL dialect. Owned by
// the designer screen; main thread only.
class MySqlTableAddEditDataController : public TableDesignerDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlTableAddEditDataController(QObject *parent = nullptr);

    const TableDesignerDialect &dialect() const override;
};
