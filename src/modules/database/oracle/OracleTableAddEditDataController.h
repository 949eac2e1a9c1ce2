#pragma once

#include "modules/database/framework/TableDesignerDataController.h"

// The data controller of the Oracle table designer (the screen
// "SCREEN_ORACLE_TABLE_ADD_EDIT_ID"): the designer in the Oracle dialect. Owned by
// the designer screen; main thread only.
class OracleTableAddEditDataController : public TableDesignerDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OracleTableAddEditDataController(QObject *parent = nullptr);

    const TableDesignerDialect &dialect() const override;
};
