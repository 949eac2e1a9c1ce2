#pragma once

#include "views/forms/QuickDetailViewController.h"

// One entry of a grid's sort list: the column (display header) and whether
// it sorts ascending, on for a new entry. Save hands the edited copy to the
// sort list's saveRow; the Sort shown changes only when that accepts it.
//
// Owned like any form; main thread only, but for the class side.
class SortDetailViewController : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SortDetailViewController(QObject *parent = nullptr);

    static std::shared_ptr<FormRoot> createForm();
    void createFields() override;
    Q_INVOKABLE bool Save(const QVariantMap &values);
    QSizeF popupContentSize() override;
};
