#pragma once

#include "modules/database/framework/TableDesignerColumnForm.h"

// The MySQL table designer's column form ("Add Column" or "Edit Column"),
// 600 x 570 in a tablet's popover. Owned like any form; main thread only,
// but for the class side.
class MySqlTableColumnDetailViewController : public TableDesignerColumnForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlTableColumnDetailViewController(QObject *parent = nullptr);

    static std::shared_ptr<FormRoot> createForm();
    static std::shared_ptr<FormRoot> createFormWithTitle(const QString &title);
};
