#pragma once

#include "views/forms/QuickDetailViewController.h"

// One condition of a grid's filter list: and/or, column, operator and value,
// the lists holding the display texts the user sees (stored as they are in
// the Filter). The columns are those of the grid the filter list was opened
// from. Save hands the edited copy to the filter list's saveRow, which
// checks it; the Filter shown changes only when that accepts it.
//
// Owned like any form; main thread only, but for the class side.
class FilterDetailViewController : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit FilterDetailViewController(QObject *parent = nullptr);

    static std::shared_ptr<FormRoot> createForm();
    void createFields() override;
    Q_INVOKABLE bool Save(const QVariantMap &values);
    QSizeF popupContentSize() override;
};
